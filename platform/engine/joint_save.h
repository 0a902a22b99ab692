#pragma once
// A save file written together with store values as one operation: the store commits the
// values with a record of the file's new content, the file is written, then the record is
// cleared. A crash in between leaves the record, and the next start writes the file from it,
// so the values never stand without the file or the file without the values.

#include <string>
#include <string_view>

#include "platform/engine/player_store.h"

namespace tdk {

class DataFolder;
class Log;

/// Commits `change` and writes `text` to the file `name` as one. False when none of it was
/// made (logged): the store refused the change, or the file could not be written and the
/// change was taken back. A change the store could not take back stands, and its file is
/// completed at the next start.
bool JointSave(PlayerStore& store, const DataFolder& files, std::string_view name, std::string text,
               PlayerStore::Change change, Log& log);

/// Writes each file whose joint save a crash cut short and clears its record. Runs once per
/// start, before anything reads the files.
void CompleteJointSaves(PlayerStore& store, const DataFolder& files, Log& log);

}  // namespace tdk
