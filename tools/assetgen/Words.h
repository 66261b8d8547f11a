// assetgen: the words of the pictures, from the game's own string table. Every picture is drawn
// in Chinese for the asset root; one that asks for a word is drawn again in each other language
// for that language's folder ("lang/en/...").
#pragma once

#include "data/Strings.h"

namespace assetgen {

void drawIn(Strings::Language language);
Strings::Language drawLanguage();
// The key's text in the language being drawn; notes that the picture has words.
const char* word(const char* key);
// Whether a word was asked for since the last call.
bool takeWordsAsked();

}  // namespace assetgen
