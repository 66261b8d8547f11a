// Buttons: glossy candy pills with words, round icon buttons, the option switches and the skill
// buttons. A pressed look is the same shape sunk a little and darker, at the same size.
#include <cmath>

#include "Assets.h"

namespace assetgen {

namespace {

// light and body are the top and bottom of the face gradient; dark draws the rim line and the
// inner shade, and buttonText darkens it once more for the outline of the words.
struct Palette {
    Rgb light, body, dark;
};
const Palette kPink{hex(0xffa6cf), hex(0xff4f98), hex(0xb0185a)};
const Palette kOrange{hex(0xffd38a), hex(0xff9018), hex(0xb35400)};
const Palette kBlue{hex(0xa8dcff), hex(0x2f96f0), hex(0x1050a0)};
const Palette kGreen{hex(0xb8f5a0), hex(0x40c048), hex(0x1c7424)};
const Palette kPurple{hex(0xe2b8ff), hex(0xa055e0), hex(0x5a2490)};
const Palette kTeal{hex(0xa8f4ec), hex(0x22c0b0), hex(0x0c7068)};

Palette pressedOf(const Palette& p) {
    return {darken(p.light, 0.18), darken(p.body, 0.22), darken(p.dark, 0.2)};
}

using IconFn = std::function<void(cairo_t*, double cx, double cy, double size)>;

// The shared body of every button: shadow, rim, gradient face, inner shade and shine.
void buttonBody(Image& img, const PathFn& shape, const PathFn& face, const Palette& p0,
                bool pressed, double sink) {
    // shape is the whole outline and face the smaller area inside it; the strip between them stays
    // white. Filling or stroking clears the path in cairo, so both are called again for every
    // layer and must give the same path each time.
    cairo_t* cr = img.cr();
    const Palette p = pressed ? pressedOf(p0) : p0;
    const int w = img.width(), h = img.height();
    // Drawn before the translation, so the shadow keeps its place while a pressed body moves down
    // over it. On a pill 124 high sink is 7.44: the raised shadow falls 7.44 pixels with a blur of
    // 10.4, the pressed one 1 pixel with a blur of 2.
    softShadow(cr, w, h, shape, 0, pressed ? 1 : sink, pressed ? 2 : sink * 1.4, 0.45);
    cairo_save(cr);
    // The restore at the end undoes this shift, so pill, roundButton and languageSwitch repeat the
    // same sink * 0.7 for what they draw on top. Change all of them together, or words and icons
    // part from the plate.
    if (pressed) cairo_translate(cr, 0, sink * 0.7);
    shape(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    face(cr);
    // The extents come from the current path, so they have to be read before the fill clears it.
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    linear(cr, 0, y1, 0, y2, p.light, p.body);
    cairo_fill(cr);
    innerGlow(cr, w, h, face, (y2 - y1) * 0.18, 0.65, p.dark);
    cairo_save(cr);
    face(cr);
    cairo_clip(cr);
    // The highlight runs from the top edge of the face to 44% of its height. On a round face it is
    // slightly wider than the circle at its middle, 0.42 against 0.414 of the diameter, and the
    // clip cuts that off.
    gloss(cr, (x1 + x2) / 2, y1 + (y2 - y1) * 0.22, (x2 - x1) * 0.42, (y2 - y1) * 0.22,
          pressed ? 0.45 : 0.75);
    cairo_restore(cr);
    // Stroked last to cover the edge of the white rim. Half of the 2.5 lies outside the shape, so
    // a shape needs at least 1.25 pixels of room around it.
    shape(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, p.dark);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Outline and shadow follow the size given here. fitText later shrinks only the size, so a long
// word keeps the outline of the full-size text.
TextStyle buttonText(double size, const Palette& p) {
    TextStyle t;
    t.size = size;
    t.top = hex(0xffffff);
    t.bottom = hex(0xfff2c8);
    t.outline = darken(p.dark, 0.1);
    t.outlineWidth = size * 0.09;
    t.shadow = size * 0.06;
    return t;
}

void pill(Image& img, const std::string& text, const Palette& p, bool pressed,
          const IconFn& icon = nullptr) {
    // For a height of 124, sink is 7.44 and bh 110.56, so the body spans y 2 to 112.56. Pressed,
    // it moves down 5.2 to about 117.8, which still fits the same picture.
    const double w = img.width(), h = img.height(), sink = h * 0.06;
    const double bh = h - sink - 6;
    auto shape = [=](cairo_t* c) { roundedRect(c, 3, 2, w - 6, bh, bh / 2); };
    // Five pixels in from shape on each side, with a radius five smaller, so the white rim keeps
    // its width round the ends.
    auto face = [=](cairo_t* c) { roundedRect(c, 8, 7, w - 16, bh - 10, (bh - 10) / 2); };
    buttonBody(img, shape, face, p, pressed, sink);
    cairo_t* cr = img.cr();
    cairo_save(cr);
    if (pressed) cairo_translate(cr, 0, sink * 0.7);
    const double cy = 2 + bh / 2;
    TextStyle t = buttonText(bh * 0.46, pressed ? pressedOf(p) : p);
    if (icon) {
        // Icon, gap and text are centred as one group. On a 340 by 124 pill the icon takes 68.5,
        // the gap 8.8 and the text up to 205.1, which leaves 28.7 at each end. The text is fitted
        // first, because the group's width depends on its final size.
        const double iconSize = bh * 0.62;
        t = fitText(text, t, w - iconSize - bh * 0.6);
        const double tw = measureText(text, t).width;
        const double total = iconSize + tw + bh * 0.08;
        const double x0 = (w - total) / 2;
        icon(cr, x0 + iconSize / 2, cy, iconSize);
        drawText(cr, text, x0 + iconSize + bh * 0.08 + tw / 2, cy, t);
    } else {
        // Without an icon the text gets more room: 112.6 pixels on a 180 by 86 pill, against 88.7
        // beside an icon. An empty text leaves the bare pill, as languageSwitch and the yes and no
        // buttons need it.
        t = fitText(text, t, w - bh * 0.9);
        drawText(cr, text, w / 2, cy, t);
    }
    cairo_restore(cr);
}

// The tighter side sets the diameter: at 96 by 100 sink is 5, so min(96, 95) - 6 gives 89, centred
// at y 47.5.
void roundButton(Image& img, const Palette& p, bool pressed, const IconFn& icon) {
    const double w = img.width(), h = img.height(), sink = h * 0.05;
    const double d = std::min(w, h - sink) - 6, cx = w / 2, cy = 3 + d / 2;
    auto shape = [=](cairo_t* c) { circlePath(c, cx, cy, d / 2); };
    auto face = [=](cairo_t* c) { circlePath(c, cx, cy, d / 2 - 5); };
    buttonBody(img, shape, face, p, pressed, sink);
    cairo_t* cr = img.cr();
    cairo_save(cr);
    if (pressed) cairo_translate(cr, 0, sink * 0.7);
    icon(cr, cx, cy, d * 0.52);
    cairo_restore(cr);
}

// White icon glyphs with a soft dark edge, drawn from a path.
void whiteGlyph(cairo_t* cr, const PathFn& path, double stroke, bool filled) {
    // The size is read from the target, so cr must draw on an image surface. The line settings
    // stay changed afterwards; pill and roundButton save and restore around the icon call.
    cairo_surface_t* t = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(t), h = cairo_image_surface_get_height(t);
    // A line glyph strokes itself here and leaves no path, so the fill in blurredMask adds
    // nothing; a filled glyph leaves its path for that fill. Without the stroke, the shadow would
    // show the area a line encloses instead of the line.
    auto shadowShape = [&](cairo_t* c) {
        path(c);
        if (!filled) {
            cairo_set_line_width(c, stroke);
            cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(c);
        }
    };
    softShadow(cr, w, h, shadowShape, 0, 2, 3, 0.45, hex(0x301030));
    path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    if (filled) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, stroke);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void iconClose(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.32, cy - s * 0.32);
            cairo_line_to(c, cx + s * 0.32, cy + s * 0.32);
            cairo_move_to(c, cx + s * 0.32, cy - s * 0.32);
            cairo_line_to(c, cx - s * 0.32, cy + s * 0.32);
        },
        s * 0.2, false);
}

void iconInfo(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            circlePath(c, cx, cy - s * 0.33, s * 0.12);
            roundedRect(c, cx - s * 0.1, cy - s * 0.12, s * 0.2, s * 0.55, s * 0.06);
        },
        0, true);
}

// The sign comes from the font instead of a path. Its outline equals kTeal.dark and stays the same
// when the button is pressed.
void iconQuestion(cairo_t* cr, double cx, double cy, double s) {
    TextStyle t;
    t.size = s * 0.95;
    t.top = hex(0xffffff);
    t.bottom = hex(0xf0f4ff);
    t.outline = hex(0x0c7068);
    t.outlineWidth = s * 0.08;
    t.shadow = s * 0.05;
    drawText(cr, "?", cx, cy, t);
}

// The language switch: each language named in its own words, the one the picture is drawn in
// lit on a white plate.
void languageSwitch(Image& img, bool pressed) {
    pill(img, "", kPurple, pressed);
    cairo_t* cr = img.cr();
    // pill has restored its shift by now, so cy adds it again. sink and bh repeat the formulas in
    // pill and have to change with them.
    const double w = img.width(), h = img.height(), sink = h * 0.06, bh = h - sink - 6;
    const double cy = 2 + bh / 2 + (pressed ? sink * 0.7 : 0);
    const std::string lit = word("language.name");
    // One slot per language between margins of 12. At a width of 168, two languages would get 72
    // each, centred at 48 and 120.
    const double half = (w - 24) / double(Strings::kLanguageCount);
    for (unsigned l = 0; l < Strings::kLanguageCount; ++l) {
        const std::string name = Strings::text("language.name", Strings::Language(l));
        const double cx = 12 + half * (l + 0.5);
        // The lit entry is found by its name, so two languages with the same name would both light
        // up.
        const bool on = name == lit;
        if (on) {
            roundedRect(cr, cx - half / 2 + 2, cy - bh * 0.34, half - 4, bh * 0.68, bh * 0.3);
            setColor(cr, hex(0xffffff), 0.95);
            cairo_fill(cr);
        }
        TextStyle t = buttonText(bh * 0.42, kPurple);
        // Changed before fitText runs, because the outline counts in the measured width.
        if (on) {
            t.top = t.bottom = kPurple.dark;
            t.outlineWidth = 0;
            t.shadow = 0;
        }
        drawText(cr, name, cx, cy, fitText(name, t, half - 14));
    }
}

// Each tooth takes four of the 32 points, which are 11.25 degrees apart: points 0 and 1 on the
// outer radius make its top, 2 and 3 on the inner radius the dent before the next one.
void iconGear(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            const int teeth = 8;
            cairo_new_sub_path(c);
            for (int i = 0; i < teeth * 4; ++i) {
                double a = i * 2 * M_PI / (teeth * 4);
                double r = (i % 4 < 2) ? s * 0.48 : s * 0.36;
                cairo_line_to(c, cx + r * std::cos(a), cy + r * std::sin(a));
            }
            cairo_close_path(c);
            cairo_new_sub_path(c);
            // The hole runs against the direction of the outline, so under cairo's default winding
            // rule the two cancel and the middle stays open. With cairo_arc it would be filled.
            cairo_arc_negative(c, cx, cy, s * 0.16, 2 * M_PI, 0);
            cairo_close_path(c);
        },
        0, true);
}

void iconBack(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx + s * 0.05, cy - s * 0.38);
            cairo_line_to(c, cx - s * 0.33, cy);
            cairo_line_to(c, cx + s * 0.05, cy + s * 0.38);
            cairo_move_to(c, cx - s * 0.3, cy);
            cairo_line_to(c, cx + s * 0.38, cy);
        },
        s * 0.19, false);
}

void iconPause(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            roundedRect(c, cx - s * 0.3, cy - s * 0.36, s * 0.2, s * 0.72, s * 0.06);
            roundedRect(c, cx + s * 0.1, cy - s * 0.36, s * 0.2, s * 0.72, s * 0.06);
        },
        0, true);
}

// The doorway is a notch in the single outline, open at the bottom, so unlike the hole in iconGear
// it does not depend on the direction of drawing.
void iconHome(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx, cy - s * 0.45);
            cairo_line_to(c, cx + s * 0.48, cy - s * 0.02);
            cairo_line_to(c, cx + s * 0.34, cy - s * 0.02);
            cairo_line_to(c, cx + s * 0.34, cy + s * 0.42);
            cairo_line_to(c, cx + s * 0.1, cy + s * 0.42);
            cairo_line_to(c, cx + s * 0.1, cy + s * 0.14);
            cairo_line_to(c, cx - s * 0.1, cy + s * 0.14);
            cairo_line_to(c, cx - s * 0.1, cy + s * 0.42);
            cairo_line_to(c, cx - s * 0.34, cy + s * 0.42);
            cairo_line_to(c, cx - s * 0.34, cy - s * 0.02);
            cairo_line_to(c, cx - s * 0.48, cy - s * 0.02);
            cairo_close_path(c);
        },
        0, true);
}

// The ring covers 306 degrees, from -63 to 243, which leaves a gap of 54 degrees centred at the
// top.
void iconRestart(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, cx, cy + s * 0.02, s * 0.34, -M_PI * 0.35, M_PI * 1.35);
        },
        s * 0.16, false);
    // The head sits on the start of the arc, near cx + s * 0.15, cy - s * 0.28, so its centre,
    // radius and angle must match the ring's. It is a second glyph because the ring is stroked and
    // the head filled.
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            const double ax = cx + s * 0.34 * std::cos(-M_PI * 0.35),
                         ay = cy + s * 0.02 + s * 0.34 * std::sin(-M_PI * 0.35);
            cairo_move_to(c, ax + s * 0.2, ay - s * 0.12);
            cairo_line_to(c, ax + s * 0.06, ay + s * 0.24);
            cairo_line_to(c, ax - s * 0.24, ay - s * 0.06);
            cairo_close_path(c);
        },
        0, true);
}

void iconStar(cairo_t* cr, double cx, double cy, double s) {
    cairo_surface_t* t = cairo_get_target(cr);
    drawGoldStar(cr, cairo_image_surface_get_width(t), cairo_image_surface_get_height(t), cx,
                 cy - s * 0.02, s * 0.5);
}

// One line starts and ends at the centre. The control points beside the centre lie opposite each
// other, such as (0.2, 0.32) and (-0.2, -0.32), so the line crosses itself without a kink.
void iconInfinity(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx, cy);
            cairo_curve_to(c, cx + s * 0.2, cy - s * 0.32, cx + s * 0.55, cy - s * 0.32,
                           cx + s * 0.55, cy);
            cairo_curve_to(c, cx + s * 0.55, cy + s * 0.32, cx + s * 0.2, cy + s * 0.32, cx, cy);
            cairo_curve_to(c, cx - s * 0.2, cy - s * 0.32, cx - s * 0.55, cy - s * 0.32,
                           cx - s * 0.55, cy);
            cairo_curve_to(c, cx - s * 0.55, cy + s * 0.32, cx - s * 0.2, cy + s * 0.32, cx, cy);
        },
        s * 0.14, false);
}

// The box of the triangle is centred at cx + s * 0.07, but the average of its corners is at cx - s
// * 0.04, so its weight lies close to the middle.
void iconPlay(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.26, cy - s * 0.38);
            cairo_line_to(c, cx + s * 0.4, cy);
            cairo_line_to(c, cx - s * 0.26, cy + s * 0.38);
            cairo_close_path(c);
        },
        0, true);
}

void iconNote(cairo_t* cr, double cx, double cy, double s) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            // The scale turns the circle into a flat ellipse. Restoring does not undo that,
            // because cairo stores path points already transformed and save leaves the path out.
            cairo_save(c);
            cairo_translate(c, cx - s * 0.22, cy + s * 0.28);
            cairo_scale(c, 1.25, 1);
            circlePath(c, 0, 0, s * 0.14);
            cairo_restore(c);
            cairo_save(c);
            cairo_translate(c, cx + s * 0.28, cy + s * 0.18);
            cairo_scale(c, 1.25, 1);
            circlePath(c, 0, 0, s * 0.14);
            cairo_restore(c);
            // Heads, stems and beam overlap and all run clockwise, so the winding rule fills them
            // as one shape. A part drawn the other way round would leave holes where it crosses
            // the others.
            cairo_rectangle(c, cx - s * 0.1, cy - s * 0.38, s * 0.08, s * 0.66);
            cairo_rectangle(c, cx + s * 0.4, cy - s * 0.48, s * 0.08, s * 0.66);
            cairo_move_to(c, cx - s * 0.1, cy - s * 0.38);
            cairo_line_to(c, cx + s * 0.48, cy - s * 0.48);
            cairo_line_to(c, cx + s * 0.48, cy - s * 0.3);
            cairo_line_to(c, cx - s * 0.1, cy - s * 0.2);
            cairo_close_path(c);
        },
        0, true);
}

// The extra flag means this does not fit IconFn, so callers wrap it in a lambda.
void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool waves) {
    whiteGlyph(
        cr,
        [=](cairo_t* c) {
            cairo_move_to(c, cx - s * 0.45, cy - s * 0.14);
            cairo_line_to(c, cx - s * 0.25, cy - s * 0.14);
            cairo_line_to(c, cx + s * 0.02, cy - s * 0.4);
            cairo_line_to(c, cx + s * 0.02, cy + s * 0.4);
            cairo_line_to(c, cx - s * 0.25, cy + s * 0.14);
            cairo_line_to(c, cx - s * 0.45, cy + s * 0.14);
            cairo_close_path(c);
        },
        0, true);
    if (waves) {
        whiteGlyph(
            cr,
            [=](cairo_t* c) {
                // Without a new sub-path cairo_arc would tie the waves together with a straight
                // line. Each arc spans 0.8 radians, about 46 degrees, to either side of the axis.
                cairo_new_sub_path(c);
                cairo_arc(c, cx + s * 0.02, cy, s * 0.22, -0.8, 0.8);
                cairo_new_sub_path(c);
                cairo_arc(c, cx + s * 0.02, cy, s * 0.42, -0.8, 0.8);
            },
            s * 0.09, false);
    }
}

// A red bar across an icon that is switched off.
void offBar(cairo_t* cr, double cx, double cy, double s) {
    // One path is stroked twice, white at s * 0.2 and then red at s * 0.11, which leaves a white
    // edge of s * 0.045. It has to follow the icon to lie on top of it.
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.42);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.2);
    setColor(cr, hex(0xffffff));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.11);
    setColor(cr, hex(0xe02030));
    cairo_stroke(cr);
}

const Palette kGrey{hex(0xd8dae4), hex(0x9aa0b4), hex(0x5a6072)};

// The skill buttons: a round candy-coloured plate holding the tool.
void skillButton(Image& img, const Palette& p, bool pressed,
                 const std::function<void(cairo_t*, int, int, double, double, double)>& tool) {
    // The size roundButton offers is ignored for 78% of the picture's width: 81 pixels instead of
    // about 50 at 104 by 108. Capturing by reference works because roundButton calls the icon
    // before it returns.
    roundButton(img, p, pressed, [&](cairo_t* cr, double cx, double cy, double) {
        tool(cr, img.width(), img.height(), cx, cy, img.width() * 0.78);
    });
}

void both(std::vector<Picture>& out, const std::string& stem, int w, int h,
          const std::function<void(Image&, bool)>& draw) {
    // draw is captured by value, because the stored function outlives this call and a reference
    // would dangle.
    out.push_back({stem + ".png", w, h, [draw](Image& i) { draw(i, false); }});
    out.push_back({stem + "_s.png", w, h, [draw](Image& i) { draw(i, true); }});
}

}  // namespace

// Nothing is drawn here, the list is only extended. word() is called inside the lambdas, so a text
// is looked up when its picture is drawn.
void addButtons(std::vector<Picture>& out) {
    const std::string g = "images/game/";
    both(out, g + "btn_enter", 340, 124,
         [](Image& i, bool s) { pill(i, word("button.levels"), kPink, s, iconStar); });
    both(out, g + "btn_end_start", 340, 124,
         [](Image& i, bool s) { pill(i, word("button.endless"), kBlue, s, iconInfinity); });
    both(out, g + "btn_close", 96, 100,
         [](Image& i, bool s) { roundButton(i, kOrange, s, iconClose); });
    both(out, g + "btn_about", 96, 100,
         [](Image& i, bool s) { roundButton(i, kGreen, s, iconInfo); });
    both(out, g + "btn_help", 96, 100,
         [](Image& i, bool s) { roundButton(i, kTeal, s, iconQuestion); });
    both(out, g + "btn_lang", 168, 76, languageSwitch);
    both(out, g + "btn_option", 96, 100,
         [](Image& i, bool s) { roundButton(i, kPurple, s, iconGear); });
    both(out, g + "btn_back", 96, 100,
         [](Image& i, bool s) { roundButton(i, kOrange, s, iconBack); });
    // The answers to the leave-the-game question: plain pills, their words are labels.
    both(out, g + "btn_yes", 200, 88, [](Image& i, bool s) { pill(i, "", kGreen, s); });
    both(out, g + "btn_no", 200, 88, [](Image& i, bool s) { pill(i, "", kOrange, s); });
    both(out, g + "btn_pause", 100, 104,
         [](Image& i, bool s) { roundButton(i, kPink, s, iconPause); });

    // The switches: the plain picture is off, the _s picture is on. btn_sound* is the music
    // switch and btn_music* the sound switch, as the start screen uses them.
    out.push_back({g + "btn_sound.png", 84, 88, [](Image& i) {
                       // Both states pass false for pressed: they differ in plate colour and icon,
                       // and neither sinks.
                       roundButton(i, kGrey, false,
                                   [](cairo_t* cr, double cx, double cy, double s) {
                                       iconNote(cr, cx, cy, s);
                                       offBar(cr, cx, cy, s);
                                   });
                   }});
    out.push_back(
        {g + "btn_sound_s.png", 84, 88, [](Image& i) { roundButton(i, kTeal, false, iconNote); }});
    out.push_back({g + "btn_music.png", 84, 88, [](Image& i) {
                       roundButton(i, kGrey, false,
                                   [](cairo_t* cr, double cx, double cy, double s) {
                                       iconSpeaker(cr, cx, cy, s, false);
                                       offBar(cr, cx, cy, s);
                                   });
                   }});
    out.push_back({g + "btn_music_s.png", 84, 88, [](Image& i) {
                       roundButton(i, kOrange, false,
                                   [](cairo_t* cr, double cx, double cy, double s) {
                                       iconSpeaker(cr, cx, cy, s, true);
                                   });
                   }});

    both(out, g + "img_bomb", 104, 108, [](Image& i, bool s) {
        skillButton(i, kOrange, s, [](cairo_t* cr, int w, int h, double cx, double cy, double sz) {
            drawBombIcon(cr, w, h, cx - 2, cy + 2, sz * 0.78, false);
        });
    });
    both(out, g + "img_magic", 104, 108, [](Image& i, bool s) {
        skillButton(i, kPurple, s, [](cairo_t* cr, int w, int h, double cx, double cy, double sz) {
            drawWandIcon(cr, w, h, cx + 2, cy + 2, sz * 0.78);
        });
    });
    both(out, g + "img_stick", 104, 108, [](Image& i, bool s) {
        skillButton(i, kBlue, s, [](cairo_t* cr, int w, int h, double cx, double cy, double sz) {
            drawHammerIcon(cr, w, h, cx + 2, cy + 2, sz * 0.74);
        });
    });

    const std::string p = "images/pause/";
    // These pills leave under 89 pixels for a word beside its icon; fitText shrinks a longer one
    // instead of cutting it.
    both(out, p + "btnMenu", 180, 86,
         [](Image& i, bool s) { pill(i, word("button.menu"), kOrange, s, iconHome); });
    both(out, p + "btnRestart", 180, 86,
         [](Image& i, bool s) { pill(i, word("button.replay"), kBlue, s, iconRestart); });
    both(out, p + "btnContinue", 180, 86,
         [](Image& i, bool s) { pill(i, word("button.continue"), kGreen, s, iconPlay); });
    // The end-of-run board offers another run in words of its own.
    both(out, p + "btnAgain", 180, 86,
         [](Image& i, bool s) { pill(i, word("button.again"), kPink, s); });
}

}  // namespace assetgen
