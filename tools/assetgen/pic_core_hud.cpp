// Pictures every scene shares: the window icon, the two wipes, the HUD digits and stock icons, the frame
// right of the field, the pause menu and the glyph font.
#include <cmath>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

const Rgb GlyphTop = Hex(0xffffff);
const Rgb GlyphBottom = Hex(0x86e4ff);

void PaintIcon(Canvas& c) {
    cairo_t* cr = c.cr;
    double r = c.width / 2.0;
    cairo_arc(cr, r, r, r - 1, 0, 2 * Pi);
    cairo_save(cr);
    cairo_clip(cr);
    GridGround(cr, 0, 0, c.width, c.height, 8, pal::Night, pal::Grid, 0.9);
    cairo_restore(cr);
    auto ring = [&](cairo_t* g) {
        cairo_arc(g, r, r, r - 3, 0, 2 * Pi);
        GlowStroke(g, pal::Cyan, 2.0, 0.0);
    };
    Glow(cr, 3, 1.0, ring);
    cairo_save(cr);
    cairo_translate(cr, r, r + 1);
    cairo_scale(cr, c.width / 40.0, c.width / 40.0);
    DrawPlayerShip(cr, 0, 0, false);
    cairo_restore(cr);
}

// The wipe band: opaque night with grid, a chevron edge of light, and a soft fade beyond the edge.
// dir +1 puts the edge on the right (wipe-in), -1 on the left (wipe-out).
void PaintWipe(Canvas& c, int32_t dir) {
    cairo_t* cr = c.cr;
    double w = c.width, h = c.height;
    if (dir < 0) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    auto edge = [&](double y) { return 488 - 10 * std::abs(y - 8) / 8; };
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, edge(0), 0);
    cairo_line_to(cr, edge(8), 8);
    cairo_line_to(cr, edge(16), 16);
    cairo_line_to(cr, 0, 16);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    GridGround(cr, 0, 0, w, h, 16, pal::Night, pal::Grid, 0.7);
    // A band of colour along the edge hints at the motion.
    cairo_pattern_t* band = cairo_pattern_create_linear(edge(0) - 90, 0, edge(0), 0);
    cairo_pattern_add_color_stop_rgba(band, 0, 0.1, 0.6, 0.9, 0);
    cairo_pattern_add_color_stop_rgba(band, 1, 0.1, 0.6, 0.9, 0.35);
    cairo_set_source(cr, band);
    cairo_paint(cr);
    cairo_pattern_destroy(band);
    cairo_restore(cr);
    // The soft glow beyond the edge.
    for (int32_t k = 1; k <= 14; k += 1) {
        cairo_move_to(cr, edge(0) + k * 2 - 2, 0);
        cairo_line_to(cr, edge(8) + k * 2 - 2, 8);
        cairo_line_to(cr, edge(16) + k * 2 - 2, 16);
        cairo_line_to(cr, edge(16) + k * 2, 16);
        cairo_line_to(cr, edge(8) + k * 2, 8);
        cairo_line_to(cr, edge(0) + k * 2, 0);
        cairo_close_path(cr);
        SetColor(cr, pal::Cyan, 0.45 * (1 - k / 15.0));
        cairo_fill(cr);
    }
    cairo_move_to(cr, edge(0), 0);
    cairo_line_to(cr, edge(8), 8);
    cairo_line_to(cr, edge(16), 16);
    SetColor(cr, Mix(pal::Cyan, pal::White, 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintFadeIn(Canvas& c) {
    PaintWipe(c, 1);
}

void PaintFadeOut(Canvas& c) {
    PaintWipe(c, -1);
}

// The small pixel font of the HUD's row labels: 5 x 7 pixels a letter, 6 apart. Drawn pixel for pixel,
// they stay as sharp as the digits beside them when the frame is doubled on screen.
struct SmallLetter {
    char letter;
    const char* rows[7];
};
constexpr SmallLetter SmallLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
};

// A label of small letters with its top-left pixel at (x, y): a dark shadow one pixel down and right,
// then the letters in a vertical gradient.
void SmallLabel(cairo_t* cr, const char* text, double x, double y, Rgb top, Rgb bottom) {
    auto pathLetters = [&](double dx, double dy) {
        for (int32_t i = 0; text[i] != 0; i += 1) {
            for (const SmallLetter& l : SmallLetters) {
                if (l.letter != text[i]) continue;
                for (int32_t r = 0; r < 7; r += 1) {
                    for (int32_t k = 0; k < 5; k += 1) {
                        if (l.rows[r][k] == '#') cairo_rectangle(cr, x + 6 * i + k + dx, y + r + dy, 1, 1);
                    }
                }
            }
        }
    };
    pathLetters(1, 1);
    cairo_set_source_rgba(cr, 0.0, 0.02, 0.06, 0.9);
    cairo_fill(cr);
    pathLetters(0, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 7);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The number tiles: light digits of one-pixel strokes, 6 x 9 in columns 1 to 6 of their 8 x 16 tile,
// with no dark rim. Neighbouring digits keep a two-pixel gap, and where the big "100%" pop-ups of a
// wave stack up, each label's thin strokes show through the others instead of being blotted out.
// The dash is short and sits at the tile's left (columns 0 to 3): in the second loop's stage label
// "2-1" it lies as far from the "2" as from the "1".
constexpr int32_t DigitRows = 9;
const char* const LightDigits[11][DigitRows] = {
    {".####.", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", ".####."},  // 0
    {"...#..", "..##..", ".#.#..", "...#..", "...#..", "...#..", "...#..", "...#..", "######"},  // 1
    {".####.", "#....#", ".....#", ".....#", "....#.", "...#..", "..#...", ".#....", "######"},  // 2
    {".####.", "#....#", ".....#", ".....#", "..###.", ".....#", ".....#", "#....#", ".####."},  // 3
    {"....#.", "...##.", "..#.#.", ".#..#.", "#...#.", "######", "....#.", "....#.", "....#."},  // 4
    {"######", "#.....", "#.....", "#####.", ".....#", ".....#", ".....#", "#....#", ".####."},  // 5
    {".####.", "#....#", "#.....", "#.....", "#####.", "#....#", "#....#", "#....#", ".####."},  // 6
    {"######", "#....#", ".....#", "....#.", "...#..", "...#..", "..#...", "..#...", "..#..."},  // 7
    {".####.", "#....#", "#....#", "#....#", ".####.", "#....#", "#....#", "#....#", ".####."},  // 8
    {".####.", "#....#", "#....#", "#....#", ".#####", ".....#", ".....#", "#....#", ".####."},  // 9
    {".#...#", "#.#.#.", ".#..#.", "...#..", "...#..", "..#...", ".#..#.", ".#.#.#", "#...#."},  // %
};

void PaintNumber(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        const double top = 3;
        if (i == 10) {
            cairo_rectangle(cr, 0, top + 4, 4, 1);
        } else {
            const char* const* rows = LightDigits[i == 11 ? 10 : i];
            for (int32_t r = 0; r < DigitRows; r += 1) {
                for (int32_t k = 0; k < 6; k += 1) {
                    if (rows[r][k] == '#') cairo_rectangle(cr, 1 + k, top + r, 1, 1);
                }
            }
        }
        // The percent sign, seen only in the pop-ups, is cool white: where labels overlap, each one's
        // end stands out among the warm digits.
        Rgb high = i == 11 ? Hex(0xf4feff) : Hex(0xfffae0), low = i == 11 ? Hex(0x70d8ff) : Hex(0xffb84d);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + DigitRows);
        cairo_pattern_add_color_stop_rgb(p, 0, high.r, high.g, high.b);
        cairo_pattern_add_color_stop_rgb(p, 1, low.r, low.g, low.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
}

}  // namespace

void DrawBombIcon(cairo_t* cr, double cx, double cy, double r) {
    auto ball = [&](cairo_t* g) {
        cairo_arc(g, cx, cy + r * 0.12, r * 0.78, 0, 2 * Pi);
        FillVertical(g, cy - r, cy + r, Hex(0x3050a0), Hex(0x0a1030));
        GlowStroke(g, Hex(0x70b0ff), r * 0.12, 0.0);
    };
    Glow(cr, 1, 0.8, ball);
    SetColor(cr, Hex(0xb0d0ff));
    cairo_set_line_width(cr, r * 0.14);
    cairo_move_to(cr, cx + r * 0.3, cy - r * 0.55);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.85);
    cairo_stroke(cr);
    SoftDot(cr, cx + r * 0.6, cy - r * 0.9, r * 0.35, Hex(0xffe070), 1);
    Caption(cr, "B", cx, cy + r * 0.15, r * 0.95, Face::SansBold, pal::White, Hex(0xa0d0ff), 0, 0);
}

namespace {

void PaintStock(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        if (i == 0) {
            DrawBombIcon(cr, w / 2, h / 2, 7);
        } else {
            cairo_translate(cr, w / 2, h / 2);
            cairo_scale(cr, 0.5, 0.5);
            DrawPlayerShip(cr, i - 1, 0, false);
        }
    });
}

// Frame right of the field. Screen x 416 to 640 is source x 0 to 112: the stage number sits at 60..88,
// y 8..24; the score ends at x 112, y 32..48; life icons at y 48..64 from x 32, bombs at y 64..80 across
// the whole width once there are seven; the talk panel covers y 80..176, the face monitor is x 48..96,
// y 176..224, and "DEMO PLAY" is x 36..108, y 227..239.
void PaintWindow(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.width, h = c.height;
    GridGround(cr, 0, 0, w, h, 8, Hex(0x050914), Hex(0x0c2436), 0.8);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.1, 0.5, 0.8, 0.18);
    cairo_pattern_add_color_stop_rgba(shade, 0.3, 0.1, 0.5, 0.8, 0.0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    // Section rules.
    auto rule = [&](double y) {
        cairo_move_to(cr, 4, y + 0.5);
        cairo_line_to(cr, w - 2, y + 0.5);
        SetColor(cr, pal::Cyan, 0.45);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
    rule(27);
    rule(45);
    rule(81);
    rule(169);
    Rgb capTop = Hex(0xa0f0ff), capBottom = Hex(0x3090c0);
    DrawPixelText(cr, "STAGE", 6, 10, 1, capTop, capBottom);
    // The three row labels alike, in the small pixel font and the same light colours. Seven bombs fill
    // their row from edge to edge, so LIFE and BOMB stand one above the other left of the life icons
    // (five at most, from x 32), BOMB right above its row.
    Rgb labelTop = Hex(0xe0faff), labelBottom = Hex(0x70d0f4);
    SmallLabel(cr, "SCORE", 4, 31, labelTop, labelBottom);
    SmallLabel(cr, "LIFE", 4, 47, labelTop, labelBottom);
    SmallLabel(cr, "BOMB", 4, 56, labelTop, labelBottom);
    // Standby screen of the talk area, hidden by the panel while an operator talks.
    Caption(cr, "TRENOVA", w / 2, 118, 11, Face::SansBold, Hex(0x1c4a66), Hex(0x10304a), 0, 0);
    Caption(cr, "FLIGHT TRAINING SIM", w / 2, 132, 6, Face::SansBold, Hex(0x1c4a66), Hex(0x10304a), 0, 0);
    // Radio monitor around the face. Its frame hugs the face's lower edge: the "DEMO PLAY" caption runs
    // beneath it from y 227.
    double fx = 48, fy = 176, fs = 48;
    SetColor(cr, Hex(0x02050c));
    cairo_rectangle(cr, fx - 2, fy - 2, fs + 4, fs + 3);
    cairo_fill(cr);
    auto frame = [&](cairo_t* g) {
        PathRoundRect(g, fx - 3.5, fy - 3.5, fs + 7, fs + 4.5, 2);
        GlowStroke(g, pal::Cyan, 1.0, 0.0);
    };
    Glow(cr, 2, 0.8, frame);
    SmallLabel(cr, "COMM", 13, 183, capTop, capBottom);
    for (int32_t k = 0; k < 4; k += 1) {
        SetColor(cr, pal::Cyan, 0.25 + 0.15 * k);
        cairo_rectangle(cr, 10 + k * 7, 220 - k * 4, 4, 6 + k * 4);
        cairo_fill(cr);
    }
    // The field's edge on the left.
    auto border = [&](cairo_t* g) {
        cairo_move_to(g, 1, 0);
        cairo_line_to(g, 1, h);
        GlowStroke(g, pal::Cyan, 1.2, 0.0);
    };
    Glow(cr, 2, 1.0, border);
}

void PaintPause1(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double) {
        const char* texts[6] = {"RESUME", "QUIT", "PAUSE", "CONTINUE", "CONTINUE?", "MESSAGE WAIT"};
        if (i == 6) {
            // The hint lies along the field's bottom edge, where the ship starts: in the small letters and
            // towards the tile's right end (screen x 288 to 412), clear of the ship's right option, and
            // four pixels short of the HUD's border, as the HUD's own labels stand beyond it.
            SmallLabel(cr, "PRESS", 28, 4, GlyphTop, GlyphBottom);
            SmallLabel(cr, "PAUSE", 61, 4, GlyphTop, GlyphBottom);
            return;
        }
        Rgb top = GlyphTop, bottom = GlyphBottom;
        if (i == 2 || i == 4 || i == 5) {
            top = Hex(0xfff0c0);
            bottom = Hex(0xffa030);
        }
        double tw = PixelTextWidth(texts[i], 1);
        DrawPixelText(cr, texts[i], std::floor((w - tw) / 2), 3, 1, top, bottom);
    });
}

void PaintPause2(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_set_source_rgba(cr, 0.0, 0.015, 0.05, 0.92);
    cairo_paint(cr);
    for (int32_t y = 0; y < c.height; y += 2) {
        cairo_set_source_rgba(cr, 0.05, 0.18, 0.3, 0.35);
        cairo_rectangle(cr, 0, y, c.width, 1);
        cairo_fill(cr);
    }
}

void PaintAlphabet(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        DrawPixelGlyph(cr, GlyphByIndex(i), 0, 3, 1, GlyphTop, GlyphBottom);
    });
}

const PictureMaker Makers[] = {
    {"picture/icon.png", PaintIcon},         {"picture/fadein.png", PaintFadeIn},
    {"picture/fadeout.png", PaintFadeOut},   {"picture/number.png", PaintNumber},
    {"picture/stock.png", PaintStock},       {"picture/window.png", PaintWindow},
    {"picture/pause1.png", PaintPause1},     {"picture/pause2.png", PaintPause2},
    {"picture/alphabet.png", PaintAlphabet},
};

}  // namespace

const PictureGroup CoreHudPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
