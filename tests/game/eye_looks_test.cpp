// The board and the game scene's panels under the settings for every eye: the board's pictures
// in the palette the player chose, following the power, and, with the animation switched off,
// panels that show whole on the frame they open and houses that do not pulse.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/cell.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;

// The picture a square should show: its piece's name, "_light" when a piece has power (the
// plain house's names run the other way round), then the palette's mark before the density.
std::string Expected(const Node& node, const std::string& mark, const std::string& density) {
  switch (node.Type) {
    case NodeType::StraightLink:
      return std::string("5x5_line") + (node.IsOn ? "_light" : "") + mark + density;
    case NodeType::AngleLink:
      return std::string("5x5_angle") + (node.IsOn ? "_light" : "") + mark + density;
    case NodeType::TLink:
      return std::string("5x5_triple") + (node.IsOn ? "_light" : "") + mark + density;
    case NodeType::Host:
      return std::string("5x5_building") + (node.IsOn ? "" : "_light") + mark + "@2x";
    default:
      return "";
  }
}

TEST_F(GameSceneTest, TheBoardsPicturesFollowThePaletteAndThePower) {
  struct Case {
    int colorBlind, highContrast;
    std::string mark;
  };
  const Case cases[] = {{0, 0, ""}, {1, 0, "_cb"}, {0, 1, "_hc"}, {1, 1, "_hc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("palette " + std::to_string(c.colorBlind) + ", contrast " +
                 std::to_string(c.highContrast));
    store->SetInt(state::Keys::ColorBlindPalette.name, c.colorBlind);
    store->SetInt(state::Keys::HighContrast.name, c.highContrast);
    Open("2-5");
    harness->Step(2);
    const std::string density = TheGame().view.HighDensity() ? "@2x" : "@1x";
    // The scramble leaves pieces dark; the solution lights them all.
    for (const bool solved : {false, true}) {
      if (solved) {
        Solve();
        harness->Step(2);
      }
      int lit = 0, dark = 0;
      for (int r = 0; r < Level().Size; ++r) {
        for (int col = 0; col < Level().Size; ++col) {
          const Node* node = LiveBoard().At(r, col);
          Cell* cell = TheGame().view.GameFieldCells(r, col);
          if (node == nullptr || cell == nullptr) continue;
          const std::string where = std::to_string(r) + "," + std::to_string(col);
          if (node->Type == NodeType::Cross) {
            EXPECT_EQ(cell->crossEl->Get<Sprite>()->spriteName, "cross_el" + c.mark) << where;
            for (auto [picture, channel] : {std::pair{cell->cross1, node->AngleNode1()},
                                            std::pair{cell->cross2, node->AngleNode2()}}) {
              const bool on = channel != nullptr && channel->IsOn;
              EXPECT_EQ(picture->Get<Sprite>()->spriteName,
                        std::string(on ? "cross_on" : "cross_off") + c.mark)
                  << where;
            }
            continue;
          }
          if (node->Type == NodeType::Source) continue;
          EXPECT_EQ(cell->sprite->spriteName, Expected(*node, c.mark, density)) << where;
          (node->IsOn ? lit : dark) += 1;
        }
      }
      if (solved) {
        EXPECT_GT(lit, 0);
        EXPECT_EQ(dark, 0);
      } else {
        EXPECT_GT(dark, 0) << "the scramble lights every piece";
      }
    }
    // What the player sees: every piece drawn from the board atlas is in the palette.
    int drawn = 0;
    for (const platform::ImageDraw& image : harness->Backend().images) {
      if (image.atlas != "board" || !image.sprite.starts_with("5x5_")) continue;
      if (image.sprite.starts_with("5x5_powerplant")) continue;
      ++drawn;
      if (c.mark.empty()) {
        EXPECT_EQ(image.sprite.find("_cb"), std::string::npos) << image.sprite;
        EXPECT_EQ(image.sprite.find("_hc"), std::string::npos) << image.sprite;
      } else {
        EXPECT_NE(image.sprite.find(c.mark + "@"), std::string::npos) << image.sprite;
      }
    }
    EXPECT_GT(drawn, 10);
  }
}

// The scale of every house's picture, by square.
std::vector<float> HouseScales(Game& game) {
  std::vector<float> scales;
  const Board& board = game.session.board;
  for (int r = 0; r < game.session.level.Size; ++r) {
    for (int c = 0; c < game.session.level.Size; ++c) {
      const Node* node = board.At(r, c);
      Cell* cell = game.view.GameFieldCells(r, c);
      if (node != nullptr && node->Type == NodeType::Host && cell != nullptr)
        scales.push_back(cell->sprite->Object().localScale.x);
    }
  }
  return scales;
}

TEST_F(GameSceneTest, WithTheAnimationOffPanelsShowWholeOnTheFrameTheyOpenAndHousesStayStill) {
  for (const int anim : {1, 0}) {
    SCOPED_TRACE("animation " + std::to_string(anim));
    store->SetInt(state::Keys::AnimEnabled.name, anim);
    Open("2-1");
    harness->Step(2);
    // The help panel grows from nothing when it opens.
    harness->Tap("HelpBtn");
    const float grown = harness->Object("HelpPanel").localScale.x;
    if (anim == 1) {
      EXPECT_LT(grown, 0.9f) << "the panel grows";
    } else {
      EXPECT_EQ(grown, 1.0f) << "the panel shows whole at once";
    }
    harness->StepSeconds(0.5f);
    harness->Tap("CloseHelpBtn");
    if (anim == 0) {
      EXPECT_EQ(harness->Object("HelpPanel").localScale.x, 0.0f) << "the panel goes at once";
    }
    harness->StepSeconds(0.5f);

    // The completion panel slides up from below the screen, and the houses pulse once. Each
    // frame of the solving is watched, so the panel is seen on the frame it opens.
    SceneObject& complete = harness->Object("CompletePanel");
    const platform::Vec3 below = complete.localPosition;
    const platform::Vec3 shown = complete.Get<platform::PositionTween>()->to;
    const std::vector<float> resting = HouseScales(TheGame());
    bool pulsed = false;
    std::optional<platform::Vec3> opened;
    const auto watch = [&] {
      pulsed = pulsed || HouseScales(TheGame()) != resting;
      if (!opened && complete.localPosition != below) opened = complete.localPosition;
    };
    for (int r = 0; r < Level().Size; ++r) {
      for (int col = 0; col < Level().Size; ++col) {
        for (int taps = 0; taps < 4 && !SolvedAt(r, col) && !opened; ++taps) {
          harness->Tap(std::to_string(r + 1) + std::to_string(col + 1));
          watch();
          for (int frame = 0; frame < 9; ++frame) {
            harness->Step();
            watch();
          }
        }
      }
    }
    ASSERT_TRUE(opened) << "the completion panel never opened";
    if (anim == 1) {
      EXPECT_NE(*opened, shown) << "the panel slides";
    } else {
      EXPECT_EQ(*opened, shown) << "the panel stands in its place at once";
    }
    for (int frame = 0; frame < 60; ++frame) {
      harness->Step();
      watch();
    }
    EXPECT_EQ(pulsed, anim == 1);
  }
}

}  // namespace
}  // namespace sparkhollow::game
