#pragma once
// The driver protocol: one JSON request a line in, exactly one JSON answer a line out.
// Version 1; the commands are documented in the README.

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "app/game.h"
#include "platform/engine/json.h"

namespace tdk {

class Driver {
 public:
  /// Protocol version reported by "hello".
  static constexpr int kProtocol = 1;
  /// Longest request line accepted.
  static constexpr std::size_t kMaxLine = 16u << 20;

  explicit Driver(Game& game);

  /// Answers one request line (without the newline).
  std::string Handle(std::string_view line);
  /// Reads lines until the end of input or "quit", writing one answer line each.
  int Run(std::istream& in, std::ostream& out);
  /// True once "quit" was answered.
  bool Finished() const { return finished_; }

  /// Configures a local SDK provider by name ("sdk" command); returns an error text or "".
  using SdkConfigurator = std::function<std::string(const Json& config)>;
  /// Registers how the "sdk" command configures the provider called `name`.
  void AddSdk(std::string name, SdkConfigurator configure);
  /// What a provider reports of itself.
  using SdkReporter = std::function<Json()>;
  /// Makes the "sdk" command of `name` answer its report as `state`, after configuring it.
  void ReportSdk(std::string name, SdkReporter report);

 private:
  Json Dispatch(const Json& request);
  Game& game_;
  bool finished_ = false;
  std::map<std::string, SdkConfigurator, std::less<>> sdks_;
  std::map<std::string, SdkReporter, std::less<>> reports_;
};

}  // namespace tdk
