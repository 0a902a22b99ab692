/*
 * Finds the registered names; the static empty record keeps the returned reference valid without
 * them.
 */
#include "platform/kit/game_names.h"

#include "platform/engine/engine.h"

namespace tdk::kit {

const GameNames& NamesOf(const Engine& engine) {
  static const GameNames none;
  const GameNames* registered = engine.Service<GameNames>();
  return registered != nullptr ? *registered : none;
}

}  // namespace tdk::kit
