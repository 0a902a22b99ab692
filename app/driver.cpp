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

Driver::Driver(Game& game) : session_(game) { AddServiceSdks(*this, game); }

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
