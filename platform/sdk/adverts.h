#pragma once
// Adverts: the full-screen interstitial shown between races. The local provider stands in
// for the advertising network: a load becomes ready after a short delay (or fails, by
// setting), and every show is recorded for tests and the driver.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tdk {

class Log;

/// What the game calls; one provider behind it.
class Adverts {
 public:
  virtual ~Adverts() = default;
  /// Starts the SDK; `onInitialized` runs on the frame thread once it is ready.
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  /// Drops any held interstitial and requests a new one for `unitId`.
  virtual void LoadInterstitial(std::string_view unitId) = 0;
  /// True when a loaded interstitial can be shown now.
  virtual bool IsInterstitialReady() const = 0;
  /// Shows the loaded interstitial, which is used up; false when none was ready.
  virtual bool ShowInterstitial() = 0;
};

/// The local provider.
class LocalAdverts : public Adverts {
 public:
  /// Seconds of real time, read to decide when a load is ready.
  using Clock = std::function<double()>;

  LocalAdverts(Clock clock, Log& log) : clock_(std::move(clock)), log_(log) {}
  void Initialize(std::function<void()> onInitialized) override;
  void LoadInterstitial(std::string_view unitId) override;
  bool IsInterstitialReady() const override;
  bool ShowInterstitial() override;

  /// Seconds from a load request to a ready advert.
  void SetLoadDelay(double seconds) { loadDelay_ = seconds; }
  /// Makes later loads fail (true) or succeed (false).
  void SetFailLoads(bool fail) { failLoads_ = fail; }
  /// Interstitial load requests so far.
  int InterstitialLoads() const { return loads_; }
  /// Unit ids of the interstitials shown, in order.
  const std::vector<std::string>& InterstitialShows() const { return shows_; }
  /// True once Initialize ran.
  bool Initialized() const { return initialized_; }

 private:
  Clock clock_;
  Log& log_;
  double loadDelay_ = 1.0;
  bool failLoads_ = false;
  bool initialized_ = false;
  bool pending_ = false;  // a load was requested and has not been shown or dropped
  double readyAt_ = 0.0;
  std::string unitId_;
  int loads_ = 0;
  std::vector<std::string> shows_;
};

}  // namespace tdk
