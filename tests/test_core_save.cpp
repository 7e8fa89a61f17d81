// save.dat: the byte layout, both sets of defaults, damaged files and the dictionary flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/buttons.h"
#include "core/save_record.h"
#include "engine/player_ship.h"
#include "stages/stage_start.h"
#include "tests/harness/harness.h"

namespace {

int32_t Int32At(const uint8_t* bytes, int32_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

std::vector<uint8_t> Encoded(const SaveRecord& record) {
    std::vector<uint8_t> bytes(SaveRecordSize);
    EncodeSaveRecord(record, bytes.data());
    return bytes;
}

// A record with a value of its own in every field, to find each field at its offset; the flag
// bytes lie outside their domains (see ValidRecord).
SaveRecord DistinctRecord() {
    SaveRecord record{};
    for (int32_t i = 0; i < MissionCount; i++) record.missionBest[i] = 7919 * i - 1;
    for (int32_t row = 0; row < RankingRows; row++) {
        record.rankingScore[row] = 0x01020304 + 0x01010101 * row;
        record.rankingStage[row] = static_cast<uint8_t>(8 - row % 9);
        record.rankingName[row][0] = static_cast<char>('A' + row);
        record.rankingName[row][1] = static_cast<char>('a' + row);
        record.rankingName[row][2] = static_cast<char>('0' + row);
        record.rankingName[row][3] = 0;
        record.rankingShip[row] = static_cast<uint8_t>(row % 2);
    }
    record.fullScreen = 0xF1;
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        record.dictionarySeen[entry] = static_cast<uint8_t>(entry * 3 + 1);
    }
    record.messageWait = 0xA7;
    record.plainText = 0xB5;
    record.reserved = 0xC9;
    return record;
}

// The distinct record with its flag bytes inside their domains, as the game writes a record.
SaveRecord ValidRecord() {
    SaveRecord record = DistinctRecord();
    record.fullScreen = 1;
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        record.dictionarySeen[entry] = static_cast<uint8_t>(entry % 3 == 0 ? 1 : 0);
    }
    record.messageWait = 1;
    record.plainText = 0;
    return record;
}

std::vector<int32_t> SeenEntries() {
    std::vector<int32_t> seen;
    for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
        if (SaveData.dictionarySeen[entry] != 0) seen.push_back(entry);
    }
    return seen;
}

class CoreSave : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        SaveData = SaveRecord{};
        for (int32_t& flag : DictionarySessionFlags) flag = 0;
    }
};

TEST_F(CoreSave, EveryFieldSitsAtItsOffsetAndRoundTrips) {
    SaveRecord record = DistinctRecord();
    std::vector<uint8_t> bytes = Encoded(record);
    EXPECT_EQ(Int32At(bytes.data(), 0), record.missionBest[0]);
    EXPECT_EQ(Int32At(bytes.data(), 92), record.missionBest[23]);
    EXPECT_EQ(bytes[0], static_cast<uint8_t>(record.missionBest[0]));  // little-endian
    EXPECT_EQ(Int32At(bytes.data(), 96), record.rankingScore[0]);
    EXPECT_EQ(Int32At(bytes.data(), 132), record.rankingScore[9]);
    EXPECT_EQ(bytes[136], record.rankingStage[0]);
    EXPECT_EQ(bytes[145], record.rankingStage[9]);
    EXPECT_EQ(0, std::memcmp(&bytes[146], record.rankingName[0], 4));
    EXPECT_EQ(0, std::memcmp(&bytes[182], record.rankingName[9], 4));
    EXPECT_EQ(bytes[186], record.rankingShip[0]);
    EXPECT_EQ(bytes[195], record.rankingShip[9]);
    EXPECT_EQ(bytes[196], 0xF1);
    EXPECT_EQ(bytes[197], record.dictionarySeen[0]);
    EXPECT_EQ(bytes[268], record.dictionarySeen[71]);
    EXPECT_EQ(bytes[269], 0xA7);
    EXPECT_EQ(bytes[270], 0xB5);
    EXPECT_EQ(bytes[271], 0xC9);

    SaveRecord decoded{};
    DecodeSaveRecord(bytes.data(), SaveRecordSize, decoded);
    EXPECT_EQ(Encoded(decoded), bytes);

    // Through the file: written whole, read back the same, reserved byte carried.
    SaveData = ValidRecord();
    const std::vector<uint8_t> valid = Encoded(SaveData);
    ASSERT_TRUE(WriteSaveRecord());
    EXPECT_EQ(HarnessReadFile("save.dat"), valid);
    EXPECT_FALSE(std::filesystem::exists("save.dat.tmp"));
    SaveData = SaveRecord{};
    LoadSaveRecord();
    EXPECT_EQ(Encoded(SaveData), valid);
}

TEST_F(CoreSave, MissingFileGivesTheLoadDefaultsWithoutWriting) {
    LoadSaveRecord();
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
    struct Row {
        const char* name;
        uint8_t stage, ship;
        int32_t score;
    };
    const Row rows[RankingRows] = {
        {"QUO", 4, 0, 1000000}, {"ZEB", 2, 1, 300000}, {"VOX", 2, 0, 270000}, {"JUN", 2, 0, 240000},
        {"PIM", 1, 1, 210000},  {"LUT", 1, 0, 180000}, {"FAW", 1, 1, 150000}, {"NIB", 0, 0, 120000},
        {"TEW", 0, 1, 90000},   {"RQ7", 0, 1, 60000},
    };
    for (int32_t row = 0; row < RankingRows; row++) {
        EXPECT_STREQ(SaveData.rankingName[row], rows[row].name);
        EXPECT_EQ(SaveData.rankingStage[row], rows[row].stage);
        EXPECT_EQ(SaveData.rankingShip[row], rows[row].ship);
        EXPECT_EQ(SaveData.rankingScore[row], rows[row].score);
    }
    for (int32_t best : SaveData.missionBest) EXPECT_EQ(best, -1);
    EXPECT_EQ(SeenEntries(), (std::vector<int32_t>{0, 1, 2, 3, 15, 16}));
    EXPECT_EQ(SaveData.fullScreen, 0);
    EXPECT_EQ(SaveData.messageWait, 0);
    EXPECT_EQ(SaveData.plainText, 0);
}

TEST_F(CoreSave, EraseLowersTheRankingAndKeepsTheLastEightEntries) {
    SaveData = DistinctRecord();
    for (uint8_t& seen : SaveData.dictionarySeen) seen = 1;
    EraseSaveRecord();
    const int32_t eraseScores[RankingRows] = {300000, 90000, 80000, 70000, 60000,
                                              50000,  40000, 30000, 20000, 10000};
    for (int32_t row = 0; row < RankingRows; row++) EXPECT_EQ(SaveData.rankingScore[row], eraseScores[row]);
    EXPECT_STREQ(SaveData.rankingName[0], "QUO");
    EXPECT_EQ(SaveData.rankingStage[0], 4);
    EXPECT_STREQ(SaveData.rankingName[9], "RQ7");
    EXPECT_EQ(SaveData.rankingShip[9], 1);
    for (int32_t best : SaveData.missionBest) EXPECT_EQ(best, -1);
    EXPECT_EQ(SeenEntries(), (std::vector<int32_t>{0, 1, 2, 3, 15, 16, 64, 65, 66, 67, 68, 69, 70, 71}));
    EXPECT_EQ(SaveData.fullScreen, 0);
    EXPECT_EQ(SaveData.messageWait, 0);
    EXPECT_EQ(SaveData.plainText, 0);
    // An erase changes memory only: the options screen writes the file.
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
}

TEST_F(CoreSave, ShortFileFillsOnlyTheBytesItHasTheRestKeepTheFreshDefaults) {
    SaveRecord record = DistinctRecord();
    std::vector<uint8_t> bytes = Encoded(record);
    HarnessWriteFile("save.dat", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100));
    LoadSaveRecord();
    EXPECT_EQ(SaveData.missionBest[23], record.missionBest[23]);
    EXPECT_EQ(SaveData.rankingScore[0], record.rankingScore[0]);
    // Beyond the cut: the ranking, names and dictionary of a fresh installation.
    EXPECT_EQ(SaveData.rankingScore[1], 300000);
    EXPECT_STREQ(SaveData.rankingName[0], "QUO");
    EXPECT_EQ(SaveData.rankingStage[0], 4);
    EXPECT_EQ(SeenEntries(), (std::vector<int32_t>{0, 1, 2, 3, 15, 16}));
    EXPECT_EQ(SaveData.reserved, 0);
}

TEST_F(CoreSave, AnEmptyFileReadsAsAFreshInstallationNotAsEverythingCleared) {
    HarnessWriteFile("save.dat", {});
    LoadSaveRecord();
    for (int32_t best : SaveData.missionBest) EXPECT_EQ(best, -1);
    EXPECT_EQ(SaveData.rankingScore[0], 1000000);
    EXPECT_EQ(SeenEntries(), (std::vector<int32_t>{0, 1, 2, 3, 15, 16}));
}

TEST_F(CoreSave, DamagedIndexBytesFallBackToTheirLoadDefaults) {
    SaveRecord record = DistinctRecord();
    std::vector<uint8_t> bytes = Encoded(record);
    bytes[136 + 0] = 9;                     // no tenth stage label
    bytes[136 + 5] = 255;
    bytes[186 + 1] = 2;                     // no third ship
    std::memcpy(&bytes[146 + 4 * 7], "ABCD", 4);  // a name without its zero
    bytes[146 + 4 * 8 + 1] = 0;             // a short name is fine
    HarnessWriteFile("save.dat", bytes);
    LoadSaveRecord();
    EXPECT_EQ(SaveData.rankingStage[0], 4);
    EXPECT_EQ(SaveData.rankingStage[5], 1);
    EXPECT_EQ(SaveData.rankingStage[9], record.rankingStage[9]);
    EXPECT_EQ(SaveData.rankingShip[1], 1);
    EXPECT_EQ(SaveData.rankingShip[2], record.rankingShip[2]);
    EXPECT_STREQ(SaveData.rankingName[7], "NIB");
    EXPECT_STREQ(SaveData.rankingName[8], "I");
    EXPECT_STREQ(SaveData.rankingName[6], record.rankingName[6]);
    EXPECT_EQ(SaveData.rankingScore[7], record.rankingScore[7]);
}

// Values the game never writes take their load defaults field by field on load, so that the next
// write puts sound values back; the fields around them keep theirs.
TEST_F(CoreSave, ValuesOutsideTheirDomainsTakeTheirLoadDefaultsAndAreNotWrittenBack) {
    SaveRecord record = ValidRecord();
    record.missionBest[0] = -2;
    record.missionBest[5] = INT32_MIN;
    record.missionBest[6] = 0;  // cleared with no points: kept
    record.rankingScore[2] = -1;
    record.rankingScore[9] = INT32_MIN;
    record.fullScreen = 2;
    record.messageWait = 0xFF;
    record.plainText = 0x80;
    record.dictionarySeen[4] = 2;     // a flag no step sets: locked, not open
    record.dictionarySeen[15] = 0x81; // a starter entry: open
    record.dictionarySeen[65] = 2;    // one of the last eight, which an erase keeps
    record.dictionarySeen[66] = 1;
    HarnessWriteFile("save.dat", Encoded(record));
    LoadSaveRecord();

    SaveRecord expected = record;
    expected.missionBest[0] = -1;
    expected.missionBest[5] = -1;
    expected.rankingScore[2] = 270000;
    expected.rankingScore[9] = 60000;
    expected.fullScreen = 0;
    expected.messageWait = 0;
    expected.plainText = 0;
    expected.dictionarySeen[4] = 0;
    expected.dictionarySeen[15] = 1;
    expected.dictionarySeen[65] = 0;
    EXPECT_EQ(Encoded(SaveData), Encoded(expected));

    // Entry 65 opens again when it is met, and the write carries only sound values.
    DictionarySessionFlags[65] = 1;
    MergeDictionaryFlags();
    expected.dictionarySeen[65] = 1;
    EXPECT_EQ(HarnessReadFile("save.dat"), Encoded(expected));
}

TEST_F(CoreSave, DictionaryCodesOpenTheirEntries) {
    struct Case {
        int32_t code;
        int32_t entry;  // -1: marks nothing
    };
    const Case cases[] = {
        {1, 17},   {41, 25},  {13, 26},  {43, 34},  {27, 35},  {18, 43},  {42, 45},  {47, 52},
        {12, 53},  {53, 55},  {106, 56}, {109, 61}, {104, 63}, {105, 64}, {3, -1},   {25, -1},
        {54, -1},  {0, -1},   {101, -1}, {110, -1}, {-1, -1},  {62, -1},
    };
    for (const Case& c : cases) {
        for (int32_t& flag : DictionarySessionFlags) flag = 0;
        MarkDictionarySeen(c.code);
        std::vector<int32_t> marked;
        for (int32_t entry = 0; entry < DictionaryEntryCount; entry++) {
            if (DictionarySessionFlags[entry] != 0) marked.push_back(entry);
        }
        EXPECT_EQ(marked, c.entry < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.entry}) << "code " << c.code;
    }
}

TEST_F(CoreSave, MergeWritesOnlyWhenAnEntryOpens) {
    LoadSaveRecord();
    // Entries already open change nothing.
    DictionarySessionFlags[0] = 1;
    DictionarySessionFlags[16] = 1;
    MergeDictionaryFlags();
    EXPECT_FALSE(std::filesystem::exists("save.dat"));
    EXPECT_EQ(DictionarySessionFlags[0], 0);

    MarkDictionarySeen(1);
    MarkDictionarySeen(1);
    MergeDictionaryFlags();
    EXPECT_EQ(SaveData.dictionarySeen[17], 1);
    for (int32_t flag : DictionarySessionFlags) EXPECT_EQ(flag, 0);
    std::vector<uint8_t> written = HarnessReadFile("save.dat");
    ASSERT_EQ(written.size(), static_cast<size_t>(SaveRecordSize));
    EXPECT_EQ(written[197 + 17], 1);
    EXPECT_EQ(written, Encoded(SaveData));
}

TEST_F(CoreSave, FailedWriteKeepsTheOldFileAndTheRecord) {
    std::vector<uint8_t> old(SaveRecordSize, 0x5A);
    HarnessWriteFile("save.dat", old);
    std::filesystem::create_directory("save.dat.tmp");
    SaveData = DistinctRecord();
    EXPECT_FALSE(WriteSaveRecord());
    EXPECT_EQ(HarnessReadFile("save.dat"), old);
    EXPECT_EQ(SaveData.reserved, 0xC9);
}

// The bytes of a regular file; nothing for a folder or no file.
std::vector<uint8_t> RegularFileBytes(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) return {};
    return HarnessReadFile(file);
}

// Lines of captured stderr that name `file`.
int32_t LinesNaming(const std::string& text, const std::string& file) {
    int32_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string prefix = "trenova: " + file + ": ";
        if (end - start >= prefix.size() && text.compare(start, prefix.size(), prefix) == 0) count++;
        start = end + 1;
    }
    return count;
}

// A save that cannot be written (a folder in the way, a full disk): the old file stays whole and
// the record in memory, every failed write names the file and the reason once on stderr, and the
// next write, once it can, writes the whole record.
TEST_F(CoreSave, AFailedWriteSaysWhyOnceAndTheNextWriteRetriesTheWholeRecord) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void()> block;
        const char* reason;
    };
    const Case cases[] = {
        {"save.dat.tmp is a folder", [] { fs::create_directories("save.dat.tmp/inside"); },
         "trenova: save.dat: not written (save.dat.tmp: Is a directory)"},
        {"save.dat is a folder",
         [] {
             fs::create_directories("save.dat");
             if (!fs::exists("save.dat/keep")) HarnessWriteFile("save.dat/keep", {1, 2, 3});
         },
         "trenova: save.dat: not written (save.dat: Is a directory)"},
        // Writing to /dev/full fails as a full disk does.
        {"the disk is full",
         [] {
             if (!fs::is_symlink("save.dat.tmp")) fs::create_symlink("/dev/full", "save.dat.tmp");
         },
         "trenova: save.dat: not written (save.dat.tmp: No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An old save.dat, unless the folder stands in its place.
        HarnessWriteFile("save.dat", std::vector<uint8_t>(SaveRecordSize, 0x5A));
        if (std::string(c.what) == "save.dat is a folder") fs::remove("save.dat");
        c.block();
        const std::vector<uint8_t> before = RegularFileBytes("save.dat");
        SaveData = ValidRecord();
        for (int32_t write = 0; write < 2; write++) {
            c.block();
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(WriteSaveRecord());
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(LinesNaming(said, "save.dat"), 1) << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
            EXPECT_EQ(RegularFileBytes("save.dat"), before);
            EXPECT_EQ(Encoded(SaveData), Encoded(ValidRecord()));
        }
        EXPECT_EQ(RegularFileBytes("save.dat/keep").size(), fs::is_directory("save.dat") ? 3u : 0u);
        fs::remove_all("save.dat.tmp");
        fs::remove_all("save.dat");
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(WriteSaveRecord());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(HarnessReadFile("save.dat"), Encoded(ValidRecord()));
        fs::remove("save.dat");
    }
}

// The game never writes a record file longer than its record: a longer one (here 2 GB, sparse, so
// cheap to make) is damaged. It is named once on stderr however often it is read, and loaded as
// a short file is: save.dat and config.dat from the record at its head, a replay not at all.
TEST_F(CoreSave, ARecordFileLongerThanItsRecordIsNamedOnceAsDamaged) {
    namespace fs = std::filesystem;
    constexpr uintmax_t TwoGigabytes = uintmax_t(2) << 30;
    // The replay goes into a demo/ folder of the test's own, never the build's.
    fs::remove("demo");
    fs::create_directory("demo");
    struct Case {
        const char* file;
        std::vector<uint8_t> head;
        std::function<void()> load;
        std::function<void()> check;
    };
    // config.dat with BOMB moved from C to V (47).
    std::vector<uint8_t> config(KeyConfigFileSize);
    const int32_t keys[InputButtonCount] = {200, 205, 208, 203, 44, 45, 45, 44, 47, 42, 1};
    const int32_t pad[InputButtonCount] = {3, 2, 0, 1, 4, 5, 5, 7, 4, 9, 31};
    for (int32_t b = 0; b < InputButtonCount; b++) {
        for (int32_t k = 0; k < 4; k++) {
            config[4 * b + k] = static_cast<uint8_t>(static_cast<uint32_t>(keys[b]) >> (8 * k));
            config[4 * (InputButtonCount + b) + k] = static_cast<uint8_t>(static_cast<uint32_t>(pad[b]) >> (8 * k));
        }
    }
    // A replay that is whole but for what follows it.
    std::vector<uint8_t> replay(ReplayFileBytes, 0x11);
    replay[ReplayInputBytes] = static_cast<uint8_t>(ShipTypeB);
    for (int32_t k = 1; k < 4; k++) replay[ReplayInputBytes + k] = 0;
    const Case cases[] = {
        {"save.dat", Encoded(ValidRecord()), LoadSaveRecord,
         [] { EXPECT_EQ(Encoded(SaveData), Encoded(ValidRecord())); }},
        {"config.dat", config, LoadKeyConfig, [] { EXPECT_EQ(KeyConfig.keys[ButtonBomb], 47); }},
        {"demo/stage6.dat", replay, [] {}, [] { EXPECT_FALSE(ReplayFileValid(6)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HarnessWriteFile(c.file, c.head);
        fs::resize_file(c.file, TwoGigabytes);
        ::testing::internal::CaptureStderr();
        for (int32_t read = 0; read < 2; read++) {
            c.load();
            c.check();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(LinesNaming(said, c.file), 1) << said;
        EXPECT_NE(said.find("damaged"), std::string::npos) << said;
        fs::remove(c.file);
    }
}

}  // namespace
