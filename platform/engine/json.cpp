#include "platform/engine/json.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tdk {

namespace {

// Builds the document from the parser's events. The ordered object type finds a key by
// walking its members, so its own reader takes time in the square of an object's size; here
// each open object keeps a hash of its keys instead.
class LinearReader final : public nlohmann::json_sax<Json> {
 public:
  explicit LinearReader(DuplicateKeys duplicates) : duplicates_(duplicates) {}

  bool null() override { return Place(nullptr) != nullptr; }
  bool boolean(bool value) override { return Place(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return Place(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Place(value) != nullptr; }
  bool number_float(number_float_t value, const string_t&) override {
    return Place(value) != nullptr;
  }
  bool string(string_t& value) override { return Place(std::move(value)) != nullptr; }
  bool binary(binary_t& value) override { return Place(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) override {
    if (!Open(Json::object())) return false;
    keys_.emplace_back();
    return true;
  }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override {
    keys_.pop_back();
    open_.pop_back();
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  bool key(string_t& name) override {
    Json::object_t& members = open_.back()->get_ref<Json::object_t&>();
    const auto [seen, fresh] = keys_.back().try_emplace(name, members.size());
    if (fresh) {
      members.emplace_back(std::move(name), nullptr);
      member_ = &members.back().second;
      return true;
    }
    if (duplicates_ == DuplicateKeys::refuse) {
      fault_ = JsonFault::duplicateKey;
      return false;
    }
    member_ = &(members.begin() + static_cast<std::ptrdiff_t>(seen->second))->second;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    if (fault_ == JsonFault::none) fault_ = JsonFault::syntax;
    return false;
  }

  Json& Root() { return root_; }
  JsonFault Fault() const { return fault_; }

 private:
  // Puts a value where the document is at; the address it now has.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    if (open_.back()->is_array()) {
      Json::array_t& items = open_.back()->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      fault_ = JsonFault::tooDeep;
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }

  DuplicateKeys duplicates_;
  Json root_;
  // The open containers, outermost first; an open one never moves, since only the innermost
  // grows.
  std::vector<Json*> open_;
  std::vector<std::unordered_map<std::string, std::size_t>> keys_;  // per open object
  Json* member_ = nullptr;                                          // the value the last key names
  JsonFault fault_ = JsonFault::none;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, DuplicateKeys duplicates, JsonFault* fault) {
  LinearReader reader(duplicates);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader);
  if (fault != nullptr) *fault = parsed ? JsonFault::none : reader.Fault();
  if (!parsed) return std::nullopt;
  return std::move(reader.Root());
}

}  // namespace tdk
