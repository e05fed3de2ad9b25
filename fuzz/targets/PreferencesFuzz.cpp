// The preferences file reader: any bytes are refused or read, and what was read is written as a
// file that reads again.

#include "FuzzSupport.h"

#include "base/BinaryStream.h"
#include "settings/PrefsClass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    BinaryStream stream(fuzz::Bytes(data, size));
    PrefsClass prefs;
    prefs.Init();
    try {
        if (!prefs.Read(stream)) {
            return 0;
        }
    } catch (const BinaryStreamError&) {
        return 0;
    }
    BinaryStream written;
    prefs.Write(written);
    written.SetPosition(0);
    PrefsClass again;
    again.Init();
    try {
        if (!again.Read(written)) {
            fuzz::Broken("written preferences are refused");
        }
    } catch (const BinaryStreamError&) {
        fuzz::Broken("written preferences end early");
    }
    return 0;
}
