// The operator message table: which numbers are filled, each message's speaker, duration and hint,
// the lines the game quotes word for word, and that every line fits the talk window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/shared_state.h"
#include "engine/bosses.h"
#include "engine/enemies.h"
#include "engine/player_ship.h"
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

// Words that say a unit left because its bullets ran out.
bool SaysItRanOutOfBullets(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        for (const char* words : {"弾切れ", "弾が尽き", "弾も尽き", "撃ち尽く"}) {
            if (line.find(words) != std::string::npos) return true;
        }
    }
    return false;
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

}  // namespace
