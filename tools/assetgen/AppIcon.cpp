// The game's icon for the desktop: a candy on a rounded pink tile, drawn at each size the icon
// themes ask for. Not part of the asset root; the install lays the sizes out for the desktop.
#include <cmath>

#include "Assets.h"

namespace assetgen {

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
    return sizes;
}

void drawAppIcon(Image& img) {
    cairo_t* cr = img.cr();
    const double s = img.width();
    // Small sizes lose the tile's detail to blur: the candy alone fills them and stays readable.
    const bool small = s < 48;
    if (!small) {
        const double m = s * 0.06, side = s - 2 * m, r = s * 0.2;
        auto tile = [&](cairo_t* c) { roundedRect(c, m, m, side, side, r); };
        softShadow(cr, img.width(), img.height(), tile, 0, s * 0.015, s * 0.02, 0.35);
        tile(cr);
        linear(cr, 0, m, 0, m + side, hex(0xffd6e8), hex(0xff7fb0));
        cairo_fill(cr);
        innerGlow(cr, img.width(), img.height(), tile, s * 0.05, 0.5, hex(0xc2306a));
        gloss(cr, s * 0.5, m + side * 0.16, side * 0.38, side * 0.1, 0.45);
        // Two small candies behind the big one say "a box of them".
        drawCandy(cr, img.width(), img.height(), 1, s * 0.7, s * 0.33, s * 0.36);
        drawCandy(cr, img.width(), img.height(), 3, s * 0.29, s * 0.7, s * 0.3);
        drawCandy(cr, img.width(), img.height(), 0, s * 0.46, s * 0.55, s * 0.56);
        sparkle(cr, s * 0.24, s * 0.26, s * 0.09, 0.9);
    } else {
        drawCandy(cr, img.width(), img.height(), 0, s * 0.5, s * 0.5, s * 0.98);
    }
}

}  // namespace assetgen
