#pragma once
// The online-service components in small scenes of their own, over the local social, push
// and review providers handed to the engine as the game hands them, pumped once a frame.
// "Social", "Push", "Review" and "Offers" each hold one component; "SocialWithoutWidgets"
// holds a social manager whose widgets were left unset; "Elsewhere" holds none, for a scene
// that has ended.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/data_folder.h"
#include "platform/sdk/push.h"
#include "platform/sdk/review.h"
#include "platform/sdk/social.h"
#include "services/MyReviewManager.h"
#include "services/OffersManager.h"
#include "services/PushMessage.h"
#include "services/SocialManager.h"
#include "tests/support/headless_world.h"

namespace tdk::test::services {

inline constexpr const char* kShareUrl = "https://store.test/torqueduke";

class ServicesWorld : public HeadlessWorld {
 protected:
  ServicesWorld() : HeadlessWorld("services") {
    store->Set(keys::_istanbul, 1);  // a stage won: the player has raced
    settings.Set(std::string(SocialManager::kShareUrlSetting), kShareUrl);
    settings.Set(std::string(SocialManager::kShareTitleSetting), "Torque Duke");
    settings.Set(std::string(SocialManager::kShareDescriptionSetting), "Race six cities");
    scenes.Add("Social", [](Scene& s) { BuildSocial(s); });
    scenes.Add("SocialWithoutWidgets",
               [](Scene& s) { s.CreateObject("SocialManager").AddComponent<SocialManager>(); });
    scenes.Add("Push", [](Scene& s) { s.CreateObject("Push").AddComponent<PushMessage>(); });
    scenes.Add("Review",
               [](Scene& s) { s.CreateObject("Review").AddComponent<MyReviewManager>(); });
    scenes.Add("Offers", [this](Scene& s) { BuildOffers(s); });
    scenes.Add("Elsewhere", [](Scene& s) { s.CreateObject("Nothing"); });
  }
  // The components unsubscribe from the providers as they die, so the engine goes first.
  ~ServicesWorld() override { engine.reset(); }

  /// Ends the run and starts the next case with new providers and a clean log view.
  void Fresh() {
    engine.reset();
    social = NewSocial();
    push = std::make_unique<LocalPush>(log);
    review = std::make_unique<LocalReview>();
    mark = log.Count();
  }
  /// A new engine with the providers, then `scene` loaded and `frames` run.
  Engine& Open(const std::string& scene, int frames = 2) {
    CreateEngine();
    if (analyticsService != nullptr) engine->SetService<Analytics>(analyticsService);
    engine->SetService<Social>(social.get());
    engine->SetService<Push>(push.get());
    engine->SetService<Review>(review.get());
    engine->AddFramePump([this] {
      social->Pump();
      push->Pump();
      review->Pump();
    });
    engine->LoadScene(scene);
    Frames(frames);
    return *engine;
  }
  /// Loads another scene of the same run.
  void Load(const std::string& scene, int frames = 2) {
    ASSERT_TRUE(engine->LoadScene(scene));
    Frames(frames);
  }
  /// Runs frames, letting real time pass for the push worker, until `done` holds (5 s at most).
  template <class Pred>
  bool WaitFor(Pred done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return true;
  }
  /// Lines of this case that contain `fragment`.
  int Lines(std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : log.Since(mark))
      if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
  /// Lines of this case that are exactly `text`, at `level`.
  int Logged(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const LogLine& line : log.Since(mark))
      if (line.level == level && line.text == text) ++n;
    return n;
  }

  std::unique_ptr<LocalSocial> social = NewSocial();
  std::unique_ptr<LocalPush> push = std::make_unique<LocalPush>(log);
  std::unique_ptr<LocalReview> review = std::make_unique<LocalReview>();
  std::size_t mark = 0;                   // first log line of the current case
  Analytics* analyticsService = nullptr;  // in place of the memory-only analytics when set
  /// Offer panels of "Offers" (the first is the rate panel); null entries stay null.
  std::vector<bool> offerPanels = {true, true, true, true};

 private:
  std::unique_ptr<LocalSocial> NewSocial() {
    return std::make_unique<LocalSocial>([this] { return engine->time().frameCount(); }, log);
  }
  static void BuildSocial(Scene& s) {
    auto& manager = s.CreateObject("SocialManager").AddComponent<SocialManager>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    manager.Social_userName = &canvas.CreateChild("UserName").AddComponent<ui::Text>();
    manager.Social_useerDp = &canvas.CreateChild("Picture").AddComponent<ui::Image>();
    for (const char* method :
         {"SocialLogin", "CallLogout", "GetFriendsPlayingThisGame", "Sharefeed"}) {
      GameObject& o = canvas.CreateChild(method);
      o.AddComponent<ui::Image>();
      o.AddComponent<ui::Button>().onClick.push_back({&manager, method, Value()});
    }
  }
  void BuildOffers(Scene& s) {
    auto& offers = s.CreateObject("Offers").AddComponent<OffersManager>();
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    for (std::size_t i = 0; i < offerPanels.size(); ++i) {
      GameObject* panel = nullptr;
      if (offerPanels[i]) {
        panel = &canvas.CreateChild(i == 0 ? "RatePanel" : "Offer" + std::to_string(i));
        panel->SetActive(false);
      }
      offers.offersPanel.emplace_back(panel);
    }
    if (!offers.offersPanel.empty()) offers.ratePanel = offers.offersPanel[0];
  }
};

}  // namespace tdk::test::services
