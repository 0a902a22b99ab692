#pragma once
// Adverts: rewarded adverts that pay when watched to the end, and full-screen interstitials.
// The local provider stands in for the advertising network: a load answers after a delay
// (filled, unfilled or failed, by setting), and a shown advert plays full screen for a
// countdown of real time before it closes and, if rewarded, pays. Every load and show is
// recorded for tests and the driver.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection.h"

namespace tdk {

class Log;

/// The targeting sent with a load.
struct AdRequest {
  std::vector<std::string> keywords;  ///< keywords of the request
};

/// Why a load brought no advert.
struct AdError {
  int code = 0;         ///< the network's error code
  std::string message;  ///< what went wrong
  /// The text form written to the log.
  std::string ToString() const;
};

/// A loaded advert, held by the game until it is shown or destroyed.
class Ad {
 public:
  virtual ~Ad() = default;
  /// True when it can go on screen now: loaded, not yet shown, not destroyed, and no
  /// other advert is on screen.
  virtual bool CanShowAd() const = 0;
  /// Puts it on screen; false when it cannot be shown. A rewarded advert calls `onEarned`
  /// once, on the frame thread, when it has been watched to the end; destroying the advert
  /// while it plays does not stop the show or its reward.
  virtual bool Show(std::function<void()> onEarned) = 0;
  /// Releases the advert; it can no longer be shown.
  virtual void Destroy() = 0;
  /// The text form of the load's response information.
  virtual std::string ResponseInfo() const = 0;
};

/// A held advert as reflection shows it: true while one is held. It can only be cleared.
template <>
struct Codec<std::shared_ptr<Ad>> {
  static constexpr bool kHoldsRefs = false;
  static Value ToValue(const std::shared_ptr<Ad>& ad) { return Value(ad != nullptr); }
  static bool FromValue(const Value& v, std::shared_ptr<Ad>& out) {
    if (!v.IsNull()) return false;
    out.reset();
    return true;
  }
};

/// Receives a load's outcome: an advert, or none and the error.
using AdLoaded = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

/// What the game calls; one provider behind it.
class Adverts {
 public:
  virtual ~Adverts() = default;
  /// Starts the SDK; `onInitialized` runs on the frame thread once it is ready.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  /// Requests a rewarded advert; `onLoaded` runs later on the frame thread.
  virtual void LoadRewarded(std::string_view unitId, const AdRequest& request,
                            AdLoaded onLoaded) = 0;
  /// Requests an interstitial; `onLoaded` runs later on the frame thread.
  virtual void LoadInterstitial(std::string_view unitId, const AdRequest& request,
                                AdLoaded onLoaded) = 0;
};

/// The local provider. Call Pump once a frame on the frame thread (Engine::AddFramePump).
class LocalAdverts : public Adverts {
 public:
  /// Seconds of real time, read for load delays and countdowns.
  using Clock = std::function<double()>;

  LocalAdverts(Clock clock, Log& log);
  ~LocalAdverts() override;
  LocalAdverts(const LocalAdverts&) = delete;
  LocalAdverts& operator=(const LocalAdverts&) = delete;

  void Initialize(std::function<void()> onInitialized) override;
  void LoadRewarded(std::string_view unitId, const AdRequest& request, AdLoaded onLoaded) override;
  void LoadInterstitial(std::string_view unitId, const AdRequest& request,
                        AdLoaded onLoaded) override;

  /// Answers the loads that are due and ends an advert whose countdown ran out.
  void Pump();

  /// Seconds from a load request to its answer.
  void SetLoadDelay(double seconds);
  /// Makes later loads fail with an error (true) or not (false).
  void SetFailLoads(bool fail);
  /// Share of later loads that bring an advert, 0 to 1; the rest answer "no fill". Spread
  /// evenly (0.5 fills every other load), so a run is repeatable.
  void SetFillRate(double rate);
  /// Seconds an advert stays on screen before it can pay.
  void SetShowSeconds(double seconds);
  /// Closes the advert on screen before its end, as a player pressing its close button:
  /// nothing is earned. False when no advert is on screen.
  bool CloseAd();

  /// True while an advert is on screen.
  bool Showing() const;
  /// Seconds left before the advert on screen ends (0 when none).
  double Countdown() const;
  /// True once Initialize ran.
  bool Initialized() const;
  /// Rewarded load requests so far.
  int RewardedLoads() const;
  /// Interstitial load requests so far.
  int InterstitialLoads() const;
  /// Unit ids of the rewarded adverts shown, in order.
  const std::vector<std::string>& RewardedShows() const;
  /// Unit ids of the interstitials shown, in order.
  const std::vector<std::string>& InterstitialShows() const;
  /// Rewards earned (rewarded adverts watched to the end).
  int Rewards() const;
  /// Keywords of the last load request.
  const std::vector<std::string>& LastKeywords() const;

  /// What the provider shares with the adverts it hands out (defined with the provider).
  struct State;

 private:
  void Load(bool rewarded, std::string_view unitId, const AdRequest& request, AdLoaded onLoaded);

  // Shared with the adverts handed out, which may outlive the provider.
  std::shared_ptr<State> state_;
};

}  // namespace tdk
