#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/generated_level.h"
#include "platform/engine/component.h"
#include "platform/engine/label.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "services/services.h"

namespace sparkhollow::screens {

// The main menu's panel of the daily puzzle: today's date, the current and the longest streak,
// the last four weeks with the days solved marked and today ringed, the button that opens the
// day's board, and while a puzzle of an earlier day is still being played the button that
// finishes it and, under the play button, the warning that today's board ends that game (the
// daily puzzle keeps one game). The back key, the close button and a tap beside the panel close it.
class DailyPanel : public platform::ComponentOf<DailyPanel> {
 public:
  // The days the calendar shows, today the last of them.
  static constexpr int kDays = 28;

  // What the panel runs on: the store and the texts.
  services::Services* services = nullptr;
  // Opens a daily puzzle's board (the menu loads the game scene behind its cover).
  std::function<void(const GeneratedLevel&)> onPlay;

  // ---- Scene references -----------------------------------------------------------------
  platform::SceneObject* Fog = nullptr;
  platform::SceneObject* PlayBtn = nullptr;
  platform::SceneObject* FinishBtn = nullptr;
  platform::Label* dateLbl = nullptr;
  platform::Label* streakLbl = nullptr;
  platform::Label* longestLbl = nullptr;
  platform::Label* statusLbl = nullptr;
  platform::Label* playLbl = nullptr;
  platform::Label* finishLbl = nullptr;
  platform::Label* endsEarlierLbl = nullptr;
  // The calendar's squares, oldest first, and the ring round today's.
  std::array<platform::SceneObject*, kDays> days{};
  platform::SceneObject* TodayRing = nullptr;

  // True while the panel is open.
  bool IsOpen() const;
  // Fills the panel from the store and the clock and lets it grow into view, the focus on its
  // play button.
  void Open();
  // Shuts the panel and its dimming at once.
  void Close();
  // The play button: the panel closes and the day's board opens.
  void OnPlay();
  // The finish button: the panel closes and the earlier day's game in progress opens.
  void OnFinish();

  void Remap(const platform::ObjectRemap& remap) override;

 private:
  void Fill(std::chrono::local_days today);
  std::chrono::local_days today_{};
  std::optional<GeneratedLevel> earlier_;
};

// Builds the daily panel (closed) at the scene's root, above what is there already, with its
// dimming layer; its face goes into `tinted`.
DailyPanel& BuildDailyPanel(platform::Scene& scene, services::Services& services,
                            std::vector<platform::Sprite*>& tinted,
                            std::function<void(const GeneratedLevel&)> onPlay);

}  // namespace sparkhollow::screens
