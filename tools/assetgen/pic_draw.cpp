/*
 * Shared drawing helpers that the picture painters build on: colour arithmetic, path builders,
 * layered strokes and gradient fills on a cairo context, an in-place blur of image surfaces, a
 * bitmap glyph font with its text layout, toy-font captions, a seeded number generator, an
 * explosion painter and shape shortcuts. Colours are Rgb values with channels in 0..1, made mostly
 * through Hex and Mix. Most helpers build a path and fill or stroke it at once, leaving no path
 * behind; FillVertical instead keeps its path, so a caller can stroke the same outline next. Pixel
 * text is built from 1 x 1 squares scaled by a pixel size, while captions use cairo's font
 * selection by family name.
 */
#include "tools/assetgen/pic_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Multiplies each channel by k without clamping, so k above 1 can push channels past 1.
Rgb Scale(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}

// Splits 0xRRGGBB into three bytes over 255, ignoring anything above bit 23; 0xff8000 gives r 1.0,
// g 128/255 ≈ 0.502, b 0.
Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

void SetColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// xy holds points pairs as x0, y0, x1, y1 and so on; points must be at least 1, since xy[0] and
// xy[1] are always read.
void PathPolygon(cairo_t* cr, const double* xy, int32_t points) {
    cairo_move_to(cr, xy[0], xy[1]);
    for (int32_t i = 1; i < points; i += 1) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

// Traces the given half outline, then walks the same points backwards with x negated, giving a
// shape symmetric about x = 0; for (0,-5), (3,0), (0,5) the path runs on through (-0,5), (-3,0),
// (-0,-5) before closing.
void PathMirrored(cairo_t* cr, const double* xy, int32_t points) {
    cairo_move_to(cr, xy[0], xy[1]);
    for (int32_t i = 1; i < points; i += 1) cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    for (int32_t i = points - 1; i >= 0; i -= 1) cairo_line_to(cr, -xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A new sub-path keeps the first arc from being joined by a line to whatever point the path
    // was at; corners then go clockwise from the top right, and r up to half the shorter side
    // keeps the outline simple.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, Pi / 2, Pi);
    cairo_arc(cr, x + r, y + r, r, Pi, 3 * Pi / 2);
    cairo_close_path(cr);
}

// Strokes one path in up to four passes, each preserving the path for the next: with halo above 0
// a faint pass at width + 2 * halo and alpha 0.18, then width + halo at 0.3, then the solid line,
// then a core 0.4 as wide, 60% toward white at 0.85; the last pass clears the path.
void GlowStroke(cairo_t* cr, Rgb color, double width, double halo) {
    // Round joins and caps stay set on the context after the call.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (halo > 0) {
        SetColor(cr, color, 0.18);
        cairo_set_line_width(cr, width + halo * 2);
        cairo_stroke_preserve(cr);
        SetColor(cr, color, 0.3);
        cairo_set_line_width(cr, width + halo);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    SetColor(cr, Mix(color, pal::White, 0.6), 0.85);
    cairo_set_line_width(cr, width * 0.4);
    cairo_stroke(cr);
}

// The gradient runs from y0 to y1 in user space whatever the x, so every shape spanning those rows
// gets the same shading.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The path survives the fill so that a following stroke, such as GlowStroke in the bomb icon,
    // outlines the same shape.
    cairo_fill_preserve(cr);
    // Destroying the pattern right after setting it is fine because the cairo context holds its
    // own reference to its source.
    cairo_pattern_destroy(p);
}

// Radial falloff: full alpha at the centre, 0.55 of it at 40% of the radius and zero at the rim,
// filled over a disc of that radius.
void SoftDot(cairo_t* cr, double x, double y, double radius, Rgb color, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.4, color.r, color.g, color.b, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, radius, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Three box-blur passes per axis approximate a Gaussian; the channels are premultiplied, so blurring them
// alike keeps colours right at soft edges.
void BlurSurface(cairo_surface_t* surface, int32_t radius) {
    // A radius below 1 leaves the surface untouched.
    if (radius < 1) return;
    // Flushing before reading raw pixels and marking dirty afterwards keep cairo's view of the
    // surface in step with the direct edits.
    cairo_surface_flush(surface);
    int32_t w = cairo_image_surface_get_width(surface);
    int32_t h = cairo_image_surface_get_height(surface);
    // The stride is in bytes; dividing by 4 turns it into 32-bit words, since each pixel is read
    // as one word, so the surface must use a 32-bit-per-pixel image format.
    int32_t stride = cairo_image_surface_get_stride(surface) / 4;
    uint32_t* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    // One scratch buffer, four ints per pixel, sized for the longer axis, serves every row and
    // column pass.
    std::vector<int32_t> line(std::max(w, h) * 4);
    // Copies count pixels spaced step words apart into the buffer first, so that writing results
    // back into the surface never disturbs the running sums.
    auto pass = [&](int32_t count, int32_t step, uint32_t* first) {
        for (int32_t i = 0; i < count; i += 1) {
            uint32_t v = first[i * step];
            for (int32_t c = 0; c < 4; c += 1) line[i * 4 + c] = int32_t((v >> (8 * c)) & 0xFF);
        }
        int32_t window = 2 * radius + 1;
        int32_t sum[4] = {0, 0, 0, 0};
        // Primes the sum with the window centred on index 0; positions outside the line add
        // nothing, yet the divisor stays 2 * radius + 1, so the ends fade toward transparent.
        for (int32_t i = -radius; i <= radius; i += 1) {
            if (i < 0 || i >= count) continue;
            for (int32_t c = 0; c < 4; c += 1) sum[c] += line[i * 4 + c];
        }
        for (int32_t i = 0; i < count; i += 1) {
            uint32_t out = 0;
            // Each channel is at most 255, so the truncated averages fit their bytes; with radius
            // 1, pixel 0 becomes (p0 + p1) / 3.
            for (int32_t c = 0; c < 4; c += 1) out |= uint32_t(sum[c] / window) << (8 * c);
            first[i * step] = out;
            // Sliding the window one step drops the pixel at i - radius and adds the one at i +
            // radius + 1, keeping each pass linear in its length.
            int32_t leaving = i - radius, entering = i + radius + 1;
            for (int32_t c = 0; c < 4; c += 1) {
                if (leaving >= 0) sum[c] -= line[leaving * 4 + c];
                if (entering < count) sum[c] += line[entering * 4 + c];
            }
        }
    };
    // Three rounds of all rows followed by all columns.
    for (int32_t round = 0; round < 3; round += 1) {
        for (int32_t y = 0; y < h; y += 1) pass(w, 1, px + y * stride);
        for (int32_t x = 0; x < w; x += 1) pass(h, stride, px + x);
    }
    cairo_surface_mark_dirty(surface);
}

namespace {

// Glyph index order of the glyph font; every glyph is 7 x 11, caps on rows 0 to 8, descenders below.
constexpr int32_t GlyphRows = 11;
// Each glyph is 11 strings of 7 characters, '#' marking a set pixel; the row order must match
// GlyphIndex, and indexes 57 and 58 are blank.
const char* const GlyphData[60][GlyphRows] = {
    {"..###..", ".##.##.", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##", ".......", "......."},  // A
    {"######.", "##...##", "##...##", "######.", "##...##", "##...##", "##...##", "##...##", "######.", ".......", "......."},  // B
    {".#####.", "##...##", "##.....", "##.....", "##.....", "##.....", "##.....", "##...##", ".#####.", ".......", "......."},  // C
    {"#####..", "##..##.", "##...##", "##...##", "##...##", "##...##", "##...##", "##..##.", "#####..", ".......", "......."},  // D
    {"#######", "##.....", "##.....", "##.....", "######.", "##.....", "##.....", "##.....", "#######", ".......", "......."},  // E
    {"#######", "##.....", "##.....", "##.....", "######.", "##.....", "##.....", "##.....", "##.....", ".......", "......."},  // F
    {".#####.", "##...##", "##.....", "##.....", "##.####", "##...##", "##...##", "##...##", ".######", ".......", "......."},  // G
    {"##...##", "##...##", "##...##", "##...##", "#######", "##...##", "##...##", "##...##", "##...##", ".......", "......."},  // H
    {".#####.", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", ".#####.", ".......", "......."},  // I
    {"...####", ".....##", ".....##", ".....##", ".....##", ".....##", "##...##", "##...##", ".#####.", ".......", "......."},  // J
    {"##...##", "##..##.", "##.##..", "####...", "###....", "####...", "##.##..", "##..##.", "##...##", ".......", "......."},  // K
    {"##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "##.....", "#######", ".......", "......."},  // L
    {"##...##", "###.###", "#######", "##.#.##", "##.#.##", "##...##", "##...##", "##...##", "##...##", ".......", "......."},  // M
    {"##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##", "##...##", "##...##", ".......", "......."},  // N
    {".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####.", ".......", "......."},  // O
    {"######.", "##...##", "##...##", "##...##", "######.", "##.....", "##.....", "##.....", "##.....", ".......", "......."},  // P
    {".#####.", "##...##", "##...##", "##...##", "##...##", "##.#.##", "##.####", "##..##.", ".###.##", ".......", "......."},  // Q
    {"######.", "##...##", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##", "##...##", ".......", "......."},  // R
    {".#####.", "##...##", "##.....", ".##....", "..###..", "....##.", ".....##", "##...##", ".#####.", ".......", "......."},  // S
    {"#######", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", ".......", "......."},  // T
    {"##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####.", ".......", "......."},  // U
    {"##...##", "##...##", "##...##", "##...##", "##...##", ".##.##.", ".##.##.", "..###..", "...#...", ".......", "......."},  // V
    {"##...##", "##...##", "##...##", "##...##", "##.#.##", "##.#.##", "#######", "###.###", "##...##", ".......", "......."},  // W
    {"##...##", ".##.##.", ".##.##.", "..###..", "..###..", "..###..", ".##.##.", ".##.##.", "##...##", ".......", "......."},  // X
    {"##...##", "##...##", ".##.##.", "..###..", "..###..", "..###..", "..###..", "..###..", "..###..", ".......", "......."},  // Y
    {"#######", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "##.....", "#######", ".......", "......."},  // Z
    {".#####.", "##...##", "##..###", "##.#.##", "##.#.##", "##.#.##", "###..##", "##...##", ".#####.", ".......", "......."},  // 0
    {"...##..", "..###..", ".####..", "...##..", "...##..", "...##..", "...##..", "...##..", ".######", ".......", "......."},  // 1
    {".#####.", "##...##", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "#######", ".......", "......."},  // 2
    {".#####.", "##...##", ".....##", ".....##", "..####.", ".....##", ".....##", "##...##", ".#####.", ".......", "......."},  // 3
    {"....##.", "...###.", "..####.", ".##.##.", "##..##.", "#######", "....##.", "....##.", "....##.", ".......", "......."},  // 4
    {"#######", "##.....", "##.....", "######.", ".....##", ".....##", ".....##", "##...##", ".#####.", ".......", "......."},  // 5
    {".#####.", "##...##", "##.....", "######.", "##...##", "##...##", "##...##", "##...##", ".#####.", ".......", "......."},  // 6
    {"#######", "##...##", ".....##", "....##.", "...##..", "...##..", "..##...", "..##...", "..##...", ".......", "......."},  // 7
    {".#####.", "##...##", "##...##", "##...##", ".#####.", "##...##", "##...##", "##...##", ".#####.", ".......", "......."},  // 8
    {".#####.", "##...##", "##...##", "##...##", ".######", ".....##", ".....##", "##...##", ".#####.", ".......", "......."},  // 9
    {".###...", "##.##..", "##.##..", ".###...", ".###.##", "##.####", "##..##.", "##.####", ".###.##", ".......", "......."},  // &
    {"##....#", "##...##", "....##.", "...##..", "..##...", ".##....", "##...##", "#....##", ".......", ".......", "......."},  // %
    {".......", "..###..", "..###..", "#######", "#######", "#######", "..###..", "..###..", ".......", ".......", "......."},  // +
    {".......", ".......", ".......", ".......", "#######", "#######", ".......", ".......", ".......", ".......", "......."},  // -
    {"..###..", "..###..", "..###..", "..###..", "..###..", "...#...", ".......", "..###..", "..###..", ".......", "......."},  // !
    {".#####.", "##...##", ".....##", "....##.", "...##..", "..##...", ".......", "..##...", "..##...", ".......", "......."},  // ?
    {"...#...", "..###..", ".##.##.", "##...##", ".......", ".......", ".......", ".......", ".......", ".......", "......."},  // ^
    {"##...##", ".##.##.", "..###..", "#######", "..###..", "#######", "..###..", "..###..", "..###..", ".......", "......."},  // yen
    {".#####.", "##...##", "##.####", "##.#.##", "##.#.##", "##.####", "##.....", "##...##", ".#####.", ".......", "......."},  // @
    {".####..", ".##....", ".##....", ".##....", ".##....", ".##....", ".##....", ".##....", ".####..", ".......", "......."},  // [
    {".......", ".......", "..###..", "..###..", ".......", ".......", "..###..", "..###..", "..##...", ".##....", "......."},  // ;
    {".......", ".......", "..###..", "..###..", ".......", ".......", "..###..", "..###..", ".......", ".......", "......."},  // :
    {"..####.", "....##.", "....##.", "....##.", "....##.", "....##.", "....##.", "....##.", "..####.", ".......", "......."},  // ]
    {".......", ".......", ".......", ".......", ".......", ".......", "..###..", "..###..", "..##...", ".##....", "......."},  // ,
    {".......", ".......", ".......", ".......", ".......", ".......", ".......", "..###..", "..###..", ".......", "......."},  // .
    {"......#", ".....##", "....##.", "...##..", "..##...", ".##....", "##.....", "#......", ".......", ".......", "......."},  // /
    {"#......", "##.....", ".##....", "..##...", "...##..", "....##.", ".....##", "......#", ".......", ".......", "......."},  // backslash
    {".......", ".......", ".#####.", ".....##", ".######", "##...##", "##...##", "##..###", ".###.##", ".......", "......."},  // a
    {".###...", "..##...", "..##...", "..##...", "..##...", "..##...", "..##...", "..##...", "..####.", ".......", "......."},  // l
    {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "#######", "#######"},  // _
    {"...##..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##..", "...##.."},  // |
    {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "......."},  // unused
    {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "......."},  // unused
    {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "......."},  // space
};

int32_t GlyphIndex(char c) {
    // Capitals map to 0..25 and digits to 26..35; '7' gives 26 + 7 = 33.
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    const char* signs = "&%+-!?^";
    const char* hit = std::strchr(signs, c);
    // strchr also matches the terminating NUL, so without the c != 0 test a zero char would give
    // 36 + 7 = 43; '%' is found at offset 1 and gives 37.
    if (c != 0 && hit != nullptr) return 36 + int32_t(hit - signs);
    // Only 'a' and 'l' of the lowercase letters have glyphs; any other character gives -1, which
    // GlyphByIndex turns into null, so DrawPixelText leaves a blank cell there.
    switch (c) {
        case '@': return 44;
        case '[': return 45;
        case ';': return 46;
        case ':': return 47;
        case ']': return 48;
        case ',': return 49;
        case '.': return 50;
        case '/': return 51;
        case '\\': return 52;
        case 'a': return 53;
        case 'l': return 54;
        case '_': return 55;
        case '|': return 56;
        case ' ': return 59;
        default: return -1;
    }
}

// Selects a font by family name through cairo's toy text API; the face stays on the context for
// later text calls.
void SelectFace(cairo_t* cr, Face face) {
    switch (face) {
        case Face::SansBold: cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD); break;
        case Face::Japanese: cairo_select_font_face(cr, "IPAPGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL); break;
    }
}

}  // namespace

const char* const* GlyphByIndex(int32_t index) {
    // Any index outside 0..59 yields null, which DrawPixelGlyph accepts and skips.
    if (index < 0 || index >= 60) return nullptr;
    return GlyphData[index];
}

const char* const* PixelGlyph(char c) {
    return GlyphByIndex(GlyphIndex(c));
}

// Draws one glyph as pixel-sized squares: first a dark shadow one pixel down and right, then the
// glyph itself in a vertical gradient.
void DrawPixelGlyph(cairo_t* cr, const char* const* rows, double x, double y, double pixel, Rgb top, Rgb bottom) {
    if (rows == nullptr) return;
    auto pathPixels = [&](double dx, double dy) {
        for (int32_t r = 0; r < GlyphRows; r += 1) {
            for (int32_t c = 0; c < 7; c += 1) {
                if (rows[r][c] == '#') cairo_rectangle(cr, x + (c + dx) * pixel, y + (r + dy) * pixel, pixel, pixel);
            }
        }
    };
    pathPixels(1, 1);
    cairo_set_source_rgba(cr, 0.0, 0.02, 0.06, 0.85);
    cairo_fill(cr);
    pathPixels(0, 0);
    // The gradient spans the nine cap rows only; descender rows 9 and 10 lie past its end and take
    // the bottom colour, as cairo pads linear gradients by default.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 9 * pixel);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Each character advances 8 pixels, the 7-pixel glyph plus a one-pixel gap: "STAGE" at x 6 with
// pixel 1 puts its glyphs at 6, 14, 22, 30 and 38.
void DrawPixelText(cairo_t* cr, const char* text, double x, double y, double pixel, Rgb top, Rgb bottom) {
    for (int32_t i = 0; text[i] != 0; i += 1) {
        DrawPixelGlyph(cr, PixelGlyph(text[i]), x + i * 8 * pixel, y, pixel, top, bottom);
    }
}

// Width without the last glyph's trailing gap or the shadow column: "QUIT" at pixel 1 measures 4 *
// 8 - 1 = 31, and an empty string gives -pixel.
double PixelTextWidth(const char* text, double pixel) {
    return (double(std::strlen(text)) * 8 - 1) * pixel;
}

// Returns the pen advance rather than the ink extents, and leaves the chosen face and size set on
// the context.
double CaptionWidth(cairo_t* cr, const char* text, double size, Face face) {
    SelectFace(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    return ext.x_advance;
}

// align below 0 puts the text's left end at cx, above 0 its right end, and 0 centres it on cx.
void Caption(cairo_t* cr, const char* text, double cx, double cy, double size, Face face, Rgb top, Rgb bottom,
             int32_t align, double outline) {
    SelectFace(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    double x = cx - ext.x_advance / 2;
    if (align < 0) x = cx;
    if (align > 0) x = cx - ext.x_advance;
    // Centre capitals on cy: the cap height of these faces is about 0.73 of the size.
    double baseline = cy + size * 0.365;
    // Clearing the path first stops the text outline from joining any path left open on the
    // context.
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
    // The dark stroke is twice the outline width and drawn before the fill, so the fill covers its
    // inner half and about outline pixels show around each letter.
    if (outline > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.0, 0.02, 0.06, 0.9);
        cairo_set_line_width(cr, outline * 2);
        cairo_stroke_preserve(cr);
    }
    // The gradient runs from 0.75 of the size above the baseline down to it; at size 11 and cy
    // 118, the baseline is 122.015 and the gradient starts at 113.765.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Fills the rectangle, then strokes all grid lines in one pass at 1 pixel, offset by 0.5 so they
// sit on whole pixels and stay sharp.
void GridGround(cairo_t* cr, double x, double y, double w, double h, double cell, Rgb ground, Rgb line,
                double lineAlpha) {
    SetColor(cr, ground);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    SetColor(cr, line, lineAlpha);
    cairo_set_line_width(cr, 1);
    // Lines start at x and step by cell while below x + w, so there is none on the far edge: w 112
    // with cell 8 gives 14 lines at 0.5 to 104.5; cell must be above 0 for the loops to end.
    for (double gx = x; gx < x + w; gx += cell) {
        cairo_move_to(cr, gx + 0.5, y);
        cairo_line_to(cr, gx + 0.5, y + h);
    }
    for (double gy = y; gy < y + h; gy += cell) {
        cairo_move_to(cr, x, gy + 0.5);
        cairo_line_to(cr, x + w, gy + 0.5);
    }
    cairo_stroke(cr);
}

double Scatter::Next() {
    // A linear congruential step; unsigned arithmetic wraps modulo 2^32, and the same seed always
    // replays the same sequence, so generated pictures repeat from run to run.
    state = state * 1664525u + 1013904223u;
    // Keeps the top 24 bits and divides by 2^24, giving values in [0, 1).
    return double(state >> 8) / double(1u << 24);
}

double Scatter::Range(double lo, double hi) {
    // Uniform in [lo, hi), hi itself never reached.
    return lo + (hi - lo) * Next();
}

// Paints one explosion frame; phase runs 0 to 1 over the burst's life, and one seed gives the same
// layout at every phase, apart from the shift described at the smoke.
void Burst(cairo_t* cr, double cx, double cy, double radius, double phase, Rgb hot, Rgb fire, Rgb smoke,
           uint32_t seed) {
    Scatter rng{seed};
    // Ease-out growth: phase 0.5 gives grow 0.75, so r is radius * (0.4 + 0.45) = 0.85 radius.
    double grow = 1 - (1 - phase) * (1 - phase);  // fast at first, then slowing
    double r = radius * (0.4 + 0.6 * grow);
    // Full strength until phase 0.35, then linear to 0 at phase 1; phase 0.675 gives fade 0.5.
    double fade = phase < 0.35 ? 1.0 : std::max(0.0, 1 - (phase - 0.35) / 0.65);
    // The flames cool along white-hot, fire, embers and smoke as the burst ages.
    Rgb ember = Mix(fire, Rgb{0.55, 0.04, 0.1}, 0.6);
    // Maps h from 0 to 1 over three bands: smoke to ember below 0.4, ember to fire up to 0.7, fire
    // to hot above; h 0.85 lies halfway between fire and hot.
    auto heat = [&](double h) {
        if (h > 0.7) return Mix(fire, hot, (h - 0.7) / 0.3);
        if (h > 0.4) return Mix(ember, fire, (h - 0.4) / 0.3);
        return Mix(smoke, ember, h / 0.4);
    };
    // The smoke that stays behind.
    if (phase > 0.3) {
        // Smoke fades in over the 0.25 of phase after 0.3 and thins as phase nears 1.15; at phase
        // 0.55, a = 0.5 * 1 * 0.6 = 0.3.
        double a = 0.5 * std::min(1.0, (phase - 0.3) * 4) * (1.15 - phase);
        // These seven puffs draw 21 random numbers only when phase is above 0.3, so the fire balls
        // and sparks that follow take different values before and after that phase.
        for (int32_t i = 0; i < 7; i += 1) {
            double ang = i * 2 * Pi / 7 + rng.Range(-0.3, 0.3);
            double d = r * rng.Range(0.3, 0.7);
            SoftDot(cr, cx + d * std::cos(ang), cy + d * std::sin(ang), r * rng.Range(0.4, 0.55), smoke, a);
        }
    }
    // Fire balls: solid hearts in soft halos, hottest in the middle.
    for (int32_t i = 0; i < 9; i += 1) {
        double ang = rng.Range(0, 2 * Pi);
        double d = r * rng.Range(0.0, 0.55) * (0.5 + grow);
        double br = r * rng.Range(0.36, 0.55) * (1.15 - 0.45 * phase);
        // Balls are hotter early and near the centre: d 0 at phase 0 gives h 1, the white-hot end
        // of the ramp.
        double h = (1 - phase) * (1 - 0.5 * d / r);
        Rgb c = heat(h);
        double x = cx + d * std::cos(ang), y = cy + d * std::sin(ang);
        SoftDot(cr, x, y, br * 1.5, c, 0.95 * fade);
        SetColor(cr, Mix(c, hot, 0.25 * (1 - phase)), 0.95 * fade);
        cairo_arc(cr, x, y, br * 0.65, 0, 2 * Pi);
        cairo_fill(cr);
    }
    // The white-hot core of the first frames.
    if (phase < 0.5) {
        double a = 1 - phase / 0.5;
        SoftDot(cr, cx, cy, r * 0.9, hot, a);
        SetColor(cr, pal::White, a);
        cairo_arc(cr, cx, cy, r * 0.3 * (1 - phase), 0, 2 * Pi);
        cairo_fill(cr);
    }
    // Shock ring.
    if (phase < 0.6) {
        double a = (1 - phase / 0.6) * 0.7;
        SetColor(cr, Mix(hot, pal::White, 0.5), a);
        // The ring thins as the burst ages but never below 0.8 units.
        cairo_set_line_width(cr, std::max(0.8, radius * 0.05 * (1 - phase)));
        cairo_arc(cr, cx, cy, radius * (0.45 + 0.6 * grow), 0, 2 * Pi);
        cairo_stroke(cr);
    }
    // Sparks flying out.
    for (int32_t i = 0; i < 8; i += 1) {
        double ang = rng.Range(0, 2 * Pi);
        // Sparks start farther out as the burst grows, and their streaks shorten to nothing as
        // phase reaches 1.
        double d0 = radius * (0.25 + 0.85 * grow) * rng.Range(0.6, 1.0);
        double len = radius * 0.12 * (1 - phase);
        double a = fade * rng.Range(0.7, 1.0);
        SetColor(cr, Mix(hot, pal::White, 0.4), a);
        cairo_set_line_width(cr, std::max(0.8, radius * 0.04));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx + d0 * std::cos(ang), cy + d0 * std::sin(ang));
        cairo_line_to(cr, cx + (d0 + len) * std::cos(ang), cy + (d0 + len) * std::sin(ang));
        cairo_stroke(cr);
    }
}

Rgb HullTop(Rgb c) {
    // Blends a fixed dark colour 32% of the way toward c.
    return Mix(Hex(0x101624), c, 0.32);
}

void Mirrored(cairo_t* cr, Rgb color, const double* xy, int32_t points, double line) {
    // Mirroring leaves y unchanged, so the half outline's top and bottom are the whole shape's,
    // and both go to Shape with the mirrored path.
    double y0 = 1e9, y1 = -1e9;
    for (int32_t i = 0; i < points; i += 1) {
        y0 = std::fmin(y0, xy[2 * i + 1]);
        y1 = std::fmax(y1, xy[2 * i + 1]);
    }
    Shape(cr, color, y0, y1, [&](cairo_t* g) { PathMirrored(g, xy, points); }, line);
}

void Circle(cairo_t* cr, Rgb color, double x, double y, double r, double line) {
    // Passes the circle's vertical extent, y - r to y + r, to Shape together with the path.
    Shape(cr, color, y - r, y + r, [&](cairo_t* g) { cairo_arc(g, x, y, r, 0, 2 * Pi); }, line);
}

void Box(cairo_t* cr, Rgb color, double x, double y, double w, double h, double radius, double line) {
    Shape(cr, color, y, y + h, [&](cairo_t* g) { PathRoundRect(g, x, y, w, h, radius); }, line);
}

// A soft glow of 2.2 r at alpha 0.8, then a solid core of 0.6 r mixed 70% toward white.
void Light(cairo_t* cr, double x, double y, double r, Rgb color) {
    SoftDot(cr, x, y, r * 2.2, color, 0.8);
    SetColor(cr, Mix(color, pal::White, 0.7));
    cairo_arc(cr, x, y, r * 0.6, 0, 2 * Pi);
    cairo_fill(cr);
}

void Line(cairo_t* cr, Rgb color, double alpha, double width, double x0, double y0, double x1, double y1) {
    SetColor(cr, color, alpha);
    cairo_set_line_width(cr, width);
    // The round cap stays set on the context for later strokes.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void CaptionFit(cairo_t* cr, const char* text, double cx, double cy, double size, Face face, Rgb top, Rgb bottom,
                double maxWidth, double outline) {
    // Text wider than maxWidth is squeezed horizontally only, its height kept: width 120 with
    // maxWidth 96 scales x by 0.8.
    double w = CaptionWidth(cr, text, size, face);
    cairo_save(cr);
    // Translating to the centre before scaling makes the squeeze act about cx, so the caption
    // stays centred; save and restore return the context's transform afterwards.
    cairo_translate(cr, cx, cy);
    if (w > maxWidth) cairo_scale(cr, maxWidth / w, 1);
    Caption(cr, text, 0, 0, size, face, top, bottom, 0, outline);
    cairo_restore(cr);
}
