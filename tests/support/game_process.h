#pragma once
// The built torqueduke executable as a child process spoken to through the driver protocol:
// one request line out, one answer line back, each wait bounded by a deadline, and a SIGKILL
// aimed at this child and what it started alone.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/json.h"

namespace tdk::test {

/// The executable of this build.
inline std::filesystem::path GameExecutable() {
  return std::filesystem::path(TDK_BINARY_DIR) / "app" / "torqueduke";
}

class GameProcess {
 public:
  using Clock = std::chrono::steady_clock;

  /// Starts `torqueduke --headless --driver --data-dir dir` and any `extra` options; its
  /// standard error goes to `dir`/stderr.txt.
  GameProcess(const std::filesystem::path& dir, const std::vector<std::string>& extra = {})
      : GameProcess(dir, HeadlessArguments(dir, extra)) {}

  /// A whole command line, its program looked up on PATH: the game started through another
  /// program (xvfb-run).
  struct Command {
    std::vector<std::string> arguments;
  };
  /// Starts `command` in a process group of its own, so a kill reaches whatever it started.
  GameProcess(const std::filesystem::path& dir, Command command) {
    // A child that dies while a request is written must not take the test with it.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string errors = (dir / "stderr.txt").string();
    std::vector<char*> argv;
    for (std::string& a : command.arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) ::dup2(err, 2);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  ~GameProcess() {
    if (pid_ > 0) Kill();
    if (toGame_ >= 0) ::close(toGame_);
    if (fromGame_ >= 0) ::close(fromGame_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0 && toGame_ >= 0; }
  pid_t Pid() const { return pid_; }

  /// Sends one request; false once the child is gone.
  bool Send(const Json& request) {
    const std::string line = CompactJson(request) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
      const ssize_t n = ::write(toGame_, line.data() + sent, line.size() - sent);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  /// The next answer line, or nullopt when `deadline` passes first or the child ended.
  std::optional<Json> Receive(Clock::time_point deadline) {
    for (;;) {
      if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::optional<Json> answer = ParseJson(std::string_view(buffer_).substr(0, end));
        buffer_.erase(0, end + 1);
        return answer ? answer : Json("not JSON");
      }
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{fromGame_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[65536];
      const ssize_t n = ::read(fromGame_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  /// Sends a request and waits for its answer until `deadline`.
  std::optional<Json> Ask(const Json& request, Clock::time_point deadline) {
    if (!Send(request)) return std::nullopt;
    return Receive(deadline);
  }

  /// SIGKILL to this child and what it started, then reaps it.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  /// Closes the child's input and waits for it; its exit status, or -1 when it did not exit.
  int Finish() {
    if (toGame_ >= 0) ::close(toGame_);
    toGame_ = -1;
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static Command HeadlessArguments(const std::filesystem::path& dir,
                                   const std::vector<std::string>& extra) {
    std::vector<std::string> args = {GameExecutable().string(), "--headless", "--driver",
                                     "--data-dir", dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return {args};
  }

  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  std::string buffer_;
};

}  // namespace tdk::test
