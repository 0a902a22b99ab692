// The engine's JSON reader refuses what no document of the game could be.

#include "platform/engine/json.h"

#include <gtest/gtest.h>

namespace tdk::test {
namespace {

TEST(ParseJsonLimits, NestingBeyondTheLimitIsRefusedAndOrdinaryDocumentsRead) {
  const auto nested = [](int depth) {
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
    EXPECT_EQ(ParseJson(c.text).has_value(), c.parses) << c.text.substr(0, 60);
  }
}

}  // namespace
}  // namespace tdk::test
