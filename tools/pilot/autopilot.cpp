#include "tools/pilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "stages/talk_window.h"

namespace {

// Frames looked ahead; bullets are taken to fly straight on, bodies to keep last frame's motion.
constexpr int32_t Horizon = 14;
// A plan that turns after its first frames: the ship can sidestep and then wait.
constexpr int32_t ShortHold = 3;

// Direction 0 stands still, 1..8 run clockwise from up.
constexpr int32_t DirectionCount = 9;
constexpr int32_t StepX[DirectionCount] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t StepY[DirectionCount] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
constexpr uint8_t DirectionBits[DirectionCount] = {
    0,        ReplayUp,   ReplayUp | ReplayRight,   ReplayRight, ReplayDown | ReplayRight,
    ReplayDown, ReplayDown | ReplayLeft, ReplayLeft, ReplayUp | ReplayLeft};

// The ship's own movement: speed with SHOT held and with LASER held alone, by type; a diagonal
// divides by 1.41; the ship stays inside 3..237.
constexpr double ShipSpeed[2][2] = {{4.0, 3.0}, {3.0, 2.0}};
constexpr double DiagonalDivisor = 1.41;
constexpr double FieldMin = 3.0;
constexpr double FieldMax = 237.0;
constexpr double FieldSize = 240.0;

// A live bullet hits inside this squared distance of the ship's truncated point.
constexpr double HitDistanceSquared = 10.0;
// Bullets closer than this are felt as danger even when they miss.
constexpr double NearDistance = 16.0;
// An air body is felt this far beyond the box in which it touches the ship.
constexpr double BodyMargin = 12.0;
constexpr double HitCost = 5000.0;
constexpr double NearCost = 80.0;

// Where the ship waits when nothing calls it elsewhere, and how far below its target it stays.
constexpr double HomeY = 200.0;
constexpr double HomeX = 120.0;
constexpr double LowestTargetGap = 24.0;
// The field edges are kept at a distance so that a dodge has room on both sides.
constexpr double EdgeRoom = 18.0;
constexpr double EdgeCost = 3.0;
// Enemies with this many hit points or more are worth the laser.
constexpr int32_t LaserTargetHp = 60;
constexpr double ShotSpeed = 16.0;
// The cost of staying off the target, per unit across and down.
constexpr double AcrossCost = 1.0;
constexpr double DownCost = 0.4;
// A target higher up counts as this much farther per unit of height.
constexpr double TargetHeightWeight = 0.3;
// Items are fetched, but never higher up the field than this.
constexpr double HighestItemChase = 120.0;
// A target keeps the autopilot's attention against a slightly better one, so it does not dither.
constexpr double StickyBonus = 30.0;
// A hit this many frames ahead under the best plan is beyond dodging.
constexpr int32_t BombReach = 2;
// So many bullets this close call for a bomb before they close in.
constexpr int32_t SwarmCount = 14;
constexpr double SwarmDistance = 48.0;
// The instructor's calls for a bomb ("use it!"): the demonstration answers them once the wave is
// in the field.
constexpr int32_t BombCalls[] = {11, 78, 80};
constexpr int32_t BombCallCrowd = 6;
// With nothing to shoot the ship drifts from side to side over this many frames.
constexpr int32_t PatrolPeriod = 480;
constexpr double PatrolReach = 50.0;
constexpr double Pi = 3.141592654;

struct Mover {
    double x, y, vx, vy;
    double halfWidth, halfHeight;  // bodies only: the box in which they touch the ship
};

// An enemy as the last frame left it, and how far it moved across in that frame.
struct Seen {
    int32_t type = -1;
    int32_t age = 0;
    double x = 0, y = 0;
    double driftX = 0;
};

std::vector<Mover> Bullets;
std::vector<Mover> Bodies;
Seen LastSeen[EnemySlotCount];
int32_t TargetSlot = -1;

bool Hittable(const EnemyRecord& unit) {
    return unit.active == 1 && unit.type != RootBlocks && unit.halfWidth >= 0 && unit.halfHeight >= 0;
}

// Live bullets, and the air bodies with the motion they showed since the last frame.
void GatherThreats() {
    Bullets.clear();
    for (const BulletSlot& b : BulletPool) {
        if (b.state == BulletLive) Bullets.push_back({b.x, b.y, b.vx, b.vy, 0, 0});
    }
    Bodies.clear();
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
        const EnemyRecord& unit = EnemyPool[slot];
        Seen& seen = LastSeen[slot];
        if (unit.active != 1) {
            seen.type = -1;
            continue;
        }
        double vx = unit.vx;
        double vy = unit.vy;
        if (seen.type == unit.type && seen.age + 1 == unit.age) {
            vx = unit.x - seen.x;
            vy = unit.y - seen.y;
        }
        seen = {unit.type, unit.age, unit.x, unit.y, vx};
        if (unit.isGround == 0) Bodies.push_back({unit.x, unit.y, vx, vy, unit.halfWidth - 3.0, unit.halfHeight - 3.0});
    }
}

double Speed(bool laser) { return ShipSpeed[PlayerShip.type == ShipTypeB ? 1 : 0][laser ? 1 : 0]; }

void Step(int32_t direction, double speed, double& x, double& y) {
    const double s = StepX[direction] != 0 && StepY[direction] != 0 ? speed / DiagonalDivisor : speed;
    x = std::clamp(x + StepX[direction] * s, FieldMin, FieldMax);
    y = std::clamp(y + StepY[direction] * s, FieldMin, FieldMax);
}

struct PlanResult {
    double cost = 0;
    int32_t firstHit = Horizon + 1;
};

// Flies `direction` for `hold` frames, then stands, and sums the danger met on the way; the
// nearer a frame, the more its danger counts. Frames still covered by invincibility are free.
PlanResult FlyPlan(int32_t direction, int32_t hold, double speed) {
    PlanResult plan;
    double x = PlayerShip.x;
    double y = PlayerShip.y;
    for (int32_t t = 1; t <= Horizon; ++t) {
        if (t <= hold) Step(direction, speed, x, y);
        if (t < PlayerShip.invincible) continue;
        const double weight = static_cast<double>(Horizon + 1 - t) / Horizon;
        const double px = std::trunc(x);
        const double py = std::trunc(y);
        bool hit = false;
        for (const Mover& b : Bullets) {
            const double dx = px - (b.x + t * b.vx);
            const double dy = py - (b.y + t * b.vy);
            const double d2 = dx * dx + dy * dy;
            if (d2 < HitDistanceSquared) {
                hit = true;
            } else if (d2 < NearDistance * NearDistance) {
                plan.cost += NearCost * weight * (1.0 - std::sqrt(d2) / NearDistance);
            }
        }
        for (const Mover& e : Bodies) {
            const double gapX = std::abs(px - (e.x + t * e.vx)) - e.halfWidth;
            const double gapY = std::abs(py - (e.y + t * e.vy)) - e.halfHeight;
            const double gap = std::max(gapX, gapY);
            if (gap <= 0) {
                hit = true;
            } else if (gap < BodyMargin) {
                plan.cost += NearCost * weight * (1.0 - gap / BodyMargin);
            }
        }
        if (hit) {
            plan.cost += HitCost * weight;
            plan.firstHit = std::min(plan.firstHit, t);
        }
    }
    return plan;
}

// The enemy to shoot: low on the field and close across, the current one preferred.
int32_t ChooseTarget() {
    int32_t best = -1;
    double bestScore = 0;
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
        const EnemyRecord& unit = EnemyPool[slot];
        if (!Hittable(unit)) continue;
        if (unit.x < 0 || unit.x > FieldSize || unit.y < -unit.halfHeight / 2.0 ||
            unit.y > PlayerShip.y - LowestTargetGap)
            continue;
        double score = std::abs(unit.x - PlayerShip.x) + (PlayerShip.y - unit.y) * TargetHeightWeight;
        if (slot == TargetSlot) score -= StickyBonus;
        if (best < 0 || score < bestScore) {
            best = slot;
            bestScore = score;
        }
    }
    return best;
}

// The laser runs while the target is big and straight ahead.
bool WantsLaser(int32_t target) {
    if (target < 0) return false;
    const EnemyRecord& unit = EnemyPool[target];
    return unit.hp >= LaserTargetHp && std::abs(unit.x - PlayerShip.x) < unit.halfWidth + 12;
}

// Where the ship would like to be: under its target (led by the target's drift while the shots
// fly up), on an item worth taking, or drifting about its home.
void ChooseGoal(int32_t target, double& goalX, double& goalY) {
    const double phase = 2.0 * Pi * (ReplayCursor % PatrolPeriod) / PatrolPeriod;
    goalX = target >= 0 ? EnemyPool[target].x : HomeX + PatrolReach * std::sin(phase);
    goalY = HomeY;
    if (target >= 0) {
        const EnemyRecord& unit = EnemyPool[target];
        const double flight = (PlayerShip.y - unit.y) / ShotSpeed;
        goalX += LastSeen[target].driftX * flight;
    }
    if (PowerUpItem.kind != ItemNone && PowerUpItem.y > 0 && PowerUpItem.y < FieldSize) {
        goalX = PowerUpItem.x;
        goalY = std::max(PowerUpItem.y, HighestItemChase);
    }
}

// Live bullets crowding round the ship.
int32_t CountSwarm() {
    int32_t count = 0;
    for (const Mover& b : Bullets) {
        const double dx = b.x - PlayerShip.x;
        const double dy = b.y - PlayerShip.y;
        if (dx * dx + dy * dy < SwarmDistance * SwarmDistance) ++count;
    }
    return count;
}

// Whether the talk window is asking for a bomb while enough enemies are in the field to show it.
bool BombCalledFor() {
    if (MessageWindow.active != 1) return false;
    if (std::find(std::begin(BombCalls), std::end(BombCalls), MessageWindow.message) == std::end(BombCalls))
        return false;
    int32_t inField = 0;
    for (const EnemyRecord& e : EnemyPool) {
        if (e.active == 1 && e.x >= 0 && e.x < FieldSize && e.y >= 0 && e.y < FieldSize) ++inField;
    }
    return inField >= BombCallCrowd;
}

double PlaceCost(int32_t direction, double speed, double goalX, double goalY) {
    double x = PlayerShip.x;
    double y = PlayerShip.y;
    Step(direction, speed, x, y);
    double cost = std::abs(x - goalX) * AcrossCost + std::abs(y - goalY) * DownCost;
    cost += EdgeCost * (std::max(0.0, EdgeRoom - x) + std::max(0.0, x - (FieldSize - EdgeRoom)) +
                        std::max(0.0, y - (FieldSize - EdgeRoom)));
    return cost;
}

}  // namespace

void ResetAutopilot() {
    for (Seen& seen : LastSeen) seen = Seen{};
    TargetSlot = -1;
}

uint8_t ChooseInput(const Nudge& nudge) {
    GatherThreats();
    TargetSlot = ChooseTarget();
    const bool laser = WantsLaser(TargetSlot);
    double goalX = 0;
    double goalY = 0;
    ChooseGoal(TargetSlot, goalX, goalY);
    const double speed = Speed(laser);

    int32_t bestDirection = 0;
    double bestCost = 0;
    int32_t bestHit = 0;
    for (int32_t d = 0; d < DirectionCount; ++d) {
        const PlanResult held = FlyPlan(d, Horizon, speed);
        const PlanResult tapped = FlyPlan(d, ShortHold, speed);
        const PlanResult& plan = tapped.cost < held.cost ? tapped : held;
        double cost = plan.cost + PlaceCost(d, speed, goalX, goalY);
        if (d != 0 && d == nudge.direction) cost -= nudge.strength;
        if (d == 0 || cost < bestCost) {
            bestDirection = d;
            bestCost = cost;
            bestHit = plan.firstHit;
        }
    }

    uint8_t input = DirectionBits[bestDirection];
    // The guns stay quiet while there is nothing to shoot.
    if (TargetSlot >= 0) input |= laser ? ReplayLaser : ReplayShot;
    const bool exposed = PlayerShip.invincible <= BombReach;
    const bool pressed = bestHit <= BombReach || CountSwarm() >= SwarmCount || BombCalledFor();
    if (((exposed && pressed) || nudge.bomb) && PlayerShip.bombs > 0 && PlayerShip.bombTimer == 0) input |= ReplayBomb;
    return input;
}
