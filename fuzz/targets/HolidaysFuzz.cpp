// The holidays file reader: any text is refused or read, and a list that was read is written as
// a file that reads back to the same rules.

#include "FuzzSupport.h"

#include "state/HolidayClass.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    HolidayClass holidays;
    holidays.Init();
    if (!holidays.Read(in)) {
        return 0;
    }
    std::ostringstream out;
    holidays.Write(out);
    std::istringstream back(out.str());
    HolidayClass again;
    again.Init();
    if (!again.Read(back)) {
        fuzz::Broken("a written holidays file is refused");
    }
    if (again.dateList.size() != holidays.dateList.size()) {
        fuzz::Broken("a written holidays file reads back to another number of rules");
    }
    return 0;
}
