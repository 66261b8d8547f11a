// Effects: the frozen-time veil, the snowflake, the item light loop and the explosion sheets,
// and the snow's particle description.
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "Assets.h"

namespace assetgen {

namespace {

void snowflake(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -r);
        cairo_move_to(cr, 0, -r * 0.55);
        cairo_line_to(cr, r * 0.25, -r * 0.8);
        cairo_move_to(cr, 0, -r * 0.55);
        cairo_line_to(cr, -r * 0.25, -r * 0.8);
        cairo_restore(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.0, r * 0.14));
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Shown at 2.5 times over the whole screen while time stands still: clear in the middle so play
// stays visible, frost creeping in from the edges.
void timeVeil(Image& img) {
    cairo_t* cr = img.cr();
    const double w = img.width(), h = img.height();
    cairo_save(cr);
    cairo_scale(cr, 1, h / w);
    radial(cr, w / 2, w / 2, w * 0.22, w / 2, w / 2, w * 0.72, hex(0xa8e8ff), hex(0x3aa8e8), 0.08,
           0.62);
    cairo_paint(cr);
    cairo_restore(cr);
    // frost crystals along the border
    uint32_t s = 12345;
    auto rnd = [&]() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24);
    };
    for (int i = 0; i < 70; ++i) {
        const double t = rnd();
        double x, y;
        const int edge = i % 4;
        const double in = rnd() * 30;
        if (edge == 0) {
            x = t * w;
            y = in;
        } else if (edge == 1) {
            x = t * w;
            y = h - in;
        } else if (edge == 2) {
            x = in;
            y = t * h;
        } else {
            x = w - in;
            y = t * h;
        }
        snowflake(cr, x, y, 5 + rnd() * 9, 0.55 + rnd() * 0.35);
    }
    // a faint clock face in the middle: time is what froze
    const double cx = w / 2, cy = h / 2, r = w * 0.3;
    circlePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + r * 0.8 * std::cos(a), cy + r * 0.8 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.92 * std::cos(a), cy + r * 0.92 * std::sin(a));
    }
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.6);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.42, cy + r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    snowflake(cr, cx, cy, r * 0.35, 0.25);
}

void snowTexture(Image& img) {
    cairo_t* cr = img.cr();
    const double c = img.width() / 2.0;
    radial(cr, c, c, 0, c, c, c, hex(0xffffff), hex(0xffffff), 0.95, 0);
    circlePath(cr, c, c, c);
    cairo_fill(cr);
    snowflake(cr, c, c, c * 0.8, 0.9);
}

// The light that circles an item: four sparkles on a glowing ring, a tenth of a quarter turn per
// frame, so ten frames turn it into itself and the loop never jumps.
void lightFrame(Image& img, int frame) {
    cairo_t* cr = img.cr();
    const double c = img.width() / 2.0, r = c * 0.8;
    const double phase = frame / 10.0;
    const double pulse = 0.5 + 0.5 * std::cos(phase * 2 * M_PI);
    cairo_set_line_width(cr, 5);
    circlePath(cr, c, c, r);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.25 + 0.2 * pulse);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    circlePath(cr, c, c, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5 + 0.3 * pulse);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = phase * M_PI / 2 + i * M_PI / 2;
        const double x = c + r * std::cos(a), y = c + r * std::sin(a);
        radial(cr, x, y, 0, x, y, 16, hex(0xfff2a0), hex(0xffc000), 0.9, 0);
        circlePath(cr, x, y, 16);
        cairo_fill(cr);
        sparkle(cr, x, y, i % 2 ? 9 + 3 * pulse : 12 - 3 * pulse);
    }
}

// Eleven frames of a cartoon blast: flash, fireball, ring of smoke, fading puffs.
void bombFrame(Image& img, int frame) {
    cairo_t* cr = img.cr();
    const double c = img.width() / 2.0, t = frame / 10.0;
    const double R = img.width() * 0.48;
    // shock ring
    if (frame >= 1) {
        const double rr = R * (0.35 + 0.65 * t);
        circlePath(cr, c, c, rr);
        cairo_set_line_width(cr, 10 * (1 - t) + 1);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8 * (1 - t));
        cairo_stroke(cr);
    }
    // smoke puffs drifting outwards
    if (frame >= 3) {
        const double st = (frame - 3) / 7.0;
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9 + 0.3;
            const double d = R * (0.3 + 0.45 * st);
            const double pr = R * (0.16 + 0.12 * st);
            circlePath(cr, c + d * std::cos(a), c + d * std::sin(a), pr);
        }
        const double alpha = 0.85 * (1 - st * 0.9);
        setColor(cr, hex(0x8a7a80), alpha);
        cairo_fill(cr);
    }
    // fireball: a soft lumpy cloud of flame with a white-hot heart
    const double fire[] = {0.25, 0.55, 0.75, 0.82, 0.76, 0.64, 0.5, 0.36, 0.22, 0.1, 0.0};
    const double fr = R * fire[frame];
    if (fr > 0) {
        auto cloudPath = [&](cairo_t* k, double radius, double turn) {
            const int lumps = 9;
            cairo_new_sub_path(k);
            for (int i = 0; i <= lumps; ++i) {
                const double a0 = turn + i * 2 * M_PI / lumps, a1 = a0 + 2 * M_PI / lumps;
                const double x0 = c + radius * std::cos(a0), y0 = c + radius * std::sin(a0);
                if (i == 0) {
                    cairo_move_to(k, x0, y0);
                    continue;
                }
                const double am = (a0 + a1) / 2 - 2 * M_PI / lumps;
                const double bulge = radius * 1.32;
                cairo_curve_to(k, c + bulge * std::cos(am - 0.25), c + bulge * std::sin(am - 0.25),
                               c + bulge * std::cos(am + 0.25), c + bulge * std::sin(am + 0.25), x0,
                               y0);
            }
            cairo_close_path(k);
        };
        const double alpha = frame < 8 ? 1.0 : 0.7;
        cloudPath(cr, fr * 0.85, frame * 0.15);
        radial(cr, c, c, fr * 0.1, c, c, fr * 1.1, hex(0xffc040), hex(0xe83a10), alpha, alpha);
        cairo_fill(cr);
        cloudPath(cr, fr * 0.6, -frame * 0.2 + 0.3);
        radial(cr, c, c, 0, c, c, fr * 0.8, hex(0xfffbe0), hex(0xffb020), alpha, alpha);
        cairo_fill(cr);
        circlePath(cr, c, c, fr * 0.35);
        radial(cr, c, c, 0, c, c, fr * 0.35, hex(0xffffff), hex(0xfff2a0), alpha, 0);
        cairo_fill(cr);
    }
    // flying sparks and candy bits
    if (frame >= 1 && frame <= 8) {
        const uint32_t colours[] = {0xff4050, 0xffb31a, 0x46d04a, 0x2f8cff, 0xb052e6};
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2 * M_PI / 10;
            const double d = R * (0.3 + 0.6 * (frame / 8.0));
            const double x = c + d * std::cos(a), y = c + d * std::sin(a);
            circlePath(cr, x, y, 6 * (1 - frame / 10.0) + 2);
            setColor(cr, hex(colours[i % 5]), 1 - frame / 9.0);
            cairo_fill(cr);
        }
    }
}

std::string snowPlist() {
    struct Entry {
        const char* key;
        double value;
    };
    // At most 500 particles (the level page's batch node holds 500), emitted along the whole
    // top edge from the centre of it, so the x spread is half the screen width.
    const Entry e[] = {
        {"maxParticles", 220},
        {"duration", -1},
        {"emissionRate", 24},
        {"particleLifespan", 8.5},
        {"particleLifespanVariance", 1.5},
        {"angle", 270},
        {"angleVariance", 12},
        {"speed", 150},
        {"speedVariance", 50},
        {"gravityx", 0},
        {"gravityy", -8},
        {"sourcePositionVariancex", 360},
        {"sourcePositionVariancey", 0},
        {"startParticleSize", 18},
        {"startParticleSizeVariance", 10},
        {"finishParticleSize", 14},
        {"finishParticleSizeVariance", 8},
        {"rotationStart", 0},
        {"rotationStartVariance", 180},
        {"rotationEnd", 180},
        {"rotationEndVariance", 180},
        {"startColorRed", 1},
        {"startColorGreen", 1},
        {"startColorBlue", 1},
        {"startColorAlpha", 0.95},
        {"startColorVarianceRed", 0},
        {"startColorVarianceGreen", 0},
        {"startColorVarianceBlue", 0},
        {"startColorVarianceAlpha", 0.05},
        {"finishColorRed", 1},
        {"finishColorGreen", 1},
        {"finishColorBlue", 1},
        {"finishColorAlpha", 0.35},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0.1},
    };
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& x : e) {
        o << "    <key>" << x.key << "</key>\n";
        if (x.value == std::floor(x.value))
            o << "    <integer>" << long(x.value) << "</integer>\n";
        else
            o << "    <real>" << x.value << "</real>\n";
    }
    o << "    <key>blendAdditive</key>\n    <false/>\n"
      << "    <key>textureFileName</key>\n    <string>snow.png</string>\n"
      << "</dict>\n</plist>\n";
    return o.str();
}

// A disc of light from the centre out, each stop a distance (0 centre, 1 rim) and its colour.
struct LightStop {
    double at, r, g, b, a;
};

void radialLight(Image& img, std::initializer_list<LightStop> stops) {
    cairo_t* cr = img.cr();
    const double c = img.width() / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    for (const LightStop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.r, s.g, s.b, s.a);
    cairo_set_source(cr, p);
    circlePath(cr, c, c, c);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// The light over each piece of the group a tap would pop, added onto the piece: a faint wash
// over it, a bright rim at its edge and a soft halo just beyond.
void groupGlow(Image& img) {
    radialLight(img, {{0.0, 1, 0.97, 0.85, 0.0},
                      {0.45, 1, 0.97, 0.85, 0.07},
                      {0.64, 1, 0.98, 0.9, 0.6},
                      {0.76, 1, 0.85, 0.5, 0.3},
                      {1.0, 1, 0.75, 0.3, 0}});
}

// The light round the button the keys are on: a golden rim that holds on a pale board as well as
// on a bright screen, stretched by the game over the button's box.
void focusLight(Image& img) {
    radialLight(img, {{0.0, 1, 0.8, 0.3, 0},
                      {0.54, 1, 0.8, 0.3, 0},
                      {0.64, 1, 0.84, 0.3, 0.95},
                      {0.74, 1, 0.62, 0.18, 0.55},
                      {1.0, 1, 0.55, 0.15, 0}});
}

// The key cursor: a candy-striped ring around the piece it stands on, with a notch at each of the
// four directions the arrows move it.
void keyCursor(Image& img) {
    cairo_t* cr = img.cr();
    const double c = img.width() / 2.0, r = c * 0.82;
    softShadow(
        cr, img.width(), img.height(),
        [&](cairo_t* k) {
            circlePath(k, c, c, r + 5);
            circlePath(k, c, c, r - 5);
            cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        },
        0, 2, 3, 0.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    circlePath(cr, c, c, r);
    cairo_set_line_width(cr, 10);
    setColor(cr, hex(0xff4f8b));
    cairo_stroke(cr);
    // white stripes across the ring, like a candy cane bent round
    cairo_set_line_width(cr, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    const int stripes = 16;
    for (int i = 0; i < stripes; ++i) {
        const double a = i * 2 * M_PI / stripes;
        cairo_arc(cr, c, c, r, a, a + M_PI / stripes * 0.8);
        cairo_stroke(cr);
    }
    circlePath(cr, c, c, r + 5);
    circlePath(cr, c, c, r - 5);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, hex(0xa0134a));
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        const double x = c + (r + 9) * std::cos(a), y = c + (r + 9) * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 5, 0);
        cairo_line_to(cr, -4, -6);
        cairo_line_to(cr, -4, 6);
        cairo_close_path(cr);
        setColor(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, hex(0xa0134a));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void addEffectPictures(std::vector<Picture>& out) {
    out.push_back({"images/game/img_glow.png", 132, 132, groupGlow});
    out.push_back({"images/game/img_key_cursor.png", 128, 128, keyCursor});
    out.push_back({"images/game/img_focus.png", 132, 132, focusLight});
    out.push_back({"images/game/timeEffect.png", 288, 512, timeVeil});
    out.push_back({"images/game/snow.png", 32, 32, snowTexture});
}

void addSheets(std::vector<Sheet>& out) {
    out.push_back(
        {"effects/light2.png", "effects/light2.plist", "light2", 10, 112, 112, 5, lightFrame});
    out.push_back({"effects/bomb.png", "effects/bomb.plist", "bomb", 11, 180, 180, 4, bombFrame});
}

void addParticleFiles(std::vector<TextFile>& out) {
    out.push_back({"images/game/snow.plist", snowPlist});
}

}  // namespace assetgen
