#include "platform/engine/log.h"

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
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  if (!echo_ && file_ == nullptr) return;
  // Text from outside (a push message, a typed name) must not start a line of its own.
  const std::string line = "[" + std::string(LevelName(level)) + "] " + OneLine(text) + "\n";
  if (echo_) std::fputs(line.c_str(), stderr);
  if (file_ != nullptr) {
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
  }
}

bool Log::OpenFile(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

std::vector<LogLine> Log::Since(std::size_t since) const {
  std::lock_guard lock(mutex_);
  if (since >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(since), lines_.end()};
}

std::size_t Log::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tdk
