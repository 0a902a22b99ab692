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

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  const std::string_view name = LevelName(level);
  if (echo_) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  }
  if (file_ != nullptr) {
    std::fprintf(file_, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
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
