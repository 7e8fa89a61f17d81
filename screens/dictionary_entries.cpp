/*
 * Draws the selected dictionary entry's number and name line, its description and its statistics,
 * reading DictionaryState.entry on each call. Names and description lines come from
 * DictionaryTextOf and are converted from UTF-8 to CP932 by the first draw that needs them, then
 * kept in one static cache for later frames. Statistics come from StatsTable: DictionaryStatBlocks
 * finds the entry's row and turns each block into a label and a UnitWorth by its source, and
 * DrawStatistics lays out one or two blocks in the right-hand panel. Entries without a row in the
 * table get no statistics.
 */
#include "screens/dictionary_entries.h"

#include <string>

#include "core/save_record.h"
#include "engine/bosses.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "screens/dictionary.h"
#include "screens/dictionary_texts.h"
#include "screens/glyph_text.h"

namespace {

// Where a block's worth comes from: an enemy type at its spawn, a wreck or second form as it
// changes in place, or a boss at its spawn.
enum WorthSource : int32_t { FromType, FromForm, FromBoss };

// One block as written in StatsTable; WorthOf reads unit for FromType and FromBoss and form for
// FromForm, and the helpers below leave the field that is not read empty.
struct StatBlockRow {
    const char* label;
    WorthSource source;
    int32_t unit;       // the enemy type or the boss number
    UnitWorth form;     // FromForm only
};

// blocks is how many entries of block are filled, 1 or 2; DictionaryStatBlocks copies exactly that
// many.
struct EntryStats {
    int32_t entry;
    int32_t blocks;
    StatBlockRow block[DictionaryStatBlocksMax];
};

constexpr StatBlockRow Type(int32_t type, const char* label = nullptr) { return {label, FromType, type, {}}; }
// The worth is stored in the row itself, because a wreck or second form is not looked up by type
// or boss number.
constexpr StatBlockRow Form(const UnitWorth& worth, const char* label) { return {label, FromForm, 0, worth}; }
constexpr StatBlockRow Boss(int32_t boss, const char* label = nullptr) { return {label, FromBoss, boss, {}}; }

// The enemies by entry, then the bosses; the entries with two blocks name each.
constexpr EntryStats StatsTable[] = {
    {17, 1, {Type(Satellite)}},
    {18, 1, {Type(Fighter)}},
    {19, 1, {Type(HeavensRoad)}},
    {20, 1, {Type(HeavensFloat)}},
    {21, 1, {Type(Attacker)}},
    {22, 1, {Type(ScatterBomb)}},
    {23, 1, {Type(SphereBeat)}},
    {24, 1, {Type(Raster)}},
    {25, 1, {Type(Vector)}},
    {26, 2, {Type(Multiplane, "通常時"), Form(MultiplaneSecondFormWorth, "半壊時")}},
    {27, 1, {Type(FunctionMale)}},
    {28, 1, {Type(FunctionFemale)}},
    {29, 1, {Type(FluffSeed)}},
    {30, 1, {Type(GrownSeed)}},
    {31, 1, {Type(AlseaFocal)}},
    {32, 1, {Type(ImperialOrder)}},
    {33, 1, {Type(Streamer)}},
    {34, 1, {Type(GatlingLaser)}},
    {35, 2, {Type(MalfunctionNeutral, "本体"), Type(MalfunctionNeutralPart, "左右パーツ")}},
    {36, 2, {Type(FermOrca, "通常時"), Form(FermOrcaSecondFormWorth, "半壊時")}},
    {37, 1, {Type(LongLongAngela)}},
    {38, 1, {Type(FreightEdda)}},
    {39, 2, {Type(Tank, "砲台"), Form(TankWreckOfTank, "本体")}},
    {40, 2, {Type(Tank35, "砲台"), Form(TankWreckOfTank35, "本体")}},
    {41, 1, {Type(CyberDiver)}},
    {42, 2, {Type(SinglePointer, "砲台"), Form(SinglePointerWreckWorth, "本体")}},
    {43, 1, {Type(DoublePointer)}},
    {44, 1, {Type(QuadPointer)}},
    {45, 1, {Type(LaserArtillery)}},
    {46, 1, {Type(ArkCommand)}},
    {47, 2, {Type(ArkSoldier, "本体"), Type(ArkSoldierTurret, "左右砲台")}},
    {48, 1, {Type(SideGiraffe)}},
    {49, 1, {Type(FlowerSeed)}},
    {50, 1, {Type(Bunker)}},
    {51, 1, {Type(Station)}},
    {52, 2, {Type(Dogaku, "中央砲塔"), Type(DogakuPod, "左右パーツ")}},
    {53, 1, {Type(RootBlocks)}},
    {54, 2, {Type(PeaceMaker, "本体"), Type(PeaceMakerOption, "左右ビット")}},
    {55, 2, {Type(PeaceBringer, "本体"), Type(PeaceBringerOption, "左右ビット")}},
    {56, 1, {Boss(Surprise)}},
    {57, 2, {Boss(TyrantZero, "本体"), Type(TyrantZeroArm, "左右パーツ")}},
    {58, 1, {Boss(Octroopers)}},
    {59, 2, {Boss(Reileta, "本体"), Type(ReiletaShell, "砲弾")}},
    {60, 1, {Boss(BreakDraft)}},
    {61, 1, {Boss(ProtoBeat)}},
    {63, 2, {Boss(FatalFemine, "本体"), Type(FemineBit, "フェミンビット")}},
    {64, 1, {Boss(KakkaGoddess)}},
};

// The final return is reached only if source holds a value outside the enum, and it gives a
// default UnitWorth.
UnitWorth WorthOf(const StatBlockRow& row) {
    switch (row.source) {
        case FromType: return SpawnWorth(row.unit);
        case FromForm: return row.form;
        case FromBoss: return BossSpawnWorth(row.unit);
    }
    return {};
}

// The texts as the game draws them, converted once.
struct EntryTextsCp932 {
    // Set only after every text has been converted, so each later ConvertTexts call returns at
    // once.
    bool converted = false;
    std::string names[DictionaryEntryCount];
    std::string lines[DictionaryEntryCount][DictionaryLinesMax];
    std::string scoreLabel;
};
EntryTextsCp932 Cp932;

// A null name leaves that name empty, and each entry's lines stop at its first null pointer;
// DrawDictionaryText depends on this by stopping at the first empty line.
void ConvertTexts() {
    if (Cp932.converted) return;
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        const DictionaryTextRow& row = DictionaryTextOf(entry);
        if (row.name != nullptr) Cp932.names[entry] = Cp932FromUtf8(row.name);
        for (int32_t i = 0; i < DictionaryLinesMax && row.lines[i] != nullptr; i++) {
            Cp932.lines[entry][i] = Cp932FromUtf8(row.lines[i]);
        }
    }
    Cp932.scoreLabel = Cp932FromUtf8("素点:");
    Cp932.converted = true;
}

bool IsEntry(int32_t entry) { return entry >= 0 && entry < DictionaryEntryCount; }

uint32_t White() { return GraphicsMakeColor(255, 255, 255); }

// The three lines of a block from (x, y), 24 pixels apart.
void DrawWorth(const UnitWorth& worth, int32_t x, int32_t y) {
    // Example: hp 30, baseScore 100, rasTimer 5 and rasFull 20 give "HP:30", the converted score
    // label followed by 100, and "RAS:5/20".
    const std::string hp = "HP:" + std::to_string(worth.hp);
    const std::string score = Cp932.scoreLabel + std::to_string(worth.baseScore);
    const std::string ras = "RAS:" + std::to_string(worth.rasTimer) + "/" + std::to_string(worth.rasFull);
    TextDraw(x, y, hp.c_str(), White(), 0);
    TextDraw(x, y + 24, score.c_str(), White(), 0);
    TextDraw(x, y + 48, ras.c_str(), White(), 0);
}

// The x of a block's lines: most stand at 440 under their label; a few entries set theirs
// further left to keep long numbers inside the panel.
int32_t BlockLinesX(int32_t entry, int32_t block, int32_t blocks) {
    // Example: entry 56 with one block gives 432, any other single block 424; both blocks of entry
    // 57 give 432; entry 59 gives 424 for its first block and 440 for its second.
    if (blocks == 1) return entry == 56 ? 432 : 424;
    if (entry == 57) return 432;
    if (entry == 59 && block == 0) return 424;
    return 440;
}

void DrawStatistics(int32_t entry) {
    DictionaryStatBlock blocks[DictionaryStatBlocksMax];
    const int32_t count = DictionaryStatBlocks(entry, blocks);
    if (count == 1) {
        DrawWorth(blocks[0].worth, BlockLinesX(entry, 0, 1), 72);
        return;
    }
    for (int32_t b = 0; b < count; b++) {
        const int32_t top = 72 + 96 * b;
        const std::string label = Cp932FromUtf8(blocks[b].label);
        TextDraw(424, top, label.c_str(), White(), 0);
        DrawWorth(blocks[b].worth, BlockLinesX(entry, b, count), top + 24);
    }
}

}  // namespace

int32_t DictionaryStatBlocks(int32_t entry, DictionaryStatBlock blocks[DictionaryStatBlocksMax]) {
    for (const EntryStats& stats : StatsTable) {
        if (stats.entry != entry) continue;
        // Only the first row that matches the entry is used.
        for (int32_t b = 0; b < stats.blocks; b++) blocks[b] = {stats.block[b].label, WorthOf(stats.block[b])};
        return stats.blocks;
    }
    // Zero when no row matches, and blocks is left untouched.
    return 0;
}

void DrawDictionaryName() {
    const int32_t entry = DictionaryState.entry;
    if (!IsEntry(entry)) return;
    ConvertTexts();
    DrawGlyphText("NO.", 20, 24);
    // The glyph of digit d is 26 + d.
    if (entry >= 10) DrawGlyph(26 + entry / 10, 44, 24);
    DrawGlyph(26 + entry % 10, 52, 24);
    // A locked entry shows its number followed by question marks, and its name is never drawn.
    if (!DictionaryEntryUnlocked(entry)) {
        DrawGlyphText(":?????", 60, 24);
        return;
    }
    if (!Cp932.names[entry].empty()) TextDraw(128, 36, Cp932.names[entry].c_str(), White(), 0);
}

void DrawDictionaryText() {
    const int32_t entry = DictionaryState.entry;
    if (!IsEntry(entry)) return;
    ConvertTexts();
    for (int32_t i = 0; i < DictionaryLinesMax; i++) {
        const std::string& line = Cp932.lines[entry][i];
        // The first empty line ends the description, because ConvertTexts leaves every slot after
        // the first null line empty.
        if (line.empty()) break;
        TextDraw(DictionaryLineLeft, 296 + 32 * i, line.c_str(), White(), 0);
    }
    DrawStatistics(entry);
}
