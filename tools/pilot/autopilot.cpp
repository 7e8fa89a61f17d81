#include "tools/pilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/shared_state.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/enemy_bullets.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "engine/stage_clock.h"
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

// Where the ship waits when nothing calls it elsewhere, and how far a target's box must stay
// above it.
constexpr double HomeY = 200.0;
constexpr double HomeX = 120.0;
constexpr double TargetClearance = 8.0;
// The room the ship keeps under a low target, and above the bottom edge.
constexpr double LowTargetRoom = 12.0;
constexpr double LowTargetGap = 24.0;
// The field edges are kept at a distance so that a dodge has room on both sides.
constexpr double EdgeRoom = 18.0;
constexpr double EdgeCost = 3.0;
// Enemies with this many hit points or more are worth the laser.
constexpr int32_t LaserTargetHp = 60;
constexpr double ShotSpeed = 16.0;
// The cost of staying off the target, per unit across and down.
constexpr double AcrossCost = 1.0;
constexpr double DownCost = 0.4;
// In the aura the height matters as much as the side.
constexpr double AuraDownCost = 4.0;
// A target higher up counts as this much farther per unit of height.
constexpr double TargetHeightWeight = 0.3;
// Items are fetched, but never higher up the field than this.
constexpr double HighestItemChase = 120.0;
// A target keeps the autopilot's attention against a slightly better one, so it does not dither.
constexpr double StickyBonus = 30.0;
// Where kills must come at full value (mission 12's condition, mission 20's score): the cost of
// a frame of full value still in hand.
constexpr double FullValueWeight = 0.5;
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

// The units the autopilot watches: the enemy pool's slots, then the boss's body and its parts.
constexpr int32_t BossBodyUnit = EnemySlotCount;
constexpr int32_t UnitCount = EnemySlotCount + 1 + BossPartCount;

// Mission 19's ArkSoldiers; mission 22 wants no bomb on its boss.
constexpr int32_t SparedType = ArkSoldier;
constexpr int32_t SparedCount = 3;
constexpr int32_t NoBombOnBossMission = 22;
// The aura pays an enemy's base score / 300 a frame; below this it is not worth the risk.
constexpr int32_t AuraWorthPerFrame = 5;
// A bomb turns every live bullet into 30 points: mission 20 launches it on so many.
constexpr int32_t HarvestBullets = 60;
// How much nearer such an enemy counts when the ship chooses what to shoot.
constexpr double AuraPreference = 120.0;
// Laser and aura together take 8 hp a frame; the aura alone 3. Frames kept in hand for the kill.
constexpr int32_t KillDamagePerFrame = 8;
constexpr int32_t KillMargin = 100;
// Where the ship sits for the aura: below the target's box, and beside the laser's column when
// the aura alone should work.
constexpr double AuraBelow = 14.0;
constexpr double AuraBeside = 19.0;
// The A-TYPE's outer shots fly 31 units beside the ship; a shot hits within 12 of a box.
constexpr double GunReach = 31.0 + 12.0 + 4.0;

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
Seen LastSeen[UnitCount];
int32_t TargetSlot = -1;
// Mission 19's ArkSoldiers that have come so far.
int32_t SparedArrivals = 0;

// The unit at `index`, or nullptr when it is not in play.
const EnemyRecord* UnitAt(int32_t index) {
    if (index < EnemySlotCount) return EnemyPool[index].active == 1 ? &EnemyPool[index] : nullptr;
    if (BossActive != 1) return nullptr;
    const EnemyRecord& unit = index == BossBodyUnit ? BossBody : BossParts[index - BossBodyUnit - 1];
    return unit.active == 1 ? &unit : nullptr;
}

bool IsBoss(int32_t index) { return index >= BossBodyUnit; }

// A boss takes damage only once it has come in.
bool Hittable(int32_t index, const EnemyRecord& unit) {
    if (unit.type == RootBlocks && !IsBoss(index)) return false;
    if (IsBoss(index) && BossBody.firstVisibleAge == -1) return false;
    return unit.halfWidth >= 0 && unit.halfHeight >= 0;
}

int32_t CountAlive(int32_t type) {
    int32_t count = 0;
    for (const EnemyRecord& unit : EnemyPool) {
        if (unit.active == 1 && unit.type == type) ++count;
    }
    return count;
}

// Mission 19's last ArkSoldier, once its two companions have come: the one the guns must spare.
int32_t SparedSlot() {
    if (CurrentStage != SparingMission || SparedArrivals < SparedCount || CountAlive(SparedType) != 1) return -1;
    for (int32_t slot = 0; slot < EnemySlotCount; ++slot) {
        if (EnemyPool[slot].active == 1 && EnemyPool[slot].type == SparedType) return slot;
    }
    return -1;
}

// Live bullets, and the air bodies with the motion they showed since the last frame.
void GatherThreats() {
    Bullets.clear();
    for (const BulletSlot& b : BulletPool) {
        if (b.state == BulletLive) Bullets.push_back({b.x, b.y, b.vx, b.vy, 0, 0});
    }
    Bodies.clear();
    for (int32_t index = 0; index < UnitCount; ++index) {
        const EnemyRecord* unit = UnitAt(index);
        Seen& seen = LastSeen[index];
        if (unit == nullptr) {
            seen.type = -1;
            continue;
        }
        if (seen.type != unit->type && unit->type == SparedType && !IsBoss(index)) ++SparedArrivals;
        double vx = unit->vx;
        double vy = unit->vy;
        if (seen.type == unit->type && seen.age + 1 == unit->age) {
            vx = unit->x - seen.x;
            vy = unit->y - seen.y;
        }
        seen = {unit->type, unit->age, unit->x, unit->y, vx};
        if (unit->isGround == 0 && unit->halfWidth >= 0 && unit->halfHeight >= 0) {
            Bodies.push_back({unit->x, unit->y, vx, vy, unit->halfWidth - 3.0, unit->halfHeight - 3.0});
        }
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

// The unit to shoot: low on the field and close across, the current one preferred; where kills
// must come at full value, the one whose full value runs out first, and in mission 20 the ones
// whose aura pays.
int32_t ChooseTarget(int32_t spared) {
    int32_t best = -1;
    double bestScore = 0;
    for (int32_t index = 0; index < UnitCount; ++index) {
        const EnemyRecord* unit = UnitAt(index);
        if (unit == nullptr || index == spared || !Hittable(index, *unit)) continue;
        // Where every enemy counts, the ship drops below one that has come low; elsewhere it lets
        // those below it go.
        const double lowest = CurrentStage == FullValueMission ? FieldMax - LowTargetRoom : PlayerShip.y;
        if (unit->x < 0 || unit->x > FieldSize || unit->y < -unit->halfHeight / 2.0 ||
            unit->y + unit->halfHeight > lowest - TargetClearance)
            continue;
        double score = std::abs(unit->x - PlayerShip.x) + (PlayerShip.y - unit->y) * TargetHeightWeight;
        if (index == TargetSlot) score -= StickyBonus;
        if (CurrentStage == AuraMission && unit->baseScore / 300 >= AuraWorthPerFrame) score -= AuraPreference;
        if ((CurrentStage == FullValueMission || CurrentStage == AuraMission) && unit->firstVisibleAge != -1) {
            score += FullValueWeight * std::max(0, unit->rasTimer - unit->rasFull);
        }
        if (best < 0 || score < bestScore) {
            best = index;
            bestScore = score;
        }
    }
    return best;
}

int32_t TargetHp(int32_t target) { return IsBoss(target) ? BossBody.hp : UnitAt(target)->hp; }

// How the ship meets its target: from afar, or close below it in the aura (mission 20's big
// enemies, to earn its points; a boss, to break it sooner). While there is time enough to kill at
// full value, mission 20 keeps beside the laser's column and lets the aura alone work.
enum Approach { FromAfar, AuraKill, AuraOnly };

// Where the ship stands for the aura alone: beside the laser's column on the side nearer the
// ship, or on the other side when that one lies off the field; NAN when neither fits.
double AuraSideX(const EnemyRecord& unit) {
    const double reach = unit.halfWidth + AuraBeside;
    const double nearSide = PlayerShip.x < unit.x ? -reach : reach;
    for (const double offset : {nearSide, -nearSide}) {
        const double x = unit.x + offset;
        if (x >= FieldMin + EdgeRoom / 2 && x <= FieldMax - EdgeRoom / 2) return x;
    }
    return std::nan("");
}

Approach ChooseApproach(int32_t target) {
    if (target < 0) return FromAfar;
    const EnemyRecord& unit = *UnitAt(target);
    if (IsBoss(target)) return AuraKill;
    if (CurrentStage != AuraMission || unit.baseScore / 300 < AuraWorthPerFrame) return FromAfar;
    const int32_t fullValueLeft = unit.firstVisibleAge == -1 ? unit.rasTimer : unit.rasTimer - unit.rasFull;
    const bool timeInHand = fullValueLeft > TargetHp(target) / KillDamagePerFrame + KillMargin;
    return timeInHand && !std::isnan(AuraSideX(unit)) ? AuraOnly : AuraKill;
}

// The laser runs while the target is big and straight ahead, and all through an aura approach.
bool WantsLaser(int32_t target, Approach approach) {
    if (target < 0) return false;
    if (approach != FromAfar) return true;
    const EnemyRecord& unit = *UnitAt(target);
    return TargetHp(target) >= LaserTargetHp && std::abs(unit.x - PlayerShip.x) < unit.halfWidth + 12;
}

// Where the ship would like to be: under its target (led by the target's drift while the shots
// fly up, or right below it for the aura), on an item worth taking, or drifting about its home.
void ChooseGoal(int32_t target, Approach approach, double& goalX, double& goalY) {
    const double phase = 2.0 * Pi * (ReplayCursor % PatrolPeriod) / PatrolPeriod;
    goalX = target >= 0 ? UnitAt(target)->x : HomeX + PatrolReach * std::sin(phase);
    goalY = HomeY;
    if (target >= 0) {
        const EnemyRecord& unit = *UnitAt(target);
        if (approach == FromAfar) {
            const double flight = (PlayerShip.y - unit.y) / ShotSpeed;
            goalX += LastSeen[target].driftX * flight;
            goalY = std::clamp(unit.y + unit.halfHeight + LowTargetGap, HomeY, FieldMax - LowTargetRoom / 2);
        } else {
            goalY = std::min(HomeY, unit.y + unit.halfHeight + AuraBelow);
            goalX += LastSeen[target].driftX;
        }
        if (approach == AuraOnly) goalX = AuraSideX(unit);
    }
    if (PowerUpItem.kind != ItemNone && PowerUpItem.y > 0 && PowerUpItem.y < FieldSize) {
        goalX = PowerUpItem.x;
        goalY = std::max(PowerUpItem.y, HighestItemChase);
    }
}

// Whether the guns, fired from here, could reach the unit in `slot`.
bool InLineOfFire(int32_t slot) {
    if (slot < 0) return false;
    const EnemyRecord& unit = EnemyPool[slot];
    return unit.y < PlayerShip.y && std::abs(unit.x - PlayerShip.x) < unit.halfWidth + GunReach;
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

double PlaceCost(int32_t direction, double speed, double goalX, double goalY, double downCost) {
    double x = PlayerShip.x;
    double y = PlayerShip.y;
    Step(direction, speed, x, y);
    double cost = std::abs(x - goalX) * AcrossCost + std::abs(y - goalY) * downCost;
    cost += EdgeCost * (std::max(0.0, EdgeRoom - x) + std::max(0.0, x - (FieldSize - EdgeRoom)) +
                        std::max(0.0, y - (FieldSize - EdgeRoom)));
    return cost;
}

}  // namespace

void ResetAutopilot() {
    for (Seen& seen : LastSeen) seen = Seen{};
    TargetSlot = -1;
    SparedArrivals = 0;
}

uint8_t ChooseInput(const Nudge& nudge) {
    GatherThreats();
    const int32_t spared = SparedSlot();
    TargetSlot = ChooseTarget(spared);
    const Approach approach = ChooseApproach(TargetSlot);
    const bool laser = WantsLaser(TargetSlot, approach);
    double goalX = 0;
    double goalY = 0;
    ChooseGoal(TargetSlot, approach, goalX, goalY);
    const double speed = Speed(laser);
    const double downCost = approach == FromAfar ? DownCost : AuraDownCost;

    int32_t bestDirection = 0;
    double bestCost = 0;
    int32_t bestHit = 0;
    for (int32_t d = 0; d < DirectionCount; ++d) {
        const PlanResult held = FlyPlan(d, Horizon, speed);
        const PlanResult tapped = FlyPlan(d, ShortHold, speed);
        const PlanResult& plan = tapped.cost < held.cost ? tapped : held;
        double cost = plan.cost + PlaceCost(d, speed, goalX, goalY, downCost);
        if (d != 0 && d == nudge.direction) cost -= nudge.strength;
        if (d == 0 || cost < bestCost) {
            bestDirection = d;
            bestCost = cost;
            bestHit = plan.firstHit;
        }
    }

    uint8_t input = DirectionBits[bestDirection];
    // The guns fire whenever there is something to shoot, but never at the enemy to be spared.
    if (TargetSlot >= 0 && !InLineOfFire(spared)) input |= laser ? ReplayLaser : ReplayShot;
    const bool exposed = PlayerShip.invincible <= BombReach;
    // Mission 20 spends its bomb where the most bullets turn into points.
    const bool harvest = CurrentStage == AuraMission && static_cast<int32_t>(Bullets.size()) >= HarvestBullets;
    const bool pressed = bestHit <= BombReach || CountSwarm() >= SwarmCount || BombCalledFor() || harvest;
    // Mission 22 is flown without a bomb: one that touches its boss breaks the condition.
    const bool allowed = CurrentStage != NoBombOnBossMission;
    if (((exposed && pressed) || nudge.bomb) && allowed && PlayerShip.bombs > 0 && PlayerShip.bombTimer == 0) {
        input |= ReplayBomb;
    }
    return input;
}
