// The icons on the buttons as a player sees them: the home screen's and the panels' main
// buttons each carry one, inside the button's face and clear of its label, at every size.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/ui.h"
#include "tests/support/game_world.h"

namespace tdk::test {
namespace {

class ButtonIcons : public GameWorld {
 protected:
  ButtonIcons() : GameWorld("button-icons", 3) {}
  Rect On(const std::string& path) {
    // A missing rectangle fails the test with the path named and gives an empty Rect, so the
    // checks that follow still run.
    const std::optional<Rect> r = ui::ScreenRect(Object(path), game_.engine.screen());
    EXPECT_TRUE(r.has_value()) << path;
    return r.value_or(Rect{});
  }
};

TEST_F(ButtonIcons, SitInTheButtonsFaceLeftOfTheirLabelAtEverySize) {
  struct Case {
    const char* button;
    const char* icon;
  };
  const Case cases[] = {
      {"Canvas/Home/Race", "icon:sports_score"},
      {"Canvas/Home/Garage", "icon:garage"},
      {"Canvas/Home/Settings", "icon:settings"},
      {"Canvas/Home/Profile", "icon:person"},
      {"Canvas/Home/Versus", "icon:people"},
      {"Canvas/Home/Arena", "icon:stadium"},
      {"Canvas/WheelButton", "icon:casino"},
      {"Canvas/Milestones/Open", "icon:emoji_events"},
      {"Canvas/MapPanel/Continue", "icon:arrow_forward"},
      {"Canvas/MapPanel/Close", "icon:close"},
      {"Canvas/Stages0/Start", "icon:play_arrow"},
      {"Canvas/Stages0/Back", "icon:arrow_back"},
  };
  // The first two sizes share one shape (450/800 = 720/1280 = 0.5625) and differ only in scale;
  // the third is narrower for its height (1080/2400 = 0.45), so the layout has to hold under both
  // changes. The menu is loaded anew for each size.
  for (const auto& [w, h] : {std::pair{450, 800}, std::pair{720, 1280}, std::pair{1080, 2400}}) {
    game_.engine.screen().SetResolution(w, h, false);
    ASSERT_TRUE(game_.engine.LoadScene("MENU"));
    Frames(3);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.button << " at " << w << "x" << h);
      GameObject* icon = Object(c.button).FindChild("Icon");
      // Fatal, because the next lines dereference the icon.
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->GetComponent<ui::Image>()->sprite, c.icon);
      EXPECT_FALSE(icon->GetComponent<ui::Image>()->raycastTarget) << "a tap goes to the button";
      const Rect face = On(c.button), mark = On(std::string(c.button) + "/Icon"),
                 label = On(std::string(c.button) + "/Label");
      // Together these bounds fix an order from left to right: face edge, icon, label, face edge.
      // The label's left side needs no check against the face, since it must start at or after the
      // icon's right side, which starts inside the face.
      EXPECT_GE(mark.x, face.x);
      EXPECT_LE(mark.Right(), face.Right());
      EXPECT_GE(mark.y, face.y);
      EXPECT_LE(mark.Top(), face.Top());
      EXPECT_GE(label.x, mark.Right()) << "the label starts right of the icon";
      EXPECT_LE(label.Right(), face.Right());
    }
  }
}

}  // namespace
}  // namespace tdk::test
