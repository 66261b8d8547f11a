/*
 * Gathers the rows that each kind of art adds into one list per output type, and writes the frame
 * plist of a sprite sheet. Each list is built anew on every call, in the order of its add calls,
 * and returned by value, so the caller owns it. The plist is computed from the sheet's numbers
 * alone, without drawing anything.
 */
#include "Assets.h"

#include <sstream>

namespace assetgen {

std::vector<Picture> allPictures() {
    std::vector<Picture> out;
    addPieces(out);
    addButtons(out);
    addTextPictures(out);
    addHud(out);
    addBoards(out);
    addBackgrounds(out);
    addEffectPictures(out);
    return out;
}

std::vector<Sheet> allSheets() {
    std::vector<Sheet> out;
    addSheets(out);
    return out;
}

std::vector<TextFile> allTextFiles() {
    std::vector<TextFile> out;
    addParticleFiles(out);
    return out;
}

std::vector<Sound> allSounds() {
    std::vector<Sound> out;
    addSounds(out);
    return out;
}

std::string sheetPlist(const Sheet& sheet, int sheetWidth, int sheetHeight) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Frames fill the grid row by row: with 4 columns of 100 by 100 frames, frame 5 lands at x
    // 100, y 100. The column count must not be zero, as it divides here.
    for (int i = 0; i < sheet.count; ++i) {
        const int x = (i % sheet.columns) * sheet.frameWidth;
        const int y = (i / sheet.columns) * sheet.frameHeight;
        o << "        <key>" << sheet.framePrefix << i << ".png</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << x << "," << y << "},{"
          << sheet.frameWidth << "," << sheet.frameHeight << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceSize</key>\n            <string>{" << sheet.frameWidth << ","
          << sheet.frameHeight << "}</string>\n        </dict>\n";
    }
    // Keeps just the file name. Without a slash find_last_of gives npos, which wraps to 0 when 1
    // is added, so the whole name is kept.
    const std::string texture = sheet.png.substr(sheet.png.find_last_of('/') + 1);
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>textureFileName</key>\n        <string>" << texture << "</string>\n"
      << "        <key>size</key>\n        <string>{" << sheetWidth << "," << sheetHeight
      << "}</string>\n    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace assetgen
