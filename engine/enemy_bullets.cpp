/*
 * Runs the enemy bullets in one fixed pool of slots. Spawners claim the lowest free slot through
 * the taken bitmap. UpdateBullets moves each live bullet, tests it against the field edges and
 * runs its motion program, and DrawBullets draws the live and vanishing ones. A slot's state and
 * its taken bit change together through SetBulletState, and each update first asserts that they
 * agree. Programs are partly data (the per-modifier ScaleSchedules and SteerWindows) and partly
 * code in RunProgram, all reading frame copies of the view, ground scroll and player taken at the
 * start of each update.
 */
#include "engine/enemy_bullets.h"

#include <bit>
#include <cassert>

#include "core/pictures.h"
#include "engine/background.h"
#include "engine/field.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/graphics.h"

// Indexed by slot number; every scan here starts at slot 0, so slot order decides which bullet is
// updated, spawned into and drawn first.
BulletSlot BulletPool[BulletSlotCount];
uint64_t BulletSlotsTaken[BulletSlotWords];
// Zero-initialised, so the counter and both flags start at 0 before InitBullets runs.
BulletFieldRecord BulletField = {};
// Filled by FillAngleTables in InitBullets and indexed by an angle already reduced into
// 0..AngleSteps-1; both spawners read these tables, so no bullet may be spawned before they are
// filled.
double BulletCos[AngleSteps];
double BulletSin[AngleSteps];
// Handles from LoadPictureTiles; LiveBulletTile and ErasingTile choose the index, and
// ReleaseBulletPictures resets each handle to -1.
int32_t BulletPictures[BulletPictureCount];

namespace {

// Frame copies taken at the start of every update; the update and the drawing use them all frame.
int32_t FrameViewX = 0;
// Per-frame ground scroll, added to the ground and wave lasers so they ride with the ground.
double FrameGroundDx = 0.0;
double FrameGroundDy = 0.0;
// Whole-unit player position; every aim this frame uses the same point, even when the ship moves
// later in the frame.
int32_t FramePlayerX = 0;
int32_t FramePlayerY = 0;

// An erasing bullet is freed on the update that brings its timer to 13, counting the update on
// which it started erasing.
constexpr int32_t EraseFrames = 13;
constexpr int32_t CancelBonus = 30;
// Passed unchanged to HitTestLaser as the box's half width, half height and value.
constexpr int32_t LaserHalfSize = 5;
constexpr int32_t LaserValue = 900;

// The lowest free slot, as a scan from slot 0 would find it (replays depend on the order).
int32_t FirstFreeBullet() {
    // The bitmap is inverted word by word, so the first word with a clear bit gives the slot.
    // Example: word 0 is full and word 1 is 0b0111, so free has its lowest set bit at 3 and the
    // result is 64 + 3 = 67.
    for (int32_t word = 0; word < BulletSlotWords; ++word) {
        const uint64_t free = ~BulletSlotsTaken[word];
        if (free != 0) {
            return word * 64 + std::countr_zero(free);
        }
    }
    // Every slot is taken; both spawners then drop the bullet silently.
    return -1;
}

// Only called inside an assert, hence the attribute for builds where asserts compile away.
[[maybe_unused]] bool SlotsMatchStates() {
    for (int32_t slot = 0; slot < BulletSlotCount; ++slot) {
        // Erasing slots count as taken, so only BulletFree must match a clear bit.
        const bool taken = (BulletSlotsTaken[slot / 64] >> (slot % 64) & 1) != 0;
        if (taken != (BulletPool[slot].state != BulletFree)) {
            return false;
        }
    }
    return true;
}

// One bullet's frame after its move. The bullet is worked on as a copy: once a bounds test has
// freed its slot, a bullet re-emitted by the same frame may already live there, and the rest
// of this frame (the second bounds test, the program) must not touch that newcomer.
struct BulletFrame {
    int32_t slot;
    BulletSlot bullet;
    // True until FreeFrameBullet runs; RunLiveBullet writes the copy back only while this holds.
    bool ownsSlot;
};

// Frees the bullet's slot once; after that its slot may hold a newcomer that is not ours to touch.
void FreeFrameBullet(BulletFrame& frame) {
    if (frame.ownsSlot) {
        SetBulletState(frame.slot, BulletFree);
        frame.ownsSlot = false;
    }
    // The copy's state reads free for the rest of the frame, even after its slot has gone.
    frame.bullet.state = BulletFree;
}

// Only the velocity changes; speed stays as it was, so a later Steer rebuilds the velocity from
// the unscaled speed.
void Scale(BulletSlot& b, double factor) {
    b.vx *= factor;
    b.vy *= factor;
}

void Steer(BulletSlot& b) {
    // Every program keeps its heading in 0..255; a slot written from outside is reduced before the lookup.
    assert(b.angle >= 0 && b.angle < AngleSteps);
    const int32_t angle = ReduceAngle(b.angle);
    b.vx = b.speed * BulletCos[angle];
    b.vy = b.speed * BulletSin[angle];
}

// The heading alone changes; the velocity follows only when Steer runs.
void Turn(BulletSlot& b, int32_t steps) { b.angle = ReduceAngle(b.angle + steps); }

int32_t AimAtPlayer(const BulletSlot& b) {
    // The difference is a double (player whole units minus the bullet's fractional position),
    // measured from the bullet to the frame's player copy.
    return AngleFromVector(FramePlayerX - b.x, FramePlayerY - b.y);
}

bool LaserTouches(const BulletSlot& b) {
    // The bullet's position is cut to whole units; any nonzero result counts as a touch.
    return HitTestLaser(Whole(b.x), Whole(b.y), LaserHalfSize, LaserHalfSize, LaserValue) != 0;
}

void SideExit(BulletFrame& frame) {
    const BulletSlot& b = frame.bullet;
    // x is stepped back to where the bullet was before this frame's move, and y one step further
    // on. Example: x = 217, vx = 2 gives backX = 215, inside the edge, and the respawn flies with
    // vx = -2.
    const int32_t backX = Whole(b.x - b.vx);
    const int32_t onY = Whole(b.y + b.vy);
    switch (b.modifier) {
        case BounceOnce:
            SpawnBulletVelocity(backX, onY, b.graphic, Straight, -b.vx, b.vy);
            break;
        case SpinEmitterBounce:
            SpawnBulletVelocity(backX, onY, b.graphic, SpinEmitter, -b.vx, b.vy);
            break;
        case DropEmitterBounce:
            SpawnBulletVelocity(backX, onY, b.graphic, DropEmitterBounce, -b.vx, b.vy);
            break;
        case WallBurst: {
            SpawnBulletVelocity(backX, onY, 6, Straight, -0.6 * b.vx, 0.6 * b.vy);
            // Chooses the nearer side wall by the field x, four units inside the view's left edge
            // or at 204 past it.
            const int32_t wallX = b.x < 120 ? FrameViewX + 4 : FrameViewX + 204;
            const int32_t runnerY = Whole(b.y - b.vy);
            // Two runners leave the wall point at headings 64 and 192, half a turn apart, so they
            // run in opposite directions along the wall.
            SpawnBullet(wallX, runnerY, 1.4, 64, 4, Straight);
            SpawnBullet(wallX, runnerY, 1.4, 192, 4, Straight);
            break;
        }
        default:
            break;
    }
    // Freed only after the spawns, so none of them can land in this bullet's own slot.
    FreeFrameBullet(frame);
}

void TopBottomExit(BulletFrame& frame) {
    const BulletSlot& b = frame.bullet;
    // x goes one step on and y one step back, mirroring SideExit with the axes swapped.
    const int32_t onX = Whole(b.x + b.vx);
    const int32_t backY = Whole(b.y - b.vy);
    switch (b.modifier) {
        case BounceOnce:
            SpawnBulletVelocity(onX, backY, b.graphic, Straight, b.vx, -b.vy);
            break;
        case SpinEmitterBounce:
            SpawnBulletVelocity(onX, backY, b.graphic, SpinEmitter, b.vx, -b.vy);
            break;
        case WallBurst: {
            SpawnBulletVelocity(onX, backY, 6, Straight, 0.6 * b.vx, -0.6 * b.vy);
            // Runner row four units inside the top or bottom edge, chosen by which half the bullet
            // is in.
            const int32_t wallY = b.y < 120 ? 4 : 236;
            SpawnBullet(onX, wallY, 1.4, 0, 4, Straight);
            SpawnBullet(onX, wallY, 1.4, 128, 4, Straight);
            break;
        }
        default:
            break;
    }
    FreeFrameBullet(frame);
}

void SplitInto(BulletFrame& frame, double speed, int32_t graphic, int32_t modifier) {
    const BulletSlot& b = frame.bullet;
    // Five children at offsets -32, -16, 0, 16 and 32 from the parent's heading; SpawnBullet
    // reduces the sums, so heading 10 gives a first child at 234.
    for (int32_t offset = -32; offset <= 32; offset += 16) {
        SpawnBullet(Whole(b.x), Whole(b.y), speed, b.angle + offset, graphic, modifier);
    }
    FreeFrameBullet(frame);
}

void WaveLaserStep(BulletSlot& b) {
    // On the first programmed frame vy carries a phase rather than a velocity. Its whole part is
    // taken back off y, the age jumps to phase + 64, and vy becomes a sine of the phase. Example:
    // vy = 10 gives y -= 10, age 74 and vy = 1.51 * BulletSin[40].
    if (b.age == 1) {
        const int32_t phase = Whole(b.vy);
        b.y -= phase;
        b.age = phase + 64;
        b.vy = 1.51 * BulletSin[ReduceAngle(4 * phase)];
    } else {
        // Afterwards the laser drifts with the ground, and its vertical speed follows a sine of
        // the age, advancing four angle steps per frame.
        b.y += FrameGroundDy;
        b.vy = 1.51 * BulletSin[ReduceAngle(4 * b.age)];
    }
}

void EmitSpin(const BulletSlot& b) {
    // Every fourth frame it drops a still graphic-6 bullet whose heading steps 75 per shot (age 8
    // gives 150, age 16 gives 300, reduced to 44); AccelerateVeryLate later sets each one moving.
    if (b.age % 4 == 0) {
        SpawnBullet(Whole(b.x), Whole(b.y), 0, (b.age / 4) * 75, 6, AccelerateVeryLate);
    }
}

void SweepStream(BulletSlot& b, double turn) {
    if (b.age % 3 != 0) {
        return;
    }
    // The speed field serves as the sweep angle: it is loaded once with the aim at age 3, each
    // shot leaves at its whole part, and each shot then moves it on by turn, so shots fan out 3
    // steps apart.
    if (b.age == 3) {
        b.speed = AimAtPlayer(b);
    }
    SpawnBullet(Whole(b.x), Whole(b.y), 2.0, Whole(b.speed), 17, Straight);
    b.speed += turn;
}

// The two trail bullets leave square to the emitter's heading, one on each side.
constexpr int32_t TrailSides[2] = {64, 192};

void Fall(BulletSlot& b, double limit) {
    // vy grows 0.1 per frame only while under the limit, so it stops less than 0.1 above it; from
    // 0, Fall18 needs about 19 frames.
    if (b.vy < limit) {
        b.vy += 0.1;
    }
}

// Programs that only change speed at fixed ages: the velocity is scaled by each step of its age
// (StopSpinAim scales twice at 18, 4/9 in all).
struct ScaleStep {
    int32_t age;
    double factor;
};
constexpr double TwoThirds = 2.0 / 3.0;
constexpr double FourThirds = 4.0 / 3.0;
// The velocity ends at (2/3)^4 = 16/81 of its start before age 27 stops it.
constexpr ScaleStep StopSpinAimSteps[] = {{18, TwoThirds}, {18, TwoThirds}, {21, TwoThirds}, {24, TwoThirds}};
constexpr ScaleStep SlowThenFastSteps[] = {{18, 0.75}, {24, 0.75}, {30, 0.75}, {36, 0.75},
                                           {54, FourThirds}, {60, FourThirds}, {66, FourThirds}, {72, FourThirds}};
constexpr ScaleStep BrakeSteps[] = {{24, 0.5}, {30, 0.5}, {36, 0.5}};
// The factors multiply to 4, 8, 12, 16, 20 and 24 times the starting velocity, so the bullet gains
// the same amount at every step.
constexpr ScaleStep AccelerateStepsSteps[] = {{6, 4.0}, {12, 2.0}, {18, 1.5}, {24, FourThirds}, {30, 1.25}, {36, 1.2}};
// The four 0.75 cuts and four 4/3 boosts cancel, so the bullet ends at its starting velocity;
// SlowThenFast does the same over later ages.
constexpr ScaleStep DipAndRecoverSteps[] = {{6, 0.75}, {12, 0.75}, {18, 0.75}, {24, 0.75},
                                            {30, FourThirds}, {36, FourThirds}, {42, FourThirds}, {48, FourThirds}};
constexpr ScaleStep StopAimRelaunchSteps[] = {{12, 0.75}, {16, 0.75}, {24, 0.75}};
constexpr ScaleStep BrakeThenSinkSteps[] = {{18, TwoThirds}, {24, TwoThirds}, {30, TwoThirds}};
// 0.6^4 * 1.4^4 = 0.84^4, about 0.498, so the pulse ends at roughly half its starting velocity.
constexpr ScaleStep PulseSpeedSteps[] = {{5, 0.6}, {10, 0.6}, {15, 0.6}, {20, 0.6},
                                         {26, 1.4}, {32, 1.4}, {38, 1.4}, {44, 1.4}};

// A table slice: steps points at count entries, or is null with count 0.
struct ScaleSchedule {
    const ScaleStep* steps;
    int32_t count;
};
template <int32_t N>
constexpr ScaleSchedule Schedule(const ScaleStep (&steps)[N]) {
    return {steps, N};
}
constexpr ScaleSchedule NoScaling = {nullptr, 0};
// Indexed by modifier value. The non-empty entries are 1, 8, 12, 13, 14, 17, 31 and 33, and none
// of these has a SteerWindow, so a window's Steer never undoes a scale.
constexpr ScaleSchedule ScaleSchedules[BulletModifierCount] = {
    NoScaling, Schedule(StopSpinAimSteps), NoScaling, NoScaling, NoScaling, NoScaling, NoScaling,
    NoScaling, Schedule(SlowThenFastSteps), NoScaling, NoScaling, NoScaling, Schedule(BrakeSteps),
    Schedule(AccelerateStepsSteps), Schedule(DipAndRecoverSteps), NoScaling, NoScaling,
    Schedule(StopAimRelaunchSteps), NoScaling, NoScaling, NoScaling, NoScaling, NoScaling, NoScaling,
    NoScaling, NoScaling, NoScaling, NoScaling, NoScaling, NoScaling, NoScaling,
    Schedule(BrakeThenSinkSteps), NoScaling, Schedule(PulseSpeedSteps), NoScaling,
};

// Programs that turn and/or speed up over a window of ages, steering every frame of it.
struct SteerWindow {
    int32_t first, last;
    int32_t turn;
    double accelerate;
};
// first is greater than last, so no age falls inside and the window never fires.
constexpr SteerWindow NoWindow = {0, -1, 0, 0.0};
// Each window runs every frame from first to last inclusive. Fast turns make 31 * 2 = 62 steps,
// slow turns 127 steps, and the three accelerations add 2.9, 1.8 and 1.0 to the speed.
constexpr SteerWindow SteerWindows[BulletModifierCount] = {
    NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow,
    {1, 31, 2, 0.0},     // TurnClockwiseFast
    {1, 31, -2, 0.0},    // TurnAnticlockwiseFast
    NoWindow, NoWindow, NoWindow,
    {1, 127, 1, 0.0},    // TurnClockwiseSlow
    {1, 127, -1, 0.0},   // TurnAnticlockwiseSlow
    NoWindow,
    {1, 29, 0, 0.1},     // AccelerateEarly
    NoWindow, NoWindow, NoWindow, NoWindow, NoWindow,
    {24, 59, 0, 0.05},   // AccelerateLate
    NoWindow, NoWindow,
    {60, 109, 0, 0.02},  // AccelerateVeryLate
    NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow, NoWindow,
};

void ApplyTables(BulletSlot& b) {
    const ScaleSchedule& schedule = ScaleSchedules[b.modifier];
    // Every step is checked, so two steps at the same age (StopSpinAim's pair at 18) both apply on
    // that frame.
    for (int32_t i = 0; i < schedule.count; ++i) {
        if (schedule.steps[i].age == b.age) {
            Scale(b, schedule.steps[i].factor);
        }
    }
    const SteerWindow& window = SteerWindows[b.modifier];
    // Inside the window the heading turns, the speed grows, and Steer rebuilds the velocity from
    // both.
    if (b.age >= window.first && b.age <= window.last) {
        Turn(b, window.turn);
        b.speed += window.accelerate;
        Steer(b);
    }
}

void HomeIn(BulletSlot& b) {
    // Homing only steers on ages 1 to 59; afterwards the bullet keeps its last velocity.
    if (b.age < 1 || b.age > 59) {
        return;
    }
    const int32_t target = AimAtPlayer(b);
    const int32_t difference = target - b.angle;
    // Across the 0/255 seam the short way round is the other way.
    if (difference >= 128) {
        Turn(b, -2);
    } else if (difference <= -128) {
        Turn(b, 2);
    } else if (b.angle >= target + 2) {
        Turn(b, -2);
    } else if (b.angle < target) {
        Turn(b, 2);
    }
    // Steer runs on every homing frame, even with no turn.
    Steer(b);
}

void RunProgram(BulletFrame& frame) {
    BulletSlot& b = frame.bullet;
    if (b.modifier < 0 || b.modifier >= BulletModifierCount) {
        // A program number no spawner hands out: the bullet just flies on.
        assert(false && "unknown bullet program");
        return;
    }
    // The tables run before the per-program code, which therefore sees the scaled or steered
    // velocity.
    ApplyTables(b);
    const int32_t age = b.age;
    switch (b.modifier) {
        case StopSpinAim:
            // Zeroing at 27 throws away the scaled velocity.
            if (age == 27) {
                b.vx = 0;
                b.vy = 0;
            } else if (age >= 30 && age <= 45) {
                // 16 frames of 32 steps make 512 steps, two full turns, so the heading ends where
                // it began; with zero velocity only the rotating pictures show the spin.
                Turn(b, 32);
            } else if (age == 46) {
                // The relaunch uses a fixed 2.2, not the speed field.
                b.angle = AimAtPlayer(b);
                b.vx = 2.2 * BulletCos[b.angle];
                b.vy = 2.2 * BulletSin[b.angle];
            }
            break;
        case WaveLaser:
        case WaveLaserSplit:
            WaveLaserStep(b);
            if (LaserTouches(b)) {
                // Only the copy's state changes; no SetBulletState call is needed, because an
                // erasing slot stays taken.
                b.state = BulletErasing;
                if (b.modifier == WaveLaserSplit) {
                    // The split child leaves horizontally at a sixth of the laser's vx; the ground
                    // version below keeps a quarter of both components.
                    SpawnBulletVelocity(Whole(b.x), Whole(b.y), 2, Straight, b.vx / 6, 0);
                }
            }
            break;
        case GroundLaser:
        case GroundLaserSplit:
            // The ground laser has no velocity of its own this frame beyond the move already made;
            // it also shifts with the ground.
            b.x += FrameGroundDx;
            b.y += FrameGroundDy;
            if (LaserTouches(b)) {
                b.state = BulletErasing;
                if (b.modifier == GroundLaserSplit) {
                    SpawnBulletVelocity(Whole(b.x), Whole(b.y), 2, Straight, b.vx / 4, b.vy / 4);
                }
            }
            break;
        case SplitTwice:
            // Two generations of five make 25 bullets from one SplitTwice, if the pool has room.
            if (age == 20) {
                SplitInto(frame, 1.8, 2, SplitOnce);
            }
            break;
        case SplitOnce:
            if (age == 20) {
                SplitInto(frame, 1.4, 4, Straight);
            }
            break;
        case Homing:
            HomeIn(b);
            break;
        case StopAimRelaunch:
            // At 30 the bullet stops and aims; then speed grows by 0.7 at ages 42, 48, 54 and 60,
            // reaching 0.7, 1.4, 2.1 and 2.8 along that fixed aim.
            if (age == 30) {
                b.vx = 0;
                b.vy = 0;
                b.angle = AimAtPlayer(b);
                b.speed = 0;
            } else if (age == 42 || age == 48 || age == 54 || age == 60) {
                b.speed += 0.7;
                Steer(b);
            }
            break;
        case Fall18:
            Fall(b, 1.8);
            break;
        case Fall28:
            Fall(b, 2.8);
            break;
        case Fall38:
            Fall(b, 3.8);
            break;
        case TrailEmitter:
            // Every ninth frame two still bullets appear five units out at right angles to the
            // heading; AccelerateLate sets them moving from their age 24.
            if (age % 9 == 0) {
                for (int32_t side : TrailSides) {
                    const int32_t heading = ReduceAngle(b.angle + side);
                    SpawnBullet(Whole(b.x + 5 * BulletCos[heading]), Whole(b.y + 5 * BulletSin[heading]),
                                0, heading, 18, AccelerateLate);
                }
            }
            break;
        case SpinEmitterBounce:
        case SpinEmitter:
            EmitSpin(b);
            break;
        case DropEmitterBounce:
            if (age % 4 == 0) {
                // Every fourth frame a still bullet with heading 64 is dropped and left for
                // AccelerateLate to start.
                SpawnBullet(Whole(b.x), Whole(b.y), 0, 64, 16, AccelerateLate);
            }
            break;
        case SweepStreamAnticlockwise:
            SweepStream(b, -3);
            break;
        case SweepStreamClockwise:
            SweepStream(b, 3);
            break;
        case BrakeThenSink:
            // After BrakeThenSink's cuts to 8/27, the bullet is given a fixed vertical drift of
            // 0.9 at age 36.
            if (age == 36) {
                b.angle = 64;
                b.vx = 0;
                b.vy = 0.9;
            }
            break;
        case DriftRight:
            // vx grows by 0.04 for 79 frames, 3.16 in all.
            if (age >= 1 && age <= 79) {
                b.vx += 0.04;
            }
            break;
        default:
            // Straight, BounceOnce and WallBurst do nothing in flight; the tables did the rest.
            break;
    }
}

void RunLiveBullet(int32_t slot) {
    // Filled member by member: a braced copy makes the compiler clear the whole record first,
    // which costs more than the rest of the bullet's frame.
    BulletFrame frame;
    frame.slot = slot;
    frame.bullet = BulletPool[slot];
    frame.ownsSlot = true;
    BulletSlot& b = frame.bullet;
    // The move comes before the age increment, so a bullet's first programmed frame sees age 1 at
    // its new position.
    b.x += b.vx;
    b.y += b.vy;
    b.age += 1;
    const double viewDx = b.x - FrameViewX;
    // The bounds are relative to the view's left edge, which scrolls, while the top and bottom
    // bounds are fixed field rows.
    if (viewDx < -8 || viewDx > 216) {
        SideExit(frame);
    }
    if (b.y < -8 || b.y > 248) {
        TopBottomExit(frame);
    }
    // The program runs even after an exit; the copy then reads BulletFree, and with ownsSlot
    // cleared none of its changes reach the pool.
    RunProgram(frame);
    if (frame.ownsSlot) {
        BulletPool[slot] = frame.bullet;
    }
}

void TakeFrameCopies() {
    // Read once here so every bullet and the drawing in this frame use the same values.
    FrameViewX = ViewX;
    FrameGroundDx = HorizontalScrollSpeed;
    FrameGroundDy = VerticalScrollSpeed;
    FramePlayerX = Whole(PlayerShip.x);
    FramePlayerY = Whole(PlayerShip.y);
}

// The picture of a live bullet: two-frame graphics alternate every 8 updates; the rotating ones
// hold eight headings per quarter turn and are turned by whole quarters for the rest.
bool LiveBulletTile(const BulletSlot& b, int32_t& tile, double& rotation) {
    rotation = 0.0;
    const int32_t g = b.graphic;
    if (g >= 0 && g <= 12) {
        // Two-frame pictures use tiles 2g and 2g + 1, changing every 8 frames. Example: g = 5 at
        // age 9 gives tile 11.
        tile = 2 * g + ((b.age / 8) % 2 != 0 ? 1 : 0);
        return true;
    }
    if (g >= 13 && g <= 18) {
        const int32_t a = ReduceAngle(b.angle);
        int32_t frame = 0;
        // The first quarter is centred on angle 0: angles 0..59 map to frames 0..7, rounded by the
        // +4.
        if (a < 60) {
            frame = (a + 4) / 8;
        } else if (a < 124) {
            frame = (a - 60) / 8;
            rotation = QuarterTurn;
        } else if (a < 188) {
            frame = (a - 124) / 8;
            rotation = HalfTurn;
        } else if (a < 252) {
            frame = (a - 188) / 8;
            rotation = ThreeQuarterTurn;
        }
        // Graphic 13 starts at tile 32, and each rotating graphic takes eight tiles.
        tile = 8 * (g - 9) + frame;
        return true;
    }
    assert(false && "bullet graphic out of range");
    return false;
}

int32_t ErasingTile(const BulletSlot& b) {
    // The vanishing picture changes to its second tile from the seventh erase frame.
    const bool late = b.eraseTimer >= 7;
    switch (b.graphic) {
        case 0:
        case 1:
            return late ? 27 : 26;
        case 4:
        case 5:
        case 8:
        case 9:
        case 10:
            return late ? 31 : 30;
        default:
            return late ? 29 : 28;
    }
}

}  // namespace

void InitBullets() {
    // The flags are cleared before the pool, and the angle tables are filled last but before any
    // spawn can happen.
    BulletSpawnLock = 0;
    BulletCancel = 0;
    LiveBulletCount = 0;
    LoadPictureTiles(PictureBullet, BulletPictures);
    FreeAllBullets();
    FillAngleTables(BulletCos, BulletSin);
}

void FreeAllBullets() {
    for (BulletSlot& b : BulletPool) {
        // Value-initialisation sets state 0, which is BulletFree, and the bitmap is cleared next
        // so both stay in step.
        b = BulletSlot{};
    }
    for (uint64_t& word : BulletSlotsTaken) {
        word = 0;
    }
}

void SetBulletState(int32_t slot, int32_t state) {
    BulletPool[slot].state = state;
    // Example: slot 70 is bit 6 of word 1.
    const uint64_t bit = uint64_t{1} << (slot % 64);
    if (state == BulletFree) {
        BulletSlotsTaken[slot / 64] &= ~bit;
    } else {
        BulletSlotsTaken[slot / 64] |= bit;
    }
}

void ReleaseBulletPictures() {
    for (int32_t& handle : BulletPictures) {
        // After deletion each handle is set to -1.
        GraphicsDeleteHandle(handle, 0);
        handle = -1;
    }
}

void SpawnBullet(int32_t x, int32_t y, double speed, int32_t angle, int32_t graphic, int32_t modifier) {
    // Under the lock no slot is taken, so nothing is spawned at all.
    if (BulletSpawnLock != 0) {
        return;
    }
    const int32_t slot = FirstFreeBullet();
    if (slot < 0) {
        return;
    }
    SetBulletState(slot, BulletLive);
    BulletSlot& b = BulletPool[slot];
    // The angle is reduced before the table lookups, so callers may pass sums such as b.angle + 32
    // or negative values.
    b.angle = ReduceAngle(angle);
    b.eraseTimer = 0;
    b.age = 0;
    b.speed = speed;
    b.x = x;
    b.y = y;
    b.vx = speed * BulletCos[b.angle];
    b.vy = speed * BulletSin[b.angle];
    b.graphic = graphic;
    b.modifier = modifier;
}

void SpawnBulletVelocity(int32_t x, int32_t y, int32_t graphic, int32_t modifier, double vx, double vy) {
    if (BulletSpawnLock != 0) {
        return;
    }
    const int32_t slot = FirstFreeBullet();
    if (slot < 0) {
        return;
    }
    SetBulletState(slot, BulletLive);
    BulletSlot& b = BulletPool[slot];
    b.vx = vx;
    b.vy = vy;
    b.x = x;
    b.y = y;
    // The heading is rebuilt from the velocity so rotating pictures and programs that turn see the
    // real direction.
    b.angle = AngleFromVector(vx, vy);
    b.graphic = graphic;
    b.modifier = modifier;
    b.eraseTimer = 0;
    b.age = 0;
}

void FireFan(int32_t x, int32_t y, int32_t count, int32_t first, int32_t step, double speed,
             int32_t graphic, int32_t modifier) {
    for (int32_t i = 0; i < count; ++i) {
        SpawnBullet(x, y, speed, first + step * i, graphic, modifier);
    }
}

void FireRing(int32_t x, int32_t y, int32_t count, int32_t first, double speed, int32_t graphic,
              int32_t modifier) {
    // The step is truncated: count 5 gives 51, so the last bullet is at first + 204 and the gap
    // back to the first is 52.
    FireFan(x, y, count, first, AngleSteps / count, speed, graphic, modifier);
}

void UpdateBullets() {
    assert(SlotsMatchStates());
    TakeFrameCopies();
    // Counts the slots found live at their turn in the scan, cancelled ones included.
    LiveBulletCount = 0;
    // A spawn into a slot above the current one is updated later in this same loop, while a spawn
    // into a lower slot waits for the next update.
    for (int32_t slot = 0; slot < BulletSlotCount; ++slot) {
        if (BulletPool[slot].state == BulletLive) {
            ++LiveBulletCount;
            // Cancelled bullets skip their move and program this frame.
            if (BulletCancel == 1) {
                BulletPool[slot].state = BulletErasing;
                // A bullet that has not flown a frame yet vanishes without paying.
                if (BulletPool[slot].age > 0) {
                    AddScore(CancelBonus);
                }
            } else {
                RunLiveBullet(slot);
            }
        }
        BulletSlot& b = BulletPool[slot];
        // A bullet that turned erasing earlier in this iteration, by cancel or by a laser touch,
        // already gets its first erase tick here.
        if (b.state == BulletErasing) {
            b.eraseTimer += 1;
            if (b.eraseTimer >= EraseFrames) {
                SetBulletState(slot, BulletFree);
            }
        }
    }
}

void DrawBullets() {
    for (const BulletSlot& b : BulletPool) {
        if (b.state != BulletLive && b.state != BulletErasing) {
            continue;
        }
        // The screen is at twice field scale, measured from the view copy taken in the last
        // update.
        const int32_t sx = (Whole(b.x) - FrameViewX) * 2;
        const int32_t sy = Whole(b.y) * 2;
        if (b.state == BulletErasing) {
            GraphicsDrawScaledRotated(sx, sy, 2.0, 0.0, BulletPictures[ErasingTile(b)], 1, 0);
            continue;
        }
        int32_t tile = 0;
        double rotation = 0.0;
        if (!LiveBulletTile(b, tile, rotation)) {
            continue;
        }
        // Graphic 11 is drawn with blend mode 2, and mode 0 is restored right after, so later
        // bullets are unaffected.
        const bool additive = b.graphic == 11;
        if (additive) {
            GraphicsSetBlendMode(2, 255);
        }
        GraphicsDrawScaledRotated(sx, sy, 2.0, rotation, BulletPictures[tile], 1, 0);
        if (additive) {
            GraphicsSetBlendMode(0, 0);
        }
    }
}
