// assetgen: every picture drawn in memory, by asset name, for writing and for the review sheets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Assets.h"

namespace assetgen {

struct Library {
    std::map<std::string, ImagePtr> images;  // pictures and sheet textures
    std::vector<std::string> order;          // as the table lists them
    std::vector<Sheet> sheets;
    // Pictures with words drawn again in each language but Chinese, by language and name.
    std::map<Strings::Language, std::map<std::string, ImagePtr>> translated;

    const Image& get(const std::string& name) const;
};

Library drawLibrary();

// One labelled sheet of every picture; small ones at their real size.
void writeContactSheet(const Library& lib, const std::string& path);
// Every picture with words beside its drawing in each other language.
void writeLanguageSheet(const Library& lib, const std::string& path);
// The screens of the game composed from the pictures at their design positions.
void writeMockScreens(const Library& lib, const std::string& folder);

}  // namespace assetgen
