#pragma once

#include <string>
#include <string_view>

// Numbers as text for fields, reports and graphs.
//
// A mask gives the decimals and the least number of whole digits: "#" is a digit shown only when
// it is significant, "0" a digit always shown, "." the decimal point; a leading "-" is accepted
// and changes nothing, since a negative value always shows its sign. The whole part is never
// cut and always shows at least one digit ("0.5", not ".5", which is easily misread as 5).
// Decimals are rounded half away from zero at the mask's count; "#" decimals are dropped when
// they are trailing zeros. A value that rounds to zero shows no minus sign. A value that is not
// finite is shown as "0": formatting never produces "nan" or "inf".
std::string FormatNumber(double value, std::string_view mask);

// The number with no, one or two decimals, as few as show it to the hundredth: 2 is "2", 2.5 is
// "2.5", 2.25 is "2.25", 2.996 is "3", -2.5 is "-2.5".
std::string FormatMinDecimals(double value);
