// The garage through its controls: browsing with wrap-around, the car on show, buying,
// selecting, painting, and ownership that outlives the visit and the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "garage_world.h"

namespace tdk::test {
namespace {

using GarageScreen = GarageWorld;

TEST_F(GarageScreen, OpensOnTheStoredCarWithTheChosenDriverInPortrait) {
  store->Set(keys::charint, 2);
  store->Set(keys::icar, 12);
  store->Set(keys::dollar, 777);
  // The engine starts in landscape, so the portrait check below proves that the garage turned the
  // screen. Open would not do here: it creates a new engine and would drop this setting.
  CreateEngine().screen().orientation = ScreenOrientation::LandscapeLeft;
  Visit();
  EXPECT_EQ(engine->screen().orientation, ScreenOrientation::Portrait);
  // Exactly one driver may show: with 2 stored, Driver2 is active and Driver0, Driver1 and Driver3
  // are hidden.
  for (int d = 0; d < 4; ++d) EXPECT_EQ(Shown("Drivers/Driver" + std::to_string(d)), d == 2);
  EXPECT_EQ(Garage().icar, 12);
  EXPECT_EQ(Garage().dollar, 777);
  ASSERT_NE(Showroom().Shown(), nullptr);
  EXPECT_EQ(Showroom().Shown()->Name(), "Car 12(Clone)");
  // The stand holds all 41 cars, of which one shows, plus the Body that the painting test reads.
  EXPECT_EQ(Showroom().gameObject().FindChild("Stand")->Children().size(), 41u + 1u);

  // The expected texts come from the authored catalogue that the fixture loads, so a change of a
  // car's figures needs no change here.
  const garageInfo& car = catalogue[12];
  EXPECT_EQ(Text("Canvas/CarName"), car.carName);
  EXPECT_EQ(Text("Canvas/CarNumber"), "#" + std::to_string(car.carNumber));
  EXPECT_EQ(Text("Canvas/MaxSpeed"), std::to_string(car.maxSpeed));
  EXPECT_EQ(Text("Canvas/Torque"), std::to_string(car.torque));
  EXPECT_EQ(Text("Canvas/Brake"), std::to_string(car.brake));
  EXPECT_EQ(Text("Canvas/Weight"), std::to_string(car.weight));
  EXPECT_EQ(Text("Canvas/TdPoint"), std::to_string(car.tdpoint));
  EXPECT_EQ(Text("Canvas/Class"), car.classABC);
  // The sliders hold the plain figures, the same numbers as the texts above, not fractions of a
  // maximum.
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/MaxSpeedSlider").value, static_cast<float>(car.maxSpeed));
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/TorqueSlider").value, static_cast<float>(car.torque));
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/BrakeSlider").value, static_cast<float>(car.brake));
  EXPECT_FLOAT_EQ(Get<ui::Slider>("Canvas/WeightSlider").value, static_cast<float>(car.weight));
  // Car 12 is for sale: only the buy button.
  EXPECT_TRUE(Shown("Canvas/Buy"));
  EXPECT_FALSE(Shown("Canvas/Select"));
  EXPECT_FALSE(Shown("Canvas/Paint"));
}

TEST_F(GarageScreen, TheShownCarTurnsSlowlyOnItsTurntable) {
  Open();
  GameObject& stand = *Showroom().gameObject().FindChild("Stand");
  // The stand may already have turned during the frames that Open ran, so the angle is measured
  // from here and not from rest.
  const Quat before = stand.transform().localRotation;
  Frames(60);  // two seconds: 100 physics steps of 0.05 degrees
  // 100 steps of 0.05 degrees make 5; the tolerance of 0.2 leaves room for four steps more or
  // fewer.
  EXPECT_NEAR(Quat::Angle(before, stand.transform().localRotation), 5.f, 0.2f);
  EXPECT_EQ(Showroom().Shown()->Parent(), &stand) << "the car turns with it";
}

TEST_F(GarageScreen, BrowsingWrapsAroundAndTheStoredIndexAndShowroomFollow) {
  struct Case {
    int from;
    const char* button;
    int to;
  };
  const Case cases[] = {
      {40, "Canvas/Right", 0},
      {0, "Canvas/Left", 40},
      {5, "Canvas/Right", 6},
      {5, "Canvas/Left", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
    // The garage takes its starting car from the store as it opens, so the index has to be written
    // before Open.
    store->Set(keys::icar, c.from);
    Open();
    Press(c.button);
    EXPECT_EQ(Garage().icar, c.to);
    EXPECT_EQ(store->Get(keys::icar), c.to);
    EXPECT_EQ(Showroom().current, c.to);
    EXPECT_EQ(Showroom().Shown()->Name(), "Car " + std::to_string(c.to) + "(Clone)");
    // Counts the active cars on the stand, leaving out the Body. It must come to one: if the car
    // browsed away from stayed active, the count would be 2.
    int shown = 0;
    for (const auto& car : Showroom().gameObject().FindChild("Stand")->Children())
      shown += car->ActiveSelf() && car->Name() != "Body" ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Text("Canvas/CarName"), catalogue[static_cast<std::size_t>(c.to)].carName);
  }
}

TEST_F(GarageScreen, PricesStarsAndClassShowAsAuthored) {
  struct Case {
    int car;
    const char* price;
    const char* lock;
    int stars;
  };
  // Car 38 has the first seven-digit price; 0 and 40 the fewest and the most stars.
  const Case cases[] = {
      {0, "$0", "0", 0},
      {9, "$10,500", "10,500", 2},
      {26, "$155,000", "155,000", 4},
      {38, "$1,040,500", "1,040,500", 5},
      {40, "$1,429,000", "1,429,000", 5},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE("car " + std::to_string(c.car));
    // Browse only presses the right button, so with the cases in rising order the way from car 0
    // to car 40 is 40 presses without a wrap.
    Browse(c.car);
    EXPECT_EQ(Text("Canvas/Price"), c.price);
    EXPECT_EQ(Text("Canvas/Buy/LockPrice"), c.lock);
    EXPECT_EQ(Garage().star, c.stars);
    // Stars fill from the first one up: with 2 stars, Star0 and Star1 show and Star2 to Star4 are
    // hidden.
    for (int s = 0; s < 5; ++s)
      EXPECT_EQ(Shown("Canvas/Stars/Star" + std::to_string(s)), s < c.stars);
  }
}

TEST_F(GarageScreen, ExactPriceBuysTheCarAndOneDollarShortChangesNothing) {
  const int price = catalogue[5].price;
  struct Case {
    int dollars;
    bool bought;
  };
  for (const Case c : {Case{price - 1, false}, Case{price, true}}) {
    SCOPED_TRACE(c.dollars);
    // Car 5 must start each pass unowned, so a save file from an earlier pass has to go. Removing
    // a file that is not there is no error.
    std::filesystem::remove(dir / "TorqueDukeData.json");
    store->Set(keys::dollar, c.dollars);
    store->Set(keys::icar, 5);
    Open();
    // Counted after Open, so that only events sent by the purchase itself make a difference.
    const std::size_t events = analytics.Events().size();
    Press("Canvas/Buy");
    EXPECT_EQ(store->Get(keys::dollar), c.bought ? 0 : c.dollars);
    EXPECT_EQ(Garage().dollar, store->Get(keys::dollar));
    EXPECT_EQ(Garage().gi[5].buyCar, c.bought ? 1 : 0);
    EXPECT_EQ(Shown("Canvas/shopPanel"), !c.bought);
    EXPECT_EQ(Shown("Canvas/BuyPanel"), c.bought);
    EXPECT_EQ(Shown("Canvas/Buy"), !c.bought);
    EXPECT_EQ(Shown("Canvas/Select"), c.bought);
    EXPECT_EQ(Shown("Canvas/Paint"), c.bought);
    EXPECT_EQ(Sent("BuyCar : 5", std::nullopt), c.bought);
    EXPECT_EQ(analytics.Events().size(), events + (c.bought ? 1u : 0u));
    // A refused purchase writes no ownership at all, hence nullopt for the car and not 0.
    EXPECT_EQ(Saved(5), c.bought ? std::optional<int>(1) : std::nullopt);
  }
}

TEST_F(GarageScreen, BoughtCarStaysOwnedOnTheNextVisitAndTheNextRun) {
  store->Set(keys::dollar, 1000000);
  store->Set(keys::icar, 20);
  Open();
  Press("Canvas/Buy");
  const int left = 1000000 - catalogue[20].price;
  ASSERT_EQ(store->Get(keys::dollar), left);

  // The run goes on but the garage scene is replaced, so on the next visit a new garage has to
  // find the car owned.
  ASSERT_TRUE(engine->LoadScene("MENU"));
  Frames(2);
  Visit();
  EXPECT_EQ(Garage().icar, 20);
  EXPECT_EQ(Garage().gi[20].buyCar, 1);
  EXPECT_TRUE(Shown("Canvas/Select"));

  Open();  // the game started again
  EXPECT_EQ(Garage().gi[20].buyCar, 1);
  // Loading gives back just what was owned: car 0 belongs to the player without a purchase, and
  // car 21, next to the bought one, is still for sale.
  EXPECT_EQ(Garage().gi[0].buyCar, 1);
  EXPECT_EQ(Garage().gi[21].buyCar, 0);
  EXPECT_FALSE(Shown("Canvas/Buy"));
  EXPECT_EQ(store->Get(keys::dollar), left);
}

TEST_F(GarageScreen, SelectingCarTwelveStoresItAndReturnsToTheMenu) {
  store->Set(keys::dollar, catalogue[12].price);
  store->Set(keys::icar, 12);
  Open();
  Press("Canvas/Buy");
  Press("Canvas/Select");
  EXPECT_EQ(store->Get(keys::selectCar), 12);
  EXPECT_EQ(Garage().selectCar, 12);
  EXPECT_TRUE(Sent("SelectCar : 12", std::nullopt));
  // A scene load takes effect at the end of a frame, so the name changes only after this one.
  Frames(1);
  EXPECT_EQ(SceneName(), "MENU");
}

TEST_F(GarageScreen, TheDriverCannotBuyAnOwnedCarTwiceOrSelectAnUnownedOne) {
  store->Set(keys::dollar, 500000);
  store->Set(keys::icar, 3);
  store->Set(keys::selectCar, 0);
  Open();
  Press("Canvas/Buy");
  const int after = store->Get(keys::dollar);
  ASSERT_EQ(after, 500000 - catalogue[3].price);
  // The buy button is hidden for an owned car, so the method is called by name to test its own
  // refusal. A second charge would show in the stored dollars.
  ASSERT_TRUE(CallMethod(Garage(), "BuyCar", {}).ok);
  EXPECT_EQ(store->Get(keys::dollar), after);

  Press("Canvas/Right");
  ASSERT_TRUE(CallMethod(Garage(), "Select", {}).ok);
  // Gives a scene load time to take effect, had Select asked for one; without this frame the scene
  // check below would pass either way.
  Frames(1);
  EXPECT_EQ(store->Get(keys::selectCar), 0);
  EXPECT_EQ(SceneName(), "GARAGE");
  EXPECT_FALSE(Sent("SelectCar : 4", std::nullopt));
}

TEST_F(GarageScreen, BackAndMenuBothLeaveForTheMenu) {
  for (const char* button : {"Canvas/Back", "Canvas/Menu"}) {
    SCOPED_TRACE(button);
    // Each button needs a run of its own, since the press before has left the garage.
    Open();
    Press(button);
    Frames(1);
    EXPECT_EQ(SceneName(), "MENU");
  }
}

TEST_F(GarageScreen, PaintButtonsPutTheirMaterialOnTheShowroomBody) {
  store->Set(keys::icar, 0);  // owned from the start: the paint button is shown
  Open();
  Press("Canvas/Paint");
  ASSERT_TRUE(Shown("Canvas/PaintPanel"));
  const char* paints[] = {"Red", "Green", "Blue", "Orange", "Purple", "White", "Black"};
  // This refers into the live scene, so it holds for the loop but not beyond the Visit below,
  // which replaces that scene.
  const auto& carmat = Get<carsMaterials>("Paint").carmat;
  ASSERT_EQ(carmat.size(), 7u);
  // The names stand in the order of carmat, 0 Red to 6 Black. Each press must replace the material
  // that the press before put on.
  for (int i = 6; i >= 0; --i) {
    SCOPED_TRACE(paints[i]);
    Press(std::string("Canvas/PaintPanel/") + paints[i]);
    const kit::Material& on = Get<kit::MeshRenderer>("Showroom/Stand/Body").material;
    EXPECT_EQ(on.name, paints[i]);
    EXPECT_EQ(on.color, carmat[static_cast<std::size_t>(i)].color);
  }
  // Not stored: the next visit starts unpainted.
  Visit();
  EXPECT_EQ(Get<kit::MeshRenderer>("Showroom/Stand/Body").material.name, "Factory");
}

TEST_F(GarageScreen, FailedSaveKeepsTheDollarsAndTheCarForSaleThenTheNextPurchaseSaves) {
  store->Set(keys::dollar, catalogue[2].price);
  store->Set(keys::icar, 2);
  Open();
  // The data folder stops taking the save file: a folder stands in its place. The dollars
  // went to the store with the file's new content and are taken back.
  const auto blocker = dir / "TorqueDukeData.json";
  std::filesystem::create_directory(blocker);
  Press("Canvas/Buy");
  EXPECT_EQ(store->Get(keys::dollar), catalogue[2].price);
  // Nothing may stay pending after the refusal, or the store would still hold a save for a
  // purchase that was taken back.
  EXPECT_TRUE(store->Pending().empty());
  EXPECT_EQ(Garage().gi[2].buyCar, 0);
  EXPECT_TRUE(Shown("Canvas/Buy"));
  EXPECT_FALSE(Shown("Canvas/BuyPanel"));
  EXPECT_FALSE(Sent("BuyCar : 2", std::nullopt));
  EXPECT_TRUE(log.Contains("SaveGame failed"));
  EXPECT_FALSE(files.Exists(AllSaveData::kFileName));

  // The same garage goes on from here, so the failed purchase must have left it able to buy again.
  // This call deletes a folder only while it is empty.
  std::filesystem::remove(blocker);
  Press("Canvas/Buy");
  EXPECT_EQ(store->Get(keys::dollar), 0);
  EXPECT_EQ(Saved(2), 1);
  EXPECT_TRUE(store->Pending().empty());
  Open();
  EXPECT_EQ(Garage().gi[2].buyCar, 1);
}

TEST_F(GarageScreen, DamagedStoredIndexesOpenOnTheFirstCarWithoutADriver) {
  // One past the last car (40), one below the first, and one far out of range.
  for (const int bad : {41, -1, 1000}) {
    SCOPED_TRACE(bad);
    store->Set(keys::icar, bad);
    store->Set(keys::charint, bad);
    Open();
    EXPECT_EQ(Garage().icar, 0);
    EXPECT_EQ(Showroom().current, 0);
    EXPECT_EQ(Text("Canvas/CarName"), catalogue[0].carName);
    for (int d = 0; d < 4; ++d) EXPECT_FALSE(Shown("Drivers/Driver" + std::to_string(d)));
    // One step right must lead to car 1. That shows the index itself went back to 0, and not only
    // the car on display.
    Press("Canvas/Right");
    EXPECT_EQ(Garage().icar, 1);
    EXPECT_EQ(Showroom().current, 1);
  }
}

TEST_F(GarageScreen, AssemblesWithoutErrors) {
  Open();
  for (const LogLine& line : log.Since(0)) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  // Indexes 0 to 40, the range that the browsing test wraps around.
  EXPECT_EQ(Garage().gi.size(), 41u);
}

}  // namespace
}  // namespace tdk::test
