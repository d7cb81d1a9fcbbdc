// Sparkhollow: picks the backends, reads the settings and starts the first scene.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "assets_folder.h"
#include "board/calendar.h"
#include "board/daily_puzzle.h"
#include "board/difficulties.h"
#include "board/generated_level.h"
#include "board/level_id.h"
#include "game/game.h"
#include "game/portable_random_source.h"
#include "platform/device_info.h"
#include "platform/engine/engine.h"
#include "platform/log.h"
#include "platform/memory_preference_store.h"
#include "platform/net/curl_http_client.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/settings/product_settings.h"
#include "platform/store/local_game_services.h"
#include "platform/store/progress_location.h"
#include "platform/store/sqlite_preference_store.h"
#include "quit_signals.h"
#include "screens/gallery_scene.h"
#include "screens/scene_table.h"
#include "screenshot_run.h"
#include "services/admob.h"
#include "services/analytics.h"
#include "services/event_log.h"
#include "services/game_services_panels.h"
#include "services/http_event_sender.h"
#include "services/leaderboard_cleanup.h"
#include "services/localizations.h"
#include "services/services.h"
#include "services/sound.h"
#include "services/sound_bank.h"
#include "state/preference_keys.h"
#include "ui/back_key.h"
#include "ui/notice.h"

namespace {

using namespace sparkhollow;
using namespace sparkhollow::platform;

constexpr std::string_view kUsage =
    "usage: sparkhollow [OPTIONS]\n"
    "  --gallery [--page N]        show every sprite of every atlas, a page at a time\n"
    "  --level ID                  play one level, for example 2-15 (set number, level number),\n"
    "                              or a board the game makes, E9-42 (endless, set 9, seed 42)\n"
    "  --lang NAME                 play in a language instead of the system's:\n"
    "                              {languages}\n"
    "  --country CODE              act as in that country (a two-letter code such as NO or US)\n"
    "                              instead of the system's, for the advertising consent\n"
    "  --settings FILE             product settings layered over assets/settings.json\n"
    "  --store FILE                keep progress in this database instead of the user's folder\n"
    "  --screenshot FILE [--frames N]\n"
    "                              draw N frames (default 5), save the last as a PNG, and exit\n"
    "  --frames N                  with --screenshot: frames to draw; alone: quit after N frames\n"
    "  --quit-after SECONDS        quit after that much wall time (for measurements)\n"
    "  --software                  draw on the processor (no GL probe: the quickest start)\n"
    "  --size WxH                  window size in points (default 540x960)\n"
    "  --screenshot-dir DIR        where F12 saves screenshots (default: the progress folder)\n"
    "  --restore-progress          developers: hide the first player of the leaderboard's top ten\n"
    "                              scoring 200001 or more, through the game-services management\n"
    "                              interface (needs SPARKHOLLOW_LEADERBOARD_TOKEN), and exit\n"
    "  --version                   print the version and the assets folder in use, and exit\n"
    "  --help                      print this help, and exit\n"
    "\n"
    "Without --gallery or --level the game starts at its splash screen.\n"
    "\n"
    "environment:\n"
    "  SPARKHOLLOW_ASSETS=DIR      the folder holding art/, Levels/ and settings.json\n"
    "  SDL_VIDEODRIVER=offscreen   draw into memory, for --screenshot without a display\n"
    "  SPARKHOLLOW_LEADERBOARD_TOKEN=TOKEN\n"
    "                              the leaderboard management credential, for --restore-progress\n";

// The help, naming the languages the game has.
std::string Usage() {
  std::string names = services::Localizations::LanguageNames();
  // The list wraps like the rest of the help, within 80 columns.
  constexpr std::size_t kWidth = 48;
  for (std::size_t lineStart = 0; names.size() - lineStart > kWidth;) {
    const std::size_t space = names.rfind(' ', lineStart + kWidth);
    if (space == std::string::npos || space <= lineStart) break;
    names.replace(space, 1, "\n" + std::string(30, ' '));
    lineStart = space + 31;
  }
  std::string usage(kUsage);
  const std::string_view mark = "{languages}";
  usage.replace(usage.find(mark), mark.size(), names);
  return usage;
}

// When the program started, as near as static initialisation gets to the process start.
const auto kProgramStart = std::chrono::steady_clock::now();

struct Options {
  bool gallery = false;
  std::optional<std::string> level;
  int page = 1;
  std::string language;
  std::string country;
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> store;
  std::optional<std::string> screenshot;
  std::optional<std::filesystem::path> screenshotDir;
  int frames = 0;
  bool software = false;
  double quitAfter = 0;
  int width = 540;
  int height = 960;
  bool restoreProgress = false;
};

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The computer's date today, as the daily puzzle counts days.
std::chrono::local_days LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::local_days{std::chrono::year{local.tm_year + 1900} /
                                 std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                                 std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

// What is wrong with a level identifier given on the command line, or nothing when the level is
// there to play.
std::optional<std::string> LevelProblem(std::string_view text) {
  if (const std::optional<GeneratedLevel> generated = GeneratedLevel::Parse(text)) {
    // An endless board ("E9-42") is there to play for every set and seed; a daily puzzle only
    // as the day's own board, on a day that has come.
    if (generated->kind != GeneratedLevel::Kind::Daily) return std::nullopt;
    const std::optional<std::chrono::local_days> day = DailyPuzzle::DayOf(generated->seed);
    if (!day) return "not a daily puzzle; its number must be a date, for example D2-20261222";
    if (*day > LocalToday()) return "the daily puzzle of " + FormatDate(*day) + " is not out yet";
    const GeneratedLevel real = DailyPuzzle::LevelOf(*day);
    if (real != *generated) {
      return "not the daily puzzle of " + FormatDate(*day) + ", which is " + real.ToString();
    }
    return std::nullopt;
  }
  const std::size_t dash = text.find('-');
  const auto setNumber =
      dash != std::string_view::npos ? ParseDecimal(text.substr(0, dash)) : std::optional<int>();
  const auto number =
      dash != std::string_view::npos ? ParseDecimal(text.substr(dash + 1)) : std::optional<int>();
  if (!setNumber || !number) {
    return "not a level; give the set number and the level number, for example 2-15";
  }
  const auto sets = AllLevelSets();
  const std::optional<Difficulties> set = DifficultiesFromValue(*setNumber);
  if (!set) {
    return "there is no level set " + std::to_string(*setNumber) + "; the sets are 1 to " +
           std::to_string(sets.size());
  }
  const LevelSet& levels = LevelSetOf(*set);
  const bool tutorial = *set == Difficulties::Easy && *number == 0;
  if (!tutorial && (*number < 1 || *number > levels.levelCount)) {
    return "set " + std::to_string(*setNumber) + " (" + std::string(levels.name) +
           ") has levels 1 to " + std::to_string(levels.levelCount) +
           (*set == Difficulties::Easy ? ", and 1-0 is the tutorial" : "");
  }
  return std::nullopt;
}

// What one option that takes a value did with it.
enum class ValueOption { NotOne, Refused, Taken };

// Takes the value of an option that has one (`text` is null when the command line ends first),
// saying what is wrong with it; NotOne for any other word.
ValueOption TakeValue(std::string_view word, const char* given, Options& options) {
  static constexpr std::string_view kValued[] = {
      "--level", "--page",     "--frames",         "--quit-after", "--lang", "--country",
      "--store", "--settings", "--screenshot-dir", "--screenshot", "--size"};
  if (std::find(std::begin(kValued), std::end(kValued), word) == std::end(kValued))
    return ValueOption::NotOne;
  if (given == nullptr) {
    std::cerr << "sparkhollow: " << word << " needs a value\n";
    return ValueOption::Refused;
  }
  const std::string_view text = given;
  const auto refuse = [](const std::string& message) {
    std::cerr << "sparkhollow: " << message << "\n";
    return ValueOption::Refused;
  };
  if (word == "--level") {
    if (const std::optional<std::string> problem = LevelProblem(text))
      return refuse("--level " + std::string(text) + ": " + *problem);
    options.level = std::string(text);
  } else if (word == "--page" || word == "--frames") {
    const auto number = Number(text);
    if (!number || *number < 1) return refuse(std::string(word) + " takes a whole number from 1");
    (word == "--page" ? options.page : options.frames) = *number;
  } else if (word == "--quit-after") {
    const auto number = Number(text);
    if (!number || *number < 1) return refuse("--quit-after takes whole seconds from 1");
    options.quitAfter = *number;
  } else if (word == "--lang") {
    options.language = std::string(text);
  } else if (word == "--country") {
    options.country = std::string(text);
  } else if (word == "--store") {
    if (text.empty()) return refuse("--store needs the name of a file to keep the progress in");
    options.store = std::filesystem::path(text);
  } else if (word == "--settings") {
    options.settings = std::filesystem::path(text);
  } else if (word == "--screenshot-dir") {
    options.screenshotDir = std::filesystem::path(text);
  } else if (word == "--screenshot") {
    options.screenshot = std::string(text);
  } else {  // --size
    const std::size_t x = text.find('x');
    const auto w = x != std::string_view::npos ? Number(text.substr(0, x)) : std::nullopt;
    const auto h = x != std::string_view::npos ? Number(text.substr(x + 1)) : std::nullopt;
    if (!w || !h || *w < 100 || *h < 100)
      return refuse("--size takes WIDTHxHEIGHT, for example 540x960");
    options.width = *w;
    options.height = *h;
  }
  return ValueOption::Taken;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--gallery") {
      options.gallery = true;
    } else if (word == "--restore-progress") {
      options.restoreProgress = true;
    } else if (word == "--software") {
      options.software = true;
    } else if (word == "--help" || word == "-h") {
      std::cout << Usage();
      std::exit(0);
    } else if (word == "--version") {
      // The folder too: it tells a player's bug report which data the game played with.
      std::cout << "sparkhollow " SPARKHOLLOW_VERSION "\n";
      if (const auto assets = app::FindAssets(argv[0]))
        std::cout << "assets: " << assets->string() << "\n";
      std::exit(0);
    } else {
      switch (TakeValue(word, i + 1 < argc ? argv[i + 1] : nullptr, options)) {
        case ValueOption::Taken:
          ++i;
          break;
        case ValueOption::Refused:
          return std::nullopt;
        case ValueOption::NotOne:
          std::cerr << "sparkhollow: unknown option '" << word << "'\n\n" << Usage();
          return std::nullopt;
      }
    }
  }
  return options;
}

// How long a second copy of the game shows that the game is already running before it ends.
constexpr float kSecondCopySeconds = 3;

// A second copy of the game on progress another copy holds: it says so in its window for a few
// seconds (or in its one screenshot) and fails, having read and written none of the progress.
int EndAsSecondCopy(SdlBackend& backend, ArtCatalog& art, Log& log, const Options& options,
                    const std::filesystem::path& assets) {
  MemoryPreferenceStore nothing;
  game::PortableRandomSource random;
  Engine engine({&backend, &log, &nothing, &random, &art});
  if (!options.language.empty()) engine.SetLanguage(options.language);
  const services::Localizations localizations(assets / services::Localizations::Folder,
                                              engine.SystemLanguage(), log, game::Game::TipPrice,
                                              "");
  const services::LocalizedTexts texts(localizations, log);
  ui::ShowNotice(engine, texts.Text("alreadyRunning"), kSecondCopySeconds, 0);
  if (options.screenshot) {
    app::RunScreenshot(engine, backend, *options.screenshot,
                       options.frames > 0 ? options.frames : 5);
  } else {
    const double seconds = options.quitAfter > 0 ? std::min<double>(options.quitAfter, 3) : 3;
    engine.Invoke(static_cast<float>(seconds), [&engine] { engine.Quit(); });
    engine.Run(options.frames);
  }
  return 1;
}

// Tells the player, over the first screens, that their progress is not kept or was damaged.
void TellAboutProgress(Engine& engine, const services::LocalizedTexts& texts,
                       const ProgressLocation::Opened& progress) {
  if (progress.notice == ProgressLocation::Notice::NothingKept) {
    ui::ShowNotice(engine, texts.Text("progressNotKept"), 8);
  } else if (progress.notice == ProgressLocation::Notice::Damaged && progress.movedAside) {
    ui::ShowNotice(engine, ui::WithPath(texts.Text("progressDamaged"), *progress.movedAside), 10);
  }
}

// A level asked for with --level, on a store that never finished the tutorial, counts the
// tutorial as done, so the level is played as itself; the tutorial board is "1-0".
void MarkTutorialForLevel(const std::string& level, PreferenceStore& store, Log& log) {
  if (level == "1-0" || store.HasKey(state::Keys::Tut.name)) return;
  store.SetInt(state::Keys::Tut.name, 1);
  log.Info("--level " + level + ": the tutorial counts as done from now on");
}

// The window as the options and the progress's folder ask for it.
SdlBackendOptions WindowOptions(const Options& options, const std::filesystem::path& assets,
                                const ProgressLocation::Opened& opened, Log& log) {
  SdlBackendOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fontFile = app::FontFile(assets);
  window.hidden = options.screenshot.has_value() || options.restoreProgress;
  window.software = options.software;
  window.log = &log;
  if (options.screenshotDir) {
    window.screenshotFolder = *options.screenshotDir;
  } else if (!options.store && opened.file) {
    window.screenshotFolder = opened.file->parent_path() / "screenshots";
  }
  return window;
}

// The machine, its video driver and renderer, for the event log and the gallery.
DeviceInfo DescribeDevice(SdlBackend& backend) {
  DeviceInfo device = DeviceInfo::FromSystem();
  if (const char* driver = SDL_GetCurrentVideoDriver()) device.videoDriver = driver;
  SDL_RendererInfo renderer{};
  if (SDL_GetRendererInfo(SDL_GetRenderer(backend.Window()), &renderer) == 0 &&
      renderer.name != nullptr) {
    device.renderer = renderer.name;
  }
  return device;
}

// The gallery's last pages: the string table of the game's language, key by key.
std::vector<std::string> GalleryTexts(const services::Localizations& localizations,
                                      const std::string& systemLanguage) {
  std::vector<std::string> texts;
  for (const auto& [language, table] : localizations.AllTables()) {
    if (language != systemLanguage && !(systemLanguage == "Brazilian" && language == "Portuguese"))
      continue;
    std::vector<std::pair<std::string, std::string>> rows(table->begin(), table->end());
    std::sort(rows.begin(), rows.end());
    for (const auto& [key, text] : rows) texts.push_back("[FFD34D]" + key + "[-]  " + text);
  }
  return texts;
}

// The local game services keep their record beside the saved progress (in memory when the
// progress is), and draw their views on the engine.
std::unique_ptr<LocalGameServices> OpenGameServices(const PreferenceStore& store, bool storeChosen,
                                                    Engine& engine, Log& log) {
  const auto* progress = dynamic_cast<const SqlitePreferenceStore*>(&store);
  const LocalGameServices::Clock clock = [&engine] { return engine.LocalTime(); };
  if (progress == nullptr)
    return LocalGameServices::InMemory(LocalGameServices::SystemPlayerName(), log, clock);
  return LocalGameServices::Open(storeChosen
                                     ? LocalGameServices::FileBeside(progress->File())
                                     : progress->File().parent_path() / LocalGameServices::FileName,
                                 LocalGameServices::SystemPlayerName(), log, clock);
}

// --restore-progress: the developers' repair through the management interface, and its exit
// status.
int RunRestoreProgress(services::Services& services, SdlBackend& backend, Engine& engine,
                       Log& log) {
  const char* credential = std::getenv(services::LeaderboardCredentialVariable.data());
  if (credential == nullptr || *credential == '\0') {
    log.Error(std::string("--restore-progress needs the management credential in ") +
              services::LeaderboardCredentialVariable.data());
    return 1;
  }
  bool finished = false;
  services::RestoreProgress(services, credential, [&finished] { finished = true; });
  // The answers come back through the engine's frames; the web client's own limits end it.
  while (!finished) {
    for (const InputEvent& event : backend.PollEvents(0.1)) engine.HandleEvent(event);
    if (engine.QuitRequested()) break;
    engine.Frame(0.1f);
  }
  if (!finished) log.Warning("--restore-progress stopped before the management interface answered");
  return finished ? 0 : 1;
}

// The first scene: the gallery, the level asked for, or the splash screen.
void StartFirstScene(Engine& engine, services::Services& services, const Options& options,
                     PreferenceStore& store, Log& log) {
  ui::BackKey::Create(engine.PersistentRoot());
  if (options.gallery) {
    engine.LoadScene(screens::GalleryScene::kName);
    return;
  }
  if (!options.level) {
    engine.LoadScene("splash");
    return;
  }
  // Straight into a level: the sound, the music and the advertising the menu would have made
  // come first.
  services::CreateSoundAndMusic(engine);
  services.advertising = &services::Admob::Create(engine, services);
  services.advertising->RequestRewardBasedVideo();
  MarkTutorialForLevel(*options.level, store, log);
  services.journey.level = *options.level;
  // Back from the level goes to its own set's grid.
  if (const auto id = LevelId::Parse(*options.level)) services.journey.levelGridSet = id->set;
  engine.LoadScene("game");
}

}  // namespace

int main(int argc, char** argv) {
  // A SIGINT or SIGTERM before SDL is up waits for it, and then quits the game as usual.
  app::HoldQuitSignals();
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  StderrLog log;
  const std::optional<std::filesystem::path> assetsFound = app::FindAssets(argv[0]);
  if (!assetsFound) return 1;
  const std::filesystem::path& assets = *assetsFound;

  try {
    const ProductSettings settings =
        options->settings ? ProductSettings::Load(assets / ProductSettings::ShippedFileName,
                                                  *options->settings, log)
                          : ProductSettings::Load(assets / ProductSettings::ShippedFileName, log);

    ArtCatalog art(assets / "art");
    // The progress comes first: its lock decides whether this copy may play at all.
    ProgressLocation::Opened opened = ProgressLocation::Open(options->store, std::getenv, log);
    SdlBackend backend(art, WindowOptions(*options, assets, opened, log));
    const app::QuitSignalsToSdl quitSignals;
    // The sounds are made by code; a second core makes them while the first builds the screens.
    // Only now, with SDL up: SDL may fork a helper while it starts (D-Bus), and a fork while
    // another thread holds the allocator's lock can leave the child stuck and the start with it.
    std::thread makeSounds([] {
      services::SoundBank::Effect("turn");
      services::SoundBank::Music();
    });
    struct JoinAtExit {
      std::thread& thread;
      ~JoinAtExit() { thread.join(); }
    } joinSounds{makeSounds};
    backend.countryOverride = options->country;
    if (opened.notice == ProgressLocation::Notice::AlreadyRunning) {
      return EndAsSecondCopy(backend, art, log, *options, assets);
    }
    // The app's events go beside the progress; without a folder for it, nowhere.
    const std::optional<std::filesystem::path> eventFile =
        opened.file ? services::EventLog::FileBeside(*opened.file)
                    : std::optional<std::filesystem::path>();
    std::unique_ptr<PreferenceStore> store = std::move(opened.store);

    const DeviceInfo device = DescribeDevice(backend);
    services::EventLog events(
        eventFile, settings.Analytics.EventsEndpoint, [&backend] { return backend.Now(); }, *store,
        log);

    game::PortableRandomSource random;
    Engine engine({&backend, &log, store.get(), &random, &art});
    // Made after the engine and so gone before it: its threads hand their answers to the engine.
    CurlHttpClient http(engine);
    // The events go to the configured endpoint through it; the last batch is handed over before
    // the sender and the client go, and gets a moment to arrive.
    services::HttpEventSender eventSender(http);
    events.SetSender(&eventSender);
    struct TakeSenderAway {
      services::EventLog& events;
      CurlHttpClient& http;
      ~TakeSenderAway() {
        events.Flush();
        events.SetSender(nullptr);
        http.FinishWithin(std::chrono::seconds(2));
      }
    } takeSenderAway{events, http};
    if (!options->language.empty()) {
      engine.SetLanguage(
          services::Localizations::ChooseLanguage(options->language, engine.SystemLanguage(), log));
    }
    // The share message links the store's web page, which opens on any computer (the app link
    // only on a phone).
    services::Localizations localizations(assets / services::Localizations::Folder,
                                          engine.SystemLanguage(), log, game::Game::TipPrice,
                                          settings.WebPage(settings.Store.PackageId));
    const std::vector<std::string> galleryTexts =
        GalleryTexts(localizations, engine.SystemLanguage());
    services::LocalizedTexts texts(localizations, log);
    // The local game services keep their record beside the saved progress (in memory when the
    // progress is), and draw their views on the engine.
    const std::unique_ptr<LocalGameServices> gameServices =
        OpenGameServices(*store, options->store.has_value(), engine, log);
    services::Services services;
    services.engine = {&backend, &log, store.get(), &random, &art};
    services.texts = &texts;
    services.settings = settings;
    services.gameServices = gameServices.get();
    services.http = &http;
    services.assets = assets;
    services.appEvents = &events;
    // The launch is an activation; the device it runs on follows it into the event log.
    services::Analytics::Create(engine, events);
    events.LogEvent("DeviceInfo", device.Fields());
    services::GameServicesPanels gameServicesViews(engine, services, *gameServices);
    gameServices->SetViews(&gameServicesViews);
    screens::RegisterScenes(engine, services);
    engine.RegisterScene(screens::GalleryScene::kName,
                         [&services, &galleryTexts, &device](Scene& scene) {
                           screens::GalleryScene::Build(scene, services, galleryTexts, device);
                         });
    services.journey.galleryPage = options->page;
    // Quitting after a wall-clock time, in every mode: a check every quarter second (of frame
    // time, which a screenshot run counts at a steady sixtieth of a second a frame).
    const double deadline = backend.Seconds() + options->quitAfter;
    std::function<void()> checkDeadline = [&] {
      if (backend.Seconds() >= deadline) {
        engine.Quit();
      } else {
        engine.Invoke(0.25f, checkDeadline);
      }
    };
    if (options->quitAfter > 0) engine.Invoke(0.25f, checkDeadline);
    if (options->restoreProgress) return RunRestoreProgress(services, backend, engine, log);
    StartFirstScene(engine, services, *options, *store, log);
    TellAboutProgress(engine, texts, opened);

    if (options->screenshot) {
      return app::RunScreenshot(engine, backend, *options->screenshot,
                                options->frames > 0 ? options->frames : 5)
                 ? 0
                 : 1;
    }
    engine.Run(options->frames, [] {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  kProgramStart)
                            .count();
      std::printf("first frame presented %.1f ms after start\n", ms);
      std::fflush(stdout);
    });
  } catch (const std::exception& error) {
    log.Error(error.what());
    return 1;
  }
  return 0;
}
