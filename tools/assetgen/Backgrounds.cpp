// Full-screen backgrounds (JPEG): the start screen, the candy box, the level selection and the
// health-advice splash.
#include <cmath>
#include <cstdint>

#include "Assets.h"

namespace assetgen {

namespace {

// Fixed-seed generator so scattered decorations land in the same place every run.
struct Lcg {
    // The whole state of the generator: two that start from the same seed give the same run of
    // numbers.
    uint32_t s;
    double next() {
        // The unsigned multiply wraps at 2^32, and that wrap is the generator's modulus.
        s = s * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat soonest in a generator of this kind, and scales the
        // other 24 to a value from 0 up to but not including 1.
        return (s >> 8) / double(1 << 24);
    }
};

// Each ray fills half of its slice, so 20 rays stand 18 degrees apart and are 9 degrees wide. The
// triangles form one path with a single fill, which gives them all the same alpha.
void sunburst(cairo_t* cr, double cx, double cy, double r, int rays, Rgb c, double alpha) {
    for (int i = 0; i < rays; ++i) {
        const double a0 = i * 2 * M_PI / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

// The puffs are filled together as one path, so their overlaps don't show as brighter patches. The
// point (x, y) is the centre of the leftmost puff and s scales both offsets and radii.
void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    const double blobs[][3] = {{0, 0, 0.5}, {0.45, -0.2, 0.45}, {0.9, 0, 0.4}, {0.45, 0.1, 0.5}};
    for (auto& b : blobs) circlePath(cr, x + b[0] * s, y + b[1] * s, b[2] * s);
    setColor(cr, hex(0xffffff), alpha);
    cairo_fill(cr);
}

// Rolling candy hills along the bottom, back to front.
void hills(cairo_t* cr, double w, double h, double top, const uint32_t* colors, int layers) {
    // The colours must hold at least as many entries as there are layers. Later layers start lower
    // and cover the earlier ones: from top 1000 in a height of 1280, three layers have their bases
    // at 1000, 1070 and 1140.
    for (int l = 0; l < layers; ++l) {
        const double base = top + l * (h - top) / (layers + 1);
        cairo_move_to(cr, 0, h);
        // A width of 720 is a multiple of the step of 8, so the last sample falls exactly on the
        // right edge before the path drops to the corner.
        for (double x = 0; x <= w; x += 8) {
            cairo_line_to(
                cr, x,
                base + 26 * std::sin(x / (90 + l * 30) + l * 1.7) + 14 * std::sin(x / 37.0 + l));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        // The two waves can lift a crest by 26 + 14 = 40 above the base, so the gradient starts
        // there.
        linear(cr, 0, base - 40, 0, h, lighten(hex(colors[l]), 0.2), hex(colors[l]));
        cairo_fill(cr);
    }
}

void scatterCandies(cairo_t* cr, int w, int h, uint32_t seed, int count, double y0, double y1,
                    double minSize, double maxSize, double alpha) {
    // A generator of its own keeps this scatter independent of the numbers its caller draws. The
    // order of the draws in the loop decides the picture: an extra one would move every later
    // candy.
    Lcg rng{seed};
    for (int i = 0; i < count; ++i) {
        const double x = rng.next() * w, y = y0 + rng.next() * (y1 - y0);
        const double s = minSize + rng.next() * (maxSize - minSize);
        const int type = int(rng.next() * 5) % 5;
        // A tilt of up to 0.6 radians either way, about 34 degrees.
        const double rot = (rng.next() - 0.5) * 1.2;
        // The candy is drawn into a group and then painted once with alpha, so that its own
        // overlapping layers don't show through each other. Popping the group also undoes the move
        // and the rotation.
        cairo_push_group(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rot);
        // Moving back after the rotation lets drawCandy take page coordinates while the candy
        // turns about its own centre.
        cairo_translate(cr, -x, -y);
        drawCandy(cr, w, h, type, x, y, s);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

void startBackground(Image& img) {
    cairo_t* cr = img.cr();
    const int w = img.width(), h = img.height();
    linear(cr, 0, 0, 0, h, hex(0xffb3d6), hex(0xc9a8ff));
    cairo_paint(cr);
    sunburst(cr, w / 2.0, 240, 1400, 20, hex(0xffffff), 0.13);
    radial(cr, w / 2.0, 240, 10, w / 2.0, 240, 420, hex(0xffffff), hex(0xffffff), 0.55, 0);
    cairo_paint(cr);
    cloud(cr, 40, 560, 120, 0.55);
    cloud(cr, 520, 640, 140, 0.5);
    cloud(cr, 300, 760, 90, 0.4);
    scatterCandies(cr, w, h, 7, 12, 420, 900, 30, 50, 0.3);
    const uint32_t hillColors[] = {0xf49ad0, 0xe870b8, 0xa86ad8};
    hills(cr, w, h, 1000, hillColors, 3);
    // a lollipop forest on the hills
    Lcg rng{99};
    // The stick is drawn before its candy, which then hides the upper end. This loop and the
    // sparkles at the end share one generator, so a change in the number of draws here moves the
    // sparkles too.
    for (int i = 0; i < 7; ++i) {
        const double x = 40 + i * 106 + rng.next() * 30, y = 1040 + rng.next() * 30;
        cairo_rectangle(cr, x - 4, y, 8, 120);
        setColor(cr, hex(0xffffff), 0.9);
        cairo_fill(cr);
        drawCandy(cr, w, h, 0, x, y, 50 + rng.next() * 14);
    }
    scatterCandies(cr, w, h, 21, 6, 1180, 1270, 40, 56, 1.0);
    for (int i = 0; i < 18; ++i)
        sparkle(cr, rng.next() * w, rng.next() * 900, 6 + rng.next() * 10, 0.8);
}

void gameBackground(Image& img) {
    cairo_t* cr = img.cr();
    const int w = img.width(), h = img.height();
    // Inside of the box (design y 162..1138, picture y 142..1118): a soft striped wallpaper.
    linear(cr, 0, 0, 0, h, hex(0xfff0f6), hex(0xffe2ee));
    cairo_paint(cr);
    // Every second of 16 columns is lightened; at a width of 720 that makes stripes 45 pixels wide
    // with gaps of 45.
    for (int i = 0; i < 16; i += 2) {
        cairo_rectangle(cr, i * w / 16.0, 0, w / 16.0, h);
    }
    setColor(cr, hex(0xffffff), 0.45);
    cairo_fill(cr);
    Lcg rng{5};
    for (int i = 0; i < 60; ++i) {
        circlePath(cr, rng.next() * w, 140 + rng.next() * 980, 3 + rng.next() * 5);
    }
    setColor(cr, hex(0xff8ac0), 0.18);
    cairo_fill(cr);
    // Clear up to 100 pixels from the centre and tinted more strongly outwards, which darkens the
    // corners and keeps the middle bright.
    radial(cr, w / 2.0, 620, 100, w / 2.0, 620, 800, hex(0xffffff), hex(0xd06aa0), 0, 0.25);
    cairo_paint(cr);
    // the box's side walls, a hint of glass at the screen edges
    for (double side : {0.0, 1.0}) {
        // The right strip mirrors the left: each is strongest at the screen edge and fades to
        // nothing 18 pixels in.
        const double x = side == 0 ? 0 : w - 18;
        linear(cr, x, 0, x + 18, 0, hex(0xffffff), hex(0xffffff), side == 0 ? 0.6 : 0,
               side == 0 ? 0 : 0.6);
        cairo_rectangle(cr, x, 0, 18, 1118);
        cairo_fill(cr);
    }
    // the floor under the box (design y below 162)
    auto floor = [=](cairo_t* c) { cairo_rectangle(c, 0, 1118, w, h - 1118); };
    floor(cr);
    linear(cr, 0, 1118, 0, h, hex(0xc8703a), hex(0x8a4420));
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        cairo_rectangle(cr, i * 80 + 20, 1140 + (i % 2) * 50, 40, 8);
    }
    setColor(cr, hex(0x6a3010), 0.25);
    cairo_fill(cr);
    // Drawn last, from 1112 to 1122, so that this lip covers the seam at 1118 between wallpaper
    // and floor.
    cairo_rectangle(cr, 0, 1112, w, 10);
    linear(cr, 0, 1112, 0, 1122, hex(0xffe0c0), hex(0xb05a28));
    cairo_fill(cr);
}

void levelBackground(Image& img) {
    cairo_t* cr = img.cr();
    const int w = img.width(), h = img.height();
    linear(cr, 0, 0, 0, h, hex(0x5a78e8), hex(0xb68cf0));
    cairo_paint(cr);
    Lcg rng{17};
    for (int i = 0; i < 80; ++i) {
        circlePath(cr, rng.next() * w, rng.next() * 900, 1 + rng.next() * 2.2);
    }
    setColor(cr, hex(0xffffff), 0.8);
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i)
        sparkle(cr, rng.next() * w, rng.next() * 800, 6 + rng.next() * 8, 0.9);
    // a big soft moon
    radial(cr, 600, 150, 40, 600, 150, 200, hex(0xfff8e0), hex(0xfff8e0), 0.5, 0);
    cairo_paint(cr);
    circlePath(cr, 600, 150, 56);
    setColor(cr, hex(0xfffbe8));
    cairo_fill(cr);
    cloud(cr, 60, 330, 110, 0.25);
    cloud(cr, 470, 520, 130, 0.2);
    const uint32_t hillColors[] = {0xd8e4ff, 0xeef2ff, 0xffffff};  // snowy hills
    hills(cr, w, h, 1010, hillColors, 3);
    scatterCandies(cr, w, h, 33, 9, 1160, 1270, 40, 60, 1.0);
}

void healthSplash(Image& img) {
    cairo_t* cr = img.cr();
    const int w = img.width(), h = img.height();
    linear(cr, 0, 0, 0, h, hex(0xfffaf4), hex(0xffe6f0));
    cairo_paint(cr);
    scatterCandies(cr, w, h, 3, 16, 60, 1240, 40, 70, 0.25);
    // drawLogo fills a whole image, so the logo gets one of its own and is then pasted at 0.8.
    // That makes it 496 wide, with its left edge at 112 on a page of 720.
    Image logo(620, 330);
    drawLogo(logo);
    paintImage(cr, logo, (w - 620 * 0.8) / 2, 90, 0.8);
    const double px = 70, py = 420, pw = w - 140, ph = 520;
    auto panel = [=](cairo_t* c) { roundedRect(c, px, py, pw, ph, 40); };
    softShadow(cr, w, h, panel, 0, 6, 12, 0.25);
    panel(cr);
    setColor(cr, hex(0xffffff), 0.92);
    cairo_fill(cr);
    // The fill used up the path, so the shape is laid again for the border.
    panel(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xff7ab4));
    cairo_stroke(cr);
    TextStyle head;
    head.size = 52;
    head.top = hex(0xff5a9a);
    head.bottom = hex(0xd02a6a);
    head.outline = hex(0xffffff);
    head.outlineWidth = 4;
    head.shadow = 3;
    head.shadowAlpha = 0.2;
    head.spacing = 6;
    drawText(cr, word("health.title"), w / 2.0, py + 80,
             fitText(word("health.title"), head, pw - 20));
    TextStyle body;
    body.size = 34;
    body.bold = false;
    body.top = body.bottom = hex(0x4a3040);
    body.spacing = 2;
    // One size for the four lines: the smallest that any of them needs to fit the panel.
    const char* lines[] = {"health.1", "health.2", "health.3", "health.4"};
    // Each pass starts from the size the previous one left, so the loop must finish before the
    // first line is drawn.
    for (const char* key : lines) body.size = fitText(word(key), body, pw - 20).size;
    for (int i = 0; i < 4; ++i) drawText(cr, word(lines[i]), w / 2.0, py + 180 + i * 84, body);
    // Copied after the fitting to keep the body's weight and spacing; the size and colours are
    // then set for the footer.
    TextStyle small = body;
    small.size = 26;
    small.top = small.bottom = hex(0xa07090);
    drawText(cr, word("health.footer"), w / 2.0, h - 120.0, small);
}

}  // namespace

// The painters place much of their art at fixed coordinates, such as the floor at 1118, so a
// change of size here needs matching changes in them.
void addBackgrounds(std::vector<Picture>& out) {
    out.push_back({"images/game/bg_main.jpg", 720, 1280, startBackground, Format::Jpg});
    out.push_back({"images/game/bg.jpg", 720, 1280, gameBackground, Format::Jpg});
    out.push_back({"images/game/bg_pass.jpg", 720, 1280, levelBackground, Format::Jpg});
    out.push_back({"bg/jk.jpg", 720, 1280, healthSplash, Format::Jpg});
}

}  // namespace assetgen
