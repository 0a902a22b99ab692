/*
 * Plays the part of an advertising network inside the process, timed by the clock passed in. A
 * load only queues an answer with a due time; Pump later hands that answer to its callback, with
 * an advert when the load was filled. Showing that advert fills the single screen slot in the
 * shared State, and a later Pump empties the slot and pays any reward. Without regular Pump calls
 * no load is answered and no show ends by itself.
 */
#include "platform/sdk/adverts.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace tdk {

namespace {

constexpr int kInternalError = 0;
constexpr int kNoFill = 3;

}  // namespace

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

struct LocalAdverts::State {
  struct Answer {
    bool rewarded;
    std::string unitId;
    std::optional<AdError> error;
    AdLoaded done;
    double due;
  };
  struct OnScreen {
    std::function<void()> onEarned;  // empty for an interstitial
    double endsAt;
  };

  State(Clock c, Log& l) : clock(std::move(c)), log(l) {}

  Clock clock;
  Log& log;
  double loadDelay = 1.0;
  double showSeconds = 5.0;
  double fillRate = 1.0;
  double fillCredit = 0.0;
  bool failLoads = false;
  bool initialized = false;
  int rewardedLoads = 0;
  int interstitialLoads = 0;
  int rewards = 0;
  int responses = 0;
  std::vector<std::string> rewardedShows;
  std::vector<std::string> interstitialShows;
  std::vector<std::string> lastKeywords;
  std::vector<Answer> answers;
  std::optional<OnScreen> screen;
};

namespace {

class LocalAd : public Ad {
 public:
  LocalAd(std::weak_ptr<LocalAdverts::State> state, bool rewarded, std::string unitId,
          std::string responseInfo)
      : state_(std::move(state)),
        rewarded_(rewarded),
        unitId_(std::move(unitId)),
        responseInfo_(std::move(responseInfo)) {}

  bool CanShowAd() const override {
    const auto state = state_.lock();
    return state != nullptr && !shown_ && !destroyed_ && !state->screen;
  }

  bool Show(std::function<void()> onEarned) override {
    if (!CanShowAd()) return false;
    const auto state = state_.lock();
    // Never reset, so an advert plays once at most, even if CloseAd cuts that show short.
    shown_ = true;
    // The show belongs to the provider from here, so releasing this advert cannot cut it short.
    state->screen = LocalAdverts::State::OnScreen{rewarded_ ? std::move(onEarned) : nullptr,
                                                  state->clock() + state->showSeconds};
    (rewarded_ ? state->rewardedShows : state->interstitialShows).push_back(unitId_);
    state->log.Info(std::string(rewarded_ ? "Rewarded ad" : "Interstitial") + " shown: " + unitId_);
    return true;
  }

  void Destroy() override { destroyed_ = true; }
  std::string ResponseInfo() const override { return responseInfo_; }

 private:
  std::weak_ptr<LocalAdverts::State> state_;
  bool rewarded_;
  std::string unitId_;
  std::string responseInfo_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace

LocalAdverts::LocalAdverts(Clock clock, Log& log)
    : state_(std::make_shared<State>(std::move(clock), log)) {}

// Drops the provider's hold on the state, to which adverts refer only weakly: answers still queued
// are discarded uncalled, and adverts the game still holds report that they cannot be shown.
LocalAdverts::~LocalAdverts() = default;

// The callback runs before this returns, and again on each repeated call; only the log line is
// limited to the first.
void LocalAdverts::Initialize(std::function<void()> onInitialized) {
  if (!state_->initialized) state_->log.Info("Adverts initialised (local provider)");
  state_->initialized = true;
  // Nothing to wait for locally; a real network calls back later on the frame thread.
  if (onInitialized) onInitialized();
}

void LocalAdverts::LoadRewarded(std::string_view unitId, const AdRequest& request,
                                AdLoaded onLoaded) {
  ++state_->rewardedLoads;
  Load(true, unitId, request, std::move(onLoaded));
}

void LocalAdverts::LoadInterstitial(std::string_view unitId, const AdRequest& request,
                                    AdLoaded onLoaded) {
  ++state_->interstitialLoads;
  Load(false, unitId, request, std::move(onLoaded));
}

void LocalAdverts::Load(bool rewarded, std::string_view unitId, const AdRequest& request,
                        AdLoaded onLoaded) {
  State& s = *state_;
  s.lastKeywords = request.keywords;
  std::optional<AdError> error;
  if (s.failLoads) {
    error = AdError{kInternalError, "Internal error."};
  } else {
    // The credit spreads fills evenly: at a rate of 0.5 the first load reaches 0.5 and gets no
    // fill, the second reaches 1.0, fills and drops back to 0. Loads failed by setting never get
    // here, so they do not shift the pattern.
    s.fillCredit += s.fillRate;
    // Ten additions of 0.1 come to just under 1.0 in floating point; the tolerance lets the tenth
    // load fill all the same.
    if (s.fillCredit >= 1.0 - 1e-9) {
      s.fillCredit -= 1.0;
    } else {
      error = AdError{kNoFill, "No fill."};
    }
  }
  // The outcome and the due time are fixed here, so later changes of the settings affect only
  // later loads.
  s.answers.push_back({rewarded, std::string(unitId), std::move(error), std::move(onLoaded),
                       s.clock() + s.loadDelay});
}

void LocalAdverts::Pump() {
  State& s = *state_;
  const double now = s.clock();
  // Answers are taken out before any callback runs: a callback may load again.
  std::vector<State::Answer> due;
  // Waiting answers move to the front and due ones to the back, both in request order; an answer
  // due exactly now counts as due.
  const auto split = std::stable_partition(s.answers.begin(), s.answers.end(),
                                           [now](const State::Answer& a) { return a.due > now; });
  std::move(split, s.answers.end(), std::back_inserter(due));
  s.answers.erase(split, s.answers.end());
  for (State::Answer& answer : due) {
    std::shared_ptr<Ad> ad;
    if (!answer.error) {
      const std::string info = "Response ID: local-" + std::to_string(++s.responses) +
                               ", Adapter: LocalAdverts, Unit: " + answer.unitId;
      ad = std::make_shared<LocalAd>(state_, answer.rewarded, answer.unitId, info);
    }
    if (answer.done) answer.done(std::move(ad), std::move(answer.error));
  }

  if (s.screen && now >= s.screen->endsAt) {
    // The callback is moved out and the slot emptied first, so that onEarned can already show
    // another advert; with the slot still filled CanShowAd would refuse.
    std::function<void()> earned = std::move(s.screen->onEarned);
    s.screen.reset();
    if (earned) {
      ++s.rewards;
      s.log.Info("Rewarded ad watched to the end");
      earned();
    }
  }
}

void LocalAdverts::SetLoadDelay(double seconds) { state_->loadDelay = std::max(0.0, seconds); }
void LocalAdverts::SetFailLoads(bool fail) { state_->failLoads = fail; }
void LocalAdverts::SetFillRate(double rate) {
  state_->fillRate = std::clamp(rate, 0.0, 1.0);
  // Starts the pattern afresh, so what earlier loads saved up cannot fill the next one early.
  state_->fillCredit = 0.0;
}
void LocalAdverts::SetShowSeconds(double seconds) { state_->showSeconds = std::max(0.0, seconds); }

// Emptying the slot discards onEarned uncalled, and Pump then finds no show to pay for.
bool LocalAdverts::CloseAd() {
  if (!state_->screen) return false;
  state_->screen.reset();
  state_->log.Info("Advert closed before its end");
  return true;
}

bool LocalAdverts::Showing() const { return state_->screen.has_value(); }
// Can reach 0 while Showing is still true, since the slot is emptied only by the next Pump.
double LocalAdverts::Countdown() const {
  return state_->screen ? std::max(0.0, state_->screen->endsAt - state_->clock()) : 0.0;
}
bool LocalAdverts::Initialized() const { return state_->initialized; }
int LocalAdverts::RewardedLoads() const { return state_->rewardedLoads; }
int LocalAdverts::InterstitialLoads() const { return state_->interstitialLoads; }
const std::vector<std::string>& LocalAdverts::RewardedShows() const {
  return state_->rewardedShows;
}
const std::vector<std::string>& LocalAdverts::InterstitialShows() const {
  return state_->interstitialShows;
}
int LocalAdverts::Rewards() const { return state_->rewards; }
const std::vector<std::string>& LocalAdverts::LastKeywords() const { return state_->lastKeywords; }

}  // namespace tdk
