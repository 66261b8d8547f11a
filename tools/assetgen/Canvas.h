// assetgen: the drawing kit every picture is made with (cairo shapes, soft shadows, glossy
// highlights and outlined text through pango with the font the game ships).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
inline Rgb darken(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

// An ARGB32 picture with its drawing context; pixels start fully transparent.
class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
using ImagePtr = std::unique_ptr<Image>;

using PathFn = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0.0);
// A star whose tips and dents are rounded, so it reads as a soft candy rather than a badge.
void softStarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
                  double rotation = 0.0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void circlePath(cairo_t* cr, double cx, double cy, double r);

// Vertical / radial gradient sources.
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, Rgb b,
            double alphaA = 1.0, double alphaB = 1.0);
void radial(cairo_t* cr, double cx, double cy, double r0, double fx, double fy, double r1, Rgb a,
            Rgb b, double alphaA = 1.0, double alphaB = 1.0);

// Blurred copy of the filled path drawn under whatever comes next.
void softShadow(cairo_t* cr, int width, int height, const PathFn& path, double dx, double dy,
                double blur, double alpha, Rgb color = {0, 0, 0});
// Soft light that follows the path's shape, drawn inside it.
void innerGlow(cairo_t* cr, int width, int height, const PathFn& path, double blur, double alpha,
               Rgb color);
// The classic candy shine: a white ellipse fading downwards.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
void sparkle(cairo_t* cr, double cx, double cy, double size, double alpha = 1.0);
void boxBlur(cairo_surface_t* surface, int radius);

struct TextStyle {
    double size = 40;  // font size in pixels
    Rgb top{1, 1, 1};  // fill gradient, top to bottom
    Rgb bottom{1, 1, 1};
    Rgb outline{0.3, 0.1, 0.1};
    double outlineWidth = 0;  // 0: no outline
    double shadow = 0;        // drop-shadow offset, 0 for none
    double shadowAlpha = 0.35;
    bool bold = true;
    double spacing = 0;  // extra letter spacing in pixels
};

struct TextBox {
    double width = 0, height = 0;
};
TextBox measureText(const std::string& text, const TextStyle& style);
// Draws the text centred on (cx, cy), the centre being that of the glyphs' ink.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Shrinks the style's size until the text fits the given width.
TextStyle fitText(const std::string& text, TextStyle style, double maxWidth);

// Paints another picture at (x, y), scaled, optionally rotated about its centre.
void paintImage(cairo_t* cr, const Image& img, double x, double y, double scale = 1.0,
                double alpha = 1.0);

// The font file every text is drawn with; also the file the build ships.
void useFontFile(const std::string& path);

}  // namespace assetgen
