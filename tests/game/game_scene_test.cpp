/*
 * Plays the game scene end to end on the headless engine: a test writes progress and settings to
 * the store, opens a level with the fixture's Open, taps, holds and steps frames, then compares
 * the session, the board, the labels and the store. The store lives through every Open of one
 * test, so what one level leaves behind is there when the next opens; several tests rely on this
 * and others reset a key to undo it. Animations need stepped time, so the waits between an action
 * and its check are part of the test. The tests at the end use boards that one bought hint
 * completes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "platform/engine/tween.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;

TEST_F(GameSceneTest, CellsAreLaidOutByRowAndColumn) {
  struct Case {
    std::string id, cell;
    platform::Vec3 position;
  };
  // Neighbouring squares are 38 units apart and the board is centred on (0, 20). In 1-1 the cells
  // 11 and 33 are two columns apart, -76 to 0, and two rows apart, 96 down to 20. In 3-1 the cells
  // 11 and 99 span 8 * 38 = 304, from -152 to 152.
  const Case cases[] = {
      {"1-1", "11", {-76, 96, 0}},   {"1-1", "33", {0, 20, 0}},    {"1-1", "55", {76, -56, 0}},
      {"13-1", "11", {-57, 77, 0}},  {"13-1", "44", {57, -37, 0}}, {"3-1", "11", {-152, 172, 0}},
      {"3-1", "99", {152, -132, 0}},
  };
  for (const Case& c : cases) {
    Open(c.id);
    EXPECT_EQ(harness->Object(c.cell).localPosition, c.position) << c.id << " " << c.cell;
  }
}

TEST_F(GameSceneTest, AnUnsolvedLevelStartsFromTheSameScrambleAndNeverSolved) {
  Open("2-12");
  std::vector<int> first;
  // An empty square is kept as -1, which is no quarter turn, so the two lists also compare where
  // the holes are.
  for (const Node* node : BoardElements()) first.push_back(node ? node->Angle : -1);
  EXPECT_FALSE(TheGame().session.GameOver);
  Open("2-12");
  std::vector<int> again;
  for (const Node* node : BoardElements()) again.push_back(node ? node->Angle : -1);
  EXPECT_EQ(first, again);
}

TEST_F(GameSceneTest, ATapTurnsThePieceCostsFivePointsAndIsSaved) {
  struct Case {
    int from;
    bool clockwise;
    int to;
  };
  // Counter-clockwise adds 90 and wraps 270 to 0. Clockwise subtracts 90 and may go below zero,
  // but from -90 it gives 180, not -180.
  const Case cases[] = {{0, false, 90},   {0, true, -90}, {270, false, 0},
                        {-90, true, 180}, {90, true, 0},  {180, false, 270}};
  // The store counts turns across all the cases, so the expected count grows by one each time
  // while the level's score starts afresh.
  int turns = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << (c.clockwise ? " clockwise" : ""));
    store->SetInt(state::Keys::Clockwise.name, c.clockwise ? 1 : 0);
    // Without this the next opening would bring back the previous case's game, with the points
    // already lost in it.
    store->DeleteKey(state::Keys::SetSave("Easy").name);
    Open("1-1");
    const std::string cell = FirstPieceCell();
    ASSERT_FALSE(cell.empty());
    const Point pos = harness->Object(cell).Get<Buttons>()->pos;
    Node* node = LiveBoard().At(pos.X, pos.Y);
    // The board drawn again with the piece where the case starts it.
    node->Angle = c.from;
    // The order matters: the open sides follow from the angle, so they are renewed before the
    // power is spread, and the drawing comes last to show both.
    node->SetOuts(LiveBoard());
    LiveBoard().PropagatePower();
    TheGame().view.DrawField();
    harness->Tap(cell);
    // The turn is animated, so the picture's rotation is read only after it has had time to
    // finish.
    harness->StepSeconds(0.3f);
    ++turns;
    EXPECT_EQ(node->Angle, c.to);
    // A cross shows its turn on its own element; every other piece shows it on the child "Item".
    SceneObject* picture = harness->Object(cell).Get<Cell>()->crossEl;
    if (node->Type != NodeType::Cross) picture = harness->Object(cell).Find("Item");
    // The piece's angle may be negative while the picture's is compared from 0 up: -90 is expected
    // as 270. Rounding absorbs float error, and the remainder turns a rounded 360 into 0.
    EXPECT_EQ(static_cast<int>(std::lround(picture->RotationZ())) % 360, (c.to + 360) % 360)
        << "the picture turns with the piece";
    // The level starts at 250 points and one turn takes 5.
    EXPECT_EQ(Level().LevelScore, 245);
    EXPECT_EQ(harness->Text("LevelScoreLabel"), "245");
    EXPECT_EQ(store->GetInt(state::Keys::Turns.name), turns);
    EXPECT_TRUE(store->HasKey(state::Keys::SetSave("Easy").name));
  }
}

TEST_F(GameSceneTest, TurnsGoCounterClockwiseOrClockwise) {
  EXPECT_EQ(Buttons::TurnedAngle(270, false), 0);
  EXPECT_EQ(Buttons::TurnedAngle(0, true), -90);
  EXPECT_EQ(Buttons::TurnedAngle(-90, true), 180);
  // Adding 90 to -180 would give -90; the result is the same direction written as 270. The start
  // value is a real one, since "rdl" pieces stand at -180.
  EXPECT_EQ(Buttons::TurnedAngle(-180, false), 270);
}

// Solve stops at the first angle that opens the same sides as the solution, so a straight piece
// may be left half a turn from its stored angle. Completion must not depend on the exact angles.
TEST_F(GameSceneTest, PlayingEveryCellToItsSolutionCompletesTheLevel) {
  for (const std::string id : {"1-1", "13-5", "5-3", "7-2", "10-4"}) {
    Open(id);
    Solve();
    harness->Step(2);
    EXPECT_TRUE(TheGame().session.complete) << id;
  }
}

TEST_F(GameSceneTest, AFirstSolutionStoresTheScoreCoinsAndProgressAndMovesOn) {
  store->SetInt(state::Keys::Money.name, 10);
  Open("2-1");
  harness->Tap("11");  // one turn, whatever it does
  harness->StepSeconds(0.2f);
  Solve();
  harness->Step(2);
  ASSERT_TRUE(TheGame().session.complete);
  const int score = store->GetInt("2-1");
  // The store is new for each test and this is the first level played, so the stored turn count is
  // this level's alone.
  EXPECT_EQ(score, Level().StartLevelScore - 5 * store->GetInt(state::Keys::Turns.name));
  EXPECT_EQ(store->GetInt(state::Keys::Score.name), score);
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 12) << "the Normal set pays 2 coins";
  EXPECT_EQ(store->GetInt(state::Keys::SetDone("Normal").name), 1);
  EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Normal").name));
  EXPECT_EQ(app->services.journey.level, "2-2");
  EXPECT_EQ(harness->Text("CompleteScoreLabel"), "+" + std::to_string(score));
  EXPECT_EQ(harness->Text("CompleteMoneyLabel"), "+2");
  // The store holds the new total at once, while the label is still on its way up from 10; this
  // has to be read before the half second below passes.
  EXPECT_LT(std::stoi(harness->Text("MoneyLabel")), 12) << "the coins above the board count up";
  harness->StepSeconds(0.5f);
  EXPECT_EQ(harness->Text("MoneyLabel"), "12");

  // A worse replay adds nothing and pays nothing.
  Open("2-1");
  // Level 1 now counts as solved, so this run is a replay: the set's count must stay at 1 and not
  // reach 2.
  Solve();
  harness->StepSeconds(0.3f);
  EXPECT_EQ(store->GetInt(state::Keys::Score.name), score);
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 12);
  EXPECT_EQ(harness->Text("CompleteMoneyLabel"), "+0");
  EXPECT_EQ(store->GetInt(state::Keys::SetDone("Normal").name), 1);
}

TEST_F(GameSceneTest, TheLastLevelOfASetLeadsToTheNextSetOrBackToThePacks) {
  // `next` is the level the journey moves to on completion, and `scene` is where NextBtn then
  // leads.
  struct Case {
    const char* level;
    const char* set;
    const char* next;
    bool rated;  // the end of a set offers the rating; the end of Classic does not
    const char* scene;
  };
  app->services.settings.Store.WebPagePrefix = "https://example.org/";
  app->services.settings.Store.PackageId = "sparkhollow";
  // After 1-150 the journey goes on to the first level of another set. After 3-150 the number
  // simply runs on to 3-151, and the button leads to the map instead.
  for (const Case c :
       {Case{"1-150", "Easy", "2-1", true, "game"}, Case{"3-150", "Hard", "3-151", false, "map"}}) {
    // With 149 levels done the last one is the next to solve, so solving it must raise the count
    // to 150.
    store->SetInt(state::Keys::SetDone(c.set).name, 149);
    Open(c.level);
    Solve();
    harness->StepSeconds(0.5f);
    ASSERT_TRUE(TheGame().session.complete) << c.level;
    EXPECT_EQ(store->GetInt(state::Keys::SetDone(c.set).name), 150) << c.level;
    EXPECT_EQ(app->services.journey.level, c.next);
    EXPECT_EQ(store->HasKey(state::Keys::SetRate(c.set).name), c.rated) << c.level;
    // The prompt is closed before going on; where no rating is offered there is nothing to close.
    if (c.rated) harness->Tap("NotNowBtn");
    harness->Tap("NextBtn");
    // Both sides would be plain character pointers; the std::string makes this compare the text.
    if (std::string(c.scene) == "game") {
      EXPECT_EQ(harness->GetEngine().SceneName(), "game");
      harness->Step();  // the new scene starts
      EXPECT_EQ(Level().Diff, Difficulties::Normal);
      EXPECT_EQ(Level().LevelNumber, 1) << "the next set starts at its first level";
    } else {
      // The fixture registers only the scene "game", so leaving for another scene shows as a
      // failed load in the log. That message is the proof of where the button leads.
      EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"map\"")) << c.level;
    }
  }
}

TEST_F(GameSceneTest, ABetterReplayAddsOnlyItsImprovement) {
  // Five levels done makes 2-5 a replay, and the score stored below is the one it has to beat.
  store->SetInt(state::Keys::SetDone("Normal").name, 5);
  store->SetInt("2-5", 100);
  store->SetInt(state::Keys::Score.name, 1000);
  store->SetInt(state::Keys::Money.name, 7);
  Open("2-5");
  Solve();
  harness->Step(2);
  ASSERT_TRUE(TheGame().session.complete);
  // What is gained is the new score less the stored 100. A start of 500 and ten turns, for
  // example, would give 500 - 50 - 100 = 350.
  const int gained = Level().StartLevelScore - 5 * store->GetInt(state::Keys::Turns.name) - 100;
  // With no gain the checks below would pass without showing that an improvement is added.
  ASSERT_GT(gained, 0);
  EXPECT_EQ(store->GetInt("2-5"), 100 + gained);
  EXPECT_EQ(store->GetInt(state::Keys::Score.name), 1000 + gained);
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 7) << "a replay pays no coins";
  EXPECT_EQ(harness->Text("CompleteScoreLabel"), "+" + std::to_string(gained));
  EXPECT_EQ(harness->Text("CompleteMoneyLabel"), "+0");
  EXPECT_EQ(store->GetInt(state::Keys::SetDone("Normal").name), 5);
}

TEST_F(GameSceneTest, AMissingOrBrokenLevelRestartsTheSetAndNeverCountsAsSolved) {
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / "game-scene-missing-levels";
  // The temporary directory can outlive a run, so leftovers are removed before the level set is
  // built.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Levels" / "Normal");
  // Level 1 is the only playable file in this set: 2-5 stays absent, and 2-6 and 2-7 are written
  // broken below.
  std::filesystem::copy_file(
      std::filesystem::path(SPARKHOLLOW_ASSETS_DIR) / "Levels" / "Normal" / "2-1.txt",
      root / "Levels" / "Normal" / "2-1.txt");
  // A row too long for the board, and a file without a house to light.
  std::ofstream(root / "Levels" / "Normal" / "2-6.txt") << "0 0 0 0 0 0 0 0\n";
  std::ofstream(root / "Levels" / "Normal" / "2-7.txt") << "sr rl\n";
  // Only the level files come from the new root; the harness was given its art directory when it
  // was built.
  app->services.assets = root;
  for (const char* level : {"2-5", "2-6", "2-7"}) {
    Open(level);
    EXPECT_TRUE(harness->Log().Contains(std::string("Cannot play level ") + level)) << level;
    EXPECT_EQ(app->services.journey.level, "2-1") << level;
    // The journey is already back at level 1 here; the frames let that level start before the
    // session is checked.
    harness->Step(2);
    EXPECT_FALSE(TheGame().session.complete) << "level 1 of the set is playing";
    EXPECT_EQ(Level().LevelNumber, 1);
    EXPECT_EQ(store->GetInt(state::Keys::SetDone("Normal").name), 0) << level;
  }
  EXPECT_TRUE(harness->Log().Contains("2-6.txt")) << "a broken file is named";
  EXPECT_TRUE(harness->Log().Contains("no house"));

  // Without level 1 the player goes back to the level grid instead of reloading forever.
  std::filesystem::remove(root / "Levels" / "Normal" / "2-1.txt");
  // The log still holds the messages of the loop above; cleared, it can only show what the next
  // opening writes.
  harness->Log().Clear();
  Open("2-1");
  harness->Step(2);
  // The scene "levels" is not registered either, so the attempt to go there is seen as a failed
  // load.
  EXPECT_TRUE(harness->Log().Contains("Cannot load the scene \"levels\""));
  EXPECT_EQ(store->GetInt(state::Keys::SetDone("Normal").name), 0);
}

TEST_F(GameSceneTest, AHintCostsFiveCoinsOrOffersTheEarnCoinsPanel) {
  struct Case {
    const char* level;
    int coins;
    bool opens;
    int left;
  };
  // A hint takes 5 coins: 5 leaves 0, 20 leaves 15, and 4 is too few, so nothing is opened or
  // paid.
  for (const Case c :
       {Case{"2-3", 5, true, 0}, Case{"2-4", 20, true, 15}, Case{"2-5", 4, false, 4}}) {
    store->SetInt(state::Keys::Money.name, c.coins);
    // The count of used hints carries over from case to case, so each case checks the difference.
    const int tipsBefore = store->GetInt(state::Keys::TipsUsed.name);
    Open(c.level);
    const std::string cell = FirstPieceCell();
    // The held cell is the one the offer opens; a second quick tap on the confirm buys nothing.
    harness->Hold(cell, 0.6f);
    harness->StepSeconds(0.3f);
    platform::SceneObject& use = *harness->Object("TipPanel").Find("UseTipBtn");
    TapObject(use);
    // This tap starts one frame after the first is released, while the panel still takes touches;
    // TapObject fails if the button is no longer the object hit. A second purchase would show as
    // 10 coins gone, or as two hints used.
    if (c.opens) TapObject(use);
    harness->StepSeconds(0.3f);
    auto* buttons = harness->Object(cell).Get<Buttons>();
    EXPECT_EQ(TheGame().session.IsOpened(buttons->pos), c.opens) << c.coins;
    EXPECT_EQ(store->GetInt(state::Keys::Money.name), c.left) << c.coins;
    if (c.opens) {
      EXPECT_TRUE(SolvedAt(buttons->pos.X, buttons->pos.Y));
      EXPECT_EQ(store->GetInt(state::Keys::TipsUsed.name), tipsBefore + 1);
    } else {
      // A factor above zero means the earn-coins panel has begun to open.
      EXPECT_GT(harness->Object("WatchAdsPanel").Get<platform::ScaleTween>()->Factor(), 0);
    }
  }
}

TEST_F(GameSceneTest, HoldingACellOffersAHintAndATapDoesNot) {
  Open("2-6");
  const std::string cell = FirstPieceCell();
  const Point pos = harness->Object(cell).Get<Buttons>()->pos;
  const Node* node = LiveBoard().At(pos.X, pos.Y);
  const int before = node->Angle;
  harness->Tap(cell);
  // The wait is as long as the hold below, so a touch that has ended must not be counted on into a
  // hold.
  harness->StepSeconds(0.6f);
  EXPECT_FALSE(harness->Object("FogPanel").ActiveSelf()) << "a short tap turns, it offers nothing";
  // Adding 360 before the remainder brings negative angles into range and makes 270 + 90 equal to
  // 0.
  EXPECT_EQ((node->Angle + 360) % 360, (before + 90 + 360) % 360) << "a quarter turn";
  const int turned = node->Angle;
  harness->Hold(cell, 0.6f);
  EXPECT_TRUE(harness->Object("FogPanel").ActiveSelf());
  // Right after the hold the panel may still have scale 0, so a running tween counts as opening
  // too.
  EXPECT_TRUE(harness->Object("TipPanel").Get<platform::ScaleTween>()->Running() ||
              harness->Object("TipPanel").localScale.x > 0);
  EXPECT_EQ(node->Angle, turned) << "a hold does not turn the piece";
  EXPECT_EQ(Level().LevelScore, Level().StartLevelScore - 5) << "only the tap cost points";
}

TEST_F(GameSceneTest, AGameInProgressComesBackAndAReshuffleStartsItOver) {
  Open("2-4");
  std::vector<int> start;
  // Kept to compare with the reshuffle further down, which must bring back this very scramble as
  // long as the level is unsolved.
  for (const Node* node : BoardElements()) start.push_back(node ? node->Angle : 0);
  const std::string cell = FirstPieceCell();
  harness->Tap(cell);
  harness->StepSeconds(0.2f);
  harness->Tap(cell);
  harness->StepSeconds(0.2f);
  std::vector<int> played;
  for (const Node* node : BoardElements()) played.push_back(node ? node->Angle : 0);
  // Two turns at 5 points each leave 500 - 10 = 490.
  EXPECT_EQ(Level().LevelScore, 490);

  Open("2-4");
  std::vector<int> restored;
  for (const Node* node : BoardElements()) restored.push_back(node ? node->Angle : 0);
  EXPECT_EQ(restored, played);
  EXPECT_EQ(Level().LevelScore, 490);
  EXPECT_EQ(harness->Text("LevelScoreLabel"), "490");

  // The reshuffle gives back the points as well as the first scramble.
  harness->Tap("ReshuffleBtn");
  std::vector<int> reshuffled;
  for (const Node* node : BoardElements()) reshuffled.push_back(node ? node->Angle : 0);
  EXPECT_EQ(reshuffled, start);
  EXPECT_EQ(Level().LevelScore, 500);

  // A solved level reshuffles anew and writes no game in progress: the set's save stays as the
  // set's unsolved level left it.
  const std::string save = store->GetString(state::Keys::SetSave("Normal").name);
  // With four levels done 2-4 counts as solved, and its scrambles are no longer the fixed first
  // one.
  store->SetInt(state::Keys::SetDone("Normal").name, 4);
  Open("2-4");
  harness->Tap("ReshuffleBtn");
  EXPECT_EQ(store->GetString(state::Keys::SetSave("Normal").name), save);
  EXPECT_FALSE(TheGame().session.GameOver) << "a fresh scramble never comes out solved";
  // Makes 2-4 unsolved again, so that the last part of this test reads the set's saved game.
  store->SetInt(state::Keys::SetDone("Normal").name, 0);

  // A fresh scramble never comes out solved: many replays and reshuffles of a small level that
  // a random scramble lights now and then never open solved, complete or score.
  store->SetInt(state::Keys::SetDone("Kids").name, 5);
  const int score = store->GetInt(state::Keys::Score.name);
  // Six of the 150 draws open the level and 144 reshuffle it, so both ways to a scramble are
  // covered. The loop ends at the first failure instead of repeating it.
  for (int draw = 0; draw < 150 && !HasFailure(); ++draw) {
    if (draw % 25 == 0) {
      Open("13-5");
    } else {
      harness->Tap("ReshuffleBtn");
    }
    harness->Step(2);
    EXPECT_FALSE(TheGame().session.GameOver) << "draw " << draw;
    EXPECT_FALSE(TheGame().session.complete) << "draw " << draw;
    EXPECT_EQ(store->GetInt(state::Keys::Score.name), score) << "draw " << draw;
    EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Kids").name)) << "draw " << draw;
  }
  store->SetInt(state::Keys::SetDone("Kids").name, 0);

  // A saved text that does not fit the board is dropped, and the level starts afresh.
  store->SetString(state::Keys::SetSave("Normal").name, "0 0 garbage");
  Open("2-4");
  harness->Step(2);
  EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Normal").name));
  EXPECT_EQ(Level().LevelScore, 500);
}

TEST_F(GameSceneTest, AHintedRdlPieceComesBackOpenedWithTheScoreAndCoins) {
  // The T piece "rdl" reads as -180, which its hint gives it and the save keeps.
  store->SetInt(state::Keys::Money.name, 12);
  Open("2-9");
  std::string cell;
  for (int r = 0; r < Level().Size && cell.empty(); ++r) {
    for (int c = 0; c < Level().Size && cell.empty(); ++c) {
      // The search goes by the solution angle and not by the angle the piece stands at. Both loops
      // end once a cell is found.
      const Node* node = LiveBoard().At(r, c);
      if (node != nullptr && node->Type == NodeType::TLink &&
          LiveBoard().GameFieldAngles(r, c) == -180)
        cell = std::to_string(r + 1) + std::to_string(c + 1);
    }
  }
  ASSERT_FALSE(cell.empty()) << "2-9 holds an \"rdl\" piece";
  // One turn elsewhere first, so that the score left is not the starting one.
  const std::string other = FirstPieceCell() != cell ? FirstPieceCell() : "11";
  harness->Tap(other);
  harness->StepSeconds(0.3f);
  ASSERT_LT(Level().LevelScore, Level().StartLevelScore) << other << " turned";
  harness->Hold(cell, 0.6f);
  harness->StepSeconds(0.4f);
  TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
  harness->StepSeconds(0.4f);
  const Point pos = harness->Object(cell).Get<Buttons>()->pos;
  ASSERT_TRUE(IsOpened(cell));
  EXPECT_EQ(LiveBoard().At(pos.X, pos.Y)->Angle, -180);
  // An opened piece is saved as its angle followed by "o", so the minus sign and the mark must
  // both survive the reading.
  EXPECT_NE(store->GetString(state::Keys::SetSave("Normal").name).find("-180o"), std::string::npos);
  // Score and angles are taken after the hint and before the level is opened again.
  const int score = Level().LevelScore;
  std::vector<int> angles;
  for (const Node* node : BoardElements()) angles.push_back(node ? node->Angle : 0);

  Open("2-9");
  EXPECT_FALSE(harness->Log().Contains("cannot be restored"));
  EXPECT_TRUE(IsOpened(cell)) << "the hinted cell stays opened";
  EXPECT_TRUE(harness->Object(cell).Get<Cell>()->frame->ActiveSelf());
  std::vector<int> restored;
  for (const Node* node : BoardElements()) restored.push_back(node ? node->Angle : 0);
  EXPECT_EQ(restored, angles);
  EXPECT_EQ(Level().LevelScore, score);
  EXPECT_EQ(harness->Text("LevelScoreLabel"), std::to_string(score));
  // The hint took 5 of the 12 coins, and reopening must neither charge again nor give them back.
  EXPECT_EQ(store->GetInt(state::Keys::Money.name), 7);
  EXPECT_EQ(harness->Text("MoneyLabel"), "7");
}

// With the animation off a turn has nothing to show, so two quick taps on one square that land
// in the same frame both turn it (a slow frame used to refuse the second as a tap on a turning
// piece), for a piece and for a station's stubs alike.
TEST_F(GameSceneTest, WithTheAnimationOffTwoTapsInOneFrameBothTurn) {
  store->SetInt(state::Keys::AnimEnabled.name, 0);
  Open("2-1");
  // Holds one piece that turns and, from the loop below, the first station on the board.
  std::vector<std::string> cells{FirstPieceCell()};
  for (int r = 0; r < Level().Size; ++r) {
    for (int c = 0; c < Level().Size; ++c) {
      const Node* node = LiveBoard().At(r, c);
      if (node != nullptr && node->Type == NodeType::Source && cells.size() < 2)
        cells.push_back(std::to_string(r + 1) + std::to_string(c + 1));
    }
  }
  ASSERT_EQ(cells.size(), 2u);
  platform::Engine& engine = harness->GetEngine();
  for (const std::string& cell : cells) {
    SCOPED_TRACE(cell);
    const Point pos = harness->Object(cell).Get<Buttons>()->pos;
    const int before = LiveBoard().ElementAt(pos)->Angle;
    const platform::Vec2 point = harness->ScreenPoint(harness->Object(cell));
    // No frame is stepped between the touches, unlike in TapObject, so both taps reach the engine
    // within one frame.
    for (int tap = 0; tap < 2; ++tap) {
      engine.PointerDown(point);
      engine.PointerUp(point);
    }
    harness->Step(2);
    // The difference is brought into 0 to 359: from 270, two turns end at 90, and 90 - 270 = -180
    // becomes 180. If one tap were dropped it would be 90.
    const int turned = ((LiveBoard().ElementAt(pos)->Angle - before) % 360 + 360) % 360;
    EXPECT_EQ(turned, 180) << "two quarter turns";
  }
}

}  // namespace
}  // namespace sparkhollow::game

namespace sparkhollow::game {
namespace {

// Adds boards that are one piece short of complete, so that buying a single hint solves the level.
// The level must be open and hold the 5 coins before HintAt is called on the cell that
// AllButOneSolved returns.
class HintThatSolvesTest : public GameSceneTest {
 protected:
  // Turns the live board to its solution but for one piece, turned off it so that a house stays
  // dark, and draws it; the cell of that piece.
  std::string AllButOneSolved() {
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c) {
        const Node* node = LiveBoard().At(r, c);
        if (node == nullptr || node->Type == NodeType::Host || node->Type == NodeType::Source)
          continue;
        // Each try starts from a fully solved board and turns just this piece by a quarter. If
        // every house stays lit the piece does not matter to the solution, and the next one is
        // tried.
        Board trial = LiveBoard().AtSolution();
        trial.Apply(Move{Point(r, c), TurnDirection::CounterClockwise});
        if (trial.LightsEveryHouse()) continue;
        LiveBoard() = trial;
        // The cells still show the old board until they are drawn again.
        TheGame().view.DrawField();
        return std::to_string(r + 1) + std::to_string(c + 1);
      }
    }
    // This records the failure but does not end the test; the caller gets an empty name.
    ADD_FAILURE() << "every piece can be left as it stands";
    return "";
  }

  // Holds the cell and buys its hint.
  void HintAt(const std::string& cell) {
    harness->Hold(cell, 0.6f);
    // The offer grows after the hold, and TapObject needs its button to be the object hit. The
    // longer wait after the purchase leaves time for the level to complete.
    harness->StepSeconds(0.3f);
    TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
    harness->StepSeconds(0.5f);
  }

  // The angles every piece of the live board stands at.
  std::vector<int> Angles() {
    std::vector<int> angles;
    for (Node* node : BoardElements()) {
      // Empty squares are left out, so a list compared with this one has to skip them in the same
      // order.
      if (node != nullptr) angles.push_back(node->Angle);
    }
    return angles;
  }
};

TEST_F(HintThatSolvesTest, AFirstSolutionByAHintLeavesTheNextLevelToOpenFresh) {
  // One level done makes 1-2 the next unsolved level, so the hint brings its first solution and
  // the set moves on to 1-3.
  store->SetInt(state::Keys::SetDone("Easy").name, 1);
  store->SetInt(state::Keys::Money.name, 50);
  Open("1-2");
  HintAt(AllButOneSolved());
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_FALSE(store->HasKey(state::Keys::SetSave("Easy").name))
      << "the solved board was stored as the next level's game";
  Open("1-3");
  std::vector<int> first;
  for (Node* node : BoardElements()) {
    if (node == nullptr) continue;
    // The angles of the level's own first scramble are looked up by the piece's position, in the
    // order Angles() walks the board.
    first.push_back(LiveBoard().GameFieldMixedAngles[node->Position]);
    EXPECT_FALSE(TheGame().session.IsOpened(node->Position)) << "no hinted piece came along";
  }
  EXPECT_EQ(Angles(), first) << "1-3 opens from its own first scramble";
}

TEST_F(HintThatSolvesTest, AReplaySolvedByAHintKeepsTheNextLevelsGameInProgress) {
  // Two levels done makes 1-3 the level in progress and 1-2 a replay.
  store->SetInt(state::Keys::SetDone("Easy").name, 2);
  store->SetInt(state::Keys::Money.name, 50);
  Open("1-3");
  harness->Tap(FirstPieceCell());
  harness->StepSeconds(0.3f);
  const std::vector<int> played = Angles();
  // The set has one saved game, and it now belongs to 1-3. Neither the replay, nor its hint, nor
  // its completion may write over it.
  const std::string saved = store->GetString(state::Keys::SetSave("Easy").name);
  ASSERT_FALSE(saved.empty());

  Open("1-2");
  HintAt(AllButOneSolved());
  ASSERT_TRUE(TheGame().session.complete);
  EXPECT_EQ(store->GetString(state::Keys::SetSave("Easy").name), saved);
  Open("1-3");
  EXPECT_EQ(Angles(), played) << "1-3 comes back as it was left";
  for (Node* node : BoardElements()) {
    if (node == nullptr) continue;
    EXPECT_FALSE(TheGame().session.IsOpened(node->Position));
  }
}

TEST_F(GameSceneTest, TheRatingPromptClosedWhileItGrowsStaysClosed) {
  Open("1-2");
  // The prompt is opened directly, without solving the last level of a set.
  TheGame().ratePrompt.Open(TheGame().FogPanel);
  // Short enough that the prompt is still growing when it is closed.
  harness->StepSeconds(0.05f);
  ASSERT_TRUE(TheGame().ratePrompt.Shown()) << "still growing";
  harness->Tap("NotNowBtn");
  // A growth left running after the close would have time to bring the panel back within this
  // second.
  harness->StepSeconds(1.0f);
  EXPECT_FALSE(TheGame().ratePrompt.Shown());
  EXPECT_EQ(harness->Object("RateApp").localScale.x, 0) << "it grew back over the board";
  EXPECT_FALSE(harness->Object("FogPanel").ActiveInHierarchy());
}

}  // namespace
}  // namespace sparkhollow::game
