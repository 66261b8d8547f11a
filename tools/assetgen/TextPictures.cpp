// Pictures made of words: the digit strips, captions and titles of the boards, the logo, the
// floating notices and the publication notice. All in the font the game ships.
#include <cmath>
#include <string>
#include <vector>

#include "Assets.h"

namespace assetgen {

namespace {

// digitStrip() multiplies outlineFrac by the text size, which starts at the cell height, so the
// outline thins in step with the digits when they are shrunk.
struct DigitLook {
    Rgb top, bottom, outline;
    double outlineFrac;  // outline width as a part of the cell height
};

// Ten cells, "0" to "9" in order, each glyph centred in its cell and kept inside it.
void digitStrip(Image& img, const DigitLook& look) {
    // The width is divided as a double, so a strip that is not a multiple of ten wide still gets
    // ten equal cells. A 250x35 strip has cells of 25 by 35.
    const double cw = img.width() / 10.0, ch = img.height();
    TextStyle t;
    t.top = look.top;
    t.bottom = look.bottom;
    t.outline = look.outline;
    t.outlineWidth = std::max(1.5, ch * look.outlineFrac);
    t.shadow = ch * 0.05;
    t.size = ch;
    // The same size for every digit, chosen so the widest and tallest fit their cell.
    for (;;) {
        double maxW = 0, maxH = 0;
        for (int d = 0; d < 10; ++d) {
            TextBox b = measureText(std::to_string(d), t);
            maxW = std::max(maxW, b.width);
            maxH = std::max(maxH, b.height);
        }
        // One pixel is kept free in each direction, and the shadow counts towards the height. In a
        // 25x35 cell the shadow is 1.75, so the widest digit may take 24 and the tallest 32.25.
        // The size limit ends the loop even if the digits never fit.
        if ((maxW <= cw - 1 && maxH + t.shadow <= ch - 1) || t.size < 6) break;
        t.size *= 0.96;
        // The outline follows the reduced size but not below 1.5 pixels; with a fraction of 0.09
        // that floor takes over under a size of about 16.7. The shadow keeps its first value,
        // which the height test and the centring both rely on.
        t.outlineWidth = std::max(1.5, t.size * look.outlineFrac);
    }
    for (int d = 0; d < 10; ++d) {
        cairo_save(img.cr());
        // The clip holds each digit to its own cell, even when the loop above gave up at the
        // smallest size. Save and restore are needed because cairo clips only ever shrink: without
        // them the second cell would have nothing left to draw on.
        cairo_rectangle(img.cr(), d * cw, 0, cw, ch);
        cairo_clip(img.cr());
        // Raised by half the shadow, so that glyph and shadow together sit in the middle of the
        // cell.
        drawText(img.cr(), std::to_string(d), d * cw + cw / 2, ch / 2 - t.shadow / 2, t);
        cairo_restore(img.cr());
    }
}

// Outline, shadow and spacing are all derived from the size passed in, so a caller that wants
// another value sets it afterwards, as logoPicture() does with the spacing.
TextStyle captionStyle(double size, Rgb outline) {
    TextStyle t;
    t.size = size;
    t.top = hex(0xffffff);
    t.bottom = hex(0xfff0b8);
    t.outline = outline;
    t.outlineWidth = size * 0.11;
    t.shadow = size * 0.07;
    t.spacing = size * 0.06;
    return t;
}

// A caption on a soft ribbon: used for the board captions (score, best, aim).
void caption(Image& img, const std::string& text, Rgb ribbon) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // Only lays the path, since cairo_fill() clears it and each later step needs it again. On a
    // 260x64 picture the ribbon is 248 by 50 with radius 25, leaving 6 pixels above and 8 below,
    // where the shadow is shifted by 3.
    auto shape = [=](cairo_t* c) { roundedRect(c, 6, 6, w - 12, h - 14, (h - 14) / 2); };
    softShadow(cr, int(w), int(h), shape, 0, 3, 4, 0.3);
    shape(cr);
    linear(cr, 0, 6, 0, h - 8, lighten(ribbon, 0.25), ribbon);
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), shape, 8, 0.4, darken(ribbon, 0.4));
    gloss(cr, w / 2, h * 0.3, w * 0.4, h * 0.18, 0.5);
    // The text may be w - h wide, 196 of 260 pixels, which keeps it out of the round ends.
    TextStyle t = fitText(text, captionStyle(h * 0.5, darken(ribbon, 0.45)), w - h);
    drawText(cr, text, w / 2, h / 2 - 3, t);
}

// A board title: a curved ribbon banner with the words; the banner is centred at bannerX so the
// title sits over the board's middle where the board places the picture off-centre.
void title(Image& img, const std::string& text, Rgb ribbon, double bannerX) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // The banner takes twice the distance to the nearer edge, less 8 pixels, so it stays symmetric
    // about bannerX and inside the picture. With w = 520 and bannerX = 310 the nearer edge is 210
    // away, giving bw = 412 and a banner from 104 to 516.
    const double bw = 2 * std::min(bannerX, w - bannerX) - 8, x0 = bannerX - bw / 2;
    const Rgb dark = darken(ribbon, 0.35);
    // folded ends
    for (double side : {-1.0, 1.0}) {
        // side points outwards, so subtracting side * 40 goes inwards at both ends. The band
        // starts 28 pixels in, so each end reaches 12 pixels beneath it; the ends must be painted
        // first for the band to cover that part. The point at 14 pixels cuts the notch.
        const double ex = side < 0 ? x0 : x0 + bw;
        cairo_move_to(cr, ex - side * 40, h * 0.35);
        cairo_line_to(cr, ex + side * 2, h * 0.42);
        cairo_line_to(cr, ex - side * 14, h * 0.64);
        cairo_line_to(cr, ex + side * 2, h * 0.92);
        cairo_line_to(cr, ex - side * 40, h * 0.88);
        cairo_close_path(cr);
        setColor(cr, dark);
        cairo_fill(cr);
    }
    // The upper and lower edges bow upwards between straight sides. Like the shape in caption(),
    // this only lays the path, so that shadow, fill, glow and border all follow the same outline.
    auto band = [=](cairo_t* c) {
        cairo_move_to(c, x0 + 28, h * 0.16);
        cairo_curve_to(c, x0 + bw * 0.35, h * 0.02, x0 + bw * 0.65, h * 0.02, x0 + bw - 28,
                       h * 0.16);
        cairo_line_to(c, x0 + bw - 28, h * 0.74);
        cairo_curve_to(c, x0 + bw * 0.65, h * 0.6, x0 + bw * 0.35, h * 0.6, x0 + 28, h * 0.74);
        cairo_close_path(c);
    };
    softShadow(cr, int(w), int(h), band, 0, 4, 5, 0.35);
    band(cr);
    linear(cr, 0, 0, 0, h * 0.75, lighten(ribbon, 0.3), ribbon);
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), band, 10, 0.45, dark);
    band(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, dark);
    cairo_stroke(cr);
    // The band is bw - 56 wide, so a limit of bw - 100 leaves at least 22 pixels free on each side
    // of the words.
    TextStyle t = fitText(text, captionStyle(h * 0.54, darken(ribbon, 0.5)), bw - 100);
    drawText(cr, text, bannerX, h * 0.4, t);
}

// One line of text without a ribbon, sized from the picture's height and then fitted to its width
// less 8 pixels. A 170x70 picture starts at size 49 and allows 162 pixels.
void notice(Image& img, const std::string& text, Rgb top, Rgb bottom, Rgb outline) {
    TextStyle t;
    t.size = img.height() * 0.7;
    t.top = top;
    t.bottom = bottom;
    t.outline = outline;
    t.outlineWidth = t.size * 0.12;
    t.shadow = t.size * 0.08;
    t = fitText(text, t, img.width() - 8);
    drawText(img.cr(), text, img.width() / 2.0, img.height() / 2.0 - 2, t);
}

// The words of a title with spaces, else its UTF-8 characters.
std::vector<std::string> titleParts(const std::string& title) {
    std::vector<std::string> parts;
    const bool bySpace = title.find(' ') != std::string::npos;
    for (std::size_t i = 0; i < title.size();) {
        std::size_t end = i + 1;
        if (bySpace) {
            end = title.find(' ', i);
            if (end == std::string::npos) end = title.size();
        } else {
            // UTF-8 continuation bytes have the top bits 10, so they are taken along with their
            // lead byte. A three-byte character becomes one part instead of three broken ones.
            while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xc0) == 0x80)
                ++end;
        }
        // With leading or doubled spaces end equals i, and the empty piece is dropped. An empty
        // title gives no parts at all.
        if (end > i) parts.push_back(title.substr(i, end - i));
        i = bySpace ? end + 1 : end;
    }
    return parts;
}

void logoPicture(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // a cloud of soft candy light behind the words
    radial(cr, w / 2, h * 0.45, 10, w / 2, h * 0.45, w * 0.5, hex(0xfff4fa), hex(0xffd0e8), 0.9, 0);
    cairo_paint(cr);
    // candies tumbling around the title
    drawCandy(cr, int(w), int(h), 0, w * 0.07, h * 0.2, 56);
    drawCandy(cr, int(w), int(h), 1, w * 0.94, h * 0.14, 60);
    drawCandy(cr, int(w), int(h), 4, w * 0.92, h * 0.74, 50);
    drawCandy(cr, int(w), int(h), 3, w * 0.08, h * 0.78, 48);
    // A title with spaces is drawn word by word, all words at one size side by side; one without
    // is drawn glyph by glyph on fixed steps, the glyphs overlapping a little as the art wants.
    const std::vector<std::string> parts = titleParts(word("logo.title"));
    // The same test as in titleParts(), and the two must agree: it decides whether the parts are
    // measured as words or placed on fixed steps as glyphs.
    const bool words = std::string(word("logo.title")).find(' ') != std::string::npos;
    const uint32_t fills[] = {0xff4f98, 0xffa020, 0x38b848, 0x2f96f0};
    const int n = int(parts.size());
    // Built anew for each size tried, since outline and shadow depend on it. The four colours
    // repeat, so a fifth part has the colour of the first.
    auto style = [&](int i, double size) {
        TextStyle t;
        t.size = size;
        t.top = lighten(hex(fills[i % 4]), 0.45);
        t.bottom = hex(fills[i % 4]);
        t.outline = hex(0xffffff);
        t.outlineWidth = t.size * 0.1;
        t.shadow = t.size * 0.08;
        t.shadowAlpha = 0.45;
        return t;
    };
    std::vector<double> centres;
    double size = h * 0.5;
    if (words) {
        const double gap = w * 0.03;
        auto widths = [&](double s) {
            std::vector<double> out;
            for (int i = 0; i < n; ++i) out.push_back(measureText(parts[i], style(i, s)).width);
            return out;
        };
        auto total = [&](const std::vector<double>& ws) {
            // n parts have n - 1 gaps between them. On a 620 pixel wide logo a gap is 18.6, and
            // the loop below shrinks the words until the row is at most 533.2 wide or the size is
            // no longer above 6.
            double sum = gap * (n - 1);
            for (double x : ws) sum += x;
            return sum;
        };
        while (size > 6 && total(widths(size)) > w * 0.86) size *= 0.96;
        const std::vector<double> ws = widths(size);
        double x = (w - total(ws)) / 2;
        for (double wi : ws) {
            // x is the left edge of the current word, while the drawing loop wants centres, hence
            // the half width.
            centres.push_back(x + wi / 2);
            x += wi + gap;
        }
    } else {
        // The steps are centred on the picture. With w = 620 and four glyphs the step is 124 and
        // the centres are 124, 248, 372 and 496. The size stays at half the height here; only the
        // step depends on the number of glyphs.
        const double step = w * 0.8 / n, x0 = w / 2 - step * (n - 1) / 2;
        for (int i = 0; i < n; ++i) centres.push_back(x0 + i * step);
    }
    for (int i = 0; i < n; ++i) {
        const TextStyle t = style(i, size);
        cairo_save(cr);
        const double cx = centres[size_t(i)], cy = h * 0.4 + (i % 2 ? -8 : 8);
        // Moving to the centre before turning makes each part tilt about its own middle. Even
        // parts sit 8 pixels lower and lean left, odd ones sit 8 higher and lean right; restoring
        // keeps the turns from adding up.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, (i % 2 ? 0.08 : -0.08));
        drawText(cr, parts[i], 0, 0, t);
        cairo_restore(cr);
    }
    // the English name on a ribbon below
    const double rw = w * 0.56, rh = h * 0.2, rx = (w - rw) / 2, ry = h * 0.72;
    auto ribbon = [=](cairo_t* c) { roundedRect(c, rx, ry, rw, rh, rh / 2); };
    softShadow(cr, int(w), int(h), ribbon, 0, 3, 5, 0.35);
    ribbon(cr);
    linear(cr, 0, ry, 0, ry + rh, hex(0xb070ff), hex(0x7a34d0));
    cairo_fill(cr);
    // Filling used up the path, so it is laid again for the white border.
    ribbon(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    TextStyle t = captionStyle(rh * 0.62, hex(0x4a1890));
    // Wider than captionStyle() gives: on a 330 pixel high logo rh is 66, so the spacing is 7.92
    // instead of about 2.5.
    t.spacing = rh * 0.12;
    drawText(cr, word("logo.ribbon"), w / 2, ry + rh / 2, fitText(word("logo.ribbon"), t, rw));
    sparkle(cr, w * 0.2, h * 0.08, 14);
    sparkle(cr, w * 0.8, h * 0.9, 12);
    sparkle(cr, w * 0.55, h * 0.06, 10);
}

// A see-through dark pill with plain text. The radius is half the pill's height, so the ends are
// full half circles, and the w - h limit keeps the text clear of them.
void banHao(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    setColor(cr, hex(0x301040), 0.6);
    cairo_fill(cr);
    TextStyle t;
    t.size = h * 0.5;
    t.bold = false;
    t.top = t.bottom = hex(0xffffff);
    const std::string text = word("notice.publication");
    t = fitText(text, t, w - h);
    drawText(cr, text, w / 2, h / 2, t);
}

}  // namespace

// Gives code outside this file the same drawing that is registered as img_logo.png. Positions
// follow the image size, but offsets such as the 8 pixel lift are fixed.
void drawLogo(Image& img) {
    logoPicture(img);
}

// Only registers names, sizes and drawing functions. word() is called inside those functions, so
// the language is the one set when a picture is drawn, not when it is added.
void addTextPictures(std::vector<Picture>& out) {
    const std::string g = "images/game/", p = "images/pause/";
    const DigitLook score{hex(0xffffff), hex(0xffe890), hex(0x8a2a10), 0.09};
    const DigitLook level{hex(0xffffff), hex(0xffe0f0), hex(0xc0206a), 0.1};
    const DigitLook count{hex(0xffffff), hex(0xfff4c0), hex(0x402040), 0.12};
    const DigitLook card{hex(0xffffff), hex(0xffe4ee), hex(0xd0286a), 0.14};
    const DigitLook board{hex(0xfff6a0), hex(0xffa800), hex(0x8a3a00), 0.09};
    // The looks are captured by value because these locals are gone by the time the strip is
    // drawn. Digit strips never call word(), so they do not count as pictures with words.
    out.push_back({g + "image_num_250x35.png", 250, 35, [=](Image& i) { digitStrip(i, score); }});
    out.push_back({g + "image_num_400x52.png", 400, 52, [=](Image& i) { digitStrip(i, level); }});
    out.push_back({g + "image_num_400x55.png", 400, 55, [=](Image& i) { digitStrip(i, count); }});
    out.push_back({g + "image_num_400x40.png", 400, 40, [=](Image& i) { digitStrip(i, card); }});
    out.push_back({g + "image_num2_400x55.png", 400, 55, [=](Image& i) { digitStrip(i, board); }});

    out.push_back({g + "img_logo.png", 620, 330, logoPicture});
    out.push_back({g + "info_bh.png", 560, 38, banHao});
    out.push_back({g + "txt_miss.png", 170, 70, [](Image& i) {
                       notice(i, word("notice.miss"), hex(0xe0e4f0), hex(0x9aa4c0), hex(0x303850));
                   }});
    out.push_back({g + "txt_addTime.png", 190, 70, [](Image& i) {
                       notice(i, word("notice.time"), hex(0xd8fbff), hex(0x40d0f0), hex(0x0a4a80));
                   }});

    // Board captions and titles; the titles share one layout so every board places its title
    // where the result overlay places its own.
    const Rgb pink = hex(0xff5a9a), blue = hex(0x3a9af0), purple = hex(0x9a56e0),
              orange = hex(0xff9a20), green = hex(0x3cbf50), grey = hex(0x8890a8);
    auto addCaption = [&](const std::string& name, const char* key, Rgb c) {
        // key is kept as a bare pointer, so it must outlive the picture list; the string literals
        // passed below do.
        out.push_back({p + name, 260, 64, [=](Image& i) { caption(i, word(key), c); }});
    };
    addCaption("txt_df.png", "board.score", blue);
    addCaption("txt_zjdf.png", "board.best", purple);
    addCaption("txt_aim.png", "board.aim", orange);
    addCaption("txt_best_endless.png", "board.endless_best", purple);
    auto addTitle = [&](const std::string& name, const char* key, Rgb c) {
        // The centre 310 lies 50 pixels right of the picture's middle, which leaves roughly the
        // first 100 pixels empty.
        out.push_back({p + name, 520, 120, [=](Image& i) { title(i, word(key), c, 310); }});
    };
    addTitle("txt_title_cgcg.png", "board.won", pink);
    addTitle("txt_title_pause.png", "board.pause", green);
    addTitle("txt_title_fail.png", "board.lost", grey);
    addTitle("txt_title_over.png", "board.over", orange);
}

}  // namespace assetgen
