/*
 * Keeps recent log lines in a bounded queue and copies each to standard error and an optional
 * file. Memory holds the text as given, while the copies pass through OneLine. Indexes count from
 * the first line ever written, with dropped_ standing for those discarded, so a reader can poll
 * Since with the index it last got. One non-recursive mutex guards all of this, so no locking
 * method may call another while holding it.
 */
#include "platform/engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/engine/data_folder.h"

namespace tdk {

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

Log::~Log() {
  if (file_ != nullptr) std::fclose(file_);
}

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text intact.
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High four bits first: byte 0x1b becomes \x1b.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  // game.log keeps everything; memory keeps the latest lines, so hours of play do not grow it.
  if (lines_.size() > kKeptLines) {
    lines_.pop_front();
    // Moves together with pop_front, or the indexes handed out by Since would shift.
    ++dropped_;
  }
  if (!echo_ && file_ == nullptr) return;
  // Text from outside (a push message, a typed name) must not start a line of its own.
  const std::string line = "[" + std::string(LevelName(level)) + "] " + OneLine(text) + "\n";
  if (echo_) std::fputs(line.c_str(), stderr);
  if (file_ != nullptr) {
    std::fputs(line.c_str(), file_);
    // Flushed per line so that a crash of the process does not lose buffered lines.
    std::fflush(file_);
  }
}

bool Log::OpenFile(const std::filesystem::path& path) {
  int error = 0;
  {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    // Never through a link someone left under the log's name; created with the user's umask.
    const int fd = OpenRegularForAppend(path);
    if (fd >= 0) file_ = ::fdopen(fd, "a");
    if (file_ == nullptr) {
      // Saved before close can overwrite errno. The descriptor is closed here only when fdopen
      // failed; otherwise the stream owns it.
      error = errno;
      if (fd >= 0) ::close(fd);
    }
  }
  if (error == 0) return true;
  // Called after the lock's block ends, since Error locks mutex_ again.
  Error("Cannot open " + path.string() + " for the log: " +
        (error == ELOOP   ? std::string("it is a symbolic link, which the log does not follow")
         : error == ENXIO ? std::string("it is not a regular file")
                          : std::string(std::strerror(error))));
  return false;
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

std::vector<LogLine> Log::Since(std::size_t since, std::size_t* next) const {
  std::lock_guard lock(mutex_);
  const std::size_t count = dropped_ + lines_.size();
  if (next != nullptr) *next = std::max(since, count);
  if (since >= count) return {};
  // With 100 dropped, since 150 starts at position 50, and since 50 starts at 0, the oldest kept
  // line.
  const std::size_t first = std::max(since, dropped_) - dropped_;
  return {lines_.begin() + static_cast<std::ptrdiff_t>(first), lines_.end()};
}

std::size_t Log::Count() const {
  std::lock_guard lock(mutex_);
  return dropped_ + lines_.size();
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tdk
