#pragma once
// The game's log: its latest lines captured in memory (for tests and the driver), echoed to
// standard error, and appended to game.log in the data folder.

#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tdk {

enum class LogLevel { Info, Warning, Error };

/// Name of a level as the driver and game.log print it ("info", "warning", "error").
std::string_view LevelName(LogLevel level);

/// `text` as one printable line: control characters become escapes (\n, \r, \t, \xNN).
std::string OneLine(std::string_view text);

/// One captured line of the log.
struct LogLine {
  LogLevel level;    ///< severity
  std::string text;  ///< the line as written, without a trailing newline
};

/// Thread-safe sink: the frame thread writes most lines, but SDK worker
/// continuations may log too.
class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  /// Writes a line at the given level.
  void Write(LogLevel level, std::string_view text);
  /// Writes an informational line.
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  /// Writes a warning line.
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  /// Writes an error line.
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  /// Appends every later line to this file (created if missing); a symbolic link there is
  /// refused, and a file that cannot be opened is reported as an error line.
  bool OpenFile(const std::filesystem::path& path);
  /// Turns the copy of each line on standard error on or off.
  void SetEcho(bool echo);

  /// Lines kept in memory; older ones are only in game.log.
  static constexpr std::size_t kKeptLines = 4096;

  /// Lines from index `since` on (0 = the first line ever written) that are still kept;
  /// `next`, when given, receives the index after the last line returned.
  std::vector<LogLine> Since(std::size_t since, std::size_t* next = nullptr) const;
  /// Number of lines written so far, kept or not.
  std::size_t Count() const;
  /// True if some kept line contains `fragment`.
  bool Contains(std::string_view fragment) const;

 private:
  mutable std::mutex mutex_;
  std::deque<LogLine> lines_;
  std::size_t dropped_ = 0;  // lines no longer kept
  std::FILE* file_ = nullptr;
  bool echo_ = true;
};

}  // namespace tdk
