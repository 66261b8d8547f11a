/*
 * Settles which language is in use and points file lookup at its folder. All state sits in the one
 * Choice object: the host's language, the current one and the base path. startUp comes first,
 * because it records the base path that apply puts into every search list, including those made
 * later by choose.
 */
#include "data/Language.h"

#include <cstdlib>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/app/Runtime.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"
#include "engine/store/KeyValueStore.h"

namespace Language {
namespace {

struct Choice {
    // Empty until setSystem is called; system() reads the environment while it is.
    std::optional<Language> system;
    Language current = Strings::kChinese;
    std::string basePath;
};

Choice& choice() {
    static Choice* const c =
        engine::Runtime::get().keep(new Choice(), engine::Runtime::remake<Choice>);
    return *c;
}

bool isSet(const char* value) {
    return value && *value;
}

void apply(Language language) {
    choice().current = language;
    std::vector<std::string> paths;
    // The language folder goes first so that its pictures hide those of the same name further on.
    // English with base path "x/" gives "lang/en/", then "x/"; Chinese gives "x/" alone.
    if (language != Strings::kChinese) paths.push_back(folder(language));
    if (!choice().basePath.empty()) paths.push_back(choice().basePath);
    engine::FileUtils::getInstance().setSearchPaths(paths);
}

}  // namespace

Language fromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first variable with a value decides even if a later one disagrees: LC_ALL "en_US" with
    // LANG "zh_CN" is English.
    for (const char* value : {lcAll, lcMessages, lang})
        if (isSet(value))
            return std::string_view(value).substr(0, 2) == "zh" ? Strings::kChinese
                                                                : Strings::kEnglish;
    return Strings::kEnglish;
}

Language fromEnvironment() {
    return fromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::optional<Language> fromCode(std::string_view value) {
    // The index doubles as the enum value, so kLanguageCodes must keep the order of the enum.
    for (unsigned i = 0; i < Strings::kLanguageCount; ++i)
        if (value == Strings::kLanguageCodes[i]) return Language(i);
    return std::nullopt;
}

const char* code(Language language) {
    // A value outside the enum falls back to Chinese, which keeps the index inside the array.
    return Strings::kLanguageCodes[language < Strings::kLanguageCount ? language
                                                                      : Strings::kChinese];
}

void setSystem(Language language) {
    choice().system = language;
}

Language system() {
    return choice().system ? *choice().system : fromEnvironment();
}

void startUp(const std::string& basePath) {
    choice().basePath = basePath;
    // -1 stands for no saved choice. A number outside the enum, such as 7, is treated the same way
    // and leaves the decision to system().
    const int saved =
        engine::KeyValueStore::getInstance().getIntegerForKey(SavedKeys::kLanguage, -1);
    const bool known = saved >= 0 && saved < int(Strings::kLanguageCount);
    apply(known ? Language(saved) : system());
}

void choose(Language language) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(SavedKeys::kLanguage, int(language));
    store.flush();
    apply(language);
    // Comes after apply, so a picture loaded again is looked up through the new paths.
    engine::TextureCache::getInstance().removeAllTextures();
}

Language current() {
    return choice().current;
}

std::string folder(Language language) {
    return language == Strings::kChinese ? "" : std::string("lang/") + code(language) + "/";
}

const char* text(const char* key) {
    return Strings::text(key, choice().current);
}

}  // namespace Language
