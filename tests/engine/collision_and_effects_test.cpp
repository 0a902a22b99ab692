// Collisions delivered by hand (as a physics step will), the renderer's material and the
// particle effect's play count.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/particle_system.h"
#include "platform/engine/renderer.h"
#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<label>:<other>@<speed>" for every collision it sees.
class CollisionLog : public Behaviour<CollisionLog> {
 public:
  static constexpr std::string_view kTypeName = "CollisionLog";
  // Left empty: the component offers no fields or methods by name.
  static void Bind(Binder<CollisionLog>&) {}
  CollisionLog(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  void OnCollisionEnter(const Collision& c) override {
    // The cast drops the fraction, so 12.f is written as "12" and the expected strings stay short.
    journal_->push_back(label_ + ":" + c.other->Name() + "@" +
                        std::to_string(static_cast<int>(c.relativeSpeed)));
  }

 private:
  // Borrowed, not owned: the journal has to outlive the component.
  std::vector<std::string>* journal_;
  std::string label_;
};

class Effects : public World {
 protected:
  Effects() {
    AddScene("Yard", [this](Scene& s) {
      GameObject& car = s.CreateObject("Car");
      // Two logs on one object, so that the tests can see the order within it and switch one off
      // alone.
      car.AddComponent<CollisionLog>(&journal, "car");
      car.AddComponent<CollisionLog>(&journal, "car2");
      GameObject& wall = s.CreateObject("Wall");
      wall.AddComponent<CollisionLog>(&journal, "wall");
      s.CreateObject("Marking").AddComponent<Renderer>();
      s.CreateObject("Sparks").AddComponent<ParticleSystem>().duration = 0.5f;
    });
    Start("Yard");
  }
  // The path must name an object of the scene, because the result is dereferenced at once.
  GameObject& Object(std::string_view path) const { return *engine->FindByPath(path); }
};

TEST_F(Effects, CollisionReachesTheLiveComponentsOfBothSidesWithTheOtherSide) {
  // The first argument's components are told first, in the order they were added, then those of
  // the second.
  engine->DeliverCollision(Object("Car"), Object("Wall"), 12.f);
  EXPECT_THAT(journal, ElementsAre("car:Wall@12", "car2:Wall@12", "wall:Car@12"));

  journal.clear();
  // Index 1 is "car2". It falls silent while "car" on the same object still hears the collision.
  Object("Car").GetComponents<CollisionLog>()[1]->SetEnabled(false);
  engine->DeliverCollision(Object("Wall"), Object("Car"));
  EXPECT_THAT(journal, ElementsAre("wall:Car@0", "car:Wall@0"));

  journal.clear();
  Object("Wall").SetActive(false);
  // The inactive wall can still be found and passed in. It hears nothing itself, but the car is
  // told about it.
  engine->DeliverCollision(Object("Car"), Object("Wall"));
  EXPECT_THAT(journal, ElementsAre("car:Wall@0"));
}

TEST_F(Effects, MaterialKeepsAnOffsetPerNamedTexture) {
  auto& renderer = *Object("Marking").GetComponent<Renderer>();
  Material& m = renderer.material;
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vec2{0.f, 0.f})) << "no such texture yet";
  m.SetTextureOffset("_MainTex", {-0.25f, 0.f});
  m.SetTextureOffset("_BumpMap", {0.f, 0.5f});
  // A second offset for the same name replaces the first, which is why two textures are counted
  // below and not three.
  m.SetTextureOffset("_MainTex", {-0.5f, 0.f});
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vec2{-0.5f, 0.f}));
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), (Vec2{0.f, 0.5f}));
  EXPECT_EQ(m.textures.size(), 2u);
  // The driver and the scenes reach it by field name, as a record.
  ASSERT_FALSE(SetField(renderer, "material",
                        Value(Value::Record{{"name", Value("road")},
                                            {"color", Value(Value::List{10, 20, 30, 255})}})));
  // The record named only these two fields. The offset set earlier is still -0.5, so a record is
  // merged into the material and does not replace it.
  EXPECT_EQ(m.name, "road");
  EXPECT_EQ(m.color, (Color{10, 20, 30, 255}));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), (Vec2{-0.5f, 0.f})) << "textures kept";
}

TEST_F(Effects, ParticleEffectCountsPlaysAndEndsAfterItsDuration) {
  auto& sparks = *Object("Sparks").GetComponent<ParticleSystem>();
  EXPECT_FALSE(sparks.IsPlaying());
  // Once by name and once directly: both calls count, even though the second comes while the
  // effect is playing.
  ASSERT_TRUE(CallMethod(sparks, "Play", {}).ok);
  sparks.Play();
  EXPECT_EQ(*GetField(sparks, "playCount"), Value(2));
  EXPECT_TRUE(sparks.IsPlaying());
  engine->time().SetTimeScale(0.f);
  // Thirty frames are a full second, twice the duration, but at time scale 0 no game time passes.
  Frames(30);
  EXPECT_TRUE(sparks.IsPlaying()) << "a pause holds it";
  engine->time().SetTimeScale(1.f);
  Frames(16);  // 0.53 s of game time
  EXPECT_FALSE(sparks.IsPlaying());
  // Played again so that the effect is running when its object is switched off; the end then comes
  // from that and not from the duration.
  sparks.Play();
  sparks.gameObject().SetActive(false);
  EXPECT_FALSE(sparks.IsPlaying());
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace tdk::test
