// Data: which language the game speaks. The player's choice on the start screen is saved and wins;
// until there is one, the system's language does (the locale variables, or what the host was
// told on its command line). Pictures with words are found in the language's folder of the asset
// root first ("lang/en/images/..."); Chinese is the asset root itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/Strings.h"

namespace Language {

using Strings::Language;

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides: a locale that
// begins with "zh" is Chinese, any other is English; with none set, English.
Language fromLocale(const char* lcAll, const char* lcMessages, const char* lang);
Language fromEnvironment();

// "zh" or "en" (any code of Strings::kLanguageCodes); none for anything else.
std::optional<Language> fromCode(std::string_view code);
const char* code(Language language);

// The system's language as the host found it; until a host sets it, the environment's.
void setSystem(Language language);
Language system();

// The saved choice if there is one, else the system's; applied to the asset search paths, in
// front of `basePath` (the game's own search path entry).
void startUp(const std::string& basePath);
// The player switches: saved, applied, and the cached pictures forgotten so the next screen
// loads them in the new language.
void choose(Language language);
Language current();

// The search path entry of a language's pictures, relative to the asset root ("" for Chinese).
std::string folder(Language language);

// The text of a key of the string table in the current language.
const char* text(const char* key);

}  // namespace Language
