// Settings that name an address take only http and https addresses.

#include "platform/engine/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/log.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

TEST(SettingsAddress, OnlyWebAddressesStandOthersFallBackToTheFileWithALogLine) {
  const auto dir = MakeTempFolder("settings");
  std::ofstream(dir / "settings.json")
      << R"({"page": "https://example.org/p", "broken": "file:///etc/passwd", "count": 3})";
  const struct {
    const char* name;
    std::optional<std::string> override;
    std::optional<std::string> after;
    bool refused;
  } cases[] = {
      {"page", std::nullopt, "https://example.org/p", false},
      {"page", "http://127.0.0.1:8080/x", "http://127.0.0.1:8080/x", false},
      {"page", "HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/", false},
      {"page", "javascript:alert(1)", "https://example.org/p", true},
      {"page", "--help", "https://example.org/p", true},
      {"page", "file:///etc/passwd", "https://example.org/p", true},
      {"page", "http://a/\nb", "https://example.org/p", true},
      {"page", "", "https://example.org/p", true},
      {"broken", std::nullopt, std::nullopt, true},
      {"broken", "ftp://example.org/", std::nullopt, true},
      {"count", std::nullopt, std::nullopt, true},
      {"missing", std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.override.value_or("(file)"));
    Log log;
    log.SetEcho(false);
    Settings settings = Settings::Load(dir / "settings.json", log);
    if (c.override) settings.Set(c.name, *c.override);
    EXPECT_EQ(settings.RequireAddress(c.name, log), !c.refused);
    EXPECT_EQ(settings.Get(c.name), c.after);
    EXPECT_EQ(log.Contains(std::string("Setting ") + c.name + " is not an http or https address"),
              c.refused);
    if (c.override && !c.override->empty()) {
      EXPECT_FALSE(log.Contains(*c.override)) << "the refused value is not logged";
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tdk::test
