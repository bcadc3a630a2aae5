// Language: the interface languages. The value is also the text column of the label table
// (row 1 of the label asset is 简体中文, row 2 English) and is stored in the save record as its
// integer code.
#pragma once

#include <string>

enum class Language : int { 简体中文 = 0, English = 1 };

/// The member name, which is also what the settings panel shows as the language's name.
const std::string& LanguageName(Language language);
