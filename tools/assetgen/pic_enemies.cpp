// Enemy pictures: the small, medium and large tile sets. Every enemy family has its own colour so that it
// is known at a glance: aircraft amber, mid-size aircraft orange, ground armour olive, guns red,
// space-jumpers teal, simulation programs lime, large craft magenta, escorts sky blue, rivals white and red.
#include <cmath>

#include "tools/assetgen/pic_draw.h"
#include "tools/assetgen/pic_shapes.h"

namespace {

// The family colours used throughout this file's painters; every tile of a family takes its
// outline and glow from one of these, and Mix darkens or lightens them for treads, rims and lamps.
const Rgb Air = Hex(0xffa838);
const Rgb MidAir = Hex(0xff7048);
const Rgb Armour = Hex(0xc8c850);
const Rgb Gun = Hex(0xff5050);
const Rgb Jumper = Hex(0x30ffc8);
const Rgb Program = Hex(0x90ff50);
const Rgb Large = Hex(0xd868ff);
const Rgb Escort = Hex(0x60b8ff);
const Rgb Steel = Hex(0x98a8c8);
const Rgb Rival = Hex(0xff5070);

// Rotates so that a shape drawn pointing up points along the heading `eighth` x 45 degrees (0 right,
// 2 down, 4 left, 6 up), as the eight direction tiles need.
void FaceEighth(cairo_t* cr, int32_t eighth) {
    // The extra quarter turn makes heading 0 point right. For example, eighth 2 rotates by 2·45° +
    // 90° = 180°, so a nose drawn at negative y ends up pointing down the tile. Eighth 6 rotates
    // by 360°, leaving the shape pointing up.
    cairo_rotate(cr, eighth * Pi / 4 + Pi / 2);
}

// ---- Small aircraft ---------------------------------------------------------------------------------

void Satellite(cairo_t* cr, int32_t tilt) {
    // A drone with two solar wings; the wing on the side it slides to tips away.
    double kl = tilt < 0 ? 0.7 : 1.0, kr = tilt > 0 ? 0.7 : 1.0;
    // kl and kr narrow the wing on the side of the slide. For tilt −1 the left wing becomes 4.9
    // wide instead of 7 and starts at −9.1, so it reads as tipped away. The body and its lamp
    // shift by tilt·0.8 towards the slide.
    Box(cr, Escort, -13 * kl, -3, 7 * kl, 6, 1, 0.8);
    Box(cr, Escort, 6 * kr, -3, 7 * kr, 6, 1, 0.8);
    for (int32_t k = 1; k < 3; k += 1) {
        // k runs 1 and 2 only, giving two panel seams at 2.3 and 4.6 units into each wing. These
        // are scaled by the same factor as their wing so they stay inside it.
        Line(cr, Escort, 0.5, 0.6, -13 * kl + k * 2.3 * kl, -3, -13 * kl + k * 2.3 * kl, 3);
        Line(cr, Escort, 0.5, 0.6, 6 * kr + k * 2.3 * kr, -3, 6 * kr + k * 2.3 * kr, 3);
    }
    Circle(cr, Air, tilt * 0.8, 0, 6.5);
    Light(cr, tilt * 0.8, 0, 2.2, Hex(0xffe0a0));
    Line(cr, Air, 0.8, 1, tilt * 0.8, 6.5, tilt * 0.8, 11);
}

// Draws only the thrust lights, as a separate tile that overlays a Satellite tile of the same
// tilt. x repeats Satellite's body offset so the lights line up with the body.
void SatelliteLights(cairo_t* cr, int32_t tilt, int32_t frame) {
    // Thrusters firing against the slide, two frames.
    double x = tilt * 0.8;
    // The thrust comes out of the side opposite the slide. A drone sliding right (tilt 1) gets its
    // plume at side −1.
    double side = tilt == 0 ? 0 : -tilt;
    // Frame 0 has the longer plume, so the two frames flicker. With len 5 the plume's centre sits
    // 7 + 2.5 = 9.5 units from the body.
    double len = frame == 0 ? 5 : 3.5;
    // Level drones show two small jets below the body whose sizes swap between frames. Frame 0
    // gives 1.2 and 1.6; frame 1 gives 1.6 and 1.2.
    if (side == 0) {
        Light(cr, x - 4, 7, 1.2 + frame * 0.4, Hex(0xffc060));
        Light(cr, x + 4, 7, 1.6 - frame * 0.4, Hex(0xffc060));
    } else {
        SoftDot(cr, x + side * (7 + len / 2), 0, len, Hex(0xffb050), 0.9);
        Light(cr, x + side * 7, 0, 1.5, Hex(0xffe0a0));
    }
}

void Fighter(cairo_t* cr) {
    // The right half of the hull as x, y pairs from the nose at (0, −10) to the tail at (0, 10).
    // The 10 points must match the count passed to Mirrored.
    constexpr double hull[] = {0, -10, 1.5, -6, 2, -2, 9, 3, 9, 5.5, 2.5, 5, 4, 9, 4, 10.5, 1, 9.5, 0, 10};
    Mirrored(cr, Air, hull, 10);
    SetColor(cr, Hex(0xffe0a0), 0.9);
    cairo_arc(cr, 0, -4, 1.4, 0, 2 * Pi);
    cairo_fill(cr);
    // The soft dot at the tail is the engine glow. It is painted after the hull so that it lies on
    // top.
    SoftDot(cr, 0, 10, 3, Air, 0.8);
}

void HeavensRoad(cairo_t* cr, int32_t heading, int32_t frame) {
    // A disc plane tilted towards its flight: the lit rim turns between frames.
    double tilt = (heading - 64) / 64.0 * 0.6;
    cairo_save(cr);
    cairo_rotate(cr, tilt);
    // The vertical squash turns the round hull into an ellipse, as if seen at a slant. It stays
    // inside save/restore so the lamps drawn afterwards are not squashed.
    cairo_scale(cr, 1, 0.78);
    Circle(cr, Air, 0, 0, 11);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rotate(cr, tilt);
    for (int32_t k = 0; k < 6; k += 1) {
        // Six lamps 60° apart sit on an ellipse close to the squashed rim (8 wide, 6.2 tall).
        // Frame 1 turns them by 30°, half the spacing, so the two frames alternate the lit spots.
        double a = k * Pi / 3 + frame * Pi / 6;
        Light(cr, 8 * std::cos(a), 6.2 * std::sin(a), 0.9, Hex(0xffd080));
    }
    Circle(cr, MidAir, 0, 0, 4.5);
    Light(cr, 0, 0, 1.8, pal::White);
    cairo_restore(cr);
}

void HeavensFloatTop(cairo_t* cr) {
    Circle(cr, Armour, 0, 0, 7);
    Light(cr, 0, 0, 1.8, Hex(0xffffa0));
}

void HeavensFloatBottom(cairo_t* cr, int32_t frame) {
    constexpr double hull[] = {0, -8, 8, -6, 11, 0, 8, 8, 0, 10};
    Mirrored(cr, Armour, hull, 5);
    // Two propellers turning.
    for (int32_t side = -1; side <= 1; side += 2) {
        // Each propeller's two blades are 90° apart, and a frame turns them by 45°. The 5 by 2
        // radii flatten the disc the blades sweep, giving the same slanted view as the hull.
        double a = frame * Pi / 4;
        SetColor(cr, Hex(0xe0e0a0), 0.55);
        cairo_set_line_width(cr, 1.2);
        for (int32_t b = 0; b < 2; b += 1) {
            double ang = a + b * Pi / 2;
            cairo_move_to(cr, side * 11 - 5 * std::cos(ang), 4 - 2 * std::sin(ang));
            cairo_line_to(cr, side * 11 + 5 * std::cos(ang), 4 + 2 * std::sin(ang));
        }
        // Both blades of one side are collected into one path and stroked once. The path is
        // rebuilt for the other side.
        cairo_stroke(cr);
    }
}

void Attacker(cairo_t* cr) {
    // A helicopter seen from above, nose up: cabin, tail boom and stub wings.
    constexpr double body[] = {0, -10, 3.5, -8, 5, -3, 4.5, 3, 2, 6, 1.2, 13, 3.5, 14, 3.5, 15.5, 0, 15};
    Mirrored(cr, Air, body, 9);
    Box(cr, Air, -9, -2, 18, 3, 1, 0.8);
    SetColor(cr, Hex(0x80e0ff), 0.85);
    cairo_save(cr);
    cairo_translate(cr, 0, -6);
    cairo_scale(cr, 2.2, 2.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    // cairo_restore does not touch the current path. The canopy ellipse built under the scale
    // survives the restore and is filled in place with an unscaled state.
    cairo_restore(cr);
    cairo_fill(cr);
}

void Rotor(cairo_t* cr, int32_t frame) {
    SoftDot(cr, 0, 0, 14, Hex(0xc0c8d0), 0.18);
    SetColor(cr, Hex(0xe0e8f0), 0.75);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int32_t b = 0; b < 3; b += 1) {
        // Three blades 120° apart. A frame advances them 60°, which is half their spacing, so the
        // two frames together suggest spinning.
        double a = b * 2 * Pi / 3 + frame * Pi / 3;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 14 * std::cos(a), 14 * std::sin(a));
    }
    cairo_stroke(cr);
    Light(cr, 0, 0, 1.5, Hex(0xffffff));
}

// ---- Tanks and guns -----------------------------------------------------------------------------------

// A tank hull driving up (rotated for the eight directions); frame moves the tread marks.
void TankBody(cairo_t* cr, Rgb color, int32_t frame, bool heavy) {
    // Heavy tanks are one unit wider and taller on each side. They also gain a short stripe near
    // the rear.
    double w = heavy ? 11 : 10, h = heavy ? 13 : 12;
    Box(cr, Mix(color, Hex(0x404040), 0.3), -w, -h, 5, 2 * h, 1.5, 0.8);
    Box(cr, Mix(color, Hex(0x404040), 0.3), w - 5, -h, 5, 2 * h, 1.5, 0.8);
    // Tread marks repeat every 4 units. Frame 1 starts them 2 units further down, half a step, so
    // alternating frames make the treads appear to roll.
    for (double y = -h + 1.5 + frame * 2; y < h - 1; y += 4) {
        Line(cr, color, 0.6, 0.8, -w + 0.8, y, -w + 4.2, y);
        Line(cr, color, 0.6, 0.8, w - 4.2, y, w - 0.8, y);
    }
    Box(cr, color, -w + 4, -h + 2, 2 * w - 8, 2 * h - 4, 2);
    if (heavy) Line(cr, color, 0.6, 1, -3, h - 4, 3, h - 4);
}

void TurretBase(cairo_t* cr, Rgb color, int32_t eighth) {
    cairo_save(cr);
    // An eighth of 1 turns the square base by 45° into a diamond. The centre lamp is round, so it
    // is drawn outside the rotation.
    cairo_rotate(cr, eighth * Pi / 4);
    Box(cr, color, -6, -6, 12, 12, 3);
    cairo_restore(cr);
    Light(cr, 0, 0, 1.6, Mix(color, pal::White, 0.5));
}

// A pointer's barrel, pointing along `eighth`.
void Barrel(cairo_t* cr, Rgb color, int32_t eighth) {
    cairo_save(cr);
    // Unlike FaceEighth there is no extra quarter turn, because the barrel is drawn along positive
    // x. Eighth 0 points right and 2 points down.
    cairo_rotate(cr, eighth * Pi / 4);
    Box(cr, color, 0, -2, 10, 4, 1.5, 0.8);
    Light(cr, 10, 0, 1.3, Hex(0xffe0c0));
    Circle(cr, color, 0, 0, 4.5);
    cairo_restore(cr);
}

void BarrelKnob(cairo_t* cr, Rgb color) {
    Circle(cr, color, 0, 0, 3, 0.8);
    Light(cr, 0, 0, 1.2, Hex(0xffe0c0));
}

void Muzzle(cairo_t* cr) {
    Circle(cr, Gun, 0, 0, 3.5, 0.8);
    Light(cr, 0, 0, 1.6, Hex(0xffd0a0));
}

// ---- Assorted small pieces -------------------------------------------------------------------------------

void Exhaust(cairo_t* cr, int32_t frame) {
    double len = frame == 0 ? 13 : 9;
    // The gradient runs from the plume's root at y −6 to its tip at len. It is white at the root,
    // blue by 30 %, and transparent at the tip.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -6, 0, len);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 0.3, 0.9, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.4, 1, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, -4, -6);
    // Two curves from the root corners meet at (0, len), giving a teardrop that is 13 long in
    // frame 0 and 9 long in frame 1.
    cairo_curve_to(cr, -4, 2, -1, len - 2, 0, len);
    cairo_curve_to(cr, 1, len - 2, 4, 2, 4, -6);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The source set on the context keeps its own hold on the pattern, so the pattern can be
    // released once the fill is done.
    cairo_pattern_destroy(p);
    SoftDot(cr, 0, -5, 5, Hex(0x80d0ff), 0.8);
}

void ScatterBomb(cairo_t* cr, int32_t frame) {
    constexpr double body[] = {0, -13, 4, -10, 5.5, -2, 5.5, 8, 3, 12, 0, 13};
    Mirrored(cr, Program, body, 6);
    Box(cr, Program, -7, 5, 14, 3, 1, 0.8);
    // The lamp: green while it falls, then blinking red and amber, and white-hot in the last quarter of
    // each cycle (S79), so the four frames S77, S78, S77, S79 read as a countdown.
    Rgb lamp = frame == 1 ? Hex(0xff6040) : frame == 2 ? Hex(0xffc040) : frame == 3 ? Hex(0xffffff) : Hex(0x80ff80);
    // Only the last frame adds a wide warm flash under the lamp, and that frame also uses the
    // largest lamp radius, 3.0.
    if (frame == 3) SoftDot(cr, 0, -4, 7, Hex(0xff8060), 0.8);
    Light(cr, 0, -4, frame == 0 ? 1.6 : frame == 3 ? 3.0 : 2.4, lamp);
}

void SeedHalf(cairo_t* cr, int32_t frame, double side) {
    // One half of a Grown Seed opening like a pod, four frames.
    cairo_save(cr);
    // side −1 mirrors the pod horizontally, so the same outline gives the left and right halves.
    // The mirror also reverses the turn below, so both halves open outward alike.
    cairo_scale(cr, side, 1);
    // Each frame opens the half by a further 0.18 rad, reaching 0.54 rad in frame 3.
    cairo_rotate(cr, frame * 0.18);
    Shape(cr, Program, -10, 10, [&](cairo_t* g) {
        cairo_move_to(g, 0, -11);
        cairo_curve_to(g, 9, -8, 9, 8, 0, 11);
        cairo_curve_to(g, 3, 5, 3, -5, 0, -11);
        cairo_close_path(g);
    });
    Light(cr, 4.5, 0, 1.2 + frame * 0.2, Hex(0xe0ff90));
    cairo_restore(cr);
}

void Block(cairo_t* cr) {
    Box(cr, Jumper, -11, -6, 22, 12, 1.5);
    Line(cr, Jumper, 0.6, 0.8, -11, 0, 11, 0);
    Light(cr, -6, -3, 1, Hex(0xc0fff0));
    Light(cr, 6, 3, 1, Hex(0xc0fff0));
}

void SphereBeat(cairo_t* cr, int32_t stage) {
    // 0 a spark, 1 and 2 growing, 3 and 4 the complete orb's two frames.
    if (stage == 0) {
        SoftDot(cr, 0, 0, 6, Air, 0.9);
        Light(cr, 0, 0, 2, pal::White);
        return;
    }
    // Stages 1 and 2 give radii 7 and 11, and both orb frames use 14. The inner ring and lamp are
    // then sized from r, at 40 % and 20 %.
    double r = stage == 1 ? 7 : stage == 2 ? 11 : 14;
    Circle(cr, Air, 0, 0, r);
    if (stage >= 3) {
        SetColor(cr, Air, 0.7);
        cairo_set_line_width(cr, 0.8);
        // The four spokes turn 45° between stage 3 and stage 4, so the two orb frames alternate.
        double a = stage == 3 ? 0 : Pi / 4;
        for (int32_t k = 0; k < 4; k += 1) {
            cairo_move_to(cr, 6 * std::cos(a + k * Pi / 2), 6 * std::sin(a + k * Pi / 2));
            cairo_line_to(cr, 12 * std::cos(a + k * Pi / 2), 12 * std::sin(a + k * Pi / 2));
        }
        cairo_stroke(cr);
    }
    Circle(cr, MidAir, 0, 0, r * 0.4);
    Light(cr, 0, 0, r * 0.2, Hex(0xffe0a0));
}

void Petal(cairo_t* cr) {
    // Points to the top left; the drawing turns it for the other three petals.
    cairo_save(cr);
    // The petal is drawn along positive x. A −135° turn points it up and to the left.
    cairo_rotate(cr, -3 * Pi / 4);
    Shape(cr, Program, -4, 4, [&](cairo_t* g) {
        cairo_move_to(g, -2, 0);
        cairo_curve_to(g, 2, -5, 10, -5, 13, 0);
        cairo_curve_to(g, 10, 5, 2, 5, -2, 0);
        cairo_close_path(g);
    });
    cairo_restore(cr);
}

void GroundMarker(cairo_t* cr) {
    SetColor(cr, Hex(0x000000), 0.5);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.6);
    // The fill consumes the path, so the same flattened circle is built again below for the
    // outline.
    cairo_arc(cr, 0, 0, 11, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    SetColor(cr, Program, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, 11, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_stroke(cr);
}

void ChainLink(cairo_t* cr) {
    cairo_save(cr);
    // The stroke happens while the scale is still active, so the line width is stretched
    // vertically too and the link's sides look heavier than its ends.
    cairo_scale(cr, 1, 1.5);
    // A wider dark ring goes down first, so the thinner steel ring drawn over it gets a dark rim
    // on any ground.
    SetColor(cr, Hex(0x101010), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * Pi);
    cairo_stroke(cr);
    SetColor(cr, Steel);
    cairo_set_line_width(cr, 1.6);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * Pi);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Streamer(cairo_t* cr) {
    Circle(cr, Escort, 0, 0, 9);
    Circle(cr, Escort, 0, 0, 4.5);
    Light(cr, 0, 0, 2, Hex(0xc0e8ff));
}

void StreamerPod(cairo_t* cr) {
    constexpr double pod[] = {0, -6, 4, -3, 4, 4, 0, 6};
    Mirrored(cr, Escort, pod, 4);
    Light(cr, 0, 1, 1.2, Hex(0xc0e8ff));
}

void Orb(cairo_t* cr) {
    Circle(cr, Gun, 0, 0, 8);
    Light(cr, 0, 0, 3, Hex(0xffc0a0));
    SetColor(cr, Gun, 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, 0, 0, 11, 0, 2 * Pi);
    cairo_stroke(cr);
}

void Halo(cairo_t* cr) {
    SoftDot(cr, 0, 0, 15, Hex(0xffd060), 0.8);
    SetColor(cr, Hex(0xfff0c0));
    cairo_set_line_width(cr, 1.4);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.45);
    cairo_arc(cr, 0, 0, 12, 0, 2 * Pi);
    cairo_restore(cr);
    cairo_stroke(cr);
    Light(cr, 0, 0, 3, pal::White);
}

// Rival prototypes fly down at the player: white hulls with red lights, shaped like the player's ships.
void RivalShip(cairo_t* cr, int32_t type, int32_t bank) {
    // The ship is painted into a group so that the tint below can use ATOP. ATOP colours only
    // pixels the ship itself covers, and the group keeps the tile's other content from being
    // tinted.
    cairo_push_group(cr);
    cairo_save(cr);
    // The half turn makes the player's ship point down at the player. It also swaps left and
    // right, which the negated bank offsets.
    cairo_rotate(cr, Pi);
    cairo_scale(cr, 0.85, 0.85);
    DrawPlayerShip(cr, type, -bank, false);
    cairo_restore(cr);
    // Repaint in the rival's colours over the ship's own.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    SetColor(cr, type == 0 ? Hex(0xe8e8f0) : Hex(0xf0d8e8), 0.55);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // The red lamp is added after the group is painted, so it keeps its full colour and is not
    // tinted.
    Light(cr, 0, 4, 1.8, Rival);
}

void RivalOption(cairo_t* cr, int32_t kind) {
    if (kind == 0) {
        Circle(cr, Rival, 0, 0, 5);
        Light(cr, 0, 0, 1.8, pal::White);
        return;
    }
    // Kind 1 mirrors the pod to the left side. The vertical flip makes the pod point down, like
    // the rival ships.
    double side = kind == 1 ? -1 : 1;
    // This scale is not undone here. The save/restore around each tile in ForEachTile and in
    // DrawEnemyTile keeps it from reaching later drawing.
    cairo_scale(cr, side, -1);
    constexpr double pod[] = {0, -7, 3, -3, 5, 3, 2, 6, -2, 6, -3.5, 1, -3, -3};
    Shape(cr, Rival, -7, 6, [&](cairo_t* g) { PathPolygon(g, pod, 7); });
    Light(cr, 0.5, 0, 1.6, pal::White);
}

void RivalFlame(cairo_t* cr, int32_t bank, int32_t frame) {
    for (int32_t side = -1; side <= 1; side += 2) {
        // Level flames sit at ±3.8. When banking, the flame on the banked side moves in to 0.7 of
        // that spacing, and both shift by −0.7·bank. For bank 1 this gives −4.31 and 1.96.
        double x = side * 3.8 * (bank == 0 ? 1 : (side == bank ? 0.7 : 0.95)) - bank * 0.7;
        // The flames sit at negative y because the rival ships point down, which puts their
        // engines above the centre.
        SoftDot(cr, x, -12, frame == 0 ? 4 : 3, Rival, 0.9);
        Light(cr, x, -12, 1.2, pal::White);
    }
}

// Maps each small-tile index to its painter, with the origin at the tile centre. Ranges of indices
// share a painter and pass an offset as frame or heading. An index above 116 draws nothing.
void PaintSmall(cairo_t* cr, int32_t t) {
    if (t <= 2) {
        Satellite(cr, t == 0 ? 0 : t == 1 ? -1 : 1);
    } else if (t <= 8) {
        // S3/S4 level, S5/S6 sliding left, S7/S8 sliding right.
        int32_t tilt = t <= 4 ? 0 : t <= 6 ? -1 : 1;
        SatelliteLights(cr, tilt, (t - 3) % 2);
    } else if (t == 9) {
        Circle(cr, Hex(0xff60c0), 0, 0, 7);
        Light(cr, 0, 0, 2.4, Hex(0xffc0f0));
    } else if (t <= 17) {
        // Tiles 10 to 17 are the fighter in the eight headings: tile 10 faces right, tile 12 down,
        // tile 16 up.
        FaceEighth(cr, t - 10);
        Fighter(cr);
    } else if (t == 18) {
        HeavensFloatTop(cr);
    } else if (t == 19) {
        TurretBase(cr, Armour, 1);
    } else if (t <= 27) {
        // S20/21 vertical, S22/23 down-right, S24/25 down-left, S26/27 horizontal.
        constexpr int32_t Eighths[4] = {2, 1, 3, 0};
        // Each pair of tiles shares a heading and differs only in tread frame. Tile 23 gives index
        // (23 − 20) / 2 = 1, which is eighth 1 (down-right), and frame 1.
        FaceEighth(cr, Eighths[(t - 20) / 2]);
        TankBody(cr, Armour, (t - 20) % 2, false);
    } else if (t == 28) {
        TurretBase(cr, Armour, 0);
    } else if (t == 29) {
        TurretBase(cr, Armour, 1);
    } else if (t == 30) {
        Box(cr, Gun, -9, -9, 18, 18, 2);
        Line(cr, Gun, 0.5, 0.8, -9, 0, 9, 0);
        Line(cr, Gun, 0.5, 0.8, 0, -9, 0, 9);
    } else if (t <= 38) {
        // Tiles 31 to 38 are the gun barrel in the eight directions, with tile 31 pointing right.
        Barrel(cr, Gun, t - 31);
    } else if (t == 39) {
        BarrelKnob(cr, Armour);
    } else if (t <= 45) {
        // S40/41 straight down, S42/43 down-left, S44/45 down-right.
        int32_t heading = t <= 41 ? 64 : t <= 43 ? 96 : 40;
        // The headings 64, 96 and 40 feed HeavensRoad's tilt of 0, 0.3 and −0.225 rad. (t − 40) %
        // 2 alternates the lamp frame within each pair.
        HeavensRoad(cr, heading, (t - 40) % 2);
    } else if (t == 46) {
        SoftDot(cr, 0, 0, 10, Jumper, 0.9);
        Line(cr, pal::White, 0.9, 1.2, -9, 0, 9, 0);
        Line(cr, pal::White, 0.9, 1.2, 0, -6, 0, 6);
    } else if (t == 47) {
        Barrel(cr, Gun, 2);
    } else if (t == 48) {
        Circle(cr, Gun, 0, 0, 4.5);
        Light(cr, 0, 0, 1.5, Hex(0xffc0a0));
    } else if (t == 49) {
        Circle(cr, Mix(Gun, Hex(0x303030), 0.5), 0, 0, 3.5, 0.8);
    } else if (t <= 51) {
        HeavensFloatBottom(cr, t - 50);
    } else if (t <= 59) {
        FaceEighth(cr, t - 52);
        Attacker(cr);
    } else if (t <= 61) {
        Rotor(cr, t - 60);
    } else if (t <= 69) {
        // S62/63 vertical, S64/65 down-right, S66/67 down-left, S68/69 horizontal.
        constexpr int32_t Eighths[4] = {2, 1, 3, 0};
        FaceEighth(cr, Eighths[(t - 62) / 2]);
        TankBody(cr, Hex(0xa8c060), (t - 62) % 2, true);
    } else if (t <= 72) {
        // The wake of a submerged diver, three sizes.
        double r = 6 + (t - 70) * 3;
        SetColor(cr, Hex(0x80d0ff), 0.55);
        cairo_set_line_width(cr, 1.2);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, r, 0, 2 * Pi);
        cairo_restore(cr);
        cairo_stroke(cr);
        SoftDot(cr, 0, 0, r * 0.7, Hex(0x60a0e0), 0.3);
    } else if (t == 73) {
        constexpr double sub[] = {0, -13, 4, -9, 5, 0, 4, 9, 0, 13};
        Mirrored(cr, Hex(0x40d0b0), sub, 5);
        Box(cr, Hex(0x40d0b0), -2.5, -4, 5, 7, 1.5, 0.8);
        Light(cr, 0, -9, 1.2, Hex(0xffe080));
    } else if (t <= 75) {
        Exhaust(cr, t - 74);
    } else if (t <= 79) {
        ScatterBomb(cr, t - 76);
    } else if (t <= 83) {
        SeedHalf(cr, t - 80, 1);
    } else if (t <= 87) {
        SeedHalf(cr, t - 84, -1);
    } else if (t == 88) {
        Muzzle(cr);
    } else if (t == 89) {
        Block(cr);
    } else if (t <= 94) {
        // S90 spark, S91 and S92 growing, S93 and S94 the orb's two frames.
        constexpr int32_t Stages[5] = {0, 1, 2, 4, 3};
        // Tile 93 receives stage 4 and tile 94 stage 3, so the orb's two frames appear in that
        // order.
        SphereBeat(cr, Stages[t - 90]);
    } else if (t == 95) {
        Petal(cr);
    } else if (t == 96) {
        GroundMarker(cr);
    } else if (t == 97) {
        ChainLink(cr);
    } else if (t == 98) {
        Streamer(cr);
    } else if (t == 99) {
        StreamerPod(cr);
    } else if (t == 100) {
        Orb(cr);
    } else if (t == 101) {
        Halo(cr);
    } else if (t <= 104) {
        // Tiles 102 to 104 are the first rival type level, banking 1 and banking −1. Tiles 105 to
        // 107 repeat this for type 1.
        RivalShip(cr, 0, t == 102 ? 0 : t == 103 ? 1 : -1);
    } else if (t <= 107) {
        RivalShip(cr, 1, t == 105 ? 0 : t == 106 ? 1 : -1);
    } else if (t == 108) {
        RivalOption(cr, 0);
    } else if (t <= 110) {
        // Tiles 109 and 110 pass kinds 1 and 2, the left and right pods.
        RivalOption(cr, t - 108);
    } else if (t <= 116) {
        // S111/112 level, S113/114 banking right, S115/116 banking left.
        int32_t bank = t <= 112 ? 0 : t <= 114 ? 1 : -1;
        RivalFlame(cr, bank, (t - 111) % 2);
    }
}

// ---- Medium tiles ----------------------------------------------------------------------------------------

void Raster(cairo_t* cr, int32_t frame) {
    // A flying wing whose scanner bar sweeps across three positions.
    constexpr double wing[] = {0, -12, 8, -8, 27, 4, 28, 10, 14, 8, 8, 14, 0, 12};
    // The outline is listed top to bottom, and the half turn makes the wing point down. The
    // save/restore confines the turn to the hull.
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    Mirrored(cr, MidAir, wing, 7);
    cairo_restore(cr);
    // Frames 0, 1 and 2 place the scanner lamp at −12, 0 and 12 along the bar.
    double x = (frame - 1) * 12;
    Box(cr, MidAir, -20, -2, 40, 4, 2, 0.8);
    Light(cr, x, 0, 2.2, Hex(0xffe0a0));
}

void Multiplane(cairo_t* cr, bool broken) {
    // Drawing into a group lets the CLEAR below erase only this plane's pixels, not whatever was
    // already on the tile.
    cairo_push_group(cr);
    constexpr double hull[] = {0, -20, 6, -14, 8, -6, 34, -2, 34, 6, 10, 8, 12, 16, 4, 20, 0, 18};
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    Mirrored(cr, MidAir, hull, 9);
    cairo_restore(cr);
    for (int32_t side = -1; side <= 1; side += 2) {
        Box(cr, MidAir, side * 22 - 4, -6, 8, 10, 2, 0.8);
        Light(cr, side * 22, 4, 1.6, Hex(0xffd080));
    }
    if (broken) {
        // Half of the right wing gone, the stump burning.
        cairo_save(cr);
        // CLEAR removes everything under the polygon, cutting away the outer right wing. The fire
        // is drawn after the cut so it stays visible on the stump.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_move_to(cr, 16, -12);
        cairo_line_to(cr, 40, -12);
        cairo_line_to(cr, 40, 12);
        cairo_line_to(cr, 20, 12);
        cairo_line_to(cr, 24, 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        SoftDot(cr, 19, 0, 6, Hex(0xff6020), 0.9);
        Light(cr, 18, 0, 1.5, Hex(0xffe0a0));
        Line(cr, Hex(0x000000), 0.7, 1, -6, -4, 4, 6);
    }
    Light(cr, 0, 6, 2.2, Hex(0xffe0a0));
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void ArkSoldier(cairo_t* cr, int32_t frame) {
    Box(cr, Mix(Armour, Hex(0x404040), 0.3), -30, -10, 8, 20, 2, 0.8);
    Box(cr, Mix(Armour, Hex(0x404040), 0.3), 22, -10, 8, 20, 2, 0.8);
    // Vertical tread marks every 3 units. Frame 1 shifts them by 2.
    for (double x = -29 + frame * 2; x < -23; x += 3) Line(cr, Armour, 0.5, 0.7, x, -10, x, 10);
    for (double x = 23 + frame * 2; x < 29; x += 3) Line(cr, Armour, 0.5, 0.7, x, -10, x, 10);
    Box(cr, Armour, -24, -7, 48, 14, 3);
    Box(cr, Armour, -8, -5, 16, 10, 2);
    Light(cr, 0, 0, 1.8, Hex(0xffffa0));
}

void ArkCommand(cairo_t* cr, int32_t frame) {
    Box(cr, Mix(Armour, Hex(0x404040), 0.3), -38, -16, 76, 6, 2, 0.8);
    Box(cr, Mix(Armour, Hex(0x404040), 0.3), -38, 10, 76, 6, 2, 0.8);
    // ArkCommand's treads run along its top and bottom edges. Their marks step by 4, and frame 1
    // shifts them by 2.
    for (double x = -36 + frame * 2; x < 36; x += 4) {
        Line(cr, Armour, 0.5, 0.7, x, -16, x, -10);
        Line(cr, Armour, 0.5, 0.7, x, 10, x, 16);
    }
    Box(cr, Armour, -34, -11, 68, 22, 4);
    Box(cr, Armour, -12, -7, 24, 14, 3);
    for (int32_t k = 0; k < 3; k += 1) Light(cr, -26 + k * 6, 0, 1.2, Hex(0x80ff80));
    Line(cr, Armour, 0.8, 1, 14, -4, 30, -8);
    Light(cr, 30, -8, 1.2, Hex(0xff6060));
}

void FreightEdda(cairo_t* cr, int32_t frame) {
    // A bomb carrier: a fat cargo body under three turning rotors.
    constexpr double body[] = {0, -20, 9, -16, 12, -4, 12, 10, 8, 18, 0, 20};
    Mirrored(cr, MidAir, body, 6);
    Box(cr, Hex(0x60a8ff), -6, -4, 12, 12, 3, 0.8);
    DrawBombIcon(cr, 0, 2, 4.5);
    for (int32_t k = 0; k < 3; k += 1) {
        // Rotors sit at x −20, 0 and 20, with the middle one raised to y −20. At 0.6 scale each
        // rotor's 14-unit blades span 8.4.
        double x = (k - 1) * 20, y = k == 1 ? -20 : -8;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 0.6, 0.6);
        // (frame + k) % 2 gives neighbouring rotors opposite blade frames. For frame 2 the rotors
        // get frames 0, 1 and 0.
        Rotor(cr, (frame + k) % 2);
        cairo_restore(cr);
    }
}

void Function(cairo_t* cr, bool female, int32_t state) {
    // state 0 solid, 1 materialising (broken scan lines), 2 the warp glow.
    Rgb col = female ? Hex(0x60ffe0) : Hex(0x30e0ff);
    // The warp glow is just two soft dots and needs no group. It returns before the group is
    // opened.
    if (state == 2) {
        SoftDot(cr, 0, 0, 30, col, 0.8);
        SoftDot(cr, 0, 0, 14, pal::White, 0.9);
        return;
    }
    // A group so that DEST_OUT in the materialising state cuts stripes only out of this craft.
    cairo_push_group(cr);
    constexpr double male[] = {0, -14, 10, -10, 36, -2, 38, 6, 16, 8, 8, 14, 0, 12};
    constexpr double fem[] = {0, -14, 8, -12, 20, -12, 38, 2, 30, 10, 10, 8, 6, 14, 0, 14};
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    if (female) Mirrored(cr, col, fem, 8);
    else Mirrored(cr, col, male, 7);
    cairo_restore(cr);
    Light(cr, 0, 2, 2.6, Hex(0xd0fff8));
    for (int32_t side = -1; side <= 1; side += 2) Light(cr, side * 22, -2, 1.4, Hex(0xd0fff8));
    if (state == 1) {
        // DEST_OUT keeps only 15 % of the craft under each stripe, since the source alpha is 0.85.
        // The stripes are 2 tall and repeat every 4 from y −16, giving broken scan lines.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        for (double y = -16; y < 16; y += 4) {
            SetColor(cr, pal::White, 0.85);
            cairo_rectangle(cr, -40, y, 80, 2);
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void RootBlock(cairo_t* cr) {
    Box(cr, Steel, -23, -24, 46, 48, 4, 1.2);
    Box(cr, Steel, -16, -17, 32, 34, 3, 0.8);
    for (int32_t k = 0; k < 4; k += 1) {
        // k % 2 picks the right side and k / 2 the bottom. The four lamps land on the corners
        // (±18, ±19).
        double x = (k % 2) ? 18 : -18, y = (k / 2) ? 19 : -19;
        Light(cr, x, y, 1.0, Hex(0xc0d0ff));
    }
    Line(cr, Steel, 0.5, 1, -16, -17, 16, 17);
    Line(cr, Steel, 0.5, 1, 16, -17, -16, 17);
    Circle(cr, Steel, 0, 0, 6);
}

void Propeller(cairo_t* cr, int32_t frame) {
    SetColor(cr, Hex(0xe0e8ff), 0.65);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two blades at right angles. A frame turns them 45°.
    double a = frame * Pi / 4;
    for (int32_t b = 0; b < 2; b += 1) {
        double ang = a + b * Pi / 2;
        cairo_move_to(cr, -20 * std::cos(ang), -20 * std::sin(ang));
        cairo_line_to(cr, 20 * std::cos(ang), 20 * std::sin(ang));
    }
    cairo_stroke(cr);
    SoftDot(cr, 0, 0, 20, Hex(0xc0c8e0), 0.12);
    Light(cr, 0, 0, 2, pal::White);
}

void FluffCore(cairo_t* cr) {
    Shape(cr, Program, -22, 22, [&](cairo_t* g) {
        cairo_save(g);
        // This scale only shapes the path. It is undone before Shape fills and strokes, so the
        // ellipse keeps an even outline width.
        cairo_scale(g, 0.45, 1);
        cairo_arc(g, 0, 0, 22, 0, 2 * Pi);
        cairo_restore(g);
    });
    for (int32_t k = -2; k <= 2; k += 1) Light(cr, 0, k * 7, 1.3, Hex(0xe0ffa0));
}

void FluffHalf(cairo_t* cr, double side) {
    cairo_save(cr);
    cairo_scale(cr, side, 1);
    Shape(cr, Program, -20, 20, [&](cairo_t* g) {
        cairo_move_to(g, 4, -20);
        cairo_curve_to(g, 22, -14, 22, 14, 4, 20);
        cairo_curve_to(g, 12, 8, 12, -8, 4, -20);
        cairo_close_path(g);
    });
    for (int32_t k = 0; k < 5; k += 1) {
        double y = -14 + k * 7;
        // The ribs slant because their outer ends are at y·1.2, so they fan out from the middle.
        Line(cr, Program, 0.45, 0.8, 10, y, 18, y * 1.2);
    }
    cairo_restore(cr);
}

void PointerBase(cairo_t* cr, bool quad) {
    // The rail the guns run on: they stand 30 units from the centre and turn to follow the player.
    SetColor(cr, Mix(Gun, Hex(0x202020), 0.45), 0.7);
    cairo_set_line_width(cr, 2.4);
    cairo_arc(cr, 0, 0, 29.5, 0, 2 * Pi);
    cairo_stroke(cr);
    SetColor(cr, Gun, 0.45);
    cairo_set_line_width(cr, 0.6);
    cairo_arc(cr, 0, 0, 29.5, 0, 2 * Pi);
    cairo_stroke(cr);
    Shape(cr, Gun, -22, 22, [&](cairo_t* g) {
        int32_t n = quad ? 8 : 6;
        for (int32_t k = 0; k <= n; k += 1) {
            // n is 6 or 8 sides. Each vertex is offset by half a step, π / n, so an edge rather
            // than a corner faces each axis. k runs to n, so the last vertex repeats the first
            // before the path is closed.
            double a = k * 2 * Pi / n + Pi / n;
            if (k == 0) cairo_move_to(g, 21 * std::cos(a), 21 * std::sin(a));
            else cairo_line_to(g, 21 * std::cos(a), 21 * std::sin(a));
        }
        cairo_close_path(g);
    });
    Circle(cr, Gun, 0, 0, 9);
    Light(cr, 0, 0, 3, Hex(0xffc0a0));
}

void MalfunctionPart(cairo_t* cr) {
    constexpr double pod[] = {0, -30, 6, -24, 11, -8, 11, 18, 6, 28, 0, 30};
    Mirrored(cr, Jumper, pod, 6);
    for (int32_t k = 0; k < 4; k += 1) Light(cr, 0, -16 + k * 10, 1.3, Hex(0xd0fff0));
}

void MalfunctionCore(cairo_t* cr) {
    constexpr double hull[] = {0, -20, 14, -18, 30, -6, 32, 8, 20, 18, 0, 20};
    Mirrored(cr, Jumper, hull, 6, 1.2);
    Circle(cr, Jumper, 0, 0, 10);
    Light(cr, 0, 0, 4, pal::White);
    for (int32_t side = -1; side <= 1; side += 2) {
        Line(cr, Jumper, 0.6, 1, side * 12, -6, side * 28, 2);
        Light(cr, side * 24, 4, 1.5, Hex(0xd0fff0));
    }
}

void StationTurret(cairo_t* cr) {
    Circle(cr, Gun, 0, 0, 13);
    for (int32_t k = 0; k < 3; k += 1) {
        // Three spokes 120° apart, the first pointing straight up at −90°.
        double a = k * 2 * Pi / 3 - Pi / 2;
        Line(cr, Gun, 0.8, 2.5, 0, 0, 11 * std::cos(a), 11 * std::sin(a));
    }
    Circle(cr, Gun, 0, 0, 6);
    Light(cr, 0, 0, 2.2, Hex(0xffc0a0));
}

void AlseaFocal(cairo_t* cr, bool overlay) {
    // The overlay is a separate tile drawn over the hull tile. Its glow is centred on the same
    // point (0, 4) as the hull's circle.
    if (overlay) {
        SoftDot(cr, 0, 4, 14, Escort, 0.6);
        Light(cr, 0, 4, 3, pal::White);
        return;
    }
    constexpr double hull[] = {0, -16, 10, -12, 24, 0, 22, 8, 8, 14, 0, 12};
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    Mirrored(cr, Escort, hull, 6);
    cairo_restore(cr);
    Circle(cr, Escort, 0, 4, 5.5);
}

void SideGiraffe(cairo_t* cr) {
    Box(cr, Armour, -24, -8, 48, 16, 3);
    Box(cr, Armour, -10, -5, 20, 10, 2);
    Light(cr, 0, 0, 2, Hex(0xffffa0));
}

// The boom a Side Giraffe pushes out towards the middle of the field. The same tile serves the unit on
// either side (it slides right of the left unit and left of the right one), so both ends are alike.
void GiraffeNeck(cairo_t* cr) {
    Box(cr, Armour, -34, -3, 68, 6, 2, 0.8);
    for (int32_t k = 0; k < 7; k += 1) Line(cr, Armour, 0.5, 0.8, -27 + 9 * k, -3, -27 + 9 * k, 3);
    for (int32_t side = -1; side <= 1; side += 2) {
        Box(cr, Armour, side * 36 - 4, -5, 8, 10, 2);
        Light(cr, side * 36, 0, 1.6, Hex(0xffffa0));
    }
}

void Bunker(cairo_t* cr) {
    Box(cr, Gun, -23, -30, 46, 60, 4, 1.2);
    Box(cr, Gun, -15, -22, 30, 30, 2, 0.8);
    for (int32_t k = 0; k < 3; k += 1) Line(cr, Gun, 0.5, 1, -15, -15 + k * 8, 15, -15 + k * 8);
    Box(cr, Hex(0xffd040), -10, 14, 20, 10, 1, 0.8);
    Light(cr, 0, 19, 1.6, Hex(0xffe080));
}

void FlowerCore(cairo_t* cr) {
    Circle(cr, Program, 0, 0, 15);
    for (int32_t k = 0; k < 6; k += 1) {
        double a = k * Pi / 3;
        Light(cr, 9 * std::cos(a), 9 * std::sin(a), 1.3, Hex(0xe0ffa0));
    }
    Circle(cr, Mix(Program, Hex(0xffe040), 0.5), 0, 0, 5);
}

void Vector(cairo_t* cr, int32_t move) {
    // A dart-winged dasher; when dashing it leans into the dash.
    cairo_save(cr);
    if (move == 1) cairo_rotate(cr, -0.3);
    if (move == 2) cairo_rotate(cr, 0.3);
    constexpr double hull[] = {0, -14, 5, -8, 22, 4, 22, 8, 8, 8, 4, 14, 0, 12};
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    Mirrored(cr, Air, hull, 7);
    cairo_restore(cr);
    Light(cr, 0, 2, 2, Hex(0xffe0a0));
    if (move != 0) {
        // move 1 dashes left and move 2 right. The glow goes at the wingtip on the dashing side,
        // and the lean above is −0.3 or 0.3 rad to match.
        double side = move == 1 ? -1 : 1;
        SoftDot(cr, side * 22, 0, 6, Air, 0.7);
    }
    cairo_restore(cr);
}

void GatlingLaser(cairo_t* cr, int32_t side) {
    // side 0 places the side housing on the right (s = 1), and side 1 on the left.
    double s = side == 0 ? 1 : -1;
    Box(cr, Gun, -22, -22, 44, 44, 6, 1.2);
    Circle(cr, Gun, 0, 0, 12);
    Box(cr, Gun, s * 18 - 4, -12, 8, 24, 2, 0.8);
    Light(cr, 0, 0, 3.5, Hex(0xffc0a0));
}

void LaserArtillery(cairo_t* cr) {
    Box(cr, Gun, -15, -24, 30, 48, 4, 1.2);
    Box(cr, Gun, -5, -10, 10, 34, 2, 0.8);
    for (int32_t k = 0; k < 3; k += 1) Light(cr, 0, -2 + k * 8, 1.3, Hex(0xffa0ff));
    Light(cr, 0, 22, 2.2, Hex(0xff80ff));
}

void ImperialOrder(cairo_t* cr) {
    constexpr double hull[] = {0, -28, 10, -24, 20, -20, 36, -20, 38, -12, 22, 0, 26, 18, 12, 26, 0, 24};
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    Mirrored(cr, Escort, hull, 9, 1.2);
    cairo_restore(cr);
    Box(cr, Escort, -8, -6, 16, 20, 3);
    Light(cr, 0, 6, 2.5, Hex(0xc0e8ff));
    for (int32_t side = -1; side <= 1; side += 2) Light(cr, side * 14, 14, 1.4, Hex(0xc0e8ff));
}

// Maps each medium-tile index to its painter. Indices 12 and any above 42 fall to the default and
// leave the tile empty.
void PaintMedium(cairo_t* cr, int32_t t) {
    switch (t) {
        // Tiles 0, 1 and 2 show the scanner lamp at its left, right and middle positions, in that
        // order.
        case 0: Raster(cr, 0); break;
        case 1: Raster(cr, 2); break;
        case 2: Raster(cr, 1); break;
        case 3: Multiplane(cr, false); break;
        case 4: Multiplane(cr, true); break;
        case 5:
        case 6: ArkSoldier(cr, t - 5); break;
        case 7:
        case 8: ArkCommand(cr, t - 7); break;
        case 9:
        case 10:
        case 11: FreightEdda(cr, t - 9); break;
        case 13: Function(cr, false, 0); break;
        case 14: Function(cr, true, 0); break;
        case 15: Function(cr, false, 1); break;
        case 16: Function(cr, true, 1); break;
        case 17: RootBlock(cr); break;
        case 18:
        case 19: Propeller(cr, t - 18); break;
        case 20: Function(cr, false, 2); break;
        case 21: Function(cr, true, 2); break;
        case 22: FluffCore(cr); break;
        case 23: FluffHalf(cr, -1); break;
        case 24: FluffHalf(cr, 1); break;
        case 25: PointerBase(cr, false); break;
        case 26: PointerBase(cr, true); break;
        case 27: MalfunctionPart(cr); break;
        case 28: MalfunctionCore(cr); break;
        case 29: StationTurret(cr); break;
        case 30: AlseaFocal(cr, true); break;
        case 31: AlseaFocal(cr, false); break;
        case 32: SideGiraffe(cr); break;
        case 33: GiraffeNeck(cr); break;
        case 34: Bunker(cr); break;
        case 35: FlowerCore(cr); break;
        case 36:
        case 37:
        case 38: Vector(cr, t - 36); break;
        case 39:
        case 40: GatlingLaser(cr, t - 39); break;
        case 41: LaserArtillery(cr); break;
        case 42: ImperialOrder(cr); break;
        default: break;
    }
}

// ---- Large tiles -------------------------------------------------------------------------------------

// Long Long Angela: a flying wing 208 px across, drawn whole and shown through one half's tile.
void LongLongAngela(cairo_t* cr) {
    // The right half-span reaches x = 104, so the mirrored wing is 208 across. No tile holds all
    // of it.
    constexpr double wing[] = {0, -26, 14, -22, 40, -8, 96, 0, 104, 8, 100, 14, 60, 12, 30, 20, 12, 26, 0, 24};
    cairo_save(cr);
    cairo_rotate(cr, Pi);
    Mirrored(cr, Large, wing, 10, 1.4);
    cairo_restore(cr);
    // The central fuselage box overlaps the middle of the wing and is drawn after it, so it lies
    // on top.
    Box(cr, Large, -14, -10, 28, 26, 5);
    Light(cr, 0, 4, 4, Hex(0xffd0ff));
    for (int32_t side = -1; side <= 1; side += 2) {
        for (int32_t k = 0; k < 3; k += 1) {
            // Three engine pods per side at 34, 56 and 78 units from the centre.
            double x = side * (34 + k * 22);
            Box(cr, Large, x - 5, -6, 10, 14, 3, 0.8);
            Light(cr, x, 6, 1.8, Hex(0xffd0ff));
        }
        Line(cr, Large, 0.5, 1, side * 16, 0, side * 98, -6);
    }
}

// Station: a long ground base, 120 x 240: L2 is its upper 120 x 120 (centred 20 above the unit), L3 the
// rest (centred 100 below).
void Station(cairo_t* cr) {
    // With the station's origin as the reference, the gun block spans −78 to 22 and the armoured
    // tail spans 20 to 158.
    Box(cr, Gun, -56, -78, 112, 100, 10, 1.4);
    Box(cr, Gun, -40, -62, 80, 70, 6);
    Box(cr, Armour, -26, 20, 52, 138, 6, 1.2);
    // Rungs with lamps at each end every 16 units down the tail, from y 34 while y is below 150.
    for (double y = 34; y < 150; y += 16) {
        Line(cr, Armour, 0.5, 1, -20, y, 20, y);
        Light(cr, -20, y, 1, Hex(0xffffa0));
        Light(cr, 20, y, 1, Hex(0xffffa0));
    }
    for (int32_t side = -1; side <= 1; side += 2) {
        Box(cr, Gun, side * 48 - 8, -8, 16, 26, 3, 0.8);
        Light(cr, side * 48, 5, 1.6, Hex(0xffc0a0));
    }
}

void FermOrca(cairo_t* cr, bool broken) {
    // A large whale-like aircraft heading down.
    cairo_push_group(cr);
    // The body is four curves from the tail at y 46 to the nose at −46 and back. The gradient
    // limits of ±44 run close to that height.
    Shape(cr, Large, -44, 44, [&](cairo_t* g) {
        cairo_move_to(g, 0, 46);
        cairo_curve_to(g, 16, 42, 20, 10, 20, -10);
        cairo_curve_to(g, 20, -30, 10, -40, 0, -46);
        cairo_curve_to(g, -10, -40, -20, -30, -20, -10);
        cairo_curve_to(g, -20, 10, -16, 42, 0, 46);
        cairo_close_path(g);
    }, 1.4);
    for (int32_t side = -1; side <= 1; side += 2) {
        double s = side;
        // Each side gets a main fin and a small forward fin. Each fin has its own gradient limits,
        // so it shades top to bottom across its own height.
        Shape(cr, Large, -20, 10, [&](cairo_t* g) {
            cairo_move_to(g, s * 18, -6);
            cairo_line_to(g, s * 52, -22);
            cairo_line_to(g, s * 54, -14);
            cairo_line_to(g, s * 20, 12);
            cairo_close_path(g);
        });
        Shape(cr, Large, -46, -30, [&](cairo_t* g) {
            cairo_move_to(g, s * 6, -36);
            cairo_line_to(g, s * 26, -48);
            cairo_line_to(g, s * 24, -40);
            cairo_line_to(g, s * 8, -28);
            cairo_close_path(g);
        });
    }
    Light(cr, 0, 30, 3.5, Hex(0xffd0ff));
    for (int32_t k = 0; k < 4; k += 1) Light(cr, 0, -24 + k * 12, 1.5, Hex(0xffd0ff));
    if (broken) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The cleared polygon removes most of the right main fin, and the fires and dark crack are
        // then painted over the damage.
        cairo_move_to(cr, 18, -30);
        cairo_line_to(cr, 60, -30);
        cairo_line_to(cr, 60, 20);
        cairo_line_to(cr, 26, 14);
        cairo_line_to(cr, 34, -6);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        SoftDot(cr, 22, -4, 10, Hex(0xff6020), 0.9);
        SoftDot(cr, -8, 14, 7, Hex(0xff6020), 0.7);
        Light(cr, 21, -4, 2, Hex(0xffe0a0));
        Line(cr, Hex(0x000000), 0.7, 1.5, -12, -20, 6, 4);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void Dogaku(cairo_t* cr) {
    Shape(cr, Gun, -52, 52, [&](cairo_t* g) {
        for (int32_t k = 0; k <= 8; k += 1) {
            // Eight vertices offset by 22.5° on an ellipse 46 wide and 54 tall give a stretched
            // octagon.
            double a = k * Pi / 4 + Pi / 8;
            double rx = 46, ry = 54;
            if (k == 0) cairo_move_to(g, rx * std::cos(a), ry * std::sin(a));
            else cairo_line_to(g, rx * std::cos(a), ry * std::sin(a));
        }
        cairo_close_path(g);
    }, 1.6);
    Circle(cr, Gun, 0, 0, 28, 1.2);
    for (int32_t k = 0; k < 6; k += 1) {
        double a = k * Pi / 3;
        // Spokes run from the inner ring at radius 28 out to (40 cos a, 46 sin a), stretching with
        // the hull's taller shape.
        Line(cr, Gun, 0.6, 1.5, 28 * std::cos(a), 28 * std::sin(a), 40 * std::cos(a), 46 * std::sin(a));
    }
    Circle(cr, Gun, 0, 0, 14);
    Light(cr, 0, 0, 6, Hex(0xffb090));
}

void DogakuPod(cairo_t* cr) {
    Box(cr, Gun, -36, -42, 72, 84, 12, 1.4);
    Box(cr, Gun, -22, -28, 44, 56, 6);
    Circle(cr, Gun, 0, 0, 12);
    Light(cr, 0, 0, 4, Hex(0xffb090));
    for (int32_t k = 0; k < 4; k += 1) {
        // Corner lamps at (±28, ±34), chosen by k % 2 for the side and k / 2 for top or bottom.
        double x = (k % 2) ? 28 : -28, y = (k / 2) ? 34 : -34;
        Light(cr, x, y, 1.6, Hex(0xffd0b0));
    }
}

// Like the other painters, this one draws about the tile centre. The translations here move the
// ship so that its tile frames the wanted part. Indices above 7 draw nothing.
void PaintLarge(cairo_t* cr, int32_t t) {
    switch (t) {
        case 0:
            // Putting the ship's centre 60 right of the tile centre leaves mostly its left half in
            // view. Tile 1 shifts it 60 left to show the right half.
            cairo_translate(cr, 60, 0);
            LongLongAngela(cr);
            break;
        case 1:
            cairo_translate(cr, -60, 0);
            LongLongAngela(cr);
            break;
        case 2:
            // The station's origin lands 20 below the tile centre. A tile of half-height 60 then
            // covers station y −80 to 40. Tile 3's −100 shift covers 40 to 160, so the two tiles
            // join at y 40.
            cairo_translate(cr, 0, 20);
            Station(cr);
            break;
        case 3:
            cairo_translate(cr, 0, -100);
            Station(cr);
            break;
        case 4: FermOrca(cr, false); break;
        case 5: FermOrca(cr, true); break;
        case 6: Dogaku(cr); break;
        case 7: DogakuPod(cr); break;
        default: break;
    }
}

template <typename F>
void PaintSet(Canvas& c, F&& paintTile) {
    // Moving the origin to the tile centre lets every painter draw about (0, 0). ForEachTile's
    // clip and save/restore keep each tile's leftover transforms and operators from reaching the
    // next tile.
    ForEachTile(c, [&](cairo_t* cr, int32_t i, double w, double h) {
        cairo_translate(cr, w / 2, h / 2);
        paintTile(cr, i);
    });
}

void PaintEnemyS(Canvas& c) {
    PaintSet(c, PaintSmall);
}

void PaintEnemyM(Canvas& c) {
    PaintSet(c, PaintMedium);
}

void PaintEnemyL(Canvas& c) {
    PaintSet(c, PaintLarge);
}

// One entry per enemy sheet. GeneratePictures finds each manifest picture by its file name here,
// and the sheet's tile layout then comes from that manifest row.
const PictureMaker Makers[] = {
    {"picture/enemys.png", PaintEnemyS},
    {"picture/enemym.png", PaintEnemyM},
    {"picture/enemyl.png", PaintEnemyL},
};

}  // namespace

// Paints one enemy tile with its centre at the current origin, outside any sheet. It has no clip
// and no tile layout. The set letter is matched exactly, so any other letter draws nothing.
void DrawEnemyTile(cairo_t* cr, char set, int32_t tile) {
    // The painters leave transforms behind, as RivalOption and PaintLarge do. The save/restore
    // keeps these from the caller's context.
    cairo_save(cr);
    if (set == 'S') PaintSmall(cr, tile);
    if (set == 'M') PaintMedium(cr, tile);
    if (set == 'L') PaintLarge(cr, tile);
    cairo_restore(cr);
}

// The count is taken from the array's size, so adding a maker needs no further change here.
const PictureGroup EnemyPictures = {Makers, int32_t(sizeof(Makers) / sizeof(Makers[0]))};
