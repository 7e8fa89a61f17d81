// The operator message table: which numbers are filled, each message's speaker, duration and hint,
// the lines the game quotes word for word, and that every line fits the talk window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/angles.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
#include "engine/score.h"
#include "platform/text.h"
#include "screens/dictionary_texts.h"
#include "screens/in_game.h"
#include "stages/operator_messages.h"
#include "stages/play_state.h"
#include "stages/script_engine.h"
#include "stages/stage_dispatcher.h"
#include "stages/talk_window.h"
#include "tests/harness/boss_fixture.h"
#include "tests/harness/harness.h"

namespace {

const std::set<int32_t> EmptyNumbers = {122, 170, 254, 323};

bool Filled(int32_t m) { return m >= 4 && m <= 325 && EmptyNumbers.count(m) == 0; }

// The katakana a dictionary name ends with: what the operators call the unit or the person
// ("タイラントゼロ" of "巨大空間跳躍機タイラントゼロ", "ファイター" of "mk-ファイター").
std::string KatakanaTail(const std::string& name) {
    size_t start = name.size();
    while (start >= 3) {
        const auto lead = static_cast<uint8_t>(name[start - 3]);
        const auto second = static_cast<uint8_t>(name[start - 2]);
        const auto third = static_cast<uint8_t>(name[start - 1]);
        const bool katakana = lead == 0xE3 && ((second == 0x82 && third >= 0xA1) || (second == 0x83 && third <= 0xBC));
        if (!katakana) break;
        start -= 3;
    }
    return name.substr(start);
}

// The dictionary entry a destroyed enemy of this type opens, or -1.
int32_t DictionaryEntryOfType(int32_t type) {
    std::fill(std::begin(DictionarySessionFlags), std::end(DictionarySessionFlags), 0);
    MarkDictionarySeen(type);
    int32_t entry = -1;
    for (int32_t e = 0; e < DictionaryEntryCount; e++) {
        if (DictionarySessionFlags[e] == 1) entry = e;
    }
    std::fill(std::begin(DictionarySessionFlags), std::end(DictionarySessionFlags), 0);
    return entry;
}

// The lines of a message from the top, as UTF-8.
std::vector<std::string> LinesOf(int32_t m) {
    std::vector<std::string> lines;
    for (int32_t line = 0; line < MessageLineCount; ++line) lines.push_back(Utf8FromCp932(MessageLines[m][line].c_str()));
    return lines;
}

// The description lines of a dictionary entry.
std::vector<std::string> EntryLines(int32_t entry) {
    std::vector<std::string> lines;
    const DictionaryTextRow& row = DictionaryTextOf(entry);
    for (int32_t i = 0; i < DictionaryLinesMax && row.lines[i] != nullptr; ++i) lines.push_back(row.lines[i]);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A line that tells the player to destroy something now ("急いで倒せ！"), not one that weighs a kill
// ("早く倒せば").
bool UrgesAKill(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        for (const char* order : {"倒せ", "倒せ！", "撃ち落とせ", "撃ち落とせ！", "叩け", "叩け！"}) {
            if (EndsWith(line, order)) return true;
        }
        if (line.find("急いで") != std::string::npos || line.find("急げ") != std::string::npos) return true;
    }
    return false;
}

// Whether any of the lines holds any of the words.
bool SaysAnyOf(const std::vector<std::string>& lines, std::initializer_list<const char*> words) {
    for (const std::string& line : lines) {
        for (const char* word : words) {
            if (line.find(word) != std::string::npos) return true;
        }
    }
    return false;
}

// Words that say a unit left because its bullets ran out.
bool SaysItRanOutOfBullets(const std::vector<std::string>& lines) {
    return SaysAnyOf(lines, {"弾切れ", "弾が尽き", "弾も尽き", "撃ち尽く"});
}

// Words that say a unit sprays its bullets over a wide area.
bool SaysItSprays(const std::vector<std::string>& lines) {
    return SaysAnyOf(lines, {"ばらま", "まき散ら", "散らば", "ばらけ", "広い範囲", "広範囲", "全方向", "四方", "乱射"});
}

// Words that call a way of destroying a unit the quicker one.
bool CallsItQuicker(const std::vector<std::string>& lines) {
    return SaysAnyOf(lines, {"近道", "手っ取り早", "早く倒せ", "早く落とせ", "楽に倒せ", "効率"});
}

// Words that tell of a unit coming at the ship.
bool TellsOfACharge(const std::vector<std::string>& lines) {
    return SaysAnyOf(lines, {"突進", "突っ込", "体当たり", "ぶつか", "迫って", "向かってくる"});
}

// A fixture of the enemy engine with the message table filled, to hold what the units do against
// what the texts say of them.
template <class Engine>
class WithMessageTable : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        InitOperatorMessages();
    }
    void TearDown() override {
        ReleaseOperatorMessagePictures();
        Engine::TearDown();
    }
};

class MessageTableTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The default font as the game sets it at start-up.
        HarnessSetGameFont();
        InitOperatorMessages();
    }
    void TearDown() override { ReleaseOperatorMessagePictures(); }

    static std::string Line(int32_t m, int32_t line) { return Utf8FromCp932(MessageLines[m][line].c_str()); }

    static std::string AllText(int32_t m) { return Joined(LinesOf(m)); }
};

TEST_F(MessageTableTest, ExactlyTheNumberedMessagesAreFilled) {
    int32_t filled = 0;
    for (int32_t m = 0; m < MessageCapacity; ++m) {
        SCOPED_TRACE(m);
        if (Filled(m)) {
            ++filled;
            EXPECT_FALSE(AllText(m).empty());
            EXPECT_FALSE(MessageLines[m][0].empty()) << "a message starts at its top line";
            const int32_t d = MessageDurations[m];
            EXPECT_TRUE(d == 240 || d == 180 || d == 120 || d == 90 || d == 60) << d;
        } else {
            EXPECT_TRUE(AllText(m).empty());
            EXPECT_EQ(MessageDurations[m], 0);
            EXPECT_EQ(MessageHints[m], NoHint);
        }
    }
    EXPECT_EQ(filled, 318);
}

TEST_F(MessageTableTest, EachMessageHasItsSpeakersFace) {
    for (int32_t m = 4; m <= 325; ++m) {
        if (!Filled(m)) continue;
        SCOPED_TRACE(m);
        const int32_t face = MessageFaces[m];
        if (m <= 87) {
            EXPECT_TRUE(face >= 12 && face <= 15) << face;
        } else if (m <= 161) {
            EXPECT_TRUE(face >= 16 && face <= 19) << face;
        } else if (m <= 245) {
            EXPECT_TRUE(face >= 20 && face <= 23) << face;
        } else {
            EXPECT_TRUE((face >= 4 && face <= 11) || (face >= 24 && face <= 38)) << face;
        }
    }
}

TEST_F(MessageTableTest, LooksFollowTheTable) {
    struct Case {
        int32_t m, face, duration, hint;
    };
    for (const Case c : {Case{4, 15, 240, NoHint}, Case{5, 13, 240, 0}, Case{14, 12, 180, NoHint},
                         Case{18, 12, 180, 12}, Case{108, 17, 120, 24}, Case{232, 21, 120, NoHint},
                         Case{284, 36, 60, NoHint}, Case{325, 10, 240, NoHint}}) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(MessageFaces[c.m], c.face);
        EXPECT_EQ(MessageDurations[c.m], c.duration);
        EXPECT_EQ(MessageHints[c.m], c.hint);
    }
    // A hint is one of the 37 hint pictures.
    for (int32_t m = 0; m < MessageCapacity; ++m) {
        if (MessageHints[m] != NoHint) {
            EXPECT_TRUE(MessageHints[m] >= 0 && MessageHints[m] < 37) << m;
        }
    }
}

TEST_F(MessageTableTest, EveryLineFitsTwentyBytesAndTheTalkWindow) {
    const int32_t room = TalkTextRight - TalkTextX;
    // The widest quoted line nearly fills the room: the measure is the real Japanese font's.
    const std::string& widest = MessageLines[120][1];
    ASSERT_GE(TextWidth(widest.c_str(), static_cast<int32_t>(widest.size()), 0), room * 3 / 4);
    for (int32_t m = 0; m < MessageCapacity; ++m) {
        for (int32_t line = 0; line < MessageLineCount; ++line) {
            const std::string& text = MessageLines[m][line];
            EXPECT_LE(static_cast<int32_t>(text.size()), MessageLineBytes) << m << ":" << line << " " << Line(m, line);
            EXPECT_LE(TextWidth(text.c_str(), static_cast<int32_t>(text.size()), 0), room)
                << m << ":" << line << " " << Line(m, line);
            EXPECT_EQ(Line(m, line).find('?'), std::string::npos) << "every character converts to CP932";
        }
    }
}

TEST_F(MessageTableTest, TheQuotedLinesAreWordForWord) {
    struct Quote {
        int32_t m;
        std::vector<std::string> lines;
    };
    const Quote quotes[] = {
        {108, {"今だ！", "進行方向上に", "ダッシュ！"}},
        {120, {"突破はした……が", "全ての敵を100%で", "倒せなかったな…", "残念ながらミスだ", "諦めずにもう一回",
               "挑戦してくれ！"}},
        {187, {"よし、105000点", "無事稼げたな", "このステージは", "全ての敵を100%で", "倒しても75580点",
               "しか得られない"}},
        {190, {"ステージは終了…", "だがスコアが", "105000点に", "届いていないな", "残念ながら", "今回は失敗だ"}},
        {198, {"60000点", "稼げたな！", "よくやった", "ステージクリアだ"}},
        {211, {"倒しはしたが", "ボムを使って", "しまったようだな", "残念だがノーボム", "でなければ失敗だ"}},
        {244, {"悪いがデモプレイ", "はここまでだ", "これを見れば", "残機を残して", "ここまで", "来られるはず"}},
    };
    for (const Quote& q : quotes) {
        SCOPED_TRACE(q.m);
        for (int32_t line = 0; line < MessageLineCount; ++line) {
            const std::string expected = line < static_cast<int32_t>(q.lines.size()) ? q.lines[line] : "";
            EXPECT_EQ(MessageLines[q.m][line], Cp932FromUtf8(expected.c_str()));
        }
    }
}

TEST_F(MessageTableTest, MessageTwoThirtyTwoKeepsItsEmptySecondLine) {
    EXPECT_FALSE(MessageLines[232][0].empty());
    EXPECT_FALSE(MessageLines[232][1].empty());
    EXPECT_TRUE(MessageLines[232][2].empty());
    EXPECT_FALSE(MessageLines[232][3].empty());
}

TEST_F(MessageTableTest, TheControlLessonsNameTheDefaultKeysAndButtons) {
    struct Lesson {
        int32_t m;
        std::vector<std::string> words;
    };
    const Lesson lessons[] = {
        {5, {"カーソルキー", "方向ボタン"}},
        {6, {"ショット", "X", "ボタン2"}},
        {7, {"小さくて弱い敵"}},
        {8, {"レーザー", "Z", "ボタン4"}},
        {9, {"強力", "狭い"}},
        {10, {"遅く", "ショット"}},
        {11, {"ボム", "C", "ボタン1"}},
        {12, {"画面全体", "無敵", "限り"}},
        {13, {"一時停止", "Shift", "ボタン6"}},
        {14, {"もう一度", "再開"}},
        {47, {"当たり判定", "光"}},
        {77, {"3個", "なくなる"}},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.m);
        for (const std::string& word : lesson.words) EXPECT_NE(AllText(lesson.m).find(word), std::string::npos) << word;
    }
}

TEST_F(MessageTableTest, EveryMessageAScriptStartsIsFilled) {
    for (int32_t stage = 1; stage <= LastStage; ++stage) {
        const StageScript* script = StageScripts[stage];
        if (script == nullptr) continue;
        for (int32_t i = 0; i < script->count; ++i) {
            const ScriptStep& step = script->steps[i];
            if (step.kind == StepMessage) {
                EXPECT_TRUE(Filled(step.value)) << stage << " " << step.value;
            }
            if (step.kind == StepMessageByShip) {
                EXPECT_TRUE(Filled(step.value)) << stage << " " << step.value;
                EXPECT_TRUE(Filled(step.value2)) << stage << " " << step.value2;
            }
        }
    }
}

TEST_F(MessageTableTest, TheTableIsFilledOnceHoweverManyStagesArePlayed) {
    EXPECT_EQ(MessageTableBuilt, 1);
    const std::string first = MessageLines[4][0];
    MessageLines[4][0] = "x";
    ReleaseOperatorMessagePictures();
    InitOperatorMessages();
    EXPECT_EQ(MessageLines[4][0], "x") << "the second stage start only reloads the pictures";
    MessageLines[4][0] = first;
}

// The operators are Pell and Orin, as the player select and the dictionary's names write them,
// and the levels NOVICE, MIDDLE and ADVANCED, as the menus and the briefings do: no message and no
// dictionary description spells them in katakana.
TEST_F(MessageTableTest, TheOperatorsAndTheLevelsAreSpelledAsTheMenusSpellThem) {
    const char* const otherSpellings[] = {"ペル", "オリン", "ノービス", "ミドル", "アドバンス"};
    for (const char* word : otherSpellings) {
        for (int32_t m = 0; m < MessageCapacity; ++m) {
            EXPECT_EQ(AllText(m).find(word), std::string::npos) << "message " << m << ": " << AllText(m);
        }
        for (int32_t entry = 0; entry < DictionaryEntryCount; ++entry) {
            const DictionaryTextRow& row = DictionaryTextOf(entry);
            for (int32_t i = 0; i < DictionaryLinesMax && row.lines[i] != nullptr; ++i) {
                EXPECT_EQ(std::string(row.lines[i]).find(word), std::string::npos) << "entry " << entry << ": " << row.lines[i];
            }
        }
    }
    EXPECT_STREQ(DictionaryTextOf(4).name, "Pell");
    EXPECT_STREQ(DictionaryTextOf(5).name, "Orin");
}

// A name that fits on one line of the talk window is never cut across two.
TEST_F(MessageTableTest, ANameThatFitsOnALineIsNotCutAcrossTwo) {
    const int32_t room = TalkTextRight - TalkTextX;
    int32_t names = 0;
    for (int32_t entry = 0; entry < DictionaryEntryCount; ++entry) {
        if (DictionaryTextOf(entry).name == nullptr) continue;
        const std::string name = KatakanaTail(DictionaryTextOf(entry).name);
        const std::string cp932 = Cp932FromUtf8(name.c_str());
        const int32_t bytes = static_cast<int32_t>(cp932.size());
        if (name.empty() || bytes > MessageLineBytes || TextWidth(cp932.c_str(), bytes, 0) > room) continue;
        ++names;
        for (int32_t m = 0; m < MessageCapacity; ++m) {
            for (int32_t line = 0; line + 1 < MessageLineCount; ++line) {
                const std::string upper = Line(m, line);
                const std::string lower = Line(m, line + 1);
                const bool cut = (upper + lower).find(name) != std::string::npos &&
                                 upper.find(name) == std::string::npos && lower.find(name) == std::string::npos;
                EXPECT_FALSE(cut) << "message " << m << " cuts " << name << ": " << upper << " / " << lower;
            }
        }
    }
    EXPECT_GE(names, 40) << "the names of the units and the people";
}

// An enemy of the air enters from the sky: a message that names one says nothing of the ground.
TEST_F(MessageTableTest, AMessageNamingAnAirUnitDoesNotPutItOnTheGround) {
    int32_t airUnits = 0;
    for (int32_t type = 1; type < EnemyTypeCount; ++type) {
        const int32_t entry = DictionaryEntryOfType(type);
        if (!EnemyTypeStats[type].exists || EnemyTypeStats[type].isGround != 0 || entry < 0) continue;
        const std::string name = KatakanaTail(DictionaryTextOf(entry).name);
        ASSERT_FALSE(name.empty()) << type;
        ++airUnits;
        for (int32_t m = 0; m < MessageCapacity; ++m) {
            const std::string text = AllText(m);
            if (text.find(name) == std::string::npos) continue;
            EXPECT_EQ(text.find("地上"), std::string::npos) << "message " << m << " on " << name << ": " << text;
        }
    }
    EXPECT_GE(airUnits, 20);
}

// Advice to destroy a boss shows its text (after the call and the opening, 30 frames) while the
// boss can still be hit: told once the boss has stopped taking damage, it cannot be followed. The
// missions whose bosses leave on their own clock are flown without a shot, so each boss leaves.
TEST_F(MessageTableTest, AdviceToDestroyABossComesWhileItCanStillBeHit) {
    constexpr int32_t TextShows = 30;
    int32_t late = 0;  // messages whose text comes after the boss has stopped taking damage
    for (const int32_t stage : {21, 22}) {
        SCOPED_TRACE(stage);
        CurrentStage = stage;
        DemoPlayback = 0;
        SaveData.messageWait = 0;
        InGameSetup();
        struct Started {
            int32_t frame, message;
        };
        std::vector<Started> started;  // while the boss takes damage
        std::vector<int32_t> gateCloses;
        for (int32_t frame = 0; frame < 6000 && (PlayState == PlayWipeIn || PlayState == PlayPlaying); ++frame) {
            PlayerShip.invincible = 1000;
            const bool wasOpen = BossActive == 1 && BossBody.firstVisibleAge != -1;
            RunGameUpdate();
            const bool open = BossActive == 1 && BossBody.firstVisibleAge != -1;
            if (wasOpen && !open) gateCloses.push_back(frame);
            if (open && MessageWindow.active == 1 && MessageWindow.timer == 0) started.push_back({frame, MessageWindow.message});
        }
        InGameTeardown();
        ASSERT_FALSE(gateCloses.empty()) << "the boss stops taking damage and leaves";
        EXPECT_GT(BossBody.hp, 0) << "unharmed, it left on its own";
        for (const Started& s : started) {
            const auto close = std::lower_bound(gateCloses.begin(), gateCloses.end(), s.frame);
            if (close == gateCloses.end() || *close > s.frame + TextShows) continue;
            ++late;
            EXPECT_FALSE(UrgesAKill(LinesOf(s.message)))
                << "message " << s.message << " starts " << *close - s.frame << " frames before the boss stops taking damage: "
                << AllText(s.message);
        }
    }
    EXPECT_GE(late, 1) << "mission 21 speaks as Octroopers turns away";
}

// The bosses that leave do so on their clock, whatever they fire: silent at level 0 or firing at
// level 1, each stops taking damage in the same frame, and Break Draft, once it has dodged, sprays
// until it turns away. Neither their entries, nor those of the ones who fly them, nor the lines
// they speak say that they ran out of bullets.
class LeavingBossTexts : public WithMessageTable<BossTest> {
protected:
    struct Flight {
        int32_t gateClosed = -1;  // the fixture's frame in which it stopped taking damage
        int32_t lastShot = -1;    // the last frame up to then in which it fired
        bool destroyed = false;
    };
    Flight FlyUnharmed(int32_t boss, int32_t level, int32_t variant, bool afterTheDodge) {
        StartBoss(boss, level, variant);
        Flight flight;
        for (int32_t guard = 0; guard < 6000 && BossActive == 1; ++guard) {
            if (afterTheDodge && BossBody.firstVisibleAge != -1 && BossBody.hp > 3000) BossBody.hp = 3000;
            const bool wasOpen = BossBody.firstVisibleAge != -1;
            Frame();
            if (wasOpen && BossBody.firstVisibleAge == -1) flight.gateClosed = frame - 1;
        }
        flight.destroyed = BossBody.hp <= 0;
        for (const BossShot& s : bossShots) {
            if (s.shot.frame <= flight.gateClosed) flight.lastShot = std::max(flight.lastShot, s.shot.frame);
        }
        return flight;
    }
};

TEST_F(LeavingBossTexts, ABossThatLeavesOnItsClockIsNotSaidToRunOutOfBullets) {
    struct Case {
        const char* name;
        int32_t boss, variant;
        bool afterTheDodge;  // its HP brought down to where it dodges and then sprays
        int32_t pilotEntry;  // the dictionary entry of the one who flies it
    };
    const Case cases[] = {
        {"Octroopers", Octroopers, 1, false, 9}, {"FatalFemine", FatalFemine, 1, false, 14},
        {"Surprise", Surprise, 1, false, 7},     {"BreakDraft", BreakDraft, 0, false, 12},
        {"BreakDraft, last spray", BreakDraft, 0, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Flight silent = FlyUnharmed(c.boss, 0, c.variant, c.afterTheDodge);
        const Flight firing = FlyUnharmed(c.boss, 1, c.variant, c.afterTheDodge);
        ASSERT_EQ(BossActive, 0);
        EXPECT_FALSE(silent.destroyed || firing.destroyed) << "it left, it was not destroyed";
        ASSERT_GE(firing.gateClosed, 0);
        EXPECT_EQ(silent.gateClosed, firing.gateClosed) << "it turns away on its clock";
        EXPECT_GE(firing.lastShot, 0);
        if (c.afterTheDodge) {
            EXPECT_GE(firing.lastShot, firing.gateClosed - 3) << "it sprays until it turns away";
        }

        const int32_t entry = DictionaryEntryOfType(100 + c.boss);
        ASSERT_GE(entry, 0);
        for (const int32_t e : {entry, c.pilotEntry}) {
            EXPECT_FALSE(SaysItRanOutOfBullets(EntryLines(e))) << "entry " << e;
        }
        ASSERT_FALSE(messages.empty());
        for (const StartedMessage& m : messages) {
            EXPECT_FALSE(SaysItRanOutOfBullets(LinesOf(m.message))) << "message " << m.message;
        }
    }
}

// A HeavensRoad shot down fires its parting shot along its heading, at a ship that waits in front
// of it: no message and no entry that names it tells the player to meet it head-on.
using PartingShotTexts = WithMessageTable<BehaviourTest>;

TEST_F(PartingShotTexts, AUnitThatFiresAheadAsItFallsIsNotToBeMetHeadOn) {
    PinPlayer(120, 200);
    const int32_t slot = Spawn(HeavensRoad, 1, 0, 120, -16);
    for (int32_t guard = 0; guard < 60 && Unit(slot).firstVisibleAge == -1; ++guard) Step();
    Step(10);
    ASSERT_TRUE(shots.empty()) << "at level 1 it does not fire in flight";
    Unit(slot).hp = 0;
    Step();
    ASSERT_EQ(Unit(slot).active, 0);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].angle, AimAt(Unit(slot).x, Unit(slot).y)) << "straight at the ship ahead";

    const std::string name = KatakanaTail(DictionaryTextOf(DictionaryEntryOfType(HeavensRoad)).name);
    ASSERT_EQ(name, "ヘブンスロード");
    const auto headOn = [](const std::string& text) {
        for (const char* words : {"正面で撃", "正面から撃", "正面に立って"}) {
            if (text.find(words) != std::string::npos) return true;
        }
        return false;
    };
    int32_t naming = 0;
    for (int32_t m = 0; m < MessageCapacity; ++m) {
        const std::string text = Joined(LinesOf(m));
        if (text.find(name) == std::string::npos) continue;
        ++naming;
        EXPECT_FALSE(headOn(text)) << "message " << m << ": " << text;
    }
    EXPECT_GE(naming, 2) << "the A-TYPE and B-TYPE lessons";
    const std::string entry = Joined(EntryLines(DictionaryEntryOfType(HeavensRoad)));
    EXPECT_FALSE(headOn(entry)) << entry;
}

// A unit whose every bullet, at every level and wherever the ship is, flies within 12 steps of 256
// of the line from the unit to the ship (room for the guns' places on the unit) only aims: neither
// its entry nor a message that names it says it sprays bullets.
using AimedFireTexts = WithMessageTable<BehaviourTest>;

// Where the ship waits while the guns fire: low on the field, below them, to the left and to the
// right, far enough off that a gun's place on its unit turns its aim by a few steps at most.
constexpr double ShipsAwayFromTheGuns[][2] = {{120, 220}, {30, 210}, {210, 190}};

TEST_F(AimedFireTexts, AUnitThatOnlyAimsIsNotSaidToSpray) {
    constexpr int32_t Aimed = 12;
    struct Case {
        const char* name;
        int32_t type, pattern, x, y, frames;
    };
    const Case cases[] = {
        {"SinglePointer", SinglePointer, 0, 120, 60, 200},
        {"DoublePointer", DoublePointer, 0, 120, 60, 200},
        {"QuadPointer", QuadPointer, 0, 120, 60, 200},
        {"Tank, pattern 8", Tank, 8, 120, 100, 200},
        {"Tank, pattern 1", Tank, 1, 40, -16, 200},
        {"Tank, pattern 3", Tank, 3, 200, -16, 200},
        {"Tank35, pattern 8", Tank35, 8, 120, 100, 200},
        {"Tank35, pattern 2", Tank35, 2, 100, -16, 200},
        {"Tank35, pattern 3", Tank35, 3, 200, -32, 200},
        {"Attacker", Attacker, 0, 120, 20, 200},
        {"HeavensFloat, pattern 0", HeavensFloat, 0, 120, 60, 150},
        {"HeavensFloat, pattern 3", HeavensFloat, 3, 60, -16, 150},
        {"HeavensFloat, pattern 4", HeavensFloat, 4, 120, 60, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t fired = 0;
        for (int32_t level = 1; level <= 4; ++level) {
            for (const auto& ship : ShipsAwayFromTheGuns) {
                ClearField();
                PinPlayer(ship[0], ship[1]);
                const int32_t slot = Spawn(c.type, level, c.pattern, c.x, c.y);
                for (int32_t f = 0; f < c.frames && Unit(slot).active == 1; ++f) {
                    const int32_t toShip = AimAt(Unit(slot).x, Unit(slot).y);
                    const size_t before = shots.size();
                    Step();
                    for (size_t i = before; i < shots.size(); ++i) {
                        ++fired;
                        const int32_t off = ReduceAngle(shots[i].angle - toShip + 128) - 128;
                        EXPECT_LE(std::abs(off), Aimed)
                            << "level " << level << ", ship at " << ship[0] << ", " << ship[1] << ", frame " << f;
                    }
                }
            }
        }
        EXPECT_GT(fired, 0);
        const int32_t entry = DictionaryEntryOfType(c.type);
        ASSERT_GE(entry, 0);
        EXPECT_FALSE(SaysItSprays(EntryLines(entry))) << "entry " << entry << ": " << Joined(EntryLines(entry));
        // What the operators call it: the katakana its name ends with, or the whole name.
        std::string name = KatakanaTail(DictionaryTextOf(entry).name);
        if (name.empty()) name = DictionaryTextOf(entry).name;
        for (int32_t m = 0; m < MessageCapacity; ++m) {
            if (Joined(LinesOf(m)).find(name) == std::string::npos) continue;
            EXPECT_FALSE(SaysItSprays(LinesOf(m))) << "message " << m << ": " << Joined(LinesOf(m));
        }
    }
}

// QuadPointer's entry says its pairs pass either side of the ship ("両脇を抜ける") and that the
// upper levels mix in pairs aimed from one gun: at levels 1 and 2 nothing it fires comes within
// the hit radius of a ship that holds still; at 3 and 4 something does.
TEST_F(AimedFireTexts, QuadPointerPairsPassEitherSideOfAShipThatHoldsStill) {
    const std::string entry = Joined(EntryLines(DictionaryEntryOfType(QuadPointer)));
    ASSERT_NE(entry.find("両脇を抜ける"), std::string::npos) << entry;
    keepBullets = true;
    for (int32_t level = 1; level <= 4; ++level) {
        for (const auto& ship : ShipsAwayFromTheGuns) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", ship at " << ship[0] << ", " << ship[1]);
            ClearField();
            PinPlayer(ship[0], ship[1]);
            Spawn(QuadPointer, level, 0, 120, 60);
            int32_t nearest = 1 << 30;
            for (int32_t f = 0; f < 400; ++f) {
                Step();
                for (const BulletSlot& bullet : BulletPool) {
                    if (bullet.state != BulletLive) continue;
                    const int32_t dx = static_cast<int32_t>(pinX) - static_cast<int32_t>(bullet.x);
                    const int32_t dy = static_cast<int32_t>(pinY) - static_cast<int32_t>(bullet.y);
                    nearest = std::min(nearest, dx * dx + dy * dy);
                }
            }
            ASSERT_FALSE(shots.empty());
            if (level <= 2) {
                EXPECT_GE(nearest, 10) << "a bullet reached the ship";
            } else {
                EXPECT_LT(nearest, 10) << "no pair was aimed from a gun at the ship";
            }
        }
    }
}

// A unit whose parts cost its core hit points as they fall, and fall with it: the parts first cost
// their own HP and what is left of the core's, more than the core's own HP, and pay the parts'
// points as well. Its entry does not call the parts the quicker way.
using PartsTexts = BehaviourTest;

TEST_F(PartsTexts, PartsFirstIsNotCalledQuickerWhenItCostsMore) {
    struct Case {
        const char* name;
        int32_t core, part, x, y;
        int32_t settle;  // frames until the parts have come down and take damage
    };
    const Case cases[] = {
        {"MalfunctionNeutral", MalfunctionNeutral, MalfunctionNeutralPart, 120, 50, 100},
        {"Dogaku", Dogaku, DogakuPod, 120, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parts first, one after the other, then the core.
        ClearField();
        Score = 0;
        int32_t core = Spawn(c.core, 1, 0, c.x, c.y);
        Step(c.settle);
        std::vector<int32_t> parts = SlotsOf(c.part);
        ASSERT_EQ(parts.size(), 2u);
        const int32_t coreHp = Unit(core).hp;
        int32_t partsFirst = 0;
        for (const int32_t part : parts) {
            partsFirst += Unit(part).hp;
            Unit(part).hp = 0;
            Step(2);
        }
        ASSERT_EQ(Unit(core).active, 1);
        partsFirst += Unit(core).hp;
        Unit(core).hp = 0;
        Step(2);
        const int32_t partsFirstScore = Score;
        // The core alone.
        ClearField();
        Score = 0;
        core = Spawn(c.core, 1, 0, c.x, c.y);
        Step(c.settle);
        Unit(core).hp = 0;
        Step(2);
        EXPECT_TRUE(SlotsOf(c.part).empty()) << "the parts fall with their core";

        EXPECT_GT(partsFirst, coreHp);
        EXPECT_GT(partsFirstScore, Score);
        const int32_t entry = DictionaryEntryOfType(c.core);
        ASSERT_GE(entry, 0);
        EXPECT_FALSE(CallsItQuicker(EntryLines(entry))) << "entry " << entry << ": " << Joined(EntryLines(entry));
    }
}

// Tyrant Zero breaks into its dash when its HP falls to 1200 or after 5400 frames of its cycle,
// with its arms still up or already shot off, and says one line then, whichever way it broke. In
// the dash it first moves away from the ship, then glides back to one point (within 2 units)
// wherever the ship is, and nothing hurts it. So the line tells of no charge at the ship, says
// nothing of the arms (up or down, they are gone after the break) and urges no kill; a line that
// says attacks do not work shows while they do not.
using BreakTexts = WithMessageTable<BossTest>;

TEST_F(BreakTexts, TheLineOfTyrantZerosBreakFitsEveryWayItBreaks) {
    struct Case {
        const char* name;
        bool byClock, armsShotOff;
        double shipX, shipY;
    };
    const Case cases[] = {
        {"HP, arms up, ship to the left", false, false, 40, 220},
        {"HP, arms shot off, ship to the right", false, true, 200, 220},
        {"clock, arms up", true, false, 120, 220},
        {"clock, arms shot off", true, true, 60, 200},
    };
    constexpr int32_t TextShows = 30;
    for (const int32_t variant : {0, 1}) {
        std::set<int32_t> said;
        double endLeft = 240, endRight = 0, endTop = 240, endBottom = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "variant " << variant << ", " << c.name);
            PinPlayer(c.shipX, c.shipY);
            StartBoss(TyrantZero, 1, variant);
            RunUntil(1, 1);
            if (c.armsShotOff) {
                for (const int32_t arm : SlotsOf(TyrantZeroArm)) Unit(arm).hp = 0;
            }
            if (c.byClock) {
                RunUntil(1, 5401);
            } else {
                RunUntil(1, 300);
                BossBody.hp = 1000;
            }
            EXPECT_EQ(CountEnemies(TyrantZeroArm), c.armsShotOff ? 0 : 2);
            const double before = std::hypot(BossBody.x - pinX, BossBody.y - pinY);
            messages.clear();
            Frame();
            ASSERT_EQ(BossPhase(), 2);
            ASSERT_EQ(messages.size(), 1u);
            const std::vector<std::string> line = LinesOf(messages[0].message);
            said.insert(messages[0].message);
            bool shut = true;
            for (int32_t f = 1; f <= TextShows; ++f) {
                Frame();
                shut = shut && BossBody.firstVisibleAge == -1;
            }
            EXPECT_GT(std::hypot(BossBody.x - pinX, BossBody.y - pinY), before) << "it moves away first";
            RunUntil(3, 1);
            endLeft = std::min(endLeft, BossBody.x);
            endRight = std::max(endRight, BossBody.x);
            endTop = std::min(endTop, BossBody.y);
            endBottom = std::max(endBottom, BossBody.y);

            EXPECT_FALSE(TellsOfACharge(line)) << Joined(line);
            EXPECT_EQ(Joined(line).find("腕"), std::string::npos) << Joined(line);
            EXPECT_FALSE(UrgesAKill(line)) << Joined(line);
            if (Joined(line).find("効かない") != std::string::npos) {
                EXPECT_TRUE(shut) << "the text shows while nothing hurts it";
            }
        }
        EXPECT_EQ(said.size(), 1u) << "one line for every way it breaks";
        EXPECT_LE(endRight - endLeft, 2.0) << "the dash ends at one point wherever the ship is";
        EXPECT_LE(endBottom - endTop, 2.0) << "the dash ends at one point wherever the ship is";
    }
}

}  // namespace
