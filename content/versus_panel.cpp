#include "content/versus_panel.h"

#include <string>
#include <vector>

#include "content/assembly.h"
#include "state/map_table.h"

namespace tdk {

namespace {

constexpr int kAvatars = 8;
constexpr int kCarPictures = 41;

GameObject& Hidden(GameObject& o) {
  o.SetActive(false);
  return o;
}

GameObject& Picture(GameObject& parent, std::string name, Vec2 at, Vec2 size, std::string sprite) {
  GameObject& o = UiChild(parent, std::move(name), at, size);
  o.AddComponent<ui::Image>().sprite = std::move(sprite);
  return o;
}

// The rival's face, drawn from these: faces of the icon font.
constexpr const char* kAvatarIcons[kAvatars] = {"icon:face",
                                                "icon:mood",
                                                "icon:sentiment_very_satisfied",
                                                "icon:sentiment_satisfied",
                                                "icon:tag_faces",
                                                "icon:emoji_emotions",
                                                "icon:account_circle",
                                                "icon:person"};

Value Avatars() {
  Value::List list;
  for (const char* icon : kAvatarIcons) list.emplace_back(icon);
  return Value(std::move(list));
}

// One picture a catalogue car: the car icon, as the catalogue has no pictures of its own.
Value CarPictures() { return Value(Value::List(kCarPictures, Value("icon:directions_car"))); }

// A button on the home screen with its lock overlay, hidden until the level says otherwise.
GameObject& LockedButton(GameObject& home, std::string name, Vec2 at, vsController& vs,
                         std::string method) {
  ui::Button& button = UiButton(home, std::move(name), at, vs, std::move(method));
  GameObject& lock = Picture(button.gameObject(), "Lock", {0.f, 0.f}, {260.f, 90.f}, "lock");
  UiIcon(lock, "Icon", {100.f, 0.f}, 44.f, "lock", {235, 235, 240, 255});
  return Hidden(lock);
}

// Name, level and balance texts of a card, assigned to the fields `prefix`name|lvl|dlr.
void CardTexts(GameObject& card, vsController& vs, const std::string& prefix) {
  Assign(vs, prefix + "name", Value(&UiText(card, "Name", {0.f, 0.f}, "").gameObject()));
  Assign(vs, prefix + "lvl", Value(&UiText(card, "Level", {0.f, -60.f}, "").gameObject()));
  // The balance after the dollars' icon, so the number reads as money.
  UiIcon(card, "DollarsIcon", {-100.f, -120.f}, 36.f, "paid", {120, 220, 110, 255});
  ui::Text& dollars = SizedText(card, "Dollars", {10.f, -120.f}, {180.f, 50.f}, 28, "");
  dollars.alignment = ui::TextAnchor::MiddleLeft;
  Assign(vs, prefix + "dlr", Value(&dollars.gameObject()));
}

}  // namespace

vsController& BuildVersusPanel(GameObject& canvas, GameObject& home, menu& m, DailyReward& daily,
                               GameObject& vsEntry, GameObject& versus) {
  // Its own object: it must be active from the menu's start to load the level and the locks.
  auto& vs = UiChild(canvas, "VsMode", {0.f, 0.f}, {0.f, 0.f}).AddComponent<vsController>();
  Assign(vs, "dr", Value(static_cast<Component*>(&daily)));
  Assign(vs, "mn", Value(static_cast<Component*>(&m)));
  Assign(vs, "vspanel", Value(&versus));

  UiText(versus, "Title", {0.f, 580.f}, "VERSUS");
  GameObject& player = UiChild(versus, "Player", {-180.f, 300.f}, {320.f, 520.f});
  player.AddComponent<ui::Image>();
  CardTexts(player, vs, "p1");
  UiIcon(player, "Avatar", {0.f, 160.f}, 160.f, "account_circle");

  GameObject& rival = UiChild(versus, "Rival", {180.f, 300.f}, {320.f, 520.f});
  rival.AddComponent<ui::Image>();
  CardTexts(rival, vs, "p2");
  Assign(vs, "p2image", Value(&Picture(rival, "Avatar", {0.f, 160.f}, {160.f, 160.f}, "")));
  Assign(vs, "p2loading",
         Value(&Picture(rival, "Searching", {0.f, 160.f}, {160.f, 160.f}, "icon:hourglass_top")));
  Assign(vs, "cimage", Value(&Picture(rival, "Car", {0.f, -200.f}, {280.f, 120.f}, "")));
  Assign(vs, "p2Sprite", Avatars());
  Assign(vs, "cSprite", CarPictures());

  GameObject& mapArea = UiChild(versus, "Maps", {0.f, -160.f}, {640.f, 300.f});
  std::vector<GameObject*> cards;
  for (const MapInfo& map : kMaps) {
    GameObject& card = Hidden(Picture(mapArea, "Map" + std::to_string(map.index), {0.f, 0.f},
                                      {600.f, 260.f}, "map-" + std::string(map.scene)));
    UiText(card, "Name", {0.f, -100.f}, std::string(map.map));
    cards.push_back(&card);
  }
  Assign(vs, "maps", ObjectList(cards));
  Assign(vs, "loadingMap",
         Value(&Picture(mapArea, "Choosing", {0.f, 0.f}, {200.f, 200.f}, "icon:hourglass_top")));

  GameObject& countdown = Hidden(UiChild(versus, "Countdown", {0.f, -400.f}, {200.f, 120.f}));
  Assign(vs, "cntObj", Value(&countdown));
  Assign(vs, "cntText", Value(&UiText(countdown, "Digits", {0.f, 0.f}, "5").gameObject()));

  // Closing hides the panel and ends the match; the close control is the menu's own.
  if (GameObject* close = versus.FindChild("Close"))
    close->GetComponent<ui::Button>()->onClick.push_back({&vs, "CloseVs", Value()});

  UiButton(vsEntry, "Search", {0.f, 0.f}, vs, "ConnectVS");
  Assign(vs, "vslockobj", Value(&LockedButton(home, "Versus", {180.f, 60.f}, vs, "ConnectVS")));
  Assign(vs, "arenalockobj",
         Value(&LockedButton(home, "Arena", {0.f, -180.f}, vs, "ConnectARENA")));
  return vs;
}

}  // namespace tdk
