/*
 * Lets the driver set up the game's local SDK providers with JSON and read back the state some of
 * them keep. AddServiceSdks registers a configure function for each provider under its name, and a
 * report for those with something to show. A configure function walks the keys of the config,
 * checks each value's type and range and passes it to the provider, then answers "" or an error
 * text. Keys are applied as they are reached, so those handled before a refused key stay in force.
 */
#include "app/service_sdks.h"

#include "app/driver.h"

namespace tdk {

namespace {

// A wrong type and an unknown key end in the same usage text. An empty object is accepted and
// changes nothing.
std::string ConfigureAnalytics(LocalAnalytics& analytics, const Json& config) {
  if (!config.is_object()) return "config must be an object";
  for (auto& [key, value] : config.items()) {
    // The type is tested before get, which throws when asked for a type the value does not hold.
    // The other configure functions follow the same order.
    if (key == "enabled" && value.is_boolean()) {
      analytics.SetEnabled(value.get<bool>());
    } else {
      return "analytics takes {\"enabled\": true|false}";
    }
  }
  return "";
}

std::string ConfigureAdverts(LocalAdverts& adverts, const Json& config) {
  if (!config.is_object()) return "config must be an object";
  for (auto& [key, value] : config.items()) {
    // Whole numbers and fractions both count as numbers here; a negative delay falls through to
    // the usage text.
    if (key == "loadDelay" && value.is_number() && value.get<double>() >= 0) {
      adverts.SetLoadDelay(value.get<double>());
    } else if (key == "failLoads" && value.is_boolean()) {
      adverts.SetFailLoads(value.get<bool>());
    } else if (key == "fillRate" && value.is_number() && value.get<double>() >= 0 &&
               value.get<double>() <= 1) {
      adverts.SetFillRate(value.get<double>());
    } else if (key == "showSeconds" && value.is_number() && value.get<double>() >= 0) {
      adverts.SetShowSeconds(value.get<double>());
    } else if (key == "close" && value == true) {
      // Unlike the other keys this one acts at once, and it can fail when there is no advert to
      // close. Only true is taken: "close": false gets the usage text.
      if (!adverts.CloseAd()) return "no advert is on screen";
    } else {
      return "adverts takes {\"loadDelay\": seconds, \"failLoads\": true|false, "
             "\"fillRate\": 0 to 1, \"showSeconds\": seconds, \"close\": true}";
    }
  }
  return "";
}

std::string ConfigureGamesService(LocalGamesService& gamesService, const Json& config) {
  if (!config.is_object()) return "config must be an object";
  for (auto& [key, value] : config.items()) {
    // Worked out for every key, before the key is known. A value that is not a string, or not a
    // known status name, leaves it empty, and "signIn" is then refused.
    const auto status =
        value.is_string() ? SignInStatusFromName(value.get<std::string>()) : std::nullopt;
    if (key == "signIn" && status) {
      gamesService.SetSignInResult(*status);
    } else if (key == "signedIn" && value.is_boolean()) {
      gamesService.SetSignedIn(value.get<bool>());
    } else {
      return "gamesService takes {\"signIn\": \"Success\"|\"InternalError\"|\"Canceled\", "
             "\"signedIn\": true|false}";
    }
  }
  return "";
}

// Names must match exactly, in lower case. On failure out is left as it was.
bool AnswerFromName(const Json& value, LocalSocial::Answer& out) {
  if (!value.is_string()) return false;
  const std::string name = value.get<std::string>();
  if (name == "success") {
    out = LocalSocial::Answer::Success;
  } else if (name == "cancel") {
    out = LocalSocial::Answer::Cancel;
  } else if (name == "error") {
    out = LocalSocial::Answer::Error;
  } else {
    return false;
  }
  return true;
}

// Adds to out, replacing entries with the same key. A value that is not text stops it with the
// earlier entries already copied, so the caller must not use out after false.
bool TextMap(const Json& value, std::map<std::string, std::string>& out) {
  if (!value.is_object()) return false;
  for (auto& [key, item] : value.items()) {
    if (!item.is_string()) return false;
    out[key] = item.get<std::string>();
  }
  return true;
}

std::string ConfigureSocial(LocalSocial& social, const Json& config) {
  static const char* kUsage =
      "social takes {\"loggedIn\": bool, \"login\": \"success\"|\"cancel\"|\"error\", \"share\": "
      "the same, \"logoutFrames\": frames, \"firstName\": text|null, \"picture\": text, "
      "\"failGraph\": bool, \"answerFrames\": frames}";
  for (auto& [key, value] : config.items()) {
    // A fresh answer for each key. The && in the tests below means AnswerFromName runs only for
    // "login" and "share", and a bad name falls through to the usage text.
    LocalSocial::Answer answer{};
    if (key == "loggedIn" && value.is_boolean()) {
      social.SetLoggedIn(value.get<bool>());
    } else if (key == "login" && AnswerFromName(value, answer)) {
      social.SetLoginAnswer(answer);
    } else if (key == "share" && AnswerFromName(value, answer)) {
      social.SetShareAnswer(answer);
    } else if (key == "logoutFrames" && value.is_number_unsigned() &&
               value.get<std::uint64_t>() <= 1000) {
      // The test above admits no negative or fractional number, and it compares as 64 bits before
      // this narrowing to int. Otherwise 4294967297 could shrink to 1 and pass as a small count.
      social.SetLogoutFrames(value.get<int>());
    } else if (key == "firstName" && (value.is_string() || value.is_null())) {
      // null means no first name at all, which is kept apart from an empty text.
      social.SetFirstName(value.is_null() ? std::nullopt
                                          : std::optional<std::string>(value.get<std::string>()));
    } else if (key == "answerFrames" && value.is_number_unsigned() &&
               value.get<std::uint64_t>() <= 1000) {
      social.SetAnswerFrames(value.get<int>());
    } else if (key == "picture" && value.is_string()) {
      social.SetPicture(value.get<std::string>());
    } else if (key == "failGraph" && value.is_boolean()) {
      social.SetFailGraph(value.get<bool>());
    } else {
      return kUsage;
    }
  }
  return "";
}

// Built afresh on every call, so the answer shows the provider as it is at that moment.
Json SocialState(const LocalSocial& social) {
  Json events = Json::array();
  for (const LocalSocial::AppEvent& e : social.AppEvents())
    events.push_back({{"name", e.name},
                      {"valueToSum", ShortestDouble(e.valueToSum)},
                      {"parameters", e.parameters}});
  Json shares = Json::array();
  for (const LocalSocial::Share& s : social.Shares())
    shares.push_back({{"contentUrl", s.contentUrl},
                      {"title", s.title},
                      {"description", s.description},
                      {"photoUrl", s.photoUrl}});
  // The access token stays out of the answer as it stays out of the log.
  return {{"loggedIn", social.IsLoggedIn()},
          {"logins", social.Logins()},
          {"logouts", social.Logouts()},
          {"graphRequests", social.GraphRequests()},
          {"shares", shares},
          {"appEvents", events}};
}

// Mixes settings with events: "dependencies" and "checkDelayMs" set the provider up, while "token"
// and "message" are raised at once and are refused when the provider does not take them.
std::string ConfigurePush(LocalPush& push, const Json& config) {
  static const char* kUsage =
      "push takes {\"dependencies\": status name, \"checkDelayMs\": ms, \"token\": text, "
      "\"message\": {\"from\": text, \"data\": {name: text}}}";
  for (auto& [key, value] : config.items()) {
    DependencyStatus status{};
    // ValueNamed both looks the name up and fills status, so status is used only when it returns
    // true.
    if (key == "dependencies" && value.is_string() &&
        ValueNamed(kDependencyStatusNames, value.get<std::string>(), status)) {
      push.SetDependencyStatus(status);
    } else if (key == "checkDelayMs" && value.is_number_unsigned() &&
               value.get<std::uint64_t>() <= 60000) {
      // At most 60000 ms, checked at full width before the narrowing, as for the frame counts of
      // social.
      push.SetCheckDelayMs(value.get<int>());
    } else if (key == "token" && value.is_string()) {
      // The keys handled before this one remain applied even when the token is refused.
      if (!push.RaiseToken(value.get<std::string>())) return "push messaging is not initialised";
    } else if (key == "message" && value.is_object() && value.contains("from") &&
               value["from"].is_string()) {
      // "from" is required and was checked with contains first, since operator[] on a const object
      // must not be asked for a missing key. "data" is optional and starts out empty.
      PushMessageData message{value["from"].get<std::string>(), {}};
      // Returning here drops the half-filled message, so nothing is raised from bad data.
      if (value.contains("data") && !TextMap(value["data"], message.data)) return kUsage;
      if (!push.RaiseMessage(std::move(message))) return "push messaging is not initialised";
    } else {
      return kUsage;
    }
  }
  return "";
}

// Both keys take a code from the same table, so the value is checked before the key. A good code
// under an unknown key still ends in the usage text.
std::string ConfigureReview(LocalReview& review, const Json& config) {
  static const char* kUsage =
      "review takes {\"request\": code, \"launch\": code}, codes NoError, PlayStoreNotFound, "
      "ErrorRequestingFlow, InvalidRequest, ErrorLaunchingFlow";
  for (auto& [key, value] : config.items()) {
    ReviewErrorCode code{};
    if (!value.is_string() || !ValueNamed(kReviewErrorCodeNames, value.get<std::string>(), code))
      return kUsage;
    if (key == "request") {
      review.SetRequestAnswer(code);
    } else if (key == "launch") {
      review.SetLaunchAnswer(code);
    } else {
      return kUsage;
    }
  }
  return "";
}

}  // namespace

// The callbacks hold game by reference and run later, whenever the driver calls them, so game must
// outlive the driver. Each name is the one the driver knows the provider by, and a provider's
// report uses the same name as its configure function.
void AddServiceSdks(Driver& driver, Game& game) {
  driver.AddSdk("analytics",
                [&game](const Json& config) { return ConfigureAnalytics(game.analytics, config); });
  driver.AddSdk("adverts",
                [&game](const Json& config) { return ConfigureAdverts(game.adverts, config); });
  driver.AddSdk("gamesService", [&game](const Json& config) {
    return ConfigureGamesService(game.gamesService, config);
  });
  // Reports read the provider when called, not when registered, so they give current values.
  driver.ReportSdk("analytics", [&game] {
    return Json{{"initialized", game.analytics.Initialized()}};
  });
  driver.AddSdk("social",
                [&game](const Json& config) { return ConfigureSocial(game.social, config); });
  driver.ReportSdk("social", [&game] { return SocialState(game.social); });
  driver.AddSdk("push", [&game](const Json& config) { return ConfigurePush(game.push, config); });
  driver.ReportSdk("push", [&game] {
    return Json{{"initialized", game.push.Initialized()},
                {"checks", game.push.Checks()},
                {"subscriptions", game.push.Subscriptions()}};
  });
  driver.AddSdk("review",
                [&game](const Json& config) { return ConfigureReview(game.review, config); });
  driver.ReportSdk("review", [&game] {
    return Json{{"managers", game.review.Managers()},
                {"requests", game.review.Requests()},
                {"launches", game.review.Launches()}};
  });
}

}  // namespace tdk
