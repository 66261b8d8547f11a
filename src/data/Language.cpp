#include "data/Language.h"

#include <cstdlib>
#include <vector>

#include "data/SavedKeys.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"
#include "engine/store/KeyValueStore.h"

namespace Language {
namespace {

std::optional<Language> g_system;
Language g_current = Strings::kChinese;
std::string g_basePath;

bool isSet(const char* value) {
    return value && *value;
}

void apply(Language language) {
    g_current = language;
    std::vector<std::string> paths;
    if (language != Strings::kChinese) paths.push_back(folder(language));
    if (!g_basePath.empty()) paths.push_back(g_basePath);
    engine::FileUtils::getInstance().setSearchPaths(paths);
}

}  // namespace

Language fromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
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
    for (unsigned i = 0; i < Strings::kLanguageCount; ++i)
        if (value == Strings::kLanguageCodes[i]) return Language(i);
    return std::nullopt;
}

const char* code(Language language) {
    return Strings::kLanguageCodes[language < Strings::kLanguageCount ? language
                                                                      : Strings::kChinese];
}

void setSystem(Language language) {
    g_system = language;
}

Language system() {
    return g_system ? *g_system : fromEnvironment();
}

void startUp(const std::string& basePath) {
    g_basePath = basePath;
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
    engine::TextureCache::getInstance().removeAllTextures();
}

Language current() {
    return g_current;
}

std::string folder(Language language) {
    return language == Strings::kChinese ? "" : std::string("lang/") + code(language) + "/";
}

const char* text(const char* key) {
    return Strings::text(key, g_current);
}

}  // namespace Language
