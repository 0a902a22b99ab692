// The player state store and the data folder's files: store.get, store.set, store.dump,
// file, file.write.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/driver/op_table.h"
#include "app/driver/request.h"

namespace tdk::driver {

namespace {

constexpr const char* kTypes = "\"type\" is int, float or text";

// Files the game keeps open or appends to: a write over one would tear the store, the log or
// the lock under the running game.
bool IsGameOwnFile(const std::string& file) {
  const std::string store(kPlayerStoreFile);
  for (const std::string_view own : {std::string_view(store), std::string_view(Game::kLogFile),
                                     LocalAnalytics::kJournal, DataFolderLock::kFileName}) {
    if (file == own) return true;
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    if (file == store + journal) return true;
  }
  return false;
}

Json StoreGet(Session& session, const Json& request) {
  const std::string key = NeedText(request, "key");
  const std::string type = NeedText(request, "type");
  const PlayerStore& store = *session.game.store;
  Json ok = Ok();
  if (type == "int") {
    ok["value"] = store.GetInt(key);
  } else if (type == "float") {
    ok["value"] = ShortestDouble(store.GetFloat(key));
  } else if (type == "text") {
    ok["value"] = store.GetString(key);
  } else {
    throw Refusal(kTypes);
  }
  return ok;
}

// Stores `value` under `key` as `type`; false when the store could not save it.
bool StoreValue(PlayerStore& store, const std::string& key, const std::string& type,
                const Json& value) {
  if (type == "int") {
    if (!value.is_number_integer() ||
        value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
      throw Refusal("an int value is a whole number within 32 bits");
    }
    return store.SetInt(key, value.get<std::int32_t>());
  }
  if (type == "float") {
    // Beyond the 32-bit range the value would be stored as infinity and read back null.
    if (!value.is_number() || std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
      throw Refusal("a float value is a number within the 32-bit float range");
    }
    return store.SetFloat(key, value.get<float>());
  }
  if (type == "text") {
    if (!value.is_string()) throw Refusal("a text value is a string");
    return store.SetString(key, value.get<std::string>());
  }
  throw Refusal(kTypes);
}

Json StoreSet(Session& session, const Json& request) {
  const std::string key = NeedText(request, "key");
  const std::string type = NeedText(request, "type");
  const Json& value = Need(request, "value");
  if (!StoreValue(*session.game.store, key, type, value)) throw Refusal("the store could not save");
  return Ok();
}

Json StoreDump(Session& session, const Json&) {
  Json keys = Json::object();
  for (const PlayerStore::Entry& e : session.game.store->All()) {
    Json value = std::visit(
        [](const auto& v) -> Json {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            return ShortestDouble(v);
          } else {
            return v;
          }
        },
        e.value);
    keys[e.name] = {{"type", std::string(PlayerStore::TypeName(e.type))}, {"value", value}};
  }
  Json ok = Ok();
  ok["keys"] = keys;
  return ok;
}

// The request's "name" as a file of the data folder; refused when it names none.
std::string NeedFileName(const DataFolder& files, const Json& request) {
  const std::string name = NeedText(request, "name");
  if (!files.Resolve(name)) throw Refusal("not a file name of the data folder: " + name);
  return name;
}

Json File(Session& session, const Json& request) {
  const DataFolder& files = session.game.files;
  const std::string name = NeedFileName(files, request);
  const auto text = files.Read(name);
  Json ok = Ok();
  ok["exists"] = text.has_value();
  ok["text"] = text ? Json(*text) : Json();
  return ok;
}

Json FileWrite(Session& session, const Json& request) {
  DataFolder& files = session.game.files;
  const std::string name = NeedFileName(files, request);
  if (IsGameOwnFile(files.Resolve(name)->filename().string()))
    throw Refusal("the game's own file " + name + " is not written by the driver");
  if (!files.Write(name, NeedText(request, "text"))) throw Refusal("could not write " + name);
  return Ok();
}

constexpr std::array kOps{Op{"store.get", StoreGet}, Op{"store.set", StoreSet},
                          Op{"store.dump", StoreDump}, Op{"file", File},
                          Op{"file.write", FileWrite}};

}  // namespace

std::span<const Op> DataOps() { return kOps; }

}  // namespace tdk::driver
