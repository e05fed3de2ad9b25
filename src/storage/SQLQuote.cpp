/*
 * Doubles single quotes: O'Brien becomes O''Brien; every other character, backslashes included,
 * passes unchanged.
 */
#include "storage/SQLQuote.h"

std::string SQLQuote(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size());
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted;
}
