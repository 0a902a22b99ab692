#pragma once
// The scratch data folder a fuzz target works in: made once per process, removed at exit.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tdk::fuzz {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    // In memory where there is such a folder: the saves' fsyncs then cost nothing.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string name = (base / "tdk-fuzz-XXXXXX").string();
    const char* made = ::mkdtemp(name.data());
    std::filesystem::path path = made != nullptr ? made : name;
    static const std::filesystem::path removed = path;
    std::atexit([] {
      std::error_code gone;
      std::filesystem::remove_all(removed, gone);
    });
    return path;
  }();
  return folder;
}

/// Puts `bytes` in the folder under `name`, as whatever else might have left them there.
inline void Plant(std::string_view name, std::string_view bytes) {
  std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Removes the copies a loader kept of damaged files, which would otherwise pile up.
inline void RemoveKeptCopies() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      std::filesystem::remove(entry.path(), ec);
  }
}

/// Empties the folder.
inline void Sweep() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace tdk::fuzz
