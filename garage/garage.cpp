/*
 * Steps through the catalogue in gi with wrap-around and fills the showroom from the car at icar.
 * Start loads the saved catalogue and draws it once; after that Right and Left go through Store,
 * which saves the index and redraws. OnShow turns icar into a car or nullptr, and display,
 * purchase and selection rely on it for the range check. A purchase writes dollars and ownership
 * through Save, while selection stores the index and leaves for the menu.
 */
#include "garage/garage.h"

#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

namespace {

void SetSlider(const Ref<ui::Slider>& slider, int value) {
  if (ui::Slider* s = slider.get()) s->SetValue(static_cast<float>(value));
}

}  // namespace

void garage::Bind(Binder<garage>& b) {
  b.Field("icar", &garage::icar)
      .Field("slcBtn", &garage::slcBtn)
      .Field("buyBtn", &garage::buyBtn)
      .Field("editBtn", &garage::editBtn)
      .Field("dollar", &garage::dollar)
      .Field("selectCar", &garage::selectCar)
      .Field("charint", &garage::charint)
      .Field("chr", &garage::chr)
      .Field("gi", &garage::gi)
      .Field("maxSpeed", &garage::maxSpeed)
      .Field("torque", &garage::torque)
      .Field("brake", &garage::brake)
      .Field("weight", &garage::weight)
      .Field("star", &garage::star)
      .Field("starImg", &garage::starImg)
      .Field("carNumber", &garage::carNumber)
      .Field("carName", &garage::carName)
      .Field("priceTexts", &garage::priceTexts)
      .Field("classABCText", &garage::classABCText)
      .Field("tdpointText", &garage::tdpointText)
      .Field("speedSlider", &garage::speedSlider)
      .Field("torkSlider", &garage::torkSlider)
      .Field("brakeSlider", &garage::brakeSlider)
      .Field("kgSlider", &garage::kgSlider)
      .Field("lockPrice", &garage::lockPrice)
      .Field("BuyPanel", &garage::BuyPanel)
      .Field("shopPanel", &garage::shopPanel)
      .Field("allSaveData", &garage::allSaveData)
      .Method("Right", &garage::Right)
      .Method("Left", &garage::Left)
      .Method("InfoUpgrade", &garage::InfoUpgrade)
      .Method("BuyUpdate", &garage::BuyUpdate)
      .Method("BuyCar", &garage::BuyCar)
      .Method("Select", &garage::Select)
      .Method("LoadGame", &garage::LoadGame)
      .Method("SaveGame", &garage::SaveGame)
      .Method("Back", &garage::Back)
      .Method("MenuGo", &garage::MenuGo);
}

void garage::Start() {
  engine().screen().orientation = ScreenOrientation::Portrait;
  const PlayerStore& store = engine().store();
  charint = store.Get(keys::charint);
  // An index outside the list shows no driver rather than reading past it.
  if (charint >= 0 && charint < static_cast<int>(chr.size()))
    SetActive(chr[static_cast<std::size_t>(charint)], true);
  icar = store.Get(keys::icar);
  // A damaged store may hold any index; the showroom then starts on the first car too.
  if (icar < 0 || icar >= static_cast<int>(gi.size())) icar = 0;
  dollar = store.Get(keys::dollar);
  // The load comes before both refreshes because BuyUpdate picks the buttons by the ownership
  // flags in gi.
  LoadGame();
  InfoUpgrade();
  BuyUpdate();
}

void garage::Right() {
  if (gi.empty()) return;
  // Wraps past the end: with 5 cars, index 4 steps to 0.
  Store(icar + 1 > static_cast<int>(gi.size()) - 1 ? 0 : icar + 1);
}

void garage::Left() {
  // With an empty catalogue the wrap below would store -1.
  if (gi.empty()) return;
  // Wraps before the start: with 5 cars, index 0 steps to 4.
  Store(icar - 1 < 0 ? static_cast<int>(gi.size()) - 1 : icar - 1);
}

void garage::InfoUpgrade() {
  const garageInfo* car = OnShow();
  if (car == nullptr) return;
  ui::SetText(maxSpeed, std::to_string(car->maxSpeed));
  ui::SetText(torque, std::to_string(car->torque));
  ui::SetText(brake, std::to_string(car->brake));
  ui::SetText(weight, std::to_string(car->weight));
  SetSlider(speedSlider, car->maxSpeed);
  SetSlider(torkSlider, car->torque);
  SetSlider(brakeSlider, car->brake);
  SetSlider(kgSlider, car->weight);
  star = car->star;
  ui::SetText(carNumber, "#" + std::to_string(car->carNumber));
  ui::SetText(carName, car->carName);
  ui::SetText(priceTexts, "$" + ThousandsText(car->price));
  ui::SetText(lockPrice, ThousandsText(car->price));
  ui::SetText(tdpointText, std::to_string(car->tdpoint));
  ui::SetText(classABCText, car->classABC);
  // All stars go off first; otherwise stepping from a five-star car to a three-star one would
  // leave two too many lit.
  for (const Ref<GameObject>& image : starImg) SetActive(image, false);
  for (std::size_t i = 0; i < starImg.size() && static_cast<int>(i) < star; ++i)
    SetActive(starImg[i], true);
}

void garage::BuyUpdate() {
  const garageInfo* car = OnShow();
  if (car == nullptr) return;
  const bool owned = car->buyCar != 0;
  SetActive(buyBtn, !owned);
  SetActive(slcBtn, owned);
  SetActive(editBtn, owned);
}

void garage::BuyCar() {
  PlayerStore& store = engine().store();
  // Read afresh, since the copy taken in Start may be out of date by the time of the press.
  dollar = store.Get(keys::dollar);
  garageInfo* car = OnShow();
  // An owned car has no buy button; a second press in the same frame, or the driver, must
  // not take the price again.
  if (car == nullptr || car->buyCar != 0) return;
  // A balance equal to the price is enough and leaves 0 dollars.
  if (dollar < car->price) {
    SetActive(shopPanel, true);
  } else {
    // The dollars and the car are saved as one: a save that fails leaves the player with
    // the dollars and the car still for sale, and no crash leaves one without the other.
    car->buyCar = 1;
    // Save writes gi as it stands, so buyCar has to be set before this call. With 12000 dollars
    // and a price of 5000, the change carries 7000.
    if (Save(PlayerStore::Change().Set(keys::dollar, dollar - car->price))) {
      BuyUpdate();
      SetActive(BuyPanel, true);
      SendEvent("BuyCar : ");
    } else {
      // Without this a later SaveGame would write the car as owned although it was never paid for.
      car->buyCar = 0;
    }
  }
  // The purchase does not lower the field itself, so it is read back from the store whether the
  // car was bought, refused or not saved.
  dollar = store.Get(keys::dollar);
}

void garage::Select() {
  const garageInfo* car = OnShow();
  // Only an owned car is raced; the select button is hidden for the others.
  if (car == nullptr || car->buyCar == 0) return;
  selectCar = icar;
  engine().store().Set(keys::selectCar, selectCar);
  SendEvent("SelectCar : ");
  engine().LoadScene("MENU");
}

void garage::LoadGame() { allSaveData.LoadGame(gi, engine().files(), engine().log()); }

// Passes an empty change, so ownership is saved without a new dollar amount.
void garage::SaveGame() { Save(); }

void garage::Back() { engine().LoadScene("menu"); }

void garage::MenuGo() { engine().LoadScene("MENU"); }

// The pointer leads into gi itself, so BuyCar can mark the car as owned through it; resizing gi
// would invalidate it.
garageInfo* garage::OnShow() {
  if (icar < 0 || icar >= static_cast<int>(gi.size())) return nullptr;
  return &gi[static_cast<std::size_t>(icar)];
}

// The index is set before the two refreshes because both find their car through it.
void garage::Store(int next) {
  icar = next;
  engine().store().Set(keys::icar, icar);
  InfoUpgrade();
  BuyUpdate();
}

bool garage::Save(PlayerStore::Change with) {
  return allSaveData.SaveGame(gi, engine().store(), engine().files(), engine().log(),
                              std::move(with));
}

void garage::SendEvent(std::string_view prefix) {
  // Without an analytics service the event is dropped. For index 3 a purchase is reported as
  // "BuyCar : 3".
  if (auto* analytics = engine().Service<Analytics>())
    analytics->DesignEvent(std::string(prefix) + std::to_string(icar));
}

}  // namespace tdk
