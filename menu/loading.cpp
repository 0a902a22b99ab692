/*
 * Shows a randomly picked title, waits, then loads the next scene in the background. Start reads
 * first and begins Boot, which ends in PlayGame; that fills load_, and from then on Update counts
 * the scene's own progress into the bar.
 */
#include "menu/loading.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "state/keys.h"

namespace tdk {

void loading::Bind(Binder<loading>& b) {
  b.Field("ldn", &loading::ldn)
      .Field("tts", &loading::tts)
      .Field("first", &loading::first)
      .Field("titleObj", &loading::titleObj)
      .Field("bar", &loading::bar)
      .Field("progress", &loading::progress)
      .Method("PlayGame", &loading::PlayGame);
}

void loading::Awake() {
  // A scene without titles has nothing to draw from.
  if (titleObj.empty()) return;
  const int pick = engine().random().Range(0, static_cast<int>(titleObj.size()));
  if (GameObject* title = titleObj[static_cast<std::size_t>(pick)].get()) title->SetActive(true);
}

void loading::Start() {
  first = engine().store().Get(keys::first);
  StartCoroutine(Boot());
}

void loading::Update() {
  Engine& e = engine();
  e.PreloadStep();
  // The scene's own load is one piece more after the preloads.
  const float scene = load_ ? load_->progress : 0.f;
  // The one added to the divisor stands for the scene and keeps it from being zero when nothing is
  // queued. With 3 preloads queued, 2 done and no scene load yet, progress is 2 / 4 = 0.5.
  progress =
      (static_cast<float>(e.PreloadsDone()) + scene) / static_cast<float>(e.PreloadsQueued() + 1);
  if (ui::Image* fill = bar.get()) fill->fillAmount = progress;
}

Routine loading::Boot() {
  co_await wait_seconds(engine().random().Range(kWaitMin, kWaitMax));
  PlayGame();
}

void loading::PlayGame() {
  if (!ldn.empty()) {
    if (GameObject* indicator = ldn[0].get()) indicator->SetActive(true);
  }
  if (GameObject* title = tts.get()) title->SetActive(false);
  load_ = engine().LoadSceneAsync(first == 0 ? "character" : "MENU");
}

}  // namespace tdk
