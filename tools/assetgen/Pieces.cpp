// The pieces in the box: five candies that differ in shape and pattern as well as colour (so
// they stay apart for colour-blind players), and the items, drawn as tools and treasure.
#include <cmath>

#include "Assets.h"

namespace assetgen {

namespace {

// The first two colours shade the body; the dark one is for the outline and the glow along the
// inner edge.
struct CandyLook {
    Rgb light, body, dark;
};

// Red, yellow, green, blue, purple; the shapes carry the difference where the hues do not.
const CandyLook kCandy[5] = {
    {hex(0xff8a8a), hex(0xe8283a), hex(0x8c0f1e)}, {hex(0xfff2a0), hex(0xffc21a), hex(0xb86e00)},
    {hex(0xb6f58a), hex(0x3fbf3a), hex(0x1c6b1e)}, {hex(0x9fd8ff), hex(0x2b7fe0), hex(0x123f8a)},
    {hex(0xe8b0ff), hex(0xa346d6), hex(0x55207a)},
};

// Only builds the outline and paints nothing, so one shape can serve for shadow, fill, clip and
// stroke. All lengths are fractions of s, the full size of the piece.
void candyPath(cairo_t* cr, int type, double cx, double cy, double s) {
    switch (type) {
        case 0:
            // At size 88 the radius is 40, which leaves about 4 pixels on each side for the
            // outline and the soft shadow.
            circlePath(cr, cx, cy, s * 0.455);
            break;
        case 1:
            softStarPath(cr, cx, cy + s * 0.03, s * 0.5, s * 0.3, 5);
            break;
        case 2:
            roundedRect(cr, cx - s * 0.41, cy - s * 0.41, s * 0.82, s * 0.82, s * 0.2);
            break;
        case 3: {
            // Drops the current point, so the first line_to starts the shape instead of joining it
            // to an earlier one.
            cairo_new_sub_path(cr);
            for (int i = 0; i < 6; ++i) {
                // The corners begin at 30 degrees and follow every 60, so the hexagon stands on a
                // point.
                double a = M_PI / 6 + i * M_PI / 3;
                cairo_line_to(cr, cx + s * 0.47 * std::cos(a), cy + s * 0.47 * std::sin(a));
            }
            cairo_close_path(cr);
            break;
        }
        default:
            heartPath(cr, cx, cy + s * 0.02, s * 0.47);
            break;
    }
}

// Expects the clip to the candy's outline that drawCandy has set; several patterns reach beyond
// the shape and rely on being cut there.
void candyPattern(cairo_t* cr, int type, double cx, double cy, double s, const CandyLook& look) {
    switch (type) {
        case 0: {  // peppermint swirl
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                // Each blade is added under its own rotation. Cairo transforms points as they are
                // added, so the blades stay in place after the restore and one fill paints all
                // six.
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, a);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, s * 0.18, -s * 0.05, s * 0.32, s * 0.05, s * 0.5, s * 0.18);
                // Runs out past the radius of 0.455; the clip trims it to a clean edge.
                cairo_line_to(cr, s * 0.5, s * 0.42);
                cairo_curve_to(cr, s * 0.3, s * 0.22, s * 0.16, s * 0.1, 0, 0);
                cairo_restore(cr);
            }
            cairo_set_source_rgba(cr, 1, 0.97, 0.97, 0.92);
            cairo_fill(cr);
            // The hub hides the spot where the six blade tips meet.
            circlePath(cr, cx, cy, s * 0.09);
            setColor(cr, look.body);
            cairo_fill(cr);
            break;
        }
        case 1: {  // a smaller raised star and a ring of sugar dots
            softStarPath(cr, cx, cy + s * 0.04, s * 0.25, s * 0.15, 5);
            setColor(cr, lighten(look.body, 0.55), 0.9);
            cairo_fill(cr);
            break;
        }
        case 2: {  // jelly cube: sugar crystals on a lighter top face
            roundedRect(cr, cx - s * 0.3, cy - s * 0.3, s * 0.6, s * 0.6, s * 0.12);
            setColor(cr, lighten(look.body, 0.25), 0.6);
            cairo_fill(cr);
            const double dots[][2] = {{-0.2, -0.18}, {0.05, -0.24}, {0.22, -0.08}, {-0.08, 0.02},
                                      {0.16, 0.17},  {-0.22, 0.2},  {0.0, 0.24},   {0.26, 0.27}};
            for (auto& d : dots) {
                cairo_save(cr);
                cairo_translate(cr, cx + d[0] * s, cy + d[1] * s);
                // The angle comes from the crystal's own x offset, so the crystals look scattered
                // and yet fall the same way in each drawing: 0.22 turns by 1.54 radians.
                cairo_rotate(cr, d[0] * 7);
                cairo_rectangle(cr, -s * 0.028, -s * 0.028, s * 0.056, s * 0.056);
                cairo_restore(cr);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
            break;
        }
        case 3: {  // cut gem: a lighter table and alternating facets
            // r0 equals the radius of the outline in candyPath. The two must change together, or
            // the facets no longer reach the edge.
            const double r0 = s * 0.47, r1 = s * 0.25;
            for (int i = 0; i < 6; ++i) {
                double a0 = M_PI / 6 + i * M_PI / 3, a1 = a0 + M_PI / 3;
                cairo_move_to(cr, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0));
                cairo_line_to(cr, cx + r0 * std::cos(a1), cy + r0 * std::sin(a1));
                cairo_line_to(cr, cx + r1 * std::cos(a1), cy + r1 * std::sin(a1));
                cairo_line_to(cr, cx + r1 * std::cos(a0), cy + r1 * std::sin(a0));
                cairo_close_path(cr);
                const double shade[] = {0.35, 0.1, -0.15, -0.3, -0.1, 0.2};
                // The sign chooses the paint and the size its strength: 0.35 is white at 35
                // percent, -0.3 is a near-black blue at 30 percent. The body colour shows through
                // both.
                if (shade[i] > 0)
                    setColor(cr, {1, 1, 1}, shade[i]);
                else
                    setColor(cr, {0, 0, 0.1}, -shade[i]);
                cairo_fill(cr);
            }
            cairo_new_sub_path(cr);
            // The table has the facets' inner radius, so it closes the middle without a gap.
            for (int i = 0; i < 6; ++i) {
                double a = M_PI / 6 + i * M_PI / 3;
                cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            }
            cairo_close_path(cr);
            linear(cr, cx, cy - r1, cx, cy + r1, lighten(look.body, 0.6), look.body);
            cairo_fill(cr);
            break;
        }
        default: {  // heart with a stitched seam
            heartPath(cr, cx, cy + s * 0.03, s * 0.32);
            const double dash[] = {s * 0.05, s * 0.04};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_line_width(cr, s * 0.025);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_stroke(cr);
            // Zero dashes switch dashing off, so a later stroke is solid again.
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
    }
}

}  // namespace

// Builds the candy in layers from back to front: shadow, body, pattern, inner glow, outline and
// highlights. The type must be 0 to 4, because it indexes the colour table directly, even though
// the shape functions treat any other number as a heart.
void drawCandy(cairo_t* cr, int w, int h, int type, double cx, double cy, double s) {
    const CandyLook& look = kCandy[type];
    // Takes the context as an argument, so softShadow and innerGlow can trace the same outline
    // themselves. It captures by reference and must not outlive this call.
    auto path = [&](cairo_t* c) { candyPath(c, type, cx, cy, s); };
    softShadow(cr, w, h, path, 0, s * 0.03, s * 0.05, 0.45);
    path(cr);
    radial(cr, cx + s * 0.05, cy + s * 0.08, s * 0.05, cx - s * 0.15, cy - s * 0.18, s * 0.55,
           look.light, look.body);
    // Keeps the path, which the clip for the pattern then uses.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    candyPattern(cr, type, cx, cy, s, look);
    cairo_restore(cr);
    // Comes after the pattern so that the pattern darkens towards the edge as well and seems to
    // lie inside the candy.
    innerGlow(cr, w, h, path, s * 0.09, 0.55, look.dark);
    path(cr);
    cairo_set_line_width(cr, s * 0.03);
    setColor(cr, look.dark);
    cairo_stroke(cr);
    // The highlights get a clip of their own, because the one for the pattern ended with its
    // restore. They lie over the outline too.
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    gloss(cr, cx - s * 0.1, cy - s * 0.24, s * 0.22, s * 0.11, 0.85);
    circlePath(cr, cx + s * 0.2, cy + s * 0.2, s * 0.035);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The w and h here and in the other icons are the whole picture's size, which the shadow helper
// asks for, while s scales the drawing itself.
void drawBombIcon(cairo_t* cr, int w, int h, double cx, double cy, double s, bool rainbow) {
    const double r = s * 0.36;
    // The ball sits left of and below the centre to leave the upper right corner to the fuse and
    // the spark.
    const double bx = cx - s * 0.03, by = cy + s * 0.08;
    auto body = [&](cairo_t* c) { circlePath(c, bx, by, r); };
    softShadow(cr, w, h, body, 0, s * 0.03, s * 0.05, 0.5);
    // fuse cap and fuse
    cairo_save(cr);
    // The point is 0.97 r from the centre of the ball, so the cap straddles the rim. It is drawn
    // before the ball, which then covers its inner half.
    cairo_translate(cr, bx + r * 0.55, by - r * 0.8);
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, -s * 0.09, -s * 0.07, s * 0.18, s * 0.14, s * 0.03);
    linear(cr, 0, -s * 0.07, 0, s * 0.07, hex(0xc9ccd6), hex(0x5b606e));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, bx + r * 0.7, by - r * 0.95);
    cairo_curve_to(cr, bx + r * 0.95, by - r * 1.35, bx + r * 1.05, by - r * 1.2, bx + r * 1.22,
                   by - r * 1.45);
    cairo_set_line_width(cr, s * 0.04);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x8a5a2b));
    cairo_stroke(cr);
    body(cr);
    radial(cr, bx, by, r * 0.1, bx - r * 0.35, by - r * 0.4, r, hex(0x6a6f86), hex(0x141622));
    cairo_fill(cr);
    if (rainbow) {
        // Bands of the five candy colours: it takes a colour away, so it wears them all.
        const uint32_t colours[] = {0xff4050, 0xffb31a, 0x46d04a, 0x2f8cff, 0xb052e6};
        // The bands are 2.4 r long and stick out on both sides, so they are clipped to the ball.
        cairo_save(cr);
        body(cr);
        cairo_clip(cr);
        // Five bands of 0.3 r reach from -0.75 r to 0.75 r, which leaves the dark ball visible
        // above and below them.
        const double band = r * 0.3;
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, bx, by);
            // Tilts the bands by about 26 degrees anticlockwise. The rotation is undone before the
            // fill, but the rectangle already has its tilted corners.
            cairo_rotate(cr, -0.45);
            cairo_rectangle(cr, -r * 1.2, -r * 0.75 + i * band, r * 2.4, band);
            cairo_restore(cr);
            setColor(cr, hex(colours[i]), 0.85);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // Darkens the rim over the bands, so that the flat stripes look round.
        innerGlow(cr, w, h, body, s * 0.08, 0.6, hex(0x101020));
    }
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    gloss(cr, bx - r * 0.3, by - r * 0.5, r * 0.45, r * 0.28, 0.7);
    cairo_restore(cr);
    body(cr);
    cairo_set_line_width(cr, s * 0.02);
    setColor(cr, hex(0x0a0a12));
    cairo_stroke(cr);
    // the lit spark
    const double sx = bx + r * 1.25, sy = by - r * 1.5;
    radial(cr, sx, sy, 0, sx, sy, s * 0.14, hex(0xfff3a0), hex(0xff7a00), 1, 0);
    circlePath(cr, sx, sy, s * 0.14);
    cairo_fill(cr);
    starPath(cr, sx, sy, s * 0.1, s * 0.035, 6, 0.2);
    setColor(cr, hex(0xfffbe0));
    cairo_fill(cr);
    if (rainbow) {
        sparkle(cr, bx - r * 0.9, by - r * 0.95, s * 0.09);
        sparkle(cr, bx + r * 1.0, by + r * 0.5, s * 0.07);
    }
}

void drawHammerIcon(cairo_t* cr, int w, int h, double cx, double cy, double s) {
    // Everything up to the restore is drawn around the origin as an upright hammer, and the
    // transform leans it 36 degrees to the left.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 5);
    // Handle and head form one path, so the hammer casts one shadow and the handle throws none on
    // the head. The two overlap by 0.02 s, and the head is painted later to hide the joint.
    auto shape = [&](cairo_t* c) {
        roundedRect(c, -s * 0.065, -s * 0.12, s * 0.13, s * 0.56, s * 0.05);
        roundedRect(c, -s * 0.36, -s * 0.38, s * 0.72, s * 0.28, s * 0.07);
    };
    softShadow(cr, w, h, shape, 0, s * 0.03, s * 0.05, 0.5);
    // handle
    roundedRect(cr, -s * 0.065, -s * 0.12, s * 0.13, s * 0.56, s * 0.05);
    linear(cr, -s * 0.065, 0, s * 0.065, 0, hex(0xe0a060), hex(0x8a4e1c));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x5a3010));
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // grip bands
    for (int i = 0; i < 3; ++i) {
        // Slightly wider than the handle, 0.14 against 0.13, so the bands seem to wrap round it.
        cairo_rectangle(cr, -s * 0.07, s * (0.2 + i * 0.07), s * 0.14, s * 0.035);
    }
    setColor(cr, hex(0xd8303a));
    cairo_fill(cr);
    // head
    roundedRect(cr, -s * 0.36, -s * 0.38, s * 0.72, s * 0.28, s * 0.07);
    linear(cr, 0, -s * 0.38, 0, -s * 0.1, hex(0xf2f4fa), hex(0x6c7384));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x3a3f4c));
    cairo_set_line_width(cr, s * 0.022);
    cairo_stroke(cr);
    // striking faces
    for (double side : {-1.0, 1.0}) {
        // Each face ends flush with the head, from 0.28 to 0.36 on the right and mirrored on the
        // left. It stands 0.02 s taller above and below, which makes a raised rim.
        roundedRect(cr, side > 0 ? s * 0.28 : -s * 0.36, -s * 0.4, s * 0.08, s * 0.32, s * 0.03);
        linear(cr, 0, -s * 0.4, 0, -s * 0.08, hex(0xffffff), hex(0x8890a0));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x3a3f4c));
        cairo_stroke(cr);
    }
    gloss(cr, -s * 0.05, -s * 0.31, s * 0.22, s * 0.05, 0.8);
    cairo_restore(cr);
    // Placed after the restore, so its position is measured in the upright picture and not along
    // the leaning hammer.
    sparkle(cr, cx + s * 0.3, cy - s * 0.32, s * 0.09);
}

void drawWandIcon(cairo_t* cr, int w, int h, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Leans the stick by 40 degrees, which points its lower end to the bottom left.
    cairo_rotate(cr, M_PI / 4.5);
    auto stick = [&](cairo_t* c) {
        roundedRect(c, -s * 0.045, -s * 0.1, s * 0.09, s * 0.55, s * 0.04);
    };
    softShadow(cr, w, h, stick, 0, s * 0.03, s * 0.04, 0.5);
    stick(cr);
    linear(cr, -s * 0.045, 0, s * 0.045, 0, hex(0x5a4a8a), hex(0x20183a));
    cairo_fill(cr);
    // Three bands starting at 0.05, 0.17 and 0.29 along the stick, added to one path and filled
    // together.
    for (int i = 0; i < 3; ++i)
        cairo_rectangle(cr, -s * 0.05, s * (0.05 + i * 0.12), s * 0.1, s * 0.04);
    setColor(cr, hex(0xf5f0ff));
    cairo_fill(cr);
    cairo_restore(cr);
    // the star at the tip
    const double tx = cx - s * 0.12, ty = cy - s * 0.16;
    auto star = [&](cairo_t* c) { softStarPath(c, tx, ty, s * 0.3, s * 0.15, 5, -0.2); };
    // The halo goes in before the star and its shadow, so it shines from behind.
    radial(cr, tx, ty, 0, tx, ty, s * 0.45, hex(0xfff6b0), hex(0xffe070), 0.7, 0);
    circlePath(cr, tx, ty, s * 0.45);
    cairo_fill(cr);
    softShadow(cr, w, h, star, 0, s * 0.02, s * 0.04, 0.45);
    star(cr);
    radial(cr, tx, ty + s * 0.05, s * 0.02, tx - s * 0.08, ty - s * 0.1, s * 0.32, hex(0xfffbe0),
           hex(0xffb400));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xb86a00));
    cairo_set_line_width(cr, s * 0.022);
    cairo_stroke(cr);
    gloss(cr, tx - s * 0.03, ty - s * 0.1, s * 0.12, s * 0.06, 0.8);
    sparkle(cr, tx + s * 0.34, ty - s * 0.12, s * 0.08);
    sparkle(cr, tx - s * 0.2, ty + s * 0.32, s * 0.06);
    sparkle(cr, tx + s * 0.24, ty + s * 0.24, s * 0.05);
}

void drawClockIcon(cairo_t* cr, int w, int h, double cx, double cy, double s) {
    // The dial is moved down to make room for the crown. In the call with s 96 and cy 42 the
    // crown's top is at 0.7 and the dial's bottom at 83.3, which just fits the height of 88.
    const double r = s * 0.36, y = cy + s * 0.07;
    auto body = [&](cairo_t* c) {
        circlePath(c, cx, y, r);
        roundedRect(c, cx - s * 0.07, y - r - s * 0.12, s * 0.14, s * 0.12, s * 0.03);
    };
    softShadow(cr, w, h, body, 0, s * 0.03, s * 0.05, 0.5);
    // crown and side buttons
    roundedRect(cr, cx - s * 0.12, y - r - s * 0.14, s * 0.24, s * 0.08, s * 0.03);
    linear(cr, 0, y - r - s * 0.14, 0, y - r - s * 0.06, hex(0xfff0a0), hex(0xc88a10));
    cairo_fill(cr);
    // Reaches 0.02 s into the dial, which is painted later, so no gap shows between stem and rim.
    roundedRect(cr, cx - s * 0.05, y - r - s * 0.08, s * 0.1, s * 0.1, s * 0.02);
    setColor(cr, hex(0xc88a10));
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // 0.78 r in both directions is 1.1 r along the diagonal, so the buttons sit on the rim;
        // side mirrors both place and tilt.
        cairo_translate(cr, cx + side * r * 0.78, y - r * 0.78);
        cairo_rotate(cr, side * M_PI / 4);
        roundedRect(cr, -s * 0.04, -s * 0.06, s * 0.08, s * 0.08, s * 0.02);
        setColor(cr, hex(0xd49a20));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    circlePath(cr, cx, y, r);
    radial(cr, cx, y, r * 0.2, cx - r * 0.3, y - r * 0.4, r, hex(0xfff2a8), hex(0xd08a0a));
    cairo_fill(cr);
    circlePath(cr, cx, y, r * 0.78);
    radial(cr, cx, y, r * 0.1, cx, y - r * 0.2, r * 0.78, hex(0xffffff), hex(0xdfe9f2));
    cairo_fill(cr);
    // the bonus slice the item gives back
    cairo_move_to(cr, cx, y);
    // Starts at twelve o'clock and runs clockwise, as Cairo's angles grow with y pointing down.
    // 0.6 pi is 108 degrees, or 18 of the dial's 60 minutes.
    cairo_arc(cr, cx, y, r * 0.7, -M_PI / 2, -M_PI / 2 + M_PI * 0.6);
    cairo_close_path(cr);
    setColor(cr, hex(0x3cc8e8), 0.55);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Every third mark starts further in, so the marks at 12, 3, 6 and 9 are longer; all of
        // them end at 0.72 r.
        double r0 = r * (i % 3 == 0 ? 0.58 : 0.66);
        cairo_move_to(cr, cx + r0 * std::cos(a), y + r0 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.72 * std::cos(a), y + r * 0.72 * std::sin(a));
    }
    cairo_set_line_width(cr, s * 0.02);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x3a4050));
    cairo_stroke(cr);
    // Both hands are separate lines in one path and share one stroke. They keep the round line
    // ends set for the marks.
    cairo_move_to(cr, cx, y);
    cairo_line_to(cr, cx, y - r * 0.55);
    cairo_move_to(cr, cx, y);
    cairo_line_to(cr, cx + r * 0.38, y + r * 0.12);
    cairo_set_line_width(cr, s * 0.035);
    setColor(cr, hex(0xd02030));
    cairo_stroke(cr);
    circlePath(cr, cx, y, s * 0.035);
    setColor(cr, hex(0x3a4050));
    cairo_fill(cr);
    circlePath(cr, cx, y, r);
    cairo_set_line_width(cr, s * 0.022);
    setColor(cr, hex(0x8a5800));
    cairo_stroke(cr);
    // The reflection is clipped to the white face, so it looks like glass and leaves the gold rim
    // alone.
    cairo_save(cr);
    circlePath(cr, cx, y, r * 0.78);
    cairo_clip(cr);
    gloss(cr, cx - r * 0.2, y - r * 0.5, r * 0.5, r * 0.25, 0.8);
    cairo_restore(cr);
}

void drawCoinIcon(cairo_t* cr, int w, int h, double cx, double cy, double s) {
    const double r = s * 0.4;
    auto coin = [&](cairo_t* c) { circlePath(c, cx, cy + s * 0.02, r); };
    softShadow(cr, w, h, coin, 0, s * 0.04, s * 0.05, 0.5);
    // the coin's edge, seen a little from above
    circlePath(cr, cx, cy + s * 0.05, r);
    setColor(cr, hex(0xa86a00));
    cairo_fill(cr);
    // The face lies 0.05 s above the darker disc, which stays visible as a crescent below; at s 96
    // it is 4.8 pixels deep.
    circlePath(cr, cx, cy, r);
    radial(cr, cx, cy, r * 0.1, cx - r * 0.35, cy - r * 0.4, r * 1.05, hex(0xfff7c0),
           hex(0xf0a800));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r * 0.8);
    cairo_set_line_width(cr, s * 0.03);
    setColor(cr, hex(0xc98400));
    cairo_stroke(cr);
    // A darker star, slightly larger and lower, goes in first. What shows of it under the bright
    // one makes the star look raised.
    softStarPath(cr, cx, cy + s * 0.02, r * 0.58, r * 0.3, 5);
    setColor(cr, hex(0x9a5c00));
    cairo_fill(cr);
    softStarPath(cr, cx, cy - s * 0.005, r * 0.55, r * 0.28, 5);
    linear(cr, 0, cy - r * 0.55, 0, cy + r * 0.5, hex(0xfffef0), hex(0xffb820));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    cairo_set_line_width(cr, s * 0.022);
    setColor(cr, hex(0x8a5200));
    cairo_stroke(cr);
    cairo_save(cr);
    circlePath(cr, cx, cy, r);
    cairo_clip(cr);
    // A slanted band of light. Its corners lie on or beyond the rim, and the clip trims them to
    // the coin.
    cairo_move_to(cr, cx - r, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.2, cy - r);
    cairo_line_to(cr, cx + r * 0.05, cy - r);
    cairo_line_to(cr, cx - r * 0.75, cy + r * 0.45);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the clip has ended, because it sits on the rim and its rays reach past the coin.
    sparkle(cr, cx + r * 0.7, cy - r * 0.7, s * 0.1);
}

// Here the size is the star's outer radius, not the full width that the icons take as s.
void drawGoldStar(cairo_t* cr, int w, int h, double cx, double cy, double outer) {
    auto star = [&](cairo_t* c) { softStarPath(c, cx, cy + outer * 0.05, outer, outer * 0.5, 5); };
    softShadow(cr, w, h, star, 0, outer * 0.06, outer * 0.1, 0.45);
    star(cr);
    radial(cr, cx, cy + outer * 0.1, outer * 0.05, cx - outer * 0.2, cy - outer * 0.3, outer,
           hex(0xfffbd0), hex(0xffb000));
    cairo_fill(cr);
    innerGlow(cr, w, h, star, outer * 0.16, 0.6, hex(0xd06a00));
    star(cr);
    // The outline grows with the star but never falls below 1.5 pixels: a radius of 50 gives 3,
    // and a radius of 20 would give 1.2 and is raised.
    cairo_set_line_width(cr, std::max(1.5, outer * 0.06));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0xa05000));
    cairo_stroke(cr);
    cairo_save(cr);
    star(cr);
    cairo_clip(cr);
    gloss(cr, cx - outer * 0.1, cy - outer * 0.25, outer * 0.42, outer * 0.22, 0.8);
    cairo_restore(cr);
}

// Appends the nine pieces under the numbers that item() in the mock screens builds its paths from:
// 0 to 4 are the candies, 5 to 8 the items. Nothing is drawn here; each entry holds a function
// that draws when the library calls it.
void addPieces(std::vector<Picture>& out) {
    constexpr int kPiece = 88;
    for (int t = 0; t < 5; ++t) {
        // The number is captured by value, because the drawing runs long after this loop has
        // ended. The candy is centred at 44 and fills the whole square.
        out.push_back(
            {"images/items/item" + std::to_string(t) + ".png", kPiece, kPiece,
             [t](Image& img) { drawCandy(img.cr(), img.width(), img.height(), t, 44, 44, 88); }});
    }
    // Each item has its own centre and size, chosen so that its shape and the parts that stick out
    // stay within 88 pixels. Change them together with the drawing.
    out.push_back({"images/items/item5.png", kPiece, kPiece, [](Image& img) {
                       drawHammerIcon(img.cr(), img.width(), img.height(), 46, 47, 84);
                   }});
    out.push_back({"images/items/item6.png", kPiece, kPiece, [](Image& img) {
                       drawClockIcon(img.cr(), img.width(), img.height(), 44, 42, 96);
                   }});
    out.push_back({"images/items/item7.png", kPiece, kPiece, [](Image& img) {
                       drawCoinIcon(img.cr(), img.width(), img.height(), 44, 42, 96);
                   }});
    // With these numbers the spark's centre is at about 72.8, 15.1 and its glow has a radius of
    // 10.9, so it ends 4 pixels short of the right and upper edges.
    out.push_back({"images/items/item8.png", kPiece, kPiece, [](Image& img) {
                       drawBombIcon(img.cr(), img.width(), img.height(), 40, 51, 78, true);
                   }});
}

}  // namespace assetgen
