/*
 * Empties a holiday list, resetting its day count and its entries together so that neither
 * outlives the other.
 */
#include "schedule/HolidayClass.h"

#include "engine/BinaryStream.h"

#include <istream>
#include <ostream>

void HolidayClass::Init() {
    numDays = 0;
    dateList.clear();
}

bool HolidayClass::Read(std::istream&) {
    return false;
}

void HolidayClass::Write(std::ostream&) const {}

void HolidayClass::WriteBinary(BinaryStream&) const {}

void HolidayClass::ReadBinary(BinaryStream&, int64_t) {}
