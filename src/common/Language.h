// Language: the interface languages. The value is also the text column of the label table
// (row 1 of the label asset is 简体中文, row 2 English) and is stored in the save record as its
// integer code.
#pragma once

#include <string>
#include <vector>

enum class Language : int { 简体中文 = 0, English = 1 };

/// The member name, which is also what the settings panel shows as the language's name.
const std::string& LanguageName(Language language);

/// The first of `preferred` (ISO 639 codes, most preferred first) that is an interface
/// language; `fallback` when none is.
Language LanguageFromPreferred(const std::vector<std::string>& preferred, Language fallback);
