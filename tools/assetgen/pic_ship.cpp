// The player's pictures: both ships with their banking and engine glow, shots, laser, options, hit point,
// barrier, bomb and the ship's own explosion.
#include <cmath>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

// Right halves of the two hulls, nose to tail, in the 32 px tile centred on the origin. The wing tips sit
// at x 13, where the inner shots leave.
constexpr double HullA[] = {0, -15, 1.6, -10, 2.6, -4, 3.2, -1.5, 12.5, 6, 13, 9, 4.6, 8, 5.6, 11,
                            5.6, 13.5, 2.4, 12, 1.4, 14.5, 0, 14.5};
constexpr double HullB[] = {0, -13, 2, -10, 3, -5, 4.5, -2, 11.5, -1, 11.8, -8, 13.2, -10.5, 14.8, -8,
                            15, 5, 13, 7.5, 11, 5.5, 5, 7, 6, 11, 4, 13.5, 0, 12.5};

// Banking shortens the wing that dips away from the viewer.
double BankX(double x, int32_t bank) {
    if (bank == 0) return x;
    bool far = (bank > 0) == (x > 0);
    return x * (far ? 0.68 : 0.94) + bank * 0.8;
}

void PathHull(cairo_t* cr, const double* xy, int32_t points, int32_t bank) {
    cairo_move_to(cr, BankX(xy[0], bank), xy[1]);
    for (int32_t i = 1; i < points; i += 1) cairo_line_to(cr, BankX(xy[2 * i], bank), xy[2 * i + 1]);
    for (int32_t i = points - 1; i >= 0; i -= 1) cairo_line_to(cr, BankX(-xy[2 * i], bank), xy[2 * i + 1]);
    cairo_close_path(cr);
}

// Engine nozzles of each type, right side; the left one mirrors it.
constexpr double NozzleX[2] = {2.0, 4.4};
constexpr double NozzleY[2] = {14.5, 14.0};

}  // namespace

Rgb ShipColor(int32_t type) {
    return type == 0 ? pal::Cyan : pal::Violet;
}

void DrawPlayerShip(cairo_t* cr, int32_t type, int32_t bank, bool dim) {
    const double* hull = type == 0 ? HullA : HullB;
    int32_t points = type == 0 ? 12 : 15;
    Rgb line = ShipColor(type);
    if (dim) line = Mix(line, Hex(0x606878), 0.75);
    Rgb top = Mix(Hex(0x0c1830), line, 0.35);
    Rgb bottom = Hex(0x060a18);
    auto body = [&](cairo_t* g) {
        PathHull(g, hull, points, bank);
        FillVertical(g, -15, 15, top, bottom);
        GlowStroke(g, line, 1.0, 0.0);
    };
    Glow(cr, 1.5, dim ? 0.4 : 0.9, body);
    // Panel lines: the spine and a stripe across each wing.
    SetColor(cr, line, 0.55);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, BankX(0, bank), -2);
    cairo_line_to(cr, BankX(0, bank), 12);
    double wingTip = type == 0 ? 12.5 : 14.5;
    double wingY = type == 0 ? 5.5 : -1;
    cairo_move_to(cr, BankX(4, bank), wingY - 2);
    cairo_line_to(cr, BankX(wingTip - 2, bank), wingY + (type == 0 ? 1.5 : 0));
    cairo_move_to(cr, BankX(-4, bank), wingY - 2);
    cairo_line_to(cr, BankX(-(wingTip - 2), bank), wingY + (type == 0 ? 1.5 : 0));
    cairo_stroke(cr);
    if (type == 1) {
        // Wing-tip gun pods of the spread ship.
        for (int32_t side = -1; side <= 1; side += 2) {
            double px = BankX(side * 13.5, bank);
            SetColor(cr, Mix(line, pal::White, 0.5), dim ? 0.4 : 0.9);
            cairo_rectangle(cr, px - 0.8, -9, 1.6, 3.5);
            cairo_fill(cr);
        }
    }
    // Canopy.
    double cy = type == 0 ? -6.5 : -5.5;
    cairo_save(cr);
    cairo_translate(cr, BankX(0, bank) + bank * 0.4, cy);
    cairo_scale(cr, 1.3 - 0.25 * std::abs(bank), 3.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, cy - 3.4, 0, cy + 3.4);
    Rgb g1 = dim ? Hex(0x8090a0) : pal::White;
    Rgb g2 = dim ? Hex(0x304050) : Mix(line, Hex(0x002040), 0.3);
    cairo_pattern_add_color_stop_rgb(glass, 0, g1.r, g1.g, g1.b);
    cairo_pattern_add_color_stop_rgb(glass, 1, g2.r, g2.g, g2.b);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
}

namespace {

// Engine light. A-TYPE's is drawn under the ship, so only the halo around its tail shows; B-TYPE's is
// drawn over the ship as bright nozzles. Everything stays inside the tile (y up to 16).
void EngineGlow(cairo_t* cr, int32_t type, int32_t bank, int32_t frame) {
    Rgb c = ShipColor(type);
    double k = frame == 0 ? 1.0 : 0.78;
    if (type == 0) SoftDot(cr, BankX(0, bank), 12, 7.5 * k, c, 0.9);
    for (int32_t side = -1; side <= 1; side += 2) {
        double x = BankX(side * NozzleX[type], bank);
        double y = NozzleY[type] - 1.5;
        double len = 16 - y;
        double w = 1.6;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, 16);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.2 * k);
        cairo_set_source(cr, p);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w, y + len * 0.5, x - w * 0.4, y + len, x, y + len * (0.6 + 0.4 * k));
        cairo_curve_to(cr, x + w * 0.4, y + len, x + w, y + len * 0.5, x + w, y);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        SoftDot(cr, x, y + 0.5, 3.2 * k, Mix(c, pal::White, 0.5), 0.95);
    }
}

void PaintType(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        constexpr int32_t Banks[3] = {0, 1, -1};
        if (i < 6) {
            DrawPlayerShip(cr, i / 3, Banks[i % 3], false);
        } else {
            int32_t type = i < 12 ? 1 : 0;
            int32_t k = (i - 6) % 6;
            EngineGlow(cr, type, Banks[k / 2], k % 2);
        }
    });
}

void ShotBolt(cairo_t* cr, Rgb color) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -12, 0, 12);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, color.r, color.g, color.b, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, 0, -12);
    cairo_curve_to(cr, 3.2, -8, 2.4, 2, 0, 12);
    cairo_curve_to(cr, -2.4, 2, -3.2, -8, 0, -12);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    SoftDot(cr, 0, -7, 4, Mix(color, pal::White, 0.6), 0.8);
    SetColor(cr, pal::White);
    cairo_move_to(cr, 0, -11);
    cairo_curve_to(cr, 1, -8, 0.8, -3, 0, 0);
    cairo_curve_to(cr, -0.8, -3, -1, -8, 0, -11);
    cairo_fill(cr);
}

void PaintShot(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        // B-TYPE's outer streams fly 20.5 degrees off the vertical.
        double tilt = std::atan2(5.6032, 14.9842);
        if (i == 1) cairo_rotate(cr, tilt);
        if (i == 2) cairo_rotate(cr, -tilt);
        ShotBolt(cr, i == 0 ? Hex(0x8ff0ff) : Hex(0xd8a0ff));
    });
}

// A beam segment of pulse level 0 (thin) to 4 (full); segments of one level join seamlessly.
void BeamSegment(cairo_t* cr, double w, double h, int32_t level, Rgb color) {
    double half = 6.0 + level * 1.6;
    cairo_pattern_t* p = cairo_pattern_create_linear(w / 2 - half - 3, 0, w / 2 + half + 3, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.22, color.r, color.g, color.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.4, color.r, color.g, color.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, color.r, color.g, color.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.78, color.r, color.g, color.b, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, w / 2 - half - 3, 0, 2 * half + 6, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Edge filaments that brighten with the pulse.
    SetColor(cr, Mix(color, pal::White, 0.5), 0.35 + level * 0.12);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, w / 2 - half + 1, 0);
    cairo_line_to(cr, w / 2 - half + 1, h);
    cairo_move_to(cr, w / 2 + half - 1, 0);
    cairo_line_to(cr, w / 2 + half - 1, h);
    cairo_stroke(cr);
}

const Rgb LaserA = Hex(0x50d8ff);
const Rgb LaserB = Hex(0xc070ff);

void PaintLaser1(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        BeamSegment(cr, w, h, i % 5, i < 5 ? LaserA : LaserB);
    });
}

void Flare(cairo_t* cr, double w, double h, Rgb color, int32_t frame, bool head) {
    double cx = w / 2, cy = h / 2;
    double big = frame == 0 ? 1.0 : 0.82;
    SoftDot(cr, cx, cy, (head ? 13 : 15) * big, color, 0.85);
    SoftDot(cr, cx, cy, (head ? 7 : 8) * big, pal::White, 1);
    // Crossed rays.
    SetColor(cr, Mix(color, pal::White, 0.6), 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double rx = (head ? 22 : 21) * big, ry = (head ? 6 : 13) * big;
    cairo_move_to(cr, cx - rx, cy);
    cairo_line_to(cr, cx + rx, cy);
    cairo_move_to(cr, cx, cy - ry);
    cairo_line_to(cr, cx, cy + ry);
    cairo_stroke(cr);
    if (frame == 1) {
        SetColor(cr, color, 0.6);
        cairo_set_line_width(cr, 0.8);
        double d = head ? 5 : 8;
        cairo_move_to(cr, cx - d, cy - d * 0.6);
        cairo_line_to(cr, cx + d, cy + d * 0.6);
        cairo_move_to(cr, cx - d, cy + d * 0.6);
        cairo_line_to(cr, cx + d, cy - d * 0.6);
        cairo_stroke(cr);
    }
}

void PaintLaser2(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Flare(cr, w, h, i < 2 ? LaserA : LaserB, i % 2, false);
    });
}

void PaintLaser3(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        // The beam's tip: the last half segment of beam under a bright cap.
        cairo_save(cr);
        cairo_rectangle(cr, 0, h / 2, w, h / 2);
        cairo_clip(cr);
        BeamSegment(cr, w, h, 4, i < 2 ? LaserA : LaserB);
        cairo_restore(cr);
        Flare(cr, w, h, i < 2 ? LaserA : LaserB, i % 2, true);
    });
}

void PaintWeak(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        int32_t f = i % 8;
        double pulse = 0.5 + 0.5 * std::cos(f * 2 * Pi / 8);
        Rgb rim = i < 8 ? Hex(0xff60c0) : Hex(0xff5080);
        SoftDot(cr, w / 2, h / 2, 2.4 + 0.6 * pulse, rim, 1);
        SetColor(cr, pal::White, 0.75 + 0.25 * pulse);
        cairo_arc(cr, w / 2, h / 2, 0.9 + 0.5 * pulse, 0, 2 * Pi);
        cairo_fill(cr);
    });
}

void PaintBit(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        int32_t type = i < 2 ? 0 : 1;
        int32_t frame = i % 2;
        Rgb col = ShipColor(type);
        if (type == 0) {
            // A round pod with a turning ring of lights.
            auto pod = [&](cairo_t* g) {
                cairo_arc(g, 0, 0, 5, 0, 2 * Pi);
                FillVertical(g, -5, 5, Mix(col, Hex(0x102040), 0.6), Hex(0x060a18));
                GlowStroke(g, col, 1.0, 0.0);
            };
            Glow(cr, 1.5, 0.9, pod);
            for (int32_t k = 0; k < 4; k += 1) {
                double a = k * Pi / 2 + frame * Pi / 4;
                SoftDot(cr, 5 * std::cos(a), 5 * std::sin(a), 1.6, pal::White, 0.9);
            }
            SoftDot(cr, 0, 0, 2.5, Mix(col, pal::White, 0.5), 1);
        } else {
            // An arrow-shaped pod whose fin points away from the ship.
            double side = i < 4 ? -1 : 1;
            cairo_scale(cr, side, 1);
            constexpr double pod[] = {0, -7, 3, -3, 5, 3, 2, 6, -2, 6, -3.5, 1, -3, -3};
            auto draw = [&](cairo_t* g) {
                PathPolygon(g, pod, 7);
                FillVertical(g, -7, 6, Mix(col, Hex(0x102040), 0.6), Hex(0x060a18));
                GlowStroke(g, col, 1.0, 0.0);
            };
            Glow(cr, 1.5, 0.9, draw);
            SoftDot(cr, 0.5, 5.5, frame == 0 ? 3.2 : 2.4, Mix(col, pal::White, 0.4), 1);
            SoftDot(cr, 0.5, -1, 1.8, pal::White, 0.9);
        }
    });
}

void PaintBarrier(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        Rgb col = Hex(0x7fe8ff);
        if (i < 2) {
            // A hexagonal shield ring that turns between the two frames.
            double r = 17;
            auto ring = [&](cairo_t* g) {
                for (int32_t k = 0; k <= 6; k += 1) {
                    double a = k * Pi / 3 + i * Pi / 6;
                    if (k == 0) cairo_move_to(g, r * std::cos(a), r * std::sin(a));
                    else cairo_line_to(g, r * std::cos(a), r * std::sin(a));
                }
                GlowStroke(g, col, 1.0, 0.0);
                cairo_arc(g, 0, 0, 13.5, 0, 2 * Pi);
                SetColor(g, col, 0.45);
                cairo_set_line_width(g, 0.6);
                cairo_stroke(g);
            };
            Glow(cr, 2, 0.9, ring);
            for (int32_t k = 0; k < 6; k += 1) {
                double a = k * Pi / 3 + i * Pi / 6;
                SoftDot(cr, r * std::cos(a), r * std::sin(a), 2, pal::White, 0.9);
            }
        } else if (i == 2) {
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 19);
            cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.05);
            cairo_pattern_add_color_stop_rgba(p, 0.7, col.r, col.g, col.b, 0.25);
            cairo_pattern_add_color_stop_rgba(p, 0.92, col.r, col.g, col.b, 0.7);
            cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, 0, 0, 19, 0, 2 * Pi);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else {
            // The pulse: a bright ring that widens and fades over three frames.
            int32_t k = i - 3;
            double r = 9 + k * 4.5;
            SetColor(cr, pal::White, 1 - k * 0.28);
            cairo_set_line_width(cr, 2.5 - k * 0.6);
            cairo_arc(cr, 0, 0, r, 0, 2 * Pi);
            cairo_stroke(cr);
            SetColor(cr, col, 0.5 - k * 0.12);
            cairo_set_line_width(cr, 5);
            cairo_arc(cr, 0, 0, r, 0, 2 * Pi);
            cairo_stroke(cr);
        }
    });
}

const Rgb BombHot = Hex(0xe8f8ff);
const Rgb BombFire = Hex(0x40a0ff);
const Rgb BombSmoke = Hex(0x7040c0);

void PaintBomb1(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        if (i < 4) {
            // The comet's head and its trail of ever smaller, cooler lights.
            double k = i / 3.0;
            double r = 21 - 11 * k;
            SoftDot(cr, 0, 0, r, Mix(BombFire, BombSmoke, k), 0.95 - 0.35 * k);
            SoftDot(cr, 0, 0, r * 0.55, Mix(BombHot, BombFire, k), 1 - 0.3 * k);
            if (i == 0) {
                SetColor(cr, pal::White, 0.9);
                cairo_set_line_width(cr, 1.2);
                for (int32_t s = 0; s < 4; s += 1) {
                    double a = s * Pi / 2 + Pi / 4;
                    cairo_move_to(cr, 4 * std::cos(a), 4 * std::sin(a));
                    cairo_line_to(cr, 17 * std::cos(a), 17 * std::sin(a));
                }
                cairo_stroke(cr);
            }
        } else {
            // The sweeping row: a band of plasma, soft above and below.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, -20, 0, 20);
            cairo_pattern_add_color_stop_rgba(p, 0, BombSmoke.r, BombSmoke.g, BombSmoke.b, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.35, BombFire.r, BombFire.g, BombFire.b, 0.7);
            cairo_pattern_add_color_stop_rgba(p, 0.5, BombHot.r, BombHot.g, BombHot.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.65, BombFire.r, BombFire.g, BombFire.b, 0.7);
            cairo_pattern_add_color_stop_rgba(p, 1, BombSmoke.r, BombSmoke.g, BombSmoke.b, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, -24, -20, 48, 40);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    });
}

void PaintBomb2(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        Burst(cr, w / 2, h / 2, 14, i / 7.0, BombHot, BombFire, BombSmoke, 77u + uint32_t(i % 2) * 13u);
    });
}

// The ship's death, the loudest sight of the game, at full light from the first of its 24 updates to
// the last: a white-hot ball of plasma that fills most of the tile with a flare beam from edge to edge,
// then a hard shock ring that runs out to the tile's edge and breaks into arcs around a second ring,
// while the hull's fragments fly. Six frames of four updates each, in white and ice, with a hot pink
// that no enemy burst uses.
void PaintSelfBomb(Canvas& c) {
    ForEachTile(c, [](cairo_t* cr, int32_t i, double w, double h) {
        const Rgb pink = Hex(0xff4fd8);
        const Rgb ice = Hex(0x9ff4ff);
        const double cx = w / 2, cy = h / 2;
        const double t = i / 5.0;
        // The plasma: opaque white and ice out to four fifths of its radius, then a soft edge.
        const double plasma[6] = {22, 22, 20, 17, 14, 13};
        const double edge[6] = {1.0, 1.0, 0.95, 0.92, 0.9, 0.9};
        cairo_pattern_t* light = cairo_pattern_create_radial(cx, cy, 0, cx, cy, plasma[i]);
        Rgb mid = Mix(pal::White, ice, 0.35 + 0.1 * i);
        cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(light, 0.45 - 0.05 * i, mid.r, mid.g, mid.b, 1);
        cairo_pattern_add_color_stop_rgba(light, 0.8, ice.r, ice.g, ice.b, edge[i]);
        cairo_pattern_add_color_stop_rgba(light, 1, pink.r, pink.g, pink.b, 0);
        cairo_set_source(cr, light);
        cairo_arc(cr, cx, cy, plasma[i], 0, 2 * Pi);
        cairo_fill(cr);
        cairo_pattern_destroy(light);
        // A pink heart pulsing inside the white once the blast has opened.
        if (i >= 2) {
            SetColor(cr, pink, 0.9);
            cairo_set_line_width(cr, 1.6);
            cairo_arc(cr, cx, cy, plasma[i] * 0.45, 0, 2 * Pi);
            cairo_stroke(cr);
        }
        // The flare: a beam across the whole tile and a cross of spikes, for the first three frames.
        if (i <= 2) {
            auto flare = [&](cairo_t* g) {
                const double half = i == 2 ? 1.2 : 1.6;
                cairo_rectangle(g, 0, cy - half, w, 2 * half);
                for (int32_t k = 0; k < 4; k += 1) {
                    double ang = k * Pi / 2 + Pi / 4;
                    double l = 21 - 3 * i;
                    cairo_move_to(g, cx + 3 * std::cos(ang + Pi / 2), cy + 3 * std::sin(ang + Pi / 2));
                    cairo_line_to(g, cx + l * std::cos(ang), cy + l * std::sin(ang));
                    cairo_line_to(g, cx + 3 * std::cos(ang - Pi / 2), cy + 3 * std::sin(ang - Pi / 2));
                    cairo_close_path(g);
                }
                cairo_move_to(g, cx - 3, cy);
                cairo_line_to(g, cx, cy - 22 + 2 * i);
                cairo_line_to(g, cx + 3, cy);
                cairo_line_to(g, cx, cy + 22 - 2 * i);
                cairo_close_path(g);
                SetColor(g, pal::White);
                cairo_fill(g);
            };
            Glow(cr, 2, 1.0, flare);
        }
        // The shock ring runs out to the tile's edge, whole, then breaks into arcs that keep the left
        // and right ends lit; a second ring follows inside it.
        if (i >= 1) {
            const double radius[6] = {0, 18, 21, 22.2, 22.5, 22.5};
            const double width[6] = {0, 3.6, 3.2, 3.0, 2.8, 2.6};
            auto ring = [&](cairo_t* g) {
                if (i <= 3) {
                    cairo_arc(g, cx, cy, radius[i], 0, 2 * Pi);
                } else {
                    const double span = i == 4 ? 0.3 : 0.22;
                    for (int32_t k = 0; k < 8; k += 1) {
                        double a = k * Pi / 4;
                        cairo_new_sub_path(g);
                        cairo_arc(g, cx, cy, radius[i], a - span, a + span);
                    }
                }
                SetColor(g, Mix(pal::White, ice, 0.25 * (i - 1)));
                cairo_set_line_width(g, width[i]);
                cairo_stroke(g);
            };
            Glow(cr, 2, 1.0, ring);
            if (i >= 3) {
                SetColor(cr, Mix(ice, pal::White, 0.3));
                cairo_set_line_width(cr, 2.0);
                cairo_arc(cr, cx, cy, 14 + 1.5 * (i - 3), 0, 2 * Pi);
                cairo_stroke(cr);
                SetColor(cr, pink);
                cairo_set_line_width(cr, 1.0);
                cairo_arc(cr, cx, cy, 16 + 1.5 * (i - 3), 0, 2 * Pi);
                cairo_stroke(cr);
            }
        }
        // Hull fragments and sparks flying out.
        Scatter rng{555u};
        for (int32_t k = 0; k < 14; k += 1) {
            double a = rng.Range(0, 2 * Pi);
            double speed = rng.Range(0.75, 1.0);
            double d = 5 + t * 18 * speed;
            double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
            if (i == 0) continue;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + t * 7);
            Rgb col = k % 3 == 0 ? pink : k % 3 == 1 ? pal::White : ice;
            SetColor(cr, col);
            if (k % 2 == 0) {
                cairo_move_to(cr, -3, -1.5);
                cairo_line_to(cr, 3.5, 0);
                cairo_line_to(cr, -2.5, 2);
                cairo_close_path(cr);
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, 1.4);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_move_to(cr, -4 * (1.2 - t), 0);
                cairo_line_to(cr, 1.5, 0);
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
    });
}

const PictureMaker Makers[] = {
    {"picture/type.png", PaintType},       {"picture/shot.png", PaintShot},
    {"picture/laser1.png", PaintLaser1},   {"picture/laser2.png", PaintLaser2},
    {"picture/laser3.png", PaintLaser3},   {"picture/weak.png", PaintWeak},
    {"picture/bit.png", PaintBit},         {"picture/barrier.png", PaintBarrier},
    {"picture/bomb1.png", PaintBomb1},     {"picture/bomb2.png", PaintBomb2},
    {"picture/selfbomb.png", PaintSelfBomb},
};

}  // namespace

const PictureGroup ShipPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
