// save.dat: mission bests, the SUB GAME ranking, options and dictionary flags.
#pragma once
#include <cstdint>

constexpr int32_t MissionCount = 24;
constexpr int32_t RankingRows = 10;
constexpr int32_t DictionaryEntryCount = 72;
constexpr int32_t SaveRecordSize = 272;

struct SaveRecord {
    int32_t missionBest[MissionCount];    // -1 never cleared
    int32_t rankingScore[RankingRows];    // row 1 first, descending
    uint8_t rankingStage[RankingRows];    // index into RankingStageLabels
    char rankingName[RankingRows][4];     // three characters and a zero
    uint8_t rankingShip[RankingRows];     // 0 A-TYPE, 1 B-TYPE
    uint8_t fullScreen;
    uint8_t dictionarySeen[DictionaryEntryCount];
    uint8_t messageWait;
    uint8_t plainText;
    uint8_t reserved;
};

extern SaveRecord SaveData;
extern int32_t DictionarySessionFlags[DictionaryEntryCount];

void LoadSaveRecord();
void EraseSaveRecord();
// Writes SaveData whole to save.dat. false when it could not be written (the old file stays).
bool WriteSaveRecord();
void MarkDictionarySeen(int32_t code);
void MergeDictionaryFlags();

// The byte image of a record, field by field, little-endian.
void EncodeSaveRecord(const SaveRecord& record, uint8_t out[SaveRecordSize]);
// Decodes `size` bytes over `record` (a short file covers only its bytes).
void DecodeSaveRecord(const uint8_t* bytes, int32_t size, SaveRecord& record);
