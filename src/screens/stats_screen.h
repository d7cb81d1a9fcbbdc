#pragma once

#include <string>
#include <string_view>

#include "board/difficulties.h"
#include "platform/back_handler.h"
#include "platform/engine/scene.h"
#include "screens/player_statistics.h"
#include "services/services.h"
#include "ui/screen.h"

namespace sparkhollow::screens {

// The controller of the scene "stats": each pack's progress with its levels in par and best
// times, the daily puzzle's streaks, and a chart of the turns of the last levels solved against
// the fewest each needed. Every number is read from the store when the screen opens. A pack's
// row opens that pack on the level-set screen.
class StatsScreen : public ui::ScreenOf<StatsScreen>, public platform::BackHandler {
 public:
  // What the scene runs on: the store, the texts, the run's journey.
  services::Services* services = nullptr;
  // What the screen shows, as read at its start.
  PlayerStatistics shown;

  // The chart's room in the statistics panel, in design units: the columns' foot, the height of
  // the tallest and the columns' left and right ends.
  static constexpr float ChartFoot = -292;
  static constexpr float ChartHeight = 150;
  static constexpr float ChartLeft = -178;
  static constexpr float ChartRight = 202;

  std::string Text(std::string_view key) const override;

  // Reads the store and shows it.
  void Start() override;
  // Back to the main menu.
  void OnBack();
  void OnBackKey() override { OnBack(); }
  // The level-set screen with the pack open (a pack of one set opens its level grid).
  void OnPack(Pack pack);

 private:
  void ShowPacks();
  void ShowDaily();
  void ShowChart();
};

// The names of a pack's row and of the chart's columns and marks (1 is the oldest play), as the
// scene names its objects.
std::string StatsRowName(Pack pack);
std::string ChartBarName(std::size_t play);
std::string ChartFewestName(std::size_t play);

// Builds the scene "stats": the theme decorations, the title, the panel with the packs, the
// daily streaks and the chart, the back button and the loading cover.
void BuildStatsScene(platform::Scene& scene, services::Services& services);

}  // namespace sparkhollow::screens
