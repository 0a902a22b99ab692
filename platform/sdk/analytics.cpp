/*
 * Turns each design event into one JSON line appended to the journal and then keeps it in memory;
 * while sending is off it does neither.
 */
#include "platform/sdk/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/engine/data_folder.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace tdk {

void LocalAnalytics::Initialize() {
  if (!initialized_) log_.Info("Analytics initialised (local provider)");
  initialized_ = true;
}

void LocalAnalytics::Record(AnalyticsEvent event) {
  if (!enabled_) return;
  if (files_ != nullptr) {
    if (auto path = files_->Resolve(kJournal)) {
      Json line = {{"name", event.name}};
      // An event without a value writes null, so each line has both keys.
      line["value"] = event.value ? Json(*event.value) : Json(nullptr);
      const std::string text = CompactJson(line) + "\n";
      // One append per event: lines from a crashed run stay whole.
      const int fd = OpenRegularForAppend(*path);
      // A short write counts as a failure too; the event still goes into memory below.
      if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        log_.Warning("Could not append to " + std::string(kJournal));
      }
      if (fd >= 0) ::close(fd);
    }
  }
  events_.push_back(std::move(event));
}

}  // namespace tdk
