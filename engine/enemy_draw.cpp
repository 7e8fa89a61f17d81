// Drawing of the enemies (ground pass, air pass), the boss and its HP bar.
#include <cassert>

#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/field.h"
#include "platform/graphics.h"

namespace {

// A tile of a picture set, or nothing (an invalid handle) when a unit's fields point outside it.
int32_t Tile(const int32_t* handles, int32_t count, int32_t index) {
    // An out-of-range index asserts in debug builds and otherwise yields -1, so drawing goes on
    // without reading past the set.
    if (index < 0 || index >= count) {
        assert(false && "tile outside its picture set");
        return -1;
    }
    return handles[index];
}
int32_t S(int32_t index) { return Tile(EnemyPicturesSmall, EnemyPicturesSmallCount, index); }
int32_t M(int32_t index) { return Tile(EnemyPicturesMedium, EnemyPicturesMediumCount, index); }
int32_t L(int32_t index) { return Tile(EnemyPicturesLarge, EnemyPicturesLargeCount, index); }
int32_t BossTile(int32_t boss, int32_t file, int32_t index) {
    // Each boss file holds BossPictureTiles tiles, and that count bounds the index.
    return Tile(BossPictures[boss][file], BossPictureTiles, index);
}
// A whole boss picture lives in tile 0 of its file.
int32_t BossWhole(int32_t boss, int32_t file) { return BossPictures[boss][file][0]; }

void Draw(int32_t handle, int32_t sx, int32_t sy, double rotation = 0.0) {
    // Every picture is drawn at scale 2 from a screen point in pixels.
    GraphicsDrawScaledRotated(sx, sy, 2.0, rotation, handle, 1, 0);
}

// Field units become screen pixels at twice scale. Example: field x 130 with EnemyViewX 10 is
// screen x 240.
int32_t ScreenX(int32_t fieldX) { return 2 * (fieldX - EnemyViewX); }
int32_t ScreenY(int32_t fieldY) { return 2 * fieldY; }
// A picture at a field point.
void DrawField(int32_t handle, int32_t fx, int32_t fy, double rotation = 0.0) {
    Draw(handle, ScreenX(fx), ScreenY(fy), rotation);
}

// dyPixels is added after the doubling, so it moves the picture by screen pixels, not field units.
void DrawPoint(int32_t handle, FieldPoint p, int32_t dyPixels = 0) { Draw(handle, ScreenX(p.x), ScreenY(p.y) + dyPixels); }

// A unit at `p` drawn with an offset in screen pixels.
void DrawOffset(int32_t handle, FieldPoint p, int32_t dx, int32_t dy, double rotation = 0.0) {
    Draw(handle, ScreenX(p.x) + dx, ScreenY(p.y) + dy, rotation);
}

// True for the first half of each period. Example: period 12 gives true for ages 0..5 and false
// for 6..11.
bool FirstHalf(int32_t age, int32_t period) { return age % period < period / 2; }

// ---- Ground units ----

// Tank bodies by pattern: the two frames of patterns 0 and 4, 1 and 5, 2 and 6, 3 and 7.
struct TrackFrames {
    int32_t a, b;
};
constexpr TrackFrames TankBodies[4] = {{26, 27}, {22, 23}, {20, 21}, {24, 25}};
constexpr TrackFrames Tank35Bodies[4] = {{68, 69}, {64, 65}, {62, 63}, {66, 67}};
constexpr int32_t Parked = 8;

void DrawTankBody(const EnemyRecord& unit, const TrackFrames (&bodies)[4]) {
    // Pattern 8 draws one fixed frame with no track animation.
    if (unit.pattern == Parked) {
        DrawPoint(S(bodies[0].a), WholePosition(unit));
        return;
    }
    if (unit.pattern < 0 || unit.pattern > 7) {
        assert(false && "tank pattern without a picture");
        return;
    }
    // Patterns n and n + 4 share a body pair, and the frames swap every 8 frames.
    const TrackFrames& frames = bodies[unit.pattern % 4];
    DrawPoint(S(FirstHalf(unit.age, 16) ? frames.a : frames.b), WholePosition(unit));
}

void DrawTankTurret(const EnemyRecord& unit) {
    // Patterns 1 and 5 use turret tile 29, patterns 3 and 7 tile 19, and every other pattern tile
    // 28.
    int32_t base = 28;
    if (unit.pattern == 1 || unit.pattern == 5) {
        base = 29;
    } else if (unit.pattern == 3 || unit.pattern == 7) {
        base = 19;
    }
    DrawPoint(S(base), WholePosition(unit));
    // The barrel sits 8 units along heading 32 * work1, so work1 counts eighths of a turn, and is
    // raised 4 screen pixels.
    DrawPoint(S(39), Along(WholePosition(unit), 8, 32 * unit.work1), -4);
}

void DrawCyberDiver(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    const int32_t age = unit.age;
    // Ages 12..23 rise from 24 units below to 2 below; ages 24..173 sit in place; ages 174..185
    // sink again by 2 units a frame. Outside 12..185 the body is not drawn.
    if (age >= 12 && age <= 23) {
        DrawField(S(73), p.x, p.y + 2 * (24 - age));
    } else if (age >= 24 && age <= 173) {
        DrawPoint(S(73), p);
    } else if (age >= 174 && age <= 185) {
        DrawField(S(73), p.x, p.y + 2 * (age - 174));
    }
    // work2 values 1..3 draw tiles 70..72 at 34 units below; any other value draws nothing there.
    if (unit.work2 >= 1 && unit.work2 <= 3) {
        DrawField(S(69 + unit.work2), p.x, p.y + 34);
    }
}

void DrawStation(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    DrawField(L(2), p.x, p.y - 20);
    DrawField(L(3), p.x, p.y + 100);
    // Three headings 85 steps apart, about a third of a turn each.
    const int32_t angles[3] = {unit.work0, unit.work0 + 85, unit.work0 + 170};
    for (int32_t a : angles) {
        // Each turret is 30 units from a point 16 above the centre, and each gets three small
        // tiles at 13 units on the same three headings, so nine in all.
        const FieldPoint turret = Along({p.x, p.y - 16}, 30, a);
        DrawPoint(M(29), turret);
        for (int32_t b : angles) {
            DrawPoint(S(88), Along(turret, 13, b));
        }
    }
}

void DrawQuadPointer(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    DrawPoint(M(26), p);
    const FieldPoint p1 = Along(p, 30, unit.work1 + 224);
    const FieldPoint p2 = Along(p, 30, unit.work0 + 80);
    // q is the midpoint of p1 and p2, so it lies inside the 30-unit circle rather than on it.
    const FieldPoint q = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const FieldPoint guns[5] = {p1, q, p2, Along(p, 30, unit.work1), Along(p, 30, unit.work0 + 48)};
    constexpr int32_t Lower[5] = {49, 49, 49, 47, 47};
    constexpr int32_t Upper[5] = {48, 48, 48, 47, 47};
    // All lower tiles are drawn before any upper tile, so every upper tile, raised 32 pixels,
    // covers every lower one.
    for (int32_t i = 0; i < 5; ++i) {
        DrawPoint(S(Lower[i]), guns[i]);
    }
    for (int32_t i = 0; i < 5; ++i) {
        DrawPoint(S(Upper[i]), guns[i], -32);
    }
}

void DrawPetals(int32_t cx, int32_t cy, int32_t open) {
    // Four copies of one petal at the corners of a square of half-side open, each turned a further
    // quarter.
    DrawField(S(95), cx - open, cy - open, 0.0);
    DrawField(S(95), cx + open, cy - open, QuarterTurn);
    DrawField(S(95), cx + open, cy + open, HalfTurn);
    DrawField(S(95), cx - open, cy + open, ThreeQuarterTurn);
}

void DrawFlowerSeed(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    if (unit.age <= 59) {
        // The flower drops in from above onto its seed.
        DrawPoint(S(96), p);
        // The flower starts 240 units above at age 0 and drops 4 a frame, to 4 above at age 59.
        const int32_t y = p.y - 4 * (60 - unit.age);
        DrawField(M(35), p.x, y);
        DrawPetals(p.x, y, 0);
        return;
    }
    DrawPoint(M(35), p);
    // Petals stay shut to age 72, then open one unit a frame to 8 at age 80 and stay there.
    const int32_t open = unit.age <= 71 ? 0 : (unit.age - 72 < 8 ? unit.age - 72 : 8);
    DrawPetals(p.x, p.y, open);
}

void DrawGroundUnit(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    switch (unit.type) {
        case Tank:
            DrawTankBody(unit, TankBodies);
            DrawTankTurret(unit);
            break;
        case TankWreck:
            DrawTankBody(unit, TankBodies);
            break;
        case Tank35:
            DrawTankBody(unit, Tank35Bodies);
            DrawTankTurret(unit);
            break;
        case Tank35Wreck:
            DrawTankBody(unit, Tank35Bodies);
            break;
        case SinglePointer:
            DrawPoint(S(30), p);
            // The turret tile is offset by the whole part of auxB and drawn 3 units higher.
            DrawField(S(31 + Whole(unit.auxB)), p.x, p.y - 3);
            break;
        case SinglePointerWreck:
            DrawPoint(S(30), p);
            break;
        case ArkCommand:
            // A still unit shows tile 7; a moving one alternates 7 and 8 every 6 frames. The
            // soldier below does the same by vy with tiles 5 and 6.
            DrawPoint(M(unit.vx == 0 ? 7 : 7 + (unit.age % 12) / 6), p);
            break;
        case ArkSoldier:
            DrawPoint(M(unit.vy == 0 ? 5 : 5 + (unit.age % 12) / 6), p);
            break;
        case ArkSoldierTurret:
            DrawPoint(S(31 + unit.work1), p);
            break;
        case DoublePointer:
            DrawPoint(M(25), p);
            DrawPoint(S(47), Along(p, 30, unit.work1));
            DrawPoint(S(47), Along(p, 30, unit.work0 + 32));
            break;
        case QuadPointer:
            DrawQuadPointer(unit);
            break;
        case CyberDiver:
            DrawCyberDiver(unit);
            break;
        case Station:
            DrawStation(unit);
            break;
        case SideGiraffe: {
            DrawPoint(M(32), p);
            // The neck grows 2 units a frame to 48 at age 24; pattern 1 extends it to the left.
            const int32_t neck = unit.age <= 23 ? 2 * unit.age : 48;
            DrawField(M(33), unit.pattern == 1 ? p.x - neck : p.x + neck, p.y);
            break;
        }
        case FlowerSeed:
            DrawFlowerSeed(unit);
            break;
        case Bunker:
            DrawPoint(M(34), p);
            break;
        case LaserArtillery:
            DrawPoint(M(41), p);
            break;
        case Dogaku:
            DrawPoint(L(6), p);
            break;
        case DogakuPod:
            DrawPoint(L(7), p);
            break;
        default:
            break;
    }
}

// ---- Air units ----

void DrawSatellite(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    const int32_t lean = Whole(unit.vx);
    // Tiles for a negative, zero and positive drift.
    const int32_t side = lean < 0 ? 0 : lean == 0 ? 1 : 2;
    constexpr int32_t Body[3] = {1, 0, 2};
    constexpr int32_t PropellerA[3] = {5, 3, 7};
    constexpr int32_t PropellerB[3] = {6, 4, 8};
    DrawPoint(S(Body[side]), p);
    // Propeller tiles show only for work0 0..3 and 8..11; other values show none, so the blades
    // blink.
    if (unit.work0 >= 0 && unit.work0 <= 3) {
        DrawPoint(S(PropellerA[side]), p);
    } else if (unit.work0 >= 8 && unit.work0 <= 11) {
        DrawPoint(S(PropellerB[side]), p);
    }
}

void DrawFunction(const EnemyRecord& unit, int32_t closed, int32_t glow, int32_t open) {
    const FieldPoint p = WholePosition(unit);
    // Ages 0..23 flicker by drawing the closed tile only on even ages.
    if (unit.age <= 23) {
        if (unit.age % 2 == 0) {
            DrawPoint(M(closed), p);
        }
    } else if (unit.age <= 31) {
        // From 24 to 31 two side tiles spread 4 * auxB + 4 units and the glow blends at 32 * auxB.
        // Example: auxB 3 gives a spread of 16 and alpha 96.
        const int32_t spread = 4 * Whole(unit.auxB) + 4;
        DrawField(S(46), p.x - spread, p.y);
        DrawField(S(46), p.x + spread, p.y);
        GraphicsSetBlendMode(1, 32 * Whole(unit.auxB));
        DrawPoint(M(glow), p);
        GraphicsSetBlendMode(0, 0);
        DrawPoint(M(closed), p);
    } else {
        DrawPoint(M(open), p);
    }
}

void DrawGrownSeed(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    DrawPoint(M(22), p);
    // Up to work0 7 two tiles orbit 30 units out, half a turn apart, 16 steps per work0, with the
    // tile changing every two steps; beyond that they sit level at work0 units each side, pushed 4
    // more pixels out.
    if (unit.work0 <= 7) {
        DrawPoint(S(80 + unit.work0 / 2), Along(p, 30, 16 * unit.work0));
        DrawPoint(S(84 + unit.work0 / 2), Along(p, 30, 16 * unit.work0 + 128));
    } else {
        DrawOffset(S(80), {p.x + unit.work0, p.y}, 4, 0);
        DrawOffset(S(84), {p.x - unit.work0, p.y}, -4, 0);
    }
}

void DrawStreamer(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    DrawPoint(S(98), p);
    // One tile 16 units out at work0, and two at 24 units on the other thirds of the turn; the
    // rotors use the same two headings around a point 4 above.
    DrawPoint(S(88), Along(p, 16, unit.work0));
    DrawPoint(S(99), Along(p, 24, unit.work0 + 85));
    DrawPoint(S(99), Along(p, 24, unit.work0 + 170));
    const int32_t rotor = FirstHalf(unit.age, 12) ? 60 : 61;
    DrawPoint(S(rotor), Along({p.x, p.y - 4}, 24, unit.work0 + 85));
    DrawPoint(S(rotor), Along({p.x, p.y - 4}, 24, unit.work0 + 170));
}

void DrawPeaceBringer(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    int32_t body = 105, flameA = 111, flameB = 112;
    // Only a vx of at least 1 either way picks a leaning body and its flames; smaller drifts keep
    // the upright set.
    if (unit.vx >= 1) {
        body = 106;
        flameA = 113;
        flameB = 114;
    } else if (unit.vx <= -1) {
        body = 107;
        flameA = 115;
        flameB = 116;
    }
    DrawPoint(S(body), p);
    // Flame A shows on phases 0..3 and flame B on 8..11 of each 16 frames, with none in between.
    const int32_t phase = unit.age % 16;
    if (phase < 4) {
        DrawPoint(S(flameA), p);
    } else if (phase >= 8 && phase <= 11) {
        DrawPoint(S(flameB), p);
    }
}

int32_t SphereBeatTile(int32_t age) {
    // A one-way ramp through tiles 90, 91, 92 and 94 up to age 39, then 93 and 94 alternate every
    // frame.
    if (age <= 21) return 90;
    if (age <= 27) return 91;
    if (age <= 33) return 92;
    if (age <= 39) return 94;
    return age % 2 == 0 ? 93 : 94;
}

void DrawAirUnit(const EnemyRecord& unit) {
    const FieldPoint p = WholePosition(unit);
    const int32_t age = unit.age;
    switch (unit.type) {
        case Satellite:
            DrawSatellite(unit);
            break;
        case Raster: {
            // (age % 24) / 6 runs 0..3, so tiles 0, 2, 1, 2 play back and forth.
            constexpr int32_t Frames[4] = {0, 2, 1, 2};
            DrawPoint(M(Frames[(age % 24) / 6]), p);
            break;
        }
        case FreightEdda:
            DrawPoint(M(9 + (age % 18) / 6), p);
            break;
        case HeavensRoad: {
            int32_t first = 40;
            // work0 of 48 or less picks tiles 44/45, 80 or more picks 42/43, and anything between
            // picks 40/41.
            if (unit.work0 <= 48) {
                first = 44;
            } else if (unit.work0 >= 80) {
                first = 42;
            }
            DrawPoint(S(FirstHalf(age, 12) ? first : first + 1), p);
            break;
        }
        case Fighter:
            DrawPoint(S(10 + unit.work0), p);
            break;
        case LongLongAngela:
            DrawOffset(L(0), p, -120, 0);
            DrawOffset(L(1), p, 120, 0);
            break;
        case RootBlocks:
            DrawPoint(M(17), p);
            // Overlay 18 shows on frames 0..5 and overlay 19 on 12..17 of each 24.
            if (age % 24 <= 5) {
                DrawPoint(M(18), p);
            } else if (age % 24 >= 12 && age % 24 <= 17) {
                DrawPoint(M(19), p);
            }
            break;
        case Multiplane:
            DrawPoint(M(3), p);
            break;
        case MultiplaneSecondForm:
            DrawPoint(M(4), p);
            break;
        case FunctionMale:
            DrawFunction(unit, 15, 20, 13);
            break;
        case FunctionFemale:
            DrawFunction(unit, 16, 21, 14);
            break;
        case FluffSeed:
            DrawPoint(M(22), p);
            DrawField(M(23), p.x - unit.work0, p.y);
            DrawField(M(24), p.x + unit.work0, p.y);
            break;
        case HeavensFloat:
            DrawOffset(S(age % 24 < 12 ? 50 : 51), p, 0, 8);
            DrawOffset(S(18), p, 0, -4);
            // As with the tank, the barrel points at 32 * work1, but only 3 units out.
            DrawPoint(S(39), Along(p, 3, 32 * unit.work1), -4);
            break;
        case Attacker:
            DrawOffset(S(52 + unit.work1), p, 0, -4);
            DrawOffset(S(FirstHalf(age, 12) ? 60 : 61), p, 0, 8);
            break;
        case MalfunctionNeutral:
            // Nothing is drawn before age 60; alpha runs from 0 at age 60 to 232 at 89.
            if (age >= 60 && age <= 89) {
                // Warping in: fades up over half a second.
                GraphicsSetBlendMode(1, 8 * age - 480);
                DrawPoint(M(28), p);
                GraphicsSetBlendMode(0, 0);
            } else if (age >= 90) {
                DrawPoint(M(28), p);
            }
            break;
        case MalfunctionNeutralPart:
            DrawPoint(M(27), p);
            if (age % 12 < 3) {
                DrawOffset(S(74), p, 0, -48);
            } else if (age % 12 >= 6 && age % 12 <= 8) {
                DrawOffset(S(75), p, 0, -48);
            }
            break;
        case ScatterBomb: {
            constexpr int32_t Frames[4] = {77, 78, 77, 79};
            // Tile 76 holds through age 39, then 77, 78, 77, 79 play in 24-frame steps over a
            // 96-frame cycle.
            DrawPoint(S(age <= 39 ? 76 : Frames[(age % 96) / 24]), p);
            break;
        }
        case GrownSeed:
            DrawGrownSeed(unit);
            break;
        case TyrantZeroArm: {
            // Phase counts 0..2 every 6 frames; the left arm (pattern 0) plays tiles 0, 2, 1 and
            // the other plays 0, 1, 2, mirroring each other.
            const int32_t phase = (age % 18) / 6;
            const bool left = unit.pattern == 0;
            const int32_t tile = phase == 0 ? 0 : phase == 1 ? (left ? 2 : 1) : (left ? 1 : 2);
            DrawPoint(BossTile(TyrantZero, 1, tile), p);
            break;
        }
        case TyrantZeroBlock:
            DrawPoint(S(89), p);
            break;
        case SphereBeat:
            DrawPoint(S(SphereBeatTile(age)), p);
            break;
        case AlseaFocal:
            DrawPoint(M(31), p);
            if (age % 2 == 0) {
                DrawPoint(M(30), p);
            }
            DrawPoint(S(88), Along(p, 10, unit.work0));
            break;
        case FermOrca:
            DrawPoint(L(4), p);
            break;
        case FermOrcaSecondForm:
            DrawPoint(L(5), p);
            break;
        case Vector:
            DrawPoint(M(36 + unit.work0), p);
            break;
        case GatlingLaser: {
            DrawPoint(M(39 + unit.pattern), p);
            // Pattern 0 picks tile 39 and barrels 24 units right; pattern 1 picks tile 40 and
            // barrels 24 units left.
            const int32_t barrelX = p.x + 24 - 48 * unit.pattern;
            // The two barrels bob 16 units in opposite phase, 128 steps apart, at 4 steps a frame,
            // a 64-frame cycle.
            DrawField(S(88), barrelX, p.y + Whole(16 * EnemyCos[ReduceAngle(4 * age)]));
            DrawField(S(88), barrelX, p.y + Whole(16 * EnemyCos[ReduceAngle(4 * age + 128)]));
            break;
        }
        case FemineBit:
            DrawPoint(S(9), p);
            // Here the pattern field acts as the heading of the two barrels, a third of a turn
            // apart.
            DrawPoint(S(39), Along(p, 12, unit.pattern + 85));
            DrawPoint(S(39), Along(p, 12, unit.pattern + 170));
            break;
        case ImperialOrder: {
            DrawPoint(M(42), p);
            const int32_t rotor = FirstHalf(age, 12) ? 60 : 61;
            DrawOffset(S(rotor), p, -56, -38);
            DrawOffset(S(rotor), p, 56, -38);
            break;
        }
        case Streamer:
            DrawStreamer(unit);
            break;
        case DogakuOrb:
        case ReiletaShell:
            DrawPoint(S(100), p);
            break;
        case PeaceMaker:
            DrawPoint(S(unit.vx == 0 ? 102 : unit.vx > 0 ? 103 : 104), p);
            break;
        case PeaceMakerOption:
            DrawPoint(S(108), p);
            break;
        case PeaceBringer:
            DrawPeaceBringer(unit);
            break;
        case PeaceBringerOption:
            // pattern / 100 is 0 for patterns 0..99, and these draw tile 109.
            DrawPoint(S(unit.pattern / 100 == 0 ? 109 : 110), p);
            break;
        default:
            break;
    }
}

// A unit below this share of its HP flashes red for 6 frames in every 30.
bool FlashesRed(const EnemyRecord& unit, int32_t percentBelow) {
    // This guard keeps a unit with no maximum HP from dividing by zero, and such a unit never
    // flashes.
    if (unit.maxHp <= 0) {
        return false;
    }
    // Integer percent. Example: hp 29 of 100 gives 29, which is below 30, so the unit flashes red
    // on ages 0..5 of every 30.
    return unit.hp * 100 / unit.maxHp < percentBelow && unit.age % 30 < 6;
}

// Units are matched on the exact isGround value and active == 1, so the ground and air passes draw
// disjoint sets.
void DrawLayer(int32_t isGround, void (*drawUnit)(const EnemyRecord&)) {
    for (const EnemyRecord& unit : EnemyPool) {
        if (unit.active != 1 || unit.isGround != isGround) {
            continue;
        }
        const bool red = FlashesRed(unit, 30);
        if (red) {
            GraphicsSetBrightness(255, 0, 0);
        }
        drawUnit(unit);
        // Brightness is reset after each flashing unit so the tint never spills onto the next one.
        if (red) {
            GraphicsSetBrightness(255, 255, 255);
        }
    }
}

// ---- Bosses ----

void DrawTyrantZero() {
    const FieldPoint p = WholePosition(BossBody);
    const int32_t age = BossBody.age;
    const int32_t phase = (age % 18) / 6;
    // Left and right arm and side-piece tiles by animation phase.
    constexpr int32_t ArmLeft[3] = {0, 2, 1};
    constexpr int32_t ArmRight[3] = {0, 1, 2};
    constexpr int32_t PieceLeft[3] = {3, 4, 5};
    constexpr int32_t PieceRight[3] = {3, 5, 4};
    // work0 0 means entering: the arms are drawn, and the whole body fades in during ages below
    // 80.
    const bool entering = BossBody.work0 == 0;
    const bool fading = entering && age < 80;
    if (fading) {
        // Alpha is 4 * age - 64, clamped at 0: 0 through age 16, 96 at 40, 252 at 79.
        GraphicsSetBlendMode(1, 4 * age - 64 > 0 ? 4 * age - 64 : 0);
    }
    DrawPoint(BossWhole(TyrantZero, 0), p);
    if (entering) {
        DrawOffset(BossTile(TyrantZero, 1, ArmLeft[phase]), p, -144, 0);
        DrawOffset(BossTile(TyrantZero, 1, ArmRight[phase]), p, 144, 0);
    }
    DrawOffset(BossTile(TyrantZero, 1, PieceLeft[phase]), p, -64, -26);
    DrawOffset(BossTile(TyrantZero, 1, PieceRight[phase]), p, 64, -26);
    if (fading) {
        GraphicsSetBlendMode(0, 0);
    }
}

void DrawOctroopers() {
    const FieldPoint p = WholePosition(BossBody);
    const FieldPoint kite = WholePosition(BossParts[0]);
    DrawPoint(BossTile(Octroopers, 1, FirstHalf(BossBody.age, 12) ? 0 : 1), p);
    // The tow rope from the kite to the tank's hook.
    const FieldPoint hook = {p.x - 24, p.y - 10};
    for (int32_t k = 1; k <= 3; ++k) {
        DrawPoint(S(97), {kite.x + (hook.x - kite.x) * k / 4, kite.y + (hook.y - kite.y) * k / 4});
    }
    const int32_t kitePose = BossParts[0].work0;
    constexpr int32_t Sail[5] = {2, 3, -1, 4, 5};
    // Pose 2 raises its second tile by twice the whole part of auxB; this branch comes first, so
    // the -1 in Sail is never used. Poses outside 0..4 draw no kite.
    if (kitePose == 2) {
        DrawPoint(BossTile(Octroopers, 0, 1), kite);
        DrawPoint(BossTile(Octroopers, 0, 2), kite, -2 * Whole(BossParts[0].auxB));
    } else if (kitePose >= 0 && kitePose <= 4) {
        DrawPoint(BossTile(Octroopers, 0, 0), kite);
        DrawPoint(BossTile(Octroopers, 0, Sail[kitePose]), kite);
    }
}

void DrawFatalFemine() {
    // Both parts are drawn before the body, so the body covers any overlap.
    DrawPoint(BossTile(FatalFemine, 1, BossBody.work0 == 0 ? 0 : 1), WholePosition(BossParts[0]));
    DrawPoint(BossTile(FatalFemine, 1, BossBody.work1 == 0 ? 0 : 1), WholePosition(BossParts[1]));
    DrawPoint(BossWhole(FatalFemine, 0), WholePosition(BossBody));
}

// One piece of the goddess: a tile of kakka_parts.png, or the main picture, at a pixel offset.
constexpr int32_t KakkaMain = -1;
struct KakkaPiece {
    int32_t tile;
    int32_t dx, dy;
};
constexpr KakkaPiece KakkaPose0[] = {{0, 140, 86},  {2, -140, 86}, {KakkaMain, 0, 0}, {13, 0, 42},
                                     {12, 0, -10},  {10, 0, -56},  {4, 164, 26},      {6, -164, 26},
                                     {8, 156, -58}, {9, -156, -58}};
constexpr KakkaPiece KakkaPose4[] = {{1, 140, 86}, {3, -140, 86}, {KakkaMain, 0, 0}, {13, 0, 100},
                                     {12, 0, 30},  {11, 0, -2},   {5, 164, -10},     {7, -164, -10},
                                     {9, 92, -58}, {8, -92, -58}};

void DrawKakkaPiece(const KakkaPiece& piece, int32_t sx, int32_t sy) {
    const int32_t handle =
        piece.tile == KakkaMain ? BossWhole(KakkaGoddess, 0) : BossTile(KakkaGoddess, 1, piece.tile);
    Draw(handle, sx + piece.dx, sy + piece.dy);
}

// The first `count` pieces of a pose, with the side pieces 4 and 6 swapped for 14 and 15 when asked.
template <int32_t N>
void DrawKakkaPose(const KakkaPiece (&pose)[N], int32_t count, int32_t sx, int32_t sy, int32_t swap4 = 4,
                   int32_t swap6 = 6) {
    // count is clipped to the pose's length. Counts 6 and 3 draw only the leading pieces: the two
    // lowest, the main picture and, for 6, the three centre pieces.
    for (int32_t i = 0; i < count && i < N; ++i) {
        // Copied so the swaps never touch the constexpr pose table.
        KakkaPiece piece = pose[i];
        if (piece.tile == 4) piece.tile = swap4;
        if (piece.tile == 6) piece.tile = swap6;
        DrawKakkaPiece(piece, sx, sy);
    }
}

void DrawKakkaAtField(int32_t tile, int32_t fx, int32_t fy) { DrawField(BossTile(KakkaGoddess, 1, tile), fx, fy); }

void DrawKakkaGoddess() {
    const FieldPoint p = WholePosition(BossBody);
    const int32_t sx = ScreenX(p.x);
    const int32_t sy = ScreenY(p.y);
    const int32_t age = BossBody.age;
    // The pose number comes from the second part's work1, not from the body.
    switch (BossParts[1].work1) {
        case 0:
            DrawKakkaPose(KakkaPose0, 10, sx, sy);
            break;
        case 1:
            DrawKakkaPose(KakkaPose0, 10, sx, sy, 4, 15);
            break;
        case 2:
            DrawKakkaPose(KakkaPose0, 10, sx, sy, 14, 6);
            break;
        case 3:
            DrawKakkaPose(KakkaPose0, 10, sx, sy, 14, 15);
            break;
        case 4:
            // KakkaPose4 holds tiles 5 and 7 where KakkaPose0 holds 4 and 6, so the default swaps
            // change nothing there.
            DrawKakkaPose(KakkaPose4, 10, sx, sy);
            break;
        case 5:
            DrawKakkaPose(KakkaPose0, 6, sx, sy);
            break;
        case 6: {
            // The pieces gather back into the first form.
            DrawKakkaPose(KakkaPose0, 3, sx, sy);
            // d counts frames from age 90. At d = 0 each moving piece sits where KakkaPose0 puts
            // it (tile 13 at 21 units, that is 42 pixels below); at d = 18 it sits where
            // KakkaPose4 puts it (50 units, 100 pixels).
            const int32_t d = age - 90;
            DrawKakkaAtField(13, p.x, p.y + 21 + 29 * d / 18);
            DrawKakkaAtField(12, p.x, p.y - 5 + 20 * d / 18);
            DrawKakkaAtField(10, p.x, p.y - 28 + 27 * d / 18);
            Draw(BossTile(KakkaGoddess, 1, 4), sx + 164, ScreenY(p.y + 13 - d));
            Draw(BossTile(KakkaGoddess, 1, 6), sx - 164, ScreenY(p.y + 13 - d));
            // Tiles 8 and 9 close in from 78 units (156 pixels) to 46 units (92 pixels) each side
            // over the same 18 frames.
            Draw(BossTile(KakkaGoddess, 1, 8), ScreenX(p.x + 78 - 32 * d / 18), sy - 58);
            Draw(BossTile(KakkaGoddess, 1, 9), ScreenX(p.x - 78 + 32 * d / 18), sy - 58);
            break;
        }
        case 7:
            if (age <= 110) {
                DrawKakkaPose(KakkaPose4, 6, sx, sy);
            } else {
                // The reverse of case 6: from age 110 the centre pieces go back from their
                // KakkaPose4 spots (13 at 50, 12 at 15, 11 at -1) to the KakkaPose0 ones over 18
                // frames.
                const int32_t d = age - 110;
                DrawKakkaPose(KakkaPose0, 3, sx, sy);
                DrawKakkaAtField(13, p.x, p.y + 50 - 29 * d / 18);
                DrawKakkaAtField(12, p.x, p.y + 15 - 20 * d / 18);
                DrawKakkaAtField(11, p.x, p.y - 1 - 27 * d / 18);
            }
            break;
        case 8:
            if (age < 330) {
                // Tile 101 fades in from alpha 0 at age 300 to 232 at 329, then from 330 it is
                // drawn solid.
                GraphicsSetBlendMode(1, 8 * age - 2400);
                Draw(S(101), sx, sy - 56);
                GraphicsSetBlendMode(0, 0);
            }
            if (age >= 390) {
                // From 390 the full pose appears, half transparent through age 449; tile 101 is
                // drawn after it, so the tile stays on top.
                const bool translucent = age <= 449;
                if (translucent) {
                    GraphicsSetBlendMode(1, 128);
                }
                DrawKakkaPose(KakkaPose0, 10, sx, sy);
                if (translucent) {
                    GraphicsSetBlendMode(0, 0);
                }
            }
            if (age >= 330) {
                Draw(S(101), sx, sy - 56);
            }
            break;
        default:
            assert(false && "no such pose");
            break;
    }
}

void DrawSurprise() {
    const FieldPoint p = WholePosition(BossBody);
    const int32_t rotor = FirstHalf(BossBody.age, 12) ? 60 : 61;
    // Four rotors are drawn first, so the body picture covers them.
    DrawOffset(S(rotor), p, -64, -48);
    DrawOffset(S(rotor), p, 64, -48);
    DrawOffset(S(rotor), p, -64, 80);
    DrawOffset(S(rotor), p, 64, 80);
    DrawPoint(BossWhole(Surprise, 0), p);
}

void DrawReileta() {
    // work0 0 shows tile 0; otherwise tiles 0 and 1 alternate every 6 frames.
    const int32_t tile = BossBody.work0 == 0 ? 0 : (BossBody.age / 6) % 2;
    DrawPoint(BossTile(Reileta, 0, tile), WholePosition(BossBody));
}

void DrawBreakDraft() {
    const FieldPoint p = WholePosition(BossBody);
    const int32_t age = BossBody.age;
    const int32_t base = BossTile(BreakDraft, 0, (age / 6) % 2);
    // Entering slides the base down 6 pixels a frame, from 0 at age 18 to 108 at age 36, which is
    // the resting row 54 at twice scale.
    if (age < 37 && BossBody.work0 == 0) {
        Draw(base, ScreenX(120), 6 * (age - 18));
    } else if (BossBody.work1 > 1899) {
        // Leaving runs the other way as work1 climbs: 108 pixels at 1900, up to 0 at 1918.
        Draw(base, ScreenX(120), 6 * (1918 - BossBody.work1));
    } else {
        DrawField(base, 120, 54);
        // Four chains hold the ship to its base.
        const FieldPoint chains[4][2] = {{{16, 72}, {p.x - 42, p.y + 28}},
                                    {{48, 24}, {p.x - 54, p.y - 24}},
                                    {{224, 72}, {p.x + 42, p.y + 28}},
                                    {{192, 24}, {p.x + 54, p.y - 24}}};
        for (const auto& chain : chains) {
            for (int32_t k = 1; k <= 2; ++k) {
                // Each chain shows two links at the thirds between the anchor on the base and the
                // ship point.
                const FieldPoint link = {chain[0].x + (chain[1].x - chain[0].x) * k / 3,
                                    chain[0].y + (chain[1].y - chain[0].y) * k / 3};
                DrawPoint(S(97), link);
            }
        }
    }
    // The ship is drawn after the base and chains, so it covers them.
    DrawPoint(BossWhole(BreakDraft, 1), p);
}

int32_t ProtoBeatPartTile(int32_t heading) {
    // Heading ranges pick a part tile; headings 224..255 and 0..31 fall through to tile 3.
    // Example: heading 100 gives tile 0.
    if (heading >= 32 && heading <= 95) return 1;
    if (heading >= 96 && heading <= 191) return 0;
    if (heading >= 192 && heading <= 223) return 2;
    return 3;
}

void DrawProtoBeat() {
    const FieldPoint p = WholePosition(BossBody);
    const int32_t age = BossBody.age;
    const int32_t phase = BossBody.work0;
    auto body = [](int32_t tile) { return BossTile(ProtoBeat, 0, tile); };
    auto bit = [](int32_t tile) { return BossTile(ProtoBeat, 1, tile); };
    if (phase == 0 || phase == 1) {
        DrawPoint(body(1), p);
        // Tile 74 shows on frames 0..1 and tile 75 on 4..5 of every 8.
        if (age % 8 < 2) {
            DrawOffset(S(74), p, -80, 112);
            DrawOffset(S(74), p, 80, 112);
        } else if (age % 8 == 4 || age % 8 == 5) {
            DrawOffset(S(75), p, -80, 112);
            DrawOffset(S(75), p, 80, 112);
        }
    } else if (phase == 2) {
        // The change of form: the shell opens and the halves close in.
        if (age <= 89) {
            DrawPoint(body(1), p);
        } else if (age <= 137) {
            DrawPoint(body(2), p);
            DrawPoint(body(4), p);
            if (age >= 114) {
                DrawField(body(5), p.x - 2 * (138 - age), p.y);
                DrawField(body(6), p.x + 2 * (138 - age), p.y);
            }
            DrawPoint(bit(1), WholePosition(BossParts[0]));
            DrawPoint(bit(1), WholePosition(BossParts[1]));
        }
    } else if (phase == 3) {
        DrawPoint(body(2), p);
        // Tile 4 bobs up to 6 units with the cosine of work1.
        DrawField(body(4), p.x, p.y + Whole(6 * EnemyCos[ReduceAngle(BossBody.work1)]));
        DrawPoint(body(5), p);
        DrawPoint(body(6), p);
        if (age % 2 == 0) {
            DrawPoint(body(3), p);
            DrawPoint(body(7), p);
        }
        for (const EnemyRecord& part : BossParts) {
            // Each part's tile comes from its own heading in work0.
            DrawPoint(bit(ProtoBeatPartTile(part.work0)), WholePosition(part));
        }
    }
}

}  // namespace

void DrawEnemiesGround() { DrawLayer(1, DrawGroundUnit); }

void DrawEnemiesAir() { DrawLayer(0, DrawAirUnit); }

void DrawBoss() {
    if (BossActive != 1) {
        return;
    }
    // The boss flashes below 10 percent, not the 30 used for ordinary units.
    const bool red = FlashesRed(BossBody, 10);
    if (red) {
        GraphicsSetBrightness(255, 0, 0);
    }
    switch (BossBody.type) {
        case TyrantZero:
            DrawTyrantZero();
            break;
        case Octroopers:
            DrawOctroopers();
            break;
        case FatalFemine:
            DrawFatalFemine();
            break;
        case KakkaGoddess:
            DrawKakkaGoddess();
            break;
        case Surprise:
            DrawSurprise();
            break;
        case Reileta:
            DrawReileta();
            break;
        case BreakDraft:
            DrawBreakDraft();
            break;
        case ProtoBeat:
            DrawProtoBeat();
            break;
        default:
            break;
    }
    if (red) {
        GraphicsSetBrightness(255, 255, 255);
    }
}

void DrawBossHpBar() {
    if (BossActive != 1) {
        return;
    }
    auto tile = [](int32_t index) { return Tile(BossHpPictures, BossHpPictureCount, index); };
    // Thirteen background tiles at x 16..400, 32 pixels apart.
    for (int32_t x = 16; x <= 400; x += 32) {
        Draw(tile(4), x, 8);
    }
    if (BossBody.maxHp > 0) {
        // The filling slides off to the left as the boss loses HP.
        const int32_t start = 2 * Whole(208.0 * BossBody.hp / BossBody.maxHp - 200);
        for (int32_t i = 0; i < 13; ++i) {
            Draw(tile(3), start + 32 * i, 8);
        }
    }
    // The caps and middle frame are drawn last, over the filling: tile 0 at 16, eleven tile 1s
    // from 48 to 368, and tile 2 at 400.
    Draw(tile(0), 16, 8);
    for (int32_t x = 48; x <= 368; x += 32) {
        Draw(tile(1), x, 8);
    }
    Draw(tile(2), 400, 8);
}
