/*
 * Turns numbers and templates into display strings and sizes UTF-8 characters, keeping no state
 * between calls.
 */
#include "ui/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

std::string FormatNumber(float value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // Rounding before printing settles halves away from zero: 2.5 with 0 decimals gives "3", where
  // printf alone would commonly give "2".
  double rounded = std::round(static_cast<double>(value) * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0.0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return buf;
}

std::string FormatLabel(const std::string& format, std::initializer_list<std::string> args) {
  std::vector<std::string> list(args);
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        std::string digits = format.substr(i + 1, close - i - 1);
        bool numeric = digits.find_first_not_of("0123456789") == std::string::npos;
        if (numeric) {
          size_t index = std::stoul(digits);
          if (index < list.size()) {
            out += list[index];
            i = close;
            continue;
          }
        }
      }
    }
    // Reached by plain characters and by a brace that names no argument: with one argument,
    // "{0}/{1}" yields that argument, then "/{1}" unchanged.
    out += format[i];
  }
  return out;
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
