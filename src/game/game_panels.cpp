/*
 * Opens and closes the panels over the board, looking each one up by name on every call.
 * ClosePanel lets CloseInfoPanel close one information panel first, and only when none is open
 * goes on to the offers and the dimming layer. Bind must have filled scene_ before that, since
 * these methods call through it.
 */
#include "game/game_panels.h"

#include "game/tutorial.h"
#include "platform/engine/tween.h"
#include "ui/widgets.h"

namespace sparkhollow::game {

using platform::SceneObject;

bool GamePanels::PanelOpen(const SceneObject* panel) {
  if (panel == nullptr || !panel->ActiveInHierarchy()) return false;
  const auto* tween = panel->Get<platform::ScaleTween>();
  if (tween == nullptr) return true;
  // A panel shrinking away is still active but its tween runs backward, so it counts as closed;
  // one at rest at factor 0 does too.
  return tween->Forward() && (tween->Running() || tween->Factor() > 0);
}

void GamePanels::ShowFog(bool visible) const {
  ui::ShowObject(scene_.engine(), "FogPanel", visible);
}

void GamePanels::OpenHelp() {
  scene_.effect("button");
  ShowFog(true);
  ui::PlayPanel(scene_.engine(), "HelpPanel", true);
}

void GamePanels::CloseHelp() {
  scene_.effect("button");
  ShowFog(false);
  ui::PlayPanel(scene_.engine(), "HelpPanel", false);
}

bool GamePanels::CloseInfoPanel() {
  platform::Engine& engine = scene_.engine();
  // Tested by scale, so help that is still shrinking also takes the tap.
  if (SceneObject* help = engine.Find("HelpPanel"); help != nullptr && help->localScale.x > 0) {
    ShowFog(false);
    ui::PlayPanel(engine, "HelpPanel", false);
    return true;
  }
  if (scene_.ratePrompt->Shown()) {
    scene_.ratePrompt->Close(engine.Find("FogPanel"));
    return true;
  }
  if (SceneObject* step1 = engine.Find("Step1"); step1 != nullptr && step1->ActiveSelf()) {
    scene_.closeFirstNote();
    return true;
  }
  for (const char* name : {"Step4", "StepInvis", "StepGreedy"}) {
    SceneObject* explanation = engine.Find(name);
    if (explanation == nullptr || !explanation->ActiveSelf()) continue;
    explanation->Hide();
    ShowFog(false);
    return true;
  }
  return false;
}

bool GamePanels::ClosePanel() {
  if (CloseInfoPanel()) return false;
  // Whichever offer the dimming layer dims closes with it.
  platform::Engine& engine = scene_.engine();
  // Unlike the information panels, every open offer closes in one call.
  bool closed = false;
  for (const char* panel : {"WatchAdsPanel", "TipPanel", "TutTipPanel"}) {
    if (!PanelOpen(engine.Find(panel))) continue;
    ui::PlayPanel(engine, panel, false);
    closed = true;
  }
  // The tutorial keeps its dimming layer until the player has turned or used the hint.
  if (scene_.tutorial->KeepsFog()) {
    // With no offer closed, the tap stays silent, yet the result is still true.
    if (closed) scene_.effect("button");
    return true;
  }
  scene_.effect("button");
  ShowFog(false);
  return true;
}

}  // namespace sparkhollow::game
