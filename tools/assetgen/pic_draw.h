// Shared drawing kit of the picture generators: canvases and tiles, colours, glowing strokes, soft glows,
// the pixel glyph font and caption text.
#pragma once
#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "assets/manifest.h"

constexpr double Pi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// A picture being painted: its context and the manifest row that fixes its size and tiling.
struct Canvas {
    cairo_t* cr;
    const AssetEntry* entry;
    int32_t width, height;
};

using PaintFn = void (*)(Canvas&);

struct PictureMaker {
    const char* file;
    PaintFn paint;
};

struct PictureGroup {
    const PictureMaker* makers;
    int32_t count;
};

// One table per group of pictures; GeneratePictures looks each manifest picture up by its file name.
extern const PictureGroup CoreHudPictures;
extern const PictureGroup ShipPictures;
extern const PictureGroup FieldPictures;
extern const PictureGroup EnemyPictures;
extern const PictureGroup BossPictures;
extern const PictureGroup TalkPictures;
extern const PictureGroup ScreenPictures;

// Calls paint(cr, index, tileW, tileH) once per tile, row by row, with the origin at the tile's top-left
// corner and drawing clipped to the tile, so nothing spills into a neighbour.
template <typename F>
void ForEachTile(Canvas& c, F&& paint) {
    const AssetEntry& e = *c.entry;
    int32_t count = e.count > 0 ? e.count : 1;
    for (int32_t i = 0; i < count; i += 1) {
        double x = (i % e.columns) * e.tileW;
        double y = (i / e.columns) * e.tileH;
        cairo_save(c.cr);
        cairo_rectangle(c.cr, x, y, e.tileW, e.tileH);
        cairo_clip(c.cr);
        cairo_translate(c.cr, x, y);
        paint(c.cr, i, double(e.tileW), double(e.tileH));
        cairo_restore(c.cr);
    }
}

// Colours.
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb a, double k);
Rgb Hex(uint32_t rgb);
void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

namespace pal {
inline const Rgb White{1.0, 1.0, 1.0};
inline const Rgb Night{0.024, 0.039, 0.078};      // the darkest ground
inline const Rgb Grid{0.07, 0.22, 0.32};          // grid lines of the grounds
inline const Rgb Cyan{0.25, 0.85, 1.0};           // the HUD and A-TYPE
inline const Rgb Violet{0.72, 0.45, 1.0};         // B-TYPE
}  // namespace pal

// Paths.
void PathPolygon(cairo_t* cr, const double* xy, int32_t points);
// A shape symmetric about x = 0 from the right half's outline (x >= 0, listed top to bottom).
void PathMirrored(cairo_t* cr, const double* xy, int32_t points);
void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Strokes the current path as a luminous line: a faint wide halo, the coloured line and a pale core.
// The path is consumed.
void GlowStroke(cairo_t* cr, Rgb color, double width, double halo = 2.5);
// Fills the current path with a vertical gradient from top to bottom colour, keeping the path.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// A round soft light of the given radius: opaque colour at the centre fading to nothing.
void SoftDot(cairo_t* cr, double x, double y, double radius, Rgb color, double alpha = 1.0);

// Draws `draw` into a scratch layer, blurs it by radius and lays it under a sharp second drawing: the
// luminous halo of the vector look. The layer covers the current clip, so tiles glow only inside
// themselves.
void BlurSurface(cairo_surface_t* surface, int32_t radius);
template <typename F>
void Glow(cairo_t* cr, double radius, double strength, F&& draw) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    double corners[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto& p : corners) {
        cairo_user_to_device(cr, &p[0], &p[1]);
        minX = std::fmin(minX, p[0]);
        minY = std::fmin(minY, p[1]);
        maxX = std::fmax(maxX, p[0]);
        maxY = std::fmax(maxY, p[1]);
    }
    int32_t ix = int32_t(std::floor(minX)), iy = int32_t(std::floor(minY));
    int32_t w = int32_t(std::ceil(maxX)) - ix, h = int32_t(std::ceil(maxY)) - iy;
    if (w > 0 && h > 0) {
        cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* g = cairo_create(layer);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_translate(g, -ix, -iy);
        cairo_transform(g, &m);
        draw(g);
        cairo_destroy(g);
        BlurSurface(layer, int32_t(radius + 0.5));
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, layer, ix, iy);
        cairo_paint_with_alpha(cr, strength);
        cairo_restore(cr);
        cairo_surface_destroy(layer);
    }
    draw(cr);
}

// The pixel font of the glyph text: 7 x 11 pixels a glyph in an 8 x 16 cell. Returns the rows of the
// glyph for a character (upper-case letters, digits and the signs of the glyph table), or nullptr.
const char* const* PixelGlyph(char c);
// The rows of glyph `index` of the glyph table (0 to 59), or nullptr.
const char* const* GlyphByIndex(int32_t index);
// Draws one glyph with its top-left pixel at (x, y), one source pixel per `pixel` units, filled with a
// vertical gradient and given a dark rim so it reads on any ground.
void DrawPixelGlyph(cairo_t* cr, const char* const* rows, double x, double y, double pixel, Rgb top, Rgb bottom);
// A line of pixel glyphs, 8 cells apart times `pixel`, starting at (x, y) (top-left of the first cell).
void DrawPixelText(cairo_t* cr, const char* text, double x, double y, double pixel, Rgb top, Rgb bottom);
double PixelTextWidth(const char* text, double pixel);

// Caption text in a smooth bold face, centred on (cx, cy) when align is 0, left-aligned at cx when -1,
// right-aligned when 1. Latin text uses DejaVu Sans Bold, Japanese IPAPGothic.
enum class Face { SansBold, Japanese };
void Caption(cairo_t* cr, const char* text, double cx, double cy, double size, Face face, Rgb top, Rgb bottom,
             int32_t align = 0, double outline = 1.0);
double CaptionWidth(cairo_t* cr, const char* text, double size, Face face);

// Dark ground with a fine grid, covering the rectangle: the simulator's floor.
void GridGround(cairo_t* cr, double x, double y, double w, double h, double cell, Rgb ground, Rgb line,
                double lineAlpha);

// A small fixed-seed generator for scattered details (sparks, debris, noise): the same seed always gives
// the same picture.
struct Scatter {
    uint32_t state;
    double Next();                        // 0 to 1
    double Range(double lo, double hi);   // lo to hi
};

// One frame of an explosion centred on (cx, cy): phase 0 is the first flash, 1 the last wisp of smoke.
// hot is the core's colour, fire the flames', smoke the ring of smoke that remains; seed varies the debris.
void Burst(cairo_t* cr, double cx, double cy, double radius, double phase, Rgb hot, Rgb fire, Rgb smoke,
           uint32_t seed);

// ---- Hulls of ships, enemies and bosses --------------------------------------------------------------

// The dark tinted top of a hull whose outline is `c`; hulls fade to near black at the bottom.
Rgb HullTop(Rgb c);
// Fills the path that `path` makes with the hull gradient and outlines it in `color` with a blurred
// halo: the way every machine in the game is drawn.
template <typename F>
void Shape(cairo_t* cr, Rgb color, double y0, double y1, F&& path, double line = 1.0) {
    auto draw = [&](cairo_t* g) {
        path(g);
        FillVertical(g, y0, y1, HullTop(color), Rgb{0.02, 0.027, 0.055});
        GlowStroke(g, color, line, 0.0);
    };
    Glow(cr, 1.5, 0.85, draw);
}
// A hull symmetric about x = 0 from its right half's outline.
void Mirrored(cairo_t* cr, Rgb color, const double* xy, int32_t points, double line = 1.0);
void Circle(cairo_t* cr, Rgb color, double x, double y, double r, double line = 1.0);
void Box(cairo_t* cr, Rgb color, double x, double y, double w, double h, double radius, double line = 1.0);
// A small lamp: a soft halo in `color` with a pale centre.
void Light(cairo_t* cr, double x, double y, double r, Rgb color);
void Line(cairo_t* cr, Rgb color, double alpha, double width, double x0, double y0, double x1, double y1);

// Caption squeezed horizontally when it would be wider than maxWidth.
void CaptionFit(cairo_t* cr, const char* text, double cx, double cy, double size, Face face, Rgb top, Rgb bottom,
                double maxWidth, double outline = 1.0);
