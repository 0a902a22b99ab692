#include "platform/engine/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/log.h"

namespace tdk {

namespace fs = std::filesystem;

fs::path ResolveDataFolder(const std::optional<fs::path>& fromCommandLine) {
  if (fromCommandLine && !fromCommandLine->empty()) return *fromCommandLine;
  if (const char* env = std::getenv("TORQUEDUKE_DATA"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return fs::path(xdg) / "torqueduke";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "torqueduke";
  }
  return fs::current_path() / "torqueduke-data";
}

DataFolder::DataFolder(fs::path root, Log& log) : root_(std::move(root)), log_(log) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) log_.Error("Cannot create the data folder " + root_.string() + ": " + ec.message());
}

std::optional<fs::path> DataFolder::Resolve(std::string_view name) const {
  // The game appends names with a leading slash straight to the folder path.
  if (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    return std::nullopt;
  }
  return root_ / fs::path(std::string(name));
}

bool DataFolder::Exists(std::string_view name) const {
  const auto path = Resolve(name);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFolder::Read(std::string_view name) const {
  const auto path = Resolve(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  if (const auto size = fs::file_size(*path, ec); !ec && size > kMaxReadBytes) {
    log_.Error(path->string() + " holds " + std::to_string(size) + " bytes, more than any file " +
               "of the game; not read");
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

bool DataFolder::Write(std::string_view name, std::string_view text) const {
  const auto path = Resolve(name);
  if (!path) {
    log_.Error("Refused to write a file outside the data folder: " + std::string(name));
    return false;
  }
  const fs::path temp = path->string() + ".tmp";
  // A leftover of a killed run goes first; a new file of our own, never a link someone left
  // under that name, takes the text.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    log_.Error("Cannot write " + path->string());
    return false;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool ok = written == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), path->c_str()) != 0) {
    ::unlink(temp.c_str());
    log_.Error("Cannot write " + path->string());
    return false;
  }
  // The rename itself must reach the disk for the new content to survive a power cut.
  if (const int dir = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tdk
