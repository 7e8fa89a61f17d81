// Surprise, an aerial battery: one 1380-frame timeline of aimed bundles, sweeping streams and
// twin streams, the same at every level and in every variant, ending in an escape.
#include "behaviours/boss_common.h"
#include "behaviours/bosses.h"
#include "behaviours/fire_patterns.h"
#include "engine/bosses.h"
#include "engine/enemy_bullets.h"
#include "engine/field.h"

namespace {

constexpr Muzzle Gun = {0, 32};

constexpr BossEvent SurpriseTimeline[] = {
    MessageAt(0, 249), VelocityAt(0, 0, 4),
    VyAt(15, 3), VyAt(21, 1),
    OpenGateAt(24), VyAt(24, 0),  // it stops at y 41
    VyAt(320, -1.5), VyAt(330, -1), VyAt(340, -0.5), VyAt(350, 0),  // a climb of 30
    MessageAt(380, 250),
    VyAt(800, 1.5), VyAt(810, 1), VyAt(820, 0.5), VyAt(830, 0),  // back down 30
    // Nothing hurts it any more while it flies off the top.
    MessageAt(1320, 259), VyAt(1320, -4), ShutGateAt(1320),
    EscapeAt(1380),
};
constexpr int32_t DriftStart = 29;
constexpr int32_t SideChoice = 380;

// BossBody.work0: the sweep side, 1 when the player was right of the middle at age 380.
int32_t& SweepSide() { return BossBody.work0; }
// BossBody.work1: the aim stored for a bundle or for the twin streams.
int32_t& StoredAim() { return BossBody.work1; }

void FireStraight(int32_t angle, double speed, int32_t graphic) {
    FireFromMuzzle(BossBody, Gun, speed, angle, graphic);
}

// Nine bullets of different speeds about one aim: they arrive as a loose cluster.
constexpr VolleyShot Bundle[] = {
    {2.08, 0, 1},
    {1.74, 0, 2}, {2.41, 0, 2},
    {1.93, 4, 2}, {1.93, -4, 2},
    {2.26, 3, 2}, {2.26, -3, 2},
    {2.1, 6, 2}, {2.1, -6, 2},
};
void FireBundle(int32_t) {
    StoredAim() = AimFrom(BossBody, Gun);
    FireVolley(BossBody, Gun, StoredAim(), Bundle, 9);
}

// The sweeps turn two steps a frame, one bullet every third frame.
void FireSweepOut(int32_t a) {
    FireStraight(SweepSide() == 1 ? 2 * a - 792 : 920 - 2 * a, 1.0, 10);
}
void FireSweepBack(int32_t a) {
    FireStraight(SweepSide() == 1 ? 1160 - 2 * a : 2 * a - 1032, 1.0, 10);
}
void FireCrossingSweeps(int32_t a) {
    FireStraight(1400 - 2 * a, 1.0, 10);
    FireStraight(2 * a - 1272, 1.0, 10);
}

// A twin: two bullets side by side, each 3 units across the heading from the gun.
void FireTwin(int32_t heading) {
    const int32_t h = ReduceAngle(heading);
    const double across = 3 * EnemySin[h];
    const double along = 3 * EnemyCos[h];
    const double gunX = BossBody.x + Gun.dx;
    const double gunY = BossBody.y + Gun.dy;
    SpawnBullet(Whole(gunX - across), Whole(gunY + along), 2.5, h, 7, Straight);
    SpawnBullet(Whole(gunX + across), Whole(gunY - along), 2.5, h, 7, Straight);
}

// In every minute-long beat the gun takes aim at h = 20 and streams twins through h 30 to 59.
void RunTwinBeat(int32_t a, bool sideTwins) {
    const int32_t h = a % 60;
    if (h == 20) {
        StoredAim() = AimFrom(BossBody, Gun);
    }
    if (h < 30 || a % 3 != 0) {
        return;
    }
    FireTwin(StoredAim());
    if (sideTwins) {
        FireTwin(StoredAim() + 24);
        FireTwin(StoredAim() - 24);
    }
}
void FireTwinStreams(int32_t a) { RunTwinBeat(a, false); }
void FireSixStreams(int32_t a) { RunTwinBeat(a, true); }

constexpr FiringRow SurpriseFiring[] = {
    {AtFrame(60), FireBundle},
    {AtFrame(110), FireBundle},
    {AtFrame(160), FireBundle},
    {AtFrame(210), FireBundle},
    {AtFrame(260), FireBundle},
    {{380, 500, 3}, FireSweepOut},
    {{500, 620, 3}, FireSweepBack},
    {{620, 740, 3}, FireCrossingSweeps},
    {{860, 1039, 1}, FireTwinStreams},
    {{1040, 1199, 1}, FireSixStreams},
};

}  // namespace

void UpdateSurprise() {
    const int32_t a = BossBody.age;
    if (RunBossEvents(a, SurpriseTimeline) == 0) {
        return;
    }
    if (a >= DriftStart) {
        SwayBoss(a, 0.1, 0.1);
    }
    if (a == SideChoice) {
        SweepSide() = EnemyPlayerX > 120 ? 1 : 0;
    }
    RunFiringTable(a, SurpriseFiring);
}
