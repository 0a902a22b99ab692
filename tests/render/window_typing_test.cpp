// Typing in the window: SDL's own events, pushed on its queue, reach a text box through the
// front end's frames as a player's clicks and keys would.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui.h"
#include "platform/render/frontend.h"

namespace tdk::render {
namespace {

constexpr const char* kThemes = R"({"default": {"sky": [100, 150, 230]}, "scenes": {}})";

class WindowTyping : public ::testing::Test {
 protected:
  // Kept to the end of the process, as Mesa's driver wants (see the world renderer's tests).
  static void SetUpTestSuite() {
    if (frontend != nullptr || !skip.empty()) return;
    log = new Log();
    log->SetEcho(false);
    SceneRegistry scenes;
    scenes.Add("Typing", [](Scene& s) {
      GameObject& canvas = s.CreateObject("Canvas");
      canvas.SetLayer(GameObject::kUiLayer);
      canvas.AddComponent<ui::Canvas>();
      GameObject& box = canvas.CreateChild("Name");
      box.SetLayer(GameObject::kUiLayer);
      auto& rect = box.AddComponent<ui::RectTransform>();
      rect.anchoredPosition = {0.f, -380.f};
      rect.sizeDelta = {500.f, 80.f};
      box.AddComponent<ui::Image>();
      box.AddComponent<ui::InputField>().characterLimit = 6;
    });
    engine = new Engine(*log, std::move(scenes));
    std::string error;
    auto window = Window::Open({"typing", 450, 800, true}, error);
    auto themes = window ? ThemeBook::FromJson(*ParseJson(kThemes), error) : std::nullopt;
    if (themes)
      frontend =
          Frontend::Open(*engine, std::move(window), std::move(*themes), {}, error).release();
    if (frontend == nullptr) skip = "no window with OpenGL 3.3 here: " + error;
  }

  void SetUp() override {
    if (frontend == nullptr) GTEST_SKIP() << skip;
    engine->LoadScene("Typing");
    Frames(2);
    field = engine->FindByPath("Canvas/Name")->GetComponent<ui::InputField>();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(frontend->Frame());
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A left click at a point of the 450 × 800 window (top-left origin).
  static void Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      Push(e);
      Frames(1);
    }
  }
  static void Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
    Frames(1);
  }
  static void Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    Push(e);
    Frames(1);
  }

  static inline Log* log = nullptr;
  static inline Engine* engine = nullptr;
  static inline Frontend* frontend = nullptr;
  static inline std::string skip;
  ui::InputField* field = nullptr;
};

TEST_F(WindowTyping, AClickFocusesTheBoxAndSdlTextKeysEditItUntilEnter) {
  Click(225, 638);  // the box's centre: 380 canvas units below the middle, at 0.625 scale
  ASSERT_EQ(engine->ui().Editing(), field);
  EXPECT_TRUE(SDL_IsTextInputActive());
  struct Step {
    const char* text;  // pushed as SDL_TEXTINPUT, or null for `key`
    SDL_Keycode key;   // pushed as SDL_KEYDOWN
    Uint8 repeat;      // the key held
    const char* expected;
  };
  const Step steps[] = {
      {"Çağ", 0, 0, "Çağ"},
      {"rı", 0, 0, "Çağrı"},
      {nullptr, SDLK_BACKSPACE, 0, "Çağr"},
      {nullptr, SDLK_BACKSPACE, 1, "Çağ"},  // held, it goes on deleting
      {"İşÖzel", 0, 0, "ÇağİşÖ"},           // the limit of six letters holds
      {nullptr, SDLK_RETURN, 1, "ÇağİşÖ"},  // a held Enter is no new one
  };
  for (const Step& s : steps) {
    if (s.text != nullptr)
      Text(s.text);
    else
      Key(s.key, s.repeat);
    EXPECT_EQ(field->text, s.expected) << (s.text != nullptr ? s.text : SDL_GetKeyName(s.key));
  }
  EXPECT_EQ(engine->ui().Editing(), field);
  Key(SDLK_KP_ENTER);
  EXPECT_EQ(engine->ui().Editing(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no text input while no box takes it";
}

TEST_F(WindowTyping, AClickElsewhereEndsTheEditAndTextThenGoesNowhere) {
  field->text = "Duke";
  Click(225, 638);
  ASSERT_EQ(engine->ui().Editing(), field);
  Click(225, 100);
  EXPECT_EQ(engine->ui().Editing(), nullptr);
  Text("x");
  EXPECT_EQ(field->text, "Duke");
}

}  // namespace
}  // namespace tdk::render
