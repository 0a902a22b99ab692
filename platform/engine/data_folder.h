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

  /// Whole content of the named file; nullopt when missing, unreadable or over
  /// kMaxReadBytes (logged).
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

}  // namespace tdk
