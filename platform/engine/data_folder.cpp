#include "platform/engine/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/engine/log.h"

namespace tdk {

namespace fs = std::filesystem;

std::optional<std::string> ReadRegularFile(const fs::path& path, std::uintmax_t maxBytes,
                                           bool followLinks, Log& log) {
  const int fd = ::open(
      path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    if (errno == ELOOP) {
      log.Error(path.string() + " is a link; not read");
    } else if (errno != ENOENT) {
      log.Error("Cannot read " + path.string() + ": " + std::strerror(errno));
    }
    return std::nullopt;
  }
  std::optional<std::string> content;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    log.Error(path.string() + " is not a regular file; not read");
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    log.Error(path.string() + " holds " + std::to_string(st.st_size) +
              " bytes, more than any file of the game; not read");
  } else {
    // The file may grow while it is read: the cap holds for what is read, not what was seen.
    std::string text;
    char chunk[65536];
    ssize_t n = 0;
    while (text.size() <= maxBytes) {
      const std::uintmax_t left = maxBytes + 1 - text.size();
      n = ::read(fd, chunk, static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof chunk, left)));
      if (n <= 0) break;
      text.append(chunk, static_cast<std::size_t>(n));
    }
    if (n < 0) {
      log.Error("Cannot read " + path.string() + ": " + std::strerror(errno));
    } else if (text.size() > maxBytes) {
      log.Error(path.string() + " holds more than " + std::to_string(maxBytes) +
                " bytes, more than any file of the game; not read");
    } else {
      content = std::move(text);
    }
  }
  ::close(fd);
  return content;
}

int OpenRegularForAppend(const fs::path& path) {
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = ENXIO;
    return -1;
  }
  return fd;
}

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempDigits = 8;

// "<name>.tmp-<8 hex digits>": beside the file, so the rename stays on one filesystem, and
// new for every write, so nothing left standing under a fixed name can block a save.
fs::path TemporaryName(const fs::path& file) {
  static thread_local std::mt19937 rng(std::random_device{}());
  char digits[kTempDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(rng()));
  fs::path temp = file;
  temp += std::string(kTempMark) + digits;
  return temp;
}

bool IsTemporaryName(const std::string& name) {
  const std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || name.size() - mark - kTempMark.size() != kTempDigits)
    return false;
  return name.find_first_not_of("0123456789abcdef", mark + kTempMark.size()) == std::string::npos;
}

}  // namespace

fs::path AsideName(const fs::path& file, int n) {
  return file.parent_path() /
         (file.stem().string() + ".corrupt-" + std::to_string(n) + file.extension().string());
}

bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // Filesystems without the no-replace rename still refuse to link over a name.
  return link(from.c_str(), to.c_str()) == 0 && unlink(from.c_str()) == 0;
#else
  // The browser's file system has neither; the game is its only writer, so a look first
  // cannot race another.
  std::error_code ec;
  if (fs::exists(to, ec) || ec) return false;
  fs::rename(from, to, ec);
  return !ec;
#endif
}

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

void DataFolder::RemoveLeftoverTemporaries() const {
  std::error_code ec;
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (it->symlink_status(entryError).type() == fs::file_type::regular &&
        IsTemporaryName(it->path().filename().string())) {
      fs::remove(it->path(), entryError);
    }
  }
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
  // The last part is the only one a name controls: refusing a link there keeps every read
  // inside the folder.
  return ReadRegularFile(*path, kMaxReadBytes, /*followLinks=*/false, log_);
}

bool DataFolder::Write(std::string_view name, std::string_view text) const {
  const auto path = Resolve(name);
  if (!path) {
    log_.Error("Refused to write a file outside the data folder: " + std::string(name));
    return false;
  }
  // A run killed in the middle of a save leaves its temporary file. They go before this run's
  // first save, not at start-up, so a second copy of the game that gives up on the folder
  // never removes one that the first is writing.
  std::call_once(leftoversRemoved_, [this] { RemoveLeftoverTemporaries(); });
  // A new file of our own takes the text, never a link or anything else found under the name.
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryName(*path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    log_.Error("Cannot write " + path->string() + ": " + std::strerror(errno));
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

std::optional<fs::path> DataFolder::MoveAside(std::string_view name) const {
  const auto path = Resolve(name);
  if (!path) return std::nullopt;
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const fs::path aside = AsideName(*path, n);
    if (RenameNoReplace(*path, aside)) {
      log_.Warning(path->string() + " is damaged; kept as " + aside.string());
      return aside;
    }
    if (errno != EEXIST) {
      log_.Error(path->string() + " is damaged and could not be moved aside (" +
                 std::strerror(errno) + ")");
      return std::nullopt;
    }
  }
  log_.Error(path->string() + " is damaged and there is no free name to move it to");
  return std::nullopt;
}

DataFolderLock::DataFolderLock(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / std::string(kFileName);
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    // Nothing can be saved in a folder that cannot be written, so nothing can be lost there.
    fd_ = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return;
  }
  if (fd_ < 0) {
    problem_ = "the data folder " + folder.string() + " cannot be locked: " + file.string() + ": " +
               std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem_ = "the data folder " + folder.string() + " cannot be locked: " + file.string() +
               " is not a regular file";
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    problem_ =
        errno == EWOULDBLOCK
            ? "the data folder " + folder.string() + " is in use by another game"
            : "the data folder " + folder.string() + " cannot be locked: " + std::strerror(errno);
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tdk
