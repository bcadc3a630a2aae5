// TextFormat: the few number and text formats the interface shows: fixed decimals ("0",
// "0.0"), numbered placeholders ("{0}/{1}") filled in order, and stepping through UTF-8 text
// one character at a time (the talking cat types whole characters).
#pragma once

#include <initializer_list>
#include <string>

/// `value` with `decimals` digits after the point, halves rounded away from zero.
std::string FormatNumber(float value, int decimals);
/// `format` with each "{i}" replaced by the i-th argument; other text is kept as it is.
std::string FormatLabel(const std::string& format, std::initializer_list<std::string> args);
/// Bytes in the UTF-8 character that starts with `lead` (1 for a stray continuation byte).
size_t Utf8Length(unsigned char lead);
