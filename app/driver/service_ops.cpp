// What the game reported and the services it reaches: events, log, net, sdk.

#include <array>
#include <cmath>

#include "app/driver/op_table.h"
#include "app/driver/request.h"

namespace tdk::driver {

namespace {

Json Events(Session& session, const Json& request) {
  const auto& events = session.game.analytics.Events();
  Json list = Json::array();
  // With 5 events and a "since" of 3, entries 3 and 4 are listed and "next" is 5, ready to be the
  // following "since". A start at or past the end gives an empty list, not a refusal.
  for (std::size_t i = SinceOf(request); i < events.size(); ++i) {
    list.push_back({{"name", events[i].name},
                    {"value", events[i].value ? Json(ShortestDouble(*events[i].value)) : Json()}});
  }
  Json ok = Ok();
  ok["events"] = list;
  ok["next"] = events.size();
  return ok;
}

Json LogLines(Session& session, const Json& request) {
  std::size_t next = 0;
  Json lines = Json::array();
  // The position to resume from comes from the log through `next`; it is not worked out from the
  // number of lines returned.
  for (const LogLine& line : session.game.log.Since(SinceOf(request), &next)) {
    lines.push_back({{"level", std::string(LevelName(line.level))}, {"text", line.text}});
  }
  Json ok = Ok();
  ok["lines"] = lines;
  ok["next"] = next;
  return ok;
}

// An unknown mode is refused before `web` is touched, so the mode in force stays.
void SetWebMode(Web& web, const std::string& mode) {
  if (mode == "scripted") {
    web.SetMode(WebMode::Scripted);
  } else if (mode == "live") {
    web.SetMode(WebMode::Live);
  } else {
    throw Refusal("\"mode\" is scripted or live");
  }
}

Json Net(Session& session, const Json& request) {
  Web& web = session.game.web;
  // A request with "mode" ends here; a "url" beside it is not read.
  if (request.contains("mode")) {
    SetWebMode(web, NeedText(request, "mode"));
    return Ok();
  }
  const std::string url = NeedText(request, "url");
  // With "error" true, neither "status" nor "body" is read.
  if (request.value("error", false)) {
    web.ScriptError(url);
  } else {
    const double status = NeedNumber(request, "status");
    // The cast to long would drop a fraction, so only whole values pass: 204 is accepted, 99 and
    // 200.5 are refused.
    if (!(status >= 100 && status <= 999) || std::trunc(status) != status) {
      throw Refusal("\"status\" is an HTTP status from 100 to 999");
    }
    web.Script(url, static_cast<long>(status),
               request.contains("body") ? NeedText(request, "body") : "");
  }
  return Ok();
}

Json Sdk(Session& session, const Json& request) {
  const std::string name = NeedText(request, "name");
  auto it = session.sdks.find(name);
  if (it == session.sdks.end()) throw Refusal("no local provider named " + name);
  // The configurator answers with an error text, empty on success. A request without "config"
  // hands it an empty object.
  const std::string error =
      it->second(request.contains("config") ? request["config"] : Json::object());
  if (!error.empty()) throw Refusal(error);
  Json ok = Ok();
  // Asked after the configurator has run, so the report comes from the configured provider. A
  // provider without a reporter gets no "state" key at all.
  if (auto report = session.reports.find(name); report != session.reports.end())
    ok["state"] = report->second();
  return ok;
}

constexpr std::array kOps{Op{"events", Events}, Op{"log", LogLines}, Op{"net", Net},
                          Op{"sdk", Sdk}};

}  // namespace

std::span<const Op> ServiceOps() { return kOps; }

}  // namespace tdk::driver
