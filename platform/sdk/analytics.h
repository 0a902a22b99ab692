#pragma once
// Analytics: design events with an optional value. The local provider appends them to
// analytics.jsonl in the data folder and keeps them in memory for the driver.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdk {

class DataFolder;
class Log;

/// One design event as sent.
struct AnalyticsEvent {
  std::string name;            ///< event name ("IstanbulClick")
  std::optional<float> value;  ///< value, when the event carries one
};

/// What the game calls; one provider behind it.
class Analytics {
 public:
  virtual ~Analytics() = default;
  /// Starts the service; events before it are still kept.
  virtual void Initialize() = 0;
  /// Sends a design event without a value.
  virtual void DesignEvent(std::string_view name) = 0;
  /// Sends a design event with a value.
  virtual void DesignEvent(std::string_view name, float value) = 0;
};

/// The local provider.
class LocalAnalytics : public Analytics {
 public:
  /// Events go to `files` ("analytics.jsonl"); `files` may be null (memory only).
  LocalAnalytics(DataFolder* files, Log& log) : files_(files), log_(log) {}
  void Initialize() override;
  void DesignEvent(std::string_view name) override { Record({std::string(name), std::nullopt}); }
  void DesignEvent(std::string_view name, float value) override {
    Record({std::string(name), value});
  }
  /// Events sent so far, in order.
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  /// True once Initialize ran.
  bool Initialized() const { return initialized_; }
  /// Turns sending on or off (off: events are dropped, as with no consent).
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  /// File name of the event journal in the data folder.
  static constexpr std::string_view kJournal = "analytics.jsonl";

 private:
  void Record(AnalyticsEvent event);
  DataFolder* files_;
  Log& log_;
  std::vector<AnalyticsEvent> events_;
  bool initialized_ = false;
  bool enabled_ = true;
};

}  // namespace tdk
