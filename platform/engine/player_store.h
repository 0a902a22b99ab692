#pragma once
// The player state store: all progress and settings as typed values by key, kept in one
// SQLite file and served from memory, so reads never touch the disk.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tdk {

/// Name of the store file inside the game's data folder.
inline constexpr std::string_view kPlayerStoreFile = "playerstate.db";

/// The type a key was last written with.
enum class StoreType { Int, Float, Text };

/// A stored value; the index of the alternative is its StoreType.
using StoreValue = std::variant<int32_t, float, std::string>;

/// A key bound to one value type, so that reading or writing it with another fails to compile.
template <class T>
struct StoreKey {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                    std::is_same_v<T, std::string>,
                "a store key holds int32_t, float or std::string");
  /// Type of the absent value: a view for text, so that keys can be constexpr.
  using Absent = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

  std::string_view name;  ///< the key as stored, case-sensitive
  Absent absent{};        ///< value read while the key has never been written
};

/// Persistent key-value store of int32, float and text values. Single-threaded, like the
/// frame loop that uses it.
class PlayerStore {
 public:
  /// One stored value with its key, as listed by All().
  struct Entry {
    std::string name;  ///< the key
    StoreType type;    ///< the type it was last written with
    StoreValue value;  ///< the value, holding the alternative of `type`
  };

  /// Writes made as one: values, and the content save files are about to be given.
  struct Change {
    std::vector<std::pair<std::string, StoreValue>> values;  ///< keys and their new values
    /// By file name: the content the file is to get, recorded until it has it; nullopt
    /// clears the record once it has.
    std::map<std::string, std::optional<std::string>, std::less<>> files;

    /// Adds a typed write, so a key cannot take a value of another type.
    template <class T>
    Change& Set(const StoreKey<T>& key, std::type_identity_t<T> value) {
      values.emplace_back(std::string(key.name), StoreValue(std::move(value)));
      return *this;
    }
  };
  /// Recorded file contents by file name.
  using PendingFiles = std::map<std::string, std::string, std::less<>>;

  /// Opens or creates the store file and loads every value. Never fails: an unreadable
  /// file is moved aside for a fresh store, and an unwritable folder leaves a store that
  /// lives in memory for this session; both are logged.
  static std::unique_ptr<PlayerStore> Open(const std::filesystem::path& file, Log& log);

  ~PlayerStore();
  PlayerStore(const PlayerStore&) = delete;
  PlayerStore& operator=(const PlayerStore&) = delete;

  /// "int", "float" or "text".
  static std::string_view TypeName(StoreType type);

  /// The int stored under `key`, or `def` if it was never written or holds another type.
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  /// The float stored under `key`, or `def` if it was never written or holds another type.
  float GetFloat(std::string_view key, float def = 0.f) const;
  /// The text stored under `key`, or `def` if it was never written or holds another type.
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  /// True if `key` has been written with any type.
  bool HasKey(std::string_view key) const;

  /// Stores an int, replacing any value; false if it could not be saved (it still holds
  /// in memory for this session).
  bool SetInt(std::string_view key, int32_t value);
  /// Stores a float, replacing any value; false if it could not be saved.
  bool SetFloat(std::string_view key, float value);
  /// Stores a text of arbitrary bytes, replacing any value; false if it could not be saved.
  bool SetString(std::string_view key, std::string_view value);

  /// Commits every write of `change` in one transaction: after a crash at any moment the
  /// store file holds all of them or none. On failure (logged) nothing changes, in memory
  /// either, and false is returned; a store kept in memory only always fails here, since it
  /// could not keep the promise.
  bool Apply(const Change& change);
  /// The file contents recorded by Apply and not cleared yet: what a crash kept from the files.
  const PendingFiles& Pending() const { return pending_; }
  /// The value stored under `key`, of whatever type; nullopt when never written.
  std::optional<StoreValue> Find(std::string_view key) const;

  /// Every stored entry, ordered by key bytes.
  std::vector<Entry> All() const;
  /// False once the store has fallen back to memory only for this session.
  bool IsPersistent() const { return db_ != nullptr; }
  /// The store file given to Open().
  const std::filesystem::path& File() const { return file_; }

  /// Reads an int key, its absent value when never written.
  int32_t Get(const StoreKey<int32_t>& key) const { return GetInt(key.name, key.absent); }
  /// Reads a float key, its absent value when never written.
  float Get(const StoreKey<float>& key) const { return GetFloat(key.name, key.absent); }
  /// Reads a text key, its absent value when never written.
  std::string Get(const StoreKey<std::string>& key) const {
    return GetString(key.name, key.absent);
  }
  /// Writes an int key; only an int32_t is taken, so a float cannot be truncated into it.
  bool Set(const StoreKey<int32_t>& key, std::same_as<int32_t> auto value) {
    return SetInt(key.name, value);
  }
  /// Writes a float key; only a float is taken, so an int or a double never slips in.
  bool Set(const StoreKey<float>& key, std::same_as<float> auto value) {
    return SetFloat(key.name, value);
  }
  /// Writes a text key.
  bool Set(const StoreKey<std::string>& key, std::string_view value) {
    return SetString(key.name, value);
  }

 private:
  enum class Load { Ok, Corrupt, Failed };

  PlayerStore(std::filesystem::path file, Log& log);
  Load Attach(std::string& reason);
  bool Prepare(std::string& reason);
  bool LoadReadOnly();
  void Detach();
  bool Write(std::string_view key, StoreValue value);
  // Writes the listed keys' values, the values that failed to save earlier and the file
  // records of `change` in one transaction; false with the reason when it was rolled back.
  bool Commit(const std::vector<std::string>& keys, const Change& change, std::string& reason);

  // Ordered for All(); std::less<> lets a lookup by view go without building a string.
  using Values = std::map<std::string, StoreValue, std::less<>>;

  Log& log_;
  std::filesystem::path file_;
  Values values_;
  PendingFiles pending_;
  // Keys whose latest value failed to reach the file; retried with the next write.
  std::set<std::string, std::less<>> unsaved_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* recordFile_ = nullptr;
  sqlite3_stmt* clearFile_ = nullptr;
};

}  // namespace tdk
