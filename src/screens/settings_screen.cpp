#include "screens/settings_screen.h"

#include <string>
#include <utility>

#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"
#include "services/game_services_start.h"
#include "services/sound.h"
#include "state/preference_keys.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace sparkhollow::screens {

using services::Music;
using services::Sound;
namespace {

using platform::Label;
using platform::SceneObject;
using platform::Sprite;
using platform::Vec2;
using platform::Vec3;

void SetSpriteName(SceneObject* object, const char* sprite) {
  if (object == nullptr) return;
  if (auto* face = object->Get<Sprite>())
    face->spriteName = ui::ThemedSprite(object->GetEngine(), face->atlas, sprite);
}

Label* RemapLabel(Label* label, const platform::ObjectRemap& remap) {
  if (label == nullptr) return nullptr;
  SceneObject* copy = remap(&label->Object());
  return copy != nullptr ? copy->Get<Label>() : nullptr;
}

}  // namespace

void Settings::Start() {
  SetResolution();
  ShowSoundSwitch();
  ShowMusicSwitch();
  SetTheme();
  if (policyLbl != nullptr) policyLbl->text = services->Text("policy");
  ShowAnimText();
  ShowEyeTexts();
  platform::Engine& engine = GetEngine();
  platform::PreferenceStore& store = services->Store();
  // A product without a privacy page shows no button that would open nothing.
  if (platform::SceneObject* policy = engine.Find("PolicyBtn"))
    policy->SetActive(!services->settings.Pages.PrivacyPolicy.empty());
  // Only players in the European area choose ad personalisation.
  if (state::Get(store, state::Keys::FromEEA, services->GetLog()) != 0) {
    ShowNpaText();
  } else if (SceneObject* npa = engine.Find("NPABtn")) {
    npa->Hide();
  }
  // The contrast switch opens the screen again in its new look, with the focus where it was.
  if (engine.PreviousSceneName() == "settings") engine.Focus().SetFocus(engine.Find("ContrastBtn"));
  services::StartGameServices(*services);
  // The network comes up later than the screens do, so it is asked for at every start.
  platform::Advertising* ads = services->advertising;
  if (state::Has(store, state::Keys::FirstAd) && ads != nullptr) {
    if (ads->HasBanner()) ads->ShowBanner();
    ads->RequestInterstitial();
  }
}

std::string Settings::Text(std::string_view key) const { return services->Text(key); }

void Settings::OnBack() {
  platform::Engine& engine = GetEngine();
  ui::PlayEffect(engine, "button");
  LoadBehindCover("main");
}

// ---- Switches -------------------------------------------------------------------------------

int Settings::Toggle(const state::IntKey& key) {
  platform::PreferenceStore& store = services->Store();
  const int value = state::Get(store, key, GetEngine().GetLog()) != 1 ? 1 : 0;
  state::Set(store, key, value);
  return value;
}

void Settings::OnSound() {
  // The click plays on the source as it is, so switching off is still heard.
  ui::PlayEffect(GetEngine(), "button");
  const bool on = Toggle(state::Keys::Sound) == 1;
  if (Sound* sound = services::FindSound(GetEngine())) sound->SetEnabled(on);
  ShowSoundSwitch();
}

void Settings::OnMusic() {
  ui::PlayEffect(GetEngine(), "button");
  const bool on = Toggle(state::Keys::Music) == 1;
  if (Music* music = services::FindMusic(GetEngine())) music->SetEnabled(on);
  ShowMusicSwitch();
}

void Settings::OnAnim() {
  Toggle(state::Keys::AnimEnabled);
  ShowAnimText();
}

void Settings::OnNPA() {
  const bool npa = Toggle(state::Keys::NPA) == 1;
  if (services->advertising != nullptr) services->advertising->SetNonPersonalized(npa);
  ShowNpaText();
}

void Settings::OnPalette() {
  ui::PlayEffect(GetEngine(), "button");
  Toggle(state::Keys::ColorBlindPalette);
  ShowEyeTexts();
}

void Settings::OnContrast() {
  ui::PlayEffect(GetEngine(), "button");
  Toggle(state::Keys::HighContrast);
  // The whole screen changes its look: it opens again in it.
  GetEngine().LoadScene("settings");
}

void Settings::OnTextSize() {
  ui::PlayEffect(GetEngine(), "button");
  platform::PreferenceStore& store = services->Store();
  const int size = state::Get(store, state::Keys::TextSize, GetEngine().GetLog());
  state::Set(store, state::Keys::TextSize, (size + 1) % static_cast<int>(ui::kTextScales.size()));
  GetEngine().SetTextScale(ui::StoredTextScale(store, GetEngine().GetLog()));
  ShowEyeTexts();
}

bool Settings::SwitchOn(const state::IntKey& key) const {
  // The sound objects read the same switches; a missing one counts as on, as they write it.
  const platform::PreferenceStore& store = services->Store();
  return !state::Has(store, key) || state::Get(store, key, services->GetLog()) == 1;
}

void Settings::ShowSoundSwitch() {
  SetSpriteName(soundBtn, SwitchOn(state::Keys::Sound) ? "sound_on" : "sound_off");
}

void Settings::ShowMusicSwitch() {
  SetSpriteName(musicBtn, SwitchOn(state::Keys::Music) ? "music_on" : "music_off");
}

void Settings::ShowAnimText() {
  if (animEnabled == nullptr) return;
  const bool animated =
      state::Get(services->Store(), state::Keys::AnimEnabled, services->GetLog()) == 1;
  // The label names what a press will do.
  animEnabled->text = services->Text(animated ? "animEnabled" : "animDisabled");
}

void Settings::ShowEyeTexts() {
  platform::PreferenceStore& store = services->Store();
  platform::Log& log = services->GetLog();
  // These labels name the setting as it stands.
  if (paletteLbl != nullptr) {
    const bool on = state::Get(store, state::Keys::ColorBlindPalette, log) == 1;
    paletteLbl->text = services->Text(on ? "colorBlindOn" : "colorBlindOff");
  }
  if (contrastLbl != nullptr)
    contrastLbl->text =
        services->Text(ui::HighContrastOn(store, log) ? "contrastOn" : "contrastOff");
  if (textSizeLbl != nullptr) {
    static constexpr const char* kSizes[] = {"textSizeNormal", "textSizeLarge", "textSizeLargest"};
    textSizeLbl->text = services->Text(kSizes[state::Get(store, state::Keys::TextSize, log)]);
  }
}

void Settings::ShowNpaText() {
  if (npaLbl == nullptr) return;
  const bool npa = state::Get(services->Store(), state::Keys::NPA, services->GetLog()) != 0;
  npaLbl->text = npa ? "Personalized ads: Off" : "Personalized ads: On";
}

// ---- Outside views ----------------------------------------------------------------------------

void Settings::WhenSignedIn(std::function<void(platform::GameServices&)> show) {
  platform::GameServices* client = services->gameServices;
  if (client == nullptr) {
    // Nobody is signed in without a client: the sign-in fails at once and nothing opens.
    platform::OfflineGameServices offline(GetEngine().GetLog());
    offline.SignIn([](bool) {});
    return;
  }
  if (client->IsSignedIn()) {
    show(*client);
    return;
  }
  // The answer may come after this screen is gone; it only opens the platform's own view.
  client->SignIn([client, show = std::move(show)](bool success) {
    if (success) show(*client);
  });
}

void Settings::OnLederBoard() {
  ui::PlayEffect(GetEngine(), "button");
  WhenSignedIn([id = services->Ids().leaderboard_energy](platform::GameServices& client) {
    client.ShowLeaderboard(id);
  });
}

void Settings::OnShowAchievements() {
  ui::PlayEffect(GetEngine(), "button");
  WhenSignedIn([](platform::GameServices& client) { client.ShowAchievements(); });
}

void Settings::OnPolicy() {
  const std::string& page = services->settings.Pages.PrivacyPolicy;
  if (!page.empty()) GetEngine().OpenUrl(page);
}

void Settings::Remap(const platform::ObjectRemap& remap) {
  ui::Screen::Remap(remap);
  for (SceneObject** object : {&SettPanel, &soundBtn, &musicBtn}) {
    if (*object != nullptr) *object = remap(*object);
  }
  animEnabled = RemapLabel(animEnabled, remap);
  npaLbl = RemapLabel(npaLbl, remap);
  policyLbl = RemapLabel(policyLbl, remap);
  paletteLbl = RemapLabel(paletteLbl, remap);
  contrastLbl = RemapLabel(contrastLbl, remap);
  textSizeLbl = RemapLabel(textSizeLbl, remap);
}

// ---- The scene --------------------------------------------------------------------------------

namespace {

// A wide button with a line of text on it, drawn wider than its art so every language fits.
SceneObject& WideButton(SceneObject& parent, const char* name, const char* sprite, Vec3 position,
                        std::function<void()> handler, Label*& label, const char* labelName) {
  SceneObject& button = ui::IconButton(parent, name, sprite, position, std::move(handler));
  const Vec2 size{340, 60};
  button.Get<Sprite>()->size = size;
  button.Get<platform::BoxCollider>()->size = size;
  // Long texts (the privacy policy in Russian) take two lines rather than leave the button.
  // The words keep clear of the face's rounded ends and of its rim.
  label = ui::WrappedLabel(button, labelName, {0, 0, 0}, 22, size.x - 56, size.y - 15).Get<Label>();
  label->lineSpacing = 1.05f;
  // Dark words on the bright button, light words on the dark one.
  if (std::string_view(sprite) == "btn_wide") label->color = platform::Color::FromHex("1E2B4D");
  return button;
}

}  // namespace

void BuildSettingsScene(platform::Scene& scene, services::Services& services) {
  scene.Create("Camera").Add<platform::Camera>();
  Settings& settings = scene.Create("Settings").Add<Settings>();
  settings.services = &services;

  SceneObject& main = ui::MainPanel(scene, settings.Theme1, settings.Theme2);
  settings.MainPanel = &main;

  // The game's name over the panel.
  SceneObject& top = main.CreateChild("TopPanel");
  SceneObject& logo = top.CreateChild("logo");
  logo.localPosition = {0, 355, 0};
  logo.Add<Sprite>("decor", "logo").size = {300, 120};

  SceneObject& panel = main.CreateChild("SettPanel");
  panel.localPosition = {0, 60, 0};
  settings.SettPanel = &panel;
  panel.Add<Sprite>("ui", "panel_tall").size = {420, 450};

  // Sound, music and the game-services views on top, then the switches of the animation and of
  // the looks for every eye, and the privacy policy.
  settings.soundBtn = &ui::IconButton(
      panel, "soundBtn", "sound_on", {-142, 160, 0}, [&settings] { settings.OnSound(); }, 1.15f);
  settings.musicBtn = &ui::IconButton(
      panel, "musicBtn", "music_on", {-50, 160, 0}, [&settings] { settings.OnMusic(); }, 1.15f);
  ui::IconButton(
      panel, "LeaderboardBtn", "btn_leaderboard", {50, 160, 0},
      [&settings] { settings.OnLederBoard(); }, 0.9f);
  ui::IconButton(
      panel, "AchievementsBtn", "btn_achievements", {142, 160, 0},
      [&settings] { settings.OnShowAchievements(); }, 0.9f);
  WideButton(
      panel, "AnimBtn", "btn_wide", {0, 80, 0}, [&settings] { settings.OnAnim(); },
      settings.animEnabled, "animEnabled");
  WideButton(
      panel, "PaletteBtn", "btn_wide", {0, 16, 0}, [&settings] { settings.OnPalette(); },
      settings.paletteLbl, "paletteLbl");
  WideButton(
      panel, "ContrastBtn", "btn_wide", {0, -48, 0}, [&settings] { settings.OnContrast(); },
      settings.contrastLbl, "contrastLbl");
  WideButton(
      panel, "TextSizeBtn", "btn_wide", {0, -112, 0}, [&settings] { settings.OnTextSize(); },
      settings.textSizeLbl, "textSizeLbl");
  WideButton(
      panel, "PolicyBtn", "btn_wide_alt", {0, -176, 0}, [&settings] { settings.OnPolicy(); },
      settings.policyLbl, "policyLbl");
  // The ad switch stands below the panel, so that the panel looks the same whether or not the
  // player gets to see it.
  WideButton(
      main, "NPABtn", "btn_wide", {0, -235, 0}, [&settings] { settings.OnNPA(); }, settings.npaLbl,
      "npaLbl");
  settings.npaLbl->text = "Personalized ads";

  ui::IconButton(main, "BackBtn", "btn_back", {-180, -362, 0}, [&settings] { settings.OnBack(); });

  settings.LoadingPanel = &ui::LoadingCover(scene);
}

}  // namespace sparkhollow::screens
