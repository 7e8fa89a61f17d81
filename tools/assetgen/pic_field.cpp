// The playing field: ground tiles, the power-up item, the boss warning, enemy bullets, the boss HP bar,
// explosions, wrecks and the flash.
#include <cmath>
#include <cstring>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

// ---- Ground tiles ------------------------------------------------------------------------------------
// Grounds stay dark and low in contrast so that bullets and enemies read over every one of them. Tiles
// that scroll vertically repeat seamlessly top to bottom, fills in both directions.

const Rgb Floor = Hex(0x070d18);     // tile 3, the plain floor most layouts run on
const Rgb Asphalt = Hex(0x10141c);
const Rgb Metal = Hex(0x141c2c);
const Rgb Sea = Hex(0x061830);
const Rgb Sand = Hex(0x2a2818);

void Fill(cairo_t* cr, Rgb c, double alpha = 1.0) {
    SetColor(cr, c, alpha);
    cairo_rectangle(cr, 0, 0, 16, 16);
    cairo_fill(cr);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, Rgb c, double alpha = 1.0) {
    SetColor(cr, c, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Fine speckle, the same for a given seed, kept inside the tile so it repeats.
void Speckle(cairo_t* cr, uint32_t seed, int32_t count, Rgb c, double alpha) {
    Scatter rng{seed};
    for (int32_t i = 0; i < count; i += 1) {
        double x = std::floor(rng.Range(0, 16)), y = std::floor(rng.Range(0, 16));
        Rect(cr, x, y, 1, 1, c, alpha * rng.Range(0.4, 1.0));
    }
}

void VLine(cairo_t* cr, double x, Rgb c, double alpha, double width = 1) {
    Rect(cr, x, 0, width, 16, c, alpha);
}

void HLine(cairo_t* cr, double y, Rgb c, double alpha, double height = 1) {
    Rect(cr, 0, y, 16, height, c, alpha);
}

// Metal wall panel with vertical ribs (the sides of the gate and the conveyor room).
void Panel(cairo_t* cr, Rgb base, Rgb rib) {
    Fill(cr, base);
    for (int32_t x = 1; x < 16; x += 5) VLine(cr, x, rib, 0.35);
    HLine(cr, 0, rib, 0.25);
    Rect(cr, 7, 7, 2, 2, rib, 0.5);
}

// One 32 x 32 pattern cut into the four tiles of a two-row layout: quarter 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right.
void MetaQuarter(cairo_t* cr, int32_t quarter, int32_t design) {
    cairo_save(cr);
    cairo_translate(cr, -(quarter % 2) * 16.0, -(quarter / 2) * 16.0);
    if (design == 0) {
        // A circuit plate: a square pad with traces running off each side.
        SetColor(cr, Hex(0x081420));
        cairo_rectangle(cr, 0, 0, 32, 32);
        cairo_fill(cr);
        Rgb trace = Hex(0x1a6a6a);
        SetColor(cr, trace, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 9.5, 9.5, 13, 13);
        cairo_stroke(cr);
        cairo_move_to(cr, 16, 0);
        cairo_line_to(cr, 16, 9.5);
        cairo_move_to(cr, 16, 22.5);
        cairo_line_to(cr, 16, 32);
        cairo_move_to(cr, 0, 16);
        cairo_line_to(cr, 9.5, 16);
        cairo_move_to(cr, 22.5, 16);
        cairo_line_to(cr, 32, 16);
        cairo_move_to(cr, 4.5, 0);
        cairo_line_to(cr, 4.5, 5);
        cairo_line_to(cr, 9.5, 9.5);
        cairo_move_to(cr, 27.5, 32);
        cairo_line_to(cr, 27.5, 27);
        cairo_line_to(cr, 22.5, 22.5);
        cairo_stroke(cr);
        Rect(cr, 13, 13, 6, 6, Hex(0x0e2a34));
        Rect(cr, 15, 15, 2, 2, Hex(0x2aa0a0), 0.7);
    } else {
        // Armoured deck plates with rivets and a diagonal seam.
        SetColor(cr, Hex(0x10161f));
        cairo_rectangle(cr, 0, 0, 32, 32);
        cairo_fill(cr);
        Rgb seam = Hex(0x2a3a50);
        SetColor(cr, seam, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, 31, 31);
        cairo_stroke(cr);
        SetColor(cr, Hex(0x182232));
        cairo_rectangle(cr, 2, 2, 28, 28);
        cairo_fill(cr);
        SetColor(cr, seam, 0.6);
        cairo_move_to(cr, 2, 30);
        cairo_line_to(cr, 30, 2);
        cairo_stroke(cr);
        for (int32_t k = 0; k < 4; k += 1) {
            double x = (k % 2) ? 27 : 5, y = (k / 2) ? 27 : 5;
            Rect(cr, x - 1, y - 1, 2, 2, Hex(0x40506a));
        }
    }
    cairo_restore(cr);
}

// Buildings of the fortress: a long roof two tiles wide (design 0 or 1), as its left or right half,
// plain (cap 0), with its top end (cap 1) or its bottom end (cap 2).
void Roof(cairo_t* cr, int32_t design, int32_t half, int32_t cap) {
    Fill(cr, Floor);
    Rgb body = design == 0 ? Hex(0x1a2236) : Hex(0x221a2a);
    Rgb edge = design == 0 ? Hex(0x3a5a86) : Hex(0x7a4a6a);
    double top = cap == 1 ? 6 : 0, bottom = cap == 2 ? 10 : 16;
    double x0 = half == 0 ? 2 : 0, x1 = half == 0 ? 16 : 14;
    Rect(cr, x0, top, x1 - x0, bottom - top, body);
    double ex = half == 0 ? 2 : 13;
    Rect(cr, ex, top, 1, bottom - top, edge, 0.8);
    if (cap == 1) Rect(cr, x0, top, x1 - x0, 1, edge, 0.8);
    if (cap == 2) Rect(cr, x0, bottom - 1, x1 - x0, 1, edge, 0.8);
    // Roof details: vents on design 0, a ridge and windows on design 1.
    if (design == 0) {
        for (double y = top + 2; y < bottom - 2; y += 5) Rect(cr, half == 0 ? 7 : 4, y, 5, 2, Hex(0x2c3c5a));
    } else {
        Rect(cr, half == 0 ? 15 : 0, top, 1, bottom - top, edge, 0.5);
        for (double y = top + 3; y < bottom - 1; y += 4) Rect(cr, half == 0 ? 6 : 8, y, 2, 1, Hex(0xc08040), 0.55);
    }
}

void PaintScrollTile(cairo_t* cr, int32_t t) {
    Rgb cyan = Hex(0x2a8ab0);
    switch (t) {
        case 0:  // simulator grid
            Fill(cr, Hex(0x081226));
            HLine(cr, 0, Hex(0x1e5a80), 0.5);
            VLine(cr, 0, Hex(0x1e5a80), 0.5);
            Rect(cr, 8, 8, 1, 1, Hex(0x2a7aa0), 0.45);
            break;
        case 1:  // asphalt
            Fill(cr, Asphalt);
            Speckle(cr, 11, 22, Hex(0x2a3040), 0.8);
            break;
        case 2:  // the darkest plain ground
            Fill(cr, Hex(0x04070e));
            Speckle(cr, 12, 6, Hex(0x101a28), 1.0);
            break;
        case 3:  // plain floor
            Fill(cr, Floor);
            Rect(cr, 0, 0, 16, 1, Hex(0x0c1424));
            Speckle(cr, 13, 5, Hex(0x121c2e), 1.0);
            break;
        case 4: Panel(cr, Metal, Hex(0x3a5a80)); break;
        case 5:  // gate wall on the left, floor on the right
            Fill(cr, Floor);
            Rect(cr, 0, 0, 9, 16, Metal);
            VLine(cr, 3, Hex(0x3a5a80), 0.35);
            VLine(cr, 9, cyan, 0.9);
            Rect(cr, 10, 0, 1, 16, cyan, 0.3);
            Rect(cr, 8, 6, 3, 3, Hex(0x60e0ff), 0.7);
            break;
        case 6:  // floor on the left, gate wall on the right
            Fill(cr, Floor);
            Rect(cr, 7, 0, 9, 16, Metal);
            VLine(cr, 12, Hex(0x3a5a80), 0.35);
            VLine(cr, 6, cyan, 0.9);
            Rect(cr, 5, 0, 1, 16, cyan, 0.3);
            Rect(cr, 5, 6, 3, 3, Hex(0x60e0ff), 0.7);
            break;
        case 7:  // boundary line on the left edge
            Fill(cr, Floor);
            VLine(cr, 1, Hex(0x3aa0c8), 0.85, 2);
            VLine(cr, 3, Hex(0x3aa0c8), 0.25);
            break;
        case 8:  // boundary line on the right edge
            Fill(cr, Floor);
            VLine(cr, 13, Hex(0x3aa0c8), 0.85, 2);
            VLine(cr, 12, Hex(0x3aa0c8), 0.25);
            break;
        case 9:  // dashed centre line
            Fill(cr, Floor);
            Rect(cr, 7, 2, 2, 9, Hex(0x8090a0), 0.55);
            break;
        case 10:  // a column of marker lights
            Fill(cr, Floor);
            VLine(cr, 7, Hex(0x18283c), 1.0, 2);
            Rect(cr, 7, 7, 2, 2, Hex(0x40c0ff), 0.8);
            break;
        case 11:  // runway lights, laid over other tiles
            SoftDot(cr, 8, 8, 3, Hex(0x40c8ff), 0.55);
            Rect(cr, 7.5, 7.5, 1, 1, pal::White, 0.9);
            break;
        case 12:  // lane with a dashed line on its right
            Fill(cr, Asphalt);
            Speckle(cr, 21, 14, Hex(0x2a3040), 0.8);
            Rect(cr, 14, 0, 1, 8, Hex(0x8a8a80), 0.5);
            break;
        case 13:  // lane with a dashed line on its left
            Fill(cr, Asphalt);
            Speckle(cr, 22, 14, Hex(0x2a3040), 0.8);
            Rect(cr, 1, 8, 1, 8, Hex(0x8a8a80), 0.5);
            break;
        case 14:  // median: double amber line
            Fill(cr, Asphalt);
            Speckle(cr, 23, 12, Hex(0x2a3040), 0.8);
            VLine(cr, 6, Hex(0xa07820), 0.6);
            VLine(cr, 9, Hex(0xa07820), 0.6);
            break;
        case 15:  // a rail across the ground, laid over other tiles
            Rect(cr, 0, 6, 16, 4, Hex(0x0a1020), 0.8);
            HLine(cr, 6, Hex(0x4a6a90), 0.8);
            HLine(cr, 9, Hex(0x4a6a90), 0.8);
            for (double x = 1; x < 16; x += 4) Rect(cr, x, 5, 2, 6, Hex(0x2a3a50), 0.9);
            break;
        case 16:  // road, edge line at the top
            Fill(cr, Asphalt);
            Speckle(cr, 24, 12, Hex(0x2a3040), 0.8);
            HLine(cr, 1, Hex(0x7a8aa0), 0.6);
            break;
        case 17:  // road, edge line at the bottom
            Fill(cr, Asphalt);
            Speckle(cr, 25, 12, Hex(0x2a3040), 0.8);
            HLine(cr, 14, Hex(0x7a8aa0), 0.6);
            break;
        case 18:  // sand
            Fill(cr, Sand);
            Speckle(cr, 26, 18, Hex(0x4a4228), 0.8);
            break;
        case 19:  // shore: sand above, surf, water below
            Fill(cr, Sea);
            Rect(cr, 0, 0, 16, 7, Sand);
            HLine(cr, 7, Hex(0x8ab0c8), 0.55);
            Rect(cr, 3, 8, 6, 1, Hex(0x5a90b0), 0.4);
            Rect(cr, 11, 10, 4, 1, Hex(0x3a70a0), 0.35);
            break;
        case 20:  // sea with wave dashes
            Fill(cr, Sea);
            Rect(cr, 2, 4, 5, 1, Hex(0x1e4a78), 0.8);
            Rect(cr, 10, 11, 5, 1, Hex(0x1e4a78), 0.8);
            break;
        case 21:  // conveyor running up: chevrons pointing up
        case 22: {  // conveyor running down
            Fill(cr, Hex(0x0e1420));
            VLine(cr, 0, Hex(0x2a3a50), 1.0);
            VLine(cr, 15, Hex(0x2a3a50), 1.0);
            double dir = t == 21 ? -1 : 1;
            SetColor(cr, Hex(0x2a90a0), 0.7);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 3, 8 - dir * 2);
            cairo_line_to(cr, 8, 8 + dir * 3);
            cairo_line_to(cr, 13, 8 - dir * 2);
            cairo_stroke(cr);
            break;
        }
        case 23:  // wall of the conveyor room
            Panel(cr, Hex(0x101826), Hex(0x4a5a78));
            Rect(cr, 7, 2, 2, 12, Hex(0x0a0e16));
            break;
        case 24: {  // hyperspace streaks
            Fill(cr, Hex(0x02040a));
            Scatter rng{31};
            for (int32_t i = 0; i < 5; i += 1) {
                double x = std::floor(rng.Range(0, 16));
                VLine(cr, x, Mix(Hex(0x2050a0), Hex(0x80c0ff), rng.Next()), rng.Range(0.2, 0.55));
            }
            break;
        }
        case 25: MetaQuarter(cr, 1, 0); break;
        case 26: MetaQuarter(cr, 0, 0); break;
        case 27: MetaQuarter(cr, 3, 0); break;
        case 28: MetaQuarter(cr, 2, 0); break;
        case 29: MetaQuarter(cr, 1, 1); break;
        case 30: MetaQuarter(cr, 0, 1); break;
        case 31: MetaQuarter(cr, 3, 1); break;
        case 32: MetaQuarter(cr, 2, 1); break;
        case 33: {  // deep space
            Fill(cr, Hex(0x020308));
            Scatter rng{33};
            for (int32_t i = 0; i < 3; i += 1) {
                Rect(cr, std::floor(rng.Range(0, 16)), std::floor(rng.Range(0, 16)), 1, 1, pal::White,
                     rng.Range(0.3, 0.7));
            }
            break;
        }
        case 34: {  // hexagonal simulation floor
            Fill(cr, Hex(0x07101c));
            SetColor(cr, Hex(0x1a4a60), 0.7);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, 0, 0.5);
            cairo_line_to(cr, 4, 0.5);
            cairo_line_to(cr, 8, 7.5);
            cairo_line_to(cr, 12, 0.5);
            cairo_line_to(cr, 16, 0.5);
            cairo_move_to(cr, 8, 7.5);
            cairo_line_to(cr, 8, 16);
            cairo_stroke(cr);
            break;
        }
        case 35: {  // rooftops beside the runway
            Fill(cr, Hex(0x0c1218));
            Rect(cr, 2, 1, 12, 13, Hex(0x161e28));
            Rect(cr, 2, 1, 12, 1, Hex(0x2a3848));
            Rect(cr, 4, 4, 3, 3, Hex(0x2a6a80), 0.35);
            Rect(cr, 9, 8, 3, 3, Hex(0x2a6a80), 0.25);
            break;
        }
        case 36:  // rooftops left, runway right
            Fill(cr, Hex(0x0a1018));
            Rect(cr, 0, 1, 8, 13, Hex(0x161e28));
            VLine(cr, 10, Hex(0xb08030), 0.7);
            VLine(cr, 12, Hex(0xb08030), 0.25);
            break;
        case 37:  // runway left, rooftops right
            Fill(cr, Hex(0x0a1018));
            Rect(cr, 8, 1, 8, 13, Hex(0x161e28));
            VLine(cr, 5, Hex(0xb08030), 0.7);
            VLine(cr, 3, Hex(0xb08030), 0.25);
            break;
        case 38:  // concrete runway
            Fill(cr, Hex(0x0a1018));
            HLine(cr, 15, Hex(0x141c28), 1.0);
            Speckle(cr, 38, 8, Hex(0x1a2432), 1.0);
            break;
        case 39:  // open ocean
            Fill(cr, Hex(0x04142a));
            Rect(cr, 1, 3, 4, 1, Hex(0x14385e), 0.9);
            Rect(cr, 9, 9, 5, 1, Hex(0x14385e), 0.9);
            Rect(cr, 4, 13, 3, 1, Hex(0x10304e), 0.9);
            break;
        case 40:  // red alert grid
            Fill(cr, Hex(0x120608));
            HLine(cr, 0, Hex(0x5a1a20), 0.6);
            VLine(cr, 0, Hex(0x5a1a20), 0.6);
            break;
        case 41:  // double centre line
            Fill(cr, Floor);
            VLine(cr, 6, Hex(0x8090a0), 0.45);
            VLine(cr, 9, Hex(0x8090a0), 0.45);
            break;
        case 42:  // amber beacons
            Fill(cr, Floor);
            VLine(cr, 7, Hex(0x201a10), 1.0, 2);
            Rect(cr, 7, 3, 2, 2, Hex(0xffa030), 0.75);
            break;
        case 43:  // energy conduit, laid over the station deck
            Rect(cr, 0, 6, 16, 4, Hex(0x10081c), 0.85);
            HLine(cr, 7, Hex(0xa050ff), 0.7, 2);
            break;
        case 44:  // docking lane, edge at the top
            Fill(cr, Hex(0x0e0c1a));
            HLine(cr, 1, Hex(0x7a5ab0), 0.6);
            Rect(cr, 4, 8, 8, 1, Hex(0x3a2a60), 0.8);
            break;
        case 45:  // docking lane, edge at the bottom
            Fill(cr, Hex(0x0e0c1a));
            HLine(cr, 14, Hex(0x7a5ab0), 0.6);
            Rect(cr, 4, 7, 8, 1, Hex(0x3a2a60), 0.8);
            break;
        case 46:  // station hull plates
            Fill(cr, Hex(0x14121e));
            HLine(cr, 0, Hex(0x2a2440), 1.0);
            VLine(cr, 8, Hex(0x2a2440), 1.0);
            Rect(cr, 3, 6, 2, 2, Hex(0x3a3458));
            break;
        case 47:  // hull's edge over the void
            Fill(cr, Hex(0x020308));
            Rect(cr, 0, 0, 16, 8, Hex(0x14121e));
            HLine(cr, 8, Hex(0x7a5ab0), 0.7);
            Rect(cr, 5, 3, 2, 2, Hex(0xa070ff), 0.5);
            break;
        case 48: {  // the void with stars
            Fill(cr, Hex(0x020308));
            Scatter rng{48};
            for (int32_t i = 0; i < 2; i += 1) {
                Rect(cr, std::floor(rng.Range(0, 16)), std::floor(rng.Range(0, 16)), 1, 1, pal::White,
                     rng.Range(0.3, 0.6));
            }
            break;
        }
        case 49:  // pier between two waters
            Fill(cr, Sea);
            Rect(cr, 3, 0, 10, 16, Hex(0x1a2030));
            VLine(cr, 3, Hex(0x5a7090), 0.7);
            VLine(cr, 12, Hex(0x5a7090), 0.7);
            Rect(cr, 7, 6, 2, 4, Hex(0x2a3448));
            break;
        case 50:  // harbour water
            Fill(cr, Sea);
            Rect(cr, 3, 5, 4, 1, Hex(0x1e4a78), 0.7);
            Rect(cr, 9, 12, 4, 1, Hex(0x1e4a78), 0.7);
            break;
        case 51: Roof(cr, 0, 0, 1); break;
        case 52: Roof(cr, 0, 1, 1); break;
        case 53: Roof(cr, 1, 0, 1); break;
        case 54: Roof(cr, 1, 1, 1); break;
        case 55: Roof(cr, 0, 0, 0); break;
        case 56: Roof(cr, 0, 1, 0); break;
        case 57: Roof(cr, 1, 0, 0); break;
        case 58: Roof(cr, 1, 1, 0); break;
        case 59:  // the facility's catwalk grating, carried over the still floor far below it
            Rect(cr, 0, 0, 16, 2, Hex(0x121e20), 0.9);
            Rect(cr, 0, 2, 2, 14, Hex(0x121e20), 0.9);
            Rect(cr, 0, 0, 16, 1, Hex(0x24443f), 0.6);
            Rect(cr, 0, 0, 1, 16, Hex(0x24443f), 0.6);
            for (int32_t k = 5; k < 16; k += 5) Rect(cr, 2, k, 14, 1, Hex(0x101a19), 0.5);
            Rect(cr, 0, 0, 2, 2, Hex(0x3a6a60), 0.6);
            break;
        case 60: Roof(cr, 0, 0, 2); break;
        case 61: Roof(cr, 0, 1, 2); break;
        case 62: Roof(cr, 1, 0, 2); break;
        case 63: Roof(cr, 1, 1, 2); break;
        case 64:  // the wall's top end
            Fill(cr, Floor);
            Rect(cr, 4, 6, 8, 10, Hex(0x1a2434));
            Rect(cr, 4, 6, 8, 1, Hex(0x4a6a90), 0.8);
            break;
        case 65:  // wall on the left of the centre ground
            Fill(cr, Floor);
            Rect(cr, 4, 0, 8, 16, Hex(0x1a2434));
            VLine(cr, 11, Hex(0x4a8ab0), 0.8);
            Rect(cr, 6, 6, 3, 3, Hex(0x2a3a50));
            break;
        case 66:  // wall on the right of the centre ground
            Fill(cr, Floor);
            Rect(cr, 4, 0, 8, 16, Hex(0x1a2434));
            VLine(cr, 4, Hex(0x4a8ab0), 0.8);
            Rect(cr, 7, 6, 3, 3, Hex(0x2a3a50));
            break;
        case 67:  // the facility's floor far below the grating: dark plates and a few dim lamps
            Fill(cr, Hex(0x050b0a));
            Rect(cr, 1, 1, 6, 6, Hex(0x0a1513));
            Rect(cr, 9, 9, 6, 6, Hex(0x0a1513));
            Rect(cr, 12, 3, 1, 1, Hex(0x3a6a50), 0.7);
            Rect(cr, 4, 12, 1, 1, Hex(0x3a6a50), 0.5);
            break;
        default:
            break;
    }
}

void PaintScroll(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        PaintScrollTile(cr, i);
    });
}

// ---- Power-up item -------------------------------------------------------------------------------------

void PaintItem(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        int32_t frame = i % 3;
        bool extend = i >= 3;
        Rgb col = extend ? Hex(0x60ff90) : Hex(0x60a8ff);
        double cx = w / 2, cy = h / 2;
        // A capsule whose light ring turns through the frames.
        SoftDot(cr, cx, cy, 15, col, 0.35 + 0.15 * frame);
        auto shell = [&](cairo_t* g) {
            PathRoundRect(g, cx - 11, cy - 8, 22, 16, 7);
            FillVertical(g, cy - 8, cy + 8, Mix(col, Hex(0x102030), 0.55), Hex(0x050a14));
            GlowStroke(g, col, 1.2, 0.0);
        };
        Glow(cr, 2, 0.9, shell);
        for (int32_t k = 0; k < 3; k += 1) {
            double x = cx - 8 + ((k * 8 + frame * 3) % 17);
            Rect(cr, x, cy + 5, 2, 1.5, pal::White, 0.8);
        }
        if (extend) {
            Caption(cr, "1UP", cx, cy - 0.5, 9, Face::SansBold, pal::White, Hex(0x90ffb0), 0, 1.0);
        } else {
            DrawBombIcon(cr, cx, cy - 0.5, 6);
        }
    });
}

// ---- Boss warning -----------------------------------------------------------------------------------

// "WARNING" in a 5 x 7 pixel face, 48 x 8 in all, cut into the banner's three tiles at scale 8.
const char* const WarningFont[7][7] = {
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"},                // I
    {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"},  // N
    {".###.", "#....", "#....", "#.###", "#...#", "#...#", ".###."},  // G
};

void WarningBanner(cairo_t* cr, double offsetX) {
    double x = 4 - offsetX;
    for (const auto& glyph : WarningFont) {
        int32_t width = int32_t(std::strlen(glyph[0]));
        for (int32_t pass = 0; pass < 2; pass += 1) {
            for (int32_t r = 0; r < 7; r += 1) {
                for (int32_t col = 0; col < width; col += 1) {
                    if (glyph[r][col] != '#') continue;
                    if (pass == 0) {
                        Rect(cr, x + col + 1, r + 1, 1, 1, Hex(0x200000), 0.9);
                    } else {
                        Rgb shade = Mix(Hex(0xffe0a0), Hex(0xff3020), r / 6.0);
                        Rect(cr, x + col, r, 1, 1, shade);
                    }
                }
            }
        }
        x += width + 1;
    }
}

void PaintWarning(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Rgb red = Hex(0xff3828);
        switch (i) {
            case 0:  // frame line
                Rect(cr, 0, 2, w, 4, red, 0.35);
                Rect(cr, 0, 3, w, 2, Mix(red, pal::White, 0.4));
                break;
            case 2:  // band fill
                Rect(cr, 0, 0, w, h, Hex(0x300806), 0.85);
                Rect(cr, 0, 0, w, 1, Hex(0x601010), 0.6);
                break;
            case 3:  // hazard stripe
                Rect(cr, 0, 0, w, h, Hex(0x1a0400), 0.9);
                SetColor(cr, Hex(0xffb020));
                for (double x = -8; x < w; x += 8) {
                    cairo_move_to(cr, x, h);
                    cairo_line_to(cr, x + 4, h);
                    cairo_line_to(cr, x + 8, 0);
                    cairo_line_to(cr, x + 4, 0);
                    cairo_close_path(cr);
                }
                cairo_fill(cr);
                break;
            case 4:  // scan line
                Rect(cr, 0, 3, w, 2, Hex(0xffd0c0), 0.9);
                Rect(cr, 0, 2, w, 4, red, 0.4);
                break;
            case 5:
            case 6:
            case 7:
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                WarningBanner(cr, (i - 5) * 16.0);
                break;
            default:
                break;
        }
    });
}

// ---- Enemy bullets ---------------------------------------------------------------------------------------

struct RoundBullet {
    Rgb color;
    double radius;
};

// Graphics 0 to 12: round bullets in two frames. 0 and 1 are the red family (red erase), 4, 5, 8, 9, 10
// the blue family (blue erase); 11 is drawn additively.
const RoundBullet RoundBullets[13] = {
    {Hex(0xff3040), 3.2},  // 0 small red
    {Hex(0xff3040), 5.6},  // 1 large red
    {Hex(0xffa020), 3.0},  // 2 small orange (split children)
    {Hex(0xffe040), 4.6},  // 3 yellow
    {Hex(0x4090ff), 3.2},  // 4 small blue
    {Hex(0x4090ff), 5.6},  // 5 large blue
    {Hex(0xff8030), 4.0},  // 6 orange
    {Hex(0xff40c0), 3.6},  // 7 pink
    {Hex(0x8060ff), 3.4},  // 8 violet (revenge)
    {Hex(0x38f0d0), 3.6},  // 9 aqua, clear of the grids' blue
    {Hex(0x40a0ff), 4.4},  // 10 blue ring
    {Hex(0xff60ff), 6.5},  // 11 glowing orb (additive)
    {Hex(0x60ff60), 3.6},  // 12 green
};

void DrawRoundBullet(cairo_t* cr, int32_t g, int32_t frame) {
    const RoundBullet& b = RoundBullets[g];
    double r = b.radius;
    if (g == 11) {
        SoftDot(cr, 8, 8, r + 1.5 - frame * 0.8, b.color, 1);
        SoftDot(cr, 8, 8, r * 0.5, pal::White, 1);
        return;
    }
    // A dark rim parts the bullet from any line of the ground under it, a pale rim of its own colour
    // outlines it, and a large white core makes it the brightest thing in its place, whatever the hue of
    // the ground.
    SetColor(cr, Hex(0x0a0006), 0.92);
    cairo_arc(cr, 8, 8, r + 1.3, 0, 2 * Pi);
    cairo_fill(cr);
    SetColor(cr, Mix(b.color, pal::White, 0.45));
    cairo_arc(cr, 8, 8, r, 0, 2 * Pi);
    cairo_fill(cr);
    SetColor(cr, b.color);
    cairo_arc(cr, 8, 8, r - 0.7, 0, 2 * Pi);
    cairo_fill(cr);
    double core = r * (frame == 0 ? 0.6 : 0.5);
    SetColor(cr, Mix(b.color, pal::White, 0.6));
    cairo_arc(cr, 8, 8, core + 0.7, 0, 2 * Pi);
    cairo_fill(cr);
    SetColor(cr, pal::White);
    cairo_arc(cr, 8, 8, core, 0, 2 * Pi);
    cairo_fill(cr);
    if (g == 10) {
        SetColor(cr, pal::White, 0.8);
        cairo_set_line_width(cr, 0.8);
        cairo_arc(cr, 8, 8, r - 0.6, frame * Pi / 2, frame * Pi / 2 + Pi);
        cairo_stroke(cr);
    }
    // A glint that moves between the frames.
    double a = frame == 0 ? -2.3 : -0.8;
    SetColor(cr, pal::White, 0.9);
    cairo_arc(cr, 8 + r * 0.55 * std::cos(a), 8 + r * 0.55 * std::sin(a), std::max(0.6, r * 0.18), 0, 2 * Pi);
    cairo_fill(cr);
}

// Graphics 13 to 18: shaped bullets pointing along their heading (0 = right), drawn for headings 0 to
// 56 in steps of 8 (11.25 degrees).
void DrawShapedBullet(cairo_t* cr, int32_t g, int32_t frame) {
    cairo_translate(cr, 8, 8);
    cairo_rotate(cr, frame * 8 * 2 * Pi / 256);
    Rgb col;
    switch (g) {
        case 13: col = Hex(0xff4060); break;  // needle
        case 14: col = Hex(0x9ae6ff); break;  // rice grain, paler than the grids' blue
        case 15: col = Hex(0xffc030); break;  // kunai
        case 16: col = Hex(0xff5030); break;  // arrowhead
        case 17: col = Hex(0x50ff90); break;  // stream drop
        default: col = Hex(0xff60e0); break;  // 18 diamond
    }
    auto outline = [&](cairo_t* g2) {
        switch (g) {
            case 13:
                cairo_move_to(g2, 7, 0);
                cairo_line_to(g2, -1, 2);
                cairo_line_to(g2, -7, 0);
                cairo_line_to(g2, -1, -2);
                cairo_close_path(g2);
                break;
            case 14:
                cairo_save(g2);
                cairo_scale(g2, 5.5, 2.8);
                cairo_arc(g2, 0, 0, 1, 0, 2 * Pi);
                cairo_restore(g2);
                break;
            case 15:
                cairo_move_to(g2, 6.5, 0);
                cairo_line_to(g2, 0, 3.2);
                cairo_line_to(g2, -5, 1.2);
                cairo_line_to(g2, -5, -1.2);
                cairo_line_to(g2, 0, -3.2);
                cairo_close_path(g2);
                break;
            case 16:
                cairo_move_to(g2, 6.5, 0);
                cairo_line_to(g2, -4.5, 4);
                cairo_line_to(g2, -2, 0);
                cairo_line_to(g2, -4.5, -4);
                cairo_close_path(g2);
                break;
            case 17:
                cairo_move_to(g2, 5.5, 0);
                cairo_curve_to(g2, 3, 3.6, -3, 3, -6, 0);
                cairo_curve_to(g2, -3, -3, 3, -3.6, 5.5, 0);
                cairo_close_path(g2);
                break;
            default:
                cairo_move_to(g2, 5.5, 0);
                cairo_line_to(g2, 0, 3.4);
                cairo_line_to(g2, -5.5, 0);
                cairo_line_to(g2, 0, -3.4);
                cairo_close_path(g2);
                break;
        }
    };
    // As the round bullets: a dark rim, a pale edge, the colour and a large white core.
    outline(cr);
    SetColor(cr, Hex(0x0a0006), 0.92);
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, col);
    cairo_fill_preserve(cr);
    SetColor(cr, Mix(col, pal::White, 0.45));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_scale(cr, 0.58, 0.55);
    outline(cr);
    cairo_restore(cr);
    SetColor(cr, pal::White);
    cairo_fill(cr);
}

void DrawEraseFrame(cairo_t* cr, Rgb color, int32_t frame) {
    double r = frame == 0 ? 4.5 : 6.5;
    double a = frame == 0 ? 0.95 : 0.55;
    SoftDot(cr, 8, 8, r, color, a * 0.6);
    SetColor(cr, Mix(color, pal::White, 0.5), a);
    cairo_set_line_width(cr, frame == 0 ? 1.6 : 1.0);
    cairo_arc(cr, 8, 8, r, 0, 2 * Pi);
    cairo_stroke(cr);
    for (int32_t k = 0; k < 4; k += 1) {
        double ang = k * Pi / 2 + Pi / 4 + frame * 0.4;
        double d = r + 1.5;
        Rect(cr, 8 + d * std::cos(ang) - 0.5, 8 + d * std::sin(ang) - 0.5, 1.2, 1.2, pal::White, a);
    }
}

void PaintBullet(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double, double) {
        if (i < 26) {
            DrawRoundBullet(cr, i / 2, i % 2);
        } else if (i < 32) {
            const Rgb families[3] = {Hex(0xff4050), Hex(0xffc0f0), Hex(0x50a0ff)};
            DrawEraseFrame(cr, families[(i - 26) / 2], i % 2);
        } else {
            DrawShapedBullet(cr, 13 + (i - 32) / 8, (i - 32) % 8);
        }
    });
}

// ---- Boss HP bar ------------------------------------------------------------------------------------

void PaintBossHp(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Rgb rim = Hex(0xffc060);
        switch (i) {
            case 0:
            case 1:
            case 2:
                Rect(cr, 0, 0, w, 1, rim, 0.9);
                Rect(cr, 0, h - 1, w, 1, rim, 0.9);
                Rect(cr, 0, 1, w, 1, rim, 0.3);
                Rect(cr, 0, h - 2, w, 1, rim, 0.3);
                if (i == 0) Rect(cr, 0, 0, 2, h, rim, 0.9);
                if (i == 2) Rect(cr, w - 2, 0, 2, h, rim, 0.9);
                break;
            case 3: {
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, h - 1);
                cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.85, 0.5);
                cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.35, 0.2);
                cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.05, 0.1);
                cairo_set_source(cr, p);
                cairo_rectangle(cr, 0, 1, w, h - 2);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
                Rect(cr, w - 1, 1, 1, h - 2, Hex(0x400000), 0.5);
                break;
            }
            default:
                Rect(cr, 0, 1, w, h - 2, Hex(0x180608), 0.85);
                break;
        }
    });
}

// ---- Explosions ----------------------------------------------------------------------------------------

const Rgb FireHot = Hex(0xfff4c0);
const Rgb Fire = Hex(0xff8020);
const Rgb Smoke = Hex(0x503040);

void PaintExplosionS(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Burst(cr, w / 2, h / 2, 21, i / 5.0, FireHot, Fire, Smoke, 3u);
    });
}

void PaintExplosionM(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        double phase = i / 6.0;
        Burst(cr, w / 2, h / 2, 34, phase, FireHot, Fire, Smoke, 5u);
        Burst(cr, w / 2 - 26, h / 2 + 8, 18, std::min(1.0, phase * 1.2 + 0.1), FireHot, Fire, Smoke, 6u);
        Burst(cr, w / 2 + 26, h / 2 - 6, 18, std::min(1.0, phase * 1.1 + 0.05), FireHot, Fire, Smoke, 7u);
    });
}

void PaintExplosionL(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        double phase = i / 9.0;
        Burst(cr, w / 2, h / 2, 72, phase, FireHot, Fire, Smoke, 9u);
        const double spots[4][2] = {{-60, -30}, {55, -25}, {-40, 40}, {50, 38}};
        for (int32_t k = 0; k < 4; k += 1) {
            double p = std::min(1.0, phase * 1.15 + 0.08 * k);
            Burst(cr, w / 2 + spots[k][0], h / 2 + spots[k][1], 34, p, FireHot, Fire, Smoke, 10u + uint32_t(k));
        }
    });
}

// The big boss deaths lay this tile over the whole field at full strength for a moment: a hot amber
// with the simulator's grid burning through in pale gold. Warm and well short of white, so the peak
// reads as the blast's heat, not as a glare that wipes the screen out.
void PaintExplosionTile(Canvas& c) {
    cairo_t* cr = c.cr;
    SetColor(cr, Hex(0xd06a2a));
    cairo_paint(cr);
    // The grid lines glow into the cells on both sides (the tile's last row and column meet the next
    // tile's first line).
    const double glow[3] = {0.45, 0.2, 0.08};
    for (int32_t d = 1; d <= 3; d += 1) {
        Rect(cr, 0, d, 16, 1, Hex(0xffb050), glow[d - 1]);
        Rect(cr, 0, 16 - d, 16, 1, Hex(0xffb050), glow[d - 1]);
        Rect(cr, d, 0, 1, 16, Hex(0xffb050), glow[d - 1]);
        Rect(cr, 16 - d, 0, 1, 16, Hex(0xffb050), glow[d - 1]);
    }
    Rect(cr, 0, 0, 16, 1, Hex(0xffe0a0), 0.9);
    Rect(cr, 0, 0, 1, 16, Hex(0xffe0a0), 0.9);
}

// ---- Wrecks ----------------------------------------------------------------------------------------------

// Turns what was drawn since cairo_push_group into a burnt wreck: darkened, scorched, holed and smoking.
void Ruin(cairo_t* cr, double w, double h, uint32_t seed) {
    cairo_pattern_t* piece = cairo_pop_group(cr);
    cairo_push_group(cr);
    cairo_set_source(cr, piece);
    cairo_paint(cr);
    Scatter rng{seed};
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    SetColor(cr, Hex(0x1a1014), 0.62);
    cairo_paint(cr);
    for (int32_t i = 0; i < 7; i += 1) {
        SoftDot(cr, rng.Range(w * 0.15, w * 0.85), rng.Range(h * 0.15, h * 0.85), rng.Range(8, 20), Hex(0x050203),
                0.85);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (int32_t i = 0; i < 4; i += 1) {
        SetColor(cr, pal::White);
        cairo_arc(cr, rng.Range(w * 0.2, w * 0.8), rng.Range(h * 0.2, h * 0.8), rng.Range(3, 7), 0, 2 * Pi);
        cairo_fill(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    SetColor(cr, Hex(0x000000), 0.8);
    cairo_set_line_width(cr, 1.2);
    for (int32_t i = 0; i < 5; i += 1) {
        double x = rng.Range(w * 0.2, w * 0.8), y = rng.Range(h * 0.2, h * 0.8);
        cairo_move_to(cr, x, y);
        for (int32_t k = 0; k < 3; k += 1) {
            x += rng.Range(-9, 9);
            y += rng.Range(-9, 9);
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* ruined = cairo_pop_group(cr);
    cairo_set_source(cr, ruined);
    cairo_paint(cr);
    cairo_pattern_destroy(ruined);
    cairo_pattern_destroy(piece);
    // Embers and smoke over it.
    for (int32_t i = 0; i < 5; i += 1) {
        double x = rng.Range(w * 0.25, w * 0.75), y = rng.Range(h * 0.25, h * 0.75);
        SoftDot(cr, x, y, rng.Range(5, 9), Hex(0xff6020), 0.6);
        SoftDot(cr, x, y, 1.5, Hex(0xffe0a0), 0.9);
    }
    for (int32_t i = 0; i < 4; i += 1) {
        SoftDot(cr, rng.Range(w * 0.2, w * 0.8), rng.Range(h * 0.2, h * 0.8), rng.Range(10, 16), Hex(0x403a40), 0.35);
    }
}

void PaintExpBroken(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        if (i == 19 || i > 21) return;
        cairo_push_group(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        switch (i) {
            case 0: DrawEnemyTile(cr, 'L', 0); break;
            case 1: DrawEnemyTile(cr, 'L', 1); break;
            case 2: DrawEnemyTile(cr, 'L', 2); break;
            case 3: DrawEnemyTile(cr, 'L', 3); break;
            case 4:
                cairo_scale(cr, 0.95, 0.95);
                DrawBossPiece(cr, "xerant", 0);
                cairo_translate(cr, -32, -13);
                DrawBossPiece(cr, "xparts", 3);
                cairo_translate(cr, 64, 0);
                DrawBossPiece(cr, "xparts", 3);
                break;
            case 5: DrawBossPiece(cr, "octrooper2", 0); break;
            case 6:
            case 7:
            case 8:
                cairo_rotate(cr, i == 7 ? 0.35 : i == 8 ? -0.35 : 0);
                DrawBossPiece(cr, "octrooper1", 0);
                DrawBossPiece(cr, "octrooper1", 2);
                break;
            case 9: DrawEnemyTile(cr, 'L', 6); break;
            case 10:
            case 11: {
                // The two halves of Fatal Femine: each tile holds one gun pod and half the body.
                double side = i == 10 ? 1 : -1;
                cairo_translate(cr, side * 60, 0);
                cairo_save(cr);
                cairo_translate(cr, -side * 64, 24);
                DrawBossPiece(cr, "femine2", 0);
                cairo_restore(cr);
                DrawBossPiece(cr, "femine1", 0);
                break;
            }
            case 12:
                cairo_scale(cr, 0.7, 0.7);
                DrawBossPiece(cr, "kakka_main", 0);
                cairo_translate(cr, 0, -5);
                DrawBossPiece(cr, "kakka_parts", 12);
                break;
            case 13:
                cairo_scale(cr, 0.9, 0.9);
                DrawBossPiece(cr, "surprise", 0);
                break;
            case 14:
                // Proto Beat falls in its bee form: the fighter form never dies (it changes form first).
                cairo_scale(cr, 0.88, 0.88);
                DrawBossPiece(cr, "protoBeat1", 2);
                DrawBossPiece(cr, "protoBeat1", 4);
                DrawBossPiece(cr, "protoBeat1", 5);
                DrawBossPiece(cr, "protoBeat1", 6);
                break;
            case 15:
            case 16:
            case 20:
            case 21: {
                double sx = (i == 15 || i == 20) ? 60 : -60;
                double sy = i < 20 ? 60 : -60;
                cairo_translate(cr, sx, sy);
                DrawBossPiece(cr, "reileta", 0);
                break;
            }
            case 17:
            case 18:
                cairo_translate(cr, i == 17 ? 60 : -60, 0);
                DrawBossPiece(cr, "breakDraft1", 0);
                break;
            default: break;
        }
        cairo_restore(cr);
        Ruin(cr, w, h, 100u + uint32_t(i));
    });
}

const PictureMaker Makers[] = {
    {"picture/scroll.png", PaintScroll},
    {"picture/item.png", PaintItem},
    {"picture/warning.png", PaintWarning},
    {"picture/bullet.png", PaintBullet},
    {"picture/bosshp.png", PaintBossHp},
    {"picture/explosions.png", PaintExplosionS},
    {"picture/explosionm.png", PaintExplosionM},
    {"picture/explosionl.png", PaintExplosionL},
    {"picture/expbroken.png", PaintExpBroken},
    {"picture/explosiontile.png", PaintExplosionTile},
};

}  // namespace

const PictureGroup FieldPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
