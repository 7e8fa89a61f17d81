// The ADVANCED missions 17 to 24: the training course's last level, flown under the commander.
// Each teaches a technique: sealing bullets, letting attacks scroll out, leading and slow loading,
// aura shooting, quick loading, the extend item, irregular bullets; mission 24 is the final exam
// against the commander himself. In all of them but 22 the first death ends the mission.
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "stages/stage_scripts.h"

namespace {

// Mission 17 "SEAL BULLET": FlowerSeeds to sit on before they fire, and ground units of which only
// those in the way need shooting.
constexpr ScriptStep Mission17[] = {
    At(3),   Message(162), Ground(2, 0.5, 0.0),
    At(13),  Spawn(FlowerSeed, 4, 0, 200, 40),
    At(17),  Spawn(FlowerSeed, 4, 0, 80, 20),
    At(19),  Spawn(FlowerSeed, 4, 0, 160, 70),
    At(23),  Spawn(FlowerSeed, 4, 0, 40, 40),
    At(24),  Spawn(FlowerSeed, 4, 0, 120, 60),
    At(25),  Spawn(FlowerSeed, 4, 0, 200, 80),
    At(28),  Spawn(FlowerSeed, 4, 0, 100, 50), Spawn(FlowerSeed, 4, 0, 140, 50),
    At(34),  Ground(2, 1.0, 0.0), SpawnGrid(Tank35, 4, 2, 40, 72, 32, -16, -176, -32),
    At(38),  SpawnGrid(Tank35, 4, 2, 104, 136, 32, -16, -176, -32),
    At(42),  SpawnGrid(Tank35, 4, 2, 168, 200, 32, -16, -176, -32),
    At(44),  Spawn(ArkCommand, 4, 1, 440, 0),
    At(46),  Ground(2, 0.5, 0.0), Spawn(ArkCommand, 4, 2, -200, 0),
    At(49),  SpawnRow(ArkCommand, 4, 1, 20, 280, 440, 80),
    At(53),  Spawn(ArkSoldier, 4, 0, 190, -32),
    At(56),  Spawn(ArkSoldier, 4, 0, 50, -32),
    At(60),  Ground(2, 1.0, 0.0),
    At(61),  Ground(2, 1.5, 0.0),
             SpawnColumn(Tank, 4, 0, -16, 0, 32, 32), SpawnColumn(Tank, 4, 0, -48, 0, 32, 32),
             SpawnColumn(Tank, 4, 0, -80, 0, 32, 32), SpawnColumn(Tank, 4, 0, -112, 0, 32, 32),
    At(65),  Spawn(FlowerSeed, 4, 0, 70, 10),
    At(67),  Spawn(FlowerSeed, 4, 0, 140, 10),
    At(69),  Spawn(FlowerSeed, 4, 0, 210, 10),
    At(73),  SpawnColumn(Tank, 4, 4, 256, -10, 22, 32), SpawnColumn(Tank, 4, 4, 288, -10, 22, 32),
             SpawnColumn(Tank, 4, 4, 320, -10, 22, 32),
    At(74),  Spawn(FlowerSeed, 4, 0, 210, 10),
    At(77),  Ground(2, 1.5, 0.0),
    At(78),  Ground(2, 1.0, 0.0),
    At(79),  Message(163), Ground(2, 0.5, 0.0),
    At(83),  SpawnRow(ScatterBomb, 4, 0, -90, 12, 252, 48),
    At(100), Message(164),
    At(110), Message(165),
    At(114), FadeOut(),
    At(120), Cleared(),
};

// Mission 18 "SCROLL OUT": pairs of SideGiraffes at both edges while the ground stops and goes
// (kill one, let the other's attack scroll out), then an ArkSoldier that is sent again each time
// it falls.
constexpr ScriptStep Mission18[] = {
    At(3),   Message(166), Ground(2, 0.5, 0.0),
    // Each pair comes before its tick's other spawns; the ground stops three ticks later.
    WindowEvery(10, 54, 11, 10), Spawn(SideGiraffe, 2, 1, 216, -16), Spawn(SideGiraffe, 2, 2, 24, -16),
    WindowEvery(13, 57, 11, 2),  Ground(2, 0.0, 0.0),
    At(17),  Ground(2, 0.5, 0.0),
    At(21),  SpawnRow(Tank35, 3, 0, -42, 140, -52, -48),
    At(27),  Ground(2, 0.5, 0.0),
    At(30),  Spawn(Bunker, 0, 0, 120, -32), Spawn(Bunker, 0, 0, 72, -32), Spawn(Bunker, 0, 0, 168, -32),
    At(32),  SpawnRow(Tank35, 3, 4, -42, 100, 292, 48),
    At(38),  Ground(2, 0.5, 0.0),
    At(43),  SpawnRow(Tank35, 3, 0, -42, 140, -52, -48),
    At(44),  SpawnColumn(Fighter, 3, 8, 104, -16, -240, -32),
    At(47),  SpawnColumn(Fighter, 3, 7, 136, -16, -240, -32),
    At(49),  Ground(2, 0.5, 0.0),
    At(52),  Spawn(Bunker, 0, 0, 120, -32), Spawn(Bunker, 0, 0, 72, -32), Spawn(Bunker, 0, 0, 168, -32),
    At(54),  Spawn(SinglePointer, 3, 0, 104, -42), Spawn(SinglePointer, 3, 0, 72, -42),
             Spawn(SinglePointer, 3, 0, 136, -42), Spawn(SinglePointer, 3, 0, 168, -42),
             Spawn(SinglePointer, 3, 0, 120, -74), Spawn(SinglePointer, 3, 0, 152, -74),
             Spawn(SinglePointer, 3, 0, 88, -74),
    At(55),  SpawnRow(Fighter, 3, 6, 30, -16, -240, -32),
    At(58),  SpawnRow(Fighter, 3, 5, 30, 256, 480, 32),
    At(60),  Ground(2, 0.5, 0.0),
    At(63),  SpawnRow(Fighter, 3, 1, 100, 256, 480, 32),
    At(66),  SpawnRow(Fighter, 3, 2, 130, -16, -240, -32),
    At(70),  Message(167),
    // The ArkSoldier comes again whenever it is gone, before the tick's other spawns.
    WindowEvery(74, 90, 2, 0, IfTypeGone(ArkSoldier)), Spawn(ArkSoldier, 4, 0, 230, -32),
    At(76),  Spawn(Satellite, 3, 0, 24, -80),
    At(78),  Spawn(Satellite, 3, 0, 16, -70), Spawn(Satellite, 3, 0, 48, -110),
    At(80),  Spawn(Satellite, 3, 2, -50, 70),
    At(81),  Spawn(Satellite, 3, 2, -70, 40),
    At(82),  Spawn(Satellite, 3, 2, -90, 10),
    At(84),  Spawn(HeavensRoad, 3, 0, 80, -16),
    At(85),  Spawn(HeavensRoad, 3, 0, 100, -16),
    At(86),  Spawn(HeavensRoad, 3, 0, 60, -16),
    At(88),  Spawn(Satellite, 3, 0, 120, -60),
    At(89),  Spawn(Satellite, 3, 0, 90, -80),
    At(90),  Spawn(Satellite, 3, 0, 150, -100),
    At(96),  Message(168),
    At(100), FadeOut(),
    At(106), Cleared(),
};

// The rush of mission 19's early kill: HeavensRoad rows by tick mod 5 (left set, right set, left,
// right, a pause), the first of every five with four SphereBeats.
constexpr ListedSpawn RushSpheres[] = {
    {SphereBeat, 4, 0, 72, 60}, {SphereBeat, 4, 0, 168, 60}, {SphereBeat, 4, 1, 104, 90}, {SphereBeat, 4, 2, 136, 90},
};

// Mission 19 "LEAD & SLOW LOAD ENEMIES": leading winders, a wait on a large plane, and three tanks
// of which one is to be left alive: destroying all of them brings a rush and a scolding.
constexpr ScriptStep Mission19[] = {
    At(5),   Message(169), Ground(2, 0.5, 0.0), SetBranch(0),
    At(10),  Spawn(FunctionMale, 4, 0, 90, 72),
             Spawn(AlseaFocal, 4, 2, 20, 55), Spawn(AlseaFocal, 4, 2, 92, 32), Spawn(AlseaFocal, 4, 2, 36, 18),
    At(17),  Spawn(FunctionMale, 4, 0, 150, 72),
             Spawn(AlseaFocal, 4, 1, 220, 55), Spawn(AlseaFocal, 4, 1, 148, 32), Spawn(AlseaFocal, 4, 1, 204, 18),
    At(24),  Spawn(AlseaFocal, 3, 2, 48, 24), Spawn(AlseaFocal, 3, 2, 48, 60),
             Spawn(AlseaFocal, 3, 1, 192, 24), Spawn(AlseaFocal, 3, 1, 192, 60),
    At(32),  Message(171),
    At(37),  Spawn(MalfunctionNeutral, 3, 0, 120, 50),
    At(40),  Spawn(Attacker, 3, 0, 24, -16),
    At(41),  Spawn(Attacker, 3, 0, 216, -16),
    At(43),  Spawn(Satellite, 3, 0, 40, -90), Spawn(Satellite, 3, 0, 200, -90),
    At(50),  Message(172),
    At(56),  Spawn(FermOrca, 3, 1, 120, 56),
    // The wait on the FermOrca, in both its forms.
    Window(56, 85, IfTypeGone(FermOrca), IfTypeGone(FermOrcaSecondForm)), Jump(86),
    At(90),  Message(173),
    At(96),  Spawn(ArkSoldier, 2, 0, 40, -32),
    At(97),  Spawn(ArkSoldier, 2, 0, 120, -32),
    At(98),  Spawn(ArkSoldier, 2, 0, 200, -32),
    // All three down: the scolding, and the rush from this very run.
    Window(98, 114, IfBranch(0), IfTypeGone(ArkSoldier)), SetBranch(1), Message(175),
    WindowEvery(98, 118, 5, 0, IfBranch(1)), SpawnRow(HeavensRoad, 4, 0, -16, 16, 208, 32), SpawnList(RushSpheres),
    WindowEvery(98, 118, 5, 1, IfBranch(1)), SpawnRow(HeavensRoad, 4, 0, -16, 32, 224, 32),
    WindowEvery(98, 118, 5, 2, IfBranch(1)), SpawnRow(HeavensRoad, 4, 0, -16, 16, 208, 32),
    WindowEvery(98, 118, 5, 3, IfBranch(1)), SpawnRow(HeavensRoad, 4, 0, -16, 32, 224, 32),
    At(122, IfBranch(0)),    Message(174),
    At(122, IfNotBranch(0)), Message(176),
    At(126, IfBranch(0)),    FadeOut(),
    At(132, IfBranch(0)),    Cleared(),
    At(132, IfNotBranch(0)), Message(177),
    At(136, IfNotBranch(0)), FadeOut(),
    At(142, IfNotBranch(0)), Cleared(),
};

// Mission 20 "AURA ATTACK": a score attack. Every enemy at full value gives 75580 points; the
// rest of the 105000 must come from aura shooting. The score is checked once, at 164 or in the
// jump that skips to it.
constexpr int32_t Mission20Goal = 105000;
constexpr ScriptStep Mission20[] = {
    At(3),   Message(178),
    At(5),   Spawn(Bunker, 0, 0, 24, -32), Spawn(Bunker, 0, 0, 120, -32), Spawn(Bunker, 0, 0, 216, -32),
             Spawn(Bunker, 0, 0, 72, -96), Spawn(Bunker, 0, 0, 168, -96), Spawn(Bunker, 0, 0, 24, -160),
             Spawn(Bunker, 0, 0, 216, -160), Spawn(Bunker, 0, 0, 24, -224), Spawn(Bunker, 0, 0, 216, -224),
    At(13),  Message(179),
    At(17),  Spawn(Satellite, 3, 2, -70, 20),
    At(18),  Spawn(Satellite, 3, 1, 310, 20),
    At(20),  Spawn(Vector, 3, 0, 120, -24),
    At(22),  Spawn(Satellite, 3, 0, 80, -70), Spawn(Satellite, 3, 0, 160, -70),
    At(25),  Message(180), Ground(2, 0.5, 0.0),
    At(27),  Spawn(GatlingLaser, 4, 0, 24, -32),
    At(35),  Message(181),
    At(37),  Spawn(GatlingLaser, 4, 1, 216, -32),
    At(38),  Spawn(Attacker, 4, 0, 80, -16), SpawnRow(Tank, 3, 0, -16, 120, -8, -32),
    At(39),  Spawn(Attacker, 4, 0, 120, -16),
    At(40),  Spawn(Attacker, 4, 0, 160, -16),
    At(47),  Spawn(GatlingLaser, 4, 0, 24, -32), Spawn(Raster, 3, 0, 208, -24),
    At(48),  Spawn(Raster, 3, 0, 144, -24),
    At(49),  Spawn(Raster, 3, 0, 80, -24),
    At(57),  Spawn(Vector, 3, 2, -24, 48),
    At(58),  Spawn(Vector, 3, 0, 120, -24),
    At(59),  Spawn(Vector, 3, 1, 268, 48),
    At(63),  Message(182), Ground(2, 0.0, 0.0),
    At(65),  Ground(2, 0.0, 0.5),
    At(67),  Spawn(LongLongAngela, 2, 1, 360, 48),
    At(74),  SpawnGrid(SinglePointer, 4, 0, -16, -48, -32, 100, 36, -32),
    At(80),  Message(183), SpawnRow(LaserArtillery, 4, 0, 32, -16, -112, -48),
    At(89),  Spawn(Vector, 3, 0, 140, -24),
    At(90),  Ground(2, 0.0, 0.0),
    At(91),  Spawn(Vector, 3, 1, 284, 48),
    At(92),  Ground(2, 0.5, 0.0),
    At(94),  Ground(2, 1.0, 0.0),
    At(96),  Message(184),
    At(100), Spawn(MalfunctionNeutral, 3, 0, 120, 50),
    Window(100, 115, IfTypeGone(MalfunctionNeutral)), Jump(116),
    At(118), Message(185),
    At(119), Spawn(FreightEdda, 1, 0, 120, -32),
    At(126), Message(186),
    At(132), Spawn(FermOrca, 4, 2, 60, 56), Spawn(FermOrca, 4, 1, 180, 56),
    Window(132, 163, IfTypeGone(FermOrca), IfTypeGone(FermOrcaSecondForm)), Jump(164),
    // Exactly the goal passes.
    AtAfterJump(164, IfScoreBelow(Mission20Goal)), BreakCondition(),
    At(170, IfNotBroken()), Message(187),
    At(170, IfBroken()),    Message(190),
    At(180, IfNotBroken()), Message(188),
    At(180, IfBroken()),    Message(191),
    At(190, IfNotBroken()), Message(189),
    At(190, IfBroken()),    Message(192),
    At(194, IfNotBroken()), FadeOut(),
    At(200, IfNotBroken()), Cleared(),
    At(200, IfBroken()),    Message(193),
    At(204), FadeOut(),
    At(210), Failed(),
};

// Mission 21 "QUICK LOAD EXTRA ENEMIES": Octroopers fly in at 22 without holding the clock. The
// first run from 23 that finds them fallen decides: before 59 a fast kill (branch 2), later a late
// one (branch 1). The extra waves of 49 to 74 come only while the boss is down; it is given up at
// 76, and at 80 the score decides.
constexpr int32_t Mission21Goal = 60000;
constexpr int32_t FastKill = 2;
constexpr int32_t LateKill = 1;
constexpr ListedSpawn TankPairs[] = {
    {Tank35, 3, 4, 136, -16}, {Tank35, 3, 0, 104, -48},
    {Tank35, 3, 4, 168, -16}, {Tank35, 3, 0, 72, -48},
    {Tank35, 3, 4, 200, -16}, {Tank35, 3, 0, 40, -48},
    {Tank35, 3, 4, 232, -16}, {Tank35, 3, 0, 8, -48},
};
constexpr ScriptStep Mission21[] = {
    At(1),   Message(194), Ground(2, 0.5, 0.0),
    At(6),   Spawn(Satellite, 3, 0, 152, -70), Spawn(Satellite, 3, 0, 184, -70),
             SpawnGrid(Tank35, 3, 2, 80, 112, 32, -16, -296, -40),
    Window(7, 8), Spawn(Satellite, 3, 0, 152, -102), Spawn(Satellite, 3, 0, 184, -102),
    At(9),   Spawn(Multiplane, 3, 1, 140, -32),
    At(13),  SpawnList(TankPairs),
    At(14),  Spawn(AlseaFocal, 3, 1, 220, 55), Spawn(AlseaFocal, 3, 1, 148, 32), Spawn(AlseaFocal, 3, 1, 204, 18),
    At(18),  Message(195),
    At(19),  OverlayOn(),
             Spawn(AlseaFocal, 3, 2, 20, 55), Spawn(AlseaFocal, 3, 2, 92, 32), Spawn(AlseaFocal, 3, 2, 36, 18),
    At(20),  Ground(3, 0.0, -0.5),
    At(21),  Ground(7, 0.0, -0.5),
    At(22),  OverlayOff(), Boss(Octroopers, 1, 0),
    At(30),  Message(196),
    // The decision, before the tick's other actions (at 30 it replaces message 196).
    Window(23, 58, IfBranch(0), IfBossDown()),  Message(197), SetBranch(FastKill),
    Window(59, 118, IfBranch(0), IfBossDown()), Message(202), SetBranch(LateKill),
    At(49, IfBossDown()), SpawnColumn(Tank35, 3, 4, 256, 60, 90, 30), SpawnColumn(Tank35, 3, 4, 288, 60, 90, 30),
    At(51, IfBossDown()), SpawnRow(Attacker, 3, 0, -16, 30, 180, 50),
    At(53, IfBossDown()), SpawnRow(Attacker, 3, 0, -16, 30, 180, 50),
    At(55, IfBossDown()), SpawnColumn(Tank35, 3, 4, 256, 60, 90, 30), SpawnColumn(Tank35, 3, 4, 288, 60, 90, 30),
    At(57, IfBossDown()), SpawnRow(Attacker, 3, 0, -16, 30, 180, 50),
    At(59, IfBossDown()), SpawnRow(Attacker, 3, 0, -16, 30, 180, 50),
    At(61, IfBossDown()), SpawnColumn(Tank35, 3, 4, 256, 60, 90, 30), SpawnColumn(Tank35, 3, 4, 288, 60, 90, 30),
    At(64, IfBossDown()), Spawn(Raster, 3, 0, 180, -32),
    At(65, IfBossDown()), Spawn(Raster, 3, 0, 120, -32),
    At(66, IfBossDown()), Spawn(Raster, 3, 0, 60, -32),
    At(68, IfBossDown()), SpawnRow(Tank, 3, 4, 60, 256, 396, 20),
    At(69, IfBossUp()),   Message(203),
    At(70),  OverlayOn(),
    At(71),  Ground(3, 0.5, 0.0),
    At(72, IfBossDown()), SpawnRow(Attacker, 3, 0, -16, 30, 180, 50),
    At(72),  Ground(2, 0.5, 0.0),
    At(73),  OverlayOff(),
    At(74, IfBossDown()), SpawnRow(Attacker, 3, 0, -16, 30, 180, 50),
    At(76),  DropBoss(),
    At(80, IfScoreAbove(Mission21Goal - 1)), Message(198),
    At(80, IfScoreBelow(Mission21Goal)), BreakCondition(),
    At(80, IfScoreBelow(Mission21Goal), IfBranch(FastKill)),    Message(207),
    At(80, IfScoreBelow(Mission21Goal), IfNotBranch(FastKill)), Message(204),
    At(88, IfNotBroken()),  Message(199),
    At(90, IfBroken(), IfBranch(FastKill)),    Message(208),
    At(90, IfBroken(), IfNotBranch(FastKill)), Message(205),
    At(98, IfNotBroken()),  Message(200),
    At(100, IfBroken(), IfBranch(FastKill)),    Message(209),
    At(100, IfBroken(), IfNotBranch(FastKill)), Message(206),
    At(104, IfBroken()),    FadeOut(),
    At(108, IfNotBroken()), Message(201),
    At(110, IfBroken()),    Failed(),
    At(112, IfNotBroken()), FadeOut(),
    At(118), Cleared(),
};

// Mission 22 "GET EXTEND ITEM": four walls of Fighters, then FatalFemine without holding the
// clock. Destroyed with no bomb on it, it drops the extend item, and taking the item clears.
// FatalFemine marks the condition itself when a bomb hits it.
constexpr ScriptStep Mission22[] = {
    // The boss comes first, so that the fall test of its own tick finds it flying.
    At(18),  Boss(FatalFemine, 1, 0),
    Window(18, 81, IfBossDown(), IfBroken()),    Jump(100),
    Window(18, 81, IfBossDown(), IfNotBroken()), Jump(130),
    // The item, in every run below 200, the run of a jump included: then nothing else of the tick runs.
    WindowAfterJump(0, 199, IfItemTaken()), Jump(230), Message(216),
    At(1),   Message(210),
    At(6),   SpawnRow(Fighter, 4, 2, 72, -16, -304, -32),
    At(9),   SpawnRow(Fighter, 4, 1, 104, 256, 544, 32),
    At(12),  SpawnRow(Fighter, 4, 2, 136, -16, -304, -32),
    At(15),  SpawnRow(Fighter, 4, 1, 168, 256, 544, 32),
    // It got away.
    At(84),  Message(218),
    At(88),  FadeOut(),
    At(94),  Failed(),
    // Destroyed, but with a bomb.
    At(105), Message(211),
    At(115), Message(212),
    At(119), FadeOut(),
    At(125), Failed(),
    // Destroyed cleanly, and the item left behind.
    At(200), Message(213),
    At(210), Message(214),
    At(214), FadeOut(),
    At(220), Failed(),
    // The item taken.
    At(240), Message(217),
    At(244), FadeOut(),
    At(250), Cleared(),
};

// Mission 23 "IRREGULAR BULLET": one kind of irregular bullet after another, each announced, up
// to a Dogaku that stops the ground until it falls or the wait runs out.
constexpr ScriptStep Mission23[] = {
    At(1),   Message(219), Ground(2, 0.5, 0.0),
    At(7),   Message(220),
    At(10),  Spawn(Streamer, 1, 0, 120, -70),
    At(14),  Spawn(Streamer, 1, 0, 200, -70),
    At(16),  Spawn(Streamer, 1, 0, 40, -70),
    At(20),  Spawn(Streamer, 1, 0, 80, -70), Spawn(Streamer, 1, 0, 160, -70),
    At(24),  Message(221),
    At(28),  Spawn(ImperialOrder, 3, 2, -80, 110),
    At(33),  Spawn(ImperialOrder, 3, 1, 320, 110),
    At(36),  Spawn(ImperialOrder, 3, 2, -50, 90),
    At(40),  Message(222),
    At(44),  Spawn(GrownSeed, 3, 0, 120, -40),
    At(52),  Message(223),
    At(56),  Spawn(GrownSeed, 4, 0, 120, -40),
    At(64),  Message(224),
    At(68),  Spawn(ImperialOrder, 1, 1, 310, 100),
    At(73),  Spawn(ImperialOrder, 1, 2, -70, 100),
    At(80),  Spawn(ImperialOrder, 1, 1, 300, 90), Spawn(ImperialOrder, 1, 2, -60, 90),
    At(88),  Message(225),
    At(92),  Spawn(Streamer, 3, 0, 120, -90),
    At(98),  Spawn(Streamer, 3, 0, 60, -80),
    At(100), Spawn(Streamer, 3, 0, 180, -80),
    At(106), Spawn(Streamer, 3, 0, 80, -80), Spawn(Streamer, 3, 0, 160, -80),
    At(112), Message(226),
    At(114), Spawn(Streamer, 1, 0, 190, -70),
    At(115), Spawn(Streamer, 1, 0, 120, -70),
    At(116), Spawn(ImperialOrder, 3, 2, -80, 110),
    At(122), Spawn(ImperialOrder, 1, 2, -60, 90), Spawn(Streamer, 3, 0, 180, -80),
    At(128), Message(227),
    At(132), Spawn(Dogaku, 1, 0, 120, -60),
    At(139), Ground(2, 0.0, 0.0),
    Window(139, 162, IfTypeGone(Dogaku)), Jump(167),
    // A Dogaku still there is left behind.
    At(163), Ground(2, 0.5, 0.0),
    At(171), Message(228), Ground(2, 0.5, 0.0),
    At(181), Message(229),
    At(185), FadeOut(),
    At(191), Cleared(),
};

// Mission 24 "VS KAKKA": the final exam. A long course with HeavensRoads dropped where the ship
// is, FatalFemine at 66 without holding the clock (its early fall brings HeavensRoad rows every
// tick), a ground ramp, and the commander's own KakkaGoddess, for which the clock holds from 200.
// A DEMO PLAY ends under noise at 200.
constexpr ListedSpawn FighterPairs[] = {
    {Fighter, 4, 2, -16, 70},  {Fighter, 4, 1, 256, 90},
    {Fighter, 4, 2, -48, 70},  {Fighter, 4, 1, 288, 90},
    {Fighter, 4, 2, -80, 70},  {Fighter, 4, 1, 320, 90},
    {Fighter, 4, 2, -112, 70}, {Fighter, 4, 1, 352, 90},
    {Fighter, 4, 2, -144, 70}, {Fighter, 4, 1, 384, 90},
    {Fighter, 4, 2, -176, 70}, {Fighter, 4, 1, 416, 90},
    {Fighter, 4, 2, -208, 70}, {Fighter, 4, 1, 448, 90},
    {Fighter, 4, 2, -240, 70}, {Fighter, 4, 1, 480, 90},
    {Fighter, 4, 2, -272, 70}, {Fighter, 4, 1, 512, 90},
    {Fighter, 4, 2, -304, 70}, {Fighter, 4, 1, 544, 90},
    {Fighter, 4, 2, -336, 70}, {Fighter, 4, 1, 576, 90},
    {Fighter, 4, 2, -368, 70}, {Fighter, 4, 1, 608, 90},
    {Fighter, 4, 2, -400, 70}, {Fighter, 4, 1, 640, 90},
    {Fighter, 4, 2, -432, 70}, {Fighter, 4, 1, 672, 90},
    {Fighter, 4, 2, -464, 70}, {Fighter, 4, 1, 704, 90},
    {Fighter, 4, 2, -496, 70}, {Fighter, 4, 1, 736, 90},
    {Fighter, 4, 2, -528, 70}, {Fighter, 4, 1, 768, 90},
    {Fighter, 4, 2, -560, 70}, {Fighter, 4, 1, 800, 90},
};
constexpr ScriptStep Mission24[] = {
    At(1),   Message(230), Ground(2, 0.5, 0.0),
    At(8),   Spawn(FlowerSeed, 4, 0, 40, 35),
    At(9),   Spawn(FlowerSeed, 4, 0, 72, 50),
    At(10),  Spawn(FlowerSeed, 4, 0, 104, 65),
             SpawnAtPlayerX(HeavensRoad, 4, 0, -40, -16), SpawnAtPlayerX(HeavensRoad, 4, 0, 0, -16),
             SpawnAtPlayerX(HeavensRoad, 4, 0, 40, -16),
    At(11),  Spawn(FlowerSeed, 4, 0, 136, 80),
    At(12),  Spawn(FlowerSeed, 4, 0, 168, 95),
    At(13),  Spawn(FlowerSeed, 4, 0, 200, 110),
             SpawnAtPlayerX(HeavensRoad, 4, 0, -40, -16), SpawnAtPlayerX(HeavensRoad, 4, 0, 0, -16),
             SpawnAtPlayerX(HeavensRoad, 4, 0, 40, -16),
    At(17),  SpawnRow(Satellite, 4, 0, -100, 24, 216, 32),
    At(18),  SpawnRow(Satellite, 4, 0, -70, 40, 200, 32),
    At(19),  SpawnRow(Satellite, 4, 0, -100, 24, 216, 32),
    At(20),  Spawn(Bunker, 0, 0, 120, -32), Spawn(Bunker, 0, 0, 72, -32), Spawn(Bunker, 0, 0, 168, -32),
    At(22),  Spawn(SideGiraffe, 4, 1, 216, -16), Spawn(SideGiraffe, 4, 2, 24, -16),
    At(25),  Ground(2, 0.0, 0.0),
    At(26),  SpawnList(FighterPairs),
    At(29),  Ground(2, 0.5, 0.0),
    At(32),  Spawn(DoublePointer, 4, 0, 120, -65), Spawn(Raster, 4, 2, -48, 50), Spawn(Raster, 4, 1, 288, 50),
    Window(38, 39), SpawnAtPlayerX(HeavensRoad, 4, 0, -20, -16), SpawnAtPlayerX(HeavensRoad, 4, 0, 20, -16),
    At(40),  Spawn(GatlingLaser, 4, 1, 216, -32),
             SpawnAtPlayerX(HeavensRoad, 4, 0, -20, -16), SpawnAtPlayerX(HeavensRoad, 4, 0, 20, -16),
             SpawnRow(Satellite, 4, 0, -100, 32, 128, 32),
    At(41),  SpawnRow(Satellite, 4, 0, -100, 48, 144, 32),
    At(45),  Spawn(Satellite, 4, 0, 32, -100), Spawn(Satellite, 4, 0, 64, -100),
    At(47),  Spawn(Satellite, 4, 0, 96, -100), Spawn(Satellite, 4, 0, 128, -100),
    At(50),  Spawn(GatlingLaser, 4, 1, 216, -32), SpawnGrid(SinglePointer, 4, 0, 176, 144, -32, -48, -144, -32),
    At(60),  Spawn(Raster, 4, 0, 130, -32),
    // Six rows, each two at level 4 and four that do not fire.
    At(62),  SpawnRow(Tank35, 4, 2, -16, 16, 48, 32),   SpawnRow(Tank35, 0, 2, -16, -16, -112, -32),
             SpawnRow(Tank35, 4, 2, -48, 16, 48, 32),   SpawnRow(Tank35, 0, 2, -48, -16, -112, -32),
             SpawnRow(Tank35, 4, 2, -80, 16, 48, 32),   SpawnRow(Tank35, 0, 2, -80, -16, -112, -32),
             SpawnRow(Tank35, 4, 2, -112, 16, 48, 32),  SpawnRow(Tank35, 0, 2, -112, -16, -112, -32),
             SpawnRow(Tank35, 4, 2, -144, 16, 48, 32),  SpawnRow(Tank35, 0, 2, -144, -16, -112, -32),
             SpawnRow(Tank35, 4, 2, -176, 16, 48, 32),  SpawnRow(Tank35, 0, 2, -176, -16, -112, -32),
    At(66),  Ground(2, Drift30, Drift30), Boss(FatalFemine, 1, 0),
    At(68),  Ground(2, Drift20, Drift20),
    At(69),  Ground(2, Drift10, Drift10),
    At(70),  Ground(2, Drift05, Drift05),
    At(71),  Ground(2, 0.5, 0.0),
    // FatalFemine down early: a HeavensRoad row every tick, the two sets in turn.
    WindowEvery(82, 131, 2, 1, IfBossDown()), SpawnRow(HeavensRoad, 4, 0, -16, 35, 209, 29),
    WindowEvery(82, 131, 2, 0, IfBossDown()), SpawnRow(HeavensRoad, 4, 0, -16, 20, 194, 29),
    At(135), Ground(2, 1.0, 0.0), Spawn(FunctionMale, 4, 0, 120, 64),
    At(136), Ground(2, 1.5, 0.0),
    At(137), Ground(2, 2.0, 0.0), Spawn(FunctionFemale, 4, 0, 160, 32), Spawn(FunctionFemale, 4, 0, 80, 32),
    At(138), Ground(2, 2.5, 0.0),
    At(139), Ground(2, 3.0, 0.0),
    At(140), Ground(2, 3.5, 0.0),
    At(141), Ground(2, 4.0, 0.0),
    At(143), Spawn(Streamer, 3, 0, 70, -70), Spawn(Streamer, 3, 0, 170, -70),
    At(148), SpawnColumn(Tank35, 4, 6, 120, -16, -240, -32),
             Spawn(Multiplane, 4, 1, 240, -24), Spawn(Multiplane, 4, 2, 0, -24),
    At(157), SpawnGrid(Tank, 4, 6, 32, 64, 32, -16, -240, -32), Spawn(ImperialOrder, 1, 1, 300, 90),
    At(165), Spawn(MalfunctionNeutral, 4, 0, 180, 50),
    At(166), Spawn(MalfunctionNeutral, 4, 0, 60, 50),
    At(180), FadeOut(), Ground(2, 3.0, 0.0),
    At(181), Ground(2, 2.0, 0.0),
    At(182), Ground(2, 1.0, 0.0), BossWarningCutIn(),
    At(182, IfNotDemo()), Message(231),
    At(182, IfDemo()),    Noise(1), Message(244),
    At(184), OverlayOn(),
    At(186), Ground(3, 0.5, 0.0),
    // The KakkaGoddess starts its own song.
    At(190, IfClockFree()), Boss(KakkaGoddess, 1, 0),
    At(192, IfDemo()),    Noise(2), Message(245),
    At(200, IfDemo()),    Cleared(),
    At(200, IfNotDemo()), HoldClock(),
    Resume(), Message(238),
    At(206), Message(239),
    At(214), Message(240),
    At(224), Message(241),
    At(234), Message(242),
    At(244), Message(243),
    At(252), Cleared(),
};

}  // namespace

const StageScript StageScriptMission17 = MakeStageScript(Mission17);
const StageScript StageScriptMission18 = MakeStageScript(Mission18);
const StageScript StageScriptMission19 = MakeStageScript(Mission19);
const StageScript StageScriptMission20 = MakeStageScript(Mission20);
const StageScript StageScriptMission21 = MakeStageScript(Mission21);
const StageScript StageScriptMission22 = MakeStageScript(Mission22);
const StageScript StageScriptMission23 = MakeStageScript(Mission23);
const StageScript StageScriptMission24 = MakeStageScript(Mission24);
