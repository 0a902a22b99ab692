// Every scene and every panel it opens, on a small, the reference and a tall phone (and one
// with a notch): each usable control lies wholly on screen, clear of the safe margin, and a tap
// at its centre reaches it, and every shown text is drawn whole in its box and on screen. A panel
// over others either takes the taps (a dimmer over the whole screen) or leaves their controls free.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/text_layout.h"
#include "platform/engine/ui.h"
#include "state/keys.h"
#include "state/map_table.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

struct Size {
  int width, height;
  float notch = 0.f;  // pixels of the top edge outside the safe area
};
// The last is a tall phone with a notch: what is pinned to an edge keeps clear of it.
constexpr Size kSizes[] = {{450, 800}, {720, 1280}, {1080, 2400}, {1080, 2400, 110.f}};
constexpr float kSlack = 0.5f;  // pixels: rounding, not overflow

bool Within(const GameObject& o, const GameObject* ancestor) {
  for (const GameObject* p = &o; p != nullptr; p = p->Parent())
    if (p == ancestor) return true;
  return false;
}

// The scrolling list `o` lies in, whose viewport hides what scrolled out of it.
const GameObject* ListOf(const GameObject& o) {
  for (const GameObject* p = o.Parent(); p != nullptr; p = p->Parent())
    if (p->GetComponent<ui::ScrollRect>() != nullptr) return p;
  return nullptr;
}

bool CoversScreen(const GameObject& o, const Screen& screen) {
  const std::optional<Rect> r = ui::ScreenRect(o, screen);
  return r && r->x <= kSlack && r->y <= kSlack &&
         r->Right() >= static_cast<float>(screen.width) - kSlack &&
         r->Top() >= static_cast<float>(screen.height) - kSlack;
}

// True when a line of the text is drawn past the screen's side or a line's band past its top or
// bottom (in a list, what scrolled out is hidden by the list, so lists are not asked).
bool RunsOffScreen(const ui::TextLayout& layout, const Rect& box, ui::TextAnchor anchor,
                   const Screen& screen) {
  const float top = ui::BlockTop(layout, box, anchor);
  const float bottom = top - layout.lineHeight * static_cast<float>(layout.lines.size());
  if (layout.lines.empty()) return false;
  if (bottom < -kSlack || top > static_cast<float>(screen.height) + kSlack) return true;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const float left = ui::LineLeft(layout, i, box, anchor);
    if (left < -kSlack || left + layout.lines[i].width > static_cast<float>(screen.width) + kSlack)
      return true;
  }
  return false;
}

// A modal layer: the object, or one it lies on, takes the taps over the whole screen.
bool Modal(const GameObject& hit, const Screen& screen) {
  for (const GameObject* p = &hit; p != nullptr; p = p->Parent()) {
    if (p->GetComponent<ui::Canvas>() != nullptr) return false;
    const auto* g = p->GetComponent<ui::Graphic>();
    if (g != nullptr && g->raycastTarget && CoversScreen(*p, screen)) return true;
  }
  return false;
}

class LayoutCheck : public GameWorld {
 protected:
  LayoutCheck() : GameWorld("layout-check", 5) {}

  void Resize(Size s) {
    Screen& screen = game_.engine.screen();
    screen.SetResolution(s.width, s.height, false);
    screen.safeMargin[3] = s.notch;
  }

  // Every fault of what shows now, each a line naming the object and the screen.
  void Check(const std::string& where) {
    Engine& engine = game_.engine;
    const Screen& screen = engine.screen();
    const std::string at = where + " in " + language + " at " + std::to_string(screen.width) + "x" +
                           std::to_string(screen.height) +
                           (screen.safeMargin[3] > 0.f ? " with a notch" : "") + ": ";
    engine.ForEachObject(false, [&](GameObject& o) {
      const ui::Canvas* canvas = ui::CanvasOf(o);
      if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return true;
      if (const auto* text = o.GetComponent<ui::Text>();
          text != nullptr && text->Enabled() && !text->text.empty() && text->color.a > 0) {
        if (const auto layout = ui::LayOutOnScreen(*text, screen); layout && !layout->fits) {
          faults.push_back(at + "the text of " + o.Path() + " (\"" + text->text + "\") is cut");
        } else if (layout && ListOf(o) == nullptr &&
                   RunsOffScreen(*layout, *ui::ScreenRect(o, screen), text->alignment, screen)) {
          faults.push_back(at + "the text of " + o.Path() + " (\"" + text->text +
                           "\") runs past the screen's edge");
        }
      }
      const auto* control = o.GetComponent<ui::Selectable>();
      if (control == nullptr || !control->IsUsable()) return true;
      const std::optional<Rect> r = ui::ScreenRect(o, screen);
      if (!r) return true;
      if (const GameObject* list = ListOf(o)) {
        const std::optional<Rect> view = ui::ScreenRect(*list, screen);
        if (view && !view->Contains(r->Center())) return true;  // scrolled out of sight
      }
      const Rect safe = screen.SafeArea();
      if (r->x < safe.x - kSlack || r->y < safe.y - kSlack || r->Right() > safe.Right() + kSlack ||
          r->Top() > safe.Top() + kSlack) {
        faults.push_back(at + o.Path() + " runs off the screen or into its safe margin");
        return true;
      }
      const GameObject* top = engine.ui().Raycast(engine, r->Center());
      if (top == nullptr) {
        faults.push_back(at + "a tap at the centre of " + o.Path() + " meets nothing");
      } else if (!Within(*top, &o) && !Modal(*top, screen)) {
        faults.push_back(at + o.Path() + " is covered at its centre by " + top->Path());
      }
      return true;
    });
  }

  // Checks the scene as it shows, then each panel it can open, one at a time over it: what a
  // control shows, and what the scene keeps hidden straight under a canvas (its results).
  void CheckScene(const std::string& scene) {
    std::vector<GameObject*> panels;
    game_.engine.ForEachObject(true, [&](GameObject& o) {
      const bool onCanvas = o.Parent() != nullptr && o.Parent()->GetComponent<ui::Canvas>();
      if ((o.GetComponent<ui::ActiveSwitch>() != nullptr || onCanvas) &&
          ui::CanvasOf(o) != nullptr && !o.ActiveSelf())
        panels.push_back(&o);
      return true;
    });
    Check(scene);
    for (GameObject* panel : panels) {
      panel->SetActive(true);
      if (panel->ActiveInHierarchy()) Check(scene + ", " + panel->Path() + " open");
      panel->SetActive(false);
    }
  }

  // Hides what shows by itself on arrival (the greeting, the day's gift), so each panel is
  // seen over the bare screen.
  void ClosePopups() {
    game_.engine.ForEachObject(false, [&](GameObject& o) {
      if (o.GetComponent<ui::ActiveSwitch>() != nullptr && ui::CanvasOf(o) != nullptr) {
        o.SetActive(false);
        return false;
      }
      return true;
    });
  }

  void Visit(const std::string& scene, int frames) {
    ASSERT_TRUE(game_.engine.LoadScene(scene)) << scene;
    Frames(frames);
    ASSERT_NE(game_.engine.ActiveScene(), nullptr);
    ASSERT_EQ(game_.engine.ActiveScene()->Name(), scene) << "the scene stayed";
    Check(scene + " on arrival");
    ClosePopups();
    CheckScene(scene);
  }

  // Runs `check` in every language the settings offer: a longer word must fit as well.
  template <class Check>
  void InEachLanguage(Check check) {
    Frames(20);  // the language tables finish loading
    ASSERT_TRUE(game_.localization.IsInitialized());
    const auto& locales = game_.localization.AvailableLocales();
    for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
      ASSERT_TRUE(game_.localization.SetSelectedLocale(i));
      language = locales[static_cast<std::size_t>(i)].code;
      check();
    }
  }

  std::string language;
  std::vector<std::string> faults;
};

std::string Report(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& f : faults) out += "\n  " + f;
  return out;
}

TEST_F(LayoutCheck, TheMenuAndEveryPanelItOpensHoldOnEachScreen) {
  game_.store->Set(keys::currentLevel, 30);
  InEachLanguage([&] {
    for (const Size s : kSizes) {
      Resize(s);
      Visit("MENU", 5);
    }
  });
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Report(faults);
}

TEST_F(LayoutCheck, TheFirstRunGarageAndRewardScenesHoldOnEachScreen) {
  InEachLanguage([&] {
    for (const Size s : kSizes) {
      Resize(s);
      for (const char* scene : {"Boot", "character", "tutorial", "GARAGE", "Win", "ARENA"})
        Visit(scene, 5);
    }
  });
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Report(faults);
}

TEST_F(LayoutCheck, EveryRaceHoldsInPortraitAndLandscape) {
  InEachLanguage([&] {
    for (const int landscape : {0, 1}) {
      game_.store->Set(keys::landscapemode, landscape);
      for (const Size s : kSizes) {
        // The window turns with the race's orientation; the screen follows it.
        Resize(landscape != 0 ? Size{s.height, s.width, s.notch} : s);
        // Past the start, when the driving controls and the dashboard show.
        for (const MapInfo& map : kMaps) Visit(std::string(map.scene), 450);
      }
    }
  });
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << Report(faults);
}

}  // namespace
}  // namespace tdk::test
