/*
 * Drives canvas widgets by direct calls and by queued touches, text, keys and wheel steps, then
 * checks what they report. Widgets carry bindings that name a Panel operation, and Panel appends
 * one line per call to a list, so a single comparison covers which operations ran, in what order
 * and with what argument. The fixture builds and starts the scene before each test and fixes the
 * screen size that the tap arithmetic relies on. Queued input takes effect only once frames are
 * run, so checks come after them.
 */
#include "platform/engine/ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/world_fixture.h"

namespace tdk::test {
namespace {

using ::testing::ElementsAre;

// Stands in for a menu: operations bound to the widgets.
class Panel : public Behaviour<Panel> {
 public:
  static constexpr std::string_view kTypeName = "Panel";
  static void Bind(Binder<Panel>& b) {
    // The bindings in the fixture find operations by these strings, so a name changed here must
    // change there too; the compiler will not notice a mismatch.
    b.Method("Girdi", &Panel::Girdi)
        .Method("Stage", &Panel::Stage)
        .Method("Volume", &Panel::Volume)
        .Method("Effects", &Panel::Effects)
        .Method("Named", &Panel::Named);
  }
  void Girdi(int map) { calls.push_back("Girdi " + std::to_string(map)); }
  // Reads which control is being pressed, as stage buttons named "1".."20" need.
  void Stage() { calls.push_back("Stage " + engine().ui().CurrentSelected()->Name()); }
  // Hundredths, cut to a whole number: 0.25 is recorded as "Volume 25" and 1 as "Volume 100".
  void Volume(float v) { calls.push_back("Volume " + std::to_string(static_cast<int>(v * 100))); }
  void Effects(bool on) { calls.push_back(on ? "Effects on" : "Effects off"); }
  void Named(std::string text) { calls.push_back("Named " + text); }
  std::vector<std::string> calls;
};

// The pointers below are filled in by the scene builder and point at components of the running
// scene, so they are usable only once SetUp has run.
class Interface : public World {
 protected:
  void SetUp() override {
    AddScene("MENU", [this](Scene& s) {
      GameObject& canvasObject = s.CreateObject("Canvas");
      canvasObject.SetLayer(GameObject::kUiLayer);
      canvasObject.AddComponent<ui::Canvas>();
      // Added before the widgets because every binding stores this pointer.
      panel = &canvasObject.AddComponent<Panel>();
      // The Value in a binding is a constant argument: pressing this button records "Girdi 3".
      map = &AddButton(canvasObject, "Next", {0, 0}, {ui::Binding{panel, "Girdi", Value(3)}});
      stage = &AddButton(canvasObject, "7", {0, 200}, {ui::Binding{panel, "Stage", Value()}});
      // A panel drawn over the "7" button swallows touches there.
      GameObject& cover = canvasObject.CreateChild("Cover");
      cover.SetLayer(GameObject::kUiLayer);
      cover.AddComponent<ui::RectTransform>().sizeDelta = {100, 100};
      cover.GetComponent<ui::RectTransform>()->anchoredPosition = {300, 0};
      cover.AddComponent<ui::Image>();
      slider = &canvasObject.CreateChild("Music").AddComponent<ui::Slider>();
      // With an empty Value the widget's own new value is passed on, so setting 0.25 reaches
      // Volume as 0.25. The toggle and the input box are bound the same way.
      slider->onValueChanged = {ui::Binding{panel, "Volume", Value()}};
      toggle = &canvasObject.CreateChild("Blur").AddComponent<ui::Toggle>();
      toggle->onValueChanged = {ui::Binding{panel, "Effects", Value()}};
      input = &canvasObject.CreateChild("Name").AddComponent<ui::InputField>();
      input->characterLimit = 5;
      input->onEndEdit = {ui::Binding{panel, "Named", Value()}};
    });
    Start("MENU");
    // At this size one canvas unit is one pixel, which lets Tap convert by adding an offset alone.
    engine->screen().SetResolution(720, 1280, false);
  }

  // Gives each button the same 200 by 80 rect, so tests can pick points inside it, and returns the
  // component so the fixture can keep its address.
  ui::Button& AddButton(GameObject& parent, std::string name, Vec2 at,
                        std::vector<ui::Binding> bindings) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.SetLayer(GameObject::kUiLayer);
    auto& rect = o.AddComponent<ui::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = {200, 80};
    o.AddComponent<ui::Image>();
    auto& button = o.AddComponent<ui::Button>();
    button.onClick = std::move(bindings);
    return button;
  }

  // A tap at canvas point p (the screen matches the reference canvas here).
  void Tap(Vec2 p) {
    // Canvas points count from the middle of the screen, so half of 720 by 1280 is added: {0, 200}
    // becomes {360, 840}.
    const Vec2 screen{p.x + 360.f, p.y + 640.f};
    engine->input().QueueTouch(0, screen, TouchPhase::Began);
    engine->input().QueueTouch(0, screen, TouchPhase::Ended);
    // Two frames for the two queued phases, press and release.
    Frames(2);
  }

  Panel* panel = nullptr;
  ui::Button* map = nullptr;
  ui::Button* stage = nullptr;
  ui::Slider* slider = nullptr;
  ui::Toggle* toggle = nullptr;
  ui::InputField* input = nullptr;
};

TEST_F(Interface, PressRunsBindingsWithTheirConstantAndExposesThePressedControl) {
  EXPECT_TRUE(map->Press());
  EXPECT_TRUE(stage->Press());
  // The 7 is the pressed object's name, which Stage reads from the current selection during the
  // press.
  EXPECT_THAT(panel->calls, ElementsAre("Girdi 3", "Stage 7"));
}

// Each obstacle is lifted before the next is set, so every refusal has a single cause: not
// interactable, then inactive, then disabled.
TEST_F(Interface, HiddenOrNonInteractableButtonsDoNothing) {
  map->interactable = false;
  EXPECT_FALSE(map->Press());
  map->interactable = true;
  map->gameObject().SetActive(false);
  EXPECT_FALSE(map->Press());
  map->gameObject().SetActive(true);
  map->SetEnabled(false);
  EXPECT_FALSE(map->Press());
  EXPECT_TRUE(panel->calls.empty());
}

TEST_F(Interface, TouchesHitTheTopmostWidgetUnderThePoint) {
  Tap({10, 10});
  Tap({0, 210});
  Tap({300, 0});   // the cover: an image, no button
  Tap({-500, 0});  // nothing there
  EXPECT_THAT(panel->calls, ElementsAre("Girdi 3", "Stage 7"));
  // Raycast takes screen pixels: {660, 640} is canvas point {300, 0}, the middle of the cover.
  EXPECT_EQ(engine->ui().Raycast(*engine, {660, 640})->Name(), "Cover");
  engine->FindByPath("Canvas")->GetComponent<ui::Canvas>()->SetEnabled(false);
  Tap({10, 10});
  EXPECT_EQ(panel->calls.size(), 2u) << "a disabled canvas takes no touches";
}

TEST_F(Interface, ReleasingOffTheButtonIsNoClick) {
  // Queued by hand because Tap releases where it pressed. The press at the screen's middle is on
  // Next, the release in a corner.
  engine->input().QueueTouch(0, {360, 640}, TouchPhase::Began);
  engine->input().QueueTouch(0, {0, 0}, TouchPhase::Ended);
  Frames(2);
  EXPECT_TRUE(panel->calls.empty());
}

TEST_F(Interface, SliderToggleAndInputReportChangesOnly) {
  // Of the two equal calls only the first is reported. The later 7 is held at 1 and so arrives as
  // 100.
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);
  slider->SetValue(7.f);  // clamped to the top
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  input->TypeAndSubmit("Alexander");
  EXPECT_THAT(panel->calls, ElementsAre("Volume 25", "Volume 100", "Effects on", "Named Alexa"));
  EXPECT_EQ(input->text, "Alexa");
  // Five letters are kept although "Çağrı" takes eight bytes in UTF-8.
  input->TypeAndSubmit("ÇağrıÖz");
  EXPECT_EQ(input->text, "Çağrı") << "the limit counts characters, not bytes";
}

TEST_F(Interface, TypingGoesIntoTheBoxAClickFocusedUntilEnterOrAClickElsewhere) {
  GameObject& plate = engine->FindByPath("Canvas")->CreateChild("Plate");
  plate.SetLayer(GameObject::kUiLayer);
  plate.AddComponent<ui::RectTransform>().anchoredPosition = {0, -300};
  plate.GetComponent<ui::RectTransform>()->sizeDelta = {300, 80};
  plate.AddComponent<ui::Image>();
  auto& field = plate.AddComponent<ui::InputField>();
  field.characterLimit = 8;
  field.onValueChanged = {ui::Binding{panel, "Named", Value()}};
  // The constant 8 marks the end of an edit, apart from the 3 that the Next button sends.
  field.onEndEdit = {ui::Binding{panel, "Girdi", Value(8)}};
  auto type = [&](std::string_view keys) {
    engine->input().QueueText(keys);
    Frames(1);
  };

  type("ignored");
  EXPECT_EQ(field.text, "") << "nothing takes keys before a click";
  Tap({0, -300});
  // An ASSERT, since all the typing below depends on this box having the focus.
  ASSERT_EQ(engine->ui().Editing(), &field);
  struct Keys {
    const char* typed;
    const char* text;
  };
  // The steps build on one another: each expected text is the starting text of the next row, so
  // their order cannot change.
  const Keys steps[] = {
      {"Duke", "Duke"},
      {"\b\b", "Du"},
      {"ğşıİ", "Duğşıİ"},
      {"\b", "Duğşı"},              // one letter of two bytes
      {"éèxyz", "Duğşıéèx"},        // held at eight letters
      {"\x01\x7f", "Duğşıéèx"},     // no control characters
      {"\b\bÖ\nafter", "DuğşıéÖ"},  // Enter ends the edit: the rest goes nowhere
  };
  for (const Keys& k : steps) {
    type(k.typed);
    EXPECT_EQ(field.text, k.text) << k.typed;
  }
  EXPECT_EQ(engine->ui().Editing(), nullptr);
  // One report for each batch of keys that changed the text, not one per key: two backspaces give
  // just "Named Du". The control characters change nothing and add no line.
  EXPECT_THAT(panel->calls, ElementsAre("Named Duke", "Named Du", "Named Duğşıİ", "Named Duğşı",
                                        "Named Duğşıéèx", "Named DuğşıéÖ", "Girdi 8"));

  panel->calls.clear();
  Tap({0, -300});
  type("\b");
  Tap({0, 0});  // the Next button: the edit ends before its click runs
  EXPECT_THAT(panel->calls, ElementsAre("Named Duğşıé", "Girdi 8", "Girdi 3"));
  EXPECT_EQ(engine->ui().Editing(), nullptr);

  panel->calls.clear();
  Tap({0, -300});
  // Hidden after the click gave it focus but before any key arrives, so the edit has to be dropped
  // without calling onEndEdit.
  plate.SetActive(false);
  type("zz");
  EXPECT_EQ(engine->ui().Editing(), nullptr) << "a hidden box takes no keys";
  EXPECT_EQ(field.text, "Duğşıé");
  EXPECT_TRUE(panel->calls.empty()) << "and ends no edit on a screen that has gone";
}

TEST_F(Interface, DragsTheWheelAndKeysScrollAListsContent) {
  GameObject& canvas = *engine->FindByPath("Canvas");
  GameObject& list = canvas.CreateChild("List");
  list.SetLayer(GameObject::kUiLayer);
  auto& area = list.AddComponent<ui::RectTransform>();
  area.anchoredPosition = {0, -400};
  area.sizeDelta = {400, 200};
  auto& scroll = list.AddComponent<ui::ScrollRect>();
  GameObject& content = list.CreateChild("Content");
  content.SetLayer(GameObject::kUiLayer);
  auto& moved = content.AddComponent<ui::RectTransform>();
  // Ten times the list's height, so the content reaches far outside the visible area.
  moved.sizeDelta = {400, 2000};
  scroll.content = &moved;
  content.AddComponent<ui::Image>();  // the rows take the touches; the list scrolls
  // The middle of the list: canvas {0, -400} plus {360, 640}.
  const Vec2 onList{360, 240};
  const Vec2 offList{360, 1000};  // over content that scrolled out of view

  struct Case {
    const char* what;
    Vec2 pointer;
    float wheel;      // steps, 0 for a drag
    Vec2 drag;        // pixels from the pointer
    float expectY;    // content offset after
    const char* key;  // pressed instead, when set
  };
  // A wheel step or an arrow key moves 30 units, so two steps down give 60. A drag moves the
  // content by its vertical distance, and a page is the list's height of 200.
  const Case cases[] = {
      {"wheel up over the list", onList, 1.f, {}, -30.f, nullptr},
      {"two steps down", onList, -2.f, {}, 60.f, nullptr},
      {"wheel off the list", offList, 1.f, {}, 0.f, nullptr},
      {"drag up, sideways ignored", onList, 0.f, {50, 70}, 70.f, nullptr},
      {"drag starting off the list", offList, 0.f, {0, 70}, 0.f, nullptr},
      {"the up arrow: a step up", offList, 0.f, {}, -30.f, "UpArrow"},
      {"the down arrow: a step down", offList, 0.f, {}, 30.f, "DownArrow"},
      {"page down: the list's height", offList, 0.f, {}, 200.f, "PageDown"},
      {"page up", offList, 0.f, {}, -200.f, "PageUp"},
      {"another key moves nothing", offList, 0.f, {}, 0.f, "Space"},
  };
  for (const Case& c : cases) {
    // Back to zero, so each expected offset is the movement of that row alone.
    moved.anchoredPosition = {};
    if (c.key != nullptr) {
      engine->input().SetKey(c.key, true);
      Frames(1);
      // Released in a frame of its own, so the key is up again before the next row.
      engine->input().SetKey(c.key, false);
      Frames(1);
    } else if (c.wheel != 0.f) {
      // The wheel acts on the list under the pointer, so the pointer is placed first; the key rows
      // leave it where it is.
      engine->input().SetPointerPosition(c.pointer);
      engine->input().AddAxis("Mouse ScrollWheel", c.wheel);
      Frames(1);
    } else {
      engine->input().QueueTouch(0, c.pointer, TouchPhase::Began);
      engine->input().QueueTouch(0, c.pointer + c.drag, TouchPhase::Moved);
      engine->input().QueueTouch(0, c.pointer + c.drag, TouchPhase::Ended);
      // Three phases are queued, so three frames are run.
      Frames(3);
    }
    EXPECT_FLOAT_EQ(moved.anchoredPosition.y, c.expectY) << c.what;
    EXPECT_FLOAT_EQ(moved.anchoredPosition.x, 0.f) << c.what;
  }
  list.SetActive(false);
  moved.anchoredPosition = {};
  // The same key that moved the content by 30 above, so only hiding the list can account for the
  // zero.
  engine->input().SetKey("DownArrow", true);
  Frames(1);
  EXPECT_FLOAT_EQ(moved.anchoredPosition.y, 0.f) << "a hidden list does not scroll";
}

}  // namespace
}  // namespace tdk::test
