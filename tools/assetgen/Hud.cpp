// The game screen's frames: the top bar with its score and aim plates, the time bar, the tray
// under the skill buttons, and the swinging ready-go sign.
#include <cmath>

#include "Assets.h"

namespace assetgen {

namespace {

void topFrame(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // Leaves room under the straight part for the scallops. At a height of 160 the base is 132;
    // the control points lie 30 lower, but a cubic with both at that depth reaches only three
    // quarters of it, so the lowest edge is at 154.5.
    const double scallop = 24, base = h - scallop - 4;
    auto shape = [=](cairo_t* c) {
        cairo_move_to(c, 0, 0);
        cairo_line_to(c, w, 0);
        cairo_line_to(c, w, base);
        const int n = 12;
        const double step = w / n;
        // Runs from right to left because the outline has just come down the right side. Each
        // curve starts where the previous one ended, and the last one ends at x = 0, from where
        // closing the path draws the left edge.
        for (int i = n - 1; i >= 0; --i) {
            cairo_curve_to(c, step * (i + 0.85), base + scallop * 1.25, step * (i + 0.15),
                           base + scallop * 1.25, step * i, base);
        }
        cairo_close_path(c);
    };
    softShadow(cr, int(w), int(h), shape, 0, 4, 5, 0.45);
    shape(cr);
    linear(cr, 0, 0, 0, h, hex(0xff8cc0), hex(0xe83a84));
    cairo_fill(cr);
    // awning stripes, faint so the numbers on top stay clear
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    // Twenty-four stripes over twelve scallops give one tinted and one clear stripe to each
    // scallop, 30 pixels apiece at a width of 720. The clip keeps them inside the scalloped edge.
    for (int i = 0; i < 24; i += 2) {
        cairo_rectangle(cr, i * w / 24, 0, w / 24, h);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
    innerGlow(cr, int(w), int(h), shape, 14, 0.5, hex(0x9a1050));
    // The path is laid again because filling, clipping and stroking each consume it. The white
    // line comes last so that neither the stripes nor the glow dull it.
    shape(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xffffff), 0.9);
    cairo_stroke(cr);
}

// A dark glass plate the white score digits read well on.
void plate(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // A radius of half the height makes both ends full half circles. The shape stops 4 pixels
    // above the bottom, which leaves space for the shadow that is shifted down by 2.
    auto shape = [=](cairo_t* c) { roundedRect(c, 3, 3, w - 6, h - 7, (h - 7) / 2); };
    softShadow(cr, int(w), int(h), shape, 0, 2, 3, 0.35);
    shape(cr);
    linear(cr, 0, 0, 0, h, hex(0x7a1848), hex(0xa02a64));
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), shape, 8, 0.7, hex(0x400020));
    shape(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xffffff), 0.95);
    cairo_stroke(cr);
    gloss(cr, w / 2, h * 0.2, w * 0.42, h * 0.14, 0.3);
}

// The round badge at the end of a plate, with its word on a small ribbon under the disc.
void badge(Image& img, const std::string& word, Rgb color,
           const std::function<void(cairo_t*, double, double, double)>& inside) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // The disc is sized by the shorter side and sits near the top, so the ribbon can overlap its
    // foot. At 108 by 104 the disc reaches down to about 87 and the ribbon starts at about 75.
    const double r = std::min(w, h) * 0.4, cx = w / 2, cy = r + 4;
    auto disc = [=](cairo_t* c) { circlePath(c, cx, cy, r); };
    softShadow(cr, int(w), int(h), disc, 0, 3, 4, 0.4);
    disc(cr);
    radial(cr, cx, cy, r * 0.1, cx - r * 0.3, cy - r * 0.4, r, lighten(color, 0.45), color);
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), disc, r * 0.3, 0.55, darken(color, 0.45));
    disc(cr);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    // The icon is optional, and calling an empty function would throw. It is drawn before the
    // gloss so that the shine lies over it, as if under glass.
    if (inside) inside(cr, cx, cy, r);
    gloss(cr, cx, cy - r * 0.55, r * 0.6, r * 0.3, 0.45);
    const double rw = w - 6, rh = h * 0.26, ry = h - rh - 2;
    auto ribbon = [=](cairo_t* c) { roundedRect(c, 3, ry, rw, rh, rh / 2); };
    softShadow(cr, int(w), int(h), ribbon, 0, 2, 3, 0.35);
    ribbon(cr);
    linear(cr, 0, ry, 0, ry + rh, hex(0xfffaf0), hex(0xffe2b0));
    cairo_fill(cr);
    ribbon(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, darken(color, 0.3));
    cairo_stroke(cr);
    TextStyle t;
    t.size = rh * 0.72;
    t.top = t.bottom = darken(color, 0.45);
    // A long word shrinks to leave 5 pixels free at each end of the ribbon; at a picture width of
    // 108 that allows 92 pixels.
    t = fitText(word, t, rw - 10);
    drawText(cr, word, w / 2, ry + rh / 2, t);
}

// Paints whole discs from the largest to the smallest, with radii of 0.7, 0.54, 0.38 and 0.22 of
// r, each covering the middle of the one before. Reversing the order would leave only the largest
// visible.
void bullseye(cairo_t* cr, double cx, double cy, double r) {
    const uint32_t rings[] = {0xffffff, 0xe8283a, 0xffffff, 0xe8283a};
    for (int i = 0; i < 4; ++i) {
        circlePath(cr, cx, cy, r * (0.7 - i * 0.16));
        setColor(cr, hex(rings[i]));
        cairo_fill(cr);
    }
}

void crown(cairo_t* cr, double cx, double cy, double r) {
    const double s = r * 0.62;
    cairo_move_to(cr, cx - s, cy + s * 0.55);
    cairo_line_to(cr, cx - s, cy - s * 0.35);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.05);
    cairo_line_to(cr, cx, cy - s * 0.6);
    cairo_line_to(cr, cx + s * 0.5, cy + s * 0.05);
    cairo_line_to(cr, cx + s, cy - s * 0.35);
    cairo_line_to(cr, cx + s, cy + s * 0.55);
    cairo_close_path(cr);
    linear(cr, 0, cy - s, 0, cy + s, hex(0xfff6b0), hex(0xffb000));
    // Keeps the path so that the outline can follow the same edge without laying it again.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, hex(0xa05000));
    cairo_stroke(cr);
    for (int i = -1; i <= 1; ++i) {
        circlePath(cr, cx + i * s * 0.5, cy + s * 0.25, s * 0.1);
        setColor(cr, hex(i == 0 ? 0x2f96f0 : 0xe8283a));
        cairo_fill(cr);
    }
}

void timeBarBack(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // The bar itself sits 7 units above this picture's centre, so the channel is drawn high and
    // the rest of the picture is the trough's lower lip.
    auto outer = [=](cairo_t* c) { roundedRect(c, 2, 0, w - 4, h - 4, (h - 4) / 2); };
    softShadow(cr, int(w), int(h), outer, 0, 2, 3, 0.4);
    outer(cr);
    linear(cr, 0, 0, 0, h, hex(0xffffff), hex(0xffc0dc));
    cairo_fill(cr);
    outer(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0xc0306e));
    cairo_stroke(cr);
    // The height of 22 and the offset of 3 are fixed, not derived from h. At a width of 640 the
    // channel is 608 by 22, just larger than the 600 by 20 fill that timeBar draws, so a change to
    // either picture's size has to be matched in the other.
    auto channel = [=](cairo_t* c) { roundedRect(c, 16, 3, w - 32, 22, 11); };
    channel(cr);
    setColor(cr, hex(0x5a1034));
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), channel, 6, 0.8, hex(0x200010));
}

void timeBar(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    auto shape = [=](cairo_t* c) { roundedRect(c, 0, 0, w, h, h / 2); };
    shape(cr);
    linear(cr, 0, 0, 0, h, hex(0x9ff07a), hex(0x2ea83a));
    cairo_fill(cr);
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    // Slanted stripes 0.7 h wide with gaps of the same width: at h = 20 a stripe is 14 wide, leans
    // 14 to the right and repeats every 28. Starting at -h lets a leaning stripe cover the top
    // left corner too.
    for (double x = -h; x < w + h; x += h * 1.4) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.7, h);
        cairo_line_to(cr, x + h * 1.4, 0);
        cairo_line_to(cr, x + h * 0.7, 0);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    // Still inside the clip, because the ellipse is as wide as the bar and would otherwise spill
    // past its rounded ends.
    gloss(cr, w / 2, h * 0.25, w * 0.5, h * 0.25, 0.6);
    cairo_restore(cr);
}

void tray(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    auto shape = [=](cairo_t* c) { roundedRect(c, 6, 8, w - 12, h - 14, 44); };
    softShadow(cr, int(w), int(h), shape, 0, 4, 6, 0.45);
    shape(cr);
    linear(cr, 0, 0, 0, h, hex(0xfff3e0), hex(0xffc9a0));
    cairo_fill(cr);
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {  // a soft socket under each button
        // Centres placed by hand for a tray 420 wide, unevenly spaced by 130 and 125. They do not
        // follow w, so another width needs new values; the vertical position does follow h.
        const double cx = i == 0 ? 80 : i == 1 ? 210 : 335;
        circlePath(cr, cx, h - 80, 54);
        setColor(cr, hex(0xe8905a), 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    innerGlow(cr, int(w), int(h), shape, 12, 0.45, hex(0xb05a20));
    shape(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, hex(0xd0603a));
    cairo_stroke(cr);
}

// Draws the pole before the board so that the board hides its top end. At a height of 560 the pole
// starts at 168 and the board ends at 232, an overlap of 64 pixels.
void readyGo(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    // pole, from the pivot at the bottom centre
    auto pole = [=](cairo_t* c) { roundedRect(c, w / 2 - 14, h * 0.3, 28, h * 0.7, 10); };
    softShadow(cr, int(w), int(h), pole, 4, 4, 5, 0.4);
    pole(cr);
    linear(cr, w / 2 - 14, 0, w / 2 + 14, 0, hex(0xffffff), hex(0xd8d8e4));
    cairo_fill(cr);
    cairo_save(cr);
    pole(cr);
    cairo_clip(cr);
    // Each stripe is 18 tall along both sides of the pole and rises 14 from left to right; the
    // step of 36 leaves a gap as tall as the stripe.
    for (double y = h * 0.3; y < h; y += 36) {
        cairo_move_to(cr, w / 2 - 14, y);
        cairo_line_to(cr, w / 2 + 14, y - 14);
        cairo_line_to(cr, w / 2 + 14, y + 4);
        cairo_line_to(cr, w / 2 - 14, y + 18);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xff3a6a));
    cairo_fill(cr);
    cairo_restore(cr);
    // the board
    const double bw = w - 16, bh = h * 0.4;
    auto board = [=](cairo_t* c) { roundedRect(c, 8, 8, bw, bh, 40); };
    softShadow(cr, int(w), int(h), board, 0, 6, 8, 0.45);
    board(cr);
    linear(cr, 0, 8, 0, 8 + bh, hex(0xffe070), hex(0xff9a10));
    cairo_fill(cr);
    innerGlow(cr, int(w), int(h), board, 20, 0.5, hex(0xb05000));
    board(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, hex(0xffffff));
    cairo_stroke(cr);
    gloss(cr, w / 2, 8 + bh * 0.16, bw * 0.44, bh * 0.14, 0.55);
    TextStyle t;
    t.size = bh * 0.3;
    t.top = hex(0xffffff);
    t.bottom = hex(0xfff0c0);
    t.outline = hex(0xc0306e);
    t.outlineWidth = t.size * 0.12;
    t.shadow = t.size * 0.07;
    drawText(cr, word("hud.ready"), w / 2, 8 + bh * 0.3, fitText(word("hud.ready"), t, bw - 40));
    // The second word reuses the style, including the outline width and shadow worked out from the
    // first word's size. Since fitText works on a copy, shrinking a long first word does not
    // affect this one.
    t.size = bh * 0.36;
    t.outline = hex(0x1c7424);
    t.bottom = hex(0xd8ffc0);
    drawText(cr, word("hud.go"), w / 2, 8 + bh * 0.7, fitText(word("hud.go"), t, bw - 40));
    sparkle(cr, 30, 20, 16);
    sparkle(cr, w - 26, bh - 10, 14);
}

}  // namespace

// The drawing functions read their size from the image, which lets plate serve three pictures of
// different proportions. Those with fixed coordinates, such as tray and timeBarBack, depend on the
// sizes given here.
void addHud(std::vector<Picture>& out) {
    const std::string g = "images/game/";
    out.push_back({g + "frame_up.png", 720, 160, topFrame});
    out.push_back({g + "img_pass_frame.png", 220, 62, plate});
    out.push_back({g + "img_aim_frame.png", 196, 58, plate});
    // The tag a previewed pop's points sit on, beside the pointer: the same plate, small.
    out.push_back({g + "img_preview_tag.png", 120, 56, plate});
    // The lambda adapts badge to the one-argument form and looks the word up when the picture is
    // drawn, not when it is registered.
    out.push_back({g + "img_pass.png", 108, 104,
                   [](Image& i) { badge(i, word("hud.level"), hex(0xff9a20), nullptr); }});
    // The inner lambda borrows the image because drawGoldStar also wants the picture's size. That
    // is sound since badge calls it before returning and does not keep it.
    out.push_back({g + "img_score.png", 108, 104, [](Image& i) {
                       badge(i, word("hud.score"), hex(0x3a9af0),
                             [&i](cairo_t* cr, double cx, double cy, double r) {
                                 drawGoldStar(cr, i.width(), i.height(), cx, cy, r * 0.7);
                             });
                   }});
    out.push_back({g + "img_aim.png", 96, 96,
                   [](Image& i) { badge(i, word("hud.aim"), hex(0x40b848), bullseye); }});
    out.push_back({g + "img_high_score.png", 96, 96,
                   [](Image& i) { badge(i, word("hud.best"), hex(0xa055e0), crown); }});
    out.push_back({g + "img_bg_timebar.png", 640, 40, timeBarBack});
    out.push_back({g + "img_timebar.png", 600, 20, timeBar});
    out.push_back({g + "frame_down.png", 420, 150, tray});
    out.push_back({g + "img_readygo.png", 340, 560, readyGo});
}

}  // namespace assetgen
