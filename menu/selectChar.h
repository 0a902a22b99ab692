#pragma once
// The character screen: one of four drivers and a typed name. Until it is confirmed once it
// also lays down the starting experience values, every time it opens.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace tdk {

class selectChar : public Behaviour<selectChar> {
 public:
  static constexpr std::string_view kTypeName = "selectChar";
  static void Bind(Binder<selectChar>& b);

  int charint = 0;                   ///< driver on show; copy of the stored `charint`
  int first = 0;                     ///< copy of the stored `first`
  Ref<ui::InputField> namebox;       ///< where the name is typed
  std::vector<Ref<GameObject>> chr;  ///< driver models by driver index
  std::string name;                  ///< copy of the stored `name`
  float maxExp = 0.f;                ///< first-run value, stored
  int currentLevel = 0;              ///< first-run value, stored
  Ref<ui::Text> drivertext;          ///< the driver's title, in the driver's colour
  int menuLevel = 0;                 ///< first-run value, stored

  void Start() override;
  /// Next driver, wrapping to the first.
  void right();
  /// Previous driver, wrapping to the last.
  void left();
  /// Confirms: the tutorial on the first run, the menu afterwards.
  void Continue();
  /// Shows the title and colour of the driver on show.
  void TextChange();

 private:
  void ShowDriver();
  bool leaving_ = false;  // a scene load is pending
};

}  // namespace tdk
