/*
 * Holds named ints, floats and texts in memory and writes changes through to a SQLite file, so
 * reads touch only the map and a write returns once its transaction has committed or failed. Open
 * loads and checks the whole file, moves a damaged or foreign one aside, then prepares the
 * statements that Commit uses. Write and Apply put new values in memory first, because Commit
 * takes them from there. A null db_ marks a store that lives in memory only, and keys whose save
 * failed wait in unsaved_ for a later commit.
 */
#include "platform/engine/player_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/engine/data_folder.h"

namespace tdk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTable = "player_state";
// Compared as text with the columns found in the file, in table order. Adding or reordering a
// column here and in kCreateTable makes ReadAll judge existing files corrupt, and Open would then
// move them aside and start empty.
constexpr const char* kColumns = "name,type,value";
// Text is stored as a blob so that any bytes, NUL included, come back exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS player_state ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
    " value"
    ") WITHOUT ROWID";
// What a save file is to hold, committed with the values it goes with and cleared once the
// file holds it, so that a crash between the two is completed at the next start.
constexpr const char* kPendingTable = "pending_file";
constexpr const char* kPendingColumns = "name,content";
constexpr const char* kCreatePending =
    "CREATE TABLE IF NOT EXISTS pending_file ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " content BLOB NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kRecordFile =
    "INSERT INTO pending_file (name, content) VALUES (?1, ?2)"
    " ON CONFLICT (name) DO UPDATE SET content = excluded.content";
constexpr const char* kClearFile = "DELETE FROM pending_file WHERE name = ?1";
// excluded is the row that could not be inserted, so type changes along with value and a key may
// go from int to text.
constexpr const char* kUpsert =
    "INSERT INTO player_state (name, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (name) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append(1, '\'').append(text).append(1, '\'');
  return out;
}

std::string ErrorOf(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
// gives 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A prepared statement that finalizes itself.
class Query {
 public:
  // A failed prepare leaves stmt_ null and the error in rc_; Next then returns false at once, so
  // callers need only check rc() after their loop.
  Query(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // True while there is a row; afterwards rc() tells a clean end from an error.
  bool Next() {
    if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return false;
    rc_ = sqlite3_step(stmt_);
    // DONE becomes OK so that callers can test for one clean code. Stop at the first false:
    // another call would run the statement again from its start.
    if (rc_ == SQLITE_DONE) rc_ = SQLITE_OK;
    return rc_ == SQLITE_ROW;
  }
  int rc() const { return rc_; }
  std::string Error() const { return ErrorOf(db_, rc_); }
  sqlite3_stmt* get() const { return stmt_; }
  std::string_view Text(int column) const {
    // The text must be fetched before its size, since fetching may convert the value and change
    // the byte count. The view lasts only until the next step or the end of the Query.
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

// Corrupt makes Open move the file aside, while Failed leaves it in place, so a lock or an I/O
// error must not be reported as Corrupt.
enum class Verdict { Ok, Corrupt, Failed };

Verdict FromRc(int rc) { return IsCorruption(rc) ? Verdict::Corrupt : Verdict::Failed; }

// A blob or text column as bytes.
std::string Bytes(const Query& row, int column) {
  // A zero-length blob comes back as a null pointer, so null here means an empty text and not an
  // error.
  const void* bytes = sqlite3_column_blob(row.get(), column);
  const int size = sqlite3_column_bytes(row.get(), column);
  return bytes == nullptr
             ? std::string()
             : std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

// One row into a value; false if the row cannot have come from this store.
bool ParseRow(const Query& row, StoreValue& out) {
  sqlite3_stmt* s = row.get();
  const std::string_view type = row.Text(1);
  const int kind = sqlite3_column_type(s, 2);
  if (type == "int" && kind == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(s, 2);
    // The column holds 64 bits: 2147483648 would wrap to -2147483648 in the cast, so it is refused
    // and the file counts as corrupt.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    out = static_cast<int32_t>(v);
    return true;
  }
  if (type == "float" && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
    out = static_cast<float>(sqlite3_column_double(s, 2));
    return true;
  }
  if (type == "float" && kind == SQLITE_NULL) {
    // SQLite stores a NaN as NULL.
    out = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (type == "text" && (kind == SQLITE_BLOB || kind == SQLITE_TEXT)) {
    out = Bytes(row, 2);
    return true;
  }
  return false;
}

// The column names of `table`, comma-separated; false (with the reason) on an error.
Verdict Columns(sqlite3* db, const char* table, std::string& columns, std::string& reason) {
  Query info(db, "SELECT name FROM pragma_table_info(?1)");
  sqlite3_bind_text(info.get(), 1, table, -1, SQLITE_STATIC);
  while (info.Next()) {
    if (!columns.empty()) columns += ',';
    columns += info.Text(0);
  }
  if (info.rc() != SQLITE_OK) {
    reason = info.Error();
    return FromRc(info.rc());
  }
  return Verdict::Ok;
}

// Reads the whole file without writing to it, so that a file which turns out not to be
// ours can still be moved aside byte for byte.
template <class Values, class Pending>
Verdict ReadAll(sqlite3* db, Values& values, Pending& pending, std::string& reason) {
  // Entries go into values and pending as they are read, so after any verdict but Ok the caller
  // must clear both.
  bool ours = false;
  bool hasPending = false;
  std::string others;
  {
    Query tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.Next()) {
      if (tables.Text(0) == kTable) {
        ours = true;
      } else if (tables.Text(0) == kPendingTable) {
        hasPending = true;
      } else if (others.empty()) {
        // One name is enough to show that the file belongs to something else. Tables beside ours
        // are tolerated.
        others = std::string(tables.Text(0));
      }
    }
    if (tables.rc() != SQLITE_OK) {
      reason = tables.Error();
      return FromRc(tables.rc());
    }
  }
  {
    // quick_check gives a single row saying ok, or rows describing problems. Stepping to the end
    // lets rc() reveal an error met on the way.
    Query check(db, "PRAGMA quick_check");
    std::string first;
    while (check.Next()) {
      if (first.empty()) first = std::string(check.Text(0));
    }
    if (check.rc() != SQLITE_OK) {
      reason = check.Error();
      return FromRc(check.rc());
    }
    if (first != "ok") {
      reason = "integrity check: " + first;
      return Verdict::Corrupt;
    }
  }
  if (!ours && !hasPending) {
    if (others.empty()) return Verdict::Ok;
    reason = "it holds a foreign table " + Quoted(others);
    return Verdict::Corrupt;
  }
  // A file with just one of the two tables is accepted, since Prepare creates the other.
  for (const auto& [table, expected, present] :
       {std::tuple{kTable, kColumns, ours},
        std::tuple{kPendingTable, kPendingColumns, hasPending}}) {
    if (!present) continue;
    std::string columns;
    if (const Verdict v = Columns(db, table, columns, reason); v != Verdict::Ok) return v;
    if (columns != expected) {
      reason = std::string("its table ") + table + " has the columns (" + columns + ")";
      return Verdict::Corrupt;
    }
  }
  if (ours) {
    Query rows(db, "SELECT name, type, value FROM player_state");
    while (rows.Next()) {
      StoreValue value;
      // One bad row rejects the whole file rather than dropping a value without notice.
      if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT || !ParseRow(rows, value)) {
        reason = "unreadable entry " + Quoted(rows.Text(0));
        return Verdict::Corrupt;
      }
      values.insert_or_assign(std::string(rows.Text(0)), std::move(value));
    }
    if (rows.rc() != SQLITE_OK) {
      reason = rows.Error();
      return FromRc(rows.rc());
    }
  }
  if (hasPending) {
    Query rows(db, "SELECT name, content FROM pending_file");
    while (rows.Next()) {
      const int kind = sqlite3_column_type(rows.get(), 1);
      if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT ||
          (kind != SQLITE_BLOB && kind != SQLITE_TEXT)) {
        reason = "unreadable file record " + Quoted(rows.Text(0));
        return Verdict::Corrupt;
      }
      pending.insert_or_assign(std::string(rows.Text(0)), Bytes(rows, 1));
    }
    if (rows.rc() != SQLITE_OK) {
      reason = rows.Error();
      return FromRc(rows.rc());
    }
  }
  return Verdict::Ok;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += std::string(suffix);
  return out;
}

// Moves the file and its journals to "<stem>.corrupt-N<ext>", the lowest N still free, so
// an earlier copy is never overwritten. The write-ahead log goes with it: it may hold the
// newest writes, and left behind it would be thrown away by the fresh store.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& reason) {
  std::error_code ec;
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const fs::path candidate = AsideName(file, n);
    // A leftover journal also makes a number taken: SQLite would pair it with the file moved
    // there, and our own journal could not take its name.
    if (fs::exists(WithSuffix(candidate, "-wal"), ec) ||
        fs::exists(WithSuffix(candidate, "-journal"), ec)) {
      continue;
    }
    // errno is read straight after the call, before anything else can change it. EEXIST means the
    // name is taken, so the next number is tried.
    if (!RenameNoReplace(file, candidate)) {
      if (errno == EEXIST) continue;
      reason = std::strerror(errno);
      return false;
    }
    aside = candidate;
    for (const char* journal : {"-wal", "-journal"}) {
      const fs::path from = WithSuffix(file, journal);
      if (fs::exists(from, ec) && !RenameNoReplace(from, WithSuffix(candidate, journal))) {
        reason = "cannot move " + from.string() + ": " + std::strerror(errno);
        return false;
      }
    }
    // The shared-memory index holds no data of its own: SQLite rebuilds it from the write-ahead
    // log.
    fs::remove(WithSuffix(file, "-shm"), ec);
    return true;
  }
  reason = "no free name to move it to";
  return false;
}

}  // namespace

PlayerStore::PlayerStore(std::filesystem::path file, Log& log)
    : log_(log), file_(std::move(file)) {}

PlayerStore::~PlayerStore() { Detach(); }

// Returns a store in every case. When the file cannot be used, db_ ends up null, the getters work
// on memory and writes report false.
std::unique_ptr<PlayerStore> PlayerStore::Open(const std::filesystem::path& file, Log& log) {
  std::unique_ptr<PlayerStore> store(new PlayerStore(file, log));
  const std::string where = file.string();
  const auto in_memory = [&](const std::string& why) {
    store->Detach();
    log.Error("player store: " + why + "; progress is kept in memory only this session");
  };

  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    in_memory("cannot create the folder " + file.parent_path().string() + " (" + ec.message() +
              ")");
    return store;
  }

  std::string reason;
  Load result = store->Attach(reason);
  if (result == Load::Corrupt) {
    // Closed before the rename, so that this connection no longer holds the file when it moves.
    store->Detach();
    fs::path aside;
    std::string why;
    if (!MoveAside(file, aside, why)) {
      in_memory(where + " is unreadable (" + reason + ") and could not be moved aside (" + why +
                "), so it is left as it is");
      return store;
    }
    log.Warning("player store: " + where + " is unreadable (" + reason + "); moved it to " +
                aside.string() + " and started a fresh store");
    result = store->Attach(reason);
    // One retry only: a fresh file that still reads as corrupt is not moved aside again.
    if (result == Load::Corrupt) result = Load::Failed;
  }
  if (result == Load::Ok && !store->Prepare(reason)) result = Load::Failed;
  if (result == Load::Failed) {
    in_memory("cannot use " + where + " (" + reason + ")");
    // If Attach had loaded values before Prepare failed, they are still here and need no second
    // read.
    if (store->values_.empty() && store->LoadReadOnly()) {
      log.Info("player store: read " + std::to_string(store->values_.size()) + " values from " +
               where + " for this session");
    }
  }
  return store;
}

bool PlayerStore::LoadReadOnly() {
  std::error_code ec;
  if (!fs::is_regular_file(file_, ec)) return false;
  // Without a writable folder SQLite cannot make the shared-memory index that WAL
  // readers need, unless it is told that the file will not change under it.
  std::string uri = "file:";
  for (const char c : file_.string()) {
    // These characters have a meaning in a URI. '#' is 0x23, so its halves 2 and 3 give %23.
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(c >> 4) & 0xf];
      uri += kHex[c & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  std::string reason;
  const bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                  nullptr) == SQLITE_OK &&
                  ReadAll(db, values_, pending_, reason) == Verdict::Ok;
  sqlite3_close(db);
  if (!ok) {
    values_.clear();
    pending_.clear();
  }
  return ok && !values_.empty();
}

// On failure db_ may be left open for the caller to Detach. When the content was rejected, the
// setting that prevents a checkpoint on close is still on then.
PlayerStore::Load PlayerStore::Attach(std::string& reason) {
  const int rc =
      sqlite3_open_v2(file_.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    reason = ErrorOf(db_, rc);
    return Load::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Only to ride over a brief lock held by a tool reading the file.
  sqlite3_busy_timeout(db_, 250);
  // Closing would fold a leftover write-ahead log into the file, even one that is not
  // ours; nothing may touch it before it has been read and found good.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const Verdict verdict = ReadAll(db_, values_, pending_, reason);
  if (verdict != Verdict::Ok) {
    values_.clear();
    pending_.clear();
    return verdict == Verdict::Corrupt ? Load::Corrupt : Load::Failed;
  }
  // The content has been read and accepted, so closing may fold the log in again.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Load::Ok;
}

bool PlayerStore::Prepare(std::string& reason) {
  // SQLite falls back to read-only access when it may not write the file, so a successful open
  // does not prove that writes will work.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return false;
  }
  {
    Query mode(db_, "PRAGMA journal_mode = WAL");
    if (mode.Next() && mode.Text(0) != "wal") {
      log_.Warning("player store: the write-ahead log is unavailable for " + file_.string() +
                   ", using the " + std::string(mode.Text(0)) + " journal");
    }
    if (mode.rc() != SQLITE_OK && mode.rc() != SQLITE_ROW) {
      reason = mode.Error();
      return false;
    }
  }
  // FULL: each commit fsyncs the write-ahead log before the write returns, so a value
  // survives a killed process and a power cut as well. NORMAL would skip that fsync and
  // can lose the last writes on power loss; a phone that dies of an empty battery is
  // exactly that case, and the game writes a few keys per scene, not per frame.
  for (const char* sql : {"PRAGMA synchronous = FULL", kCreateTable, kCreatePending}) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      reason = ErrorOf(db_, rc);
      return false;
    }
  }
  // Prepared after the tables exist, since compiling an INSERT looks its table up. BEGIN IMMEDIATE
  // takes the write lock at the start, so a locked file fails before any value is written.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"}, {&upsert_, kUpsert},         {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},     {&recordFile_, kRecordFile}, {&clearFile_, kClearFile},
  };
  for (const auto& [stmt, sql] : statements) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      reason = ErrorOf(db_, rc);
      return false;
    }
  }
  return true;
}

void PlayerStore::Detach() {
  // A connection with live statements refuses to close, so they are finalized first. SQLite
  // accepts null for both calls, so this also works after a partial Prepare and may be called
  // twice.
  for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_, &recordFile_, &clearFile_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

// These names are stored in the file and must match the CHECK in kCreateTable and the tests in
// ParseRow.
std::string_view PlayerStore::TypeName(StoreType type) {
  switch (type) {
    case StoreType::Int: return "int";
    case StoreType::Float: return "float";
    case StoreType::Text: return "text";
  }
  return "int";
}

// A key held under another type gives the default, without conversion: after SetInt with 3,
// GetFloat returns its def and not 3.0.
int32_t PlayerStore::GetInt(std::string_view key, int32_t def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value != nullptr ? *value : def;
}

float PlayerStore::GetFloat(std::string_view key, float def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : def;
}

std::string PlayerStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(def);
}

bool PlayerStore::HasKey(std::string_view key) const { return values_.contains(key); }

bool PlayerStore::SetInt(std::string_view key, int32_t value) { return Write(key, value); }

bool PlayerStore::SetFloat(std::string_view key, float value) { return Write(key, value); }

bool PlayerStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, std::string(value));
}

std::vector<PlayerStore::Entry> PlayerStore::All() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [name, value] : values_) {
    // index() doubles as the StoreType, so the enumerators must stay in the order of the variant's
    // alternatives.
    entries.push_back({name, static_cast<StoreType>(value.index()), value});
  }
  return entries;
}

std::optional<StoreValue> PlayerStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// Unlike Apply, keeps the new value in memory when the save fails, so the game goes on with it;
// false only says that it is not on disk.
bool PlayerStore::Write(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  if (db_ == nullptr) {
    log_.Error("player store: " + Quoted(it->first) +
               " is kept in memory only this session (the store file is not writable)");
    return false;
  }
  std::string reason;
  if (Commit({it->first}, {}, reason)) return true;
  unsaved_.insert(it->first);
  log_.Error("player store: could not save " + Quoted(it->first) + " to " + file_.string() + " (" +
             reason + "); it holds in memory for this session");
  return false;
}

// All or nothing: values and file records share one transaction, and when it fails memory goes
// back to what it held before.
bool PlayerStore::Apply(const Change& change) {
  std::string what;
  for (const auto& [key, value] : change.values) what += (what.empty() ? "" : ", ") + Quoted(key);
  for (const auto& [name, content] : change.files)
    what += (what.empty() ? "the record of " : " with the record of ") + name;
  if (db_ == nullptr) {
    log_.Error("player store: " + what + " not made (the store file is not writable)");
    return false;
  }
  // Memory takes the change first so that the commit writes it; a failed commit takes it back.
  std::vector<std::pair<std::string, std::optional<StoreValue>>> before;
  std::vector<std::string> keys;
  for (const auto& [key, value] : change.values) {
    before.emplace_back(key, Find(key));
    values_.insert_or_assign(key, value);
    keys.push_back(key);
  }
  std::string reason;
  if (!Commit(keys, change, reason)) {
    // Backwards, so that a key listed twice ends at its oldest value: with 5 set to 7 and then 9,
    // before holds 5 and 7, and undoing gives 7, then 5.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
      if (it->second) {
        values_.insert_or_assign(it->first, *it->second);
      } else {
        values_.erase(it->first);
      }
    }
    log_.Error("player store: could not save " + what + " to " + file_.string() + " (" + reason +
               "); none of it was made");
    return false;
  }
  // pending_ follows the table, so it changes only after the commit. A record without content is
  // removed.
  for (const auto& [name, content] : change.files) {
    if (content) {
      pending_.insert_or_assign(name, *content);
    } else if (const auto it = pending_.find(name); it != pending_.end()) {
      pending_.erase(it);
    }
  }
  return true;
}

bool PlayerStore::Commit(const std::vector<std::string>& keys, const Change& change,
                         std::string& reason) {
  const auto run = [&](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // The first error is kept, so a failing rollback cannot hide the cause; reason must be empty
    // on entry.
    if (rc != SQLITE_DONE && reason.empty()) reason = sqlite3_errmsg(db_);
    // Without the reset the statement could not be bound again for the next row.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  const auto put = [&](const std::string& name, const StoreValue& held) {
    const std::string_view type = TypeName(static_cast<StoreType>(held.index()));
    // The bindings borrow their memory, which has to stay put until the step has run. They are
    // cleared afterwards so that the statement keeps no old pointer.
    sqlite3_bind_text(upsert_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<int32_t>(&held)) {
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&held)) {
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else if (const auto* text = std::get_if<std::string>(&held)) {
      sqlite3_bind_blob(upsert_, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    }
    const bool ok = run(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok;
  };
  const auto record = [&](const std::string& name, const std::optional<std::string>& content) {
    sqlite3_stmt* stmt = content ? recordFile_ : clearFile_;
    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (content) {
      sqlite3_bind_blob(stmt, 2, content->data(), static_cast<int>(content->size()), SQLITE_STATIC);
    }
    const bool ok = run(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
  };
  const auto written = [&](const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };

  // Once a step fails, ok stays false and the remaining writes are skipped.
  bool ok = run(begin_);
  for (const std::string& key : keys) {
    const auto found = values_.find(key);
    if (ok && found != values_.end()) ok = put(found->first, found->second);
  }
  std::size_t recovered = 0;
  // Earlier failures ride along in this transaction. Keys already written above are skipped, as
  // their newest value has just gone in.
  for (const std::string& earlier : unsaved_) {
    const auto found = values_.find(earlier);
    if (!ok || written(earlier) || found == values_.end()) continue;
    ok = put(found->first, found->second);
    ++recovered;
  }
  for (const auto& [name, content] : change.files) {
    if (ok) ok = record(name, content);
  }
  ok = ok && run(commit_);
  if (!ok) {
    // Some errors, such as a full disk, can make SQLite roll back by itself, and a failed BEGIN
    // opens nothing; autocommit is 0 only while a transaction is still open.
    if (sqlite3_get_autocommit(db_) == 0) run(rollback_);
    return false;
  }
  if (recovered > 0) {
    log_.Info("player store: saved " + std::to_string(recovered) +
              " value(s) that had failed to save earlier");
  }
  // Only now are they on disk; after a failure the set stays for another attempt.
  unsaved_.clear();
  return true;
}

}  // namespace tdk
