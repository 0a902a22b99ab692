#pragma once
// The menu's daily gift: a fuel gift on the first run, then once per calendar day (by the
// date a world-time web service reports, never the device clock) a full tank and a free
// wheel spin. Also keeps whether the internet is reachable, for the versus mode.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/reflection.h"

namespace tdk {

class DailyReward : public Behaviour<DailyReward> {
 public:
  static constexpr std::string_view kTypeName = "DailyReward";
  static void Bind(Binder<DailyReward>& b);

  std::string url;                  ///< connectivity probe address (setting)
  std::string urlDate;              ///< world-time address ending in "/api/ip" (setting)
  std::string sDate;                ///< today as received, yyyy-mm-dd; empty until a reply
  Ref<GameObject> netkopuk;         ///< the no-network panel
  int fuel = 0;                     ///< last fuel value granted
  Ref<GameObject> fuelRewardPanel;  ///< announces the first-run fuel gift
  int dailyspin = 0;                ///< free wheel spins left; mirrors `dailyspin`
  Ref<GameObject> spinadsicon;      ///< marks the wheel button: the next spin costs an advert
  int firstlogin_menu = 0;          ///< 1 once the first-run greeting was shown
  Ref<GameObject> FirstLoginPanel;  ///< first-run greeting
  Ref<GameObject> carkPanel;        ///< the prize wheel panel
  bool connection = false;          ///< latest finished connectivity check reached the server

  /// Settings naming the two addresses.
  static constexpr std::string_view kUrlSetting = "url";
  static constexpr std::string_view kUrlDateSetting = "urlDate";
  /// Fuel count a gift sets.
  static constexpr int kGiftFuel = 10;
  /// What the last gift's date holds after a first gift given before any date arrived.
  static constexpr std::string_view kFirstGiftWithoutDate = "first gift, no date yet";

  void Start() override;
  void Update() override;

  /// Compares today with the last gift's date and gives the gift; false when it stopped for
  /// want of a usable date.
  bool DailyCheck();
  void FirstReward();
  void Reward();
  /// Spends one free spin.
  void WheelSpinUse();
  Routine CheckInternet();
  Routine CheckDate();
  void Connected();
  void ConnectionFailed();

  /// Days since 1970-01-01 of a date in the form yyyy-mm-dd, optionally followed by a time
  /// (" 00:00:00" or "T..."); nullopt when it is no calendar date.
  static std::optional<long> ReadDate(std::string_view text);
  /// The ten-character date that follows the world-time reply's `datetime":"` marker; nullopt
  /// when the marker is missing or what follows is no calendar date.
  static std::optional<std::string_view> DateInReply(std::string_view body);

 private:
  void Gift();
  // Days since 1970-01-01 by the device's clock (UTC).
  long DeviceDay() const;
};

}  // namespace tdk
