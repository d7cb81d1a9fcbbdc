/*
 * Connects the game to one ad network: it loads and shows interstitials, banners and rewarded
 * videos, and pays coins for a watched video. Create attaches the component under the engine's
 * persistent root and picks the network, and later calls go through that choice. Loading and
 * showing are separate steps, so a request must come before a show. Update matches the video
 * buttons to whether a video is loaded, while the report methods run from the network's callbacks.
 */
#include "services/admob.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "services/achievements.h"
#include "services/coins_screen.h"
#include "services/house_ad_network.h"
#include "services/no_ad_network.h"
#include "state/preference_keys.h"
#include "ui/widgets.h"

namespace sparkhollow::services {
namespace {

using platform::AdKind;
using platform::SceneObject;

// The first component of a hierarchy that shows a level's coins.
CoinsScreen* FindCoinsScreen(SceneObject& object) {
  // Searches depth first, with an object's own components before its children. The dynamic_cast
  // finds the screen by its CoinsScreen interface, so the concrete class need not be known here.
  for (const auto& component : object.Components()) {
    if (auto* screen = dynamic_cast<CoinsScreen*>(component.get())) return screen;
  }
  for (const auto& child : object.Children()) {
    if (CoinsScreen* screen = FindCoinsScreen(*child)) return screen;
  }
  return nullptr;
}

}  // namespace

Admob& Admob::Create(platform::Engine& engine, Services& services) {
  SceneObject& object = engine.PersistentRoot().CreateChild("Admob");
  Admob& admob = object.Add<Admob>();
  // Only the address is kept, so the services must outlive this component.
  admob.services_ = &services;
  // Read now rather than at the first frame: the menu asks for a video the moment the glue is
  // made, and that first request must carry the player's choice too.
  const platform::PreferenceStore& store = services.Store();
  // Without a recorded answer NPA keeps its initial value; the stored flag counts only once the
  // consent key exists.
  if (store.HasKey(state::Keys::EAAConsented.name))
    admob.NPA = state::Get(store, state::Keys::NPA, services.GetLog()) == 1;
  if (services.settings.Ads.Provider == platform::AdProvider::House) {
    admob.network_ = &HouseAdNetwork::Create(object.CreateChild("HouseAds"), services);
  } else {
    // network_ is a plain pointer, so owned_ keeps this network alive. The house network hangs on
    // its own child object and leaves owned_ empty. Either way network_ is set, which is why later
    // calls do not test it.
    admob.owned_ = std::make_shared<NoAdNetwork>();
    admob.network_ = admob.owned_.get();
  }
  return admob;
}

void Admob::Update(float dt) {
  (void)dt;
  const bool ready = IsRewardedVideoLoaded();
  // Fetched each frame, so the buttons of a newly opened scene are picked up; names the scene
  // lacks are skipped.
  platform::Scene& scene = GetEngine().CurrentScene();
  for (const char* name : kVideoButtons) {
    if (SceneObject* button = scene.Find(name); button != nullptr && button->ActiveSelf() != ready)
      button->SetActive(ready);
  }
  // The note is the buttons' opposite, so equal states mean it is wrong: with no video ready and
  // the note hidden, false equals false and it is switched on.
  if (SceneObject* note = scene.Find(kNoVideoNote); note != nullptr && note->ActiveSelf() == ready)
    note->SetActive(!ready);
}

// ---- Requests ------------------------------------------------------------------------------

platform::AdRequest Admob::BuildRequest() const {
  platform::AdRequest request;
  request.extras["npa"] = NPA ? "1" : "0";
  request.extras["max_ad_content_rating"] = "G";
  return request;
}

void Admob::Load(AdKind kind, const std::string& unitId,
                 platform::AdNetwork::LoadHandlers handlers) {
  // Built once, so the recorded request and the one sent are the same. NPA is read at this point,
  // so a changed choice applies from the next load.
  const platform::AdRequest request = BuildRequest();
  requests_.push_back({kind, unitId, request});
  network_->Load(kind, unitId, request, std::move(handlers));
}

void Admob::RequestInterstitial() {
  // Skips only while a requested interstitial is still waiting; otherwise a new one is loaded.
  if (interstitialCreated_ && network_->IsLoaded(AdKind::Interstitial)) return;
  GetEngine().GetLog().Debug("RequestInterstitial");
  interstitialCreated_ = true;
  Load(AdKind::Interstitial, services_->settings.Ads.InterstitialUnitId,
       {[this] { OnAdLoaded(); },
        [this](const std::string& message) { OnAdFailedToLoad(message); }});
}

void Admob::ShowInterstitial() {
  // Returning here leaves the pacing untouched, so an interstitial that was due stays due until
  // one is loaded.
  if (!interstitialCreated_ || !network_->IsLoaded(AdKind::Interstitial)) return;
  services_->adPacing.showInterstitial = false;
  // Restarts the time AdPacing::LevelSolved measures, 150 seconds before the next one is due by
  // time alone.
  services_->adPacing.lastShown = GetEngine().Now();
  network_->Show(AdKind::Interstitial);
}

void Admob::RequestBanner() {
  bannerCreated_ = true;
  Load(AdKind::Banner, services_->settings.Ads.BannerUnitId,
       {[this] { OnBannerLoaded(); },
        [this](const std::string& message) { OnBannerFailedToLoad(message); }});
}

void Admob::ShowBanner() {
  if (bannerCreated_) network_->Show(AdKind::Banner);
}

void Admob::HideBanner() {
  if (bannerCreated_) network_->HideBanner();
}

void Admob::RequestRewardBasedVideo() {
  // A video already waiting is kept: loading another would take the "+5" buttons away a while.
  if (network_->IsLoaded(AdKind::RewardedVideo)) return;
  // This method runs again after each video shown, but the reward handler is registered only once.
  if (!rewardBasedEventHandlersSet) {
    network_->SetRewardHandler([this](int amount) { OnRewarded(amount); });
    rewardBasedEventHandlersSet = true;
  }
  // The loaded handler is empty because Update asks for the state each frame.
  Load(AdKind::RewardedVideo, services_->settings.Ads.RewardedUnitId,
       {[] {}, [this](const std::string& message) { OnRewardedVideoFailedToLoad(message); }});
}

bool Admob::IsRewardedVideoLoaded() const { return network_->IsLoaded(AdKind::RewardedVideo); }

void Admob::ShowRewardedVideo() {
  if (!IsRewardedVideoLoaded()) return;
  network_->Show(AdKind::RewardedVideo);
  ui::PlayEffect(GetEngine(), "coins");
  // The next video loads while this one plays, so the "+5" buttons come back on every screen,
  // not only after the next level has started.
  RequestRewardBasedVideo();
}

bool Admob::ServesOffline() const { return network_->ServesOffline(); }

// ---- Reports -------------------------------------------------------------------------------

void Admob::OnAdFailedToLoad(const std::string& message) { GetEngine().GetLog().Debug(message); }

void Admob::OnBannerLoaded() {
  platform::Engine& engine = GetEngine();
  for (const char* panel : {"AdPanel", "DrAdPanel"}) {
    // A banner may finish loading while a promotion is open, and is then hidden instead of shown.
    // ActiveInHierarchy also takes the parents into account, so a panel under a hidden parent does
    // not hold the banner back.
    if (SceneObject* promotion = engine.Find(panel);
        promotion != nullptr && promotion->ActiveInHierarchy()) {
      network_->HideBanner();
      return;
    }
  }
  network_->Show(AdKind::Banner);
}

void Admob::OnBannerFailedToLoad(const std::string& message) {
  GetEngine().GetLog().Debug(message);
}

void Admob::OnRewardedVideoFailedToLoad(const std::string& message) {
  GetEngine().GetLog().Debug(message);
}

void Admob::OnRewarded(int amount) {
  // Every watched video pays the same, whatever the network offers.
  (void)amount;
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services_->Store();
  // Add returns the new total, which the label below shows; the game screen is given only the
  // reward.
  const int money = state::Add(store, state::Keys::Money, kReward, services_->GetLog());
  CoinsScreen* screen =
      engine.SceneName() == "game" ? FindCoinsScreen(engine.CurrentScene().Root()) : nullptr;
  if (screen == nullptr) {
    ui::SetLabel(engine, "MoneyLabel", std::to_string(money));
    return;
  }
  // The level's bonus video is used up, and its coins count up on the game screen.
  if (const std::string level = screen->RewardedLevel(); !level.empty())
    store.SetInt(state::Keys::BonusVideo(level).name, 1);
  screen->OnVideoRewarded(kReward);
  // Runs after the coins were added, so the video that lifts Money to the threshold earns the
  // achievement at once.
  CheckAchievement(*services_, state::Keys::AchMoney.name, state::Keys::Money.name, kRichMan,
                   services_->Ids().achievement_rich_man);
}

}  // namespace sparkhollow::services
