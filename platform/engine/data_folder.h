#pragma once
// The persistent data folder: save files by the names the game gives them, written so that a
// crash leaves either the old or the new content, never half a file.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tdk {

class Log;

/// "<stem>.corrupt-N<ext>" beside `file`: where a damaged file is kept.
std::filesystem::path AsideName(const std::filesystem::path& file, int n);
/// Renames without ever replacing what stands at `to`; false with errno set on failure.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
/// Largest N that AsideName is tried with.
inline constexpr int kMaxAsideCopies = 9999;

/// Whole content of `path` when it is a regular file of at most `maxBytes` bytes; nullopt
/// otherwise (logged unless missing). Opened without blocking, so a FIFO or a device is
/// refused rather than waited on or read for ever; a symbolic link is followed only with
/// `followLinks`. At most maxBytes + 1 bytes are ever read.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::uintmax_t maxBytes, bool followLinks, Log& log);

/// Opens `path` to append to, created when missing (mode 0666 and the user's umask); -1 with
/// errno set for a link (ELOOP) or anything but a regular file (ENXIO): an append to a FIFO
/// would otherwise wait for a reader, and with none the game would never start.
int OpenRegularForAppend(const std::filesystem::path& path);

/// --data-dir, else $TORQUEDUKE_DATA, else $XDG_DATA_HOME/torqueduke, else
/// ~/.local/share/torqueduke.
std::filesystem::path ResolveDataFolder(
    const std::optional<std::filesystem::path>& fromCommandLine);

class DataFolder {
 public:
  /// Uses (and creates) `root`; failures are logged, later writes then fail.
  DataFolder(std::filesystem::path root, Log& log);

  /// The folder itself.
  const std::filesystem::path& Root() const { return root_; }
  /// The path of a file named as the game names it ("/TorqueDukeData.json" or "game.log");
  /// nullopt for a name that would leave the folder (separators inside, "..", NUL).
  std::optional<std::filesystem::path> Resolve(std::string_view name) const;
  /// True when the named file exists.
  bool Exists(std::string_view name) const;
  /// Largest file Read takes: far above any save file, far below what would exhaust memory.
  static constexpr std::uintmax_t kMaxReadBytes = 16u << 20;

  /// Whole content of the named file; nullopt when missing, unreadable, over kMaxReadBytes, a
  /// link or anything but a regular file (logged).
  std::optional<std::string> Read(std::string_view name) const;
  /// Replaces the named file's content atomically (temporary file, flush, rename).
  bool Write(std::string_view name, std::string_view text) const;
  /// Renames the named file, kept whole for the player, to "<stem>.corrupt-N<ext>" beside it
  /// (the lowest N still free, never over an earlier copy) and logs where it went; nullopt
  /// (logged) when it could not be moved.
  std::optional<std::filesystem::path> MoveAside(std::string_view name) const;

 private:
  void RemoveLeftoverTemporaries() const;

  std::filesystem::path root_;
  Log& log_;
  mutable std::once_flag leftoversRemoved_;
};

/// One game per data folder: an exclusive lock on a file in the folder, held on a descriptor
/// kept open for as long as this object lives (the system drops it when the process ends,
/// however it ends).
class DataFolderLock {
 public:
  /// The lock file's name in the folder.
  static constexpr std::string_view kFileName = "torqueduke.lock";

  /// Takes the lock of `folder`, made when missing. A folder that cannot be written holds
  /// nothing to lose and is used without a lock.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// False when another process holds the folder or the lock file cannot be used.
  bool Taken() const { return problem_.empty(); }
  /// Why the lock was not taken, naming the folder; empty when it was.
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  std::string problem_;
};

}  // namespace tdk
