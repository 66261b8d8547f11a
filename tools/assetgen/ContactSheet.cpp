// Review sheets: all pictures on one labelled page, and mock screens built from them.
#include <algorithm>
#include <cmath>

#include "Library.h"

namespace assetgen {

namespace {

// The clip trims the last column and row, so sizes that are not multiples of 8 still end exactly
// at w and h: a width of 20 starts three cells and shows half of the third.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const double cell = 8;
    for (int j = 0; j * cell < h; ++j)
        for (int i = 0; i * cell < w; ++i) {
            setColor(cr, (i + j) % 2 ? hex(0xd8d8e0) : hex(0xf2f2f6));
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Borrows the picture, so its owner has to outlive the writing of the sheet.
struct Entry {
    std::string name;
    const Image* img;
};

// Lays out in one pass and draws in a second, because the sheet's height is known only once the
// last row is placed. The cells point into pictures, which must stay unchanged until the drawing
// ends.
void writeSheet(const std::vector<Entry>& pictures, const std::string& path) {
    constexpr double kMaxThumb = 300, kPad = 14, kLabel = 34, kSheetWidth = 2000;
    struct Cell {
        const std::string* name;
        const Image* img;
        double scale, w, h, x, y;
    };
    std::vector<Cell> cells;
    TextStyle label;
    label.size = 13;
    label.bold = false;
    label.top = label.bottom = hex(0x303040);
    double x = kPad, y = kPad, rowH = 0;
    for (const Entry& e : pictures) {
        const std::string& name = e.name;
        const Image& img = *e.img;
        // Scales by the longer side and never enlarges: 600 by 400 becomes 300 by 200, while 96 by
        // 96 keeps its size.
        const double scale = std::min(1.0, kMaxThumb / std::max(img.width(), img.height()));
        const double w = std::max(img.width() * scale, 150.0), h = img.height() * scale + kLabel;
        // Six 300-wide cells fit a row: the sixth ends at 1884, a seventh would end at 2198, past
        // the limit of 1986.
        if (x + w > kSheetWidth - kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        cells.push_back({&name, &img, scale, w, h, x, y});
        x += w + kPad;
        rowH = std::max(rowH, h);
    }
    const int height = int(y + rowH + kPad);
    Image sheet(int(kSheetWidth), height);
    cairo_t* cr = sheet.cr();
    setColor(cr, hex(0xfafafc));
    cairo_paint(cr);
    for (const Cell& c : cells) {
        const double iw = c.img->width() * c.scale, ih = c.img->height() * c.scale;
        const double ix = c.x + (c.w - iw) / 2;
        checkerboard(cr, ix, c.y, iw, ih);
        paintImage(cr, *c.img, ix, c.y, c.scale);
        std::string shortName = *c.name;
        // Matches only at the start, so a translated entry, labelled with its language code first,
        // keeps its whole path.
        if (shortName.rfind("images/", 0) == 0) shortName = shortName.substr(7);
        char size[64];
        std::snprintf(size, sizeof size, "%d×%d%s", c.img->width(), c.img->height(),
                      c.scale < 1 ? " (scaled)" : "");
        drawText(cr, shortName, c.x + c.w / 2, c.y + ih + 9, fitText(shortName, label, c.w));
        drawText(cr, size, c.x + c.w / 2, c.y + ih + 25, label);
    }
    writePngFile(path, sheet);
}

}  // namespace

void writeContactSheet(const Library& lib, const std::string& path) {
    std::vector<Entry> pictures;
    for (const std::string& name : lib.order) pictures.push_back({name, &lib.get(name)});
    writeSheet(pictures, path);
}

void writeLanguageSheet(const Library& lib, const std::string& path) {
    std::vector<Entry> pictures;
    // The untranslated picture is repeated before each translation, so the two are neighbours
    // unless a row breaks between them.
    for (const std::string& name : lib.order)
        for (const auto& [language, translated] : lib.translated) {
            auto it = translated.find(name);
            if (it == translated.end()) continue;
            pictures.push_back({name, &lib.get(name)});
            pictures.push_back(
                {std::string(Strings::kLanguageCodes[language]) + ": " + name, it->second.get()});
        }
    writeSheet(pictures, path);
}

}  // namespace assetgen
