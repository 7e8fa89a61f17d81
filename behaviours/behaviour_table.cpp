/*
 * Maps each enemy type number to the function that updates a unit of that type, and picks the
 * per-frame update of the active boss from BossBody.type. The table is indexed directly by type
 * number, and entry 0 is null. Types 3, 9 and 22 reuse the function of the type just before them,
 * so that function serves both the live unit and its wreck or variant. RunBossBehaviour does not
 * use the table: bosses are chosen by a switch, so adding a boss means adding both a case and its
 * update function.
 */
#include "behaviours/behaviour_table.h"

#include <cassert>

#include "behaviours/behaviours.h"
#include "behaviours/bosses.h"
#include "engine/bosses.h"

// Types 3, 9 and 22 share the function of the type they come from; only the first type fires.
const EnemyBehaviour EnemyBehaviourTable[EnemyTypeCount] = {
    nullptr,
    UpdateSatellite,              // 1
    UpdateTank,                   // 2
    UpdateTank,                   // 3 TankWreck
    UpdateRaster,                 // 4
    UpdateFreightEdda,            // 5
    UpdateHeavensRoad,            // 6
    UpdateFighter,                // 7
    UpdateSinglePointer,          // 8
    UpdateSinglePointer,          // 9 SinglePointerWreck
    UpdateLongLongAngela,         // 10
    UpdateArkCommand,             // 11
    UpdateRootBlocks,             // 12
    UpdateMultiplane,             // 13
    UpdateMultiplaneSecondForm,   // 14
    UpdateFunctionMale,           // 15
    UpdateFunctionFemale,         // 16
    UpdateFluffSeed,              // 17
    UpdateDoublePointer,          // 18
    UpdateHeavensFloat,           // 19
    UpdateQuadPointer,            // 20
    UpdateTank35,                 // 21
    UpdateTank35,                 // 22 Tank35Wreck
    UpdateAttacker,               // 23
    UpdateArkSoldier,             // 24
    UpdateArkSoldierTurret,       // 25
    UpdateCyberDiver,             // 26
    UpdateMalfunctionNeutral,     // 27
    UpdateMalfunctionNeutralPart, // 28
    UpdateScatterBomb,            // 29
    UpdateGrownSeed,              // 30
    UpdateStation,                // 31
    UpdateTyrantZeroArm,          // 32
    UpdateTyrantZeroBlock,        // 33
    UpdateSphereBeat,             // 34
    UpdateAlseaFocal,             // 35
    UpdateFermOrca,               // 36
    UpdateFermOrcaSecondForm,     // 37
    UpdateSideGiraffe,            // 38
    UpdateFlowerSeed,             // 39
    UpdateBunker,                 // 40
    UpdateVector,                 // 41
    UpdateLaserArtillery,         // 42
    UpdateGatlingLaser,           // 43
    UpdateFemineBit,              // 44
    UpdateImperialOrder,          // 45
    UpdateStreamer,               // 46
    UpdateDogaku,                 // 47
    UpdateDogakuPod,              // 48
    UpdateDogakuOrb,              // 49
    UpdateReiletaShell,           // 50
    UpdatePeaceMaker,             // 51
    UpdatePeaceMakerOption,       // 52
    UpdatePeaceBringer,           // 53
    UpdatePeaceBringerOption,     // 54
};

// Runs exactly one boss update per call, chosen only by BossBody.type. The boss's phase, clock and
// fire all live inside the chosen function, so this call adds no state of its own.
void RunBossBehaviour() {
    switch (BossBody.type) {
        case TyrantZero:
            UpdateTyrantZero();
            break;
        case Octroopers:
            UpdateOctroopers();
            break;
        case FatalFemine:
            UpdateFatalFemine();
            break;
        case KakkaGoddess:
            UpdateKakkaGoddess();
            break;
        case Surprise:
            UpdateSurprise();
            break;
        case Reileta:
            UpdateReileta();
            break;
        case BreakDraft:
            UpdateBreakDraft();
            break;
        case ProtoBeat:
            UpdateProtoBeat();
            break;
        // An unlisted boss type trips the assert in debug builds. With NDEBUG defined the assert
        // compiles away, and such a boss simply does nothing each frame.
        default:
            assert(false && "boss number without a behaviour");
            break;
    }
}
