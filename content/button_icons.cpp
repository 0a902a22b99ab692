#include "content/button_icons.h"

#include <functional>
#include <string_view>

#include "content/assembly.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"

namespace tdk {

namespace {

struct ButtonIcon {
  std::string_view button;  ///< the button's object name
  std::string_view icon;    ///< Material Design icon name
};

// Beside the label: what the button does, at a glance.
constexpr ButtonIcon kBeside[] = {
    // The home screen and its corners.
    {"Race", "sports_score"},
    {"Garage", "garage"},
    {"Versus", "people"},
    {"Settings", "settings"},
    {"Profile", "person"},
    {"Arena", "stadium"},
    {"WheelButton", "casino"},
    {"WatchButton", "smart_display"},
    {"Open", "emoji_events"},  // the milestones
    // Going on, going back, closing.
    {"Continue", "arrow_forward"},
    {"Next", "arrow_forward"},
    {"Previous", "arrow_back"},
    {"Back", "arrow_back"},
    {"Close", "close"},
    {"Ok", "check"},
    {"Stay", "check"},
    {"Later", "schedule"},
    {"Quit", "exit_to_app"},
    {"Menu", "home"},
    {"MenuGo", "home"},
    // Racing.
    {"Start", "play_arrow"},
    {"StartTutorial", "play_arrow"},
    {"WinGo", "sports_score"},
    {"RestartGame", "replay"},
    {"Replay", "movie"},
    {"BackOnTheRoad", "my_location"},
    // Dollars, fuel and adverts.
    {"Spin", "casino"},
    {"Watch", "smart_display"},
    {"AdsCollect", "smart_display"},
    {"Reveal", "redeem"},
    {"Collect", "paid"},
    {"FuelBuy", "local_gas_station"},
    {"Buy", "shopping_cart"},
    {"Select", "check_circle"},
    {"Paint", "palette"},
    // Settings and outside services.
    {"Sound", "volume_up"},
    {"Test", "volume_up"},
    {"Vibrate", "vibration"},
    {"RateUs", "star"},
    {"Rate", "star"},
    {"Search", "search"},
    {"Login", "login"},
    {"SignIn", "login"},
    {"Logout", "logout"},
    {"Share", "share"},
    {"Friends", "group"},
    {"Instagram", "photo_camera"},
    {"Youtube", "smart_display"},
    {"Leaderboard", "leaderboard"},
};

// In place of the label: the arrows that step through drivers and cars.
constexpr ButtonIcon kInPlace[] = {{"Left", "chevron_left"}, {"Right", "chevron_right"}};

template <std::size_t N>
const ButtonIcon* Find(const ButtonIcon (&table)[N], std::string_view name) {
  for (const ButtonIcon& entry : table)
    if (entry.button == name) return &entry;
  return nullptr;
}

// A button that shows an icon already (or no label) keeps its face.
bool Labelled(const GameObject& o) {
  bool label = false;
  for (const auto& child : o.Children()) {
    if (child->Name() == "Icon") return false;
    if (child->Name() == "Label" && child->ActiveSelf()) label = true;
  }
  return label;
}

void Visit(GameObject& o) {
  if (auto* button = o.GetComponent<ui::Button>(); button != nullptr && Labelled(o)) {
    if (const ButtonIcon* beside = Find(kBeside, o.Name())) {
      IconBeside(*button, std::string(beside->icon));
    } else if (const ButtonIcon* arrow = Find(kInPlace, o.Name())) {
      const auto* rect = o.GetComponent<ui::RectTransform>();
      ShowAsIcon(*button, std::string(arrow->icon), rect != nullptr ? rect->sizeDelta.y : 120.f);
    }
  }
  for (const auto& child : o.Children()) Visit(*child);
}

}  // namespace

void PutButtonIcons(Scene& scene) {
  for (const auto& root : scene.Roots()) Visit(*root);
}

}  // namespace tdk
