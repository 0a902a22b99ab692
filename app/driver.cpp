#include "app/driver.h"

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/button_lookup.h"
#include "app/service_sdks.h"
#include "platform/engine/reflection.h"
#include "platform/engine/text_layout.h"
#include "platform/engine/ui.h"

namespace tdk {

namespace {

constexpr const char* kVersion = "0.1.0";
constexpr std::int64_t kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 24.0 * 3600.0;

// A request that cannot be answered; becomes {"ok":false,"error":...}.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const Json& Need(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) throw Refusal(std::string("missing argument \"") + key + "\"");
  return *it;
}

std::string NeedText(const Json& request, const char* key) {
  const Json& v = Need(request, key);
  if (!v.is_string()) throw Refusal(std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

double NeedNumber(const Json& request, const char* key) {
  const Json& v = Need(request, key);
  if (!v.is_number()) throw Refusal(std::string("\"") + key + "\" must be a number");
  return v.get<double>();
}

bool NeedBool(const Json& request, const char* key) {
  const Json& v = Need(request, key);
  if (!v.is_boolean()) throw Refusal(std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

std::size_t SinceOf(const Json& request) {
  auto it = request.find("since");
  if (it == request.end()) return 0;
  if (!it->is_number_unsigned()) throw Refusal("\"since\" must be a whole number");
  return it->get<std::size_t>();
}

// Files the game keeps open or appends to: a write over one would tear the store, the log or
// the lock under the running game.
bool IsGameOwnFile(const std::string& file) {
  const std::string store(kPlayerStoreFile);
  for (const std::string_view own : {std::string_view(store), std::string_view(Game::kLogFile),
                                     LocalAnalytics::kJournal, DataFolderLock::kFileName}) {
    if (file == own) return true;
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    if (file == store + journal) return true;
  }
  return false;
}

Json ColorJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

Json RectJson(const std::optional<Rect>& r) {
  if (!r) return nullptr;
  return Json::array({ShortestDouble(r->x), ShortestDouble(r->y), ShortestDouble(r->width),
                      ShortestDouble(r->height)});
}

// Whether every shown text at and under `o` is drawn whole in its box; null when none shows.
Json TextsFit(const GameObject& o, const Screen& screen) {
  Json fits;
  o.Walk([&](const GameObject& w) {
    if (!w.ActiveInHierarchy()) return false;
    if (const auto* text = w.GetComponent<ui::Text>(); text != nullptr && text->Enabled()) {
      if (const auto layout = ui::LayOutOnScreen(*text, screen))
        fits = (fits.is_null() || fits.get<bool>()) && layout->fits;
    }
    return true;
  });
  return fits;
}

// The widget state an answer shows for an object: null where no widget has that property.
Json WidgetState(const GameObject& o) {
  Json state = Json::object();
  const auto* text = o.GetComponent<ui::Text>();
  const auto* input = o.GetComponent<ui::InputField>();
  const auto* graphic = o.GetComponent<ui::Graphic>();
  const auto* selectable = o.GetComponent<ui::Selectable>();
  const auto* slider = o.GetComponent<ui::Slider>();
  const auto* toggle = o.GetComponent<ui::Toggle>();
  const auto* canvas = o.GetComponent<ui::Canvas>();
  state["text"] = input != nullptr  ? Json(input->text)
                  : text != nullptr ? Json(text->text)
                                    : Json();
  state["interactable"] = selectable != nullptr ? Json(selectable->interactable) : Json();
  state["value"] = slider != nullptr   ? Json(ShortestDouble(slider->value))
                   : toggle != nullptr ? Json(toggle->isOn)
                                       : Json();
  state["color"] = graphic != nullptr ? ColorJson(graphic->color) : Json();
  const Component* primary = selectable != nullptr ? static_cast<const Component*>(selectable)
                             : graphic != nullptr  ? static_cast<const Component*>(graphic)
                                                   : static_cast<const Component*>(canvas);
  state["enabled"] = primary != nullptr ? Json(primary->Enabled()) : Json();
  // A box being typed into takes the keyboard's text.
  state["editing"] = input != nullptr
                         ? Json(o.GetEngine() != nullptr && o.GetEngine()->ui().Editing() == input)
                         : Json();
  return state;
}

Json ObjectJson(const GameObject& o) {
  Json out = {
      {"path", o.Path()}, {"active", o.ActiveSelf()}, {"activeInHierarchy", o.ActiveInHierarchy()}};
  const Json state = WidgetState(o);
  for (auto& [key, value] : state.items()) {
    if (!value.is_null()) out[key] = value;
  }
  return out;
}

Json ToJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, GameObject*>) {
          return x != nullptr ? ObjectJson(*x) : Json();
        } else if constexpr (std::is_same_v<T, Component*>) {
          if (x == nullptr) return nullptr;
          Json out = ObjectJson(x->gameObject());
          out["component"] = std::string(x->Info().Name());
          return out;
        } else if constexpr (std::is_same_v<T, Value::List>) {
          Json out = Json::array();
          for (const Value& item : x) out.push_back(ToJson(item));
          return out;
        } else if constexpr (std::is_same_v<T, Value::Record>) {
          Json out = Json::object();
          for (const RecordField& f : x) out[f.name] = ToJson(f.value);
          return out;
        } else if constexpr (std::is_same_v<T, double>) {
          return std::isfinite(x) ? Json(x) : Json();
        } else {
          return x;
        }
      },
      v.data);
}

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

// A frame the pace could not run: the window is gone, and the session with it.
struct WindowGone : Refusal {
  WindowGone() : Refusal("the window was closed") {}
};

}  // namespace

Driver::Driver(Game& game)
    : game_(game),
      pace_{[this](bool) {
              game_.Step();
              return true;
            },
            {}} {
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
  sdks_[std::move(name)] = std::move(configure);
}

void Driver::ReportSdk(std::string name, SdkReporter report) {
  reports_[std::move(name)] = std::move(report);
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
  while (!finished_ && ReadLine(in, line)) Answer(std::move(line), out);
  return 0;
}

int Driver::RunLive(std::istream& in, std::ostream& out) {
  LineReader reader(in);
  bool ended = false;
  while (!finished_) {
    if (auto line = reader.Next(ended)) {
      Answer(std::move(*line), out);
    } else if (ended || !pace_.frame(false)) {
      break;
    }
  }
  return 0;
}

void Driver::Frame(bool drawn) {
  if (pace_.frame(drawn)) return;
  finished_ = true;
  throw WindowGone();
}

Json Driver::Dispatch(const Json& request) {
  Engine& engine = game_.engine;
  const std::string op = NeedText(request, "op");
  Json ok = {{"ok", true}};

  auto clock = [&](Json out) {
    out["frame"] = engine.time().frameCount();
    out["time"] = ShortestDouble(engine.time().time());
    return out;
  };
  auto sceneName = [&]() -> Json {
    return engine.ActiveScene() != nullptr ? Json(engine.ActiveScene()->Name()) : Json();
  };

  // A target names one object: {"path"}, {"tag"}, {"name"} or {"component"}; active objects
  // only unless it says "inactive": true; the "nth" match in tree order (0-based), else the
  // first.
  auto resolve = [&](const Json& target) -> GameObject* {
    if (!target.is_object()) throw Refusal("a target is an object such as {\"path\": \"A/B\"}");
    const bool inactive = target.value("inactive", false);
    std::size_t nth = 0;
    if (auto it = target.find("nth"); it != target.end()) {
      if (!it->is_number_unsigned()) throw Refusal("\"nth\" must be a whole number from 0");
      nth = it->get<std::size_t>();
    }
    std::function<bool(const GameObject&)> match;
    if (auto it = target.find("path"); it != target.end() && it->is_string()) {
      const std::string path = it->get<std::string>();
      // The name first: building every object's path would cost far more.
      match = [path](const GameObject& o) { return path.ends_with(o.Name()) && o.Path() == path; };
    } else if (auto it2 = target.find("tag"); it2 != target.end() && it2->is_string()) {
      match = [tag = it2->get<std::string>()](const GameObject& o) { return o.Tag() == tag; };
    } else if (auto it3 = target.find("name"); it3 != target.end() && it3->is_string()) {
      match = [name = it3->get<std::string>()](const GameObject& o) { return o.Name() == name; };
    } else if (auto it4 = target.find("component"); it4 != target.end() && it4->is_string()) {
      match = [type = it4->get<std::string>()](const GameObject& o) {
        return o.GetComponentByName(type) != nullptr;
      };
    } else {
      throw Refusal("a target needs \"path\", \"tag\", \"name\" or \"component\"");
    }
    GameObject* found = nullptr;
    std::size_t seen = 0;
    engine.ForEachObject(inactive, [&](GameObject& o) {
      if (match(o) && seen++ == nth) found = &o;
      return found == nullptr;
    });
    return found;
  };
  auto needObject = [&](const Json& target) -> GameObject& {
    GameObject* o = resolve(target);
    if (o == nullptr) throw Refusal("no object matches " + CompactJson(target));
    return *o;
  };
  auto needPath = [&](const Json& req) -> GameObject& {
    const std::string path = NeedText(req, "path");
    GameObject* o = engine.FindByPath(path, true);
    if (o == nullptr) throw Refusal("no object at " + path);
    return *o;
  };
  // The component of a get/set/call: on the target, or the first of its type anywhere
  // (active objects before hidden ones).
  auto component = [&](const Json& req) -> Component& {
    const std::string type = NeedText(req, "component");
    if (auto it = req.find("target"); it != req.end()) {
      Component* c = needObject(*it).GetComponentByName(type);
      if (c == nullptr) throw Refusal("the target has no " + type);
      return *c;
    }
    for (bool inactive : {false, true}) {
      Component* found = nullptr;
      engine.ForEachObject(inactive, [&](GameObject& o) {
        found = o.GetComponentByName(type);
        return found == nullptr;
      });
      if (found != nullptr) return *found;
    }
    throw Refusal("no " + type + " in the loaded scenes");
  };
  // Every object's Transform is reached as a component of that name; it needs a target.
  auto transformOf = [&](const Json& req) -> Transform* {
    if (NeedText(req, "component") != "Transform") return nullptr;
    return &needObject(Need(req, "target")).transform();
  };
  auto transformField = [](const std::string& name) -> const FieldInfo& {
    const FieldInfo* f = TransformField(name);
    if (f == nullptr) throw Refusal("Transform has no field '" + name + "'");
    return *f;
  };
  std::function<Value(const Json&)> fromJson = [&](const Json& j) -> Value {
    switch (j.type()) {
      case Json::value_t::null: return Value();
      case Json::value_t::boolean: return Value(j.get<bool>());
      case Json::value_t::number_integer: return Value(j.get<std::int64_t>());
      case Json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          throw Refusal("number too large");
        }
        return Value(static_cast<std::int64_t>(u));
      }
      case Json::value_t::number_float: return Value(j.get<double>());
      case Json::value_t::string: return Value(j.get<std::string>());
      case Json::value_t::array: {
        Value::List list;
        for (const Json& item : j) list.push_back(fromJson(item));
        return Value(std::move(list));
      }
      case Json::value_t::object: {
        if (j.contains("path") || j.contains("tag") || j.contains("name") ||
            j.contains("component")) {
          const std::size_t qualifiers = j.count("inactive") + j.count("nth");
          if (j.size() == 1 + qualifiers) return Value(&needObject(j));
        }
        Value::Record record;
        for (auto& [key, value] : j.items()) record.push_back({key, fromJson(value)});
        return Value(std::move(record));
      }
      default: throw Refusal("unsupported value");
    }
  };

  auto frames = [&](std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) Frame(true);
  };
  auto limitSeconds = [&](const Json& req, double fallback) {
    const double s = req.contains("seconds") ? NeedNumber(req, "seconds") : fallback;
    if (!(s >= 0.0 && s <= kMaxSeconds)) throw Refusal("\"seconds\" out of range");
    return s;
  };
  // Steps until `done` holds or `seconds` of unscaled time pass; false on time-out.
  auto stepUntil = [&](double seconds, const std::function<bool()>& done) {
    const double end = engine.time().unscaledTimeExact() + seconds;
    while (!done()) {
      if (engine.time().unscaledTimeExact() >= end - 1e-9) return false;
      Frame(false);
    }
    return true;
  };

  if (op == "hello") {
    ok["protocol"] = kProtocol;
    ok["version"] = kVersion;
    return ok;
  }
  if (op == "scene") {
    ok["scene"] = sceneName();
    ok["timeScale"] = ShortestDouble(engine.time().timeScale());
    return clock(ok);
  }
  if (op == "load") {
    const std::string name = NeedText(request, "scene");
    const std::int64_t before = engine.SceneLoads();
    if (!engine.LoadScene(name)) throw Refusal("no scene named " + name + " in the build");
    // A scene that keeps asking for other loads could hold this forever: bound it.
    for (int i = 0; engine.SceneLoads() == before; ++i) {
      if (i == 600) throw Refusal("the load of " + name + " did not take effect");
      Frame(false);
    }
    Frame(false);  // the new scene's first frame
    ok["scene"] = sceneName();
    return clock(ok);
  }
  if (op == "step") {
    const double n = request.contains("frames") ? NeedNumber(request, "frames") : 1.0;
    if (!(n >= 0 && n <= static_cast<double>(kMaxFrames)) || std::trunc(n) != n) {
      throw Refusal("\"frames\" must be a whole number from 0 to 1000000");
    }
    frames(static_cast<std::int64_t>(n));
    return clock(ok);
  }
  if (op == "wait") {
    const double seconds = limitSeconds(request, 0.0);
    const double end = engine.time().unscaledTimeExact() + seconds;
    stepUntil(seconds + 1.0, [&] { return engine.time().unscaledTimeExact() >= end - 1e-9; });
    return clock(ok);
  }
  if (op == "until") {
    const double seconds = limitSeconds(request, 10.0);
    std::function<bool()> done;
    std::string what;
    if (request.contains("scene")) {
      const std::string name = NeedText(request, "scene");
      what = "scene " + name;
      done = [&, name] {
        return engine.ActiveScene() != nullptr && SameName(engine.ActiveScene()->Name(), name);
      };
    } else if (request.contains("active")) {
      const Json target = request["active"];
      what = CompactJson(target) + " to be active";
      done = [&, target] { return resolve(target) != nullptr; };
    } else if (request.contains("gone")) {
      const Json target = request["gone"];
      what = CompactJson(target) + " to be gone";
      done = [&, target] { return resolve(target) == nullptr; };
    } else {
      throw Refusal("until needs \"scene\", \"active\" or \"gone\"");
    }
    if (!stepUntil(seconds, done)) throw Refusal("timed out waiting for " + what);
    return clock(ok);
  }
  if (op == "tree") {
    const bool inactive = request.value("inactive", false);
    Json objects = Json::array();
    engine.ForEachObject(inactive, [&](GameObject& o) {
      Json types = Json::array();
      for (const auto& c : o.Components()) types.push_back(std::string(c->Info().Name()));
      objects.push_back({{"path", o.Path()},
                         {"name", o.Name()},
                         {"tag", o.Tag()},
                         {"activeSelf", o.ActiveSelf()},
                         {"activeInHierarchy", o.ActiveInHierarchy()},
                         {"components", types}});
      return true;
    });
    ok["objects"] = objects;
    return ok;
  }
  if (op == "find") {
    Json paths = Json::array();
    if (request.contains("tag")) {
      for (GameObject* o : engine.FindGameObjectsWithTag(NeedText(request, "tag")))
        paths.push_back(o->Path());
    } else {
      const std::string name = NeedText(request, "name");
      engine.ForEachObject(false, [&](GameObject& o) {
        if (o.Name() == name) paths.push_back(o.Path());
        return true;
      });
    }
    ok["paths"] = paths;
    return ok;
  }
  if (op == "get") {
    const std::string field = NeedText(request, "field");
    if (Transform* t = transformOf(request)) {
      ok["value"] = ToJson(transformField(field).get(t));
      return ok;
    }
    Component& c = component(request);
    auto value = GetField(c, field);
    if (!value) throw Refusal(std::string(c.Info().Name()) + " has no field '" + field + "'");
    ok["value"] = ToJson(*value);
    return ok;
  }
  if (op == "set") {
    const std::string field = NeedText(request, "field");
    const Value value = fromJson(Need(request, "value"));
    if (Transform* t = transformOf(request)) {
      const FieldInfo& f = transformField(field);
      if (!f.set) throw Refusal("Transform." + field + " is read-only");
      if (!f.set(t, value))
        throw Refusal(std::string("value (") + value.KindName() + ") does not fit Transform." +
                      field);
      return ok;
    }
    Component& c = component(request);
    if (auto error = SetField(c, field, value)) throw Refusal(*error);
    return ok;
  }
  if (op == "call") {
    const std::string method = NeedText(request, "method");
    std::vector<Value> args;
    if (auto it = request.find("args"); it != request.end()) {
      if (!it->is_array()) throw Refusal("\"args\" must be a list");
      for (const Json& a : *it) args.push_back(fromJson(a));
    }
    Component& c = component(request);
    const CallResult r = CallMethod(c, method, args);
    if (!r.ok) throw Refusal(r.error);
    if (r.result) ok["result"] = ToJson(*r.result);
    return ok;
  }
  if (op == "press") {
    ui::Button* button = nullptr;
    if (request.contains("path")) {
      button = needPath(request).GetComponent<ui::Button>();
      if (button == nullptr) throw Refusal("no button at " + request["path"].get<std::string>());
    } else {
      const std::string binding = NeedText(request, "binding");
      const std::string name = request.contains("name") ? NeedText(request, "name") : "";
      button = FindBoundButton(engine, binding, name);
      if (button == nullptr) throw Refusal("no button bound to " + binding);
    }
    ok["pressed"] = button->Press();
    return ok;
  }
  if (op == "type" || op == "slide" || op == "toggle") {
    GameObject& o = needPath(request);
    bool usable = false;
    if (op == "type") {
      const std::string text = NeedText(request, "text");
      auto* field = o.GetComponent<ui::InputField>();
      if (field == nullptr) throw Refusal("no text box at " + o.Path());
      usable = field->IsUsable();
      if (usable) field->TypeAndSubmit(text);
    } else if (op == "slide") {
      const double value = NeedNumber(request, "value");
      auto* slider = o.GetComponent<ui::Slider>();
      if (slider == nullptr) throw Refusal("no slider at " + o.Path());
      usable = slider->IsUsable();
      if (usable) slider->SetValue(static_cast<float>(value));
    } else {
      const bool on = NeedBool(request, "on");
      auto* toggle = o.GetComponent<ui::Toggle>();
      if (toggle == nullptr) throw Refusal("no toggle at " + o.Path());
      usable = toggle->IsUsable();
      if (usable) toggle->SetIsOn(on);
    }
    ok["done"] = usable;
    ok.update(WidgetState(o));
    return ok;
  }
  if (op == "buttons") {
    Json list = Json::array();
    engine.ForEachObject(true, [&](GameObject& o) {
      if (const auto* b = o.GetComponent<ui::Button>()) {
        Json bindings = Json::array();
        for (const ui::Binding& bind : b->onClick) bindings.push_back(ui::BindingName(bind));
        list.push_back({{"path", o.Path()},
                        {"name", o.Name()},
                        {"active", o.ActiveInHierarchy()},
                        {"interactable", b->interactable},
                        {"bindings", bindings}});
      }
      return true;
    });
    ok["buttons"] = list;
    return ok;
  }
  if (op == "widget") {
    GameObject& o = needPath(request);
    ok.update(WidgetState(o));
    ok["rect"] = RectJson(ui::ScreenRect(o, engine.screen()));
    ok["fits"] = TextsFit(o, engine.screen());
    return ok;
  }
  if (op == "hit") {
    const Vec2 at{static_cast<float>(NeedNumber(request, "x")),
                  static_cast<float>(NeedNumber(request, "y"))};
    Json under = Json::array();
    for (const GameObject* o : engine.ui().RaycastAll(engine, at)) under.push_back(o->Path());
    ok["path"] = under.empty() ? Json() : under.front();
    ok["under"] = under;
    return ok;
  }
  if (op == "trigger") {
    GameObject& car = needObject(Need(request, "car"));
    GameObject& volume = needObject(Need(request, "volume"));
    engine.DeliverTrigger(car, volume, TriggerPhase::Enter);
    return ok;
  }
  if (op == "collision") {
    GameObject& a = needObject(Need(request, "object"));
    GameObject& b = needObject(Need(request, "other"));
    const float speed = request.contains("relativeSpeed")
                            ? static_cast<float>(NeedNumber(request, "relativeSpeed"))
                            : 0.f;
    engine.DeliverCollision(a, b, speed);
    return ok;
  }
  if (op == "key") {
    engine.input().SetKey(NeedText(request, "key"), NeedBool(request, "down"));
    return ok;
  }
  if (op == "text") {
    engine.input().QueueText(NeedText(request, "text"));
    return ok;
  }
  if (op == "axis") {
    const std::string name = NeedText(request, "axis");
    const double value = NeedNumber(request, "value");
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
      throw Refusal("\"value\" is beyond a float's range");
    Input& input = engine.input();
    // A gamepad's sticks and triggers keep to their ranges, as the pad itself would.
    if (GamepadAxis pad{}; ParseGamepadAxis(name, pad)) {
      input.SetGamepadAxis(pad, static_cast<float>(value));
    } else {
      input.SetAxis(name, static_cast<float>(value));
    }
    ok["value"] = ShortestDouble(input.GetAxis(name));
    return ok;
  }
  if (op == "touch") {
    TouchPhase phase{};
    if (!ParseTouchPhase(NeedText(request, "phase"), phase)) {
      throw Refusal("\"phase\" is began, moved, stationary, ended or canceled");
    }
    engine.input().QueueTouch(0,
                              {static_cast<float>(NeedNumber(request, "x")),
                               static_cast<float>(NeedNumber(request, "y"))},
                              phase);
    return ok;
  }
  if (op == "store.get" || op == "store.set") {
    const std::string key = NeedText(request, "key");
    const std::string type = NeedText(request, "type");
    PlayerStore& store = *game_.store;
    const bool set = op == "store.set";
    const Json value = set ? Need(request, "value") : Json();
    if (type == "int") {
      if (set) {
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
          throw Refusal("an int value is a whole number within 32 bits");
        }
        if (!store.SetInt(key, value.get<std::int32_t>()))
          throw Refusal("the store could not save");
      } else {
        ok["value"] = store.GetInt(key);
      }
    } else if (type == "float") {
      if (set) {
        // Beyond the 32-bit range the value would be stored as infinity and read back null.
        if (!value.is_number() ||
            std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
          throw Refusal("a float value is a number within the 32-bit float range");
        }
        if (!store.SetFloat(key, value.get<float>())) throw Refusal("the store could not save");
      } else {
        ok["value"] = ShortestDouble(store.GetFloat(key));
      }
    } else if (type == "text") {
      if (set) {
        if (!value.is_string()) throw Refusal("a text value is a string");
        if (!store.SetString(key, value.get<std::string>()))
          throw Refusal("the store could not save");
      } else {
        ok["value"] = store.GetString(key);
      }
    } else {
      throw Refusal("\"type\" is int, float or text");
    }
    return ok;
  }
  if (op == "store.dump") {
    Json keys = Json::object();
    for (const PlayerStore::Entry& e : game_.store->All()) {
      Json value = std::visit(
          [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
              return ShortestDouble(v);
            } else {
              return v;
            }
          },
          e.value);
      keys[e.name] = {{"type", std::string(PlayerStore::TypeName(e.type))}, {"value", value}};
    }
    ok["keys"] = keys;
    return ok;
  }
  if (op == "events") {
    const auto& events = game_.analytics.Events();
    Json list = Json::array();
    for (std::size_t i = SinceOf(request); i < events.size(); ++i) {
      list.push_back(
          {{"name", events[i].name},
           {"value", events[i].value ? Json(ShortestDouble(*events[i].value)) : Json()}});
    }
    ok["events"] = list;
    ok["next"] = events.size();
    return ok;
  }
  if (op == "log") {
    std::size_t next = 0;
    Json lines = Json::array();
    for (const LogLine& line : game_.log.Since(SinceOf(request), &next)) {
      lines.push_back({{"level", std::string(LevelName(line.level))}, {"text", line.text}});
    }
    ok["lines"] = lines;
    ok["next"] = next;
    return ok;
  }
  if (op == "file" || op == "file.write") {
    const std::string name = NeedText(request, "name");
    if (!game_.files.Resolve(name)) throw Refusal("not a file name of the data folder: " + name);
    if (op == "file.write") {
      if (IsGameOwnFile(game_.files.Resolve(name)->filename().string()))
        throw Refusal("the game's own file " + name + " is not written by the driver");
      if (!game_.files.Write(name, NeedText(request, "text")))
        throw Refusal("could not write " + name);
      return ok;
    }
    const auto text = game_.files.Read(name);
    ok["exists"] = text.has_value();
    ok["text"] = text ? Json(*text) : Json();
    return ok;
  }
  if (op == "net") {
    if (request.contains("mode")) {
      const std::string mode = NeedText(request, "mode");
      if (mode == "scripted") {
        game_.web.SetMode(WebMode::Scripted);
      } else if (mode == "live") {
        game_.web.SetMode(WebMode::Live);
      } else {
        throw Refusal("\"mode\" is scripted or live");
      }
      return ok;
    }
    const std::string url = NeedText(request, "url");
    if (request.value("error", false)) {
      game_.web.ScriptError(url);
    } else {
      const double status = NeedNumber(request, "status");
      if (!(status >= 100 && status <= 999) || std::trunc(status) != status) {
        throw Refusal("\"status\" is an HTTP status from 100 to 999");
      }
      game_.web.Script(url, static_cast<long>(status),
                       request.contains("body") ? NeedText(request, "body") : "");
    }
    return ok;
  }
  if (op == "sdk") {
    const std::string name = NeedText(request, "name");
    auto it = sdks_.find(name);
    if (it == sdks_.end()) throw Refusal("no local provider named " + name);
    const std::string error =
        it->second(request.contains("config") ? request["config"] : Json::object());
    if (!error.empty()) throw Refusal(error);
    if (auto report = reports_.find(name); report != reports_.end()) ok["state"] = report->second();
    return ok;
  }
  if (op == "engine") {
    const Screen& screen = engine.screen();
    Application& app = engine.application();
    Json mixer = Json::object();
    for (const auto& [name, db] : engine.mixer().Levels()) mixer[name] = ShortestDouble(db);
    ok["timeScale"] = ShortestDouble(engine.time().timeScale());
    ok["frame"] = engine.time().frameCount();
    ok["orientation"] = std::string(OrientationName(screen.orientation));
    ok["resolution"] = Json::array({screen.width, screen.height});
    ok["safeArea"] = RectJson(screen.SafeArea());
    ok["fullScreen"] = screen.fullScreen;
    ok["targetFrameRate"] = screen.targetFrameRate;
    ok["vSync"] = screen.vSyncCount;
    ok["quit"] = app.QuitRequested();
    ok["openedUrls"] = app.OpenedUrls();
    ok["vibrations"] = app.Vibrations();
    ok["mixer"] = mixer;
    ok["gcSlices"] = app.GcSlices();
    return ok;
  }
  if (op == "screenshot") {
    const std::string file = NeedText(request, "file");
    if (!pace_.screenshot)
      throw Refusal("screenshot needs the window: run --driver without --headless");
    if (const std::string error = pace_.screenshot(file); !error.empty()) throw Refusal(error);
    ok["file"] = file;
    ok["resolution"] = Json::array({engine.screen().width, engine.screen().height});
    return clock(ok);
  }
  if (op == "seed") {
    const double value = NeedNumber(request, "value");
    if (!(value >= 0 && value <= 4294967295.0) || std::trunc(value) != value) {
      throw Refusal("\"value\" is a whole number from 0 to 4294967295");
    }
    engine.random().Seed(static_cast<std::uint32_t>(value));
    return ok;
  }
  if (op == "quit") {
    finished_ = true;
    return ok;
  }
  // Quoted as JSON, so a NUL or a control character in the name is shown, not cut at.
  throw Refusal("unknown op " + CompactJson(op));
}

}  // namespace tdk
