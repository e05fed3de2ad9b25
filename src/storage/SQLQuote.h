#pragma once

#include <string>

// The text with every single quote doubled, for showing or building an SQL text literal; the
// caller adds the enclosing quotes. Statements of this program bind their values instead.
std::string SQLQuote(const std::string& text);
