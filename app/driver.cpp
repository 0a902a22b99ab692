#include "app/driver.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/driver/op_table.h"
#include "app/driver/request.h"
#include "app/service_sdks.h"

namespace tdk {

namespace {

using driver::Refusal;

// One line without its newline; only the first kMaxLine + 1 bytes are kept, so a line that
// never ends cannot fill the memory and is still refused as too long.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* input = in.rdbuf();
  bool any = false;
  for (int c = input->sbumpc(); c != std::char_traits<char>::eof(); c = input->sbumpc()) {
    if (c == '\n') return true;
    any = true;
    if (line.size() <= Driver::kMaxLine) line.push_back(static_cast<char>(c));
  }
  return any;
}

// Lines read on a thread of their own, so the frames run on while none comes.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : state_(std::make_shared<State>()) {
    // Left to run to the end of input: a session that ends first (its window closed) must
    // not wait on a read that may never return.
    std::thread([state = state_, &in] {
      std::string line;
      while (ReadLine(in, line)) {
        const std::lock_guard lock(state->mutex);
        state->lines.push_back(std::move(line));
      }
      const std::lock_guard lock(state->mutex);
      state->ended = true;
    }).detach();
  }
  /// The next line read, if any; `ended` once no more will come.
  std::optional<std::string> Next(bool& ended) {
    const std::lock_guard lock(state_->mutex);
    ended = state_->ended && state_->lines.empty();
    if (state_->lines.empty()) return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
  }

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace

Driver::Driver(Game& game) : game_(game), session_(game) {
  AddSdk("analytics", [this](const Json& config) -> std::string {
    if (!config.is_object()) return "config must be an object";
    for (auto& [key, value] : config.items()) {
      if (key == "enabled" && value.is_boolean()) {
        game_.analytics.SetEnabled(value.get<bool>());
      } else {
        return "analytics takes {\"enabled\": true|false}";
      }
    }
    return "";
  });
  AddSdk("adverts", [this](const Json& config) -> std::string {
    if (!config.is_object()) return "config must be an object";
    for (auto& [key, value] : config.items()) {
      if (key == "loadDelay" && value.is_number() && value.get<double>() >= 0) {
        game_.adverts.SetLoadDelay(value.get<double>());
      } else if (key == "failLoads" && value.is_boolean()) {
        game_.adverts.SetFailLoads(value.get<bool>());
      } else if (key == "fillRate" && value.is_number() && value.get<double>() >= 0 &&
                 value.get<double>() <= 1) {
        game_.adverts.SetFillRate(value.get<double>());
      } else if (key == "showSeconds" && value.is_number() && value.get<double>() >= 0) {
        game_.adverts.SetShowSeconds(value.get<double>());
      } else if (key == "close" && value == true) {
        if (!game_.adverts.CloseAd()) return "no advert is on screen";
      } else {
        return "adverts takes {\"loadDelay\": seconds, \"failLoads\": true|false, "
               "\"fillRate\": 0 to 1, \"showSeconds\": seconds, \"close\": true}";
      }
    }
    return "";
  });
  AddSdk("gamesService", [this](const Json& config) -> std::string {
    if (!config.is_object()) return "config must be an object";
    for (auto& [key, value] : config.items()) {
      const auto status =
          value.is_string() ? SignInStatusFromName(value.get<std::string>()) : std::nullopt;
      if (key == "signIn" && status) {
        game_.gamesService.SetSignInResult(*status);
      } else if (key == "signedIn" && value.is_boolean()) {
        game_.gamesService.SetSignedIn(value.get<bool>());
      } else {
        return "gamesService takes {\"signIn\": \"Success\"|\"InternalError\"|\"Canceled\", "
               "\"signedIn\": true|false}";
      }
    }
    return "";
  });
  AddServiceSdks(*this, game_);
}

void Driver::AddSdk(std::string name, SdkConfigurator configure) {
  session_.sdks[std::move(name)] = std::move(configure);
}

void Driver::ReportSdk(std::string name, SdkReporter report) {
  session_.reports[std::move(name)] = std::move(report);
}

std::string Driver::Handle(std::string_view line) {
  Json answer;
  try {
    if (line.size() > kMaxLine) throw Refusal("request line too long");
    JsonFault fault = JsonFault::none;
    auto request = ParseJson(line, DuplicateKeys::refuse, &fault);
    if (!request) throw Refusal(fault == JsonFault::duplicateKey ? "duplicate key" : "not JSON");
    if (!request->is_object()) throw Refusal("a request is a JSON object");
    answer = Dispatch(*request);
  } catch (const Refusal& e) {
    answer = {{"ok", false}, {"error", e.what()}};
  } catch (const std::exception& e) {
    answer = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
  }
  return CompactJson(answer);
}

void Driver::Answer(std::string line, std::ostream& out) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  out << Handle(line) << '\n' << std::flush;
}

int Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!session_.finished && ReadLine(in, line)) Answer(std::move(line), out);
  return 0;
}

int Driver::RunLive(std::istream& in, std::ostream& out) {
  LineReader reader(in);
  bool ended = false;
  while (!session_.finished) {
    if (auto line = reader.Next(ended)) {
      Answer(std::move(*line), out);
    } else if (ended || !session_.pace.frame(false)) {
      break;
    }
  }
  return 0;
}

Json Driver::Dispatch(const Json& request) {
  const std::string op = driver::NeedText(request, "op");
  if (const driver::OpHandler handler = driver::FindOp(op)) return handler(session_, request);
  // Quoted as JSON, so a NUL or a control character in the name is shown, not cut at.
  throw Refusal("unknown op " + CompactJson(op));
}

}  // namespace tdk
