/*
 * Serves advertisements out of a fixed table: a load waits the configured delay, picks an entry at
 * random and writes it into a view that was built hidden beforehand. Load marks the slot of its
 * kind as loaded; Show uses that mark up for the two cards but leaves it set for the banner.
 * Update then keeps the banner in place and runs the rewarded countdown, whose end calls the
 * reward handler. Create has to come first, since loading and showing follow the view pointers it
 * sets.
 */
#include "services/house_ad_network.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/box_collider.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_trigger.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::services {
namespace {

using platform::AdKind;
using platform::Color;
using platform::Label;
using platform::SceneObject;
using platform::Sprite;
using platform::Vec2;

const Color kGold = Color::FromHex("FFD34D");
const Color kCardFace = Color::FromHex("22386A");
// The banner's height in design units; it stands this high on the bottom of the view.
constexpr float kBannerHeight = 58;

// The small "Ad" mark every advertisement carries.
void Badge(SceneObject& parent, const std::string& text, platform::Vec3 position, float size) {
  Label& badge =
      *ui::LabelObject(parent, "AdBadge", position, size, {80, size * 1.4f}).Get<Label>();
  badge.text = text;
  badge.color = kGold;
}

// A full-screen card: the dimming sheet that keeps taps from the screen behind, the card with
// the badge, the picture, the title and the pitch, and the close button. The back key closes
// it as the close button does.
SceneObject& Card(SceneObject& parent, const std::string& name, const std::string& closeName,
                  const std::string& badge, std::function<void()> close) {
  SceneObject& card = parent.CreateChild(name);
  card.Add<Sprite>("ui", "fog").size = {700, 1400};
  card.Add<platform::BoxCollider>(Vec2{700, 1400});
  // Takes a copy of the handler, because the close button below receives the original by move;
  // this line has to stay ahead of that one.
  card.Add<platform::Dismissable>(close);
  // Fill looks up AdTitle, AdText and AdPicture by name and skips one it does not find, and
  // Restyle looks up AdFace, so a child renamed here must be renamed there too.
  SceneObject& face = card.CreateChild("AdFace");
  Sprite& faceSprite = face.Add<Sprite>("ui", "panel");
  faceSprite.size = {440, 640};
  faceSprite.color = kCardFace;
  Badge(face, badge, {-170, 280, 0}, 22);
  SceneObject& picture = face.CreateChild("AdPicture");
  picture.localPosition = {0, 110, 0};
  picture.Add<Sprite>("houses", "h1_on").size = {220, 220};
  ui::LabelObject(face, "AdTitle", {0, -40, 0}, 38, {400, 56}).Get<Label>()->color = kGold;
  ui::WrappedLabel(face, "AdText", {0, -120, 0}, 26, 380, 90);
  ui::IconButton(face, closeName, "btn_close", {185, 285, 0}, std::move(close), 0.6f);
  card.Hide();
  return card;
}

}  // namespace

// A slot remembers its advertisement as an index into this table. The titles and pitches are text
// keys that Fill turns into words, and the size is part of the return type, so a new entry changes
// the header as well.
const std::array<HouseAdNetwork::HouseAd, 5>& HouseAdNetwork::Ads() {
  static const std::array<HouseAd, 5> ads{{
      {"hardPackage", "ruleNoBorders", "board", "5x5_powerplant@2x"},
      {"invisPackage", "ruleInvisible", "houses", "h4_on"},
      {"greedyPackage", "ruleGreedy", "houses", "h6_on"},
      {"kidsPackage", "ruleKids", "houses", "h2_on"},
      {"adThemeTitle", "adThemeText", "decor", "theme2_decor"},
  }};
  return ads;
}

HouseAdNetwork& HouseAdNetwork::Create(SceneObject& object, Services& services) {
  HouseAdNetwork& network = object.Add<HouseAdNetwork>();
  network.services_ = &services;
  // This is a copy: a later change to the services' ad settings does not reach the network.
  network.settings_ = services.settings.Ads;
  // Seeded from the clock, so the choice of advertisements and the simulated failures vary from
  // run to run.
  network.random_.Seed(
      static_cast<std::uint64_t>(services.engine.backend->Now().time_since_epoch().count()));
  const std::string badge = services.Text("adBadge");

  SceneObject& banner = object.CreateChild("HouseBanner");
  Sprite& strip = banner.Add<Sprite>("ui", "panel");
  strip.size = {460, kBannerHeight};
  strip.color = kCardFace;
  SceneObject& picture = banner.CreateChild("AdPicture");
  picture.localPosition = {-195, 0, 0};
  picture.Add<Sprite>("houses", "h1_on").size = {46, 46};
  Label& title = *ui::LabelObject(banner, "AdTitle", {-10, 9, 0}, 22, {300, 28}).Get<Label>();
  title.color = kGold;
  ui::LabelObject(banner, "AdText", {-10, -13, 0}, 16, {300, 22});
  Badge(banner, badge, {195, 0, 0}, 18);
  banner.Hide();
  network.banner_ = &banner;

  HouseAdNetwork* self = &network;
  network.interstitial_ = &Card(object, "HouseInterstitial", "CloseInterstitialBtn", badge,
                                [self] { self->CloseInterstitial(); });
  network.rewardedCard_ =
      &Card(object, "HouseRewarded", "CloseRewardedBtn", badge, [self] { self->CloseRewarded(); });
  // Only the rewarded card gets a coin and a countdown, so they are added to its face after Card
  // has built the parts both cards share.
  SceneObject& face = *network.rewardedCard_->Find("AdFace");
  SceneObject& coin = face.CreateChild("Coin");
  coin.localPosition = {-120, -230, 0};
  coin.Add<Sprite>("ui", "coin").size = {44, 44};
  network.countdown_ =
      ui::LabelObject(face, "AdCountdown", {20, -230, 0}, 30, {300, 44}).Get<Label>();
  network.countdown_->color = kGold;
  return network;
}

// ---- Loading -------------------------------------------------------------------------------

void HouseAdNetwork::Load(AdKind kind, const std::string& unitId, const platform::AdRequest&,
                          LoadHandlers handlers) {
  Slot& slot = SlotOf(kind);
  // A new load replaces the one before; the banner keeps showing its last advertisement.
  if (kind != AdKind::Banner) slot.loaded = false;
  // The delayed call keeps the number of its own load. If load 1 is still waiting when load 2
  // starts, the slot holds 2, so the first call sees 2 != 1 and returns without running either
  // handler.
  const std::uint32_t generation = ++slot.generation;
  platform::Engine& engine = GetEngine();
  engine.Invoke(
      static_cast<float>(settings_.LoadDelaySeconds),
      [this, kind, generation, unitId, handlers = std::move(handlers)] {
        Slot& current = SlotOf(kind);
        if (current.generation != generation) return;
        GetEngine().RequestFrame();
        // A failure leaves the slot as it was: not loaded for a card, but for a banner still
        // loaded if an earlier load succeeded.
        if (random_.NextFloat() < settings_.FailureRate) {
          if (handlers.failed) handlers.failed("No house advertisement for \"" + unitId + "\"");
          return;
        }
        current.loaded = true;
        current.ad = static_cast<std::size_t>(random_.Range(0, static_cast<int>(Ads().size()) - 1));
        // The view is filled before the loaded handler runs, so a handler that calls Show at once
        // presents the new advertisement.
        Fill(kind == AdKind::Banner         ? *banner_
             : kind == AdKind::Interstitial ? *interstitial_
                                            : *rewardedCard_,
             current.ad);
        if (handlers.loaded) handlers.loaded();
      },
      &Object());
}

bool HouseAdNetwork::IsLoaded(AdKind kind) const { return SlotOf(kind).loaded; }

// The words are looked up when the load completes, not when the view is shown, so they stay as
// they are until the next load of that kind.
void HouseAdNetwork::Fill(SceneObject& view, std::size_t ad) {
  const HouseAd& chosen = Ads()[ad];
  if (SceneObject* title = view.Find("AdTitle"))
    title->Get<Label>()->text = services_->Text(chosen.titleKey);
  if (SceneObject* text = view.Find("AdText"))
    text->Get<Label>()->text = services_->Text(chosen.textKey);
  if (SceneObject* picture = view.Find("AdPicture")) {
    Sprite& sprite = *picture->Get<Sprite>();
    sprite.atlas = chosen.atlas;
    sprite.spriteName = chosen.sprite;
  }
}

// ---- Showing -------------------------------------------------------------------------------

namespace {

// The face of a card or of the strip, and a card's close button, in the look the player has
// chosen by now (the views outlive the screens): the outlined near-black pictures of high
// contrast, else the night-blue face.
void Restyle(platform::Engine& engine, SceneObject& view) {
  const bool contrast = ui::HighContrastOn(engine.Store(), engine.GetLog());
  SceneObject* face = view.Find("AdFace");
  if (face == nullptr) {
    // The banner has no AdFace child: the strip itself is the face. A card has one, and the sprite
    // on its root is then the dimming sheet.
    face = &view;
  } else if (Sprite* dimming = view.Get<Sprite>()) {
    dimming->spriteName = ui::ThemedSprite(engine, "ui", "fog");
  }
  if (Sprite* sprite = face->Get<Sprite>()) {
    sprite->spriteName = ui::ThemedSprite(engine, "ui", "panel");
    sprite->color = contrast ? Color{1, 1, 1, 1} : kCardFace;
  }
  for (const auto& child : face->Children()) {
    Sprite* sprite = child->Get<Sprite>();
    // Matching the prefix accepts a name with something after btn_close as well as the plain one;
    // the coin shares the atlas and must keep its picture.
    if (sprite != nullptr && sprite->atlas == "ui" && sprite->spriteName.starts_with("btn_close"))
      sprite->spriteName = ui::ThemedSprite(engine, "ui", "btn_close");
  }
}

}  // namespace

void HouseAdNetwork::Show(AdKind kind) {
  Slot& slot = SlotOf(kind);
  switch (kind) {
    case AdKind::Banner:
      Restyle(GetEngine(), *banner_);
      // Without a loaded advertisement this hides the strip instead of showing it empty.
      banner_->SetActive(slot.loaded);
      break;
    case AdKind::Interstitial:
      if (!slot.loaded) return;
      // One load pays for one showing: a second Show does nothing until another load succeeds.
      slot.loaded = false;
      Restyle(GetEngine(), *interstitial_);
      interstitial_->Show();
      break;
    case AdKind::RewardedVideo:
      if (!slot.loaded) return;
      slot.loaded = false;
      // The floor of 0.1 matters when the configured time is zero: Update ignores a card with no
      // time left, so it would stay open and never pay.
      rewardedRemaining_ = std::max(0.1f, static_cast<float>(settings_.RewardedSeconds));
      ShowCountdown();
      Restyle(GetEngine(), *rewardedCard_);
      rewardedCard_->Show();
      break;
  }
  GetEngine().RequestFrame();
}

// The slot stays loaded, so a later Show brings the same banner back without a new load.
void HouseAdNetwork::HideBanner() { banner_->Hide(); }

void HouseAdNetwork::CloseInterstitial() {
  ui::PlayEffect(GetEngine(), "button");
  interstitial_->Hide();
}

void HouseAdNetwork::CloseRewarded() {
  ui::PlayEffect(GetEngine(), "button");
  // Closed before its end: nothing is paid.
  rewardedRemaining_ = 0;
  rewardedCard_->Hide();
}

bool HouseAdNetwork::OnKey(const platform::KeyEvent& key) {
  const bool interstitial = interstitial_->ActiveSelf();
  // With no card up the key is passed on. With one up every key counts as handled, even those that
  // do nothing here.
  if (!interstitial && !rewardedCard_->ActiveSelf()) return false;
  if (key.key == platform::Key::Enter || key.key == platform::Key::Space) {
    if (interstitial) {
      CloseInterstitial();
    } else {
      CloseRewarded();
    }
  }
  return true;
}

void HouseAdNetwork::ShowCountdown() {
  // Rounded up, so 4.2 seconds left reads 5 and the last fraction of a second reads 1; Update does
  // not call this once the time has run out.
  countdown_->text = services_->Text("adRewardIn") + " " +
                     std::to_string(static_cast<int>(std::ceil(rewardedRemaining_)));
}

void HouseAdNetwork::Update(float dt) {
  platform::Engine& engine = GetEngine();
  if (banner_->ActiveSelf()) {
    // The strip sits on the bottom of whatever the window shows, tall or not.
    const float bottom = engine.ScreenToWorld({0, engine.ScreenSize().y}).y;
    // The position is the strip's centre: half of 58 plus a gap of 2 puts it 31 units above the
    // bottom edge. It is worked out again on each update, so a resized window is followed.
    banner_->localPosition = {0, bottom + kBannerHeight / 2 + 2, 0};
  }
  if (!rewardedCard_->ActiveSelf() || rewardedRemaining_ <= 0) return;
  // Asks for another frame on each pass, as the countdown has to advance without any input.
  engine.RequestFrame();
  rewardedRemaining_ -= dt;
  if (rewardedRemaining_ > 0) {
    ShowCountdown();
    return;
  }
  // Watched to the end: the card goes and the reward follows.
  rewardedRemaining_ = 0;
  rewardedCard_->Hide();
  // Called last, with the time cleared and the card hidden, so a handler that starts another
  // advertisement does not have its card closed by the lines above.
  if (rewarded_) rewarded_(5);
}

}  // namespace sparkhollow::services
