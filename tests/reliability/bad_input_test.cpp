// Hand-made bad input for every file and line the game reads from outside: each gets a clear
// log line (or error answer), loses nothing that was good, and never crashes the game.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/driver.h"
#include "app/game.h"
#include "content/build_scenes.h"
#include "tests/support/game_world.h"
#include "tests/support/time_budget.h"

namespace tdk::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole game on a temporary folder and feeds it damaged save files, oversized text,
// foreign addresses and malformed driver requests. A file test plants the bad bytes while no game
// is using them, starts the game, checks the log and the fate of the file, then plays on through
// driver requests to show that saving still works. Most steps go through the driver as JSON, the
// way an outside controller would, and several tests restart the game to see what really reached
// the disk. The game, its driver and the folder are shared by the fixture, so the order of
// closing, planting and starting matters.
constexpr std::uintmax_t k100MB = 100u << 20;

std::string ReadAll(const fs::path& path) {
  // Binary mode and the unformatted iterator keep every byte, line ends and zeros included. A file
  // that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of `size` bytes that takes no room on the disk.
void Sparse(const fs::path& path, std::uintmax_t size) {
  std::ofstream out(path, std::ios::binary);
  // Seeking to the last byte and writing just that one gives the file its full length. The size
  // must be at least 1, as 0 minus 1 would wrap to a huge offset.
  out.seekp(static_cast<std::streamoff>(size - 1));
  out.put('\0');
}

// What a bad file holds and the log line it must bring.
struct BadFile {
  const char* label;
  std::string bytes;  // empty with `size` set: a sparse file of that many bytes
  const char* logged;
  // The cases fill the fields in order, so a row that needs only the last flag must spell out 0, 0
  // before it.
  std::uintmax_t size = 0;
  // Holds the level of the milestone, which is also the name of its button in the list; 0 means
  // the case has none.
  int damagedClaim = 0;       // a milestone whose damaged claim flag must count as claimed
  bool ignoredWhole = false;  // nothing of it is read: it is moved aside, kept for the player
};

// Where the n-th damaged copy of `file` is kept: "<stem>.corrupt-n<ext>".
fs::path KeptCopy(const fs::path& file, int n) {
  // For example, the second copy of TorqueDukeData.json is TorqueDukeData.corrupt-2.json in the
  // same folder.
  return file.parent_path() /
         (file.stem().string() + ".corrupt-" + std::to_string(n) + file.extension().string());
}

class BadInput : public ::testing::Test {
 protected:
  ~BadInput() override {
    // The driver works on a reference to the game, so it goes first. The game must be closed
    // before its folder is removed, and the error code keeps a failed removal from throwing out of
    // the destructor.
    driver_.reset();
    game_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Starts (or starts again) the game on the folder, as a player would.
  void Start() {
    // Both are released before the new game is built. Assigning straight over game_ would
    // construct the second game while the first still held the same folder.
    driver_.reset();
    game_.reset();
    game_ = std::make_unique<Game>(HeadlessOptions(dir_, 1), BuildScenes());
    game_->log.SetEcho(false);
    driver_ = std::make_unique<Driver>(*game_);
    Ask({{"op", "net"}, {"mode", "scripted"}});
  }
  // An answer that is not valid JSON has no value to take, so it stops the test here instead of
  // passing as a refusal.
  Json Ask(const Json& request) { return ParseJson(driver_->Handle(CompactJson(request))).value(); }
  Json Ok(const Json& request) {
    const Json answer = Ask(request);
    // Prints request and answer together, as the failing line alone would not say which of the
    // many requests was refused. The test goes on after a failure.
    EXPECT_EQ(answer["ok"], true) << CompactJson(request) << " -> " << CompactJson(answer);
    return answer;
  }
  void SetInt(const char* key, int value) {
    Ok({{"op", "store.set"}, {"key", key}, {"type", "int"}, {"value", value}});
  }
  Json GetValue(const char* key, const char* type) {
    return Ok({{"op", "store.get"}, {"key", key}, {"type", type}})["value"];
  }
  void Load(const char* scene) {
    Ok({{"op", "load"}, {"scene", scene}});
    // The load is followed by two frames so that the scene's components have started before a test
    // presses or reads anything.
    Ok({{"op", "step"}, {"frames", 2}});
  }
  // Searches the log of the game now running; Start builds a new Game with its own log object, so
  // lines of an earlier case do not count.
  bool Logged(const std::string& fragment) const { return game_->log.Contains(fragment); }
  void Plant(const char* name, const std::string& bytes) {
    // The unnamed stream closes at the end of the statement, so the bytes are on the disk before
    // the game starts.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // After the load: the case's log line, and the file kept aside byte for byte under the next
  // copy's name when it was ignored whole (before any save can replace it), else left in place.
  void ExpectKeptOrLeft(const BadFile& c, const fs::path& file, int& copies) {
    EXPECT_TRUE(Logged(c.logged));
    const std::uintmax_t size = c.size > 0 ? c.size : c.bytes.size();
    // A file with only some bad entries stays in place, and its unchanged size shows that loading
    // did not rewrite it.
    if (!c.ignoredWhole) {
      EXPECT_EQ(fs::file_size(file), size) << "loading wrote nothing";
      return;
    }
    // The counter moves only for files that are moved aside, in step with the copies piling up in
    // the folder. In the garage test the first four cases make copies 1 to 4, the next two make
    // none, and the invalid UTF-8 case makes copy 5.
    const fs::path kept = KeptCopy(file, ++copies);
    EXPECT_TRUE(Logged("kept as " + kept.string()));
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::file_size(kept), size);
    // For the sparse file the size is enough; comparing contents would pull 100 MB into memory,
    // and its bytes field is empty anyway.
    if (c.size == 0) {
      EXPECT_EQ(ReadAll(kept), c.bytes);
    }
  }

  fs::path dir_ = MakeTempFolder("bad-input");
  // A log that belongs to no game, for loading the authored settings before any game runs.
  Log game_log_;
  std::unique_ptr<Game> game_;
  // Declared after game_, so that it is also destroyed before it.
  std::unique_ptr<Driver> driver_;
};

// A list member `entry` repeated `count` times, its level or number counting up from 100.
std::string LongList(const char* member, const char* entry, int count) {
  std::string text = std::string("{\"") + member + "\":[";
  for (int i = 0; i < count; ++i) {
    // The number is appended straight after the entry text, which therefore has to end in a member
    // name and its colon. With a count of 2 and the garage's entry, the list is
    // {"buyCar":1,"carNumber":100},{"buyCar":1,"carNumber":101}.
    text += (i > 0 ? ",{" : "{") + std::string(entry) + std::to_string(100 + i) + "}";
  }
  return text + "]}";
}

TEST_F(BadInput, ABadGarageFileIsKeptAndTheNextPurchaseWritesAWholeOne) {
  // Over a million opening brackets with no closing one: a parser that recursed for each level
  // would exhaust its stack.
  const std::string deep(1 << 20, '[');
  const char* ignored = "TorqueDukeData.json is unreadable or holds no carDatas list; ignored";
  // Two outcomes are covered. A document that cannot be used as a whole is moved aside, while one
  // that parses but has a bad entry loses only that entry and stays where it is. The 100 MB size
  // is 104857600 bytes, the figure its log line must show.
  const BadFile cases[] = {
      {"empty", "", ignored, 0, 0, true},
      {"truncated", R"({"carDatas":[{"carNumber":55,"bu)", ignored, 0, 0, true},
      {"a list where an object goes", R"([{"carNumber":55,"buyCar":1}])", ignored, 0, 0, true},
      {"a whole document and two stray bytes", R"({"carDatas":[{"carNumber":55,"buyCar":1}]}x})",
       ignored, 0, 0, true},
      {"wrong types", R"({"carDatas":[{"carNumber":"55","buyCar":true}]})",
       "TorqueDukeData.json has an entry that is not a car; skipped"},
      {"huge numbers",
       R"({"carDatas":[{"carNumber":55,"buyCar":1e300},{"carNumber":99999999999999999999,"buyCar":1}]})",
       "TorqueDukeData.json has an entry that is not a car; skipped"},
      {"invalid UTF-8", "{\"carDatas\":[{\"carNumber\":55,\"buyCar\":1,\"x\":\"\xff\xfe\"}]}",
       ignored, 0, 0, true},
      {"deep nesting", deep, "TorqueDukeData.json is unreadable or holds no carDatas list", 0, 0,
       true},
      {"200 000 entries", LongList("carDatas", "\"buyCar\":1,\"carNumber\":", 200000),
       "TorqueDukeData.json lists 200000 cars, more than any garage holds; ignored", 0, 0, true},
      {"100 MB", "", "TorqueDukeData.json holds 104857600 bytes, more than any file of the game",
       k100MB, 0, true},
  };
  int copies = 0;
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path file = dir_ / "TorqueDukeData.json";
    c.size > 0 ? Sparse(file, c.size) : Plant("TorqueDukeData.json", c.bytes);
    Start();
    SetInt("dollar", 100000);
    SetInt("icar", 1);  // car 55, for sale as authored
    Load("garage");
    // Has to come before the purchase, which writes a new file under the same name and would hide
    // whether the old one was moved or left alone.
    ExpectKeptOrLeft(c, file, copies);
    EXPECT_EQ(Ok({{"op", "press"}, {"path", "Canvas/Buy"}})["pressed"], true);
    EXPECT_EQ(GetValue("dollar", "int"), 100000 - 3000);
    const auto saved = ParseJson(ReadAll(file));
    ASSERT_TRUE(saved && saved->is_object());
    // The saved list holds the full garage, not just the car bought, whatever the damaged file
    // contained.
    ASSERT_EQ((*saved)["carDatas"].size(), 41u);
    EXPECT_EQ((*saved)["carDatas"][0]["buyCar"], 1) << "the authored car stays owned";
    // Index 1 is the car just bought, matching the icar value set above.
    EXPECT_EQ((*saved)["carDatas"][1]["buyCar"], 1);
    // Only the live file goes; the copies stay, which is why their numbers keep rising from case
    // to case.
    fs::remove(file);
  }
}

TEST_F(BadInput, ABadMilestoneFileIsKeptAndAClaimStillPaysOnce) {
  // The log counts records from 1: in the two repaired cases, record 1 is the milestone of level 2
  // and record 2 that of level 3. Each case breaks the reward of level 2 and the claim flag of
  // level 3, so one must still pay and the other must not.
  const BadFile cases[] = {
      {"empty", "", "TorqueDukeLRData.json does not parse; ignored", 0, 0, true},
      {"truncated", R"({"levelRewardDatas":[{"level":1,"rew)",
       "TorqueDukeLRData.json does not parse; ignored", 0, 0, true},
      {"a whole document and two stray bytes",
       R"({"levelRewardDatas":[{"level":1,"takeReward":1}]}x})",
       "TorqueDukeLRData.json does not parse; ignored", 0, 0, true},
      {"wrong types", R"({"levelRewardDatas":{"level":1}})",
       "TorqueDukeLRData.json holds no list of milestones; ignored", 0, 0, true},
      {"wrong member types",
       R"({"levelRewardDatas":[{"level":2,"reward":"a lot","takeReward":0},{"level":3,"takeReward":"yes"}]})",
       "TorqueDukeLRData.json record 1: reward did not fit; repaired", 0, 3},
      {"huge numbers",
       R"({"levelRewardDatas":[{"level":2,"reward":1e300,"takeReward":0},{"level":3,"takeReward":99999999999}]})",
       "TorqueDukeLRData.json record 2: takeReward did not fit; repaired", 0, 3},
      {"invalid UTF-8", "{\"levelRewardDatas\":[{\"level\":2,\"classNAME\":\"\xc3\"}]}",
       "TorqueDukeLRData.json does not parse; ignored", 0, 0, true},
      {"200 000 records", LongList("levelRewardDatas", "\"takeReward\":1,\"level\":", 200000),
       "TorqueDukeLRData.json lists 200000 milestones, more than the game has; ignored", 0, 0,
       true},
      {"100 MB", "", "TorqueDukeLRData.json holds 104857600 bytes, more than any file of the game",
       k100MB, 0, true},
  };
  int copies = 0;
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path file = dir_ / "TorqueDukeLRData.json";
    c.size > 0 ? Sparse(file, c.size) : Plant("TorqueDukeLRData.json", c.bytes);
    Start();
    // Level 5 puts milestones 2 and 3 within reach, so a refused press comes from the claim flag
    // and not from the player's level.
    SetInt("currentLevel", 5);
    // Starting from zero makes the later balance equal to what the claims paid.
    SetInt("dollar", 0);
    Load("MENU");
    ExpectKeptOrLeft(c, file, copies);
    Ok({{"op", "press"}, {"path", "Canvas/Milestones/Open"}});
    const std::string list = "Canvas/Milestones/MilestonePanel/List/Content/";
    const std::string two = list + "2";
    if (c.damagedClaim > 0) {
      EXPECT_EQ(Ok({{"op", "press"}, {"path", list + std::to_string(c.damagedClaim)}})["pressed"],
                false)
          << "a claim flag that does not read counts as claimed: never paid twice";
    }
    EXPECT_EQ(Ok({{"op", "press"}, {"path", two}})["pressed"], true);
    EXPECT_EQ(Ok({{"op", "press"}, {"path", two}})["pressed"], false) << "paid once";
    const int paid = GetValue("dollar", "int").get<int>();
    // A bound on each side: the claim has to pay something, yet not the 1e300 that one case writes
    // into the file.
    EXPECT_GT(paid, 0);
    EXPECT_LT(paid, 1'000'000) << "the catalogue's reward, not the file's huge one";
    const auto saved = ParseJson(ReadAll(file));
    ASSERT_TRUE(saved && saved->is_object());
    ASSERT_EQ((*saved)["levelRewardDatas"].size(), 50u);
    // The list counts from 0, so index 1 is level 2, the milestone claimed above.
    EXPECT_EQ((*saved)["levelRewardDatas"][1]["takeReward"], 1);
    fs::remove(file);
  }
}

TEST_F(BadInput, ABadStoreFileIsMovedAsideWholeAndAFreshStoreKeepsNewWrites) {
  const std::string header = "SQLite format 3";
  const BadFile cases[] = {
      {"text", "{\"dollar\": 5}\n", "is unreadable"},
      {"truncated header", header.substr(0, 9), "is unreadable"},
      {"a header and nothing else", header + '\0' + std::string(84, '\xff'), "is unreadable"},
      {"100 MB of zeros", "", "is unreadable", k100MB},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path file = dir_ / "playerstate.db";
    c.size > 0 ? Sparse(file, c.size) : Plant("playerstate.db", c.bytes);
    Start();
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_TRUE(Logged("started a fresh store"));
    // The number is 1 in every case because the folder is emptied at the end of each round.
    const fs::path aside = dir_ / "playerstate.corrupt-1.db";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(fs::file_size(aside), c.size > 0 ? c.size : c.bytes.size()) << "kept byte for byte";
    SetInt("dollar", 4242);
    // The value is read back only after a restart, so it must have come from the fresh store on
    // the disk and not from memory.
    Start();
    EXPECT_EQ(GetValue("dollar", "int"), 4242);
    // The game is closed first, so that its store and log are not deleted while still open.
    driver_.reset();
    game_.reset();
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
  }
}

TEST_F(BadInput, NamesAndPlatesWithControlCharactersOrTenThousandCharactersStayInTheirBoxes) {
  const struct {
    const char* label;
    std::string typed;
    std::string name;   // what the 16-character name box keeps
    std::string plate;  // what the 10-character plate box keeps
  } cases[] = {
      {"control characters", "a\nb\r\x1b[2J\t\x7f", "a\nb\r\x1b[2J\t\x7f", "a\nb\r\x1b[2J\t\x7f"},
      {"a forged log line", "\n[error] forged", "\n[error] forged", "\n[error] f"},
      {"10 000 characters", std::string(10000, 'W'), std::string(16, 'W'), std::string(10, 'W')},
      {"10 000 two-byte characters",
       [] {
         std::string s;
         // Each character takes two bytes, so a limit counted in bytes would keep only 8 of them
         // for the name. The expected name is 16 characters in 32 bytes.
         for (int i = 0; i < 10000; ++i) s += "\xc3\xbc";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 16; ++i) s += "\xc3\xbc";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 10; ++i) s += "\xc3\xbc";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Start();
    Load("MENU");
    for (const char* box : {"Canvas/Profile/NameBox", "Canvas/Profile/PlateBox"}) {
      auto* field = game_->engine.FindByPath(box, true)->GetComponent<ui::InputField>();
      ASSERT_NE(field, nullptr) << box;
      field->TypeAndSubmit(c.typed);
    }
    // The stored text is compared raw, control characters included: the boxes limit length, and
    // keeping the log readable is checked separately below.
    EXPECT_EQ(GetValue("name", "text"), c.name);
    EXPECT_EQ(GetValue("plk", "text"), c.plate);
    Start();
    Load("MENU");
    EXPECT_EQ(GetValue("name", "text"), c.name) << "kept across a restart";
    EXPECT_EQ(GetValue("plk", "text"), c.plate);
    EXPECT_EQ(game_->engine.FindByPath("Canvas/Profile/NameBox", true)
                  ->GetComponent<ui::InputField>()
                  ->text,
              c.name);
  }
  // Closing the game before reading ends all writing to the log file.
  driver_.reset();
  game_.reset();
  std::istringstream log(ReadAll(dir_ / "game.log"));
  for (std::string line; std::getline(log, line);) {
    // A line break from a typed name, written out raw, could start a line without the bracket that
    // opens each log entry.
    EXPECT_EQ(line.front(), '[') << line;
    // The cast matters: where char is signed, a byte such as 0xc3 would be negative and fail the
    // comparison although it is ordinary UTF-8.
    for (const char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << line;
  }
}

TEST_F(BadInput, AddressSettingsOfAnotherSchemeFallBackToTheAuthoredAddresses) {
  const char* names[] = {"url",         "urlDate",   "instagramPage",
                         "youtubePage", "storePage", "shareContentUrl"};
  // The expected addresses are read from the content's own settings file, so editing an authored
  // address there does not break this test.
  const Settings authored =
      Settings::Load(fs::path(TDK_CONTENT_DIR) / "data" / "settings.json", game_log_);
  for (const char* name : names) {
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help"}) {
      SCOPED_TRACE(std::string(name) + "=" + bad);
      GameOptions options = HeadlessOptions(dir_, 1);
      // The bad value comes in as an option on top of the authored settings, one name at a time,
      // so the log line can be tied to that setting.
      options.settings = {{name, bad}};
      Game game(options, BuildScenes());
      EXPECT_EQ(game.settings.Get(name), authored.Get(name));
      EXPECT_TRUE(game.log.Contains(std::string("Setting ") + name +
                                    " is not an http or https address; using https://"));
    }
  }
}

TEST_F(BadInput, BadDriverLinesGetAnErrorAnswerAndTheSessionGoesOn) {
  Start();
  // Serves as a marker: several refused lines below try to write this same key, and its value is
  // checked after all of them.
  SetInt("dollar", 700);
  const struct {
    std::string line;
    const char* error;
  } cases[] = {
      {"", "not JSON"},
      {R"({"op":"store.set","key":"dollar")", "not JSON"},
      {"[1,2]", "a request is a JSON object"},
      {R"({"op":5})", "\"op\" must be a text"},
      {R"({"op":"store.set","key":"dollar","type":"int","value":1e300})",
       "an int value is a whole number within 32 bits"},
      {R"({"op":"store.set","key":"dollar","type":"int","value":4294967296})",
       "an int value is a whole number within 32 bits"},
      {R"({"op":"store.set","key":"dollar","type":"int","value":"7"})",
       "an int value is a whole number within 32 bits"},
      {R"({"op":"step","frames":1e300})", "\"frames\" must be a whole number from 0 to 1000000"},
      {"{\"op\":\"store.set\",\"key\":\"name\",\"type\":\"text\",\"value\":\"\xc3\"}", "not JSON"},
      {"\xff\xfe{}", "not JSON"},
      {std::string(100000, '['), "not JSON"},
      {R"({"op":"file","name":"../../etc/passwd"})",
       "not a file name of the data folder: ../../etc/passwd"},
      {R"({"op":"file.write","name":"/tmp/x","text":"x"})",
       "not a file name of the data folder: /tmp/x"},
      {R"({"op":"store.set","key":"speed","type":"float","value":1e39})",
       "a float value is a number within the 32-bit float range"},
      {R"({"op":"store.set","key":"speed","type":"float","value":-3.5e38})",
       "a float value is a number within the 32-bit float range"},
      {std::string("{\"op\":\"a\\u0000b\"}"), "unknown op \"a\\u0000b\""},
      {R"({"op":"store.set","key":"dollar","type":"int","value":1,"value":5})", "duplicate key"},
      {R"({"op":"store.set","key":"dollar","type":"int","value":1,"op":"hello"})", "duplicate key"},
  };
  for (const auto& c : cases) {
    // The raw line goes straight to Handle, since Ask builds its text from a JSON value and could
    // not produce most of these.
    const Json answer = ParseJson(driver_->Handle(c.line)).value();
    // Cut to 80 characters so that a failure does not print the line of 100000 brackets in full.
    EXPECT_EQ(answer["ok"], false) << c.line.substr(0, 80);
    EXPECT_EQ(answer["error"], c.error) << c.line.substr(0, 80);
  }
  EXPECT_EQ(GetValue("dollar", "int"), 700) << "nothing a refused line carried was stored";
  EXPECT_EQ(GetValue("speed", "float"), 0);

  // A line longer than the limit, with no end in sight, is read in bounded memory.
  std::string input(Driver::kMaxLine + 1000, 'x');
  input += "\n{\"op\":\"hello\"}\n";
  std::istringstream in(input);
  std::ostringstream out;
  // Runs a second driver over the same game, this time through the stream loop, because the length
  // limit concerns reading lines and not handling them.
  Driver(*game_).Run(in, out);
  std::istringstream answers(out.str());
  std::string first, second, third;
  std::getline(answers, first);
  std::getline(answers, second);
  EXPECT_EQ(ParseJson(first).value()["error"], "request line too long");
  EXPECT_EQ(ParseJson(second).value()["ok"], true);
  // Exactly two answers: the rest of the long line must be dropped up to its line end. If it were
  // taken as a request of its own, it would bring an extra answer and push the good one out of
  // place.
  EXPECT_FALSE(std::getline(answers, third));
}

// A write over the store's journal, then a kill, once lost acknowledged values.
TEST_F(BadInput, TheDriverWritesNoneOfTheGamesOwnFiles) {
  Start();
  SetInt("dollar", 700);
  for (const char* name :
       {"playerstate.db", "playerstate.db-wal", "playerstate.db-shm", "playerstate.db-journal",
        "game.log", "/game.log", "analytics.jsonl", "torqueduke.lock"}) {
    SCOPED_TRACE(name);
    // Reduces a name such as /game.log to its last part, so the check looks at the file in the
    // data folder that the name could reach.
    const fs::path path = dir_ / fs::path(name).filename();
    // Some of these files may not exist at this moment; a refusal must neither create a missing
    // one nor remove a present one.
    const bool existed = fs::exists(path);
    const std::string before = existed ? ReadAll(path) : "";
    const Json answer = Ask({{"op", "file.write"}, {"name", name}, {"text", "overwritten"}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_EQ(answer["error"],
              std::string("the game's own file ") + name + " is not written by the driver");
    EXPECT_EQ(fs::exists(path), existed);
    // Compared as a truth, so that a failure does not print the store's bytes.
    EXPECT_TRUE(!existed || path.filename() == "game.log" || ReadAll(path) == before);
  }
  // An ordinary name is accepted, which shows that the refusals depend on the name and that
  // writing as such works.
  Ok({{"op", "file.write"}, {"name", "notes.json"}, {"text", "{}"}});
  Start();
  EXPECT_EQ(GetValue("dollar", "int"), 700);
}

TEST_F(BadInput, TheDriversFileOnAFifoOrADeviceIsAnsweredAtOnce) {
  Start();
  // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody does
  // here.
  ASSERT_EQ(::mkfifo((dir_ / "leaderboard.json").c_str(), 0600), 0);
  // The device never reaches an end, so reading it whole would not finish. The link gives it an
  // ordinary name inside the folder.
  fs::create_symlink("/dev/zero", dir_ / "zero.json");
  for (const char* name : {"leaderboard.json", "zero.json"}) {
    SCOPED_TRACE(name);
    const auto start = std::chrono::steady_clock::now();
    const Json answer = Ok({{"op", "file"}, {"name", name}});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Anything but a regular file is reported as absent, with a null text, though the request
    // itself succeeds.
    EXPECT_EQ(answer["exists"], false);
    EXPECT_TRUE(answer["text"].is_null());
  }
}

// Read through the ordered object type, a line of 1 000 000 keys got no answer in a minute.
TEST_F(BadInput, ALineOfTwoHundredThousandKeysIsAnsweredInUnderTwoSeconds) {
  Start();
  std::string line = R"({"op":"hello")";
  // Every key is different, so the line is valid and is not cut short by the refusal of duplicate
  // keys.
  for (int i = 0; i < 200000; ++i) line += ",\"k" + std::to_string(i) + "\":0";
  line += "}";
  // The clock starts after the line is built, so only parsing and answering count against the
  // budget.
  const auto start = std::chrono::steady_clock::now();
  const Json answer = ParseJson(driver_->Handle(line)).value();
  EXPECT_LT(std::chrono::steady_clock::now() - start, TimeBudget(2));
  EXPECT_EQ(answer["ok"], true);
}

}  // namespace
}  // namespace tdk::test
