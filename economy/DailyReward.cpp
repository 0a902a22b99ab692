#include "economy/DailyReward.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/player_store.h"
#include "platform/engine/settings.h"
#include "platform/engine/web.h"
#include "platform/sdk/analytics.h"
#include "state/keys.h"

namespace tdk {

namespace {

constexpr std::int64_t kProbeEvery = 20;
constexpr std::int64_t kCheckEvery = 30;
constexpr std::int64_t kDateEvery = 13;
// The world-time reply's key with its quote, colon and opening quote.
constexpr std::string_view kDateMarker = "datetime\":\"";
constexpr std::size_t kDateLength = 10;
// A date further than this past the device's own day is a server's or a store's fault, not
// a time zone: believed, it would hold the gift back until that day.
constexpr long kMostDaysAhead = 2;

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

bool MidnightOrLater(std::string_view time) {
  int h = 0, m = 0, s = 0;
  return time.size() == 9 && time[0] == ' ' && Digits(time, 1, 2, h) && time[3] == ':' &&
         Digits(time, 4, 2, m) && time[6] == ':' && Digits(time, 7, 2, s) && h < 24 && m < 60 &&
         s < 60;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

// The date library's general date-and-time form of a day: the date and a midnight time.
std::string GeneralForm(long days) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u 00:00:00", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

long DailyReward::DeviceDay() const {
  return static_cast<long>(std::chrono::floor<std::chrono::days>(engine().application().Now())
                               .time_since_epoch()
                               .count());
}

void DailyReward::Bind(Binder<DailyReward>& b) {
  b.Field("url", &DailyReward::url)
      .Field("urlDate", &DailyReward::urlDate)
      .Field("sDate", &DailyReward::sDate)
      .Field("netkopuk", &DailyReward::netkopuk)
      .Field("fuel", &DailyReward::fuel)
      .Field("fuelRewardPanel", &DailyReward::fuelRewardPanel)
      .Field("dailyspin", &DailyReward::dailyspin)
      .Field("spinadsicon", &DailyReward::spinadsicon)
      .Field("firstlogin_menu", &DailyReward::firstlogin_menu)
      .Field("FirstLoginPanel", &DailyReward::FirstLoginPanel)
      .Field("carkPanel", &DailyReward::carkPanel)
      .Field("connection", &DailyReward::connection)
      .Method("DailyCheck", &DailyReward::DailyCheck)
      .Method("FirstReward", &DailyReward::FirstReward)
      .Method("Reward", &DailyReward::Reward)
      .Method("WheelSpinUse", &DailyReward::WheelSpinUse)
      .Method("CheckInternet", &DailyReward::CheckInternet)
      .Method("CheckDate", &DailyReward::CheckDate)
      .Method("Connected", &DailyReward::Connected)
      .Method("ConnectionFailed", &DailyReward::ConnectionFailed);
}

std::optional<long> DailyReward::ReadDate(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() < kDateLength || !Digits(text, 0, 4, y) || text[4] != '-' ||
      !Digits(text, 5, 2, m) || text[7] != '-' || !Digits(text, 8, 2, d))
    return std::nullopt;
  if (text.size() > kDateLength && !MidnightOrLater(text.substr(kDateLength))) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{y},
                                         std::chrono::month{static_cast<unsigned>(m)},
                                         std::chrono::day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  return static_cast<long>(std::chrono::sys_days{date}.time_since_epoch().count());
}

void DailyReward::Start() {
  const Settings* settings = engine().services().settings;
  if (settings != nullptr) {
    if (auto probe = settings->Get(kUrlSetting)) url = *probe;
    if (auto date = settings->Get(kUrlDateSetting)) urlDate = *date;
  }
  PlayerStore& store = engine().store();
  dailyspin = store.Get(keys::dailyspin);
  firstlogin_menu = store.Get(keys::firstlogin_menu);
  if (firstlogin_menu == 0) {
    SetShown(fuelRewardPanel, true);
    SetShown(FirstLoginPanel, true);
    firstlogin_menu = 1;
    store.Set(keys::firstlogin_menu, firstlogin_menu);
    if (auto* analytics = engine().Service<Analytics>())
      analytics->DesignEvent("First_Login_Menu", 1.f);
  }
  if (dailyspin == 0) SetShown(spinadsicon, true);
}

void DailyReward::Update() {
  const std::int64_t frame = engine().time().frameCount();
  if (frame % kProbeEvery == 0) StartCoroutine(CheckInternet());
  if (frame % kCheckEvery == 0) {
    if (!DailyCheck()) return;
    if (dailyspin <= 0) SetShown(spinadsicon, true);
  }
}

bool DailyReward::DailyCheck() {
  PlayerStore& store = engine().store();
  const std::string last = store.Get(keys::PlayDateOld);
  if (last.empty()) {
    FirstReward();
    // Offline, an empty date would hand out the first gift (and its free spin) again at
    // every check; the first gift is given once, and the daily ones from the next day.
    store.Set(keys::PlayDateOld, sDate.empty() ? std::string(kFirstGiftWithoutDate) : sDate);
    return true;
  }
  const std::optional<long> today = ReadDate(sDate);
  if (!today) return false;
  if (last == kFirstGiftWithoutDate) {
    store.Set(keys::PlayDateOld, GeneralForm(*today));
    return true;
  }
  std::optional<long> lastDay = ReadDate(last);
  if (lastDay && *lastDay > DeviceDay() + kMostDaysAhead) lastDay.reset();
  // A stored date that does not read, or lies days ahead of the device, would block the gift
  // for good; today's gift writes a sound date over it, so it is given once and then daily.
  if (!lastDay || *today - *lastDay >= 1) {
    Reward();
    store.Set(keys::PlayDateOld, GeneralForm(*today));
  }
  return true;
}

void DailyReward::Gift() {
  PlayerStore& store = engine().store();
  fuel = kGiftFuel;
  store.Set(keys::fuel, fuel);
  SetShown(spinadsicon, false);
  dailyspin = 1;
  store.Set(keys::dailyspin, dailyspin);
}

void DailyReward::FirstReward() { Gift(); }

void DailyReward::Reward() {
  Gift();
  SetShown(carkPanel, true);
}

void DailyReward::WheelSpinUse() {
  dailyspin -= 1;
  engine().store().Set(keys::dailyspin, dailyspin);
}

Routine DailyReward::CheckInternet() {
  Web* web = engine().services().web;
  if (web == nullptr) {
    connection = false;
    co_return;
  }
  const auto request = web->Get(url);
  co_await request;
  // Any answer of the server, an error status too, means the network is there.
  connection = !request->Response().networkError;
  if (connection) StartCoroutine(CheckDate());
}

Routine DailyReward::CheckDate() {
  Web* web = engine().services().web;
  if (engine().time().frameCount() % kDateEvery != 0 || web == nullptr) co_return;
  const auto request = web->Get(urlDate);
  co_await request;
  const WebResponse& response = request->Response();
  // A network error keeps the date this visit already has, and the log says which.
  if (!response.networkError) {
    const std::optional<std::string_view> date = DateInReply(response.body);
    if (!date) co_return;
    if (*ReadDate(*date) > DeviceDay() + kMostDaysAhead) {
      engine().log().Warning("World time date " + std::string(*date) +
                             " is days after the device's clock; not believed");
      co_return;
    }
    sDate = *date;
  }
  engine().log().Info(sDate);
}

std::optional<std::string_view> DailyReward::DateInReply(std::string_view body) {
  const std::size_t at = body.find(kDateMarker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = body.substr(at + kDateMarker.size());
  if (rest.size() < kDateLength) return std::nullopt;
  // Ten characters that are no date are as unusable as a missing marker: the last date holds.
  const std::string_view date = rest.substr(0, kDateLength);
  if (!ReadDate(date)) return std::nullopt;
  return date;
}

void DailyReward::Connected() { SetShown(netkopuk, false); }

void DailyReward::ConnectionFailed() { SetShown(netkopuk, true); }

}  // namespace tdk
