// The pictures of the dictionary's entries: a portrait for each character, the ship for each
// type, and each enemy and boss composed from its own tiles as it is met in play.
#include "core/pictures.h"
#include "core/save_record.h"
#include "engine/angles.h"
#include "engine/bosses.h"
#include "platform/graphics.h"
#include "screens/dictionary.h"
#include "screens/dictionary_entries.h"
#include "screens/screen_pictures.h"

namespace {

enum PictureSheet : int32_t { Face, FaceB, Small, Medium, Large, MenuType, BossFirst, BossSecond };

constexpr int32_t FaceCount = 48;
constexpr int32_t FaceBCount = 21;
constexpr int32_t MenuTypeCount = 6;

struct PictureHandles {
    int32_t face[FaceCount];
    int32_t faceB[FaceBCount];
    int32_t small[EnemyPicturesSmallCount];
    int32_t medium[EnemyPicturesMediumCount];
    int32_t large[EnemyPicturesLargeCount];
    int32_t menuType[MenuTypeCount];
    int32_t boss[LastBossNumber + 1][BossPictureFiles][BossPictureTiles];
};
PictureHandles Pictures;

// One tile of a sheet at a screen point (its centre), turned by quarter turns clockwise.
struct PicturePiece {
    PictureSheet sheet;
    int32_t tile;
    int32_t x, y;
    int32_t quarterTurns;
};

constexpr PicturePiece F(int32_t tile) { return {Face, tile, 224, 176, 0}; }
constexpr PicturePiece FB(int32_t tile) { return {FaceB, tile, 224, 176, 0}; }
constexpr PicturePiece Ship(int32_t tile) { return {MenuType, tile, 224, 176, 0}; }
constexpr PicturePiece S(int32_t tile, int32_t x, int32_t y, int32_t turns = 0) { return {Small, tile, x, y, turns}; }
constexpr PicturePiece M(int32_t tile, int32_t x, int32_t y) { return {Medium, tile, x, y, 0}; }
constexpr PicturePiece L(int32_t tile, int32_t x, int32_t y) { return {Large, tile, x, y, 0}; }
constexpr PicturePiece B1(int32_t tile, int32_t x, int32_t y) { return {BossFirst, tile, x, y, 0}; }
constexpr PicturePiece B2(int32_t tile, int32_t x, int32_t y) { return {BossSecond, tile, x, y, 0}; }

// Drawn in order, back to front. The panel's centre is (224, 176); it shows x 32 to 416 and
// y 64 to 288.
constexpr PicturePiece Trainee[] = {F(42)};
constexpr PicturePiece NoviceInstructor[] = {FB(0)};
constexpr PicturePiece MiddleInstructor[] = {FB(14)};
constexpr PicturePiece Commander[] = {FB(7)};
constexpr PicturePiece Pell[] = {F(4)};
constexpr PicturePiece Orin[] = {F(8)};
constexpr PicturePiece DummySystem[] = {F(43)};
constexpr PicturePiece SurpriseOfficer[] = {F(24)};
constexpr PicturePiece TyrantGeneral[] = {F(26)};
constexpr PicturePiece TestPilot[] = {F(32)};
constexpr PicturePiece ReiletaGeneral[] = {F(28)};
constexpr PicturePiece ReiletaAi[] = {F(31)};
constexpr PicturePiece BreakDraftPilot[] = {F(34)};
constexpr PicturePiece DamagedRecord[] = {F(36)};
constexpr PicturePiece Deserter[] = {F(37)};
constexpr PicturePiece ATypeShip[] = {Ship(0)};
constexpr PicturePiece BTypeShip[] = {Ship(3)};

// Three satellites in a V, rotors turning.
constexpr PicturePiece Satellites[] = {S(1, 128, 208), S(5, 128, 208), S(0, 224, 144), S(3, 224, 144),
                                       S(2, 320, 208), S(7, 320, 208)};
constexpr PicturePiece Fighters[] = {S(12, 80, 176), S(13, 152, 176), S(14, 224, 176), S(15, 296, 176),
                                     S(16, 368, 176)};
// A line of five diving in from the upper left.
constexpr PicturePiece HeavensRoads[] = {S(44, 96, 96), S(44, 160, 136), S(40, 224, 176), S(42, 288, 216),
                                         S(42, 352, 256)};
// Each float: the hull below, the dome above and the gun under the dome.
constexpr PicturePiece HeavensFloats[] = {
    S(50, 128, 152), S(18, 128, 140), S(39, 128, 146), S(50, 224, 200), S(18, 224, 188),
    S(39, 224, 194), S(50, 320, 152), S(18, 320, 140), S(39, 320, 146)};
// Each attacker: the body turned towards the player and its rotor.
constexpr PicturePiece Attackers[] = {S(54, 128, 172), S(60, 128, 184), S(52, 224, 140), S(60, 224, 152),
                                      S(56, 320, 172), S(60, 320, 184)};
constexpr PicturePiece ScatterBombs[] = {S(76, 160, 144), S(77, 288, 208)};
constexpr PicturePiece SphereBeats[] = {S(90, 112, 208), S(92, 224, 144), S(94, 336, 208)};
constexpr PicturePiece Rasters[] = {M(0, 224, 176)};
constexpr PicturePiece Vectors[] = {M(37, 128, 176), M(38, 320, 176)};
// Whole on the left, its second form on the right.
constexpr PicturePiece Multiplanes[] = {M(3, 136, 176), M(4, 312, 176)};
// Folded on the left, opened on the right.
constexpr PicturePiece FunctionMales[] = {M(15, 128, 176), M(13, 320, 176)};
constexpr PicturePiece FunctionFemales[] = {M(16, 128, 176), M(14, 320, 176)};
constexpr PicturePiece FluffSeeds[] = {M(22, 224, 176), M(23, 176, 176), M(24, 272, 176)};
constexpr PicturePiece GrownSeeds[] = {M(22, 224, 176), S(80, 308, 176), S(84, 140, 176)};
constexpr PicturePiece AlseaFocals[] = {M(31, 224, 176), M(30, 224, 176), S(88, 244, 176)};
constexpr PicturePiece ImperialOrders[] = {M(42, 224, 184), S(60, 168, 146), S(60, 280, 146)};
// Heading down: the firing point ahead of it, the two rotor pods behind.
constexpr PicturePiece Streamers[] = {S(98, 224, 176), S(88, 224, 208), S(99, 184, 154),
                                      S(99, 264, 152), S(60, 184, 146), S(60, 264, 144)};
constexpr PicturePiece GatlingLasers[] = {M(39, 224, 176), S(88, 272, 144), S(88, 272, 208)};
// The core between its two parts, their jets firing.
constexpr PicturePiece MalfunctionNeutrals[] = {M(27, 96, 192),  S(74, 96, 144), M(27, 352, 192),
                                                S(74, 352, 144), M(28, 224, 176)};
constexpr PicturePiece FermOrcas[] = {L(4, 224, 176)};
constexpr PicturePiece LongLongAngelas[] = {L(0, 104, 176), L(1, 344, 176)};
// The freighter with two fighters as its escort.
constexpr PicturePiece FreightEddas[] = {M(9, 224, 160), S(12, 112, 232), S(12, 336, 232)};
// Two tanks with their turrets and guns on the left, the hull one leaves on the right.
constexpr PicturePiece Tanks[] = {S(26, 112, 136), S(28, 112, 136), S(39, 112, 148), S(26, 176, 216),
                                  S(28, 176, 216), S(39, 176, 228), S(27, 320, 176)};
constexpr PicturePiece Tank35s[] = {S(68, 112, 136), S(28, 112, 136), S(39, 112, 148), S(68, 176, 216),
                                    S(28, 176, 216), S(39, 176, 228), S(69, 320, 176)};
// Surfacing on the left with its wake, underway on the right.
constexpr PicturePiece CyberDivers[] = {S(73, 144, 160), S(71, 144, 228), S(73, 304, 160), S(72, 304, 228)};
// A live battery on the left (base and turret), its base alone on the right.
constexpr PicturePiece SinglePointers[] = {S(30, 144, 176), S(35, 144, 170), S(30, 304, 176)};
constexpr PicturePiece DoublePointers[] = {M(25, 224, 176), S(47, 224, 236), S(47, 182, 218)};
constexpr PicturePiece QuadPointers[] = {M(26, 224, 176), S(49, 164, 200), S(49, 224, 236), S(49, 284, 200),
                                         S(48, 164, 168), S(48, 224, 204), S(48, 284, 168),
                                         S(47, 184, 130), S(47, 264, 130)};
constexpr PicturePiece LaserArtilleries[] = {M(41, 128, 176), M(41, 320, 176)};
constexpr PicturePiece ArkCommands[] = {M(7, 224, 176)};
// The carrier and the two turrets that ride beside it.
constexpr PicturePiece ArkSoldiers[] = {M(5, 224, 176), S(33, 128, 176), S(33, 320, 176)};
// The pair at the two sides, their necks stretched in towards each other.
constexpr PicturePiece SideGiraffes[] = {M(33, 176, 144), M(32, 88, 144), M(33, 272, 208), M(32, 360, 208)};
// On the left a flower dropping onto its seed, on the right one open with its petals out.
constexpr PicturePiece FlowerSeeds[] = {S(96, 136, 216),    M(35, 136, 120),    S(95, 136, 120, 0),
                                        S(95, 136, 120, 1), S(95, 136, 120, 2), S(95, 136, 120, 3),
                                        M(35, 296, 176),    S(95, 280, 160, 0), S(95, 312, 160, 1),
                                        S(95, 312, 192, 2), S(95, 280, 192, 3)};
constexpr PicturePiece Bunkers[] = {M(34, 128, 176), M(34, 320, 176)};
// The station's deck with its three turrets, each with its orbs.
constexpr PicturePiece Stations[] = {
    L(2, 224, 184), M(29, 284, 192), S(88, 310, 192), M(29, 194, 244), S(88, 182, 266),
    M(29, 194, 140), S(88, 182, 118)};
constexpr PicturePiece Dogakus[] = {L(6, 224, 176), L(7, 58, 176), L(7, 390, 176)};
constexpr PicturePiece RootBlocksPicture[] = {M(17, 136, 176), M(18, 136, 176), M(17, 312, 176)};
// Each prototype with its two bits and its flame.
constexpr PicturePiece PeaceMakers[] = {S(102, 224, 176), S(111, 224, 176), S(108, 176, 200), S(108, 272, 200)};
constexpr PicturePiece PeaceBringers[] = {S(105, 224, 176), S(111, 224, 176), S(109, 176, 200),
                                          S(110, 272, 200)};

// The bosses, from their own pictures.
constexpr PicturePiece SurprisePicture[] = {S(60, 176, 144), S(60, 272, 144), S(60, 176, 256), S(60, 272, 256),
                                            B1(0, 224, 176)};
constexpr PicturePiece TyrantZeroPicture[] = {B1(0, 224, 176), B2(0, 80, 176),  B2(0, 368, 176),
                                              B2(3, 160, 150), B2(3, 288, 150)};
// The kite over the tank that tows it.
constexpr PicturePiece OctroopersPicture[] = {B2(0, 288, 200), S(97, 150, 129), S(97, 180, 146), S(97, 210, 163),
                                              B1(0, 120, 112), B1(2, 120, 112)};
// The battleship's bow; the rest of the hull runs on below the panel.
constexpr PicturePiece ReiletaPicture[] = {B1(0, 224, 272)};
constexpr PicturePiece BreakDraftPicture[] = {B1(0, 224, 176), B2(0, 224, 176)};
// The hornet form, its two stings beside it; the whole stands within the panel's height.
constexpr PicturePiece ProtoBeatPicture[] = {B1(2, 224, 158), B1(4, 224, 158), B1(5, 224, 158), B1(6, 224, 158),
                                             B1(3, 224, 158), B1(7, 224, 158), B2(0, 96, 174), B2(0, 352, 174)};
// The body with its two bits below and two small escorts above, within the panel's height.
constexpr PicturePiece FatalFeminePicture[] = {B2(0, 96, 208), B2(0, 352, 208), B1(0, 224, 160),
                                               S(9, 96, 88),   S(9, 352, 88)};
// The goddess in her first form: wings, the main body, skirt, torso, head, arms and upper wings.
constexpr PicturePiece KakkaGoddessPicture[] = {
    B2(0, 364, 262), B2(2, 84, 262), B1(0, 224, 176), B2(13, 224, 218), B2(12, 224, 166),
    B2(10, 224, 120), B2(4, 388, 202), B2(6, 60, 202), B2(8, 380, 118), B2(9, 68, 118)};

struct EntryPicture {
    int32_t boss;  // the boss whose pictures BossFirst and BossSecond mean; 0 for none
    const PicturePiece* pieces;
    int32_t count;
};

template <int32_t N>
constexpr EntryPicture Of(const PicturePiece (&pieces)[N], int32_t boss = 0) {
    return {boss, pieces, N};
}
constexpr EntryPicture Nothing = {0, nullptr, 0};

constexpr EntryPicture EntryPictures[DictionaryEntryCount] = {
    Of(Trainee), Of(NoviceInstructor), Of(MiddleInstructor), Of(Commander), Of(Pell), Of(Orin),
    Of(DummySystem), Of(SurpriseOfficer), Of(TyrantGeneral), Of(TestPilot), Of(ReiletaGeneral), Of(ReiletaAi),
    Of(BreakDraftPilot), Of(DamagedRecord), Of(Deserter), Of(ATypeShip), Of(BTypeShip),
    Of(Satellites), Of(Fighters), Of(HeavensRoads), Of(HeavensFloats), Of(Attackers), Of(ScatterBombs),
    Of(SphereBeats), Of(Rasters), Of(Vectors), Of(Multiplanes), Of(FunctionMales), Of(FunctionFemales),
    Of(FluffSeeds), Of(GrownSeeds), Of(AlseaFocals), Of(ImperialOrders), Of(Streamers), Of(GatlingLasers),
    Of(MalfunctionNeutrals), Of(FermOrcas), Of(LongLongAngelas), Of(FreightEddas), Of(Tanks), Of(Tank35s),
    Of(CyberDivers), Of(SinglePointers), Of(DoublePointers), Of(QuadPointers), Of(LaserArtilleries),
    Of(ArkCommands), Of(ArkSoldiers), Of(SideGiraffes), Of(FlowerSeeds), Of(Bunkers), Of(Stations),
    Of(Dogakus), Of(RootBlocksPicture), Of(PeaceMakers), Of(PeaceBringers),
    Of(SurprisePicture, Surprise), Of(TyrantZeroPicture, TyrantZero), Of(OctroopersPicture, Octroopers),
    Of(ReiletaPicture, Reileta), Of(BreakDraftPicture, BreakDraft), Of(ProtoBeatPicture, ProtoBeat),
    Nothing, Of(FatalFeminePicture, FatalFemine), Of(KakkaGoddessPicture, KakkaGoddess), Nothing,
    Nothing, Nothing, Nothing, Nothing, Nothing, Nothing,
};

// The handle of a piece, or -1 when it names a tile its sheet does not have.
int32_t HandleOf(const PicturePiece& piece, int32_t boss) {
    auto pick = [&](const int32_t* handles, int32_t count) {
        return piece.tile >= 0 && piece.tile < count ? handles[piece.tile] : -1;
    };
    switch (piece.sheet) {
        case Face: return pick(Pictures.face, FaceCount);
        case FaceB: return pick(Pictures.faceB, FaceBCount);
        case Small: return pick(Pictures.small, EnemyPicturesSmallCount);
        case Medium: return pick(Pictures.medium, EnemyPicturesMediumCount);
        case Large: return pick(Pictures.large, EnemyPicturesLargeCount);
        case MenuType: return pick(Pictures.menuType, MenuTypeCount);
        case BossFirst: return pick(Pictures.boss[boss][0], BossPictureTiles);
        case BossSecond: return pick(Pictures.boss[boss][1], BossPictureTiles);
    }
    return -1;
}

}  // namespace

void LoadDictionaryEntryPictures() {
    LoadPictureTiles(PictureFaceb, Pictures.faceB);
    LoadPictureTiles(PictureFace, Pictures.face);
    LoadPictureTiles(PictureEnemys, Pictures.small);
    LoadPictureTiles(PictureEnemym, Pictures.medium);
    LoadPictureTiles(PictureEnemyl, Pictures.large);
    LoadPictureTiles(PictureMenutype, Pictures.menuType);
    for (int32_t boss = FirstBossNumber; boss <= LastBossNumber; boss++) {
        for (auto& file : Pictures.boss[boss]) {
            for (int32_t& handle : file) handle = -1;
        }
        LoadBossPictureFiles(boss, Pictures.boss[boss]);
    }
}

void ReleaseDictionaryEntryPictures() {
    DeleteScreenPictures(Pictures.face);
    DeleteScreenPictures(Pictures.faceB);
    DeleteScreenPictures(Pictures.small);
    DeleteScreenPictures(Pictures.medium);
    DeleteScreenPictures(Pictures.large);
    DeleteScreenPictures(Pictures.menuType);
    for (auto& boss : Pictures.boss) {
        for (auto& file : boss) DeleteScreenPictures(file);
    }
}

void DrawDictionaryPicture() {
    const int32_t entry = DictionaryState.entry;
    if (entry < 0 || entry >= DictionaryEntryCount) return;
    const EntryPicture& picture = EntryPictures[entry];
    for (int32_t i = 0; i < picture.count; i++) {
        const PicturePiece& piece = picture.pieces[i];
        GraphicsDrawScaledRotated(piece.x, piece.y, 2.0, piece.quarterTurns * QuarterTurn, HandleOf(piece, picture.boss),
                                  1, 0);
    }
}
