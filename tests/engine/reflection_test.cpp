/*
 * Reads, writes and calls a behaviour's members through the string names its Bind function
 * registers. SetField hands back an empty optional when the value is taken and something else when
 * it is refused, and GetField must then return an equal Value. CallMethod reports success in ok
 * and carries what the method returned in result. Each test makes its own Sample without starting
 * an engine, so no state passes between tests.
 */
#include "platform/engine/reflection.h"

#include <gtest/gtest.h>

#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

// The element type of a list field, with its own Bind so that a record is matched by key. A record
// holding an unbound key such as "nope" is refused.
struct CarRecord {
  std::string name;
  int price = 0;
  std::vector<float> stats;
  static void Bind(RecordBinder<CarRecord>& b) {
    b.Field("name", &CarRecord::name)
        .Field("price", &CarRecord::price)
        .Field("stats", &CarRecord::stats);
  }
};

// The order matters: enumerators count from 0, so Value(2) must land on Wheel.
enum class Scheme { Touch, Tilt, Wheel, Joystick };

class Sample : public Behaviour<Sample> {
 public:
  static constexpr std::string_view kTypeName = "Sample";
  static void Bind(Binder<Sample>& b) {
    b.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("flag", &Sample::flag)
        .Field("title", &Sample::title)
        .Field("scheme", &Sample::scheme)
        .Field("tint", &Sample::tint)
        .Field("cars", &Sample::cars)
        .Field("target", &Sample::target)
        .Method("Add", &Sample::Add)
        .Method("Total", &Sample::Total);
  }
  int count = 0;
  float speed = 0.f;
  bool flag = false;
  std::string title;
  Scheme scheme = Scheme::Touch;
  Color tint;
  std::vector<CarRecord> cars;
  Ref<Sample> target;
  void Add(int n, float f) {
    count += n;
    speed += f;
  }
  // Doubling sets the result apart from the field: after adding 2 the call must give 4.
  int Total() const { return count * 2; }
};

TEST(Reflection, FieldsReadAndWriteByDesignerName) {
  Sample s;
  struct Case {
    const char* field;
    Value value;
  };
  const Case cases[] = {
      {"count", Value(41)},
      {"count", Value(-1)},
      {"speed", Value(2.5)},
      {"flag", Value(true)},
      {"title", Value("ISTANBUL")},
      {"scheme", Value(2)},
      {"tint", Value(Value::List{Value(30), Value(100), Value(210), Value(255)})},
      {"cars", Value(Value::List{Value(Value::Record{{"name", Value("Duke")},
                                                     {"price", Value(900)},
                                                     {"stats", Value(Value::List{Value(1.5)})}})})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetField(s, c.field, c.value), std::nullopt) << c.field;
    EXPECT_EQ(GetField(s, c.field), c.value) << c.field;
  }
  // Checks the C++ members themselves, since a round trip through Value alone could hide a wrong
  // conversion.
  EXPECT_EQ(s.scheme, Scheme::Wheel);
  EXPECT_EQ(s.cars.at(0).price, 900);
}

TEST(Reflection, ValuesThatDoNotFitLeaveTheFieldAlone) {
  Sample s;
  s.count = 5;
  // Besides wrong types, 2.5 would lose its fraction in an int, and 1 << 40 fits 64 bits but not
  // the field.
  const std::pair<const char*, Value> bad[] = {
      {"count", Value("five")},
      {"count", Value(2.5)},
      {"count", Value(std::int64_t{1} << 40)},
      {"flag", Value(1)},
      {"title", Value(3)},
      {"tint", Value(Value::List{Value(300), Value(0), Value(0)})},
      {"cars", Value(Value::List{Value(Value::Record{{"nope", Value(1)}})})},
      {"missing", Value(1)},
  };
  for (const auto& [field, value] : bad)
    EXPECT_NE(SetField(s, field, value), std::nullopt) << field;
  EXPECT_EQ(s.count, 5);
  EXPECT_TRUE(s.cars.empty());
}

TEST(Reflection, OperationsCheckTheirArgumentsAndReturnResults) {
  Sample s;
  EXPECT_TRUE(CallMethod(s, "Add", {Value(2), Value(0.5)}).ok);
  EXPECT_EQ(s.count, 2);
  const CallResult total = CallMethod(s, "Total", {});
  ASSERT_TRUE(total.ok);
  EXPECT_EQ(total.result, Value(4));
  EXPECT_FALSE(CallMethod(s, "Add", {Value(2)}).ok);
  EXPECT_FALSE(CallMethod(s, "Add", {Value("x"), Value(1)}).ok);
  EXPECT_FALSE(CallMethod(s, "Nope", {}).ok);
  // Still 2, so the call refused for a missing argument added nothing.
  EXPECT_EQ(s.count, 2);
}

}  // namespace
}  // namespace tdk::test
