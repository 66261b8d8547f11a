/*
 * Holds the drawing language, which word() uses for each lookup, and a flag it raises, which
 * takeWordsAsked() reads and clears for the next picture.
 */
#include "Words.h"

namespace assetgen {

namespace {
Strings::Language g_language = Strings::kChinese;
bool g_asked = false;
}  // namespace

void drawIn(Strings::Language language) {
    g_language = language;
}

Strings::Language drawLanguage() {
    return g_language;
}

const char* word(const char* key) {
    g_asked = true;
    return Strings::text(key, g_language);
}

bool takeWordsAsked() {
    const bool asked = g_asked;
    g_asked = false;
    return asked;
}

}  // namespace assetgen
