#include "menu/LocaleSelector.h"

#include "platform/engine/engine.h"
#include "platform/engine/player_store.h"
#include "platform/sdk/localization.h"
#include "state/keys.h"

namespace tdk {

void LocaleSelector::Bind(Binder<LocaleSelector>& b) {
  b.Field("active", &LocaleSelector::active)
      .Field("lin", &LocaleSelector::lin)
      .Method("ChangeLocale", &LocaleSelector::ChangeLocale);
}

void LocaleSelector::Start() {
  const PlayerStore& store = engine().store();
  lin = store.Get(keys::lin);
  if (lin == 1) ChangeLocale(store.Get(keys::LocaleKey));
}

void LocaleSelector::ChangeLocale(int localeID) {
  if (active) return;
  StartCoroutine(SetLocale(localeID));
}

Routine LocaleSelector::SetLocale(int localeID) {
  active = true;
  // Hiding the object stops the routine mid-wait; the guard must not outlive it, or no
  // language could be chosen again.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{active};
  Localization* localization = engine().Service<Localization>();
  if (localization == nullptr) co_return;
  co_await wait_until([localization] { return localization->IsInitialized(); });
  // A position the list does not have (a store edited by hand, a shorter list in this
  // build) falls back to the first language instead of reading past the list.
  const int count = static_cast<int>(localization->AvailableLocales().size());
  const int id = localeID >= 0 && localeID < count ? localeID : 0;
  if (count > 0) localization->SetSelectedLocale(id);
  PlayerStore& store = engine().store();
  store.Set(keys::LocaleKey, id);
  lin = 1;
  store.Set(keys::lin, lin);
}

}  // namespace tdk
