#include "menu/selectChar.h"

#include <array>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

namespace {

struct Driver {
  std::string_view text;
  Color color;
};

constexpr std::array<Driver, 4> kDrivers{{
    {"FAST DRIVER FAST DRIVER FAST DRIVER FAST DRIVER ", {255, 224, 0, 255}},
    {"BRAVE DRIVER BRAVE DRIVER BRAVE DRIVER BRAVE DRIVER ", {255, 172, 229, 255}},
    {"PUNK DRIVER PUNK DRIVER PUNK DRIVER PUNK DRIVER ", {0, 255, 217, 255}},
    {"GHOST DRIVER GHOST DRIVER GHOST DRIVER GHOST DRIVER ", {100, 255, 0, 255}},
}};

}  // namespace

void selectChar::Bind(Binder<selectChar>& b) {
  b.Field("charint", &selectChar::charint)
      .Field("first", &selectChar::first)
      .Field("namebox", &selectChar::namebox)
      .Field("chr", &selectChar::chr)
      .Field("name", &selectChar::name)
      .Field("maxExp", &selectChar::maxExp)
      .Field("currentLevel", &selectChar::currentLevel)
      .Field("drivertext", &selectChar::drivertext)
      .Field("menuLevel", &selectChar::menuLevel)
      .Method("right", &selectChar::right)
      .Method("left", &selectChar::left)
      .Method("Continue", &selectChar::Continue)
      .Method("TextChange", &selectChar::TextChange);
}

void selectChar::Start() {
  PlayerStore& store = engine().store();
  name = store.Get(keys::name);
  first = store.Get(keys::first);
  charint = store.Get(keys::charint);
  // A driver index no model stands for is a damaged store: read it as never written.
  if (charint < 0 || static_cast<std::size_t>(charint) >= chr.size()) charint = 0;
  if (first == 0) {
    maxExp = 100.f;
    store.Set(keys::maxExp, maxExp);
    currentLevel = 1;
    store.Set(keys::currentLevel, currentLevel);
    menuLevel = 1;
    store.Set(keys::menuLevel, menuLevel);
  }
  for (const Ref<GameObject>& model : chr) {
    if (GameObject* o = model.get()) o->SetActive(false);
  }
  if (ui::InputField* box = namebox.get()) box->text = name;
  ShowDriver();
}

void selectChar::right() {
  const int count = static_cast<int>(chr.size());
  // Compared before adding: the field can be set from outside to any value.
  charint = charint < 0 || charint >= count - 1 ? 0 : charint + 1;
  engine().store().Set(keys::charint, charint);
  ShowDriver();
}

void selectChar::left() {
  const int count = static_cast<int>(chr.size());
  // Without models there is no last driver to wrap to.
  const int last = count > 0 ? count - 1 : 0;
  charint = charint <= 0 || charint > count ? last : charint - 1;
  engine().store().Set(keys::charint, charint);
  ShowDriver();
}

void selectChar::ShowDriver() {
  for (const Ref<GameObject>& model : chr) {
    if (GameObject* o = model.get()) o->SetActive(false);
  }
  if (charint >= 0 && static_cast<std::size_t>(charint) < chr.size()) {
    if (GameObject* o = chr[static_cast<std::size_t>(charint)].get()) o->SetActive(true);
  }
  TextChange();
}

void selectChar::TextChange() {
  ui::Text* text = drivertext.get();
  if (text == nullptr || charint < 0 || static_cast<std::size_t>(charint) >= kDrivers.size())
    return;
  const Driver& driver = kDrivers[static_cast<std::size_t>(charint)];
  text->text = std::string(driver.text);
  text->color = driver.color;
}

void selectChar::Continue() {
  // The load waits for the end of the frame; a second press before it would see `first`
  // already set and send the new player to the menu instead of the tutorial.
  if (leaving_) return;
  if (auto* analytics = engine().Service<Analytics>())
    analytics->DesignEvent("SelectCharacter :" + std::to_string(charint));
  if (first != 0) {
    leaving_ = engine().LoadScene("MENU");
    return;
  }
  PlayerStore& store = engine().store();
  first = 1;
  store.Set(keys::first, first);
  name = namebox ? namebox->text : std::string();
  store.Set(keys::name, name);
  leaving_ = engine().LoadScene("tutorial");
}

}  // namespace tdk
