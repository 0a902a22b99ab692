#include "content/menu_services.h"

#include <string>
#include <vector>

#include "content/assembly.h"
#include "services/MyReviewManager.h"
#include "services/OffersManager.h"
#include "services/PushMessage.h"
#include "services/SocialManager.h"

namespace tdk {

namespace {

// The panels the offer draw chooses from; the first is the one it shows.
constexpr const char* kOffers[] = {"RatePanel", "Profile", "VsEntry", "OutOfFuel"};

void BuildSocialPanel(Scene& scene, GameObject& canvas) {
  // On a root that is always active, so the SDK starts with the scene, not with the panel.
  auto& social = scene.CreateObject("SocialManager").AddComponent<SocialManager>();
  GameObject& panel = Popup(canvas, "Social", {640.f, 800.f});
  panel.SetActive(true);  // hidden below, once its contents are in
  GameObject& picture = UiChild(panel, "Picture", {0.f, 250.f}, {128.f, 128.f});
  picture.AddComponent<ui::Image>();
  Assign(social, "Social_useerDp", Value(&picture));
  Assign(social, "Social_userName",
         Value(&UiText(panel, "UserName", {0.f, 140.f}, "").gameObject()));
  UiButton(panel, "Login", {-150.f, 20.f}, social, "SocialLogin");
  UiButton(panel, "Logout", {150.f, 20.f}, social, "CallLogout");
  UiButton(panel, "Friends", {-150.f, -100.f}, social, "GetFriendsPlayingThisGame");
  UiButton(panel, "Share", {150.f, -100.f}, social, "Sharefeed");
  ClickShows(UiButton(panel, "Close", {0.f, -300.f}), panel, false);
  panel.SetActive(false);
  if (GameObject* profile = canvas.FindChild("Profile"))
    ClickShows(UiButton(*profile, "Social", {0.f, -170.f}), panel, true);
}

}  // namespace

void BuildMenuServices(Scene& scene, GameObject& canvas) {
  GameObject& services = scene.CreateObject("Services");
  services.AddComponent<PushMessage>();
  services.AddComponent<MyReviewManager>();
  auto& offers = services.AddComponent<OffersManager>();
  std::vector<GameObject*> panels;
  for (const char* name : kOffers) panels.push_back(canvas.FindChild(name));
  Assign(offers, "offersPanel", ObjectList(panels));
  Assign(offers, "ratePanel", Value(panels.front()));
  BuildSocialPanel(scene, canvas);
}

}  // namespace tdk
