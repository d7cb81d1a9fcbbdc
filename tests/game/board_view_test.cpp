// What the board shows around a level's end and its saves: the house looks, pictures that stop
// changing once the level is solved, and the saved game of a level already solved.
#include "game/board_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;

// The cell of the first house on the board.
std::string FirstHouseCell(const Board& board) {
  for (int r = 0; r < board.GameField.Size(); ++r) {
    for (int c = 0; c < board.GameField.Size(); ++c) {
      const Node* node = board.At(r, c);
      if (node != nullptr && node->Type == NodeType::Host)
        return std::to_string(r + 1) + std::to_string(c + 1);
    }
  }
  return "";
}

std::vector<int> Angles(Board& board) {
  std::vector<int> angles;
  for (const Node* node : BoardElements(board)) angles.push_back(node ? node->Angle : 0);
  return angles;
}

// What every cell of the board shows: its pictures, their atlas, size and whether they show.
std::vector<std::string> CellPictures(const Grid<Cell*>& cells) {
  std::vector<std::string> shown;
  const auto add = [&shown](const SceneObject* object) {
    const auto* sprite = object != nullptr ? object->Get<platform::Sprite>() : nullptr;
    if (sprite == nullptr) return;
    shown.push_back(object->Name() + " " + sprite->atlas + "/" + sprite->spriteName + " " +
                    std::to_string(sprite->enabled) + std::to_string(object->ActiveSelf()) + " " +
                    std::to_string(object->localScale.x) + "," +
                    std::to_string(object->localPosition.x));
  };
  for (int r = 0; r < cells.Size(); ++r) {
    for (int c = 0; c < cells.Size(); ++c) {
      const Cell* cell = cells(r, c);
      if (cell == nullptr) continue;
      add(cell->Object().Find("Item"));
      for (const SceneObject* part : {cell->out1, cell->out2, cell->out3, cell->out4, cell->crossEl,
                                      cell->cross1, cell->cross2})
        add(part);
    }
  }
  return shown;
}

// Turns change the power of cells far from the tapped one: a cell that a turn elsewhere lights
// or leaves dark shows, after every turn, what a lighting of the whole board from scratch shows.
TEST_F(GameSceneTest, AfterEveryTurnEachCellShowsWhatAFullLightingShows) {
  for (const char* id : {"1-4", "3-150", "13-3", "6-40"}) {
    SCOPED_TRACE(id);
    Open(id);
    BoardView& view = TheGame().view;
    const int size = Level().Size;
    int turns = 0;
    for (int square = 0; square < size * size && !TheGame().session.complete; ++square) {
      const int r = square % size;
      const int c = (square * 5) % size;
      if (LiveBoard().At(r, c) == nullptr) continue;
      harness->Tap(std::to_string(r + 1) + std::to_string(c + 1));
      harness->StepSeconds(0.3f);
      if (TheGame().session.complete) break;
      ++turns;
      const std::vector<std::string> shown = CellPictures(view.GameFieldCells);
      for (int rr = 0; rr < size; ++rr) {
        for (int cc = 0; cc < size; ++cc) {
          if (Cell* cell = view.GameFieldCells(rr, cc)) cell->lit = BoardView::kNotLit;
        }
      }
      view.UpdateConnected();
      ASSERT_EQ(shown, CellPictures(view.GameFieldCells)) << "after the turn at " << r << c;
    }
    EXPECT_GT(turns, 3);
  }
}

// A second tap on a turning piece is refused while its turn moves and taken once it has ended
// (at once with the animation off); the picture ends where the piece is, turn after turn.
TEST_F(GameSceneTest, QuickTapsOnATurningPieceOrHouseTurnItAsOftenAsTheTurnsAllow) {
  struct Case {
    const char* what;
    bool house;
    float duration;
    int turnsOfTwoQuickTaps;
  };
  const Case cases[] = {{"piece, animated", false, 0.2f, 1},
                        {"piece, no animation", false, 0, 2},
                        {"house, animated", true, 0.2f, 1},
                        {"house, no animation", true, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open("3-150");
    TheGame().view.AnimDuration = c.duration;
    const std::string cell = c.house ? FirstHouseCell(LiveBoard()) : FirstPieceCell();
    const Point pos = harness->Object(cell).Get<Buttons>()->pos;
    const Node& node = *LiveBoard().At(pos.X, pos.Y);
    const Cell& view = *harness->Object(cell).Get<Cell>();
    const SceneObject& picture = c.house ? *view.out1 : *harness->Object(cell).Find("Item");
    const auto quarterTurns = [](int from, int to) {
      return (((to - from) % 360) + 360) % 360 / 90;
    };
    for (int round = 0; round < 3; ++round) {
      const int before = node.Angle;
      harness->Tap(cell);
      harness->Tap(cell);
      harness->StepSeconds(0.5f);
      EXPECT_EQ(quarterTurns(before, node.Angle), c.turnsOfTwoQuickTaps) << "round " << round;
      EXPECT_EQ(static_cast<int>(picture.RotationZ()), ((node.Angle % 360) + 360) % 360)
          << "round " << round;
    }
  }
}

TEST_F(GameSceneTest, HousesShowTheChosenLookAtItsSizeBeforeAndAfterTheWin) {
  struct Case {
    const char* look;
    const char* lit;
    const char* dark;
    float scale;
    float x;
  };
  const Case cases[] = {
      {"house0", "5x5_building@2x", "5x5_building_light@2x", 0.48f, 0},
      {"house1", "h1_on", "h1", 0.52f, 0},
      {"house4", "h4_on", "h4", 0.6f, 0},
      {"house6", "h6_on", "h6", 0.5f, 5},
      {"house8", "h8_on", "h8", 0.5f, 0},
      {"house3", "h3_on", "h3", 0.55f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    store->SetString(state::Keys::CurrentHouse.name, c.look);
    Open("13-3");
    SceneObject& house = *harness->Object(FirstHouseCell(LiveBoard())).Find("Item");
    const auto* sprite = house.Get<platform::Sprite>();
    EXPECT_EQ(sprite->spriteName, c.dark);
    EXPECT_EQ(house.localScale, (platform::Vec3{c.scale, c.scale, 0}));
    EXPECT_EQ(house.localPosition.x, c.x);
    // The win makes every house pulse, and it comes back to its look's size.
    Solve();
    harness->StepSeconds(1.0f);
    ASSERT_TRUE(TheGame().session.complete);
    EXPECT_EQ(sprite->spriteName, c.lit);
    EXPECT_FLOAT_EQ(house.localScale.x, c.scale);
    EXPECT_FLOAT_EQ(house.localScale.y, c.scale);
    EXPECT_EQ(house.localPosition.x, c.x);
  }
}

TEST_F(GameSceneTest, ASolvedLevelTakesNoTapsAndItsPicturesStayAsTheyWere) {
  Open("1-4");
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  const std::vector<int> solved = Angles(LiveBoard());
  const int turns = store->GetInt(state::Keys::Turns.name);
  const std::string cell = FirstPieceCell();
  harness->Tap(cell);
  harness->StepSeconds(0.3f);
  EXPECT_EQ(Angles(LiveBoard()), solved);
  EXPECT_EQ(store->GetInt(state::Keys::Turns.name), turns);

  // Power that changed now would not reach the pictures: the board is finished.
  const Buttons* buttons = harness->Object(cell).Get<Buttons>();
  Node* node = LiveBoard().At(buttons->pos.X, buttons->pos.Y);
  const auto* sprite = harness->Object(cell).Find("Item")->Get<platform::Sprite>();
  const std::string shown = sprite->spriteName;
  node->IsOn = !node->IsOn;
  TheGame().view.UpdateConnected();
  EXPECT_EQ(sprite->spriteName, shown);
}

TEST_F(GameSceneTest, ALevelAlreadySolvedNeitherRestoresNorWritesTheSetsSave) {
  // A game in progress of level 6, then level 3 (solved long ago) is replayed.
  store->SetInt(state::Keys::SetDone("Normal").name, 5);
  Open("2-6");
  harness->Tap(FirstPieceCell());
  harness->StepSeconds(0.3f);
  const std::string save = store->GetString(state::Keys::SetSave("Normal").name);
  const std::string mixed = store->GetString(state::Keys::SetMixedAnglesSave("Normal").name);
  ASSERT_FALSE(save.empty());
  Open("2-3");
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore) << "level 6's score is not level 3's";
  harness->Tap(FirstPieceCell());
  harness->StepSeconds(0.3f);
  harness->Tap("ReshuffleBtn");
  EXPECT_EQ(store->GetString(state::Keys::SetSave("Normal").name), save);
  EXPECT_EQ(store->GetString(state::Keys::SetMixedAnglesSave("Normal").name), mixed);
}

TEST_F(GameSceneTest, AReshuffleClosesTheCellsHintsOpened) {
  store->SetInt(state::Keys::Money.name, 20);
  Open("2-9");
  const std::string cell = FirstPieceCell();
  harness->Hold(cell, 0.6f);
  harness->StepSeconds(0.4f);
  TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
  harness->StepSeconds(0.4f);
  ASSERT_TRUE(IsOpened(cell));
  harness->Tap("ReshuffleBtn");
  EXPECT_FALSE(IsOpened(cell));
  EXPECT_FALSE(harness->Object(cell).Find("frame")->ActiveSelf());
  Open("2-9");
  EXPECT_FALSE(IsOpened(cell)) << "nor does the save keep it";
}

TEST_F(GameSceneTest, TheEndOfTheGreedyPackAsksForARatingOnce) {
  app->services.settings.Store.WebPagePrefix = "https://example.org/";
  app->services.settings.Store.PackageId = "sparkhollow";
  store->SetInt(state::Keys::SetDone("HardGreedy").name, 74);
  Open("12-75");
  Solve();
  harness->StepSeconds(0.5f);
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_GT(harness->Object("RateApp").localScale.x, 0);
  EXPECT_TRUE(store->HasKey(state::Keys::SetRate("HardGreedy").name));
  harness->Tap("NotNowBtn");
  Open("12-75");
  Solve();
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Object("RateApp").localScale.x, 0) << "asked once";
}

}  // namespace
}  // namespace sparkhollow::game
