// Random play on levels of every pack, and the tutorial, with what the board shows compared with
// the board after every step: taps (finished and quick ones), hint offers used, declined and
// dimmed away, reshuffles (also during a turn), undos, locks, leaving and coming back, and a final
// solution.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/difficulties.h"
#include "board/portable_random.h"
#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "game_scene_fixture.h"
#include "platform/engine/sprite.h"
#include "scene_checker.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;

// The angle a quarter turn leads to, in [0, 360).
int Turned(int angle, bool clockwise) {
  return (((angle + (clockwise ? -90 : 90)) % 360) + 360) % 360;
}

int Within(int angle) { return ((angle % 360) + 360) % 360; }

std::string CellName(int r, int c) { return std::to_string(r + 1) + std::to_string(c + 1); }

// Failures recorded so far in the running test.
int FailureCount() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Waiting is done in frames of a twentieth of a second, so that the whole play stays quick; taps
// keep to frames of a sixtieth, so that a second quick tap falls within the first one's turn.
constexpr float kFrame = 0.05f;

class RandomPlayTest : public GameSceneTest {
 protected:
  platform::Engine& GetEngine() { return harness->GetEngine(); }

  // A press and release where the object is on screen, on whatever is on top there.
  void TapAt(const SceneObject& object) { TapPoint(harness->ScreenPoint(object)); }
  void TapPoint(platform::Vec2 point) {
    GetEngine().PointerDown(point);
    harness->Step();
    GetEngine().PointerUp(point);
    harness->Step();
  }
  // A press held for `seconds` where the object is on screen, then the release.
  void HoldAt(const SceneObject& object, float seconds) {
    const platform::Vec2 point = harness->ScreenPoint(object);
    GetEngine().PointerDown(point);
    harness->StepSeconds(seconds, kFrame);
    GetEngine().PointerUp(point);
    harness->Step();
  }
  // Taps every cell as often as it takes to reach its solution, as a player who knows it would.
  void PlayToTheSolution() {
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c) {
        for (int taps = 0; taps < 4 && !SolvedAt(r, c); ++taps) {
          SceneObject& cell = harness->Object(CellName(r, c));
          if (!OnTop(cell)) throw std::runtime_error("cell " + cell.Name() + " is covered");
          const platform::Vec2 point = harness->ScreenPoint(cell);
          GetEngine().PointerDown(point);
          harness->Step(1, kFrame);
          GetEngine().PointerUp(point);
          harness->Step(3, kFrame);  // the turn ends
        }
      }
    }
  }
  bool OnTop(const SceneObject& object) {
    return object.ActiveInHierarchy() &&
           GetEngine().HitTest(harness->ScreenPoint(object)) == &object;
  }
  // A tap on the dimming layer beside every panel.
  void TapDimmingLayer() {
    harness->PressAt({0, -420});
    harness->ReleaseAt({0, -420});
  }

  bool FogShown() { return harness->Object("FogPanel").ActiveInHierarchy(); }
  bool PanelOpen(const char* name) { return harness->Object(name).localScale.x > 0; }
  int Money() { return store->GetInt(state::Keys::Money.name); }
  Buttons& ButtonsAt(int r, int c) { return *harness->Object(CellName(r, c)).Get<Buttons>(); }

  std::vector<int> Angles() {
    std::vector<int> angles;
    for (const Node* node : BoardElements()) angles.push_back(node ? Within(node->Angle) : -1);
    return angles;
  }
  std::vector<bool> Opened() {
    std::vector<bool> opened;
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c)
        opened.push_back(TheGame().session.IsOpened(Point(r, c)));
    }
    return opened;
  }
  std::vector<bool> Locked() {
    std::vector<bool> locked;
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c)
        locked.push_back(TheGame().session.IsLocked(Point(r, c)));
    }
    return locked;
  }
  bool LevelSolved() { return store->GetInt(state::Keys::SetDone(setName_).name) >= number_; }

  // Whether a tap on the square turns its piece now (a panel that grows or shrinks over it, or
  // the dimming layer, takes the tap instead).
  bool Turnable(int r, int c) {
    return LiveBoard().At(r, c) != nullptr && !TheGame().session.IsOpened(Point(r, c)) &&
           !TheGame().session.complete && !TheGame().session.IsLocked(Point(r, c)) &&
           OnTop(harness->Object(CellName(r, c)));
  }

  // What every settled step must show, beyond the board's pictures.
  void CheckModel(const std::string& where) {
    EXPECT_EQ(harness->Text("LevelScoreLabel"), std::to_string(Level().LevelScore)) << where;
    if (!TheGame().coins.bAnimateCoins) {
      EXPECT_EQ(harness->Text("MoneyLabel"), std::to_string(Money())) << where;
    }
    EXPECT_EQ(TheGame().session.GameOver, TheGame().session.complete)
        << where << ": every house lit ends the level";
    const bool panel = PanelOpen("TipPanel") || PanelOpen("WatchAdsPanel");
    EXPECT_EQ(FogShown(), panel) << where << ": the dimming layer is behind an open panel, and "
                                 << "only then (offer " << PanelOpen("TipPanel")
                                 << ", earn-coins panel " << PanelOpen("WatchAdsPanel") << ")";
  }
  void CheckAll(const std::string& where) {
    Settle(*harness, kFrame);
    CheckBoardPictures(GetEngine(), where);
    CheckModel(where);
  }

  void Enter() {
    store->SetInt(state::Keys::Money.name, kCoins[rng_.Range(0, 4)]);
    Open(id_);
  }

  // One random step; returns its description.
  std::string RandomStep();
  // Solves the level and checks that a completed board no longer changes.
  void Finish(const std::string& where);
  // Plays `steps` random steps, then solves; false when a step failed.
  bool Run(int steps, const std::string& phase);

  void Play(const std::string& id, std::uint64_t seed, int steps, int replaySteps) {
    id_ = id;
    seed_ = seed;
    rng_.Seed(seed);
    Enter();
    setName_ = std::string(DifficultiesName(Level().Diff));
    number_ = Level().LevelNumber;
    // The first solution, then a replay of the solved level.
    if (Run(steps, "first play") && replaySteps > 0) {
      Enter();
      Run(replaySteps, "replay");
    }
  }

  static constexpr int kCoins[5] = {0, 3, 5, 12, 25};
  PortableRandom rng_;
  std::string id_;
  std::uint64_t seed_ = 0;
  std::string setName_;
  int number_ = 0;
};

std::string RandomPlayTest::RandomStep() {
  const int size = Level().Size;
  std::ostringstream said;
  // Taps a square and notes what the tap must do: a turn, unless the piece cannot turn now or
  // its turn of this step still runs.
  std::vector<bool> turning(static_cast<std::size_t>(size * size), false);
  const auto tapExpecting = [&](int r, int c, std::vector<int>& expected, int& turns) {
    const auto at = static_cast<std::size_t>(r * size + c);
    if (Turnable(r, c) && !turning[at]) {
      expected[at] = Turned(LiveBoard().At(r, c)->Angle, TheGame().input.Clockwise);
      turning[at] = true;
      ++turns;
    }
    TapAt(harness->Object(CellName(r, c)));
  };
  const auto scoreAfter = [this](int score, int turns) {
    for (int t = 0; t < turns; ++t) score = std::max(0, score - Level().StepCost);
    return score;
  };
  const auto expectReshuffled = [&](const std::string& what) {
    Settle(*harness, kFrame);
    EXPECT_EQ(Level().LevelScore, Level().StartLevelScore) << what;
    EXPECT_FALSE(TheGame().session.GameOver) << what << ": a reshuffle never comes out solved";
    for (bool opened : Opened()) EXPECT_FALSE(opened) << what << ": a reshuffle closes hints";
    for (bool locked : Locked()) EXPECT_FALSE(locked) << what << ": a reshuffle frees every piece";
    EXPECT_FALSE(TheGame().session.CanUndo()) << what << ": a reshuffle ends the history";
    if (!LevelSolved()) {
      std::vector<int> first;
      for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c)
          first.push_back(LiveBoard().At(r, c) ? Within(LiveBoard().GameFieldMixedAngles(r, c))
                                               : -1);
      }
      EXPECT_EQ(Angles(), first) << what << ": every piece goes back where the level started";
    }
  };

  const int action = rng_.Range(0, 17);
  const int r = rng_.Range(0, size - 1);
  const int c = rng_.Range(0, size - 1);
  if (action <= 4) {
    // A tap, let to finish; sometimes a second tap on the same or another square at once.
    const bool quick = action >= 3;
    const int r2 = action == 4 ? r : rng_.Range(0, size - 1);
    const int c2 = action == 4 ? c : rng_.Range(0, size - 1);
    said << (quick ? "quick taps on " + CellName(r, c) + " and " + CellName(r2, c2)
                   : "tap on " + CellName(r, c));
    std::vector<int> expected = Angles();
    const int score = Level().LevelScore;
    int turns = 0;
    tapExpecting(r, c, expected, turns);
    if (quick) tapExpecting(r2, c2, expected, turns);
    Settle(*harness, kFrame);
    EXPECT_EQ(Angles(), expected) << said.str() << ": a tap turns a piece a quarter turn";
    EXPECT_EQ(Level().LevelScore, scoreAfter(score, turns)) << said.str();
  } else if (action <= 8) {
    // A hold offers a hint; it is bought (once or with a second quick tap), declined or dimmed.
    const int way = rng_.Range(0, 4);
    static const char* const kWays[] = {"use", "use twice quickly", "close", "tap beside",
                                        "leave open"};
    said << "hold " << CellName(r, c) << ", " << kWays[way] << " with " << Money() << " coins";
    const bool offered = Turnable(r, c);
    HoldAt(harness->Object(CellName(r, c)), 0.6f);
    harness->StepSeconds(0.3f, kFrame);
    if (!offered) return said.str();
    EXPECT_TRUE(PanelOpen("TipPanel")) << said.str() << ": a hold offers a hint";
    const int money = Money();
    const int tips = store->GetInt(state::Keys::TipsUsed.name);
    SceneObject& offer = harness->Object("TipPanel");
    if (way <= 1) {
      const platform::Vec2 use = harness->ScreenPoint(*offer.Find("UseTipBtn"));
      TapPoint(use);
      if (way == 1) TapPoint(use);
      Settle(*harness, kFrame);
      const bool affordable = money >= Game::TipPrice;
      EXPECT_EQ(TheGame().session.IsOpened(Point(r, c)), affordable) << said.str();
      EXPECT_EQ(Money(), affordable ? money - Game::TipPrice : money)
          << said.str() << ": one offer buys one hint";
      EXPECT_EQ(store->GetInt(state::Keys::TipsUsed.name), tips + (affordable ? 1 : 0))
          << said.str();
      // A second tap there, once the earn-coins panel has come, is on its video button.
      if (!affordable && way == 0) {
        EXPECT_TRUE(PanelOpen("WatchAdsPanel")) << said.str() << ": short of coins";
      }
    } else if (way <= 3) {
      if (way == 2) {
        TapAt(*offer.Find("CloseTipBtn"));
      } else {
        TapDimmingLayer();
      }
      Settle(*harness, kFrame);
      EXPECT_FALSE(TheGame().session.IsOpened(Point(r, c))) << said.str();
      EXPECT_EQ(Money(), money) << said.str();
    }
  } else if (action <= 9) {
    said << "tap on the dimming layer";
    const bool dimmed = FogShown();
    const std::vector<int> before = Angles();
    TapDimmingLayer();
    Settle(*harness, kFrame);
    EXPECT_EQ(Angles(), before) << said.str() << ": nothing on the board turns";
    if (dimmed) {
      EXPECT_FALSE(FogShown()) << said.str();
      for (const char* panel : {"TipPanel", "WatchAdsPanel"})
        EXPECT_FALSE(PanelOpen(panel)) << said.str() << ": " << panel << " stays open";
    }
  } else if (action <= 11) {
    // A reshuffle, sometimes while a turn still runs.
    const bool duringTurn = action == 11;
    said << (duringTurn ? "tap on " + CellName(r, c) + " and a reshuffle during its turn"
                        : "reshuffle");
    if (duringTurn) TapAt(harness->Object(CellName(r, c)));
    SceneObject& button = harness->Object("ReshuffleBtn");
    if (!OnTop(button)) return said.str() + " (the button is not there)";
    TapAt(button);
    expectReshuffled(said.str());
  } else if (action <= 13) {
    said << "leave and come back";
    const bool solved = LevelSolved();
    const std::vector<int> angles = Angles();
    const std::vector<bool> opened = Opened();
    const std::vector<bool> locked = Locked();
    const std::vector<LevelSession::Turn> history = TheGame().session.History();
    const std::size_t made = TheGame().session.TurnsMade();
    const int score = Level().LevelScore;
    Enter();
    Settle(*harness, kFrame);
    if (!solved) {
      EXPECT_EQ(Angles(), angles) << said.str() << ": the game in progress comes back";
      EXPECT_EQ(Opened(), opened) << said.str();
      EXPECT_EQ(Locked(), locked) << said.str() << ": the locks come back";
      EXPECT_EQ(TheGame().session.History(), history) << said.str();
      EXPECT_EQ(TheGame().session.TurnsMade(), made) << said.str();
      EXPECT_EQ(Level().LevelScore, score) << said.str();
    } else {
      EXPECT_FALSE(TheGame().session.GameOver) << said.str() << ": a replay never opens solved";
      EXPECT_EQ(Level().LevelScore, Level().StartLevelScore) << said.str();
    }
  } else if (action == 16) {
    // The undo button puts the last turn's piece back, unless it is locked; no points move.
    said << "undo";
    const LevelSession& session = TheGame().session;
    SceneObject& button = harness->Object("UndoBtn");
    if (!OnTop(button)) return said.str() + " (the button is not there)";
    std::vector<int> expected = Angles();
    if (session.CanUndo()) {
      const LevelSession::Turn& turn = session.History()[session.TurnsMade() - 1];
      said << " of the turn on " << CellName(turn.square.X, turn.square.Y);
      if (!session.IsLocked(turn.square)) {
        expected[static_cast<std::size_t>(turn.square.X * size + turn.square.Y)] =
            Within(turn.angleBefore);
      }
    }
    const int score = Level().LevelScore;
    TapAt(button);
    Settle(*harness, kFrame);
    EXPECT_EQ(Angles(), expected) << said.str();
    EXPECT_EQ(Level().LevelScore, score) << said.str() << ": an undo gives no points back";
  } else if (action == 17) {
    said << "lock or free " << CellName(r, c);
    std::vector<bool> expected = Locked();
    const auto at = static_cast<std::size_t>(r * size + c);
    if (LiveBoard().At(r, c) != nullptr && !TheGame().session.IsOpened(Point(r, c)) &&
        !TheGame().session.complete && !FogShown()) {
      expected[at] = !expected[at];
    }
    TheGame().ToggleLock(Point(r, c));
    EXPECT_EQ(Locked(), expected) << said.str();
  } else {
    said << "switch the turn direction";
    SceneObject& button = harness->Object("ClockwiseBtn");
    if (!OnTop(button)) return said.str() + " (the button is covered)";
    const bool clockwise = TheGame().input.Clockwise;
    TapAt(button);
    EXPECT_NE(TheGame().input.Clockwise, clockwise) << said.str();
  }
  return said.str();
}

// The pictures of every cell, to see that a completed board stays as it is.
std::string Pictures(platform::SceneHarness& harness) {
  std::ostringstream text;
  const int size = LiveGame(harness.GetEngine())->session.level.Size;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      SceneObject& cell = harness.Object(CellName(r, c));
      for (SceneObject* part : cell.FindAll("Item")) {
        const auto* sprite = part->Get<platform::Sprite>();
        text << cell.Name() << ":" << sprite->spriteName << sprite->enabled << sprite->Alpha()
             << "@" << part->RotationZ() << "x" << part->localScale.x << " ";
      }
      const Cell& view = *cell.Get<Cell>();
      for (const SceneObject* part :
           {view.crossEl, view.cross1, view.cross2, view.out1, view.out2, view.out3, view.out4}) {
        const auto* sprite = part->Get<platform::Sprite>();
        text << sprite->spriteName << sprite->enabled << sprite->Alpha() << part->ActiveSelf()
             << "@" << part->RotationZ() << " ";
      }
    }
    text << "\n";
  }
  return text.str();
}

void RandomPlayTest::Finish(const std::string& where) {
  Settle(*harness, kFrame);
  if (FogShown()) TapDimmingLayer();
  Settle(*harness, kFrame);
  // The player frees the pieces locked on the way before playing on to the solution.
  for (int r = 0; r < Level().Size; ++r) {
    for (int c = 0; c < Level().Size; ++c) {
      if (TheGame().session.IsLocked(Point(r, c))) TheGame().ToggleLock(Point(r, c));
    }
  }
  try {
    PlayToTheSolution();
  } catch (const std::exception& error) {
    ADD_FAILURE() << where << ": cannot play on: " << error.what();
    return;
  }
  Settle(*harness, kFrame);
  EXPECT_TRUE(TheGame().session.complete)
      << where << ": every cell at its solution completes the level";
  CheckBoardPictures(GetEngine(), where);
  CheckModel(where);
  if (!TheGame().session.complete) return;

  // Taps on a completed board change nothing.
  const std::string pictures = Pictures(*harness);
  const std::vector<int> angles = Angles();
  const int score = Level().LevelScore;
  const int turns = store->GetInt(state::Keys::Turns.name);
  for (int tap = 0; tap < 4; ++tap) {
    const int r = rng_.Range(0, Level().Size - 1);
    const int c = rng_.Range(0, Level().Size - 1);
    TapAt(harness->Object(CellName(r, c)));
  }
  Settle(*harness, kFrame);
  const std::string after = where + ", then taps on the completed board";
  EXPECT_EQ(Angles(), angles) << after;
  EXPECT_EQ(Level().LevelScore, score) << after;
  EXPECT_EQ(store->GetInt(state::Keys::Turns.name), turns) << after;
  EXPECT_EQ(Pictures(*harness), pictures) << after << ": a completed level's pictures stay";
}

bool RandomPlayTest::Run(int steps, const std::string& phase) {
  const auto where = [&](int step) {
    std::ostringstream text;
    text << "seed " << seed_ << ", level " << id_ << " (" << phase << "), step " << step;
    return text.str();
  };
  const int failures = FailureCount();
  CheckAll(where(0) + " (the level opens)");
  for (int step = 1; step <= steps && FailureCount() == failures; ++step) {
    SCOPED_TRACE(where(step));
    const std::string action = RandomStep();
    CheckAll(where(step) + " (" + action + ")");
  }
  if (FailureCount() != failures) return false;
  Finish(where(steps + 1) + " (solve)");
  return FailureCount() == failures;
}

TEST_F(RandomPlayTest, EveryPackShowsWhatItsBoardHoldsThroughRandomPlay) {
  // Classic, No borders, Invisible, Greedy and Kids, crosses and "rdl" T pieces among them (on
  // 7-2 and 9-1 the last cell made, top right, holds a piece that starts dark). The small boards
  // are replayed once solved; the 9 x 9 boards, slow to solve, play fewer steps.
  struct Case {
    const char* level;
    int steps;
    int replaySteps;
  };
  const Case cases[] = {{"1-4", 16, 6}, {"1-76", 12, 0}, {"2-9", 12, 0},  {"3-4", 6, 0},
                        {"5-2", 16, 6}, {"6-7", 12, 0},  {"4-3", 6, 0},   {"7-2", 16, 6},
                        {"7-39", 8, 0}, {"9-1", 6, 0},   {"10-6", 16, 6}, {"12-14", 6, 0},
                        {"13-8", 16, 8}};
  std::uint64_t seed = 20261224;
  for (const Case& c : cases) Play(c.level, seed++, c.steps, c.replaySteps);
}

TEST_F(RandomPlayTest, TheTutorialShowsWhatItsBoardHoldsAtEveryStep) {
  SetUpStore(false);
  Open("1-0");
  const auto check = [&](const std::string& step) {
    Settle(*harness, kFrame);
    CheckBoardPictures(harness->GetEngine(), "tutorial, " + step);
  };
  check("start");
  harness->Tap("OkBtn");
  check("first panel closed");
  for (int turn = 1; turn <= 3; ++turn) {
    harness->Tap("33");
    check("turn " + std::to_string(turn) + " of 33");
  }
  harness->Hold("32", 0.6f);
  harness->StepSeconds(0.3f);
  check("hold on 32");
  TapAt(*harness->Object("TutTipPanel").Find("UseTipBtn"));
  check("the free hint");
  EXPECT_TRUE(IsOpened("32"));
  if (FogShown()) TapDimmingLayer();
  check("the dimming layer closed");
  try {
    Solve();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "tutorial: cannot play on: " << error.what();
  }
  check("solved");
  EXPECT_TRUE(TheGame().session.complete);
}

}  // namespace
}  // namespace sparkhollow::game
