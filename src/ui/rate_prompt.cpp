/*
 * Builds a panel that starts at zero size with two buttons, then grows or collapses it through its
 * scale tween while showing or hiding the dimming layer. Until Build has set the panel, Open and
 * Close only touch the layer and Shown is false.
 */
#include "ui/rate_prompt.h"

#include <utility>

#include "platform/engine/dismissable.h"
#include "platform/engine/tween.h"
#include "ui/widgets.h"

namespace sparkhollow::ui {

void RatePrompt::Build(platform::Scene& scene, std::vector<platform::Sprite*>& tinted,
                       std::function<void()> onRate, std::function<void()> onNotNow) {
  platform::SceneObject& prompt = GrowingPanel(scene, "RateApp", "panel", {420, 260}, tinted);
  header = WrappedLabel(prompt, "rateHeader", {0, 60, 0}, 26, 360, 94).Get<platform::Label>();
  TextButton(prompt, "RateBtn", "btn_wide", {0, -20, 0}, std::move(onRate), &rate);
  // The handler is copied here because the next line moves it into Dismissable; a move here would
  // leave the back key without a dependable handler.
  TextButton(prompt, "NotNowBtn", "btn_wide_alt", {0, -85, 0}, onNotNow, &notNow);
  prompt.Add<platform::Dismissable>(std::move(onNotNow));
  panel = &prompt;
}

void RatePrompt::Open(platform::SceneObject* fog) const {
  if (fog != nullptr) fog->Show();
  if (panel == nullptr) return;
  if (auto* tween = panel->Get<platform::ScaleTween>()) tween->PlayForward();
}

void RatePrompt::Close(platform::SceneObject* fog) const {
  // The prompt may still be growing: its tween stops too, or it would grow back over the screen.
  if (panel != nullptr) {
    if (auto* tween = panel->Get<platform::ScaleTween>()) tween->ResetToBeginning();
    panel->localScale = {0, 0, 0};
  }
  if (fog != nullptr) fog->Hide();
}

bool RatePrompt::Shown() const {
  if (panel == nullptr) return false;
  const auto* tween = panel->Get<platform::ScaleTween>();
  // Right after Open the scale can still be 0, so a tween running forward also counts as shown.
  return panel->localScale.x > 0 || (tween != nullptr && tween->Running() && tween->Forward());
}

void RatePrompt::Remap(const platform::ObjectRemap& remap) {
  panel = remap(panel);
  for (platform::Label** label : {&header, &notNow, &rate}) {
    platform::SceneObject* owner = *label != nullptr ? remap(&(*label)->Object()) : nullptr;
    *label = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
  }
}

}  // namespace sparkhollow::ui
