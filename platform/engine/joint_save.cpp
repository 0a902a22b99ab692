#include "platform/engine/joint_save.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/data_folder.h"
#include "platform/engine/log.h"

namespace tdk {

namespace {

PlayerStore::Change Cleared(std::string_view name) {
  PlayerStore::Change change;
  change.files.emplace(std::string(name), std::nullopt);
  return change;
}

}  // namespace

bool JointSave(PlayerStore& store, const DataFolder& files, std::string_view name, std::string text,
               PlayerStore::Change change, Log& log) {
  // What the values held before, to take the change back if the file cannot be written; a
  // key never written goes back to its type's absent value.
  PlayerStore::Change undo = Cleared(name);
  for (const auto& [key, value] : change.values) {
    std::optional<StoreValue> old = store.Find(key);
    if (!old) {
      old = value;
      std::visit([](auto& v) { v = std::decay_t<decltype(v)>{}; }, *old);
    }
    undo.values.emplace_back(key, std::move(*old));
  }
  change.files.insert_or_assign(std::string(name), text);
  if (!store.Apply(change)) return false;

  if (files.Write(name, text)) {
    // Left behind, the record only holds what the file holds, and the next save replaces it.
    store.Apply(Cleared(name));
    return true;
  }
  if (store.Apply(undo)) return false;
  log.Error("The change that goes with " + std::string(name) +
            " is saved in the store; the file follows at the next start");
  return true;
}

void CompleteJointSaves(PlayerStore& store, const DataFolder& files, Log& log) {
  // A copy: clearing a record changes the store's list.
  const PlayerStore::PendingFiles pending = store.Pending();
  for (const auto& [name, text] : pending) {
    if (!files.Resolve(name)) {
      log.Error("The store records a file outside the data folder, " + name + "; dropped");
      store.Apply(Cleared(name));
      continue;
    }
    if (files.Read(name) != text) {
      if (!files.Write(name, text)) {
        log.Error("Cannot complete " + name + ", cut short by a crash; tried again next start");
        continue;
      }
      log.Warning("Completed " + name + ", whose save a crash had cut short");
    }
    store.Apply(Cleared(name));
  }
}

}  // namespace tdk
