// Boss pictures. Each boss has a colour of its own: Tyrant Zero emerald, Octroopers yellow, Fatal Femine
// pink, Kakka Goddess gold and white, Surprise steel blue, Reileta crimson, Break Draft electric blue,
// Proto Beat black and yellow.
#include <cmath>
#include <cstring>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

// Main colours, one per boss in the order listed above; GoldC and Pearl are used together for the
// Kakka pieces.
const Rgb Emerald = Hex(0x40ff90);
const Rgb Yellow = Hex(0xffcc40);
const Rgb Pink = Hex(0xff60b8);
const Rgb GoldC = Hex(0xffd860);
const Rgb Pearl = Hex(0xe8f0ff);
const Rgb SteelBlue = Hex(0x70a8ff);
const Rgb Crimson = Hex(0xff4060);
const Rgb Electric = Hex(0x40b0ff);
const Rgb Bee = Hex(0xffd020);

// The ring is stroked at 1.9 × r, in the glyph's colour at 70% opacity, so r 5 gives a ring of
// radius 9.5.
void Glyph(cairo_t* cr, double x, double y, double r, Rgb c) {
    // A bright core lamp with a ring: the eyes and reactors of the bosses.
    Light(cr, x, y, r, c);
    SetColor(cr, c, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, x, y, r * 1.9, 0, 2 * Pi);
    cairo_stroke(cr);
}

// ---- Tyrant Zero ----------------------------------------------------------------------------------------

void TyrantBody(cairo_t* cr) {
    // Every outline given to Mirrored in this file lists x, y pairs for one side only, starting
    // and ending on x = 0. The count passed is the number of pairs, not of numbers: 20 numbers
    // here, so 10.
    constexpr double hull[] = {0, -46, 12, -42, 22, -30, 40, -24, 54, -8, 52, 10, 36, 22, 26, 40, 10, 46, 0, 44};
    Mirrored(cr, Emerald, hull, 10, 1.4);
    constexpr double plate[] = {0, -34, 14, -26, 20, -6, 14, 14, 0, 22};
    Mirrored(cr, Emerald, plate, 5);
    // The core glyph sits 4 above the centre. The side loop runs only for -1 and 1, which keeps
    // every detail symmetric about x = 0.
    Glyph(cr, 0, -4, 5, Hex(0xd0ffe0));
    for (int32_t side = -1; side <= 1; side += 2) {
        Line(cr, Emerald, 0.6, 1, side * 22, -28, side * 48, -6);
        Light(cr, side * 38, 8, 2, GoldC);
        Light(cr, side * 16, 30, 1.5, GoldC);
    }
}

// An arm: a claw cannon hanging from the shoulder, turned by `turn` radians.
void TyrantArm(cairo_t* cr, double turn) {
    // The arm turns about the shoulder, 22 above its centre: translate to that point, rotate, then
    // translate back. The shoulder stays put while the claw swings; with a turn of 0.28, the tip
    // at y 30, 52 below the pivot, moves about 14 units sideways.
    cairo_save(cr);
    cairo_translate(cr, 0, -22);
    cairo_rotate(cr, turn);
    cairo_translate(cr, 0, 22);
    constexpr double arm[] = {0, -30, 12, -26, 16, -6, 14, 14, 20, 26, 10, 30, 4, 20, 0, 22};
    Mirrored(cr, Emerald, arm, 8, 1.2);
    Circle(cr, Emerald, 0, -18, 7);
    Light(cr, 0, -18, 2.5, GoldC);
    Light(cr, 0, 16, 2.2, Hex(0xd0ffe0));
    cairo_restore(cr);
}

// Unlike the arm, the fin turns about its own centre. Piece passes it half of the matching arm
// turn.
void TyrantSidePiece(cairo_t* cr, double turn) {
    cairo_save(cr);
    cairo_rotate(cr, turn);
    constexpr double fin[] = {0, -24, 10, -14, 14, 4, 8, 20, 0, 14};
    Mirrored(cr, Emerald, fin, 5);
    Light(cr, 0, -2, 2.2, Hex(0xd0ffe0));
    cairo_restore(cr);
}

// ---- Octroopers -------------------------------------------------------------------------------------

void KiteWing(cairo_t* cr, bool pulled) {
    cairo_save(cr);
    // The pulled wing is the same outline squashed to 65% of its height about the centre.
    if (pulled) cairo_scale(cr, 1, 0.65);
    constexpr double wing[] = {0, -22, 14, -12, 38, 6, 36, 12, 16, 8, 6, 16, 0, 14};
    Mirrored(cr, Yellow, wing, 7, 1.2);
    for (int32_t side = -1; side <= 1; side += 2) {
        Line(cr, Yellow, 0.5, 0.8, 0, -18, side * 34, 8);
        Light(cr, side * 20, 14, 1.6, Hex(0xfff0b0));
        Light(cr, side * 33, 6, 1.4, Hex(0xfff0b0));
    }
    Glyph(cr, 0, -4, 3, Hex(0xfff0b0));
    cairo_restore(cr);
}

// The kite's tentacle tails in their poses: 0 at rest, 1 fluttering, 2 the kite leaning right as it is
// towed right, 3 leaning left. The tails stream behind the motion, so they trail to the other side.
void KiteTails(cairo_t* cr, int32_t pose) {
    // Tail tips move by sweep, and the second control point moves by half of it, so the bend grows
    // along each tail.
    double sweep = pose == 2 ? -7 : pose == 3 ? 7 : 0;
    for (int32_t k = 0; k < 4; k += 1) {
        // Four tails sit 10 apart, at x -15, -5, 5 and 15.
        double x0 = -15 + k * 10;
        // In the flutter pose, neighbouring tails wave 3 units in opposite directions: odd k one
        // way, even k the other.
        double wave = pose == 1 ? (k % 2 ? 3 : -3) : 0;
        SetColor(cr, Yellow, 0.85);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x0, -10);
        cairo_curve_to(cr, x0 + wave, 0, x0 - wave + sweep * 0.5, 8, x0 + sweep, 20);
        cairo_stroke(cr);
        Light(cr, x0 + sweep, 20, 1.3, Hex(0xfff0b0));
    }
    Box(cr, Yellow, -18, -16, 36, 8, 3);
}

void OctroopTank(cairo_t* cr, int32_t frame) {
    Box(cr, Mix(Yellow, Hex(0x404040), 0.4), -44, -34, 14, 68, 3, 1.0);
    Box(cr, Mix(Yellow, Hex(0x404040), 0.4), 30, -34, 14, 68, 3, 1.0);
    // Tread lines fall every 6 units, offset by frame × 3, so frames 0 and 1 place them half a
    // step apart.
    for (double y = -32 + frame * 3; y < 32; y += 6) {
        Line(cr, Yellow, 0.5, 1, -43, y, -31, y);
        Line(cr, Yellow, 0.5, 1, 31, y, 43, y);
    }
    Box(cr, Yellow, -32, -30, 64, 62, 6, 1.3);
    Circle(cr, Yellow, 0, -4, 16);
    Box(cr, Yellow, 9, -24, 8, 16, 2);
    Light(cr, 13, -24, 2, Hex(0xfff0b0));
    // The winch that tows the kite, where the tow rope ends (24 left of and 10 above the tank's centre).
    Circle(cr, Yellow, -24, -10, 6, 0.8);
    Light(cr, -24, -10, 1.6, Hex(0xfff0b0));
    Glyph(cr, 0, -4, 3.5, Hex(0xfff0b0));
}

// ---- Fatal Femine -----------------------------------------------------------------------------------

void FemineBody(cairo_t* cr) {
    // The outer shell is four Bézier curves running from the top point back round to itself; it
    // reaches x ±62 but only y ±38.
    Shape(cr, Pink, -40, 40, [&](cairo_t* g) {
        cairo_move_to(g, 0, -38);
        cairo_curve_to(g, 30, -38, 48, -22, 62, -6);
        cairo_curve_to(g, 54, 10, 36, 30, 0, 38);
        cairo_curve_to(g, -36, 30, -54, 10, -62, -6);
        cairo_curve_to(g, -48, -22, -30, -38, 0, -38);
        cairo_close_path(g);
    }, 1.4);
    Shape(cr, Pink, -24, 24, [&](cairo_t* g) {
        cairo_move_to(g, 0, -24);
        cairo_curve_to(g, 18, -16, 18, 16, 0, 26);
        cairo_curve_to(g, -18, 16, -18, -16, 0, -24);
        cairo_close_path(g);
    });
    Glyph(cr, 0, 0, 5, Hex(0xffe0f0));
    for (int32_t side = -1; side <= 1; side += 2) {
        // Three lamps on each side step outward and down: x 28, 38, 48 at y -8, -3, 2.
        for (int32_t k = 0; k < 3; k += 1) Light(cr, side * (28 + k * 10), -8 + k * 5, 1.4, Hex(0xffd0ea));
    }
}

// open draws the hatch with a large lamp and a soft glow at the bottom; closed draws only a seam
// and a small lamp. The top lamp appears in both.
void FeminePod(cairo_t* cr, bool open) {
    constexpr double pod[] = {0, -38, 10, -32, 16, -14, 16, 20, 10, 34, 0, 38};
    Mirrored(cr, Pink, pod, 6, 1.2);
    if (open) {
        Box(cr, Pink, -8, 14, 16, 22, 3);
        Light(cr, 0, 34, 4, Hex(0xffe0f0));
        SoftDot(cr, 0, 36, 10, Pink, 0.8);
    } else {
        Line(cr, Pink, 0.7, 1, -10, 22, 10, 22);
        Light(cr, 0, 28, 1.8, Hex(0xffd0ea));
    }
    Light(cr, 0, -20, 2.4, Hex(0xffe0f0));
}

// ---- Kakka Goddess ------------------------------------------------------------------------------------

void KakkaFrame(cairo_t* cr) {
    // The radiant frame behind the goddess: a halo ring and swept light-wings.
    auto rays = [&](cairo_t* g) {
        // Eight rays, four per side, at angles -0.5, -0.18, 0.14 and 0.46 radians. Each runs from
        // radius 18 out to 76 across but only 60 down, so the outer ends flatten; all are centred
        // 8 above the origin.
        for (int32_t side = -1; side <= 1; side += 2) {
            for (int32_t k = 0; k < 4; k += 1) {
                double a = -0.5 + k * 0.32;
                cairo_move_to(g, side * 18 * std::cos(a), -8 + 18 * std::sin(a));
                cairo_line_to(g, side * 76 * std::cos(a), -8 + 60 * std::sin(a));
            }
        }
        // The rays, the ring at radius 34 and the ring at radius 28 are each finished as a
        // separate path, both rings about the halo centre (0, -24).
        GlowStroke(g, GoldC, 1.2, 0.0);
        cairo_arc(g, 0, -24, 34, 0, 2 * Pi);
        GlowStroke(g, GoldC, 1.6, 0.0);
        cairo_arc(g, 0, -24, 28, 0, 2 * Pi);
        SetColor(g, Pearl, 0.5);
        cairo_set_line_width(g, 0.8);
        cairo_stroke(g);
    };
    Glow(cr, 3, 1.0, rays);
    // Twelve pearl lamps sit on the outer ring at 30-degree steps (k × π / 6).
    for (int32_t k = 0; k < 12; k += 1) {
        double a = k * Pi / 6;
        Light(cr, 34 * std::cos(a), -24 + 34 * std::sin(a), 1.3, Pearl);
    }
    // A gold arc below the halo runs from x -60 to 60, between y 20 and 58.
    Shape(cr, GoldC, 20, 60, [&](cairo_t* g) {
        cairo_move_to(g, -60, 40);
        cairo_curve_to(g, -30, 20, 30, 20, 60, 40);
        cairo_line_to(g, 40, 58);
        cairo_curve_to(g, 20, 48, -20, 48, -40, 58);
        cairo_close_path(g);
    });
}

// A feathered wing of light pointing right (mirrored for the left), `spread` opening it.
void KakkaWing(cairo_t* cr, double side, double spread, bool lower) {
    // Scaling x by side mirrors the whole wing when side is -1. Upper wings turn by -0.3 - spread
    // and lower wings by 0.3 + spread, so a larger spread opens both further from the horizontal.
    cairo_save(cr);
    cairo_scale(cr, side, 1);
    cairo_rotate(cr, lower ? 0.3 + spread : -0.3 - spread);
    // Four feathers, 40, 34, 28 and 22 long, at y -10.5, -3.5, 3.5 and 10.5, alternating gold and
    // pearl.
    for (int32_t k = 0; k < 4; k += 1) {
        double len = 40 - k * 6;
        double y = (k - 1.5) * 7;
        Shape(cr, k % 2 ? Pearl : GoldC, y - 5, y + 5, [&](cairo_t* g) {
            cairo_move_to(g, -30, y - 3);
            cairo_curve_to(g, -10, y - 7, len - 10, y - 6, len, y);
            cairo_curve_to(g, len - 10, y + 5, -10, y + 4, -30, y + 3);
            cairo_close_path(g);
        }, 0.9);
    }
    Light(cr, -26, 0, 2.4, Pearl);
    cairo_restore(cr);
}

void KakkaArm(cairo_t* cr, double side, int32_t pose) {
    // pose 0 lowered, 1 second form (bent forward), 2 raised to fire. The shoulder is on the inner side.
    cairo_save(cr);
    cairo_scale(cr, side, 1);
    // Angle per pose: 0.45 lowered, -0.15 forward, -0.85 raised. The raised pose also moves the
    // shoulder from y -8 down to 6.
    double a = pose == 0 ? 0.45 : pose == 1 ? -0.15 : -0.85;
    cairo_translate(cr, -30, pose == 2 ? 6 : -8);
    cairo_rotate(cr, a);
    Shape(cr, Pearl, -8, 8, [&](cairo_t* g) {
        cairo_move_to(g, 0, -8);
        cairo_curve_to(g, 16, -9, 30, -7, 40, -5);
        cairo_line_to(g, 40, 5);
        cairo_curve_to(g, 30, 7, 16, 9, 0, 8);
        cairo_close_path(g);
    }, 1.1);
    Shape(cr, GoldC, -10, 10, [&](cairo_t* g) { PathRoundRect(g, 34, -10, 22, 20, 5); }, 1.1);
    Line(cr, GoldC, 0.7, 1, 8, -6, 8, 6);
    // When raised, the hand lamp at the arm's end grows from 2.6 to 5, turns white and gains a
    // soft gold glow.
    Light(cr, 56, 0, pose == 2 ? 5 : 2.6, pose == 2 ? pal::White : GoldC);
    if (pose == 2) SoftDot(cr, 58, 0, 16, GoldC, 0.75);
    cairo_restore(cr);
}

void KakkaHead(cairo_t* cr, bool second) {
    Shape(cr, Pearl, -18, 18, [&](cairo_t* g) {
        cairo_save(g);
        cairo_scale(g, 0.8, 1);
        cairo_arc(g, 0, 0, 17, 0, 2 * Pi);
        cairo_restore(g);
    }, 1.2);
    // A crown of spikes, taller in the second form.
    double h = second ? 20 : 12;
    // Five spikes stand on a base at y -10. The middle one, k 2, reaches the full h and the others
    // reach 60% of it, so with h 20 the tips stand at y -34 and -26.
    Shape(cr, GoldC, -h - 14, -10, [&](cairo_t* g) {
        cairo_move_to(g, -14, -10);
        for (int32_t k = 0; k < 5; k += 1) {
            double x = -14 + k * 7;
            cairo_line_to(g, x + 3.5, -14 - (k == 2 ? h : h * 0.6));
            cairo_line_to(g, x + 7, -10);
        }
        cairo_close_path(g);
    });
    Rgb eye = second ? Hex(0xff4060) : Hex(0x60e0ff);
    Light(cr, -5, 0, 2, eye);
    Light(cr, 5, 0, 2, eye);
    Line(cr, Pearl, 0.6, 0.8, -4, 9, 4, 9);
}

void KakkaTorso(cairo_t* cr) {
    constexpr double torso[] = {0, -30, 24, -26, 30, -10, 18, 12, 12, 30, 0, 32};
    Mirrored(cr, Pearl, torso, 6, 1.2);
    Glyph(cr, 0, -6, 5, GoldC);
    Line(cr, GoldC, 0.7, 1, -16, -18, 16, -18);
}

void KakkaSkirt(cairo_t* cr) {
    Shape(cr, GoldC, -20, 44, [&](cairo_t* g) {
        cairo_move_to(g, -14, -20);
        cairo_line_to(g, 14, -20);
        cairo_curve_to(g, 24, 0, 36, 24, 40, 44);
        cairo_curve_to(g, 14, 36, -14, 36, -40, 44);
        cairo_curve_to(g, -36, 24, -24, 0, -14, -20);
        cairo_close_path(g);
    }, 1.2);
    for (int32_t k = -2; k <= 2; k += 1) Line(cr, Pearl, 0.5, 0.8, k * 4, -16, k * 12, 38);
    Light(cr, 0, -12, 2, Pearl);
}

// Tile index to part: 0-3 are wings with lower set, right then left, each at spread 0 and 0.35.
// 4-7 are arms, right lowered and forward, then left. 8-9 are the other wing pair at spread 0.15.
// 10-11 are the two head forms, 12 the torso, 13 the skirt, 14-15 the raised arms. Any other tile
// draws nothing.
void KakkaPart(cairo_t* cr, int32_t tile) {
    switch (tile) {
        case 0: KakkaWing(cr, 1, 0.0, true); break;
        case 1: KakkaWing(cr, 1, 0.35, true); break;
        case 2: KakkaWing(cr, -1, 0.0, true); break;
        case 3: KakkaWing(cr, -1, 0.35, true); break;
        case 4: KakkaArm(cr, 1, 0); break;
        case 5: KakkaArm(cr, 1, 1); break;
        case 6: KakkaArm(cr, -1, 0); break;
        case 7: KakkaArm(cr, -1, 1); break;
        case 8: KakkaWing(cr, 1, 0.15, false); break;
        case 9: KakkaWing(cr, -1, 0.15, false); break;
        case 10: KakkaHead(cr, false); break;
        case 11: KakkaHead(cr, true); break;
        case 12: KakkaTorso(cr); break;
        case 13: KakkaSkirt(cr); break;
        case 14: KakkaArm(cr, 1, 2); break;
        case 15: KakkaArm(cr, -1, 2); break;
        default: break;
    }
}

// ---- Surprise ------------------------------------------------------------------------------------------

void SurpriseBody(cairo_t* cr) {
    // Four arms out to the rotor hubs at (+-32, -24) and (+-32, 40); the hubs are rings, so the rotors
    // drawn under the body turn inside them.
    const double hubs[4][2] = {{-32, -24}, {32, -24}, {-32, 40}, {32, 40}};
    // Each strut is a 5-wide steel line with a 3-wide dark line on top, running from (0, 8) to a
    // hub. All struts are drawn before any ring, so the rings cover their ends. The hub positions
    // must stay equal to the rotor offsets in DrawBossFigure's case 6.
    for (const auto& h : hubs) {
        Line(cr, SteelBlue, 0.9, 5, 0, 8, h[0], h[1]);
        Line(cr, Hex(0x0a1020), 1.0, 3, 0, 8, h[0], h[1]);
    }
    for (const auto& h : hubs) {
        // Each hub circle of radius 17 is stroked twice: a solid 2-wide line, and a 5-wide line at
        // 35% opacity around it.
        SetColor(cr, SteelBlue);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, h[0], h[1], 17, 0, 2 * Pi);
        cairo_stroke(cr);
        SetColor(cr, SteelBlue, 0.35);
        cairo_set_line_width(cr, 5);
        cairo_arc(cr, h[0], h[1], 17, 0, 2 * Pi);
        cairo_stroke(cr);
    }
    constexpr double hull[] = {0, -30, 12, -26, 22, -10, 24, 14, 16, 30, 6, 36, 0, 38};
    Mirrored(cr, SteelBlue, hull, 7, 1.4);
    Box(cr, SteelBlue, -7, 24, 14, 12, 3);
    Light(cr, 0, 32, 3, Hex(0xe0f0ff));
    Glyph(cr, 0, -6, 4, Hex(0xe0f0ff));
    for (int32_t side = -1; side <= 1; side += 2) Light(cr, side * 14, 10, 1.6, Hex(0xe0f0ff));
}

// ---- Reileta ---------------------------------------------------------------------------------------------

void ReiletaHull(cairo_t* cr, bool firing) {
    constexpr double hull[] = {0, -100, 30, -92, 62, -70, 80, -30, 84, 20, 76, 64, 52, 92, 20, 102, 0, 102};
    Mirrored(cr, Crimson, hull, 9, 1.6);
    constexpr double deck[] = {0, -70, 30, -60, 46, -20, 44, 40, 24, 72, 0, 76};
    Mirrored(cr, Crimson, deck, 6);
    Box(cr, Crimson, -14, -30, 28, 40, 4);
    Glyph(cr, 0, -10, 4, Hex(0xffd0d8));
    // Gun positions: bow, sides, deck, lower, flanks.
    const double guns[9][2] = {{0, -44}, {-54, -58}, {54, -58}, {-32, 0}, {32, 0},
                               {-64, 40}, {64, 40}, {-68, 12}, {68, 12}};
    // firing swaps each gun lamp for a larger white one and adds a soft glow.
    for (const auto& g : guns) {
        Circle(cr, Crimson, g[0], g[1], 7, 0.9);
        Light(cr, g[0], g[1], firing ? 3.5 : 1.8, firing ? pal::White : Hex(0xffb0c0));
        if (firing) SoftDot(cr, g[0], g[1], 12, Hex(0xff8090), 0.6);
    }
    // Small lamps run in rows every 20 units from y -80 to 80 on both sides. They are drawn in by
    // 0.08 of their distance from y 0, so at y ±80 they sit at x ±69.6.
    for (double y = -80; y < 90; y += 20) {
        Light(cr, -76 + std::fabs(y) * 0.08, y, 1, Hex(0xffb0c0));
        Light(cr, 76 - std::fabs(y) * 0.08, y, 1, Hex(0xffb0c0));
    }
}

// ---- Break Draft ---------------------------------------------------------------------------------------

void BreakDraftBase(cairo_t* cr, int32_t frame) {
    // The anchor platform at the top of the field; its four anchors hold the chains.
    Shape(cr, Electric, -50, 50, [&](cairo_t* g) {
        cairo_move_to(g, -118, -50);
        cairo_line_to(g, 118, -50);
        cairo_line_to(g, 112, 22);
        cairo_line_to(g, 70, 28);
        cairo_line_to(g, 40, 10);
        cairo_line_to(g, -40, 10);
        cairo_line_to(g, -70, 28);
        cairo_line_to(g, -112, 22);
        cairo_close_path(g);
    }, 1.4);
    // Nine vertical panel lines, every 25 units from x -100 to 100.
    for (double x = -100; x <= 100; x += 25) Line(cr, Electric, 0.35, 1, x, -46, x, -14);
    const double anchors[4][2] = {{-104, 18}, {-72, -30}, {104, 18}, {72, -30}};
    for (const auto& a : anchors) {
        Circle(cr, Electric, a[0], a[1], 6, 0.9);
        Light(cr, a[0], a[1], 2, Hex(0xd0f0ff));
    }
    // Six lamps from x -50 to 50; a lamp is lit when k + frame is even. Frame 0 lights k 0, 2 and
    // 4, and frame 1 lights 1, 3 and 5, so the frames alternate.
    for (int32_t k = 0; k < 6; k += 1) {
        bool lit = (k + frame) % 2 == 0;
        Light(cr, -50 + k * 20, -24, lit ? 2.2 : 1.2, lit ? pal::White : Electric);
    }
}

void BreakDraftCraft(cairo_t* cr) {
    constexpr double hull[] = {0, -46, 22, -40, 54, -32, 76, -12, 66, 8, 44, 30, 18, 38, 0, 42};
    Mirrored(cr, Electric, hull, 8, 1.4);
    constexpr double core[] = {0, -30, 14, -22, 18, 0, 10, 22, 0, 26};
    Mirrored(cr, Electric, core, 5);
    Glyph(cr, 0, -4, 4.5, Hex(0xd0f0ff));
    Light(cr, 0, 20, 2.5, Hex(0xd0f0ff));
    // Small lamps in mirrored pairs. Each side box at x ±60 carries a white lamp at its middle.
    const double points[6][2] = {{-42, 28}, {42, 28}, {-54, -24}, {54, -24}, {-41, -30}, {41, -30}};
    for (const auto& p : points) Light(cr, p[0], p[1], 1.8, Hex(0xd0f0ff));
    for (int32_t side = -1; side <= 1; side += 2) {
        Box(cr, Electric, side * 60 - 5, -8, 10, 12, 2, 0.8);
        Light(cr, side * 60, -1, 1.8, pal::White);
    }
}

// ---- Proto Beat ----------------------------------------------------------------------------------------

void ProtoFighter(cairo_t* cr) {
    constexpr double hull[] = {0, -60, 8, -46, 12, -20, 26, -6, 58, 24, 58, 36, 40, 38, 20, 34, 22, 50,
                               14, 60, 0, 56};
    Mirrored(cr, Bee, hull, 11, 1.4);
    // Three dark stripes across the body, at y -8, 6 and 20.
    for (int32_t k = 0; k < 3; k += 1) {
        double y = -8 + k * 14;
        Line(cr, Hex(0x202020), 0.9, 4, -10, y, 10, y);
    }
    for (int32_t side = -1; side <= 1; side += 2) {
        Box(cr, Bee, side * 40 - 6, 26, 12, 20, 3);
        Light(cr, side * 40, 36, 2.4, Hex(0xfff0a0));
        Box(cr, Bee, side * 40 - 4, 44, 8, 12, 2, 0.8);
    }
    // The canopy is an ellipse of radii 4 and 9 at (0, -36). The unit circle is scaled inside save
    // and restore and filled after the restore, so the path keeps its shape while the fill uses
    // the normal matrix.
    SetColor(cr, Hex(0x80e0ff), 0.85);
    cairo_save(cr);
    cairo_translate(cr, 0, -36);
    cairo_scale(cr, 4, 9);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
}

void ProtoThorax(cairo_t* cr) {
    Shape(cr, Bee, -40, 10, [&](cairo_t* g) {
        cairo_save(g);
        cairo_translate(g, 0, -16);
        cairo_scale(g, 0.8, 1);
        cairo_arc(g, 0, 0, 24, 0, 2 * Pi);
        cairo_restore(g);
    }, 1.4);
    // These eye lamps at (±8, -34) line up with the two glows that ProtoStinger draws at the same
    // points.
    Light(cr, -8, -34, 3, Hex(0xff4040));
    Light(cr, 8, -34, 3, Hex(0xff4040));
    Line(cr, Hex(0x202020), 0.9, 4, -16, -14, 16, -14);
}

void ProtoAbdomen(cairo_t* cr) {
    Shape(cr, Bee, 8, 62, [&](cairo_t* g) {
        cairo_move_to(g, 0, 8);
        cairo_curve_to(g, 24, 12, 24, 44, 0, 62);
        cairo_curve_to(g, -24, 44, -24, 12, 0, 8);
        cairo_close_path(g);
    }, 1.4);
    // Three stripes narrow down the abdomen: half-widths 18, 14 and 10 at y 20, 32 and 44.
    for (int32_t k = 0; k < 3; k += 1) {
        double y = 20 + k * 12;
        double half = 18 - k * 4;
        Line(cr, Hex(0x202020), 0.9, 4, -half, y, half, y);
    }
}

// Glows only, with no outline: one at the tail tip (0, 60) and two at the thorax eye positions.
void ProtoStinger(cairo_t* cr) {
    SoftDot(cr, 0, 60, 12, Hex(0xffe060), 0.9);
    Light(cr, 0, 60, 3, pal::White);
    SoftDot(cr, -8, -34, 7, Hex(0xff6040), 0.8);
    SoftDot(cr, 8, -34, 7, Hex(0xff6040), 0.8);
}

void ProtoWing(cairo_t* cr, double side) {
    cairo_save(cr);
    // Scaling x by side puts both lobes on the right for 1 and on the left for -1; Piece uses tile
    // 5 for the left and 6 for the right.
    cairo_scale(cr, side, 1);
    Shape(cr, Hex(0xa0e0ff), -50, 10, [&](cairo_t* g) {
        cairo_move_to(g, 14, -20);
        cairo_curve_to(g, 40, -56, 64, -48, 62, -24);
        cairo_curve_to(g, 60, -8, 40, 4, 14, -8);
        cairo_close_path(g);
    });
    Shape(cr, Hex(0xa0e0ff), -10, 30, [&](cairo_t* g) {
        cairo_move_to(g, 14, -4);
        cairo_curve_to(g, 40, -6, 54, 6, 50, 18);
        cairo_curve_to(g, 44, 28, 26, 20, 14, 4);
        cairo_close_path(g);
    });
    Line(cr, Hex(0xd0f0ff), 0.5, 0.8, 16, -14, 56, -34);
    cairo_restore(cr);
}

void ProtoShimmer(cairo_t* cr) {
    for (int32_t side = -1; side <= 1; side += 2) {
        SoftDot(cr, side * 44, -30, 14, Hex(0xd0f0ff), 0.5);
        SoftDot(cr, side * 36, 10, 10, Hex(0xd0f0ff), 0.4);
    }
}

void ProtoPod(cairo_t* cr, int32_t tile) {
    // The bee drones: a striped pod pointing along its heading.
    constexpr double Angles[4] = {Pi, Pi / 2, -Pi / 2, 0};
    cairo_save(cr);
    cairo_rotate(cr, Angles[tile] + Pi / 2);
    constexpr double pod[] = {0, -18, 8, -10, 10, 4, 6, 14, 0, 16};
    Mirrored(cr, Bee, pod, 5, 1.2);
    Line(cr, Hex(0x202020), 0.9, 3, -8, -2, 8, -2);
    Line(cr, Hex(0x202020), 0.9, 3, -7, 6, 7, 6);
    Light(cr, 0, -12, 2, Hex(0xff6040));
    cairo_restore(cr);
}

// ---- Pieces by picture ---------------------------------------------------------------------------------

void Piece(cairo_t* cr, const char* stem, int32_t tile) {
    // Dispatches a stem to its drawing, with the current origin as the piece's centre. The save
    // and restore keep any transform or source a drawing changes from reaching the caller. An
    // unknown stem draws nothing.
    cairo_save(cr);
    if (std::strcmp(stem, "xerant") == 0) {
        TyrantBody(cr);
    } else if (std::strcmp(stem, "xparts") == 0) {
        // For xparts, tiles 0-2 are arms at turns 0, 0.28 and -0.28. Tiles from 3 on are side fins
        // at half those turns, so tile 4 turns 0.14.
        constexpr double Turns[3] = {0.0, 0.28, -0.28};
        if (tile < 3) TyrantArm(cr, Turns[tile]);
        else TyrantSidePiece(cr, Turns[tile - 3] * 0.5);
    } else if (std::strcmp(stem, "octrooper1") == 0) {
        // For octrooper1, tiles 0 and 1 are the wing at rest and pulled, and tiles 2 to 5 are tail
        // poses 0 to 3.
        if (tile < 2) KiteWing(cr, tile == 1);
        else KiteTails(cr, tile - 2);
    } else if (std::strcmp(stem, "octrooper2") == 0) {
        OctroopTank(cr, tile);
    } else if (std::strcmp(stem, "femine1") == 0) {
        FemineBody(cr);
    } else if (std::strcmp(stem, "femine2") == 0) {
        FeminePod(cr, tile == 1);
    } else if (std::strcmp(stem, "kakka_main") == 0) {
        KakkaFrame(cr);
    } else if (std::strcmp(stem, "kakka_parts") == 0) {
        KakkaPart(cr, tile);
    } else if (std::strcmp(stem, "surprise") == 0) {
        SurpriseBody(cr);
    } else if (std::strcmp(stem, "reileta") == 0) {
        ReiletaHull(cr, tile == 1);
    } else if (std::strcmp(stem, "breakDraft1") == 0) {
        BreakDraftBase(cr, tile);
    } else if (std::strcmp(stem, "breakDraft2") == 0) {
        BreakDraftCraft(cr);
    } else if (std::strcmp(stem, "protoBeat1") == 0) {
        // protoBeat1 tiles start at 1; tile 0 and any tile past 7 stay empty.
        switch (tile) {
            case 1: ProtoFighter(cr); break;
            case 2: ProtoThorax(cr); break;
            case 3: ProtoStinger(cr); break;
            case 4: ProtoAbdomen(cr); break;
            case 5: ProtoWing(cr, -1); break;
            case 6: ProtoWing(cr, 1); break;
            case 7: ProtoShimmer(cr); break;
            default: break;
        }
    } else if (std::strcmp(stem, "protoBeat2") == 0) {
        ProtoPod(cr, tile);
    }
    cairo_restore(cr);
}

// Paints a boss picture: every tile centred, from the file's own name.
void PaintPieces(Canvas& c) {
    // The stem comes from dropping the "picture/" prefix and the ".png" suffix from the entry's
    // file, so "picture/kakka_parts.png" gives "kakka_parts", which Piece matches. Every entry in
    // Makers has that form.
    char stem[64];
    const char* name = c.entry->file + std::strlen("picture/");
    std::size_t length = std::strlen(name) - std::strlen(".png");
    std::memcpy(stem, name, length);
    stem[length] = 0;
    // Each tile's index i is passed to Piece as its tile number.
    ForEachTile(c, [&](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        Piece(cr, stem, i);
    });
}

// Every file maps to PaintPieces. The stem inside each path must match a branch in Piece, or that
// picture's tiles stay blank.
const PictureMaker Makers[] = {
    {"picture/xerant.png", PaintPieces},      {"picture/xparts.png", PaintPieces},
    {"picture/octrooper1.png", PaintPieces},  {"picture/octrooper2.png", PaintPieces},
    {"picture/femine1.png", PaintPieces},     {"picture/femine2.png", PaintPieces},
    {"picture/kakka_main.png", PaintPieces},  {"picture/kakka_parts.png", PaintPieces},
    {"picture/surprise.png", PaintPieces},    {"picture/reileta.png", PaintPieces},
    {"picture/breakDraft1.png", PaintPieces}, {"picture/breakDraft2.png", PaintPieces},
    {"picture/protoBeat1.png", PaintPieces},  {"picture/protoBeat2.png", PaintPieces},
};

}  // namespace

// Lets other code draw a single piece, centred at the current origin, with the same stems and tile
// numbers.
void DrawBossPiece(cairo_t* cr, const char* stem, int32_t tile) {
    Piece(cr, stem, tile);
}

// Offsets below are field units (screen pixels halved), as the boss drawing places the pieces.
void DrawBossFigure(cairo_t* cr, int32_t boss, double size) {
    cairo_save(cr);
    // Each boss's extent, to fit it into the square.
    constexpr double Extent[10] = {0, 0, 220, 130, 210, 340, 150, 210, 240, 140};
    double k = size / Extent[boss];
    cairo_scale(cr, k, k);
    // Each case places pieces at offsets. Later pieces cover earlier ones, so back parts are drawn
    // first.
    switch (boss) {
        case 2:
            Piece(cr, "xerant", 0);
            // Arms go at x ±72 and fins at x ±32, 13 above the centre, both drawn over the body.
            for (int32_t side = -1; side <= 1; side += 2) {
                cairo_save(cr);
                cairo_translate(cr, side * 72, 0);
                Piece(cr, "xparts", 0);
                cairo_restore(cr);
                cairo_save(cr);
                cairo_translate(cr, side * 32, -13);
                Piece(cr, "xparts", 3);
                cairo_restore(cr);
            }
            break;
        case 3:
            // The tank is drawn under its own save. The kite's translate is then left in place for
            // both its pieces: the tails first, so the wing covers their tops.
            cairo_save(cr);
            cairo_translate(cr, 20, 26);
            Piece(cr, "octrooper2", 0);
            cairo_restore(cr);
            cairo_translate(cr, -24, -30);
            Piece(cr, "octrooper1", 2);
            Piece(cr, "octrooper1", 0);
            break;
        case 4:
            for (int32_t side = -1; side <= 1; side += 2) {
                cairo_save(cr);
                cairo_translate(cr, side * 64, 24);
                Piece(cr, "femine2", 0);
                cairo_restore(cr);
            }
            Piece(cr, "femine1", 0);
            break;
        case 5: {
            // parts lists kakka_parts tiles, with -1 standing for the kakka_main frame, drawn in
            // order at the matching offsets in at. The wings with lower set come first, then the
            // frame, skirt, torso, head and arms, and the other wing pair last on top.
            const int32_t parts[10] = {0, 2, -1, 13, 12, 10, 4, 6, 8, 9};
            const double at[10][2] = {{70, 43}, {-70, 43}, {0, 0},   {0, 21},   {0, -5},
                                      {0, -28}, {82, 13},  {-82, 13}, {78, -29}, {-78, -29}};
            for (int32_t i = 0; i < 10; i += 1) {
                cairo_save(cr);
                cairo_translate(cr, at[i][0], at[i][1]);
                if (parts[i] < 0) Piece(cr, "kakka_main", 0);
                else Piece(cr, "kakka_parts", parts[i]);
                cairo_restore(cr);
            }
            break;
        }
        case 6: {
            const double rotors[4][2] = {{-32, -24}, {32, -24}, {-32, 40}, {32, 40}};
            // DrawEnemyTile's 'S' tile is drawn at 60 on each hub position, before the body, so it
            // sits inside the rings SurpriseBody strokes.
            for (const auto& r : rotors) {
                cairo_save(cr);
                cairo_translate(cr, r[0], r[1]);
                DrawEnemyTile(cr, 'S', 60);
                cairo_restore(cr);
            }
            Piece(cr, "surprise", 0);
            break;
        }
        case 7: Piece(cr, "reileta", 0); break;
        case 8:
            // The platform sits 40 above the figure's centre and the craft 34 below it. The second
            // translate is not undone here; the outer restore clears it.
            cairo_save(cr);
            cairo_translate(cr, 0, -40);
            Piece(cr, "breakDraft1", 0);
            cairo_restore(cr);
            cairo_translate(cr, 0, 34);
            Piece(cr, "breakDraft2", 0);
            break;
        case 9: Piece(cr, "protoBeat1", 1); break;
        default: break;
    }
    cairo_restore(cr);
}

// The count is computed from the array, so adding an entry to Makers needs no other change here.
const PictureGroup BossPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
