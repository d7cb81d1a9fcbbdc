/*
 * Plays out what follows a solved level, on the scene handed over by Bind, which must come first
 * because most of its pointers and callbacks are used unchecked. The turning point of Run is
 * session.Complete, which moves session.level on to the next level. Whatever concerns the solved
 * level is therefore copied or recorded before it, and the steps after it read the new one. Run
 * ends by calling Finish, which deals with the advertisements.
 */
#include "game/level_completion.h"

#include "board/calendar.h"
#include "game/daily_completion.h"
#include "platform/engine/tween.h"
#include "services/achievements.h"
#include "services/ad_pacing.h"
#include "services/localizations.h"
#include "services/promotion.h"
#include "services/rating.h"
#include "state/preference_keys.h"
#include "ui/widgets.h"

namespace sparkhollow::game {

using platform::SceneObject;
using ui::SetLabel;

namespace {

// Shows the rating prompt over the dimming layer; false (and nothing shown) when the game has
// no page to rate it on.
bool OfferRating(const services::Services& services, const ui::RatePrompt& prompt,
                 SceneObject* fog) {
  if (services.StorePage().empty()) return false;
  prompt.Open(fog);
  return true;
}

}  // namespace

void LevelCompletion::Run() {
  platform::Engine& engine = scene_.engine();
  platform::PreferenceStore& store = engine.Store();
  LevelSession& session = *scene_.session;
  BoardView& view = *scene_.view;
  services::Services& services = *scene_.services;
  for (const char* button : {"ReshuffleBtn", "ClockwiseBtn", "UndoBtn"}) Show(button, false);
  if (view.CursorObject != nullptr) view.CursorObject->Hide();
  scene_.effect("win");
  ChosenLevel& level = session.level;
  // Copied because level is a reference into the session and will describe the next level after
  // Complete; the rating below still needs the solved one.
  const Difficulties solvedSet = level.Diff;
  const int solvedNumber = level.LevelNumber;
  // Has to precede Complete, while LevelString still names the level just played. Until the
  // tutorial is done nothing is recorded, and play stays empty.
  const std::optional<SolvedPlay> play =
      level.Tutorialed ? std::optional(RecordSolvedPlay(level.LevelString)) : std::nullopt;
  const LevelSession::Completion done = session.Complete(store, engine.GetLog());
  // A solved Invisible board shows every piece.
  view.ShowPoweredPieces();
  SetLabel(engine, "CompleteScoreLabel", "+" + std::to_string(done.scoreGained));
  SetLabel(engine, "CompleteMoneyLabel", "+" + std::to_string(done.moneyGained));
  if (SceneObject* panel = engine.Find("CompletePanel")) {
    panel->Show();
    if (auto* tween = panel->Get<platform::PositionTween>()) tween->PlayForward();
  }
  if (SceneObject* next = engine.Find("NextBtn")) next->localScale = {0.2f, 0.2f, 0};
  // A repeated solution skips the count-up.
  if (done.first) scene_.coins->AnimateCoins(scene_.moneyLabel(), done.moneyGained);
  SceneObject* daily = engine.Find("DailyCompletion");
  // An empty play, as in the tutorial, leaves the daily's streak alone.
  if (daily != nullptr && play) daily->Get<DailyCompletion>()->OnSolved(session, *play);
  // The bonus video doubles nothing on the tutorial and is offered once per level.
  platform::Advertising* ads = services.advertising;
  // By now LevelString names the next level, so the solved one is looked up through
  // LevelStringPrev.
  if (level.Mixed && scene_.adsReachable() && level.Tutorialed && !session.generated &&
      ads != nullptr && ads->IsRewardedVideoLoaded() &&
      !store.HasKey(state::Keys::BonusVideo(level.LevelStringPrev).name)) {
    Show("GetRewardBtn", true);
  }
  view.PulseHouses();
  // The last argument also reads the level after it has moved on: it is true only in HardGreedy
  // once the number has passed the count, so 101 of 100 qualifies and 100 of 100 does not.
  const services::RatingOffer rating = services::RatingAfterLevel(
      store, DifficultiesName(solvedSet), solvedNumber + 1, done.nextSet,
      level.LevelCount < level.LevelNumber && level.Diff == Difficulties::HardGreedy);
  // The order of the tests matters: the key is stored only after the prompt has really opened.
  // Without a store page OfferRating returns false and the offer is not marked as made.
  if (rating.offer && OfferRating(services, *scene_.ratePrompt, engine.Find("FogPanel")) &&
      !rating.rememberKey.empty())
    store.SetInt(rating.rememberKey, 1);
  // When a new set begins, level.Diff is already that set, so the grid will show it.
  if (done.nextSet) services.journey.levelGridSet = level.Diff;
  services.journey.level = level.LevelString;
  // Reported after Complete so that the stored total includes this level's score.
  services::ReportTotalScore(store, *services.gameServices, engine.GetLog(),
                             services.Ids().leaderboard_energy, LevelSession::maxScore);
  services::CheckLevelCompleteAchievements(store, *services.gameServices, engine.GetLog(),
                                           services.GameServicesReachable(), services.Ids());
  Finish();
}

void LevelCompletion::Finish() {
  platform::Engine& engine = scene_.engine();
  const bool adsOn = engine.Store().HasKey(state::Keys::FirstAd.name);
  services::Services& services = *scene_.services;
  // The pacing hears of each solved level, even while advertisements are off, so this stays above
  // the early return.
  services.adPacing.LevelSolved(engine.Now(), adsOn);
  if (!adsOn) return;
  platform::Advertising* ads = services.advertising;
  if (services::PromotionShows(engine.SystemLanguage())) {
    Show("GuessoBanner", true);
    // The promotion strip takes the banner's place, so a banner already up is hidden.
    if (ads != nullptr && ads->HasBanner()) ads->HideBanner();
  }
}

SolvedPlay LevelCompletion::RecordSolvedPlay(const std::string& levelId) {
  platform::Engine& engine = scene_.engine();
  platform::PreferenceStore& store = engine.Store();
  LevelSession& session = *scene_.session;
  PlayTally& tally = session.tally;
  // The clock is stopped before it is read, so time spent on the completion panel is not added to
  // the play.
  tally.Pause(engine.Now());
  // Only a proven fewest is shown or counted: a play is in par against nothing less.
  const std::optional<int> fewest = session.ProvenFewest();
  // Fractions are cut off, so 59.9 seconds counts as 59. The same whole number goes to the store,
  // the label and the returned play.
  const int seconds = static_cast<int>(tally.Seconds(engine.Now()));
  if (session.generated) {
    AppendRecentPlay(store, engine.GetLog(), levelId, tally.turns, fewest, seconds);
  } else {
    RecordPlay(store, engine.GetLog(), levelId, tally.turns, fewest, seconds, tally.hints > 0);
  }
  // A play without a proven fewest uses a text of its own, and the "fewest" value is then not
  // filled in.
  std::string text = scene_.text(fewest ? "playTally" : "playTallyNoFewest");
  text = services::WithValue(std::move(text), "turns", std::to_string(tally.turns));
  if (fewest) text = services::WithValue(std::move(text), "fewest", std::to_string(*fewest));
  text = services::WithValue(std::move(text), "time", FormatDuration(seconds));
  SetLabel(engine, "CompleteTallyLabel", text);
  return {tally.turns, fewest, seconds};
}

void LevelCompletion::Show(const char* name, bool visible) const {
  ui::ShowObject(scene_.engine(), name, visible);
}

}  // namespace sparkhollow::game
