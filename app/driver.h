#pragma once
// The driver protocol: one JSON request a line in, exactly one JSON answer a line out.
// Version 1; the commands are documented in the README.

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "app/driver/session.h"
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
  /// The window's session: lines are read on a thread of their own and answered between
  /// frames, and while none is waiting the frames run on at the pace's rate. Ends at the end
  /// of input, "quit", or when the pace can run no more frames.
  int RunLive(std::istream& in, std::ostream& out);

  /// How the session's frames run: headless, one fixed frame at once; in the window, at the
  /// window's pace.
  using Pace = driver::Pace;
  /// Makes the session's frames run at `pace`.
  void SetPace(Pace pace) { session_.pace = std::move(pace); }
  /// True once "quit" was answered.
  bool Finished() const { return session_.finished; }

  /// Configures a local SDK provider by name ("sdk" command); returns an error text or "".
  using SdkConfigurator = driver::SdkConfigurator;
  /// Registers how the "sdk" command configures the provider called `name`.
  void AddSdk(std::string name, SdkConfigurator configure);
  /// What a provider reports of itself.
  using SdkReporter = driver::SdkReporter;
  /// Makes the "sdk" command of `name` answer its report as `state`, after configuring it.
  void ReportSdk(std::string name, SdkReporter report);

 private:
  Json Dispatch(const Json& request);
  void Answer(std::string line, std::ostream& out);
  driver::Session session_;
};

}  // namespace tdk
