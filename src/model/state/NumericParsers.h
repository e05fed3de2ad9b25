#pragma once

#include <cstdint>
#include <string_view>

// Text-to-number parsers of the numeric fields. Every parser reads the one grammar of numeric
// text, whatever the user's locale: an optional leading "-", digits with at most one ".", and at
// least one digit ("12", "-0.169", ".5", "5."). Anything else is not numeric: empty text, blanks,
// "+", exponents, "inf", "nan", hex, thousands separators. Each parser always stores a value in
// its second argument; text that is not numeric stores 0.

// True when text is numeric by the grammar above.
bool IsNumericText(std::string_view text);

// True when text is a number of 0 or more (negative zero included). A negative number is stored
// and refused. A number too large for a double is refused and stores 0.
bool ParseNonNegativeDouble(std::string_view text, double& value);

// True when text is a whole number from 0 to the largest 32-bit integer, which is the range of
// every integer field. "12.0" counts as 12; "12.5" stores 12 and is refused; "-4" stores -4 and
// is refused. A number beyond the 64-bit range stores 0.
bool ParseNonNegativeInteger(std::string_view text, int64_t& value);

// True when text is a number of any sign.
bool ParseDouble(std::string_view text, double& value);
