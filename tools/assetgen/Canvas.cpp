/*
 * Wraps cairo and pango for drawing pictures in memory: colours, path builders, gradients, blurred
 * shadows and glows, and outlined text. The path builders only add to the current path and leave
 * filling or stroking to the caller. softShadow and innerGlow take the path as a function instead,
 * because blurredMask replays it on contexts of its own before the result is painted back under
 * the caller's matrix and picture size. Text is measured and drawn through the same layout code,
 * so a size found by fitText also holds in drawText.
 */
#include "Canvas.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {
// Fonts are looked up by this family name. If it is neither installed nor added through
// useFontFile before text is laid out, fontconfig substitutes another font and the measured widths
// change.
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
}

// Bits above the lowest 24 are ignored. 0xff9018 gives 255, 144 and 24, so about 1.0, 0.565 and
// 0.094.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range run past the two
// colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The new surface starts fully transparent. The image owns both the surface and the context, and
// the destructor releases them.
Image::Image(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap: a 20 by 10 box
    // asked for 8 gets 5. cairo_arc draws the straight sides itself, by joining each arc to the
    // end of the one before.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Tips and dents alternate in steps of pi / points, 36 degrees for five points. The first tip
// points straight up when rotation is 0.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void softStarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                  double rotation) {
    // Quadratic-looking curves through the dents, with the tips as control points pulled in.
    cairo_new_sub_path(cr);
    const int n = points * 2;
    // Even indices are tips and odd ones dents. The curves run from the middle of one edge to the
    // middle of the next and only bend towards the corner between them, so the outline never
    // reaches outer or inner itself.
    auto pt = [&](int i, double scale) {
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = ((i % 2 == 0) ? outer : inner) * scale;
        return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    auto mid = [&](int i) {
        auto [x0, y0] = pt(i, 1.0);
        auto [x1, y1] = pt(i + 1, 1.0);
        return std::pair{(x0 + x1) / 2, (y0 + y1) / 2};
    };
    auto [sx, sy] = mid(0);
    cairo_move_to(cr, sx, sy);
    // The modulo brings the last step back to corner 0 and the starting midpoint. Control points
    // lie 75% of the way to the corner; two thirds would be an exact quadratic curve, so this one
    // is slightly tighter.
    for (int i = 1; i <= n; ++i) {
        auto [px, py] = pt(i % n, i % 2 == 0 ? 1.0 : 1.0);
        auto [mx, my] = mid(i % n);
        auto [ax, ay] = mid(i - 1);
        cairo_curve_to(cr, ax + (px - ax) * 0.75, ay + (py - ay) * 0.75, mx + (px - mx) * 0.75,
                       my + (py - my) * 0.75, mx, my);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.92);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.62, cx - s * 1.0, cy + s * 0.22, cx - s * 0.98,
                   cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.96, cy - s * 0.82, cx - s * 0.3, cy - s * 1.0, cx, cy - s * 0.52);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 1.0, cx + s * 0.96, cy - s * 0.82, cx + s * 0.98,
                   cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.22, cx + s * 0.35, cy + s * 0.62, cx,
                   cy + s * 0.92);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b, double alphaA,
            double alphaB) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alphaA);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alphaB);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this gives up only the local one.
    cairo_pattern_destroy(p);
}

// The gradient starts on the circle r0 around (fx, fy) and ends on the circle r1 around (cx, cy),
// so moving the first point shifts the bright spot off centre.
void radial(cairo_t* cr, double cx, double cy, double r0, double fx, double fy, double r1, Rgb a,
            Rgb b, double alphaA, double alphaB) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alphaA);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alphaB);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Three box blurs in each direction come close to a Gaussian. All four channels are averaged
// alike, which is correct because ARGB32 holds colours already multiplied by alpha. A radius below
// 1 leaves the surface unchanged.
void boxBlur(cairo_surface_t* surface, int radius) {
    if (radius < 1) return;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<uint32_t> line(std::max(w, h));
    // Rows and columns share this code: step leads to the next pixel in a line, lineStep to the
    // next line. The line is copied first, since results overwrite pixels that the window still
    // has to read.
    auto pass = [&](int count, int length, int step, int lineStep) {
        for (int l = 0; l < count; ++l) {
            uint32_t* base = px + l * lineStep;
            for (int i = 0; i < length; ++i) line[i] = base[i * step];
            int acc[4] = {0, 0, 0, 0};
            const int win = 2 * radius + 1;
            auto ch = [&](int i, int c) {
                if (i < 0 || i >= length) return 0;
                return int((line[i] >> (8 * c)) & 0xff);
            };
            // The sum starts with the window around pixel 0 and then slides, so the cost does not
            // grow with the radius. Pixels beyond the ends count as transparent. With radius 2 a
            // lone 255 becomes 51 on five pixels.
            for (int i = -radius; i <= radius; ++i)
                for (int c = 0; c < 4; ++c) acc[c] += ch(i, c);
            for (int i = 0; i < length; ++i) {
                uint32_t v = 0;
                for (int c = 0; c < 4; ++c) v |= uint32_t(acc[c] / win) << (8 * c);
                base[i * step] = v;
                for (int c = 0; c < 4; ++c) acc[c] += ch(i + radius + 1, c) - ch(i - radius, c);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(h, w, 1, stride);
        pass(w, h, stride, 1);
    }
    cairo_surface_mark_dirty(surface);
}

namespace {

// The filled path on its own transparent layer, blurred; only the part the blur can reach is
// made, so a small shadow on a big picture stays cheap.
struct Mask {
    cairo_surface_t* surface;
    int x, y;
};

Mask blurredMask(cairo_t* cr, int width, int height, const PathFn& path, double blur, Rgb color,
                 bool inverted) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    {
        // The path is first played into a recording surface under the caller's matrix, just to
        // learn which pixels it covers, strokes included.
        cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
        cairo_t* c = cairo_create(rec);
        cairo_set_matrix(c, &m);
        path(c);
        cairo_fill(c);
        cairo_destroy(c);
        double ex, ey, ew, eh;
        cairo_recording_surface_ink_extents(rec, &ex, &ey, &ew, &eh);
        cairo_surface_destroy(rec);
        // Three blur passes reach three times the radius used below: a blur of 10 gives radius 6
        // and a reach of 18, inside the margin of 22.
        const int margin = int(std::ceil(blur * 2)) + 2;
        x0 = std::max(0, int(std::floor(ex)) - margin);
        y0 = std::max(0, int(std::floor(ey)) - margin);
        x1 = std::min(width, int(std::ceil(ex + ew)) + margin);
        y1 = std::min(height, int(std::ceil(ey + eh)) + margin);
        // An empty overlap with the picture still yields a surface of one pixel, so callers need
        // no special case.
        if (x1 <= x0 || y1 <= y0) x0 = y0 = 0, x1 = y1 = 1;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* c = cairo_create(s);
    // The caller's matrix applies first and the shift to the layer's corner second; swapping these
    // calls would scale or turn the shift as well.
    cairo_translate(c, -x0, -y0);
    cairo_transform(c, &m);
    // The colour is set first so a path function may stroke as well as leave a path to fill.
    setColor(c, color);
    // The layer is painted full and the shape cut out. CLEAR is set only after path has run, so a
    // path function that strokes itself would add colour here; it has to leave a path to fill.
    if (inverted) {
        cairo_save(c);
        cairo_identity_matrix(c);
        cairo_paint(c);
        cairo_restore(c);
        path(c);
        cairo_set_operator(c, CAIRO_OPERATOR_CLEAR);
    } else {
        path(c);
    }
    cairo_fill(c);
    cairo_destroy(c);
    boxBlur(s, int(std::lround(blur / 1.7)));
    return {s, x0, y0};
}

}  // namespace

void softShadow(cairo_t* cr, int width, int height, const PathFn& path, double dx, double dy,
                double blur, double alpha, Rgb color) {
    Mask mk = blurredMask(cr, width, height, path, blur, color, false);
    cairo_save(cr);
    // The mask is already in device pixels, so the caller's matrix must not apply again. dx, dy
    // and blur are therefore device pixels too and do not grow with a scaled context.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, mk.surface, mk.x + dx, mk.y + dy);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(mk.surface);
}

void innerGlow(cairo_t* cr, int width, int height, const PathFn& path, double blur, double alpha,
               Rgb color) {
    // Blur the outside of the shape and keep what bleeds inwards, clipped to the shape.
    Mask mk = blurredMask(cr, width, height, path, blur, color, true);
    cairo_save(cr);
    // The clip is built under the caller's matrix and keeps its place when the matrix is reset for
    // the mask.
    path(cr);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, mk.surface, mk.x, mk.y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(mk.surface);
}

// A unit circle is stretched to rx by ry, and its gradient from -1 to 1 stretches with it. Neither
// radius may be 0, as cairo rejects such a scale and the context stops drawing.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -1, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double size, double alpha) {
    cairo_save(cr);
    radial(cr, cx, cy, 0, cx, cy, size * 0.9, {1, 1, 1}, {1, 1, 1}, 0.6 * alpha, 0);
    circlePath(cr, cx, cy, size * 0.9);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - size);
    // Both control points of a side coincide close to the centre, which pulls the edge inwards and
    // leaves four thin points.
    cairo_curve_to(cr, cx + size * 0.08, cy - size * 0.08, cx + size * 0.08, cy - size * 0.08,
                   cx + size, cy);
    cairo_curve_to(cr, cx + size * 0.08, cy + size * 0.08, cx + size * 0.08, cy + size * 0.08, cx,
                   cy + size);
    cairo_curve_to(cr, cx - size * 0.08, cy + size * 0.08, cx - size * 0.08, cy + size * 0.08,
                   cx - size, cy);
    cairo_curve_to(cr, cx - size * 0.08, cy - size * 0.08, cx - size * 0.08, cy - size * 0.08, cx,
                   cy - size);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// The caller owns the layout and must unref it.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Fixed rendering options, so the same font gives the same pixels on every machine.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(fo);

    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, kFontFamily);
    pango_font_description_set_weight(fd, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in pixels and so independent of the screen resolution setting.
    pango_font_description_set_absolute_size(fd, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    if (style.spacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs,
                               pango_attr_letter_spacing_new(int(style.spacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// One per thread: pictures are drawn in parallel.
cairo_t* scratchContext() {
    thread_local cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    thread_local cairo_t* c = cairo_create(s);
    return c;
}

}  // namespace

// Uses the ink box, not the line box, and adds the outline on both sides. The shadow is not
// counted.
TextBox measureText(const std::string& text, const TextStyle& style) {
    PangoLayout* layout = makeLayout(scratchContext(), text, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    return {ink.width + 2 * style.outlineWidth, ink.height + 2 * style.outlineWidth};
}

// Shrinks by 5% at a time, such as 40, 38, 36.1, and stops once the size is 6 or less, so a very
// long text can still be wider than maxWidth.
TextStyle fitText(const std::string& text, TextStyle style, double maxWidth) {
    while (style.size > 6 && measureText(text, style).width > maxWidth) style.size *= 0.95;
    return style;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Pango places a layout by its top left corner, so the ink offset is taken off to centre what
    // is visible: with cx 100, ink.x 2 and width 40, x is 78 and the ink spans 80 to 120.
    const double x = cx - ink.x - ink.width / 2.0;
    const double y = cy - ink.y - ink.height / 2.0;
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, x, y);
        pango_cairo_update_layout(c, layout);
        pango_cairo_layout_path(c, layout);
    };
    cairo_save(cr);
    cairo_surface_t* target = cairo_get_target(cr);
    const int tw = cairo_image_surface_get_width(target);
    const int th = cairo_image_surface_get_height(target);
    if (style.shadow > 0) {
        // The outline is stroked into the shadow too, and the path is preserved so that
        // blurredMask can still fill the letters.
        auto shadowPath = [&](cairo_t* c) {
            path(c);
            if (style.outlineWidth > 0) {
                cairo_set_line_width(c, style.outlineWidth * 2);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(c);
            }
        };
        softShadow(cr, tw, th, shadowPath, 0, style.shadow, style.shadow * 1.2, style.shadowAlpha);
    }
    cairo_new_path(cr);
    path(cr);
    if (style.outlineWidth > 0) {
        // The stroke is centred on the letter's edge, so twice the width puts outlineWidth
        // outside. The fill must come after it to cover the inner half.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    linear(cr, 0, y + ink.y, 0, y + ink.y + ink.height, style.top, style.bottom);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

void paintImage(cairo_t* cr, const Image& img, double x, double y, double scale, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img.surface(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Adds the font for this process only and installs nothing.
void useFontFile(const std::string& path) {
    FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()));
}

}  // namespace assetgen
