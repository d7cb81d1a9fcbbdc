#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "board/difficulties.h"
#include "board/generated_level.h"
#include "board/level_id.h"
#include "platform/advertising.h"
#include "platform/app_events.h"
#include "platform/engine/engine.h"
#include "platform/game_services.h"
#include "platform/http_client.h"
#include "platform/settings/product_settings.h"
#include "platform/text_source.h"
#include "services/ad_pacing.h"
#include "services/board_maker.h"
#include "services/connectivity.h"

namespace sparkhollow::services {

// Where the player is going between scenes, for the run of the app: the level grid and the
// menu choose, the game scene reads and moves it on.
struct Journey {
  // The level the game scene plays next ("1-0" is the tutorial).
  std::string level = "1-1";
  // The set the level grid shows; the completion moves it on with the set.
  Difficulties levelGridSet = Difficulties::Easy;
  // How many of that set's level files the grid found (0 before the grid opens: the set's own
  // count holds).
  int levelsInGrid = 0;
  // A level was opened in this run of the app (the main menu's rating rule asks).
  bool playedThisRun = false;
  // The last game scene of this run was past the tutorial (or finished it): the next one
  // switches advertising on.
  bool pastTutorial = false;
  // The level-set screen's open pack panel ("" for the packs themselves).
  std::string packPanel;
  // The scene the shop goes back to.
  std::string shopReturn = "main";
  // The gallery's page.
  int galleryPage = 1;
  // A promotion panel of the main menu opened in this run: no other opens until the next run.
  bool promotionShown = false;

  // True when `level` lies past the last level of a pack's last set: the pack is finished.
  bool PackFinished() const {
    const std::optional<LevelId> id = LevelId::Parse(level);
    return id && !LevelSetOf(id->set).next && id->number == LevelSetOf(id->set).levelCount + 1;
  }
};

// Everything a scene is given to run on, made once by the program (or a test) and handed to
// every scene's builder: the engine's own services, the texts, the product settings, the
// outside clients, and what lasts across scenes for the run of the app.
struct Services {
  platform::EngineServices engine;
  const platform::TextSource* texts = nullptr;
  // The product settings (the shipped defaults until the program reads its files).
  platform::ProductSettings settings;
  platform::GameServices* gameServices = nullptr;
  // The advertising network; null until the menu sets it up.
  platform::Advertising* advertising = nullptr;
  // The app-events client (the local event log); null records nothing.
  platform::AppEvents* appEvents = nullptr;
  // The folder holding "Levels/" (and the art).
  std::filesystem::path assets;
  // The web client; null plays offline.
  platform::HttpClient* http = nullptr;
  // True once the connectivity check found the internet.
  std::atomic<bool> internet{false};
  // The once-a-run check that sets `internet`, started by the menu.
  Connectivity connectivity;
  Journey journey;
  AdPacing adPacing;

  platform::PreferenceStore& Store() const { return *engine.store; }
  platform::Log& GetLog() const { return *engine.log; }
  // The text of a key in the player's language.
  std::string Text(std::string_view key) const {
    return texts != nullptr ? texts->Text(key) : std::string(key);
  }
  // The game's page in the store (where a rating goes); empty when the product has none.
  std::string StorePage() const { return settings.WebPage(settings.Store.PackageId); }
  // True when the game services can take a report now: online, or a client that keeps its
  // records on this computer.
  bool GameServicesReachable() const {
    return internet || (gameServices != nullptr && gameServices->WorksOffline());
  }
  // The configured game-services ids.
  const platform::ProductSettings::GPGSIds& Ids() const { return settings.GameServices.Ids; }
  // The solutions of a set's shipped levels, which its endless walk never shows: read from
  // `assets` the first time the set asks, and kept for the run.
  const std::unordered_set<std::uint32_t>& ShippedPrintsOf(Difficulties set) {
    const auto [known, added] = shippedPrints.try_emplace(set);
    if (added) known->second = ShippedPrints(assets, set);
    return known->second;
  }
  std::map<Difficulties, std::unordered_set<std::uint32_t>> shippedPrints;

  // The generated boards made ahead for endless play and the daily puzzle. Declared last, so its
  // worker is joined before anything else goes.
  BoardMaker boards;
};

}  // namespace sparkhollow::services
