// The window-states reader: any bytes are refused or read, never crash.

#include "FuzzSupport.h"

#include "base/BinaryStream.h"
#include "settings/WindowsStateClass.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    BinaryStream stream(fuzz::Bytes(data, size));
    WindowsStateClass states;
    try {
        states.Read(stream);
    } catch (const BinaryStreamError&) {
        return 0;
    }
    BinaryStream written;
    states.Write(written);
    written.SetPosition(0);
    WindowsStateClass again;
    // Input that ends early is an acceptable refusal above, but states that were read must come
    // back from their own written form, so the same error here is reported as broken.
    try {
        again.Read(written);
    } catch (const BinaryStreamError&) {
        fuzz::Broken("written window states end early");
    }
    return 0;
}
