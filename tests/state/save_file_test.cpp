// The garage save file through SaveMaster's controls: what a save writes, what a load takes
// back, and the files a load must survive.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "save_file_world.h"
#include "tests/support/time_budget.h"

namespace tdk::test {
namespace {

using SaveFile = SaveFileWorld;

// Counts whole lines, not fragments, so "SaveGame failed" does not pass for the "SaveGame" line of
// a successful save.
std::size_t CountLines(const Log& log, std::size_t since, std::string_view text) {
  std::size_t n = 0;
  for (const LogLine& line : log.Since(since)) n += line.text == text ? 1 : 0;
  return n;
}

TEST_F(SaveFile, CatalogueIsFortyOneDistinctCarsWithCarZeroOwnedAndFree) {
  ASSERT_EQ(catalogue.size(), 41u);
  EXPECT_EQ(catalogue[0].buyCar, 1);
  EXPECT_EQ(catalogue[0].price, 0);
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    const garageInfo& car = catalogue[i];
    EXPECT_GE(car.star, 0);
    EXPECT_LE(car.star, 5);
    EXPECT_FALSE(car.carName.empty());
    EXPECT_FALSE(car.classABC.empty());
    if (i > 0) {
      EXPECT_EQ(car.buyCar, 0);
      EXPECT_GT(car.price, catalogue[i - 1].price);
    }
    // A save is matched to the garage by carNumber, so two cars with one number could not be told
    // apart on loading.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(car.carNumber, catalogue[j].carNumber);
  }
  // Prices rise strictly, so the last car is the dearest and bounds the rest: its price has
  // exactly seven digits.
  EXPECT_GE(catalogue.back().price, 1000000);
  EXPECT_LE(catalogue.back().price, 9999999);
}

TEST_F(SaveFile, NoFileLoadsNothingAndLogsNothing) {
  Start("SAVES", 2);
  const std::size_t before = log.Count();
  Press("Canvas/Load");
  // Not even the "LoadGame" line appears, since it is logged for cars and there are none to load.
  EXPECT_EQ(log.Count(), before);
  for (std::size_t i = 0; i < catalogue.size(); ++i)
    EXPECT_EQ(Cars()[i].buyCar, catalogue[i].buyCar);
}

TEST_F(SaveFile, SaveListsEveryCarInCatalogueOrderWithTheBoughtOneOwned) {
  Start("SAVES", 2);
  // Ownership is set straight on the component, without a purchase, so the save is tested on its
  // own.
  Cars()[17].buyCar = 1;
  const std::size_t before = log.Count();
  Press("Canvas/Save");
  EXPECT_EQ(CountLines(log, before, "SaveGame"), 1u);

  const std::optional<std::string> text = SaveText();
  ASSERT_TRUE(text);
  // Pretty printed with four spaces, no byte-order mark, carNumber before buyCar.
  EXPECT_EQ(text->rfind("{\n    \"carDatas\": [\n        {\n            \"carNumber\": ", 0), 0u)
      << *text;
  const std::optional<Json> json = ParseJson(*text);
  ASSERT_TRUE(json);
  ASSERT_EQ(json->size(), 1u);
  const Json& list = json->at("carDatas");
  ASSERT_EQ(list.size(), 41u);
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    const Json& entry = list[i];
    ASSERT_EQ(entry.size(), 2u);
    // The order in the file is part of the format: sorted by name, buyCar would come first.
    EXPECT_EQ(entry.begin().key(), "carNumber");
    EXPECT_EQ(entry.at("carNumber"), catalogue[i].carNumber);
    // The condition groups as (i == 0 || i == 17) ? 1 : 0, so the free car and the bought one are
    // owned and the other 39 are not.
    EXPECT_EQ(entry.at("buyCar"), i == 0 || i == 17 ? 1 : 0);
    EXPECT_EQ(Cars()[i].carData.carNumber, catalogue[i].carNumber);
  }
  EXPECT_EQ(Get<SaveMaster>("Saves").allSaveData.carDatas.size(), 41u);

  // A later run takes the car back, matched by number.
  CreateEngine();
  engine->LoadScene("SAVES");
  Frames(2);
  // A new run begins with the catalogue's ownership; the saved car comes back with the press on
  // Load, not with the scene.
  EXPECT_EQ(Cars()[17].buyCar, 0);
  const std::size_t loaded = log.Count();
  Press("Canvas/Load");
  EXPECT_EQ(Cars()[17].buyCar, 1);
  EXPECT_EQ(CountLines(log, loaded, "LoadGame"), 41u);
}

// Files a load meets: name, content, car index → ownership after the load, a line it logs.
struct LoadCase {
  const char* name;
  std::string file;
  // Lists just the cars that matter to the case. Car 0 appears with 1 because the catalogue
  // already gives it to the player, whatever the file holds.
  std::vector<std::pair<std::size_t, int>> owned;
  std::string logged;  // empty: nothing but "LoadGame" lines
};

std::string Entry(int number, int owned) {
  return "{\"carNumber\": " + std::to_string(number) + ", \"buyCar\": " + std::to_string(owned) +
         "}";
}

TEST_F(SaveFile, LoadsWhatItCanAndSurvivesTheRest) {
  const int n7 = catalogue[7].carNumber;
  const int n9 = catalogue[9].carNumber;
  // Bad entries are dropped one by one, but a file without a usable list is ignored whole. In the
  // last case "seven" is no number, 3 is no object and 99999999999 does not fit an int, so of four
  // entries just the one for n9 counts. For a number listed twice, an owned entry wins in either
  // order.
  const std::vector<LoadCase> cases = {
      {"matched by number, not position",
       "{\"carDatas\": [" + Entry(n9, 1) + "," + Entry(n7, 1) + "]}",
       {{7, 1}, {9, 1}, {8, 0}},
       ""},
      {"a number no catalogue car carries",
       "{\"carDatas\": [" + Entry(1000, 1) + "," + Entry(n7, 1) + "]}",
       {{7, 1}, {0, 1}},
       "car number 1000, which no catalogue car carries; ignored"},
      {"number listed twice, owned then not: the bought car stays",
       "{\"carDatas\": [" + Entry(n7, 1) + "," + Entry(n7, 0) + "]}",
       {{7, 1}},
       "lists car number " + std::to_string(n7) + " more than once"},
      {"number listed twice, not then owned",
       "{\"carDatas\": [" + Entry(n7, 0) + "," + Entry(n7, 1) + "]}",
       {{7, 1}},
       "more than once; an owned entry wins"},
      {"not JSON",
       "{\"carDatas\": [" + Entry(n7, 1),
       {{7, 0}, {0, 1}},
       "TorqueDukeData.json is unreadable or holds no carDatas list; ignored"},
      {"no carDatas",
       "{\"cars\": [" + Entry(n7, 1) + "]}",
       {{7, 0}, {0, 1}},
       "holds no carDatas list; ignored"},
      {"carDatas not a list", "{\"carDatas\": 7}", {{7, 0}}, "holds no carDatas list"},
      {"empty file", "", {{0, 1}}, "holds no carDatas list"},
      {"an entry that is not a car",
       "{\"carDatas\": [{\"carNumber\": \"seven\", \"buyCar\": 1}, 3, " + Entry(n9, 1) +
           ", {\"carNumber\": " + std::to_string(n7) + ", \"buyCar\": 99999999999}]}",
       {{9, 1}, {7, 0}},
       "has an entry that is not a car; skipped"},
  };
  Start("SAVES", 2);
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine gives each case the authored garage again; otherwise a car bought in one case
    // would still be owned in the next.
    CreateEngine();
    engine->LoadScene("SAVES");
    Frames(2);
    WriteSave(c.file);
    const std::size_t before = log.Count();
    Press("Canvas/Load");
    for (const auto& [index, owned] : c.owned) EXPECT_EQ(Cars()[index].buyCar, owned) << index;
    // A load may change ownership but never the numbers, even when the file lists a number the
    // garage does not have.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
      EXPECT_EQ(Cars()[i].carNumber, catalogue[i].carNumber);
    // Without an expected message the case passes this check from the start, and each logged line
    // must then be exactly "LoadGame".
    bool found = c.logged.empty();
    for (const LogLine& line : log.Since(before)) {
      if (c.logged.empty()) {
        EXPECT_EQ(line.text, "LoadGame");
      } else if (line.text.find(c.logged) != std::string::npos) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.logged;
  }
}

// Each entry was once looked up among all those before it: 200 000 of them took 14.5 s.
TEST_F(SaveFile, AListFarLongerThanTheGarageIsRefusedAtOnceAndTheCarsStayAsTheyWere) {
  Start("SAVES", 2);
  std::string text = "{\"carDatas\": [";
  for (int i = 0; i < 200000; ++i) text += (i > 0 ? "," : "") + Entry(100 + i, 1);
  WriteSave(text + "]}");
  // The clock starts once the file is written, so the budget covers just the load that the press
  // sets off.
  const auto start = std::chrono::steady_clock::now();
  Press("Canvas/Load");
  EXPECT_LT(std::chrono::steady_clock::now() - start, TimeBudget(1));
  EXPECT_TRUE(log.Contains("TorqueDukeData.json lists 200000 cars, more than any garage holds"));
  // Each entry in the file says owned, so a load that took even the part fitting the garage would
  // show up here.
  for (std::size_t i = 0; i < catalogue.size(); ++i)
    EXPECT_EQ(Cars()[i].buyCar, catalogue[i].buyCar) << i;
}

TEST_F(SaveFile, FailedWriteKeepsTheEarlierFileAndIsNotReportedAsSaved) {
  Start("SAVES", 2);
  Cars()[3].buyCar = 1;
  Press("Canvas/Save");
  const std::optional<std::string> earlier = SaveText();
  ASSERT_TRUE(earlier);

  // The disk fills up: a file size limit of zero fails every write, as a full disk does.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Lowers just the soft limit. The hard limit stays as it was, because a process without
  // privileges could not raise it again afterwards.
  const rlimit full{0, limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  Cars()[4].buyCar = 1;
  const std::size_t before = log.Count();
  Press("Canvas/Save");
  // Restored before the checks, so that a failing one, or a later test in this process, can write
  // to files again.
  setrlimit(RLIMIT_FSIZE, &limit);
  EXPECT_EQ(CountLines(log, before, "SaveGame"), 0u);
  EXPECT_TRUE(log.Contains("SaveGame failed"));
  // The file must still be the first save, with car 3 owned and car 4 not: a failed save may
  // neither empty it nor leave it half written.
  EXPECT_EQ(SaveText(), earlier);
}

}  // namespace
}  // namespace tdk::test
