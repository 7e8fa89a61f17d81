/*
 * Runs a fixed pool of explosion effects. SpawnExplosion claims the first free slot with its timer
 * at -1. Each UpdateEffects step adds one to the timer and runs the kind's script from
 * EffectScripts: sounds at set timer values, raising and lowering BulletCancel, one of six
 * motions, optional revenge bullets, and the end of life. DrawEffects reads the same kind and
 * timer to choose burst frames, wreck pictures, a screen flash and the rising RAS percentage. It
 * converts field units to screen pixels at double scale against ViewX. Scripts and drawing share
 * only the slot's position, timer and exact/velocity fields.
 */
#include "engine/effects.h"

#include <cassert>

#include "core/pictures.h"
#include "core/sound_table.h"
#include "engine/angles.h"
#include "engine/background.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"
#include "engine/hud.h"
#include "engine/player_ship.h"
#include "platform/graphics.h"

EffectSlot EffectPool[EffectSlotCount];
EffectFieldRecord EffectField = {};

// Values run 0..48 field units. FireRevenge subtracts 24, so they sit around the wreck's point,
// and it picks the x and y entries independently.
const int32_t RevengeOffsetX[RevengeSourceCount] = {24, 4, 17, 36, 0, 15, 40, 29, 7, 39, 19, 47, 9, 14, 35};
const int32_t RevengeOffsetY[RevengeSourceCount] = {8, 16, 1, 29, 48, 6, 14, 38, 42, 11, 3, 26, 13, 44, 20};
// (152 - 8n) squared: the player must be farther than this for revenge bullet n.
const int32_t RevengeRadius[RevengeSourceCount] = {23104, 20736, 18496, 16384, 14400, 12544, 10816, 9216,
                                                   7744,  6400,  5184,  4096,  3136,  2304,  1600};

// These are filled by InitEffects; FlashPicture stays -1 until then.
int32_t ExplosionPicturesSmall[ExplosionPicturesSmallCount];
int32_t ExplosionPicturesMedium[ExplosionPicturesMediumCount];
int32_t ExplosionPicturesLarge[ExplosionPicturesLargeCount];
int32_t WreckPictures[WreckPictureCount];
int32_t FlashPicture = -1;

namespace {

// ---- The scripts: life, sounds, bullet cancel, motion and revenge of each kind ----

struct TimedSound {
    int32_t t;
    int32_t entry;
};
constexpr TimedSound SmallSounds[] = {{0, SoundExplosion1}};
constexpr TimedSound MediumSounds[] = {{0, SoundExplosion2}};
constexpr TimedSound LargeSounds[] = {{0, SoundExplosion3}};
// Several entries may share a t, and each of them plays: at t 54 the fortress list plays two
// sounds in the same update.
constexpr TimedSound FortressSounds[] = {{0, SoundExplosion2},
                                         {18, SoundExplosion2},
                                         {36, SoundExplosion2},
                                         {54, SoundExplosion3},
                                         {54, SoundExplosion4}};
constexpr TimedSound BossSounds[] = {{0, SoundExplosion5},   {60, SoundExplosion2},  {84, SoundExplosion2},
                                     {96, SoundExplosion2},  {102, SoundExplosion2}, {108, SoundExplosion2},
                                     {150, SoundExplosion3}, {150, SoundExplosion4}};
constexpr TimedSound FlightSounds[] = {{0, SoundExplosion3},
                                       {42, SoundExplosion2},
                                       {54, SoundExplosion2},
                                       {72, SoundExplosion3},
                                       {72, SoundExplosion4}};
constexpr TimedSound SettleSounds[] = {{0, SoundExplosion3},
                                       {48, SoundExplosion2},
                                       {66, SoundExplosion2},
                                       {84, SoundExplosion2},
                                       {102, SoundExplosion3},
                                       {102, SoundExplosion4}};

struct SoundList {
    const TimedSound* sounds;
    int32_t count;
};
// The count comes from the array type, so a list and its count cannot disagree.
template <int32_t N>
constexpr SoundList Sounds(const TimedSound (&sounds)[N]) {
    return {sounds, N};
}

enum Motion : int32_t { Still, RidesGround, DriftAndSink, Flight, RiseAndSettle, Settle };
enum Revenge : int32_t { NoRevenge, FullRevenge, ShortRevenge };
// NoCancel leaves BulletCancel alone; LowerAtEnd lowers it on the final update, when t equals
// life.
constexpr int32_t NoCancel = -1;
constexpr int32_t LowerAtEnd = -2;

struct EffectScript {
    int32_t life;
    SoundList sounds;
    int32_t cancelUntil;  // NoCancel, the timer at which the cancel is lowered, or LowerAtEnd
    Motion motion;
    Revenge revenge;
};
// Indexed by kind 0..17. An effect runs life + 1 updates, t = 0..life, since it ends in the update
// where t reaches life. Kind 4: BulletCancel goes to 1 at t 0 and back to 0 at t 18, sounds play
// at 0, 18, 36 and 54, and the slot frees at t 84.
const EffectScript EffectScripts[ExplosionKindCount] = {
    {30, Sounds(SmallSounds), NoCancel, Still, NoRevenge},             // 0 small enemies
    {30, Sounds(MediumSounds), NoCancel, Still, NoRevenge},            // 1 mid-size enemies
    {33, Sounds(LargeSounds), NoCancel, Still, NoRevenge},             // 2 large enemies
    {30, Sounds(LargeSounds), 12, Still, NoRevenge},                   // 3 boss phase breaks
    {84, Sounds(FortressSounds), 18, Still, NoRevenge},                // 4 LongLongAngela
    {30, Sounds(MediumSounds), NoCancel, Still, FullRevenge},          // 5 ScatterBomb
    {84, Sounds(FortressSounds), 18, RidesGround, NoRevenge},          // 6 Station
    {180, Sounds(BossSounds), 12, DriftAndSink, NoRevenge},            // 7 boss 2
    {30, Sounds(SmallSounds), NoCancel, Still, ShortRevenge},          // 8 SphereBeat
    {102, Sounds(FlightSounds), LowerAtEnd, Flight, NoRevenge},        // 9 boss 3
    {30, Sounds(MediumSounds), NoCancel, Still, NoRevenge},            // 10 boss parts
    {132, Sounds(SettleSounds), LowerAtEnd, RiseAndSettle, NoRevenge}, // 11 boss 4
    {84, Sounds(FortressSounds), 36, RidesGround, NoRevenge},          // 12 Dogaku
    {180, Sounds(BossSounds), 12, DriftAndSink, NoRevenge},            // 13 boss 5
    {132, Sounds(SettleSounds), LowerAtEnd, Settle, NoRevenge},        // 14 boss 6
    {180, Sounds(BossSounds), 12, Still, NoRevenge},                   // 15 boss 7
    {132, Sounds(SettleSounds), LowerAtEnd, Still, NoRevenge},         // 16 boss 8
    {180, Sounds(BossSounds), 12, DriftAndSink, NoRevenge},            // 17 boss 9
};

bool IsExplosionKind(int32_t kind) { return kind >= 0 && kind < ExplosionKindCount; }

// Gives a remainder in 0..divisor-1 even for negative values: Modulo(-3, 15) is 12, where -3 % 15
// alone would give -3.
int32_t Modulo(int32_t value, int32_t divisor) { return ((value % divisor) + divisor) % divisor; }

// exactX/exactY carry the fractional position, so scroll speeds below one unit add up instead of
// being lost in the whole x/y.
void RideGround(EffectSlot& e) {
    e.exactX += HorizontalScrollSpeed;
    e.exactY += VerticalScrollSpeed;
    e.x = Whole(e.exactX);
    e.y = Whole(e.exactY);
}

// The wreck of a big boss drifts away from the player, then sinks slowly. During the drift
// exactX and exactY hold its velocity.
void DriftAndSinkStep(EffectSlot& e, int32_t t) {
    // Velocity is 3 away from the player for t 0..5, 2 for 6..11 and 1 for 12..17, a drift of 18 +
    // 12 + 6 = 36 units on each axis. A tie in position counts as the player being on the other
    // side, giving +3.
    if (t == 0) {
        e.exactX = Whole(PlayerShip.x) > e.x ? -3 : 3;
        e.exactY = Whole(PlayerShip.y) > e.y ? -3 : 3;
    } else if (t == 6) {
        e.exactX = e.exactX * 2 / 3;
        e.exactY = e.exactY * 2 / 3;
    } else if (t == 12) {
        e.exactX *= 0.5;
        e.exactY *= 0.5;
    }
    if (t < 18) {
        e.x += Whole(e.exactX);
        e.y += Whole(e.exactY);
    }
    // From t 60 exactY switches from velocity to position. Seeded with y, it gains 0.25 per update
    // through t 150, which is 91 updates and about 22 units of sinking.
    if (t == 60) {
        e.exactY = e.y;
    }
    if (t >= 60 && t <= 150) {
        e.exactY += 0.25;
        e.y = Whole(e.exactY);
    }
}

// The tank of boss 3 is towed off towards the kite's wreck at (192, 88), faster and faster.
void FlightStep(EffectSlot& e, int32_t t) {
    // At t 42 the exact position is reseeded from the whole one, and the velocity is 1/96 of the
    // way to (192, 88). After the doublings there are 6 updates at v, 8 at 2v and 16 at 4v, 86v in
    // all. The tank stops at t 72, about 86/96 of the way there.
    if (t == 42) {
        e.exactX = e.x;
        e.exactY = e.y;
        e.vx = (192.0 - e.x) / 96;
        e.vy = (88.0 - e.y) / 96;
    }
    if (t == 48 || t == 56) {
        e.vx *= 2;
        e.vy *= 2;
    }
    if (t >= 42 && t < 72) {
        e.exactX += e.vx;
        e.exactY += e.vy;
        e.x = Whole(e.exactX);
        e.y = Whole(e.exactY);
    }
}

// The wreck moves one unit down on each even t from 48 to 100, 27 units in all.
void SettleStep(EffectSlot& e, int32_t t) {
    if (t % 2 == 0 && t >= 48 && t < 102) {
        e.y += 1;
    }
}

// It rises 3 units per update for t 0..5 and 1 unit for t 6..11, 24 units, then sinks by the same
// settle.
void RiseAndSettleStep(EffectSlot& e, int32_t t) {
    if (t < 6) {
        e.y -= 3;
    } else if (t < 12) {
        e.y -= 1;
    }
    SettleStep(e, t);
}

// Bullets aimed back at a player who keeps away from the wreck: one every second update,
// from sources scattered around it.
void FireRevenge(const EffectSlot& e, int32_t slot, Revenge revenge, int32_t t) {
    // Full revenge tries t 0, 2 .. 28 (n 0..14, radii 152 down to 40 units). Short revenge tries t
    // 0..16 (n 0..8) with radii from index 6 onward, 104 down to 40 units.
    const int32_t lastT = revenge == FullRevenge ? 28 : 16;
    if (t % 2 != 0 || t > lastT) {
        return;
    }
    const int32_t n = t / 2;
    const int32_t px = Whole(PlayerShip.x);
    const int32_t py = Whole(PlayerShip.y);
    const int32_t d = px - e.x;
    const int32_t f = py - e.y;
    const int32_t radius = RevengeRadius[revenge == FullRevenge ? n : n + 6];
    // Squared distance is compared with the squared radius, so no square root is needed. A player
    // inside the radius gets no bullet for that n.
    if (d * d + f * f <= radius) {
        return;
    }
    // n % 6 - 3 spreads the aim from 3 below to 2 above the direct angle, in AngleFromVector's
    // units.
    const int32_t angle = AngleFromVector(d, f) + n % 6 - 3;
    // The x source follows slot and n, and the y source follows the player's y and n. Modulo keeps
    // a negative py + n inside the table.
    int32_t offsetX = RevengeOffsetX[Modulo(slot + n, RevengeSourceCount)];
    int32_t offsetY = RevengeOffsetY[Modulo(py + n, RevengeSourceCount)];
    // Full offsets minus 24 fall in -24..24 around the point. Halved short offsets minus 24 fall
    // in -24..0 on each axis.
    if (revenge == ShortRevenge) {
        offsetX /= 2;
        offsetY /= 2;
    }
    SpawnBullet(e.x + offsetX - 24, e.y + offsetY - 24, 1.9, angle, 8, Straight);
}

// Order per update: sounds, bullet cancel, motion, revenge, then the end check. The final update
// (t equal to life) therefore still plays its sounds and lowers a LowerAtEnd cancel before the
// slot frees.
void RunScript(EffectSlot& e, int32_t slot) {
    if (!IsExplosionKind(e.kind)) {
        // A slot written with a kind that has no script ends at once rather than run off a table.
        assert(false && "no such explosion");
        e.active = 0;
        return;
    }
    const EffectScript& script = EffectScripts[e.kind];
    const int32_t t = e.timer;
    for (int32_t i = 0; i < script.sounds.count; ++i) {
        if (script.sounds.sounds[i].t == t) {
            PlaySoundEntry(script.sounds.sounds[i].entry);
        }
    }
    // Example, kind 7: the cancel is raised at t 0 and lowered at t 12, while the slot lives on to
    // t 180.
    if (script.cancelUntil != NoCancel) {
        if (t == 0) {
            BulletCancel = 1;
        }
        if (t == script.cancelUntil || (script.cancelUntil == LowerAtEnd && t == script.life)) {
            BulletCancel = 0;
        }
    }
    switch (script.motion) {
        case RidesGround:
            RideGround(e);
            break;
        case DriftAndSink:
            DriftAndSinkStep(e, t);
            break;
        case Flight:
            FlightStep(e, t);
            break;
        case RiseAndSettle:
            RiseAndSettleStep(e, t);
            break;
        case Settle:
            SettleStep(e, t);
            break;
        case Still:
            break;
    }
    if (script.revenge != NoRevenge) {
        FireRevenge(e, slot, script.revenge, t);
    }
    if (t >= script.life) {
        e.active = 0;
    }
}

// ---- Drawing ----

int32_t EffectViewX = 0;

enum PictureSet : int32_t { SmallSet, MediumSet, LargeSet };
// A burst plays its set's tiles in order, 3 updates each.
struct Burst {
    PictureSet set;
    int32_t start;
    int32_t dx, dy;  // screen pixels from the effect's point
};
constexpr Burst SmallBursts[] = {{SmallSet, 0, 0, 0}};
constexpr Burst MediumBursts[] = {
    {MediumSet, 0, 0, 0}, {SmallSet, 6, -48, 32}, {SmallSet, 9, 32, -40}, {SmallSet, 12, 48, 48}};
constexpr Burst LargeEnemyBursts[] = {
    {MediumSet, 0, 0, 0}, {MediumSet, 6, -72, 48}, {MediumSet, 9, 48, -80}, {MediumSet, 12, 72, 96}};
constexpr Burst PhaseBreakBursts[] = {{LargeSet, 0, 0, 0}};
constexpr Burst StationBursts[] = {
    {MediumSet, 0, 80, 80}, {MediumSet, 18, -60, -40}, {MediumSet, 36, 60, -110}, {LargeSet, 54, 0, -20}};
constexpr Burst BossBursts[] = {{MediumSet, 60, 40, -40}, {MediumSet, 84, 96, 60},  {MediumSet, 96, -80, -80},
                                {MediumSet, 102, -60, 80}, {MediumSet, 108, 70, -70}, {LargeSet, 150, 0, 0}};
constexpr Burst TowedTankBursts[] = {{MediumSet, 42, -14, -20}, {MediumSet, 54, 24, 8}};
constexpr Burst SettleBursts[] = {
    {LargeSet, 0, 0, 0}, {MediumSet, 48, -60, -20}, {MediumSet, 66, 96, 60}, {MediumSet, 84, -20, -60},
    {LargeSet, 102, 0, 0}};
// Kind 16 places its bursts at field points: here dx, dy are field units.
constexpr Burst BaseBursts[] = {
    {LargeSet, 0, 120, 54}, {MediumSet, 48, 90, 44}, {MediumSet, 66, 168, 84}, {MediumSet, 84, 110, 24},
    {LargeSet, 102, 120, 54}};

// LargeSet leaves the switch and shares the closing return, so every set value yields an array and
// its count.
const int32_t* PictureSetHandles(PictureSet set, int32_t& count) {
    switch (set) {
        case SmallSet:
            count = ExplosionPicturesSmallCount;
            return ExplosionPicturesSmall;
        case MediumSet:
            count = ExplosionPicturesMediumCount;
            return ExplosionPicturesMedium;
        case LargeSet:
            break;
    }
    count = ExplosionPicturesLargeCount;
    return ExplosionPicturesLarge;
}

// Every picture is drawn at scale 2 with no rotation, matching the doubling of field units in
// ScreenX and in 2 * y.
void DrawAt(int32_t sx, int32_t sy, int32_t handle) { GraphicsDrawScaledRotated(sx, sy, 2.0, 0.0, handle, 1, 0); }

// With ViewX 10, field x 60 lands at screen x 100. The y axis has no view offset anywhere in this
// drawing.
int32_t ScreenX(int32_t fieldX) { return 2 * (fieldX - EffectViewX); }

// The tile index is (t - start) / 3. A burst starting at 48 shows tile 0 at t 48..50 and tile 1 at
// 51..53, and it vanishes once all count tiles have played.
void DrawBurstAtScreen(const Burst& burst, int32_t t, int32_t sx, int32_t sy) {
    int32_t count = 0;
    const int32_t* handles = PictureSetHandles(burst.set, count);
    if (t < burst.start || t >= burst.start + 3 * count) {
        return;
    }
    DrawAt(sx, sy, handles[(t - burst.start) / 3]);
}

template <int32_t N>
void DrawBursts(const EffectSlot& e, const Burst (&bursts)[N], int32_t t, int32_t fallY = 0) {
    for (const Burst& burst : bursts) {
        DrawBurstAtScreen(burst, t, ScreenX(e.x) + burst.dx, 2 * e.y + burst.dy + fallY);
    }
}

template <int32_t N>
void DrawBurstsAtFieldPoints(const Burst (&bursts)[N], int32_t t) {
    for (const Burst& burst : bursts) {
        DrawBurstAtScreen(burst, t, ScreenX(burst.dx), 2 * burst.dy);
    }
}

void DrawWreck(const EffectSlot& e, int32_t tile, int32_t dx, int32_t dy) {
    DrawAt(ScreenX(e.x) + dx, 2 * e.y + dy, WreckPictures[tile]);
}

// alpha climbs 0, 4 .. 60 over t 0..15. Then 319 - 4t gives 255 at t 16, falling to 195 at t 31,
// and from t 32 nothing is drawn. The grid has 13 by 15 tile centres, 32 pixels apart from (16,
// 16), drawn in blend mode 1, and mode 0 is restored afterwards.
void DrawFlash(int32_t t) {
    if (t >= 32) {
        return;
    }
    const int32_t alpha = t < 16 ? 4 * t : 319 - 4 * t;
    GraphicsSetBlendMode(1, alpha);
    for (int32_t i = 0; i <= 12; ++i) {
        for (int32_t j = 0; j <= 14; ++j) {
            DrawAt(16 + 32 * i, 16 + 32 * j, FlashPicture);
        }
    }
    GraphicsSetBlendMode(0, 0);
}

// Kind 15 draws its wreck from four tiles around the point. Kinds 7, 13 and 17 draw one tile each
// (4, 12 and 14). The wreck stays until t 156, just after the last large burst starts at 150.
void DrawBigBossWreck(const EffectSlot& e, int32_t t) {
    if (t < 156) {
        if (e.kind == 15) {
            DrawWreck(e, 15, -120, -120);
            DrawWreck(e, 16, 120, -120);
            DrawWreck(e, 20, -120, 120);
            DrawWreck(e, 21, 120, 120);
        } else {
            DrawWreck(e, e.kind == 7 ? 4 : e.kind == 13 ? 12 : 14, 0, 0);
        }
    }
    DrawFlash(t);
    DrawBursts(e, BossBursts, t);
}

void DrawEffectPictures(const EffectSlot& e) {
    const int32_t t = e.timer;
    switch (e.kind) {
        case 0:
        case 8:
            DrawBursts(e, SmallBursts, t);
            break;
        case 1:
        case 5:
        case 10:
            DrawBursts(e, MediumBursts, t);
            break;
        case 2:
            DrawBursts(e, LargeEnemyBursts, t);
            break;
        case 3:
            DrawBursts(e, PhaseBreakBursts, t);
            break;
        case 4: {
            // The two halves of the fortress fall away; the first bursts fall with them.
            const int32_t fall = 2 * (t / 2);
            if (t < 60) {
                DrawWreck(e, 0, -120, fall);
                DrawWreck(e, 1, 120, fall);
            }
            constexpr Burst FallingBursts[] = {
                {MediumSet, 0, -140, 32}, {MediumSet, 18, 56, -40}, {MediumSet, 36, 160, 40}};
            constexpr Burst FinalBurst[] = {{LargeSet, 54, 0, 54}};
            DrawBursts(e, FallingBursts, t, fall);
            DrawBursts(e, FinalBurst, t);
            break;
        }
        case 6:
        case 12:
            if (t < 60) {
                if (e.kind == 6) {
                    DrawWreck(e, 2, 0, -40);
                    DrawWreck(e, 3, 0, 200);
                } else {
                    DrawWreck(e, 9, 0, 0);
                }
            }
            DrawBursts(e, StationBursts, t);
            break;
        case 7:
        case 13:
        case 15:
        case 17:
            DrawBigBossWreck(e, t);
            break;
        case 9:
            if (t < 78) {
                // The kite's wreck stays at field (192, 88), the point FlightStep tows the tank
                // towards. The tank shows tile 6 through t 42, then tile 7 or 8 by the sign of vx.
                DrawAt(ScreenX(192), 2 * 88, WreckPictures[5]);
                DrawWreck(e, t <= 42 ? 6 : e.vx > 0 ? 7 : 8, 0, 0);
            }
            // The enemy-size bursts at the tank's start point are cut off at t 33.
            if (t < 33) {
                DrawBursts(e, LargeEnemyBursts, t);
            }
            DrawBursts(e, TowedTankBursts, t);
            // The large burst at the kite starts at t 72, the update in which the tow stops.
            DrawBurstAtScreen({LargeSet, 72, 0, 0}, t, ScreenX(192), 2 * 88);
            break;
        case 11:
        case 14:
            // The wreck shows until t 108, past the last large burst at 102.
            if (t < 108) {
                if (e.kind == 11) {
                    DrawWreck(e, 10, -120, 0);
                    DrawWreck(e, 11, 120, 0);
                } else {
                    DrawWreck(e, 13, 0, 0);
                }
            }
            DrawBursts(e, SettleBursts, t);
            break;
        case 16:
            if (t < 108) {
                // Kind 16 uses no moving point: its two wreck tiles and all its bursts sit at
                // fixed field points.
                DrawAt(ScreenX(60), 2 * 54, WreckPictures[17]);
                DrawAt(ScreenX(180), 2 * 54, WreckPictures[18]);
            }
            DrawBurstsAtFieldPoints(BaseBursts, t);
            break;
        default:
            break;
    }
}

// The RAS percentage rises from the kill, drifting left, late in the effect's life.
struct PopUp {
    int32_t from;   // first timer of the 30-update window; -1 none
    int32_t rise;   // c: the start height below the effect's point
    int32_t fixedX; // -1: from the effect's point; else a field point (fixedX, fixedY)
    int32_t fixedY;
};
// Example, kind 7 (from 150, rise 130): at t 150 the text is at (x, y - 20), at t 179 at (x - 14,
// y - 49), then it is gone. Kinds 3 and 10 have no pop-up.
constexpr PopUp PopUps[ExplosionKindCount] = {
    {0, 0, -1, 0},      // 0
    {0, 0, -1, 0},      // 1
    {0, 0, -1, 0},      // 2
    {-1, 0, -1, 0},     // 3
    {54, 81, -1, 0},    // 4
    {0, 0, -1, 0},      // 5
    {54, 34, -1, 0},    // 6
    {150, 130, -1, 0},  // 7
    {0, 0, -1, 0},      // 8
    {72, 0, 192, 140},  // 9
    {-1, 0, -1, 0},     // 10
    {102, 82, -1, 0},   // 11
    {54, 34, -1, 0},    // 12
    {150, 170, -1, 0},  // 13
    {102, 82, -1, 0},   // 14
    {150, 130, -1, 0},  // 15
    {102, 0, 120, 136}, // 16
    {150, 130, -1, 0},  // 17
};

void DrawPopUp(const EffectSlot& e) {
    if (!IsExplosionKind(e.kind)) {
        return;
    }
    const PopUp& popUp = PopUps[e.kind];
    const int32_t t = e.timer;
    if (popUp.from < 0 || t < popUp.from || t >= popUp.from + 30) {
        return;
    }
    // drift grows by one unit every two updates, up to 14, while y falls by one unit per update.
    // Kind 9 at t 72 draws at y 140 - 72 = 68.
    const int32_t drift = (t - popUp.from) / 2;
    if (popUp.fixedX >= 0) {
        DrawPercent(popUp.fixedX - drift - EffectViewX, popUp.fixedY - t, e.percent);
    } else {
        DrawPercent(e.x - drift - EffectViewX, e.y + popUp.rise - t, e.percent);
    }
}

}  // namespace

// Every slot and LiveEffectCount are cleared after loading, so no effect from an earlier run is
// drawn with the new handles.
void InitEffects() {
    LoadPictureTiles(PictureExplosions, ExplosionPicturesSmall);
    LoadPictureTiles(PictureExplosionm, ExplosionPicturesMedium);
    LoadPictureTiles(PictureExplosionl, ExplosionPicturesLarge);
    LoadPictureTiles(PictureExpbroken, WreckPictures);
    FlashPicture = LoadPicture(PictureExplosiontile);
    LiveEffectCount = 0;
    for (EffectSlot& e : EffectPool) {
        e = EffectSlot{};
    }
}

// The handles are deleted but the arrays keep their old values until InitEffects loads again.
void ReleaseEffects() {
    for (int32_t handle : ExplosionPicturesSmall) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : ExplosionPicturesMedium) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : ExplosionPicturesLarge) GraphicsDeleteHandle(handle, 0);
    for (int32_t handle : WreckPictures) GraphicsDeleteHandle(handle, 0);
    GraphicsDeleteHandle(FlashPicture, 0);
}

// The first inactive slot is taken; with every slot busy, the explosion is dropped without notice.
// timer -1 makes the next UpdateEffects run it at t 0. exactX/exactY start at the point for the
// motions that read them.
void SpawnExplosion(int32_t kind, int32_t percent, int32_t x, int32_t y) {
    if (!IsExplosionKind(kind)) {
        assert(false && "no such explosion");
        return;
    }
    for (EffectSlot& e : EffectPool) {
        if (e.active == 0) {
            e = EffectSlot{};
            e.kind = kind;
            e.percent = percent;
            e.active = 1;
            e.x = x;
            e.y = y;
            e.exactX = x;
            e.exactY = y;
            e.timer = -1;
            return;
        }
    }
}

void UpdateEffects() {
    // LiveEffectCount counts the slots active at the start of their update, so one that ends at t
    // equal to life still counts on that frame.
    LiveEffectCount = 0;
    for (int32_t slot = 0; slot < EffectSlotCount; ++slot) {
        EffectSlot& e = EffectPool[slot];
        if (e.active != 1) {
            continue;
        }
        e.timer += 1;
        ++LiveEffectCount;
        RunScript(e, slot);
    }
}

// Two passes: all pictures first, then every pop-up, so no explosion later in the pool covers a
// percentage.
void DrawEffects() {
    EffectViewX = ViewX;
    for (const EffectSlot& e : EffectPool) {
        if (e.active == 1) {
            DrawEffectPictures(e);
        }
    }
    for (const EffectSlot& e : EffectPool) {
        if (e.active == 1) {
            DrawPopUp(e);
        }
    }
}
