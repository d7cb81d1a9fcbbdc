// Every label of every screen, in every language, measured with the game's own font: the text,
// wrapped and shrunk as it is drawn, stays inside the label's box and inside the panel, button
// or card it is written on (or the screen, for the texts written straight on it).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/game_scene.h"
#include "game/portable_random_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/headless/scene_harness.h"
#include "platform/store/local_game_services.h"
#include "platform/store/sqlite_preference_store.h"
#include "screens/levels.h"
#include "screens/map.h"
#include "screens/menu.h"
#include "screens/scene_table.h"
#include "screens/settings_screen.h"
#include "screens/shop.h"
#include "screens/stats_screen.h"
#include "services/game_services_panels.h"
#include "services/localizations.h"
#include "state/preference_keys.h"
#include "test_services.h"
#include "ui/notice.h"
#include "ui/theme.h"

namespace sparkhollow {
namespace {

using platform::Label;
using platform::SceneObject;
using platform::Vec2;

// DejaVu Sans at the sizes the SDL backend opens it (whole pixels), measured as it measures.
class RealFont {
 public:
  RealFont() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) error_ = TTF_GetError();
  }
  ~RealFont() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    TTF_Quit();
  }

  const std::string& Error() const { return error_; }

  Vec2 Measure(const std::string& text, float pixelSize) {
    TTF_Font* font = Font(std::max(1, static_cast<int>(std::lround(pixelSize))));
    if (font == nullptr) return {0, 0};
    int width = 0;
    int height = 0;
    if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(TTF_FontLineSkip(font))};
  }

 private:
  TTF_Font* Font(int size) {
    if (const auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(SPARKHOLLOW_FONT_FILE, size);
    if (font == nullptr) error_ = TTF_GetError();
    fonts_[size] = font;
    return font;
  }

  std::map<int, TTF_Font*> fonts_;
  std::string error_;
};

// A rectangle in the design space.
struct Rect {
  float left, bottom, right, top;

  bool Contains(const Rect& inner, float slack) const {
    return inner.left >= left - slack && inner.right <= right + slack &&
           inner.bottom >= bottom - slack && inner.top <= top + slack;
  }
  // True when the two share more than a strip `slack` wide.
  bool Overlaps(const Rect& other, float slack = 0) const {
    return left + slack < other.right && other.left + slack < right && bottom + slack < other.top &&
           other.bottom + slack < top;
  }
};

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "[" << rect.left << ", " << rect.bottom << " .. " << rect.right << ", " << rect.top
             << "]";
}

// Where an object's collider lies in the design space (no screen turns its panels).
Rect ColliderRect(const SceneObject& object, const platform::BoxCollider& box) {
  const platform::Transform2D world = object.WorldTransform();
  const Vec2 scale = world.ScaleFactors();
  const Vec2 centre = world.Apply(box.center);
  return {centre.x - box.size.x * scale.x / 2, centre.y - box.size.y * scale.y / 2,
          centre.x + box.size.x * scale.x / 2, centre.y + box.size.y * scale.y / 2};
}

Rect SpriteRect(const SceneObject& object) {
  const platform::Transform2D world = object.WorldTransform();
  const Vec2 scale = world.ScaleFactors();
  const Vec2 size = object.Get<platform::Sprite>()->size;
  const Vec2 centre = world.Apply({0, 0});
  return {centre.x - size.x * scale.x / 2, centre.y - size.y * scale.y / 2,
          centre.x + size.x * scale.x / 2, centre.y + size.y * scale.y / 2};
}

// The path of an object from the scene's root, for messages.
std::string PathOf(const SceneObject& object) {
  std::string path = object.Name();
  for (const SceneObject* up = object.Parent(); up != nullptr && up->Parent() != nullptr;
       up = up->Parent()) {
    path = up->Name() + "/" + path;
  }
  return path;
}

void ForEachObject(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) ForEachObject(*child, visit);
}

// One screen to lay out: its scene and what the player may have done before it opens.
struct Screen {
  const char* scene;
  std::function<void(platform::PreferenceStore&)> prepare;
};

const char* const kLanguages[] = {"English", "Russian", "Ukrainian",
                                  "Polish",  "Spanish", "Portuguese"};

class LabelFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(font.Error().empty()) << font.Error(); }

  void TearDown() override {
    app.reset();
    harness.reset();
  }

  // Opens `screen` in `language` on a fresh store, with every panel the screen may open standing
  // open where it opens (grown to full size, slid to its place).
  void Open(const Screen& screen, const std::string& language) {
    app.reset();
    harness.reset();
    texts.reset();
    localizations = std::make_unique<services::Localizations>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / services::Localizations::Folder, language,
        log, game::Game::TipPrice, "https://example.org/sparkhollow");
    texts = std::make_unique<services::LocalizedTexts>(*localizations, log);
    // One file per test, language and screen: CTest runs the tests side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string stem = "layout-" + test + "-" + screen.scene;
    std::replace(stem.begin(), stem.end(), '/', '-');
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (stem + ".sqlite3");
    store.reset();
    std::filesystem::remove(file);
    store = platform::SqlitePreferenceStore::Open(file, log);
    // Long-time player's figures, so the coins and the score take their widest room.
    store->SetInt(state::Keys::Money.name, 9999);
    store->SetInt(state::Keys::Score.name, 99999);
    if (screen.prepare) screen.prepare(*store);
    harness = std::make_unique<platform::SceneHarness>(
        std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "art", store.get(), &random);
    harness->Backend().measureText = [this](const std::string& text, float size) {
      return font.Measure(text, size);
    };
    harness->SetLanguage(language);
    platform::Engine& engine = harness->GetEngine();
    app = std::make_unique<testing::TestServices>(engine);
    app->services.texts = texts.get();
    app->services.journey.level = "1-5";  // the game scene's level
    engine.SetLanguage(language);
    for (const screens::SceneEntry& scene : screens::AllScenes())
      app->Register(engine, std::string(scene.name), scene.build);
    harness->Load(screen.scene);
    harness->Step(3);
    // Texts a screen writes only when something happens.
    const auto write = [&](std::string_view name, std::string_view key) {
      for (SceneObject* object : engine.CurrentScene().Root().FindAll(name)) {
        if (auto* label = object->Get<Label>()) label->text = texts->Text(key);
      }
    };
    write("LoadingLabel", "loading");
    write("AdText", "adtext");
    write("AdPlayText", "adplaytext");
    write("rateHeader", "rateHeader");
    ForEachObject(engine.CurrentScene().Root(), [](SceneObject& object) {
      if (auto* grow = object.Get<platform::ScaleTween>();
          grow != nullptr && object.localScale == platform::Vec3{}) {
        object.localScale = grow->to;
      }
      if (auto* slide = object.Get<platform::PositionTween>()) object.localPosition = slide->to;
    });
  }

  // The part of the design space the window shows.
  Rect View() {
    platform::Engine& engine = harness->GetEngine();
    const Vec2 topLeft = engine.ScreenToWorld({0, 0});
    const Vec2 bottomRight = engine.ScreenToWorld(engine.ScreenSize());
    return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
  }

  // What a label's text is written on: the nearest object above it whose collider holds the
  // label's anchor (a panel, button, card or tab); else the nearest drawn button or card above
  // it whose height holds the anchor (a text that slid sideways off the face it is written on; a
  // caption under a round button is not on it); null for a text written on the screen.
  static SceneObject* Backing(SceneObject& object) {
    const Vec2 anchor = object.WorldTransform().Apply({0, 0});
    SceneObject* drawn = nullptr;
    for (SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
      if (auto* box = up->Get<platform::BoxCollider>()) {
        const Rect area = ColliderRect(*up, *box);
        if (anchor.x >= area.left && anchor.x <= area.right && anchor.y >= area.bottom &&
            anchor.y <= area.top) {
          return up;
        }
        if (drawn == nullptr && up->Get<platform::Sprite>() != nullptr && anchor.y >= area.bottom &&
            anchor.y <= area.top) {
          drawn = up;
        }
      }
    }
    return drawn;
  }

  // Checks every label of the open scene (or under `root`), shown or hidden, and returns how
  // many had text.
  int CheckEveryLabel(const std::string& where, SceneObject* root = nullptr) {
    platform::Engine& engine = harness->GetEngine();
    const float ppu = engine.ScreenSize().x / (View().right - View().left);
    const Rect view = View();
    int checked = 0;
    ForEachObject(root != nullptr ? *root : engine.CurrentScene().Root(), [&](SceneObject& object) {
      const Label* label = object.Get<Label>();
      if (label == nullptr || label->PlainText().empty()) return;
      const platform::Transform2D world = object.WorldTransform();
      const Vec2 scale = world.ScaleFactors();
      if (scale.x < 1e-3f || scale.y < 1e-3f) return;
      ++checked;
      const std::string what = where + " " + PathOf(object) + " \"" + label->text + "\"";
      const platform::LabelLayout layout = engine.LayOutLabel(*label);
      // The text in design units, placed as the label is aligned.
      const Vec2 size = {layout.size.x / ppu, layout.size.y / ppu};
      const Vec2 anchor = world.Apply({0, 0});
      const float left = label->align == platform::TextAlign::Left    ? anchor.x
                         : label->align == platform::TextAlign::Right ? anchor.x - size.x
                                                                      : anchor.x - size.x / 2;
      const Rect text{left, anchor.y - size.y / 2, left + size.x, anchor.y + size.y / 2};

      if (label->maxSize.x > 0) {
        EXPECT_LE(size.x, label->maxSize.x * scale.x + 0.5f)
            << what << ": wider than its box even at " << layout.pixelSize << " px";
      }
      if (label->maxSize.y > 0) {
        EXPECT_LE(size.y, label->maxSize.y * scale.y + 0.5f)
            << what << ": taller than its box even at " << layout.pixelSize << " px";
      }
      SceneObject* backing = Backing(object);
      // (A backing may stand off the screen: the level grid's other pages wait beside it.)
      const Rect frame = backing != nullptr
                             ? ColliderRect(*backing, *backing->Get<platform::BoxCollider>())
                             : view;
      EXPECT_TRUE(frame.Contains(text, 1))
          << what << ": the text " << text << " runs out of "
          << (backing != nullptr ? PathOf(*backing) : std::string("the screen")) << " " << frame;
      // Nor does it run into a button or picture drawn on the same panel (one it is written on
      // holds its anchor).
      if (backing == nullptr) return;
      ForEachObject(*backing, [&](SceneObject& other) {
        if (&other == backing || other.Get<platform::Sprite>() == nullptr) return;
        if (other.WorldTransform().ScaleFactors().x < 1e-3f) return;
        const Rect picture = SpriteRect(other);
        if (picture.Contains({anchor.x, anchor.y, anchor.x, anchor.y}, 0)) return;
        EXPECT_FALSE(picture.Overlaps(text, 1))
            << what << ": the text " << text << " runs into " << PathOf(other) << " " << picture;
      });
    });
    return checked;
  }

  RealFont font;
  platform::MemoryLog log;
  std::unique_ptr<services::Localizations> localizations;
  std::unique_ptr<services::LocalizedTexts> texts;
  std::unique_ptr<platform::SqlitePreferenceStore> store;
  game::PortableRandomSource random;
  std::unique_ptr<platform::SceneHarness> harness;
  std::unique_ptr<testing::TestServices> app;
};

// Every screen, at the player's text size (0 normal, 1 large, 2 largest).
std::vector<Screen> EveryScreen(int textSize) {
  const auto sized = [textSize](platform::PreferenceStore& store) {
    store.SetInt(state::Keys::TextSize.name, textSize);
  };
  const auto pastTutorial = [sized](platform::PreferenceStore& store) {
    sized(store);
    store.SetInt(state::Keys::Tut.name, 1);
  };
  return {
      {"main", sized},        {"map", sized},  {"levels", sized},
      {"game", sized},  // the tutorial: its steps and the packs' notes are all written
      {"game", pastTutorial}, {"shop", sized}, {"settings", sized},
      {"stats", sized},
  };
}

TEST_P(LabelFitTest, EveryLabelOfEveryScreenFitsItsBox) {
  for (const Screen& screen : EveryScreen(0)) {
    Open(screen, GetParam());
    const std::string where = std::string(GetParam()) + " " + screen.scene;
    EXPECT_GT(CheckEveryLabel(where), 3) << where;
  }
}

// The larger text sizes draw the labels with a box larger, shrinking them only where the box
// asks for it: they still fit, on every screen.
TEST_P(LabelFitTest, EveryLabelFitsItsBoxAtTheLargerTextSizes) {
  for (const int textSize : {1, 2}) {
    for (const Screen& screen : EveryScreen(textSize)) {
      Open(screen, GetParam());
      const std::string where = std::string(GetParam()) + " " + screen.scene + " at text size " +
                                std::to_string(textSize);
      EXPECT_FLOAT_EQ(harness->GetEngine().TextScale(), ui::kTextScales[textSize]) << where;
      EXPECT_GT(CheckEveryLabel(where), 3) << where;
    }
  }
}

// The notices about the saved progress, with the longest path a player may have, on their card.
TEST_P(LabelFitTest, TheProgressNoticesFitTheirCard) {
  Open({"main", nullptr}, GetParam());
  const std::filesystem::path kept =
      "/home/maximilian-alexander-von-lichtenberg-und-hohenstein/games/saved/"
      "window-tests-TheDamagedStoreNoticeShowsOverTheSplash/.local/share/Sparkhollow/Sparkhollow/"
      "preferences.sqlite3.broken-20261224-124502";
  const std::string damaged = ui::WithPath(texts->Text("progressDamaged"), kept);
  // The whole path is there, on lines no longer than the card takes.
  std::string path;
  std::stringstream lines(damaged.substr(damaged.find('\n') + 1));
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 30u) << line;
    path += line;
  }
  EXPECT_EQ(path, kept.string());
  for (const std::string& text :
       {damaged, texts->Text("progressNotKept"), texts->Text("alreadyRunning")}) {
    ui::ShowNotice(harness->GetEngine(), text, 10);
    harness->Step();
    EXPECT_EQ(
        CheckEveryLabel(std::string(GetParam()) + " notice", harness->GetEngine().Find("Notice")),
        1);
  }
}

// The game services' leaderboard and every page of their achievements, over the level grid.
TEST_P(LabelFitTest, TheGameServicesViewsFitTheirPanel) {
  Open({"levels", [](platform::PreferenceStore& store) { store.SetInt(state::Keys::Tut.name, 1); }},
       GetParam());
  const auto client =
      platform::LocalGameServices::InMemory("Maximilian Alexander", log, [] { return std::tm{}; });
  services::GameServicesPanels panels(harness->GetEngine(), app->services, *client);
  client->SetViews(&panels);
  client->SignIn({});
  client->ReportScore(app->services.Ids().leaderboard_energy, 987654, {});
  client->ReportProgress(app->services.Ids().achievement_9x9_greedy_master, 100, {});
  const std::string where = std::string(GetParam()) + " game services";
  client->ShowLeaderboard(app->services.Ids().leaderboard_energy);
  harness->Step();
  EXPECT_GT(CheckEveryLabel(where + " leaderboard"), 5);
  client->ShowAchievements();
  harness->Step();
  auto* pages = harness->Object(services::GameServicesPanels::AchievementsName)
                    .Get<services::AchievementPages>();
  ASSERT_NE(pages, nullptr);
  for (int page = 0; page < pages->PageCount(); ++page) {
    pages->ShowPage(page);
    EXPECT_GT(CheckEveryLabel(where + " achievements page " + std::to_string(page + 1)), 5);
  }
  client->SetViews(nullptr);
}

// The promotion strip shown after a solved level stands clear of the completion panel.
TEST_P(LabelFitTest, TheGameScenePanelsShownTogetherDoNotOverlap) {
  Open({"game", [](platform::PreferenceStore& store) { store.SetInt(state::Keys::Tut.name, 1); }},
       GetParam());
  const Rect banner = SpriteRect(harness->Object("GuessoBanner"));
  const Rect complete = SpriteRect(harness->Object("CompletePanel"));
  EXPECT_FALSE(banner.Overlaps(complete)) << "banner " << banner << ", completion " << complete;
  EXPECT_TRUE(View().Contains(banner, 1)) << "banner " << banner << " on " << View();
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace sparkhollow
