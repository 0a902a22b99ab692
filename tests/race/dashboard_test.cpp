// The driving canvas's dashboard over the vehicle kit's dashboard inputs: the speed message,
// the read-outs in either unit, the gear letters, the lamps, the replay status, the display
// types, and what happens when the inputs, the read-outs or the player's car are missing.

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/kit.h"
#include "race/VHK_UIDashboardDisplay.h"
#include "tests/support/headless_world.h"

namespace tdk::test {
namespace {

using Display = VHK_UIDashboardDisplay;

// White is what the ABS and headlight lamps show while off; the rev, heat and fuel lamps rest on
// the dark red of kWarningOff instead, so the two kinds of "off" cannot be mixed up.
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kYellow{255, 235, 4, 255};
constexpr Color kWarningOff{26, 0, 0, 255};
constexpr Color kLit{255, 128, 0, 255};
// Half of kLit in each colour channel, rounded: 255 becomes 128 and 128 becomes 64, with alpha
// left full.
constexpr Color kDim{128, 64, 0, 255};

// The driving canvas with its read-outs, lamps, groups and the speed message; a player car
// whose body the test holds (kinematic, as a replay holds it), so the dashboard values it
// carries are the ones the test writes, as a drivetrain would.
class Dashboard : public HeadlessWorld {
 protected:
  // Registers three variants of one canvas: RACE is complete, BARE lacks the read-outs, lamps and
  // groups, and NOINPUTS lacks the dashboard inputs. Build is static, so the scene builders need
  // nothing from the fixture object.
  Dashboard() : HeadlessWorld("dashboard") {
    scenes.Add("RACE", [](Scene& s) { Build(s, true, true); });
    scenes.Add("BARE", [](Scene& s) { Build(s, true, false); });
    scenes.Add("NOINPUTS", [](Scene& s) { Build(s, false, true); });
  }

  static void Build(Scene& s, bool withInputs, bool withReadouts) {
    GameObject& car = s.CreateObject("Car");
    car.SetTag("PlayerCar");
    car.AddComponent<Rigidbody>().isKinematic = true;
    car.AddComponent<kit::Vehicle>();

    GameObject& vhk = s.CreateObject("VHK_Canvas");
    vhk.SetLayer(GameObject::kUiLayer);
    vhk.AddComponent<ui::Canvas>();
    if (withInputs) vhk.AddComponent<kit::DashboardInputs>();
    vhk.AddComponent<kit::ReplayRecorder>();
    auto& display = vhk.AddComponent<Display>();
    GameObject& wow = vhk.CreateChild("Wow");
    // The message starts hidden, so seeing it later proves that the display switched it on.
    wow.SetActive(false);
    display.wowtext = &wow;
    // BARE ends here: the display has its message object but is given no labels, lamps or groups.
    if (!withReadouts) return;
    // These helpers create a named child and return its component, so the child names double as
    // the paths that Tint, Label and Shown look up.
    auto text = [&](const char* name) { return &vhk.CreateChild(name).AddComponent<ui::Text>(); };
    auto lamp = [&](const char* name) { return &vhk.CreateChild(name).AddComponent<ui::Image>(); };
    display.RPMLabel = text("RPM");
    display.KMHLabel = text("KMH");
    display.GearLabel = text("Gear");
    display.recordingLabel = text("Recording");
    display.ABS = lamp("ABS");
    display.ESP = lamp("ESP");
    display.Park = lamp("Park");
    display.Headlights = lamp("Headlights");
    display.leftIndicator = lamp("Left");
    display.rightIndicator = lamp("Right");
    display.heatIndicator = lamp("Heat");
    display.fuelIndicator = lamp("Fuel");
    display.rpmIndicator = lamp("Rev");
    display.topButtons = &vhk.CreateChild("Top");
    display.controllerButtons = &vhk.CreateChild("Controls");
    display.gauges = &vhk.CreateChild("Gauges");
    display.customizationMenu = &vhk.CreateChild("Customize");
  }

  // Looked up afresh on each call, so it still finds the right component after a scene reload or a
  // new engine. A reference kept across either would not.
  Display& Dash() { return Get<Display>("VHK_Canvas"); }
  // Returns the live values inside the vehicle, so tests can write to them directly. It needs the
  // Car object to exist and cannot be used once a test has destroyed it.
  kit::DashboardValues& Car() { return Get<kit::Vehicle>("Car").dashboard; }
  Color Tint(std::string_view lamp) {
    return Get<ui::Image>("VHK_Canvas/" + std::string(lamp)).color;
  }
  std::string Label(std::string_view name) { return Text("VHK_Canvas/" + std::string(name)); }
  // Registers the fixture's own settings object as the service. Call it after CreateEngine, since
  // the service belongs to that engine, and before the scene is loaded, so that the display finds
  // the unit from its first frame.
  void UseUnit(kit::SpeedUnit unit) {
    kitSettings.units = unit;
    engine->SetService<kit::KitSettings>(&kitSettings);
  }

  kit::KitSettings kitSettings;
};

// Frames here run at 30 a second, as 147 frames make 4.9 s. The six frames after that reach 5.1 s,
// which puts the two checks on either side of the five-second limit.
TEST_F(Dashboard, TheSpeedMessageShowsOnceAScene_FromTheFirstFrameAt240_ForFiveSeconds) {
  Start("RACE", 2);
  Car().speedKmh = 239.9f;
  Frames(30);
  EXPECT_FALSE(Shown("VHK_Canvas/Wow"));
  Car().speedKmh = 240.f;
  Frames(1);  // seen late in this frame; the message waits for the next
  EXPECT_FALSE(Shown("VHK_Canvas/Wow"));
  Frames(1);
  EXPECT_TRUE(Shown("VHK_Canvas/Wow"));
  Car().speedKmh = 90.f;  // slowing down does not cut it short
  Frames(147);            // 4.9 s since it showed
  EXPECT_TRUE(Shown("VHK_Canvas/Wow"));
  // wowbool is still false while the message is up and turns true once it has gone. From then on
  // it marks the message as used up for this scene.
  EXPECT_FALSE(Dash().wowbool);
  Frames(6);
  EXPECT_FALSE(Shown("VHK_Canvas/Wow"));
  EXPECT_TRUE(Dash().wowbool);
  Car().speedKmh = 260.f;
  // Two seconds at 260, far more than the two frames the message needs, show that it does not come
  // back.
  Frames(60);
  EXPECT_FALSE(Shown("VHK_Canvas/Wow"));

  // A new scene load starts over.
  engine->LoadScene("RACE");
  Frames(2);
  // The flag belongs to the scene's display component, so the reload brings a new one with the
  // flag cleared.
  EXPECT_FALSE(Dash().wowbool);
  Car().speedKmh = 240.f;
  Frames(2);
  EXPECT_TRUE(Shown("VHK_Canvas/Wow"));
}

// The mph figures fit a factor of 0.62: 239 gives 148.18 and reads 148, while 240 gives 148.8 and
// reads 149. The message has to trip at 240 km/h even though the label then shows only 149.
TEST_F(Dashboard, SpeedReadsInTheChosenUnitWhileTheMessageKeepsToKmh) {
  struct Case {
    kit::SpeedUnit unit;
    float kmh;
    const char* label;
    bool message;
  };
  const Case cases[] = {
      {kit::SpeedUnit::Kmh, 100.f, "100\nKMH", false},
      {kit::SpeedUnit::Mph, 100.f, "62\nMPH", false},
      {kit::SpeedUnit::Mph, 239.f, "148\nMPH", false},
      {kit::SpeedUnit::Mph, 240.f, "149\nMPH", true},
      {kit::SpeedUnit::Kmh, 99.5f, "100\nKMH", false},  // halves round up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new engine for each case lets the unit be registered before the load, and leaves no
    // message over from the case before.
    CreateEngine();
    UseUnit(c.unit);
    engine->LoadScene("RACE");
    Frames(2);
    Car().speedKmh = c.kmh;
    // Two frames are needed because the message appears one frame after the speed is seen.
    Frames(2);
    EXPECT_EQ(Label("KMH"), c.label);
    EXPECT_EQ(Shown("VHK_Canvas/Wow"), c.message);
  }
}

TEST_F(Dashboard, GearReadsItsNumberReverseOrNeutral) {
  struct Case {
    float gear;
    bool neutral;
    bool changing;
    int direction;
    const char* label;
  };
  // Gears count from zero, so gear 0 reads "1" and gear 3 reads "4". Neutral or a change in
  // progress outranks the rest: the last case is in reverse and neutral at once and still reads
  // "N".
  const Case cases[] = {{0.f, false, false, 1, "1"},  {3.f, false, false, 1, "4"},
                        {0.f, false, false, -1, "R"}, {2.f, false, true, 1, "N"},
                        {0.f, true, false, 1, "N"},   {1.f, true, false, -1, "N"}};
  Start("RACE", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Car().gear = c.gear;
    Car().neutral = c.neutral;
    Car().changingGear = c.changing;
    Car().direction = c.direction;
    Frames(1);
    EXPECT_EQ(Label("Gear"), c.label);
  }
  // The fraction is dropped from the label, so 3456.4 reads as a whole number.
  Car().rpm = 3456.4f;
  Frames(1);
  EXPECT_EQ(Label("RPM"), "3456");
}

TEST_F(Dashboard, WarningLampsLightAtTheirThresholds) {
  struct Case {
    const char* name;
    float rpm, maxRpm, heat, fuel;
    Color rev, hot, empty;
  };
  // The rev lamp lights 500 below the car's own maximum: 6500 of 7000, and 4500 of 5000, which a
  // fixed limit of 6500 would miss. Heat lights at 100 itself, but fuel only below 10, so exactly
  // 10 stays dark.
  const Case cases[] = {
      {"quiet", 6499.f, 7000.f, 99.9f, 10.f, kWarningOff, kWarningOff, kWarningOff},
      {"at the warnings", 6500.f, 7000.f, 100.f, 9.9f, kRed, kRed, kRed},
      {"lower limit", 4500.f, 5000.f, 20.f, 50.f, kRed, kWarningOff, kWarningOff},
  };
  Start("RACE", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Car().rpm = c.rpm;
    Car().maxRpm = c.maxRpm;
    Car().engineHeat = c.heat;
    Car().fuel = c.fuel;
    Frames(1);
    EXPECT_EQ(Tint("Rev"), c.rev);
    EXPECT_EQ(Tint("Heat"), c.hot);
    EXPECT_EQ(Tint("Fuel"), c.empty);
  }
}

TEST_F(Dashboard, BrakeLightAndIndicatorLampsFollowTheirFlags) {
  Start("RACE", 2);
  // The resting colours are checked first, so the yellow and green below are real changes.
  EXPECT_EQ(Tint("ABS"), kWhite);
  EXPECT_EQ(Tint("Headlights"), kWhite);
  Car().abs = true;
  Car().esp = true;
  Car().parkingBrake = true;
  Car().headlights = true;
  Frames(1);
  EXPECT_EQ(Tint("ABS"), kYellow);
  EXPECT_EQ(Tint("ESP"), kYellow);
  EXPECT_EQ(Tint("Park"), kRed);
  EXPECT_EQ(Tint("Headlights"), kGreen);

  struct Case {
    kit::IndicatorState state;
    Color left, right;
  };
  // Going from Right straight to Left makes the display dim one lamp and light the other in the
  // same frame.
  const Case cases[] = {{kit::IndicatorState::Off, kDim, kDim},
                        {kit::IndicatorState::Right, kDim, kLit},
                        {kit::IndicatorState::Left, kLit, kDim},
                        {kit::IndicatorState::All, kLit, kLit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    Car().indicators = c.state;
    Frames(1);
    EXPECT_EQ(Tint("Left"), c.left);
    EXPECT_EQ(Tint("Right"), c.right);
  }
}

TEST_F(Dashboard, TheReplayLabelShowsRecordingOrPlayingAndHidesInNeutral) {
  Start("RACE", 2);
  auto& recorder = Get<kit::ReplayRecorder>("VHK_Canvas");
  // The label is read through a reference, so its text and colour can still be checked while its
  // object is hidden.
  const ui::Text& label = Get<ui::Text>("VHK_Canvas/Recording");
  EXPECT_FALSE(Shown("VHK_Canvas/Recording"));
  recorder.ToggleRecording();
  Frames(1);
  EXPECT_TRUE(Shown("VHK_Canvas/Recording"));
  EXPECT_EQ(label.text, "Recording");
  EXPECT_EQ(label.color, kRed);
  // Recording is switched off before playback is switched on, so the recorder passes through
  // neutral and only one mode is active.
  recorder.ToggleRecording();
  recorder.TogglePlayback();
  Frames(1);
  EXPECT_EQ(label.text, "Playing");
  EXPECT_EQ(label.color, kGreen);
  recorder.TogglePlayback();
  Frames(1);
  EXPECT_FALSE(Shown("VHK_Canvas/Recording"));
  // The text is cleared as well as hidden, so no old status is left in the label.
  EXPECT_EQ(label.text, "");
}

TEST_F(Dashboard, DisplayTypesSwitchTheControlGroupsOnTheNextFrame) {
  struct Case {
    int type;
    bool top, controls, gauges, customize;
  };
  // The order matters, since each case starts from the groups the last one left. Type 7 comes
  // right after type 2 and must keep its result, with the top buttons alone showing.
  const Case cases[] = {{3, false, false, false, false},  // Off
                        {0, true, true, true, false},     // Full
                        {1, false, false, false, true},   // Customization
                        {2, true, false, false, false},   // TopButtonsOnly
                        {7, true, false, false, false}};  // not a type: left as they were
  Start("RACE", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Calling by name with a plain number lets the test pass 7, which has no DisplayType of its
    // own. The call itself must still succeed.
    ASSERT_TRUE(CallMethod(Dash(), "SetDisplayType", {Value(c.type)}).ok);
    Frames(1);
    EXPECT_EQ(Shown("VHK_Canvas/Top"), c.top);
    EXPECT_EQ(Shown("VHK_Canvas/Controls"), c.controls);
    EXPECT_EQ(Shown("VHK_Canvas/Gauges"), c.gauges);
    EXPECT_EQ(Shown("VHK_Canvas/Customize"), c.customize);
  }
  // Top buttons only needs all four groups: with one missing nothing switches.
  Dash().SetDisplayType(Display::DisplayType::Off);
  // This frame applies Off while all four groups are present. Top is therefore hidden beforehand,
  // and a partial switch to TopButtonsOnly would show it.
  Frames(1);
  Dash().customizationMenu = nullptr;
  Dash().SetDisplayType(Display::DisplayType::TopButtonsOnly);
  Frames(1);
  EXPECT_FALSE(Shown("VHK_Canvas/Top"));
}

TEST_F(Dashboard, WithoutInputsTheDashboardSwitchesItselfOffAndShowsNothing) {
  Start("NOINPUTS", 2);
  EXPECT_FALSE(Dash().Enabled());
  EXPECT_FALSE(Dash().inputs);
  Dash().SetEnabled(true);  // switched back on, it still has nothing to show
  Car().speedKmh = 250.f;
  Car().rpm = 5000.f;
  // Three frames at 250 km/h would be enough for the message to appear if the inputs were there.
  Frames(3);
  EXPECT_EQ(Label("RPM"), "");
  EXPECT_FALSE(Shown("VHK_Canvas/Wow"));
}

TEST_F(Dashboard, WithoutReadoutsTheMessageStillRuns) {
  Start("BARE", 2);
  Car().speedKmh = 250.f;
  Car().indicators = kit::IndicatorState::All;
  // Lit indicators and a display type are requested although no lamps or groups exist, so the
  // frames below also cover those updates with nothing to write to.
  Dash().SetDisplayType(Display::DisplayType::TopButtonsOnly);
  Frames(2);
  EXPECT_TRUE(Shown("VHK_Canvas/Wow"));
}

TEST_F(Dashboard, WithoutAPlayerCarTheReadoutsHoldAndTheMessageReadsTheInputs) {
  Start("RACE", 2);
  Car().rpm = 4000.f;
  Car().speedKmh = 120.f;
  Frames(1);
  ASSERT_EQ(Label("RPM"), "4000");
  // Car() has nothing to return from here on, so the test writes its values into the inputs
  // instead.
  engine->Destroy(Object("Car"));
  Frames(1);
  auto& inputs = Get<kit::DashboardInputs>("VHK_Canvas");
  EXPECT_FALSE(inputs.vehicle);
  inputs.values.rpm = 6000.f;
  inputs.values.speedKmh = 245.f;
  Frames(2);
  // The labels keep the car's last 4000 and 120 rather than the 6000 and 245 written to the
  // inputs, while the message does react to the 245.
  EXPECT_EQ(Label("RPM"), "4000");
  EXPECT_EQ(Label("KMH"), "120\nKMH");
  EXPECT_TRUE(Shown("VHK_Canvas/Wow"));

  // The inputs themselves gone: the dashboard keeps quiet.
  engine->Destroy(inputs);
  // The local reference to the inputs must not be used after the Destroy above; only the labels
  // are checked now.
  Frames(2);
  EXPECT_EQ(Label("RPM"), "4000");
}

TEST_F(Dashboard, SettingsAreFetchedOnceAndCached) {
  CreateEngine();
  UseUnit(kit::SpeedUnit::Mph);
  engine->LoadScene("RACE");
  Frames(3);
  // Compares addresses, so the display must hold the registered object itself and not a copy of
  // it.
  EXPECT_EQ(Dash().VHKSettingsInstance, &kitSettings);
  const std::optional<Value> cached = GetField(Dash(), "VHKSettingsInstance");
  ASSERT_TRUE(cached);
  // Read by field name, the settings come back as a record whose unit is a number, with Mph as 1.
  EXPECT_EQ(*cached, Value(Value::Record{{"units", Value(1)}}));
  // Dropping the cache from outside fetches the settings again on the next use.
  EXPECT_FALSE(SetField(Dash(), "VHKSettingsInstance", Value()));
  Frames(1);
  EXPECT_EQ(Dash().VHKSettingsInstance, &kitSettings);
}

}  // namespace
}  // namespace tdk::test
