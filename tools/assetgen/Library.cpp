/*
 * Draws the table's pictures and the sheet textures into memory and keeps them by asset path, so
 * later steps look them up instead of drawing again. drawLibrary does the pictures first, then
 * lays out the sheet frames in grids; get reads the result and throws on an unknown name. The
 * drawing language is shared state, so it is set back to Chinese before the sheets.
 */
#include "Library.h"

#include <stdexcept>

namespace assetgen {

const Image& Library::get(const std::string& name) const {
    auto it = images.find(name);
    if (it == images.end()) throw std::runtime_error("no picture named " + name);
    return *it->second;
}

Library drawLibrary() {
    Library lib;
    for (Picture& p : allPictures()) {
        drawIn(Strings::kChinese);
        // Discards requests left from earlier drawing, so the check after the draw answers for
        // this picture alone.
        takeWordsAsked();
        auto img = std::make_unique<Image>(p.width, p.height);
        p.draw(*img);
        lib.order.push_back(p.path);
        lib.images[p.path] = std::move(img);
        if (!takeWordsAsked()) continue;
        for (unsigned l = Strings::kChinese + 1; l < Strings::kLanguageCount; ++l) {
            const auto language = Strings::Language(l);
            drawIn(language);
            auto other = std::make_unique<Image>(p.width, p.height);
            p.draw(*other);
            lib.translated[language][p.path] = std::move(other);
        }
    }
    drawIn(Strings::kChinese);
    lib.sheets = allSheets();
    for (const Sheet& s : lib.sheets) {
        // Rounds up: 10 frames in 4 columns give 13 / 4 = 3 rows.
        const int rows = (s.count + s.columns - 1) / s.columns;
        auto sheet = std::make_unique<Image>(s.columns * s.frameWidth, rows * s.frameHeight);
        for (int i = 0; i < s.count; ++i) {
            Image frame(s.frameWidth, s.frameHeight);
            s.drawFrame(frame, i);
            paintImage(sheet->cr(), frame, (i % s.columns) * s.frameWidth,
                       (i / s.columns) * s.frameHeight);
        }
        lib.order.push_back(s.png);
        lib.images[s.png] = std::move(sheet);
    }
    return lib;
}

}  // namespace assetgen
