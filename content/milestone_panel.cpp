/*
 * Turns the level catalogue in milestones.json into a popup with a row of texts per level. The
 * catalogue is loaded once, handed to the controller as "lri", and then walked again to make the
 * buttons, so data and rows share one order. Buttons reach the controller by method name, while a
 * switch on the panel shows and hides it. Bad data is logged and shortens the list, but the panel
 * is still built.
 */
#include "content/milestone_panel.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/assembly.h"
#include "platform/engine/engine.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "state/tags.h"

namespace tdk {

namespace {

constexpr float kRowHeight = 120.f;

void ContentError(const GameObject& canvas, const std::string& text) {
  if (Engine* engine = canvas.GetEngine()) engine->log().Error(text);
}

// The catalogue, one record per level from 1 on; it ends at the first record out of line.
std::vector<LevelRewardInfo> LoadMilestones(const GameObject& canvas) {
  // A file that can't be opened leaves the text empty instead of stopping here, so the check after
  // parsing is what reports it.
  std::ifstream in(std::filesystem::path(TDK_CONTENT_DIR) / "data" / "milestones.json");
  std::ostringstream text;
  text << in.rdbuf();
  const auto json = ParseJson(text.str());
  std::vector<LevelRewardInfo> catalogue;
  if (!json || !json->is_array()) {
    ContentError(canvas, "content/data/milestones.json is missing or not a list");
    return catalogue;
  }
  for (const Json& entry : *json) {
    LevelRewardData d;
    std::vector<std::string> problems;
    d.Read(entry, problems);
    // The expected level follows from the records kept so far: after two records, the next must
    // say level 3. A gap, a duplicate or a swapped pair therefore ends the list, and the records
    // before it stay in use.
    const int expected = static_cast<int>(catalogue.size()) + 1;
    if (!problems.empty() || d.level != expected) {
      ContentError(canvas, "content/data/milestones.json: the record for level " +
                               std::to_string(expected) + " is malformed; the catalogue ends");
      break;
    }
    LevelRewardInfo& record = catalogue.emplace_back();
    record.LoadSaveData(d);
  }
  return catalogue;
}

ui::Text& TaggedText(GameObject& button, std::string name, float x, std::string_view tag) {
  ui::Text& text = UiText(button, std::move(name), {x, 0.f}, "");
  text.gameObject().SetTag(tag);
  text.gameObject().GetComponent<ui::RectTransform>()->sizeDelta = {200.f, 60.f};
  return text;
}

}  // namespace

LevelRewardsController& BuildMilestonePanel(GameObject& canvas) {
  GameObject& root = UiChild(canvas, "Milestones", {0.f, 0.f}, {720.f, 1280.f});
  Stretch(root);
  auto& controller = root.AddComponent<LevelRewardsController>();
  const std::vector<LevelRewardInfo> catalogue = LoadMilestones(canvas);
  Assign(controller, "lri", Codec<std::vector<LevelRewardInfo>>::ToValue(catalogue));

  GameObject& panel = Popup(root, "MilestonePanel", {680.f, 1100.f});
  panel.SetActive(true);  // hidden below, once its contents are in
  // The open and close buttons share this one switch and differ only in the argument they pass to
  // SetActive.
  auto& show = panel.AddComponent<ui::ActiveSwitch>();

  ui::Button& open = UiButton(root, "Open", {250.f, 440.f}, show, "SetActive", Value(true));
  // Appending keeps the listener that shows the panel, so one click opens it and calls both
  // controller methods.
  open.onClick.push_back({&controller, "AddTexts", Value()});
  open.onClick.push_back({&controller, "InfoUpgrade", Value()});
  Pin(open.gameObject(), {1.f, 1.f}, {-20.f, -150.f});  // under the balance bar
  GameObject& marker = UiChild(open.gameObject(), "Unlem", {110.f, 35.f}, {40.f, 40.f});
  marker.AddComponent<ui::Image>().color = {255, 40, 40, 255};
  marker.SetActive(false);  // until the controller starts and knows
  Assign(controller, "unlem", Value(&marker));

  GameObject& list = UiChild(panel, "List", {0.f, 40.f}, {640.f, 900.f});
  auto& scroll = list.AddComponent<ui::ScrollRect>();
  GameObject& content = UiChild(list, "Content", {0.f, 0.f}, {640.f, 900.f});
  scroll.content = content.GetComponent<ui::RectTransform>();
  Assign(controller, "rewbtnParent", Value(&content));
  for (std::size_t p = 0; p < catalogue.size(); ++p) {
    // Rows step down by kRowHeight from 390: level 1 at 390, level 2 at 270, level 3 at 150. Being
    // 110 high, they leave a gap of 10. The object's name carries the level number, since
    // RewardClick is bound with an empty value.
    GameObject& button = UiChild(content, std::to_string(catalogue[p].level),
                                 {0.f, 390.f - kRowHeight * static_cast<float>(p)}, {600.f, 110.f});
    button.AddComponent<ui::Image>();
    button.AddComponent<ui::Button>().onClick = {{&controller, "RewardClick", Value()}};
    TaggedText(button, "Level", -220.f, tags::LRlevel);
    TaggedText(button, "Reward", 0.f, tags::LRreward);
    TaggedText(button, "Title", 200.f, tags::LRclassNAME);
  }

  UiButton(panel, "Close", {200.f, -480.f}, show, "SetActive", Value(false));
  // Clearing the claims lets every reward be claimed again: a test control, kept out of
  // the player's sight.
  UiButton(panel, "Clear", {-200.f, -480.f}, controller, "ClearData").gameObject().SetActive(false);
  panel.SetActive(false);
  return controller;
}

}  // namespace tdk
