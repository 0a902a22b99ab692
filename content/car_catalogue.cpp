/*
 * Turns the JSON list of cars into the generic Value lists and records that component fields take,
 * and reads a car's class back out of that form to choose its body. Faults are logged and skipped,
 * so callers always get a list, perhaps an empty one.
 */
#include "content/car_catalogue.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace tdk {

namespace {

// A record's members are whole numbers and texts; anything else is a content fault.
std::optional<Value> Member(const Json& json) {
  // Numbers written with a fraction, such as 1.0, are not integers here and are refused, as are
  // booleans and nulls.
  if (json.is_number_integer()) return Value(json.get<std::int64_t>());
  if (json.is_string()) return Value(json.get<std::string>());
  return std::nullopt;
}

}  // namespace

Value CarCatalogue(Log& log) {
  const auto path = std::filesystem::path(TDK_CONTENT_DIR) / "data" / "cars.json";
  // A file that can't be opened leaves the text empty, so it ends in the same error branch as a
  // damaged one.
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<Json> json = ParseJson(text.str());
  if (!json || !json->is_array()) {
    log.Error("content/data/cars.json is missing or not a list of cars");
    return Value(Value::List{});
  }
  Value::List cars;
  for (const Json& car : *json) {
    Value::Record record;
    for (const auto& [name, member] : car.items()) {
      std::optional<Value> v = Member(member);
      if (!v) {
        log.Error("content/data/cars.json: car " + std::to_string(cars.size()) + " has a " + name +
                  " that is neither a whole number nor a text");
        continue;
      }
      record.push_back({name, std::move(*v)});
    }
    // A car that lost members is still added, so indexes keep matching the file.
    cars.emplace_back(std::move(record));
  }
  return Value(std::move(cars));
}

BodyStyle CatalogueBody(const Value& catalogue, std::size_t index) {
  const Value::List* cars = catalogue.As<Value::List>();
  const Value::Record* car =
      cars != nullptr && index < cars->size() ? (*cars)[index].As<Value::Record>() : nullptr;
  if (car == nullptr) return BodyStyle::Saloon;
  for (const RecordField& field : *car) {
    if (field.name != "classABC") continue;
    const std::string* letter = field.value.As<std::string>();
    if (letter == nullptr) break;
    if (*letter == "D") return BodyStyle::Small;
    if (*letter == "B") return BodyStyle::OffRoad;
    if (*letter == "A") return BodyStyle::Sports;
    if (*letter == "S") return BodyStyle::Super;
  }
  // Any other letter, such as "C", ends here too.
  return BodyStyle::Saloon;
}

}  // namespace tdk
