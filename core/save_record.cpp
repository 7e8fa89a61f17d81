#include "core/save_record.h"

#include <cstring>

#include "core/data_file.h"

SaveRecord SaveData;
int32_t DictionarySessionFlags[DictionaryEntryCount];

namespace {

constexpr const char* SaveRecordPath = "save.dat";

// Byte offsets of the fields in save.dat.
constexpr int32_t MissionBestAt = 0;
constexpr int32_t RankingScoreAt = 96;
constexpr int32_t RankingStageAt = 136;
constexpr int32_t RankingNameAt = 146;
constexpr int32_t RankingShipAt = 186;
constexpr int32_t FullScreenAt = 196;
constexpr int32_t DictionarySeenAt = 197;
constexpr int32_t MessageWaitAt = 269;
constexpr int32_t PlainTextAt = 270;
constexpr int32_t ReservedAt = 271;
static_assert(RankingScoreAt == MissionBestAt + 4 * MissionCount);
static_assert(RankingStageAt == RankingScoreAt + 4 * RankingRows);
static_assert(RankingNameAt == RankingStageAt + RankingRows);
static_assert(RankingShipAt == RankingNameAt + 4 * RankingRows);
static_assert(FullScreenAt == RankingShipAt + RankingRows);
static_assert(MessageWaitAt == DictionarySeenAt + DictionaryEntryCount);
static_assert(ReservedAt + 1 == SaveRecordSize);
static_assert(sizeof(SaveRecord) == SaveRecordSize);

// The nine labels of RankingStageLabels and the two ships.
constexpr uint8_t RankingStageLabelCount = 9;
constexpr uint8_t ShipTypeCount = 2;

// The ranking a fresh installation shows, and the gentler one an erase puts back.
struct DefaultRankingRow {
    char name[4];
    uint8_t stage;
    uint8_t ship;
    int32_t loadScore;
    int32_t eraseScore;
};
constexpr DefaultRankingRow DefaultRanking[RankingRows] = {
    {"QUO", 4, 0, 1000000, 300000},
    {"ZEB", 2, 1, 300000, 90000},
    {"VOX", 2, 0, 270000, 80000},
    {"JUN", 2, 0, 240000, 70000},
    {"PIM", 1, 1, 210000, 60000},
    {"LUT", 1, 0, 180000, 50000},
    {"FAW", 1, 1, 150000, 40000},
    {"NIB", 0, 0, 120000, 30000},
    {"TEW", 0, 1, 90000, 20000},
    {"RQ7", 0, 1, 60000, 10000},
};

// The entries open from the start: the training staff and the player's two ships.
constexpr int32_t StarterEntries[] = {0, 1, 2, 3, 15, 16};

// Enemy types and boss codes (100 + boss number) that open a dictionary entry when destroyed.
struct DictionaryCode {
    int32_t code;
    int32_t entry;
};
constexpr DictionaryCode DictionaryCodes[] = {
    {1, 17},   {7, 18},   {6, 19},   {19, 20},  {23, 21},  {29, 22},  {34, 23},  {4, 24},   {41, 25},
    {13, 26},  {15, 27},  {16, 28},  {17, 29},  {30, 30},  {35, 31},  {45, 32},  {46, 33},  {43, 34},
    {27, 35},  {36, 36},  {10, 37},  {5, 38},   {2, 39},   {21, 40},  {26, 41},  {8, 42},   {18, 43},
    {20, 44},  {42, 45},  {11, 46},  {24, 47},  {38, 48},  {39, 49},  {40, 50},  {31, 51},  {47, 52},
    {12, 53},  {51, 54},  {53, 55},
    {106, 56}, {102, 57}, {103, 58}, {107, 59}, {108, 60}, {109, 61},
    {104, 63}, {105, 64},
};

// One loop per field: GCC 12 from -O1 on wrongly drops the whole call when one loop stores into
// the record's int and byte arrays together (its induction variables hide the record from the
// mod/ref analysis).
void FillRanking(SaveRecord& record, bool erase) {
    for (int32_t row = 0; row < RankingRows; row++) {
        record.rankingScore[row] = erase ? DefaultRanking[row].eraseScore : DefaultRanking[row].loadScore;
    }
    for (int32_t row = 0; row < RankingRows; row++) record.rankingStage[row] = DefaultRanking[row].stage;
    for (int32_t row = 0; row < RankingRows; row++) std::memcpy(record.rankingName[row], DefaultRanking[row].name, 4);
    for (int32_t row = 0; row < RankingRows; row++) record.rankingShip[row] = DefaultRanking[row].ship;
}

void FillLoadDefaults(SaveRecord& record) {
    record = SaveRecord{};
    for (int32_t& best : record.missionBest) best = -1;
    FillRanking(record, false);
    for (int32_t entry : StarterEntries) record.dictionarySeen[entry] = 1;
}

// A value outside its field's domain is damage (the game never writes one): it takes its load
// default, field by field, so that it is neither shown nor written back. A ranking label, ship or
// name out of range would index past the screens' tables; a best below -1 or a negative score
// would show as garbage; an option byte above 1 or a dictionary flag other than 0 or 1 would
// stay so for good (a flag of 2 is never open and never merged, and an erase keeps the last
// eight as they are).
void RepairOutOfDomain(SaveRecord& record) {
    SaveRecord fresh;
    FillLoadDefaults(fresh);
    for (int32_t i = 0; i < MissionCount; i++) {
        if (record.missionBest[i] < -1) record.missionBest[i] = fresh.missionBest[i];
    }
    for (int32_t row = 0; row < RankingRows; row++) {
        if (record.rankingScore[row] < 0) record.rankingScore[row] = fresh.rankingScore[row];
        if (record.rankingStage[row] >= RankingStageLabelCount) record.rankingStage[row] = fresh.rankingStage[row];
        if (record.rankingShip[row] >= ShipTypeCount) record.rankingShip[row] = fresh.rankingShip[row];
        if (std::memchr(record.rankingName[row], 0, 4) == nullptr) {
            std::memcpy(record.rankingName[row], fresh.rankingName[row], 4);
        }
    }
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        if (record.dictionarySeen[entry] > 1) record.dictionarySeen[entry] = fresh.dictionarySeen[entry];
    }
    if (record.fullScreen > 1) record.fullScreen = fresh.fullScreen;
    if (record.messageWait > 1) record.messageWait = fresh.messageWait;
    if (record.plainText > 1) record.plainText = fresh.plainText;
}

}  // namespace

void EncodeSaveRecord(const SaveRecord& record, uint8_t out[SaveRecordSize]) {
    for (int32_t i = 0; i < MissionCount; i++) PutInt32(out + MissionBestAt + 4 * i, record.missionBest[i]);
    for (int32_t row = 0; row < RankingRows; row++) {
        PutInt32(out + RankingScoreAt + 4 * row, record.rankingScore[row]);
        out[RankingStageAt + row] = record.rankingStage[row];
        std::memcpy(out + RankingNameAt + 4 * row, record.rankingName[row], 4);
        out[RankingShipAt + row] = record.rankingShip[row];
    }
    out[FullScreenAt] = record.fullScreen;
    std::memcpy(out + DictionarySeenAt, record.dictionarySeen, DictionaryEntryCount);
    out[MessageWaitAt] = record.messageWait;
    out[PlainTextAt] = record.plainText;
    out[ReservedAt] = record.reserved;
}

void DecodeSaveRecord(const uint8_t* bytes, int32_t size, SaveRecord& record) {
    // The bytes the file does not cover keep what the record holds.
    uint8_t image[SaveRecordSize];
    EncodeSaveRecord(record, image);
    if (size > SaveRecordSize) size = SaveRecordSize;
    if (size > 0) std::memcpy(image, bytes, static_cast<size_t>(size));

    for (int32_t i = 0; i < MissionCount; i++) record.missionBest[i] = GetInt32(image + MissionBestAt + 4 * i);
    for (int32_t row = 0; row < RankingRows; row++) {
        record.rankingScore[row] = GetInt32(image + RankingScoreAt + 4 * row);
        record.rankingStage[row] = image[RankingStageAt + row];
        std::memcpy(record.rankingName[row], image + RankingNameAt + 4 * row, 4);
        record.rankingShip[row] = image[RankingShipAt + row];
    }
    record.fullScreen = image[FullScreenAt];
    std::memcpy(record.dictionarySeen, image + DictionarySeenAt, DictionaryEntryCount);
    record.messageWait = image[MessageWaitAt];
    record.plainText = image[PlainTextAt];
    record.reserved = image[ReservedAt];
}

void LoadSaveRecord() {
    uint8_t bytes[SaveRecordSize];
    int32_t size = ReadDataFile(SaveRecordPath, bytes, SaveRecordSize);
    if (size < 0) {
        FillLoadDefaults(SaveData);
        return;
    }
    // A short file fills only the bytes it has; the rest keep the fresh record's defaults, so a
    // cut file never reads as every mission cleared with a best of 0 and an empty ranking.
    FillLoadDefaults(SaveData);
    DecodeSaveRecord(bytes, size, SaveData);
    RepairOutOfDomain(SaveData);
}

void EraseSaveRecord() {
    for (int32_t& best : SaveData.missionBest) best = -1;
    FillRanking(SaveData, true);
    SaveData.fullScreen = 0;
    SaveData.messageWait = 0;
    SaveData.plainText = 0;
    // The last eight entries stay open once earned: an erase does not take them back.
    for (int32_t entry = 0; entry < 64; entry++) SaveData.dictionarySeen[entry] = 0;
    for (int32_t entry : StarterEntries) SaveData.dictionarySeen[entry] = 1;
}

bool WriteSaveRecord() {
    uint8_t bytes[SaveRecordSize];
    EncodeSaveRecord(SaveData, bytes);
    return ReplaceDataFile(SaveRecordPath, bytes, SaveRecordSize);
}

void MarkDictionarySeen(int32_t code) {
    for (const DictionaryCode& known : DictionaryCodes) {
        if (known.code == code) {
            DictionarySessionFlags[known.entry] = 1;
            return;
        }
    }
}

void MergeDictionaryFlags() {
    bool changed = false;
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        if (SaveData.dictionarySeen[entry] == 0 && DictionarySessionFlags[entry] == 1) {
            SaveData.dictionarySeen[entry] = 1;
            changed = true;
        }
        DictionarySessionFlags[entry] = 0;
    }
    if (changed) WriteSaveRecord();
}
