#include "economy/WheelManager.h"

#include "economy/AdsReward.h"
#include "economy/DailyReward.h"
#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

void WheelManager::Bind(Binder<WheelManager>& b) {
  b.Field("wheel", &WheelManager::wheel)
      .Field("dollar", &WheelManager::dollar)
      .Field("text", &WheelManager::text)
      .Field("go", &WheelManager::go)
      .Field("win", &WheelManager::win)
      .Field("winT", &WheelManager::winT)
      .Field("dr", &WheelManager::dr)
      .Field("spinButton", &WheelManager::spinButton)
      .Field("ads", &WheelManager::ads)
      .Method("Spin", &WheelManager::Spin)
      .Method("UpdateText", &WheelManager::UpdateText)
      .Method("OkWin", &WheelManager::OkWin)
      .Method("ok", &WheelManager::ok)
      .Method("WheelReward", &WheelManager::WheelReward);
}

void WheelManager::Start() {
  dollar = engine().store().Get(keys::dollar);
  UpdateText();
  wheel.setWheel(&gameObject());
  wheel.AddCallback([this](int segment) { WheelReward(segment); });
}

void WheelManager::OnDisable() {
  // A hidden wheel stops its run; the button must not stay locked for the rest of the visit.
  if (!spinning_) return;
  spinning_ = false;
  if (ui::Button* button = spinButton.get()) button->interactable = true;
}

void WheelManager::Spin() {
  dollar = engine().store().Get(keys::dollar);
  if (auto* analytics = engine().Service<Analytics>())
    analytics->DesignEvent("Spin", static_cast<float>(dollar));
  DailyReward* daily = dr.get();
  if (daily != nullptr && daily->dailyspin >= 1) {
    // One run at a time: a spin asked for meanwhile (an advert's) keeps its spin for later.
    if (spinning_) return;
    daily->WheelSpinUse();
    StartCoroutine(Run());
    UpdateText();
  } else if (AdsReward* advert = ads.get()) {
    advert->ShowRewardedAd();
  }
}

Routine WheelManager::Run() {
  spinning_ = true;
  co_await wheel.StartNewRun(engine().random(), spinButton);
  spinning_ = false;
}

void WheelManager::UpdateText() {
  if (ui::Text* t = text.get()) t->text = "$" + ThousandsText(dollar);
}

void WheelManager::OkWin() {
  if (GameObject* panel = win.get()) panel->SetActive(false);
}

void WheelManager::ok() {
  // Closing mid-run would stop the wheel with its spin spent and nothing paid.
  if (spinning_) return;
  if (GameObject* panel = go.get()) panel->SetActive(false);
}

void WheelManager::WheelReward(int segment) {
  if (segment >= 1 && segment <= static_cast<int>(kPrizes.size())) {
    const Prize& prize = kPrizes[static_cast<std::size_t>(segment - 1)];
    PlayerStore& store = engine().store();
    // Read again: the balance may have moved while the wheel turned (a fuel purchase).
    dollar = store.Get(keys::dollar) + prize.dollars;
    store.Set(keys::dollar, dollar);
    if (GameObject* panel = win.get()) panel->SetActive(true);
    if (ui::Text* t = winT.get()) t->text = std::string(prize.text);
  }
  UpdateText();
}

}  // namespace tdk
