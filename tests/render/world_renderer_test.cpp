// The world pass on a real GL context (Mesa's software one when there is no GPU): what it
// draws from the scene graph and what each screen pass does to the picture.

#include "platform/render/world_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "content/game_names.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/post_process_volume.h"
#include "platform/engine/renderer.h"
#include "platform/engine/ui.h"
#include "platform/engine/visual.h"
#include "platform/kit/kit.h"
#include "platform/render/frontend.h"

namespace tdk::render {
namespace {

// Brightness and the mid offsets below assume rows of kW pixels, so they fit only pictures drawn
// at this size; a test that draws at another size needs its own offsets.
constexpr int kW = 96, kH = 128;

// The scene key has to match the name SetUpTestSuite registers, "Stage", for the style and palette
// to be meant for the scene these tests load.
constexpr const char* kThemes = R"({
  "default": {"sky": [100, 150, 230], "ground": [90, 130, 80], "fogDensity": 0.002},
  "materials": {"pad": "pad"},
  "scenes": {"Stage": {"style": "towers", "palette": [[200, 200, 200]]}}
})";

using Picture = std::vector<std::uint8_t>;

// Mean absolute difference per byte, with the alpha bytes counted in the divisor. 0 means
// identical pictures. One channel of one pixel off by 200 in a 96 × 128 picture gives 200 / 49152,
// about 0.004, so small thresholds still stand for many changed pixels. Both pictures must have
// the same size, and must not be empty.
double Difference(const Picture& a, const Picture& b) {
  double total = 0;
  for (std::size_t i = 0; i < a.size(); ++i) total += std::abs(a[i] - b[i]);
  return total / static_cast<double>(a.size());
}

// Mean brightness of a square of `size` pixels at (x, y) from the top-left.
double Brightness(const Picture& p, int x, int y, int size) {
  // Nothing is clipped here: the caller keeps x + size within kW and y + size within kH.
  double sum = 0;
  for (int j = y; j < y + size; ++j)
    for (int i = x; i < x + size; ++i) {
      // Four bytes per pixel, rows from the top: (44, 60) starts at (60 * 96 + 44) * 4 = 23216.
      // The fourth byte, alpha, is left out of the sum, hence the 3 in the mean.
      const std::size_t at = (static_cast<std::size_t>(j) * kW + static_cast<std::size_t>(i)) * 4;
      sum += p[at] + p[at + 1] + p[at + 2];
    }
  return sum / (3.0 * size * size);
}

// The engine and the front end are shared by the suite, while the scene is loaded again before
// each test. Build then points camera, car and volume at the new objects, so a pointer taken
// before a load must not be used after it.
class WorldRendererTest : public ::testing::Test {
 protected:
  // One engine, window and context for the suite, kept to the end of the process: Mesa's
  // driver, once unloaded, would leave its memory unreachable for the leak check.
  static void SetUpTestSuite() {
    // The suite may be set up more than once in a process, as when the tests are repeated. An
    // earlier success or failure is then kept, rather than a second engine and window being made.
    if (frontend != nullptr || !skip.empty()) return;
    // The 0 keeps a driver already chosen in the environment. This has to come before the window
    // opens, because SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log = new Log;
    log->SetEcho(false);
    SceneRegistry scenes;
    scenes.Add("Stage", [](Scene& s) { Build(s); });
    engine = new Engine(*log, std::move(scenes));
    RegisterGameNames(*engine);
    std::string error;
    auto window = Window::Open({"test", kW, kH, true}, error);
    if (!window) {
      skip = "no OpenGL 3.3 context can be created here: " + error;
      return;
    }
    auto themes = ThemeBook::FromJson(*ParseJson(kThemes), error);
    // If the themes fail to parse, frontend stays null and the check below turns the error into
    // the skip message. On success release() gives up ownership, so the front end is never
    // destroyed.
    if (themes)
      frontend =
          Frontend::Open(*engine, std::move(window), std::move(*themes), {}, error).release();
    if (frontend == nullptr) {
      skip = "the front end does not build: " + error;
      return;
    }
    // An interface stand-in that changes when a test says so.
    frontend->AddOverlay([](int, int) { return std::exchange(overlayChanged, false); },
                         [](int, int) { ++overlayDraws; });
  }

  // GTEST_SKIP returns from SetUp, so the lines after it never touch a null front end, and the
  // test body does not run. The size is set again each time because the plate test draws at 160 ×
  // 96.
  void SetUp() override {
    if (frontend == nullptr) GTEST_SKIP() << skip;
    frontend->DrawOffscreen(kW, kH);
    engine->LoadScene("Stage");  // a fresh scene for each test
    engine->Frame(1.f / 30.f);
  }

  // The camera stands 7 behind the origin at height 2 and looks down by 10 degrees. Over the car
  // its line of sight has dropped 7 * tan(10°), about 1.2, to a height near 0.8, which puts the
  // body in the middle of the picture.
  static void Build(Scene& s) {
    GameObject& eye = s.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    eye.transform().localPosition = {0.f, 2.f, -7.f};
    eye.transform().localRotation = Quat::Euler({10.f, 0.f, 0.f});
    camera = &eye;
    GameObject& c = s.CreateObject("Car");
    c.AddComponent<kit::Vehicle>();
    auto& look = c.AddComponent<Visual>();
    look.shape = VisualShape::Car;
    look.color = {220, 20, 20, 255};
    car = &c;
    GameObject& p = s.CreateObject("PostProcess");
    volume = &p.AddComponent<PostProcessVolume>();
  }

  // Each call also moves the engine on by a thirtieth of a second, so a change made before it is
  // taken into that frame. Tests that read Stats() or Drew() call this first, as those tell of the
  // latest frame.
  static Picture Draw() {
    engine->Frame(1.f / 30.f);
    return frontend->ReadPixels();
  }
  // Sets the flags on the volume of the scene now loaded, so it must be called again after a load.
  // The volume's own enabled state is left as it is.
  static void Effects(bool ao, bool blur, bool vignette) {
    volume->ambientOcclusion.active = ao;
    volume->motionBlur.active = blur;
    volume->vignette.active = vignette;
  }

  static inline Log* log = nullptr;
  static inline Engine* engine = nullptr;
  static inline Frontend* frontend = nullptr;
  static inline std::string skip;
  static inline GameObject* camera = nullptr;
  static inline GameObject* car = nullptr;
  static inline PostProcessVolume* volume = nullptr;
  // Good for one frame: the overlay's check clears it as it reads it.
  static inline bool overlayChanged = false;
  // Never set back to zero, so a test compares the count before and after.
  static inline int overlayDraws = 0;
};

TEST_F(WorldRendererTest, DrawsTheCarInItsPaintWhereTheCameraLooks) {
  Effects(false, false, false);
  const Picture p = Draw();
  EXPECT_EQ(frontend->Stats().cars, 1);
  // The car is its shell, trim, lamps, four wheels and shadow; the still scenery adds its
  // patches.
  EXPECT_EQ(frontend->Stats().shapes, 0);
  EXPECT_EQ(frontend->Stats().shadows, 1);
  EXPECT_GT(frontend->Stats().sceneryChunks, 0);
  EXPECT_EQ(frontend->Stats().drawCalls, 8 + frontend->Stats().sceneryChunks);
  // All three effects are off, yet the volume itself is enabled, and that is enough for the post
  // stage to run.
  EXPECT_TRUE(frontend->Stats().post);
  // The middle of the picture is the car's red shell.
  const std::size_t mid = (static_cast<std::size_t>(kH) * 55 / 100 * kW + kW / 2) * 4;
  // mid is row 128 * 55 / 100 = 70, column 48, so byte (70 * 96 + 48) * 4 = 27072. Comparing
  // channels with each other tests the hue without fixing how brightly the shell is lit.
  EXPECT_GT(p[mid], 2 * p[mid + 1]);
  EXPECT_GT(p[mid], 2 * p[mid + 2]);
  car->GetComponent<Visual>()->color = {20, 20, 220, 255};
  const Picture blue = Draw();
  EXPECT_GT(blue[mid + 2], 2 * blue[mid]);
}

TEST_F(WorldRendererTest, EachClassOfCarHasABodyOfItsOwnShape) {
  Effects(false, false, false);
  // From the side, where a body's length, height and roof line show.
  camera->transform().localPosition = {-8.f, 1.f, 0.f};
  camera->transform().localRotation = Quat::Euler({4.f, 90.f, 0.f});
  Visual& look = *car->GetComponent<Visual>();
  std::vector<Picture> sides;
  for (const BodyStyle body : {BodyStyle::Small, BodyStyle::Saloon, BodyStyle::OffRoad,
                               BodyStyle::Sports, BodyStyle::Super}) {
    // Only the body changes between pictures; car, paint and camera stay put, so a difference
    // comes from the shape.
    look.body = body;
    sides.push_back(Draw());
  }
  for (std::size_t a = 0; a < sides.size(); ++a)
    for (std::size_t b = a + 1; b < sides.size(); ++b)
      EXPECT_GT(Difference(sides[a], sides[b]), 0.5) << "bodies " << a << " and " << b;
}

TEST_F(WorldRendererTest, SteeredWheelsAndAHiddenCarChangeThePicture) {
  Effects(false, false, false);
  // From the left, level with the front wheels.
  camera->transform().localPosition = {-5.f, 1.2f, 1.35f};
  camera->transform().localRotation = Quat::Euler({8.f, 90.f, 0.f});
  const Picture straight = Draw();
  car->GetComponent<kit::Vehicle>()->input.steer = 1.f;  // full lock, standing still
  // This frame carries the steering input into the wheel angle checked next; its picture is not
  // needed.
  Draw();
  ASSERT_GT(car->GetComponent<kit::Vehicle>()->wheels[0].steer, 20.f);
  EXPECT_GT(Difference(straight, Draw()), 0.05);
  car->SetActive(false);
  Draw();
  EXPECT_EQ(frontend->Stats().cars, 0);
}

TEST_F(WorldRendererTest, OnlyObjectsWithAVisualAreDrawnAndAsTheySay) {
  Effects(false, false, false);
  const Picture bare = Draw();
  GameObject& o = engine->ActiveScene()->CreateObject("Thing");
  o.transform().localPosition = {0.f, 1.f, 3.f};
  o.AddComponent<BoxCollider>().size = {2.f, 2.f, 2.f};
  GameObject& painter = engine->ActiveScene()->CreateObject("Painter");
  painter.AddComponent<Renderer>().material.color = {10, 200, 10, 255};
  struct Case {
    const char* what;
    std::function<void()> make;
    int shapes, cars;
  };
  // The cases run in order and each starts from what the one before left. The hidden object has
  // its visual switched on again first, so that only the inactive object can explain the missing
  // shape.
  const Case cases[] = {
      {"a solid without a visual", [] {}, 0, 1},
      {"a visual box",
       [&] {
         o.AddComponent<Visual>().size = {2.f, 2.f, 2.f};
       },
       1, 1},
      {"the visual switched off", [&] { o.GetComponent<Visual>()->SetEnabled(false); }, 0, 1},
      {"the object hidden",
       [&] {
         o.GetComponent<Visual>()->SetEnabled(true);
         o.SetActive(false);
       },
       0, 1},
      {"a car without a visual", [&] { engine->Destroy(*car->GetComponent<Visual>()); }, 0, 0},
  };
  for (const Case& c : cases) {
    c.make();
    const Picture p = Draw();
    EXPECT_EQ(frontend->Stats().shapes, c.shapes) << c.what;
    EXPECT_EQ(frontend->Stats().cars, c.cars) << c.what;
    EXPECT_EQ(frontend->Stats().shadows, c.cars) << c.what;
    // With the car alone on show, the picture must equal the bare one byte for byte. This also
    // proves that the collider by itself draws nothing.
    if (c.shapes == 0 && c.cars == 1) {
      EXPECT_EQ(Difference(bare, p), 0.0) << c.what;
    }
  }
  // A car painted by another object wears that object's paint, and follows it.
  o.SetActive(true);
  // The first car lost its visual in the last case, so this object is the only car drawn. Its own
  // colour is red; a green picture therefore shows that the painter's material wins.
  Visual& look = *o.GetComponent<Visual>();
  look.shape = VisualShape::Car;
  look.paint = &painter;
  look.color = {200, 10, 10, 255};
  o.transform().localPosition = {0.f, 0.f, 0.f};
  Draw();
  const Picture green = Draw();
  const std::size_t mid = (static_cast<std::size_t>(kH) * 55 / 100 * kW + kW / 2) * 4;
  EXPECT_GT(green[mid + 1], 2 * green[mid]);
  painter.GetComponent<Renderer>()->material.color = {10, 10, 200, 255};
  const Picture blue = Draw();
  EXPECT_GT(blue[mid + 2], 2 * blue[mid]);
}

TEST_F(WorldRendererTest, ADecalLyingOnTheGroundNeverFlickersThroughIt) {
  Effects(false, false, false);
  car->SetActive(false);
  // A patch painted on a wide floor in the very same plane, seen far off at a low angle.
  const auto flat = [&](const char* name, Vec3 size, Color colour, VisualLayer layer) {
    GameObject& o = engine->ActiveScene()->CreateObject(name);
    o.transform().localPosition = {0.f, 0.2f, 30.f};
    Visual& look = o.AddComponent<Visual>();
    look.shape = VisualShape::Ground;
    look.size = size;
    look.color = colour;
    look.layer = layer;
  };
  flat("Floor", {400.f, 1.f, 400.f}, {20, 200, 20, 255}, VisualLayer::Solid);
  flat("Patch", {24.f, 1.f, 24.f}, {220, 20, 20, 255}, VisualLayer::Decal);
  int fewest = kW * kH, most = 0;
  // Tiny moves of the camera change the depth values compared at each pixel. A patch fighting with
  // the floor would win different pixels from step to step, which one still picture might not
  // show.
  for (int step = 0; step < 12; ++step) {
    camera->transform().localPosition = {0.03f * step, 5.f + 0.013f * step, -7.f};
    camera->transform().localRotation = Quat::Euler({9.f + 0.05f * step, 0.f, 0.f});
    const Picture p = Draw();
    int red = 0;
    // Red must beat twice the green by 40. The patch's own colour passes, 220 against 80, and the
    // floor's does not, 20 against 440.
    for (std::size_t i = 0; i < p.size(); i += 4) red += p[i] > 2 * p[i + 1] + 40 ? 1 : 0;
    fewest = std::min(fewest, red);
    most = std::max(most, red);
  }
  EXPECT_GT(fewest, 20) << "the patch shows";
  // In whole numbers, the smallest count must be at least 80% of the largest: if most is 100,
  // fewest must reach 80.
  EXPECT_GE(fewest * 10, most * 8) << "a steady patch, not one torn by the floor";
}

TEST_F(WorldRendererTest, EachScreenPassChangesThePictureOnlyWhenSwitchedOn) {
  Effects(false, false, false);
  Draw();
  const Picture plain = Draw();
  EXPECT_EQ(Difference(plain, Draw()), 0.0);  // a still scene draws the same each frame

  Effects(false, false, true);
  const Picture vignette = Draw();
  EXPECT_LT(Brightness(vignette, 0, 0, 8), Brightness(plain, 0, 0, 8) - 5.0);  // darker corner
  // The 8 × 8 square from (44, 60) surrounds the centre, where the vignette should leave the
  // picture nearly as it was.
  EXPECT_NEAR(Brightness(vignette, kW / 2 - 4, kH / 2 - 4, 8),
              Brightness(plain, kW / 2 - 4, kH / 2 - 4, 8), 2.0);

  Effects(true, false, false);
  const Picture occluded = Draw();
  EXPECT_GT(Difference(plain, occluded), 0.05);
  // Occlusion may only darken, so this 24 × 24 square at the left edge may stay equal but not grow
  // brighter.
  EXPECT_LE(Brightness(occluded, 0, kH / 2, kW / 4), Brightness(plain, 0, kH / 2, kW / 4));

  // Blur follows the camera's motion: still, it leaves the picture as it was.
  Effects(false, true, false);
  Draw();
  EXPECT_EQ(Difference(plain, Draw()), 0.0);
  camera->transform().localRotation = Quat::Euler({10.f, 6.f, 0.f});
  // Drawn straight after the turn, while there is motion to blur. The picture it is compared with
  // has the same camera angle and no effects, so the difference is the blur and not the turn.
  const Picture turned = Draw();
  Effects(false, false, false);
  EXPECT_GT(Difference(turned, Draw()), 0.2);

  volume->SetEnabled(false);  // a switched-off volume applies nothing
  Effects(true, true, true);
  Draw();
  EXPECT_FALSE(frontend->Stats().post);
}

TEST_F(WorldRendererTest, APlateShowsItsTextOnItsFaceFrontAndBack) {
  constexpr int kPlateW = 160, kPlateH = 96;
  frontend->DrawOffscreen(kPlateW, kPlateH);
  struct Eye {
    const char* end;
    Vec3 at;
    float yaw;
  };
  // Level with the plate, close enough that it spans most of the picture.
  for (const Eye& eye :
       {Eye{"rear", {0.f, 0.4f, -2.85f}, 0.f}, Eye{"front", {0.f, 0.4f, 2.85f}, 180.f}}) {
    SCOPED_TRACE(eye.end);
    // A new scene for each end removes the plate of the last pass and renews camera, car and
    // volume, so the effects have to be set after it.
    engine->LoadScene("Stage");
    engine->Frame(1.f / 30.f);
    Effects(false, false, false);
    camera->transform().localPosition = eye.at;
    camera->transform().localRotation = Quat::Euler({0.f, eye.yaw, 0.f});
    const Picture bare = Draw();
    GameObject& plate = car->CreateChild("Plate");
    // One text near the rear serves both ends: the front view is expected to show it too, and two
    // lettered plates are counted.
    plate.transform().localPosition = {0.f, 0.4f, -2.25f};
    ui::Text& text = plate.AddComponent<ui::Text>();
    const Picture blank = Draw();
    EXPECT_EQ(frontend->Stats().letteredPlates, 0) << "an empty text letters nothing";

    const auto changed = [](const Picture& a, const Picture& b, std::size_t at) {
      return a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
    };
    const auto pixel = [](int x, int y) { return (static_cast<std::size_t>(y) * kPlateW + x) * 4; };
    // The plate's own pixels: where the bare car and the one with a plate differ.
    int x0 = kPlateW, x1 = -1, y0 = kPlateH, y1 = -1;
    // The bounds start inside out. If no pixel changed, x1 - x0 is -1 - 160 = -161 and the width
    // check stops the test before ink is counted on a plate that is not there.
    for (int y = 0; y < kPlateH; ++y)
      for (int x = 0; x < kPlateW; ++x)
        if (changed(bare, blank, pixel(x, y)))
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_GT(x1 - x0, kPlateW / 2) << "the plate spans the picture";
    ASSERT_GT(y1 - y0, 8);
    // Ink: pixels of the plate darker than the blank plate's, counted on each half of it.
    struct Ink {
      int left = 0, right = 0, outside = 0;
    };
    // Outside the plate any change counts, while inside only a drop of more than 60 over the three
    // channels does. A pixel going from 200 to 30 in each drops by 510 and is ink; slight changes
    // at the edge of a letter are not.
    const auto ink = [&](const Picture& p) {
      Ink found;
      for (int y = 0; y < kPlateH; ++y)
        for (int x = 0; x < kPlateW; ++x) {
          const std::size_t at = pixel(x, y);
          const int darker =
              (blank[at] + blank[at + 1] + blank[at + 2]) - (p[at] + p[at + 1] + p[at + 2]);
          if (x < x0 || x > x1 || y < y0 || y > y1)
            found.outside += changed(p, blank, at);
          else if (darker > 60)
            (x < (x0 + x1) / 2 ? found.left : found.right) += 1;
        }
      return found;
    };

    const struct {
      const char* what;
      std::string text;
      bool centred;  // ink on both halves; else on the reader's left only
    } cases[] = {
        {"a plate", "34 TDK 06", true},
        {"leading letters", "I" + std::string(9, ' '), false},
        {"broken UTF-8", std::string("\xff\xc3(\xe2\x82\xed\xa0\x80", 9), true},
        {"a very long plate", std::string(10000, 'W'), true},
    };
    std::vector<Picture> lettered;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      text.text = c.text;
      lettered.push_back(Draw());
      EXPECT_EQ(frontend->Stats().letteredPlates, 2);
      EXPECT_EQ(frontend->Stats().platePictures, 1) << "a new text is set once";
      const Ink found = ink(lettered.back());
      EXPECT_EQ(found.outside, 0) << "nothing drawn past the plate";
      EXPECT_GT(found.left, 5);
      if (c.centred)
        EXPECT_GT(found.right, 5);
      else
        EXPECT_EQ(found.right, 0) << "the first letter on the reader's left";
      // Nothing has changed since the last frame, so without this the next one would not be drawn
      // and the check for a reused plate picture would prove nothing.
      frontend->Redraw();  // the same frame drawn again
      EXPECT_EQ(Difference(lettered.back(), Draw()), 0.0);
      EXPECT_TRUE(frontend->Drew());
      EXPECT_EQ(frontend->Stats().platePictures, 0) << "a text already shown is not set again";
    }
    EXPECT_GT(Difference(lettered[0], lettered[2]), 0.01) << "another text, another plate";
    text.text.clear();
    EXPECT_EQ(Difference(blank, Draw()), 0.0);
  }
}

TEST_F(WorldRendererTest, AFrameIsDrawnOnlyWhenWhatItShowsChanged) {
  Effects(false, true, false);
  Draw();
  const Picture shown = Draw();
  EXPECT_FALSE(frontend->Drew()) << "a still scene shows the last picture";
  EXPECT_EQ(Difference(shown, Draw()), 0.0);
  EXPECT_FALSE(frontend->Drew());
  EXPECT_EQ(frontend->Stats().cars, 1) << "the stats tell what is on show";

  struct Case {
    const char* change;
    std::function<void()> make;
    int drawn;  // of the three frames after it
  };
  // Changes stay in place for the cases that follow. Blur is on throughout, so the turn needs one
  // frame for the new view and one more to settle; the third is not drawn, which makes 2.
  const Case cases[] = {
      // Twice: the frame after the turn blurs against the turn.
      {"the camera turns",
       [] {
         camera->transform().localRotation = Quat::Euler({10.f, 4.f, 0.f});
       },
       2},
      {"the car is repainted",
       [] {
         car->GetComponent<Visual>()->color = {20, 200, 20, 255};
       },
       1},
      {"a wheel steers", [] { car->GetComponent<kit::Vehicle>()->input.steer = 1.f; }, 1},
      {"an effect is switched on", [] { volume->vignette.active = true; }, 1},
      {"the interface changes", [] { overlayChanged = true; }, 1},
      {"the picture is made anew", [] { frontend->DrawOffscreen(kW, kH); }, 1},
      {"a redraw is asked for", [] { frontend->Redraw(); }, 1},
  };
  for (const Case& c : cases) {
    // Leaves nothing waiting to be drawn, so the three counted frames answer to this case's change
    // alone.
    Draw();
    c.make();
    const int before = overlayDraws;
    int drawn = 0;
    for (int i = 0; i < 3; ++i) {
      Draw();
      drawn += frontend->Drew() ? 1 : 0;
    }
    EXPECT_EQ(drawn, c.drawn) << c.change;
    EXPECT_EQ(overlayDraws - before, drawn) << c.change << ": the interface draws with the world";
  }
}

TEST_F(WorldRendererTest, APictureIsDrawnOnceWhenFirstAskedForAndKept) {
  int painted = 0;
  // Two cells of 8 × 8 in one row make a 16 × 8 texture. The painter refuses an unknown name
  // before it touches GL, and Find then returns nothing.
  PictureBook book(
      [&](std::string_view name, GLuint target, int x, int y, int w, int h) {
        if (name != "red" && name != "blue") return false;
        ++painted;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        // glClear ignores the viewport but obeys the scissor; without it, painting one cell would
        // wipe its neighbour. It is switched off again afterwards so that later drawing is not
        // clipped.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glClearColor(name == "red" ? 1.f : 0.f, 0.f, name == "blue" ? 1.f : 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return true;
      },
      8, 8, 2, 1);
  const auto red = book.Find("red");
  ASSERT_TRUE(red.has_value());
  EXPECT_FALSE(book.Find("nothing").has_value()) << "the painter has no such picture";
  // Asked for after the refused name, so the shared edge checked below also shows that a refusal
  // uses up no cell.
  const auto blue = book.Find("blue");
  ASSERT_TRUE(blue.has_value());
  EXPECT_FLOAT_EQ(red->u1, blue->u0) << "side by side, each in its own cell";
  book.Find("red");
  EXPECT_EQ(painted, 2) << "a picture asked for again is the one kept";
  // Each cell holds its own picture.
  std::vector<std::uint8_t> texels(16 * 8 * 4);
  glBindTexture(GL_TEXTURE_2D, book.Texture());
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(texels[0], 255);
  // Column 12 of the first row lies inside the second cell, columns 8 to 15: its blue is byte 50,
  // its red byte 48.
  EXPECT_EQ(texels[(8 + 4) * 4 + 2], 255);
  EXPECT_EQ(texels[(8 + 4) * 4], 0);
}

TEST_F(WorldRendererTest, AStillOfASceneWithoutARoadIsNotDrawn) {
  EXPECT_FALSE(frontend->Pictures().Find("map-Stage").has_value());
  EXPECT_FALSE(frontend->Pictures().Find("Stage").has_value());
}

}  // namespace
}  // namespace tdk::render
