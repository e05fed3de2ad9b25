// The staff list file reader: any text is refused or read, and a list that was read is written
// as a file that reads back to the same number of persons.

#include "FuzzSupport.h"

#include "settings/PersonsListClass.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    std::istringstream in{std::string(fuzz::Bytes(data, size))};
    PersonsListClass list;
    list.Init();
    if (!list.Read(in)) {
        return 0;
    }
    std::ostringstream out;
    list.Write(out);
    std::istringstream back(out.str());
    PersonsListClass again;
    again.Init();
    if (!again.Read(back)) {
        fuzz::Broken("a written staff list is refused");
    }
    if (again.numPersons != list.numPersons) {
        fuzz::Broken("a written staff list reads back to another number of persons");
    }
    return 0;
}
