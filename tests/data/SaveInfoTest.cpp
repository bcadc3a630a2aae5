// The save record: the file's exact text, its round trip, what the reader refuses, the damaged
// values it replaces field by field, and the record's own small operations (money, skins, runs).
#include <gtest/gtest.h>

#include <limits>

#include "data/MissionInfo.h"
#include "data/SaveInfo.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace {

// Compared character by character, so the order of the keys, the four-space indent and the newline
// at the end are all part of the format. A new stored field or a changed default has to be entered
// here too.
const char* const kDefaultFile = R"({
    "currentSkinId": "Cat000",
    "unlockSkinId": [
        "Cat000"
    ],
    "currentDogSkinID": "Dog001",
    "unlockDogSkinList": [
        "Dog001"
    ],
    "Money": 100,
    "bestScore": 0,
    "playTimes": 0,
    "screenOrientation": 3,
    "cameraIsOrthographic": false,
    "fieldOfView": 25,
    "orthographicSize": 14,
    "isMute": false,
    "minOrthographicSize": 10,
    "maxOrthographicSize": 18,
    "minPerspectiveSize": 15,
    "maxPerspectiveSize": 30,
    "language": 0
}
)";

TEST(SaveInfoTest, ANewRecordIsWrittenExactlyAsTheFileLaysItOut) {
  lc::LogCapture log;
  SaveInfo record = SaveInfo::NewRecord();
  EXPECT_TRUE(log.Contains("新建存档", lc::LogLevel::Info));
  EXPECT_EQ(record.ToJson(), kDefaultFile);
}

// Each value goes out through ToJson and back through FromJson, and must come back as the same
// float without a tolerance.
TEST(SaveInfoTest, FloatsAreWrittenInTheShortestTextThatReadsBackTheSame) {
  struct Case {
    float value;
    const char* text;
  };
  // Covers numbers with no exact binary form (57.4, 0.1), a whole number, which gets no ".0"
  // (16777216 is 2 to the power 24), and one small enough to be written with an exponent.
  const Case cases[] = {{57.4f, "57.4"},           {0.1f, "0.1"},
                        {1234.5f, "1234.5"},       {3.25f, "3.25"},
                        {16777216.0f, "16777216"}, {1e-7f, "1e-07"}};
  for (const Case& c : cases) {
    SaveInfo record;
    record.Money = c.value;
    std::string text = record.ToJson();
    // Key, number, comma and line end are matched together, so extra digits after the expected
    // text make the search fail.
    EXPECT_NE(text.find(std::string("\"Money\": ") + c.text + ",\n"), std::string::npos)
        << c.text << " in\n"
        << text;
    SaveInfo back;
    std::string error;
    ASSERT_TRUE(SaveInfo::FromJson(text, back, error)) << error;
    EXPECT_EQ(back.Money, c.value);
  }
}

// A record with no field at its default, so that a field that falls back shows.
SaveInfo Unusual() {
  // The values must also pass the reader's own rules: skins in use are in their lists and each
  // minimum lies below its maximum (9 and 19, 14 and 31). Otherwise a test that spoils one field
  // would see others fall back as well. The fractions are halves, which a float holds exactly, so
  // they compare cleanly as JSON numbers.
  SaveInfo r;
  r.currentSkinId = "Cat003";
  r.unlockSkinId = {"Cat000", "Cat003"};
  r.currentDogSkinID = "Dog002";
  r.unlockDogSkinList = {"Dog001", "Dog002"};
  r.Money = 57.5f;
  r.bestScore = 345.5f;
  r.playTimes = 12;
  r.screenOrientation = 1;
  r.cameraIsOrthographic = true;
  r.fieldOfView = 27.5f;
  r.orthographicSize = 11.5f;
  r.isMute = true;
  r.minOrthographicSize = 9;
  r.maxOrthographicSize = 19;
  r.minPerspectiveSize = 14;
  r.maxPerspectiveSize = 31;
  r.language = Language::English;
  return r;
}

TEST(SaveInfoTest, EveryStoredFieldSurvivesTheRoundTripAndTheLoginTimeIsNotStored) {
  SaveInfo r = Unusual();
  // Cat001 after Cat003 shows that the list keeps its order and is not sorted.
  r.unlockSkinId = {"Cat000", "Cat003", "Cat001"};
  r.Money = 57.4f;  // not exact in binary: the text must keep every bit
  r.bestScore = 1234.7f;
  r.lastLoginTime = {2024, 5, 6, 7, 8, 9};
  std::string text = r.ToJson();
  // The login time is set on the record just above, so its absence from the text is due to ToJson.
  // Read back, the field holds the minimum date.
  EXPECT_EQ(text.find("lastLoginTime"), std::string::npos);
  SaveInfo b;
  std::string error;
  ASSERT_TRUE(SaveInfo::FromJson(text, b, error)) << error;
  EXPECT_EQ(b.currentSkinId, r.currentSkinId);
  EXPECT_EQ(b.unlockSkinId, r.unlockSkinId);
  EXPECT_EQ(b.currentDogSkinID, r.currentDogSkinID);
  EXPECT_EQ(b.unlockDogSkinList, r.unlockDogSkinList);
  EXPECT_EQ(b.Money, r.Money);
  EXPECT_EQ(b.bestScore, r.bestScore);
  EXPECT_EQ(b.playTimes, r.playTimes);
  EXPECT_EQ(b.screenOrientation, r.screenOrientation);
  EXPECT_EQ(b.cameraIsOrthographic, r.cameraIsOrthographic);
  EXPECT_EQ(b.fieldOfView, r.fieldOfView);
  EXPECT_EQ(b.orthographicSize, r.orthographicSize);
  EXPECT_EQ(b.isMute, r.isMute);
  EXPECT_EQ(b.minOrthographicSize, r.minOrthographicSize);
  EXPECT_EQ(b.maxOrthographicSize, r.maxOrthographicSize);
  EXPECT_EQ(b.minPerspectiveSize, r.minPerspectiveSize);
  EXPECT_EQ(b.maxPerspectiveSize, r.maxPerspectiveSize);
  EXPECT_EQ(b.language, r.language);
  EXPECT_EQ(b.lastLoginTime, lc::DateTime::MinValue());
  // Written again, the text is the same byte for byte.
  EXPECT_EQ(b.ToJson(), text);
}

TEST(SaveInfoTest, TextThatIsNotAJsonObjectIsRefusedWithTheParsersMessage) {
  // Three kinds of refusal: text that does not parse (empty, plain words, cut off), sound JSON
  // that is not an object (list, number, null, string), and an object whose string holds the byte
  // 0xff, which is not valid UTF-8.
  const char* const bad[] = {"",
                             "not json at all",
                             "{\"Money\": 1",
                             "[1, 2, 3]",
                             "42",
                             "null",
                             "\"Cat000\"",
                             "{\"currentSkinId\": \"\xff\"}"};
  for (const char* text : bad) {
    SaveInfo out;
    std::string error;
    EXPECT_FALSE(SaveInfo::FromJson(text, out, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}


// Each case spoils one key of a good record. The result must equal that record with only this key
// at its default, so damage in one field cannot spread to its neighbours unnoticed.
TEST(SaveInfoTest, AValueOfTheWrongTypeOrOutOfRangeFallsBackAloneWithOneLineNamingIt) {
  struct Case {
    const char* key;
    const char* value;      // JSON text
    const char* also = "";  // a field that falls back with it (a skin in use, no longer owned)
  };
  // Some values are wrong by type, others by range. A float ends near 3.4e38, so 1e39 and 1e300 do
  // not fit, and 1e-300 shrinks to 0, which fieldOfView refuses just as it does a plain 0. A
  // number is not taken for a flag, nor a numeric string for a number.
  const Case cases[] = {
      {"Money", "1e39"},
      {"Money", "-5"},
      {"Money", "\"5000\""},
      {"Money", "null"},
      {"bestScore", "1e300"},
      {"bestScore", "-0.5"},
      {"playTimes", "-1"},
      {"playTimes", "3.5"},
      {"playTimes", "true"},
      {"screenOrientation", "2"},
      {"cameraIsOrthographic", "1"},
      {"isMute", "\"yes\""},
      {"fieldOfView", "0"},
      {"fieldOfView", "1e-300"},
      {"orthographicSize", "-3"},
      {"maxPerspectiveSize", "[30]"},
      {"language", "7"},
      {"language", "-1"},
      {"currentSkinId", "5"},
      {"currentDogSkinID", "{}"},
      {"unlockSkinId", "\"Cat003\"", "currentSkinId"},
      {"unlockDogSkinList", "{\"a\": 1}", "currentDogSkinID"},
  };
  const SaveInfo defaults;
  const lc::json good = lc::json::parse(Unusual().ToJson());
  for (const Case& c : cases) {
    lc::json file = good;
    file[c.key] = lc::json::parse(c.value);
    lc::LogCapture log;
    SaveInfo back;
    std::string error;
    // The last argument is the name that starts each log line. Left out, the lines start with
    // GameSaveData.json.
    ASSERT_TRUE(SaveInfo::FromJson(file.dump(), back, error, "saves/GameSaveData.json"))
        << c.key << " " << c.value << ": " << error;
    lc::json read = lc::json::parse(back.ToJson());
    lc::json expected = good;
    expected[c.key] = lc::json::parse(defaults.ToJson())[c.key];
    // With its list spoiled, only the default skin is still owned. Cat003, in use in the good
    // record, therefore falls back to Cat000 too and adds a second line. An empty also ends at
    // once, so the condition is false for the other cases.
    if (*c.also) expected[c.also] = lc::json::parse(defaults.ToJson())[c.also];
    EXPECT_EQ(read, expected) << c.key << " " << c.value;
    // Has to stop the test on a mismatch, because the next lines read the first entry.
    ASSERT_EQ(log.lines().size(), *c.also ? 2u : 1u) << c.key << " " << c.value;
    const std::string& line = log.lines()[0].text;
    EXPECT_EQ(log.lines()[0].level, lc::LogLevel::Error);
    // A search limited to position 0 is a test for how the line starts. Where two fields fall
    // back, it also shows that the list is reported before the skin that depended on it.
    EXPECT_EQ(line.rfind(std::string("saves/GameSaveData.json: ") + c.key + ": ", 0), 0u) << line;
  }
}

// A skin in use must be owned: a paid skin never bought is the default one, with one line.
TEST(SaveInfoTest, ASkinInUseThatIsNotUnlockedFallsBackToTheDefault) {
  // The fields left out of a row take their defaults. In the third row Cat005 is in use and is the
  // only one owned: it stays, without a line. The last row's id, shaped like a path, falls back
  // because it is not in the list.
  const struct {
    const char* fields;
    const char* cat;
    const char* dog;
    int lines;
  } cases[] = {
      {R"("currentSkinId": "Cat005", "unlockSkinId": ["Cat000"])", "Cat000", "Dog001", 1},
      {R"("currentDogSkinID": "Dog003", "unlockDogSkinList": ["Dog001", "Dog002"])", "Cat000",
       "Dog001", 1},
      {R"("currentSkinId": "Cat005", "unlockSkinId": ["Cat005"])", "Cat005", "Dog001", 0},
      {R"("currentSkinId": "Cat005", "unlockSkinId": [])", "Cat000", "Dog001", 1},
      {R"("currentSkinId": "../Templates/Cat000", "unlockSkinId": ["Cat000"])", "Cat000", "Dog001",
       1},
  };
  for (const auto& c : cases) {
    lc::LogCapture log;
    SaveInfo back;
    std::string error;
    ASSERT_TRUE(SaveInfo::FromJson(std::string("{") + c.fields + "}", back, error)) << c.fields;
    EXPECT_EQ(back.currentSkinId, c.cat) << c.fields;
    EXPECT_EQ(back.currentDogSkinID, c.dog) << c.fields;
    // Holds for the empty list too: the default skin counts as owned although the file named none.
    EXPECT_EQ(back.CheckCatSkinStatus(back.currentSkinId), 2) << "the skin in use is owned";
    EXPECT_EQ(int(log.lines().size()), c.lines) << c.fields;
    // The rows that expect no line have no first entry to look at.
    if (c.lines) {
      EXPECT_NE(log.lines()[0].text.find("is not unlocked"), std::string::npos);
    }
  }
}

// Sound text with one literal JSON cannot hold costs that field alone, not the whole record.
TEST(SaveInfoTest, ALiteralTheParserCannotHoldCostsItsFieldOnly) {
  // 1e400 lies beyond even a double, and NaN and Infinity are not JSON at all. Fields before and
  // after the bad literal are checked, so reading must carry on past it.
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"Money": 1e400, "bestScore": 345.5, "playTimes": 3})", "Money"},
      {R"({"Money": 57, "bestScore": -1e400, "playTimes": 3})", "bestScore"},
      {R"({"Money": 57, "bestScore": 345.5, "fieldOfView": NaN, "playTimes": 3})", "fieldOfView"},
      {R"({"Money": 57, "bestScore": 345.5, "playTimes": 3, "orthographicSize": Infinity})",
       "orthographicSize"},
      {R"({"Money": 57, "bestScore": 345.5, "playTimes": 3, "minPerspectiveSize": -Infinity})",
       "minPerspectiveSize"},
  };
  const SaveInfo defaults;
  for (const auto& c : cases) {
    lc::LogCapture log;
    SaveInfo back;
    std::string error;
    ASSERT_TRUE(SaveInfo::FromJson(c.text, back, error, "GameSaveData.json")) << c.text << error;
    const lc::json read = lc::json::parse(back.ToJson());
    EXPECT_EQ(read[c.field], lc::json::parse(defaults.ToJson())[c.field]) << c.text;
    EXPECT_EQ(back.playTimes, 3) << c.text;
    // A bestScore that could not be read gives its default 0, and in the other rows it is the
    // 345.5 from the text. Money works the same way with 100 and 57.
    EXPECT_EQ(back.bestScore, std::string(c.field) == "bestScore" ? 0.0f : 345.5f) << c.text;
    EXPECT_EQ(back.Money, std::string(c.field) == "Money" ? 100.0f : 57.0f) << c.text;
    EXPECT_TRUE(log.Contains(std::string("GameSaveData.json: ") + c.field + ": ")) << c.text;
  }
  // A string holding such text is a string; text broken elsewhere is still unreadable.
  SaveInfo back;
  std::string error;
  // The same text is also in the unlocked list; otherwise the rule that a skin in use must be
  // owned would replace it, and the string could not be checked.
  ASSERT_TRUE(SaveInfo::FromJson(R"({"currentSkinId": "NaN 1e400", "unlockSkinId": ["NaN 1e400"]})",
                                 back, error));
  EXPECT_EQ(back.currentSkinId, "NaN 1e400");
  // The 1e400 alone would cost only Money, but a key without a value breaks the text itself, so
  // the whole record is refused.
  EXPECT_FALSE(SaveInfo::FromJson(R"({"Money": 1e400, "bestScore": })", back, error));
  // Even with the literal dealt with, what is left is not an object.
  EXPECT_FALSE(SaveInfo::FromJson(R"(NaN)", back, error));
}

TEST(SaveInfoTest, ARunCountBeyondWhatTheFieldHoldsStaysAtItsLargest) {
  // The first value is one above the int32 maximum 2147483647, the second is the largest unsigned
  // 64-bit number, and the third has an exponent. All three stop at the maximum instead of going
  // back to 0, unlike a negative count, which does fall back to the default.
  for (const char* value : {"2147483648", "18446744073709551615", "1e20"}) {
    lc::LogCapture log;
    SaveInfo back;
    std::string error;
    ASSERT_TRUE(SaveInfo::FromJson(std::string("{\"playTimes\": ") + value + "}", back, error));
    EXPECT_EQ(back.playTimes, std::numeric_limits<int32_t>::max()) << value;
    EXPECT_EQ(log.Count("GameSaveData.json: playTimes: "), 1) << value;
  }
}

TEST(SaveInfoTest, TheEndsOfASettingsRangeThatCrossFallBackTogether) {
  lc::json file = lc::json::parse(Unusual().ToJson());
  // Valid on its own, as 19 is; only the two together are wrong. Neither end can be told to be the
  // bad one, so both go back, to 10 and 18, with one line for the pair.
  file["minOrthographicSize"] = 20;  // above the saved upper end, 19
  lc::LogCapture log;
  SaveInfo back;
  std::string error;
  ASSERT_TRUE(SaveInfo::FromJson(file.dump(), back, error)) << error;
  EXPECT_EQ(back.minOrthographicSize, 10);
  EXPECT_EQ(back.maxOrthographicSize, 18);
  // The perspective range is a pair of its own and keeps its saved end.
  EXPECT_EQ(back.minPerspectiveSize, 14);
  EXPECT_EQ(log.Count("minOrthographicSize, maxOrthographicSize"), 1);
}

TEST(SaveInfoTest, ListEntriesThatAreNotStringsAreLeftOutAndTheRestKept) {
  lc::LogCapture log;
  SaveInfo back;
  std::string error;
  ASSERT_TRUE(
      SaveInfo::FromJson(R"({"unlockSkinId": ["Cat000", 7, null, "Cat002"]})", back, error));
  // The 7 and the null are dropped and the strings keep their order. One line gives the number
  // dropped, not one line for each entry.
  EXPECT_EQ(back.unlockSkinId, (std::vector<std::string>{"Cat000", "Cat002"}));
  EXPECT_EQ(log.Count("unlockSkinId: 2 entries"), 1);
}

// The writer guards the file as the reader does: infinity, NaN and a language outside the known
// ones would otherwise produce text that cannot be parsed or that is corrected at the next start.
TEST(SaveInfoTest, ANumberTheFileCouldNotHoldIsWrittenAsItsDefault) {
  SaveInfo r = Unusual();
  r.Money = std::numeric_limits<float>::infinity();
  r.bestScore = std::numeric_limits<float>::quiet_NaN();
  r.language = static_cast<Language>(9);
  lc::LogCapture log;
  std::string text = r.ToJson();
  lc::json written = lc::json::parse(text);  // JSON, not "inf"
  EXPECT_EQ(written["Money"], 100);
  EXPECT_EQ(written["bestScore"], 0);
  EXPECT_EQ(written["language"], 0);
  // A sound field next to the replaced ones is written as it is.
  EXPECT_EQ(written["fieldOfView"], 27.5);
  EXPECT_EQ(log.Count("GameSaveData.json: Money: "), 1);
  EXPECT_EQ(log.Count("GameSaveData.json: bestScore: "), 1);
  // What was written reads back without a complaint and writes the same text again.
  log.Clear();
  SaveInfo back;
  std::string error;
  ASSERT_TRUE(SaveInfo::FromJson(text, back, error)) << error;
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(back.ToJson(), text);
}

TEST(SaveInfoTest, KeysMissingFromTheFileKeepTheirDefaults) {
  SaveInfo out;
  std::string error;
  // The unknown key is passed over and does not make the read fail.
  ASSERT_TRUE(SaveInfo::FromJson(R"({"Money": 57.4, "somethingElse": 1})", out, error)) << error;
  EXPECT_EQ(out.Money, 57.4f);
  EXPECT_EQ(out.currentSkinId, "Cat000");
  EXPECT_EQ(out.fieldOfView, 25);
  EXPECT_EQ(out.screenOrientation, 3);
}

// What the player sees agrees with what can be bought: the text drops the .4, while the comparison
// uses the full amount, so 57.4 covers 57 but not 58.
TEST(SaveInfoTest, MoneyOf57Point4ShowsAs57AndBuysAPriceOf57ButNot58) {
  SaveInfo r;
  r.Money = 57.4f;
  EXPECT_EQ(FormatNoDecimals(r.GetMoney()), "57");
  EXPECT_TRUE(r.HaveEnoughMoney(57));
  EXPECT_FALSE(r.HaveEnoughMoney(58));
  r.CostMoney(57);
  // Needs a tolerance: 57.4 as a float is slightly above 57.4, so about 0.4000015 is left after
  // the payment.
  EXPECT_NEAR(r.Money, 0.4f, 1e-5);
}

// The status is 0 for a skin not owned, 1 for one owned and 2 for the one in use. Unlocking does
// not select: Cat002 goes from 0 to 1 and reaches 2 only when selected, which puts Cat000 back to
// 1.
TEST(SaveInfoTest, SkinStatusFollowsBuyingAndSelecting) {
  SaveInfo r;
  EXPECT_EQ(r.CheckCatSkinStatus("Cat000"), 2);
  EXPECT_EQ(r.CheckCatSkinStatus("Cat002"), 0);
  r.UnlockCatSkin("Cat002");
  EXPECT_EQ(r.CheckCatSkinStatus("Cat002"), 1);
  r.SelectCatSkin("Cat002");
  EXPECT_EQ(r.CheckCatSkinStatus("Cat002"), 2);
  EXPECT_EQ(r.CheckCatSkinStatus("Cat000"), 1);
  EXPECT_EQ(r.CheckDogSkinStatus("Dog001"), 2);
  EXPECT_EQ(r.CheckDogSkinStatus("Dog002"), 0);
}

TEST(SaveInfoTest, UnlockingAnOwnedSkinChangesNothingAndLogsAnError) {
  SaveInfo r;
  lc::LogCapture log;
  r.UnlockDogSkin("Dog002");
  EXPECT_TRUE(log.Contains("Dog002", lc::LogLevel::Info));
  r.UnlockDogSkin("Dog002");
  // The first unlock logged at Info level, so an Error naming the skin can only come from the
  // second.
  EXPECT_TRUE(log.Contains("Dog002", lc::LogLevel::Error));
  // The repeat adds no second entry to the list.
  EXPECT_EQ(r.unlockDogSkinList, (std::vector<std::string>{"Dog001", "Dog002"}));
}

TEST(SaveInfoTest, AFinishedRunAddsOneWhateverItIsGivenAndTheCountStopsAtItsLargest) {
  SaveInfo r;
  r.AddPlayTimes(1);
  r.AddPlayTimes(7);
  // The arguments 1 and 7 count as one run each, so the result is 2 and not 8.
  EXPECT_EQ(r.GetPlayTimes(), 2);
  // One more than this would overflow a signed 32-bit number, which C++ leaves undefined, so the
  // count has to stay where it is.
  r.playTimes = std::numeric_limits<int32_t>::max();
  r.AddPlayTimes(1);
  EXPECT_EQ(r.GetPlayTimes(), std::numeric_limits<int32_t>::max());
}

}  // namespace
