// Pictures of the front-end screens: main menu, mission select, player select, ending, result, ranking,
// options and dictionary.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

const Rgb CapTop = Hex(0xffffff);
const Rgb CapBottom = Hex(0x86e4ff);
const Rgb Dim = Hex(0x5a7a90);
const Rgb LevelColor[3] = {Hex(0x60e070), Hex(0xff8a30), Hex(0xff5050)};

void Rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double alpha = 1.0) {
    SetColor(cr, c, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A frame of glowing lines around the rectangle.
void GlowFrame(cairo_t* cr, double x, double y, double w, double h, Rgb c, double width = 1.0) {
    auto frame = [&](cairo_t* g) {
        cairo_rectangle(g, x, y, w, h);
        GlowStroke(g, c, width, 0.0);
    };
    Glow(cr, 2, 0.9, frame);
}

// Ticks in the four corners of a full-screen frame.
void CornerTicks(cairo_t* cr, double w, double h) {
    for (int32_t k = 0; k < 4; k += 1) {
        double x = (k % 2) ? w - 9 : 1, y = (k / 2) ? h - 2 : 1;
        Rect(cr, x, y, 8, 1, pal::Cyan, 0.8);
        Rect(cr, (k % 2) ? w - 2 : 1, (k / 2) ? h - 9 : 1, 1, 8, pal::Cyan, 0.8);
    }
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.03, 0.09, 0.18, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.01, 0.03, 0.08, alpha);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Triangle(cairo_t* cr, double cx, double cy, double size, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    auto tri = [&](cairo_t* g) {
        cairo_move_to(g, size, 0);
        cairo_line_to(g, -size * 0.6, -size * 0.8);
        cairo_line_to(g, -size * 0.6, size * 0.8);
        cairo_close_path(g);
        SetColor(g, c);
        cairo_fill_preserve(g);
        SetColor(g, Mix(c, pal::White, 0.6));
        cairo_set_line_width(g, 0.8);
        cairo_stroke(g);
    };
    Glow(cr, 1.5, 0.9, tri);
    cairo_restore(cr);
}

// ---- Main menu -------------------------------------------------------------------------------------------

void MenuItem(cairo_t* cr, const char* label, int32_t icon) {
    // A slanted plate with an icon and the item's name.
    auto plate = [&](cairo_t* g) {
        cairo_move_to(g, 6, 3);
        cairo_line_to(g, 70, 3);
        cairo_line_to(g, 66, 21);
        cairo_line_to(g, 2, 21);
        cairo_close_path(g);
        FillVertical(g, 3, 21, Hex(0x0c2a44), Hex(0x040c18));
        GlowStroke(g, pal::Cyan, 1.0, 0.0);
    };
    Glow(cr, 1.5, 0.8, plate);
    double ix = 13, iy = 12;
    switch (icon) {
        case 0: Triangle(cr, ix, iy, 4.5, 0, pal::Cyan); break;
        case 1: Triangle(cr, ix, iy, 4.5, -Pi / 2, pal::Violet); break;
        case 2:
            for (int32_t k = 0; k < 3; k += 1) Rect(cr, ix - 4 + k * 3, iy + 3 - k * 3, 2, 2 + k * 3, Hex(0xffd060));
            break;
        case 3:
            Rect(cr, ix - 4, iy - 4, 8, 8, Hex(0x60e070), 0.9);
            Rect(cr, ix - 2, iy - 2, 4, 1, Hex(0x0c2a44));
            Rect(cr, ix - 2, iy + 1, 4, 1, Hex(0x0c2a44));
            break;
        case 4:
            SetColor(cr, Hex(0xc0c8d0));
            cairo_set_line_width(cr, 2);
            cairo_arc(cr, ix, iy, 3.5, 0, 2 * Pi);
            cairo_stroke(cr);
            break;
        default:
            SetColor(cr, Hex(0xff6060));
            cairo_set_line_width(cr, 1.6);
            cairo_move_to(cr, ix - 3.5, iy - 3.5);
            cairo_line_to(cr, ix + 3.5, iy + 3.5);
            cairo_move_to(cr, ix + 3.5, iy - 3.5);
            cairo_line_to(cr, ix - 3.5, iy + 3.5);
            cairo_stroke(cr);
            break;
    }
    CaptionFit(cr, label, 42, 12, 10, Face::SansBold, CapTop, CapBottom, 46, 0.9);
}

// The title across three tiles: the source picture is 216 px wide and each tile draws its third.
void Title(cairo_t* cr, int32_t part, bool flicker) {
    cairo_save(cr);
    cairo_translate(cr, -72.0 * part, 0);
    Rgb top = pal::White;
    Rgb bottom = flicker ? Hex(0xff60c0) : Hex(0x40c8ff);
    cairo_save(cr);
    cairo_translate(cr, 108, 12);
    cairo_scale(cr, 1.25, 1);
    if (flicker) cairo_translate(cr, 1.5, 0);
    auto text = [&](cairo_t* g) {
        // The Japanese face has no bold, so the letters are thickened by stroking them in their own colour.
        cairo_select_font_face(g, "IPAPGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(g, 21);
        cairo_text_extents_t ext;
        cairo_text_extents(g, "弾幕トレノヴァ", &ext);
        cairo_move_to(g, -ext.x_advance / 2, 7.5);
        cairo_text_path(g, "弾幕トレノヴァ");
        cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(g, 0.0, 0.02, 0.06, 0.9);
        cairo_set_line_width(g, 3.2);
        cairo_stroke_preserve(g);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -8, 0, 8);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(g, p);
        cairo_set_line_width(g, 0.9);
        cairo_stroke_preserve(g);
        cairo_fill(g);
        cairo_pattern_destroy(p);
    };
    Glow(cr, 2.5, 1.0, text);
    cairo_restore(cr);
    if (flicker) {
        for (double y = 2; y < 24; y += 5) Rect(cr, 0, y, 216, 1, Hex(0xff60c0), 0.45);
    }
    cairo_restore(cr);
}

void Emblem(cairo_t* cr, bool flicker) {
    // Seen at scale 4 and cut by the screen's right edge beyond 62 px: pixel lettering with a swoosh.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Rgb top = flicker ? Hex(0xfff0ff) : Hex(0xffffff);
    Rgb bottom = flicker ? Hex(0xff50c0) : Hex(0x30b8ff);
    DrawPixelText(cr, "TRENOVA", 3, 3, 1, top, bottom);
    Rect(cr, 2, 16, 60, 1, bottom);
    Rect(cr, 10, 18, 52, 1, bottom, 0.6);
    Rect(cr, 20, 20, 42, 1, bottom, 0.35);
    Rect(cr, 0, 1, 1, 13, bottom, 0.8);
}

void PaintMenuIcon(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        const char* items[6] = {"MISSION", "SUB GAME", "RANKING", "DICTIONARY", "OPTION", "EXIT"};
        if (i < 6) MenuItem(cr, items[i], i);
        else if (i < 9) Title(cr, i - 6, false);
        else if (i < 12) Title(cr, i - 9, true);
        else if (i == 13) Emblem(cr, false);
        else if (i == 14) Emblem(cr, true);
    });
}

void PaintMenuTile(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        Rgb line = Hex(0x1a5a80);
        switch (i) {
            case 0:
                Rect(cr, 0, 0, 16, 16, Hex(0x050b18));
                Rect(cr, 0, 0, 16, 1, Hex(0x0c2034));
                Rect(cr, 0, 0, 1, 16, Hex(0x0c2034));
                break;
            case 2:  // top right of the 32 px pattern: a plus
                Rect(cr, 7, 3, 2, 10, line, 0.7);
                Rect(cr, 3, 7, 10, 2, line, 0.7);
                break;
            case 3:  // bottom left: a small hollow square
                SetColor(cr, line, 0.7);
                cairo_set_line_width(cr, 1);
                cairo_rectangle(cr, 4.5, 4.5, 7, 7);
                cairo_stroke(cr);
                break;
            case 4:  // bottom right: a diagonal dash
                SetColor(cr, line, 0.55);
                cairo_set_line_width(cr, 1.5);
                cairo_move_to(cr, 3, 13);
                cairo_line_to(cr, 13, 3);
                cairo_stroke(cr);
                break;
            case 5:  // bottom border
                Rect(cr, 0, 0, 16, 16, Hex(0x040a14));
                Rect(cr, 0, 1, 16, 1, pal::Cyan, 0.9);
                Rect(cr, 0, 2, 16, 2, pal::Cyan, 0.3);
                Rect(cr, 0, 6, 16, 1, Hex(0x1a5a80), 0.6);
                break;
            default:
                break;
        }
    });
}

void PaintMenuType(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        int32_t type = i / 3, frame = i % 3;
        Rgb col = ShipColor(type);
        // A glowing pad under the ship.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2 + 44);
        cairo_scale(cr, 1, 0.3);
        SoftDot(cr, 0, 0, 52, col, frame == 0 ? 0.5 : 0.25);
        cairo_arc(cr, 0, 0, 46, 0, 2 * Pi);
        cairo_restore(cr);
        SetColor(cr, col, frame == 0 ? 0.9 : 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_push_group(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2 + (frame == 2 ? 2 : 0), h / 2 - 4);
        cairo_scale(cr, 3.4, 3.4);
        DrawPlayerShip(cr, type, 0, false);
        cairo_restore(cr);
        if (frame > 0) {
            // The hologram: scan lines cut through the ship, stronger in the glitch frame.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            for (double y = frame == 1 ? 0 : 1; y < h; y += 3) {
                SetColor(cr, pal::White, frame == 1 ? 0.45 : 0.7);
                cairo_rectangle(cr, 0, y, w, 1);
                cairo_fill(cr);
            }
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            SetColor(cr, col, frame == 1 ? 0.25 : 0.45);
            cairo_paint(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, frame == 0 ? 1.0 : 0.8);
    });
}

// ---- Mission select ---------------------------------------------------------------------------------------

// Shared by the tiles of the mission select, the result screen, the ranking, the options and the
// dictionary: a fill tile, and pieces that draw a line along one side.
void EdgeLine(cairo_t* cr, int32_t side, Rgb c) {
    // side 0 left, 1 right, 2 top, 3 bottom.
    double x = side == 1 ? 13 : 1, y = side == 3 ? 13 : 1;
    bool vertical = side < 2;
    Rect(cr, vertical ? x : 0, vertical ? 0 : y, vertical ? 2 : 16, vertical ? 16 : 2, c);
    Rect(cr, vertical ? (side == 0 ? x + 2 : x - 2) : 0, vertical ? 0 : (side == 2 ? y + 2 : y - 2),
         vertical ? 2 : 16, vertical ? 16 : 2, c, 0.3);
}

void WindowFill(cairo_t* cr) {
    Rect(cr, 0, 0, 16, 16, Hex(0x061022));
    Rect(cr, 0, 15, 16, 1, Hex(0x0a1a30));
}

// A column line broken into dashes across the tile's row boundaries (rows 14 to 1 of the
// 16), one pixel wide at column x. Glyph text lies in rows 3 to 12 of the tiles it shares
// a row with (the captions of these screens stand on the 32-pixel cells of their lines), so a
// column that runs through a caption passes between its letters' rows and never over them.
void ColumnDashes(cairo_t* cr, double x, Rgb c, double alpha) {
    Rect(cr, x, 0, 1, 2, c, alpha);
    Rect(cr, x, 14, 1, 2, c, alpha);
}

void CursorPiece(cairo_t* cr, int32_t piece) {
    // 0 left cap, 1 fill, 2 right cap: a bright translucent bar. Its lines run on rows 1 and 15, just
    // outside the glyph text the bar lies over (rows 3 to 14 with its shadow), and the caps mark the
    // bar's ends with white corner points on those rows only: a two-digit mission number starts on
    // the cap's very first column, so nothing of the cap goes down beside its letters.
    Rgb edge = Mix(pal::Cyan, pal::White, 0.5);
    Rect(cr, 0, 2, 16, 13, pal::Cyan, 0.26);
    Rect(cr, 0, 1, 16, 1, edge);
    Rect(cr, 0, 15, 16, 1, edge);
    if (piece == 1) return;
    double x = piece == 0 ? 0 : 14;
    Rect(cr, x, 1, 2, 1, pal::White);
    Rect(cr, x, 15, 2, 1, pal::White);
}

// Background motifs of the three levels, one 32 px block cut into its three used quarters.
void LevelMotif(cairo_t* cr, int32_t level, int32_t quarter) {
    Rgb c = Scale(LevelColor[level], 0.35);
    cairo_save(cr);
    // quarter 0 bottom-left, 1 top-right, 2 bottom-right of the block.
    double ox = quarter == 0 ? 0 : 16, oy = quarter == 1 ? 0 : 16;
    cairo_translate(cr, -ox, -oy);
    SetColor(cr, c, 0.9);
    cairo_set_line_width(cr, 1.5);
    if (level == 0) {
        // Chevrons pointing down-right, the way the pattern drifts.
        cairo_move_to(cr, 4, 20);
        cairo_line_to(cr, 12, 28);
        cairo_line_to(cr, 4, 36);
        cairo_move_to(cr, 20, 4);
        cairo_line_to(cr, 28, 12);
        cairo_line_to(cr, 20, 20);
        cairo_move_to(cr, 20, 20);
        cairo_line_to(cr, 28, 28);
        cairo_stroke(cr);
    } else if (level == 1) {
        cairo_arc(cr, 8, 24, 4, 0, 2 * Pi);
        cairo_stroke(cr);
        cairo_arc(cr, 24, 8, 4, 0, 2 * Pi);
        cairo_stroke(cr);
        cairo_rectangle(cr, 20, 20, 8, 8);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, 2, 30);
        cairo_line_to(cr, 14, 18);
        cairo_move_to(cr, 18, 14);
        cairo_line_to(cr, 30, 2);
        cairo_move_to(cr, 18, 30);
        cairo_line_to(cr, 30, 18);
        cairo_stroke(cr);
        Rect(cr, 23, 23, 2, 2, LevelColor[2], 0.5);
    }
    cairo_restore(cr);
}

void PaintStageSelectTile(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        if (i <= 2) {
            CursorPiece(cr, i);
        } else if (i <= 4) {
            Triangle(cr, 8, 8, 5.5, (i % 2 == 1) ? Pi : 0, Hex(0xffd060));
        } else if (i <= 6) {
            // The ship arrows sit in the top half of their tiles, on the inner side, beside the icons:
            // the sub-menu's window covers the lower half and the briefing face ends at the right one's
            // middle column.
            cairo_rectangle(cr, i == 5 ? 8 : 0, 0, 8, 8);
            cairo_clip(cr);
            Triangle(cr, i == 5 ? 13 : 3, 4, 3, i == 5 ? Pi : 0, pal::Cyan);
        } else if (i == 7) {
            WindowFill(cr);
        } else if (i <= 11) {
            EdgeLine(cr, i - 8, pal::Cyan);
        } else if (i == 12) {
            // Clear mark: a check in a ring.
            auto mark = [&](cairo_t* g) {
                cairo_arc(g, 8, 8, 6, 0, 2 * Pi);
                GlowStroke(g, Hex(0xffd060), 1.0, 0.0);
                cairo_move_to(g, 4.5, 8);
                cairo_line_to(g, 7, 10.5);
                cairo_line_to(g, 11.5, 5);
                GlowStroke(g, Hex(0xffffff), 1.4, 0.0);
            };
            Glow(cr, 1.5, 1.0, mark);
        } else if (i <= 21) {
            int32_t k = i - 13;
            LevelMotif(cr, k / 3, k % 3);
        } else if (i == 22) {
            // The briefing's next-page marker: a small point in the tile's lower half, on the
            // window's bottom edge, below the fourth line's letters (they end on the tile's row 6).
            Triangle(cr, 8, 11.5, 3.5, Pi / 2, pal::White);
        }
    });
}

// The ship icons are badges in the top half of their tiles, A-TYPE's towards the right of its tile and
// B-TYPE's towards the left, so that the sub-menu's window (from screen y 112) never covers them and the
// ship arrows keep their own columns beside them.
void PaintSimType(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        int32_t type = i % 2;
        bool lit = i < 2;
        Rgb col = lit ? ShipColor(type) : Hex(0x4a5668);
        double x = type == 0 ? 9 : 1, y = 0, bw = 22, bh = 16;
        cairo_rectangle(cr, 0, 0, 32, 16);
        cairo_clip(cr);
        Rect(cr, x, y, bw, bh, lit ? Scale(col, 0.22) : Hex(0x080c14));
        if (lit) {
            auto frame = [&](cairo_t* g) {
                cairo_rectangle(g, x + 0.5, y + 0.5, bw - 1, bh - 1);
                GlowStroke(g, col, 1.0, 0.0);
            };
            Glow(cr, 1, 0.8, frame);
        } else {
            SetColor(cr, col, 0.8);
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, x + 0.5, y + 0.5, bw - 1, bh - 1);
            cairo_stroke(cr);
        }
        cairo_save(cr);
        cairo_translate(cr, x + 6.5, y + bh / 2);
        cairo_scale(cr, 0.42, 0.42);
        DrawPlayerShip(cr, type, 0, !lit);
        cairo_restore(cr);
        Rgb top = lit ? pal::White : Hex(0x6a7a8c), bottom = lit ? Mix(col, pal::White, 0.3) : Hex(0x3a4656);
        DrawPixelGlyph(cr, PixelGlyph(type == 0 ? 'A' : 'B'), x + 13, y + 2, 1, top, bottom);
    });
}

// Source pixels: the screen's coordinates halved. Every frame keeps clear of the texts and cursor bars
// the list draws over it: rows 0 to 2 put their bar at x 32..208, y 18..62; the mission rows at
// x 32..288, y 82..206, with two-digit numbers from x 32; RETURN's bar at x 24..104, y 218..230.
void PaintStageSelect(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.width, h = c.height;
    struct Box {
        double x, y, w, h;
    };
    const Box boxes[4] = {
        {27, 14, 186, 53},   // level, level introduction, message wait
        {216, 14, 95, 42},   // best score and the ship; its bottom lies under the sub-menu's top edge
        {27, 77, 263, 134},  // the eight missions
        {20, 213, 88, 22},   // return
    };
    // Translucent panels behind the rows so the moving pattern stays behind the text.
    for (const Box& b : boxes) Panel(cr, b.x, b.y, b.w, b.h, 0.75);
    Panel(cr, 124, 220, 192, 18, 0.8);
    for (const Box& b : boxes) GlowFrame(cr, b.x + 0.5, b.y + 0.5, b.w, b.h, pal::Cyan);
    Rect(cr, 124, 220, 192, 1, pal::Cyan, 0.6);
    // Screen title.
    Caption(cr, "MISSION SELECT", 38, 6, 8, Face::SansBold, CapTop, CapBottom, -1, 0.9);
    Rect(cr, 110, 6, 206, 1, pal::Cyan, 0.5);
    // Row captions (rows at y 24, 40 and 56).
    Caption(cr, "LEVEL", 50, 24, 8, Face::SansBold, Hex(0xffe090), Hex(0xffa030), -1, 0.9);
    Caption(cr, "LEVEL INTRODUCTION", 50, 40, 8, Face::SansBold, CapTop, CapBottom, -1, 0.9);
    Caption(cr, "MESSAGE WAIT", 50, 56, 8, Face::SansBold, CapTop, CapBottom, -1, 0.9);
    // The best score of the mission under the cursor ends at x 304 right of this caption; the ship
    // icons sit below the rule.
    Caption(cr, "BEST", 221, 24, 7, Face::SansBold, Hex(0xffe090), Hex(0xffa030), -1, 0.8);
    Rect(cr, 221, 35, 85, 1, pal::Cyan, 0.4);
    Caption(cr, "RETURN", 64, 224, 9, Face::SansBold, CapTop, CapBottom, 0, 0.9);
    CornerTicks(cr, w, h);
}

// ---- Player select -----------------------------------------------------------------------------------

void PaintPlayerSelectArrow(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Rgb col = i == 0 ? pal::Cyan : pal::Violet;
        // Drawn at screen (320, 160), the arrow aims straight at its ship: tile 0 at A-TYPE's centre
        // (142, 186), tile 1 at B-TYPE's (496, 128). A thin shaft behind a broad head that reaches
        // further than the shaft does, so it cannot be read the other way round.
        double angle = i == 0 ? std::atan2(186.0 - 160.0, 142.0 - 320.0) : std::atan2(128.0 - 160.0, 496.0 - 320.0);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, angle);
        auto arrow = [&](cairo_t* g) {
            constexpr double outline[] = {-11, -1.6, 3, -1.6, 3, -8, 14.5, 0, 3, 8, 3, 1.6, -11, 1.6};
            PathPolygon(g, outline, 7);
            SetColor(g, col);
            cairo_fill_preserve(g);
            GlowStroke(g, Mix(col, pal::White, 0.5), 0.8, 0.0);
        };
        Glow(cr, 1.5, 0.9, arrow);
        cairo_restore(cr);
    });
}

void PaintPlayerSelectStrong(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Rgb col = i == 0 ? Hex(0xff4060) : Hex(0xffd040);
        auto banner = [&](cairo_t* g) {
            cairo_move_to(g, 8, 10);
            cairo_line_to(g, w - 2, 10);
            cairo_line_to(g, w - 8, h - 10);
            cairo_line_to(g, 2, h - 10);
            cairo_close_path(g);
            FillVertical(g, 10, h - 10, Scale(col, 0.35), Hex(0x100408));
            GlowStroke(g, col, 1.2, 0.0);
        };
        Glow(cr, 2, 1.0, banner);
        Caption(cr, "SPECIAL", w / 2, h / 2 - 3, 13, Face::SansBold, pal::White, col, 0, 1.0);
        Caption(cr, "NO RANKING", w / 2, h / 2 + 9, 6, Face::SansBold, pal::White, Mix(col, pal::White, 0.4), 0, 0.6);
    });
}

void PaintPlayerSelect(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.width, h = c.height;
    Caption(cr, "SUB GAME", 12, 10, 10, Face::SansBold, Hex(0xffe090), Hex(0xffa030), -1, 1.0);
    Caption(cr, "SELECT YOUR SHIP", 12, 22, 7, Face::SansBold, CapTop, CapBottom, -1, 0.8);
    Rect(cr, 12, 28, 90, 1, pal::Cyan, 0.6);
    // Labels beside the two ships: A-TYPE centred at (71, 93), B-TYPE at (248, 64).
    Panel(cr, 8, 154, 56, 14, 0.75);
    GlowFrame(cr, 8.5, 154.5, 56, 14, pal::Cyan);
    Caption(cr, "A-TYPE", 36, 161, 9, Face::SansBold, pal::White, pal::Cyan, 0, 0.9);
    Panel(cr, 248, 134, 56, 14, 0.75);
    GlowFrame(cr, 248.5, 134.5, 56, 14, pal::Violet);
    Caption(cr, "B-TYPE", 276, 141, 9, Face::SansBold, pal::White, pal::Violet, 0, 0.9);
    // The operator's text panel and the face monitor.
    Panel(cr, 4, 172, 246, 64, 0.85);
    GlowFrame(cr, 4.5, 172.5, 246, 64, pal::Cyan);
    Panel(cr, 254, 174, 62, 62, 0.85);
    GlowFrame(cr, 254.5, 174.5, 62, 62, pal::Cyan);
    Caption(cr, "OPERATOR", 285, 230, 6, Face::SansBold, Dim, Dim, 0, 0.5);
    CornerTicks(cr, w, h);
}

// ---- Ending ----------------------------------------------------------------------------------------------

void PaintClear4(Canvas& c) {
    cairo_t* cr = c.cr;
    double w = c.width;
    // Dawn over the simulator: a sky from night to a pale horizon, a grid floor in perspective.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 120);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.02, 0.03, 0.1);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.12, 0.12, 0.3);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.9, 0.55, 0.45);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 0, 0, w, 120);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Scatter rng{404};
    for (int32_t i = 0; i < 60; i += 1) {
        double y = rng.Range(0, 70);
        Rect(cr, std::floor(rng.Range(0, w)), std::floor(y), 1, 1, pal::White, rng.Range(0.3, 0.9) * (1 - y / 90));
    }
    SoftDot(cr, 200, 120, 60, Hex(0xffd0a0), 0.7);
    SoftDot(cr, 200, 120, 18, pal::White, 0.9);
    Rect(cr, 0, 120, w, 120, Hex(0x050814));
    SetColor(cr, Hex(0xff9070), 0.5);
    cairo_set_line_width(cr, 1);
    for (int32_t k = -12; k <= 12; k += 1) {
        cairo_move_to(cr, 200 + k * 4, 120);
        cairo_line_to(cr, 200 + k * 60, 240);
    }
    for (int32_t k = 0; k < 10; k += 1) {
        double y = 120 + std::pow(1.45, k) * 2;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
    Rect(cr, 0, 119, w, 2, Hex(0xffe0c0), 0.9);
    // The trainer climbing into the dawn with its contrail.
    cairo_pattern_t* trail = cairo_pattern_create_linear(40, 150, 110, 80);
    cairo_pattern_add_color_stop_rgba(trail, 0, 0.3, 0.8, 1, 0);
    cairo_pattern_add_color_stop_rgba(trail, 1, 0.6, 0.9, 1, 0.8);
    cairo_set_source(cr, trail);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, 30, 160);
    cairo_curve_to(cr, 60, 130, 80, 100, 108, 82);
    cairo_stroke(cr);
    cairo_pattern_destroy(trail);
    cairo_save(cr);
    cairo_translate(cr, 116, 76);
    cairo_rotate(cr, 0.9);
    cairo_scale(cr, 1.1, 1.1);
    DrawPlayerShip(cr, 0, 0, false);
    cairo_restore(cr);
    Caption(cr, "MISSION COMPLETE", 248, 30, 12, Face::SansBold, pal::White, Hex(0xffc080), 0, 1.0);
    Caption(cr, "TRENOVA FLIGHT TRAINING", 248, 44, 6, Face::SansBold, CapTop, CapBottom, 0, 0.6);
    // Text panel for the commander's words.
    Panel(cr, 4, 172, w - 8, 64, 0.88);
    GlowFrame(cr, 4.5, 172.5, w - 9, 64, pal::Cyan);
}

// ---- Result ---------------------------------------------------------------------------------------------

void ResultBlock(cairo_t* cr, int32_t k) {
    // Tiles 5 to 24 hold two 80 x 32 captions: MISSION over CLEAR!, the lower one set off to the right.
    int32_t half = k / 10, cell = k % 10;
    cairo_save(cr);
    cairo_translate(cr, -(cell % 5) * 16.0, -(cell / 5) * 16.0);
    if (half == 0) {
        CaptionFit(cr, "MISSION", 40, 16, 20, Face::SansBold, pal::White, Hex(0x40c8ff), 76, 1.3);
    } else {
        CaptionFit(cr, "CLEAR!", 40, 16, 22, Face::SansBold, Hex(0xfff4c0), Hex(0xffa020), 76, 1.3);
    }
    cairo_restore(cr);
}

// The result's line pieces carry their line on the tile's outer edge (left, right, top, bottom), so that
// every line the screen draws lies on the 32-pixel cell grid of the RESULT panel: the panel's own border
// is its outer edge, and the frame's rails cross the panel only on its cell boundaries (x 160 and 192,
// y 64 and 320), under the panel's glass, and box the medal (x 352 to 608, y 64 to 320) and the
// MISSION CLEAR block exactly. The columns are dashed across the rows' boundaries, so where a rail
// crosses "RESULT" or "NEW RECORD!" it passes between the rows of their letters.
void ResultLine(cairo_t* cr, int32_t side) {
    // side 0 left, 1 right, 2 top, 3 bottom.
    const double alpha[3] = {1.0, 0.35, 0.12};
    for (int32_t k = 0; k < 3; k += 1) {
        double at = side % 2 == 0 ? k : 15 - k;
        Rgb c = k == 0 ? Mix(pal::Cyan, pal::White, 0.35) : pal::Cyan;
        if (side < 2) ColumnDashes(cr, at, c, alpha[k]);
        else Rect(cr, 0, at, 16, 1, c, alpha[k]);
    }
}

void PaintResult(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        if (i == 0) {
            // The panel's glass: dark enough that a rail under it shows as a faint cell line.
            Rect(cr, 0, 0, 16, 16, Hex(0x030a16));
            Rect(cr, 0, 0, 1, 1, Hex(0x123a58));
            for (int32_t y = 1; y < 16; y += 2) Rect(cr, 0, y, 16, 1, Hex(0x07162a), 0.6);
        } else if (i <= 4) {
            ResultLine(cr, i - 1);
        } else {
            ResultBlock(cr, i - 5);
        }
    });
}

void Medal(cairo_t* cr, int32_t level) {
    Rgb col = LevelColor[level];
    const char* names[3] = {"NOVICE", "MIDDLE", "ADVANCED"};
    // Wings, a star shield and the level's name on a ribbon.
    for (int32_t side = -1; side <= 1; side += 2) {
        for (int32_t k = 0; k < 4; k += 1) {
            double s = side;
            Shape(cr, col, -20, 20, [&](cairo_t* g) {
                double y = -10 + k * 8;
                cairo_move_to(g, s * 28, y);
                cairo_curve_to(g, s * 40, y - 6, s * (56 - k * 6), y - 4, s * (60 - k * 7), y - 2);
                cairo_curve_to(g, s * (50 - k * 6), y + 4, s * 40, y + 4, s * 28, y + 4);
                cairo_close_path(g);
            }, 0.9);
        }
    }
    Shape(cr, col, -34, 34, [&](cairo_t* g) {
        cairo_move_to(g, 0, -34);
        cairo_line_to(g, 28, -24);
        cairo_line_to(g, 26, 8);
        cairo_curve_to(g, 20, 24, 8, 30, 0, 36);
        cairo_curve_to(g, -8, 30, -20, 24, -26, 8);
        cairo_line_to(g, -28, -24);
        cairo_close_path(g);
    }, 1.6);
    auto star = [&](cairo_t* g) {
        for (int32_t k = 0; k <= 10; k += 1) {
            double a = -Pi / 2 + k * Pi / 5;
            double r = (k % 2) ? 7 : 16;
            if (k == 0) cairo_move_to(g, r * std::cos(a), -4 + r * std::sin(a));
            else cairo_line_to(g, r * std::cos(a), -4 + r * std::sin(a));
        }
        cairo_close_path(g);
        SetColor(g, Mix(col, pal::White, 0.5));
        cairo_fill_preserve(g);
        GlowStroke(g, pal::White, 0.8, 0.0);
    };
    Glow(cr, 2, 1.0, star);
    for (int32_t k = 0; k <= level; k += 1) Light(cr, (k - level / 2.0) * 9, 20, 2, pal::White);
    Shape(cr, col, 34, 52, [&](cairo_t* g) { PathRoundRect(g, -46, 36, 92, 16, 3); });
    CaptionFit(cr, names[level], 0, 44, 11, Face::SansBold, pal::White, Mix(col, pal::White, 0.4), 84, 1.0);
}

void PaintClear(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        SoftDot(cr, w / 2, h / 2, 64, LevelColor[i], 0.25);
        cairo_translate(cr, w / 2, h / 2 - 4);
        Medal(cr, i);
    });
}

void PaintStageClear(Canvas& c, int32_t stage) {
    cairo_t* cr = c.cr;
    double w = c.width, h = c.height;
    GridGround(cr, 0, 0, w, h, 32, Hex(0x040812), Hex(0x0c2238), 0.9);
    Scatter rng{uint32_t(700 + stage)};
    for (int32_t i = 0; i < 90; i += 1) {
        Rect(cr, std::floor(rng.Range(0, w)), std::floor(rng.Range(0, h)), 1, 1, pal::White, rng.Range(0.2, 0.7));
    }
    // The stage's last boss looms behind the caption on the right, where the result panel leaves room.
    constexpr int32_t Bosses[3] = {2, 7, 9};
    cairo_save(cr);
    cairo_translate(cr, 496, 200);
    cairo_push_group(cr);
    DrawBossFigure(cr, Bosses[stage - 1], 420);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    cairo_restore(cr);
    SoftDot(cr, 496, 250, 160, Hex(0x40a0ff), 0.18);
    char line[16];
    std::snprintf(line, sizeof line, "STAGE %d", stage);
    auto caption = [&](cairo_t* g) {
        Caption(g, line, 496, 214, 44, Face::SansBold, pal::White, Hex(0x40c8ff), 0, 2.0);
        Caption(g, "CLEAR", 496, 268, 56, Face::SansBold, Hex(0xfff4c0), Hex(0xffa020), 0, 2.5);
    };
    Glow(cr, 4, 0.9, caption);
    Caption(cr, "SUB GAME", 496, 166, 16, Face::SansBold, CapTop, CapBottom, 0, 1.2);
    Rect(cr, 372, 300, 248, 2, Hex(0xffa020), 0.8);
    Rect(cr, 372, 304, 248, 1, Hex(0xffa020), 0.35);
}

void PaintStageClear1(Canvas& c) {
    PaintStageClear(c, 1);
}

void PaintStageClear2(Canvas& c) {
    PaintStageClear(c, 2);
}

void PaintStageClear3(Canvas& c) {
    PaintStageClear(c, 3);
}

// ---- Ranking and name entry -----------------------------------------------------------------------------


void PaintRankingTile(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        switch (i) {
            case 0:
                Rect(cr, 0, 0, 16, 16, Hex(0x050a16));
                Rect(cr, 0, 0, 16, 1, Hex(0x0a1628));
                break;
            case 1:  // main column line
                Rect(cr, 7, 0, 2, 16, Hex(0xffd060));
                Rect(cr, 5, 0, 6, 16, Hex(0xffd060), 0.25);
                break;
            case 2:  // row line
                Rect(cr, 0, 7, 16, 2, pal::Cyan);
                Rect(cr, 0, 5, 16, 6, pal::Cyan, 0.25);
                break;
            case 3:  // thin column line
                ColumnDashes(cr, 7, pal::Cyan, 0.8);
                break;
            case 4: {  // the name entry's cursor
                auto box = [&](cairo_t* g) {
                    cairo_rectangle(g, 1.5, 1.5, 13, 13);
                    GlowStroke(g, Hex(0xffd060), 1.2, 0.0);
                };
                Glow(cr, 1.5, 1.0, box);
                break;
            }
            default:
                break;
        }
    });
}

// ---- Options ----------------------------------------------------------------------------------------------

void OptionIcon(cairo_t* cr, int32_t i) {
    const char* labels[11] = {"", "", "KEY CONFIG", "PAD CONFIG", "DEFAULT", "WINDOW", "FULL SCREEN",
                              "RETURN", "ERASE DATA", "TEXT SMOOTH", "TEXT PLAIN"};
    if (i == 0) {
        auto frame = [&](cairo_t* g) {
            PathRoundRect(g, 1.5, 1.5, 69, 21, 3);
            GlowStroke(g, Hex(0xffd060), 1.2, 0.0);
        };
        Glow(cr, 2, 1.0, frame);
        return;
    }
    if (i == 1) {
        Rect(cr, 4, 0, 64, 24, Hex(0x061022), 0.85);
        Rect(cr, 4, 0, 1, 24, pal::Cyan, 0.6);
        Rect(cr, 67, 0, 1, 24, pal::Cyan, 0.6);
        return;
    }
    if (i > 10) return;
    Rgb col = i == 8 ? Hex(0xff6060) : i == 7 ? Hex(0xffd060) : pal::Cyan;
    Shape(cr, col, 4, 20, [&](cairo_t* g) { PathRoundRect(g, 5, 4, 62, 16, 3); }, 0.9);
    CaptionFit(cr, labels[i], 36, 12, 9, Face::SansBold, pal::White, Mix(col, pal::White, 0.3), 56, 0.8);
}

void PaintOptionIcon(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) { OptionIcon(cr, i); });
}

const Rgb OptionBackground = Hex(0x060a14);

void PaintOptionTile(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        switch (i) {
            case 0:
                Rect(cr, 0, 0, 16, 16, OptionBackground);
                Rect(cr, 15, 15, 1, 1, Hex(0x1a4a60), 0.8);
                break;
            case 1: Rect(cr, 7, 0, 2, 16, pal::Cyan, 0.8); break;
            case 2: Rect(cr, 0, 7, 16, 2, pal::Cyan, 0.8); break;
            case 3: Rect(cr, 7.5, 0, 1, 16, Hex(0xffd060), 0.7); break;
            case 4:
                Rect(cr, 0, 0, 16, 16, Hex(0x040810));
                Rect(cr, 0, 1, 16, 1, pal::Cyan, 0.9);
                Rect(cr, 0, 2, 16, 2, pal::Cyan, 0.3);
                break;
            case 5:
                // The row mark stands on the key's name: a faint glow with an underline, so the
                // name shows through it.
                Rect(cr, 1, 0, 14, 16, Hex(0xffd060), 0.18);
                Rect(cr, 1, 14, 14, 1.5, Hex(0xffd060), 0.95);
                break;
            case 6: {
                // The dot's light sits at the middle of the tile, on the point the dot stands at,
                // with a faint rim. Deep blue: it outshines the ring's strokes it crosses, yet its
                // luminance stays low enough that the white captions drawn over it keep a clear
                // contrast where it passes under them (the ESCAPE row's "C" and button number).
                const Rgb dot = Hex(0x2a5ae6);
                Rect(cr, 7, 7, 2, 2, dot);
                Rect(cr, 6, 7, 1, 2, dot, 0.35);
                Rect(cr, 9, 7, 1, 2, dot, 0.35);
                Rect(cr, 7, 6, 2, 1, dot, 0.35);
                Rect(cr, 7, 9, 2, 1, dot, 0.35);
                break;
            }
            case 7: WindowFill(cr); break;
            case 8:
            case 9: {
                // The box's ends stand beside its fill on every row, the edge rows too: a line
                // on the side next to the fill and nothing else, so that the ends meet the
                // edges' lines at the box's four corners.
                Rect(cr, i == 8 ? 14 : 0, 0, 2, 16, pal::Cyan);
                break;
            }
            case 10:
            case 11: {
                // The edges: fill with a line along the box's outer side and a faint glow inwards.
                const bool top = i == 10;
                WindowFill(cr);
                Rect(cr, 0, top ? 0 : 14, 16, 2, pal::Cyan);
                Rect(cr, 0, top ? 2 : 12, 16, 2, pal::Cyan, 0.3);
                break;
            }
            case 12: Triangle(cr, 8, 8, 5.5, 0, pal::Cyan); break;
            case 13: Triangle(cr, 8, 8, 5.5, Pi, pal::Cyan); break;
            default: break;
        }
    });
}

// Where the key table's captions stand on the ring, in its own pixels (the screen's halved, from
// its top-left corner at screen 462, 288), a pixel wider all round than any of them: the CANCEL
// row's key name (SHIFT at its widest) and button number, and the ESCAPE row's "C" of ESC and its
// button number (screen y 292 to 316 and 356 to 378).
struct RingClearing {
    double x, y, w, h;
};
constexpr RingClearing RingClearings[] = {{0, 0, 18, 15}, {51, 0, 19, 15}, {0, 33, 10, 13}, {51, 33, 19, 13}};

bool InRingClearing(double x, double y, double margin) {
    for (const RingClearing& clear : RingClearings) {
        if (x >= clear.x - margin && x <= clear.x + clear.w + margin && y >= clear.y - margin &&
            y <= clear.y + clear.h + margin) {
            return true;
        }
    }
    return false;
}

// Adds to the path the arcs of the circle of `radius` about (c, c) from angle a0 to a1 that keep
// `margin` pixels away from every clearing: the circle breaks into segments there, like a gauge's.
void PathArcsAroundClearings(cairo_t* cr, double c, double radius, double a0, double a1, double margin) {
    constexpr int32_t Steps = 720;
    constexpr double MinimumArc = 8;
    int32_t runStart = -1;
    for (int32_t i = 0; i <= Steps; i++) {
        const double a = a0 + (a1 - a0) * i / Steps;
        const bool open = i < Steps && !InRingClearing(c + radius * std::cos(a), c + radius * std::sin(a), margin);
        if (open && runStart < 0) runStart = i;
        if (open || runStart < 0) continue;
        const double from = a0 + (a1 - a0) * runStart / Steps, to = a0 + (a1 - a0) * (i - 1) / Steps;
        runStart = -1;
        // A sliver between two clearings would read as a stray dash.
        if ((to - from) * radius < MinimumArc) continue;
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, radius, from, to);
    }
}

// The ring lies behind the pad column's numbers (screen x 462 to 622, y 288 to 448), so it is drawn at
// half strength: a decoration the numbers read over. Where captions stand on it, its circles break
// off a few pixels short of them and its ticks stop, so the ground shows round every letter.
void PaintOptionRing(Canvas& c) {
    cairo_t* cr = c.cr;
    const double r = c.width / 2.0;
    // The strokes' halves and their glow stay this far from a caption.
    constexpr double Margin = 4.5;
    cairo_push_group(cr);
    auto ring = [&](cairo_t* g) {
        PathArcsAroundClearings(g, r, r - 4, 0, 2 * Pi, Margin);
        GlowStroke(g, pal::Cyan, 1.5, 0.0);
        PathArcsAroundClearings(g, r, r - 12, Pi * 0.1, Pi * 0.85, Margin);
        GlowStroke(g, Hex(0xffd060), 2.5, 0.0);
    };
    Glow(cr, 3, 1.0, ring);
    for (int32_t k = 0; k < 36; k += 1) {
        const double a = k * Pi / 18;
        const double r0 = r - 8, r1 = k % 3 == 0 ? r - 2 : r - 5;
        const double x0 = r + r0 * std::cos(a), y0 = r + r0 * std::sin(a);
        const double x1 = r + r1 * std::cos(a), y1 = r + r1 * std::sin(a);
        if (InRingClearing(x0, y0, 2) || InRingClearing(x1, y1, 2)) continue;
        Line(cr, pal::Cyan, 0.6, 0.8, x0, y0, x1, y1);
    }
    SoftDot(cr, r, r, r * 0.3, pal::Cyan, 0.15);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
}

// ---- Dictionary -------------------------------------------------------------------------------------------

void PaintDictionaryTile(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        Rgb line = pal::Cyan;
        auto bar = [&](double x, double y, double w, double h) { Rect(cr, x, y, w, h, line); };
        switch (i) {
            case 0: WindowFill(cr); break;
            case 1:  // side: a bar down the middle, used on both sides, its glow one pixel wide: the
                     // entry view's statistics run on to the right side (to screen x 617).
                Rect(cr, 0, 0, 16, 16, Hex(0x040810));
                bar(8, 0, 2, 16);
                Rect(cr, 7, 0, 1, 16, line, 0.25);
                Rect(cr, 10, 0, 1, 16, line, 0.25);
                break;
            case 2:  // border row
                Rect(cr, 0, 0, 16, 16, Hex(0x040810));
                bar(0, 7, 16, 2);
                Rect(cr, 0, 5, 16, 6, line, 0.25);
                break;
            case 3:
            case 4:
            case 5:
            case 6: {  // corners: top-left, top-right, bottom-left, bottom-right
                Rect(cr, 0, 0, 16, 16, Hex(0x040810));
                bool right = i == 4 || i == 6, bottom = i >= 5;
                bar(right ? 0 : 8, 7, right ? 10 : 8, 2);
                bar(8, bottom ? 0 : 7, 2, 9);
                Rect(cr, 7, 6, 4, 4, pal::White);
                break;
            }
            case 7:
            case 8:
            case 9:
                // The RETURN MENU bar stands on the bottom border row: solid, so the border's line
                // stops at it and never runs through the caption.
                Rect(cr, 0, 0, 16, 16, Hex(0x040810));
                CursorPiece(cr, i - 7);
                break;
            case 10:
            case 11:
            case 12:
            case 13: {
                // The cursor and the entry view's panel frames: a line on the tile's outer pixel
                // with a faint one inside it, so that the frames keep clear of the captions and
                // texts that run close to the panels' edges.
                const int32_t side = i == 10 ? 2 : i == 11 ? 3 : i == 12 ? 0 : 1;
                const Rgb gold = Hex(0xffd060);
                for (int32_t k = 0; k < 2; k += 1) {
                    const double at = side % 2 == 0 ? k : 15 - k;
                    const double alpha = k == 0 ? 1.0 : 0.35;
                    if (side < 2) Rect(cr, at, 0, 1, 16, gold, alpha);
                    else Rect(cr, 0, at, 16, 1, gold, alpha);
                }
                break;
            }
            case 14: Triangle(cr, 8, 8, 6, Pi, Hex(0xffd060)); break;
            case 15: Triangle(cr, 8, 8, 6, 0, Hex(0xffd060)); break;
            default: break;
        }
    });
}

// Thumbnails: characters by portrait, ships, enemies as met in play, bosses whole.
void Thumb(cairo_t* cr, int32_t entry) {
    auto enemy = [&](char set, int32_t tile, double x, double y, double scale) {
        cairo_save(cr);
        cairo_translate(cr, 24 + x, 24 + y);
        cairo_scale(cr, scale, scale);
        DrawEnemyTile(cr, set, tile);
        cairo_restore(cr);
    };
    if (entry <= 14) {
        constexpr Speaker Who[15] = {Speaker::Trainee,         Speaker::Novice,        Speaker::Middle,
                                     Speaker::Commander,       Speaker::Pell,          Speaker::Orin,
                                     Speaker::DummySystem,     Speaker::SurpriseOfficer, Speaker::TyrantGeneral,
                                     Speaker::TestPilot,       Speaker::ReiletaGeneral, Speaker::ReiletaAi,
                                     Speaker::BreakDraftPilot, Speaker::DamagedRecord, Speaker::Deserter};
        DrawPortrait(cr, Who[entry], Mood::Calm, 48);
        return;
    }
    if (entry <= 16) {
        cairo_save(cr);
        cairo_translate(cr, 24, 25);
        cairo_scale(cr, 1.3, 1.3);
        DrawPlayerShip(cr, entry - 15, 0, false);
        cairo_restore(cr);
        return;
    }
    switch (entry) {
        case 17: enemy('S', 0, 0, 0, 1.3); break;
        case 18:
            enemy('S', 12, -11, -6, 0.8);
            enemy('S', 12, 11, -6, 0.8);
            enemy('S', 12, 0, 8, 0.8);
            break;
        case 19: enemy('S', 40, 0, 0, 1.4); break;
        case 20:
            enemy('S', 50, 0, 4, 1.2);
            enemy('S', 18, 0, -2, 1.2);
            break;
        case 21:
            enemy('S', 54, 0, 0, 1.2);
            enemy('S', 60, 0, 5, 1.0);
            break;
        case 22: enemy('S', 77, 0, 0, 1.3); break;
        case 23: enemy('S', 93, 0, 0, 1.3); break;
        case 24: enemy('M', 0, 0, 0, 0.7); break;
        case 25: enemy('M', 36, 0, 0, 0.8); break;
        case 26: enemy('M', 3, 0, 0, 0.6); break;
        case 27: enemy('M', 13, 0, 0, 0.58); break;
        case 28: enemy('M', 14, 0, 0, 0.58); break;
        case 29:
            enemy('M', 23, -6, 0, 0.8);
            enemy('M', 24, 6, 0, 0.8);
            enemy('M', 22, 0, 0, 0.8);
            break;
        case 30:
            enemy('M', 22, 0, 0, 0.7);
            enemy('S', 80, 12, 0, 0.8);
            enemy('S', 84, -12, 0, 0.8);
            break;
        case 31: enemy('M', 31, 0, 0, 0.85); break;
        case 32: enemy('M', 42, 0, 0, 0.58); break;
        case 33:
            enemy('S', 98, 0, 0, 1.1);
            enemy('S', 99, -12, 8, 0.9);
            enemy('S', 99, 12, 8, 0.9);
            break;
        case 34: enemy('M', 39, 0, 0, 0.85); break;
        case 35:
            enemy('M', 28, 0, 4, 0.55);
            enemy('M', 27, -17, -4, 0.45);
            enemy('M', 27, 17, -4, 0.45);
            break;
        case 36: enemy('L', 4, 0, 0, 0.45); break;
        case 37:
            enemy('L', 0, -11, 0, 0.2);
            enemy('L', 1, 11, 0, 0.2);
            break;
        case 38: enemy('M', 9, 0, 0, 0.75); break;
        case 39:
            enemy('S', 26, 0, 0, 1.2);
            enemy('S', 28, 0, 0, 1.2);
            enemy('S', 39, 7, -3, 1.2);
            break;
        case 40:
            enemy('S', 68, 0, 0, 1.2);
            enemy('S', 28, 0, 0, 1.2);
            enemy('S', 39, 7, -3, 1.2);
            break;
        case 41: enemy('S', 73, 0, 0, 1.4); break;
        case 42:
            enemy('S', 30, 0, 0, 1.2);
            enemy('S', 33, 0, -2, 1.2);
            break;
        case 43: enemy('M', 25, 0, 0, 0.85); break;
        case 44: enemy('M', 26, 0, 0, 0.85); break;
        case 45: enemy('M', 41, 0, 0, 0.8); break;
        case 46: enemy('M', 7, 0, 0, 0.55); break;
        case 47:
            enemy('M', 5, 0, 0, 0.65);
            enemy('S', 33, -15, 1, 0.6);
            enemy('S', 33, 15, 1, 0.6);
            break;
        case 48:
            enemy('M', 33, 8, 0, 0.5);
            enemy('M', 32, -6, 0, 0.6);
            break;
        case 49:
            enemy('M', 35, 0, 0, 0.8);
            for (int32_t k = 0; k < 4; k += 1) {
                cairo_save(cr);
                cairo_translate(cr, 24 + ((k == 1 || k == 2) ? 6 : -6), 24 + (k >= 2 ? 6 : -6));
                cairo_rotate(cr, k * Pi / 2);
                cairo_scale(cr, 0.8, 0.8);
                DrawEnemyTile(cr, 'S', 95);
                cairo_restore(cr);
            }
            break;
        case 50: enemy('M', 34, 0, 0, 0.65); break;
        case 51:
            enemy('L', 2, 0, -8, 0.3);
            enemy('L', 3, 0, 16, 0.3);
            break;
        case 52:
            enemy('L', 7, -16, 0, 0.22);
            enemy('L', 7, 16, 0, 0.22);
            enemy('L', 6, 0, 0, 0.32);
            break;
        case 53:
            enemy('M', 17, 0, 0, 0.75);
            enemy('M', 18, 0, 0, 0.75);
            break;
        case 54: enemy('S', 102, 0, 0, 1.4); break;
        case 55: enemy('S', 105, 0, 0, 1.4); break;
        default: {
            // Bosses, and the two that nothing in play unlocks as dark silhouettes under a question mark.
            constexpr int32_t Bosses[10] = {6, 2, 3, 7, 8, 9, 9, 4, 5, 0};
            int32_t boss = Bosses[entry - 56];
            bool unknown = entry == 62 || entry == 65;
            cairo_save(cr);
            cairo_translate(cr, 24, 24);
            if (boss > 0) {
                cairo_push_group(cr);
                DrawBossFigure(cr, boss, 44);
                if (unknown) {
                    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
                    SetColor(cr, Hex(0x101420));
                    cairo_paint(cr);
                }
                cairo_pop_group_to_source(cr);
                cairo_paint(cr);
            }
            cairo_restore(cr);
            if (unknown) Caption(cr, "?", 24, 24, 22, Face::SansBold, Hex(0xa0a0c0), Hex(0x505070), 0, 1.2);
            break;
        }
    }
}

void LockedCell(cairo_t* cr, int32_t phase) {
    for (double y = 4; y < 44; y += 4) Rect(cr, 4, y, 40, 2, Hex(0x0c2034), phase == 0 ? 0.8 : 0.45);
    SetColor(cr, Hex(0x1a5a80), phase == 0 ? 0.5 : 0.8);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 4.5, 4.5, 39, 39);
    cairo_stroke(cr);
}

void LockMark(cairo_t* cr) {
    Shape(cr, Hex(0x5a7a90), 20, 36, [&](cairo_t* g) { PathRoundRect(g, 15, 21, 18, 14, 2); });
    SetColor(cr, Hex(0x5a7a90));
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 24, 21, 6, Pi, 2 * Pi);
    cairo_stroke(cr);
    Light(cr, 24, 28, 1.6, Hex(0x90c0e0));
}

void PaintDictionaryData(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        if (i <= 65) {
            Rgb frame = i <= 14 ? pal::Cyan : i <= 16 ? pal::White : i <= 55 ? Hex(0xffa838) : Hex(0xff5050);
            if (i > 14) GridGround(cr, 0, 0, w, h, 8, Hex(0x050a16), Hex(0x0c2034), 0.9);
            Thumb(cr, i);
            cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
            SetColor(cr, frame, 0.8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        } else if (i <= 75) {
            Rect(cr, 0, 0, w, h, Hex(0x040810));
            SetColor(cr, Hex(0x123048), 0.8);
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
            cairo_stroke(cr);
        } else if (i <= 77) {
            Rect(cr, 0, 0, w, h, Hex(0x040810));
            LockedCell(cr, i - 76);
        } else if (i == 78) {
            LockMark(cr);
        }
    });
}

const PictureMaker Makers[] = {
    {"picture/menuicon.png", PaintMenuIcon},
    {"picture/menutile.png", PaintMenuTile},
    {"picture/menutype.png", PaintMenuType},
    {"picture/stageselecttile.png", PaintStageSelectTile},
    {"picture/simtype.png", PaintSimType},
    {"picture/stageselect.png", PaintStageSelect},
    {"picture/playerSelectArrow.png", PaintPlayerSelectArrow},
    {"picture/playerSelectStrong.png", PaintPlayerSelectStrong},
    {"picture/playerSelect.png", PaintPlayerSelect},
    {"picture/clear4.png", PaintClear4},
    {"picture/result.png", PaintResult},
    {"picture/clear.png", PaintClear},
    {"picture/stageClear1.png", PaintStageClear1},
    {"picture/stageClear2.png", PaintStageClear2},
    {"picture/stageClear3.png", PaintStageClear3},
    {"picture/rankingtile.png", PaintRankingTile},
    {"picture/optionicon.png", PaintOptionIcon},
    {"picture/optiontile.png", PaintOptionTile},
    {"picture/optionring.png", PaintOptionRing},
    {"picture/dictionarytile.png", PaintDictionaryTile},
    {"picture/dictionarydata.png", PaintDictionaryData},
};

}  // namespace

const PictureGroup ScreenPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
