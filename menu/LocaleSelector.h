#pragma once
// The language choice: selects a language of the localization system once it has finished
// initialising, and remembers it for the next run.

#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class LocaleSelector : public Behaviour<LocaleSelector> {
 public:
  static constexpr std::string_view kTypeName = "LocaleSelector";
  static void Bind(Binder<LocaleSelector>& b);

  bool active = false;  ///< a change is under way; further calls are dropped until it ends
  int lin = 0;          ///< copy of the stored `lin`

  /// Reapplies the stored language once one has been chosen.
  void Start() override;
  /// Selects the language at `localeID` of the system's list (position 0 for one outside it).
  void ChangeLocale(int localeID);

 private:
  Routine SetLocale(int localeID);
};

}  // namespace tdk
