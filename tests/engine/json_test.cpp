// The engine's JSON reader refuses what no document of the game could be.

#include "platform/engine/json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/time_budget.h"

namespace tdk::test {
namespace {

// Feeds ParseJson tables of texts and checks the optional it returns, the fault it reports and the
// time it takes. A refused text comes back as an empty optional, and the fault pointer may be left
// out. The deep and the large inputs are built at run time, since their size is what is tested.
TEST(ParseJsonLimits, NestingBeyondTheLimitIsRefusedAndOrdinaryDocumentsRead) {
  const auto nested = [](int depth) {
    // nested(2) gives [[]]: the text is complete, so only its depth can get it refused.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
  };
  const struct {
    std::string text;
    bool parses;
  } cases[] = {
      {R"({"carDatas":[{"carNumber":1,"buyCar":1}]})", true},
      {nested(kMaxJsonDepth), true},
      {nested(kMaxJsonDepth + 1), false},
      {std::string(1 << 20, '['), false},
      {std::string(1 << 20, '{'), false},
      {"", false},
      {"{\"a\":", false},
      {"\xff\xfe", false},
      {"1e999999", false},
  };
  for (const auto& c : cases) {
    // The message is cut to 60 characters because two of the texts are over a million long.
    EXPECT_EQ(ParseJson(c.text).has_value(), c.parses) << c.text.substr(0, 60);
  }
}

// With lastWins, b, a, b reads as b:3 before a:2. Refusing also catches a repeat in an inner
// object, while the same key in two sibling objects, or in another case, is no repeat.
TEST(ParseJsonKeys, AKeyGivenTwiceKeepsItsPlaceWithTheLaterValueOrIsRefused) {
  const struct {
    const char* text;
    DuplicateKeys duplicates;
    std::optional<const char*> read;
    JsonFault fault;
  } cases[] = {
      {R"({"b":1,"a":2,"b":3})", DuplicateKeys::lastWins, R"({"b":3,"a":2})", JsonFault::none},
      {R"({"b":1,"a":2,"b":3})", DuplicateKeys::refuse, std::nullopt, JsonFault::duplicateKey},
      {R"({"x":{"k":1,"k":{"deep":true}}})", DuplicateKeys::refuse, std::nullopt,
       JsonFault::duplicateKey},
      {R"([{"k":1},{"k":2}])", DuplicateKeys::refuse, R"([{"k":1},{"k":2}])", JsonFault::none},
      {R"({"k":1,"K":2})", DuplicateKeys::refuse, R"({"k":1,"K":2})", JsonFault::none},
      {R"({"k":1,)", DuplicateKeys::refuse, std::nullopt, JsonFault::syntax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts as syntax, so the rows that expect none pass only if a successful parse overwrites
    // it.
    JsonFault fault = JsonFault::syntax;
    const std::optional<Json> json = ParseJson(c.text, c.duplicates, &fault);
    EXPECT_EQ(fault, c.fault);
    ASSERT_EQ(json.has_value(), c.read.has_value());
    if (json) {
      EXPECT_EQ(CompactJson(*json), *c.read);
    }
  }
  // The brackets are never closed either, but the depth is reported first, as tooDeep and not as
  // syntax.
  JsonFault fault = JsonFault::none;
  EXPECT_FALSE(ParseJson(std::string(100, '['), DuplicateKeys::lastWins, &fault));
  EXPECT_EQ(fault, JsonFault::tooDeep);
}

// The ordered object type looks a key up member by member: read through it, a document of
// 200 000 keys took over a minute.
TEST(ParseJsonKeys, LargeObjectsAreReadInTimeLinearInTheirSize) {
  // wide is one object of 200 000 keys, many an array of 200 000 small objects.
  std::string wide = "{";
  std::string many = "[";
  for (int i = 0; i < 200000; ++i) {
    wide += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    many += (i > 0 ? ",{\"a\":" : "{\"a\":") + std::to_string(i) + ",\"b\":true}";
  }
  wide += "}";
  many += "]";
  for (const std::string* text : {&wide, &many}) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Json> json = ParseJson(*text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, TimeBudget(1));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->size(), 200000u);
  }
  // The first key and the last value show that the order of the text is kept.
  const Json read = *ParseJson(wide);
  EXPECT_EQ(read.begin().key(), "k0");
  EXPECT_EQ(read.back(), 199999);
}

}  // namespace
}  // namespace tdk::test
