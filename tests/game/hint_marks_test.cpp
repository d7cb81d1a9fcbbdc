// A hint's explanation in the game scene: the marks on the board around the opened piece, the
// line under the board, how long they stay, and the tutorial's hint lesson.
#include "game/hint_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/hint_explanation.h"
#include "game/buttons.h"
#include "game_scene_fixture.h"
#include "platform/engine/sprite.h"
#include "platform/text_source.h"
#include "scene_checker.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;

// The English texts of the explanation.
class HintTexts final : public platform::TextSource {
 public:
  std::string Text(std::string_view key) const override {
    // The transparent comparison lets find take the string view without building a string from it.
    static const std::map<std::string, std::string, std::less<>> texts = {
        {"hintWhy", "Why this way: {facts}."},
        {"hintWhyPower", "Why this way: only so do both its lines reach power."},
        {"hintWhySame", "It looks the same every way it turns."},
        {"hintAnd", "and"},
        {"hintAbove", "above"},
        {"hintBelow", "below"},
        {"hintOnLeft", "on the left"},
        {"hintOnRight", "on the right"},
        {"hintBorder", "the border {side}"},
        {"hintEmpty", "the empty square {side}"},
        {"hintHouse", "the house {side}"},
        {"hintOpen", "the open side {side}"},
        {"hintShut", "the shut side {side}"},
        {"hintMustOpen", "the piece {side}, which must open to it"},
        {"hintMustShut", "the piece {side}, which must stay shut to it"},
        {"tutHintHold",
         "Hold the lifted piece for a free hint, which turns it the only way it fits."},
    };
    const auto found = texts.find(key);
    // A key that is not in the table comes back as itself, so a missing text shows up in a failed
    // comparison by its name.
    return found != texts.end() ? found->second : std::string(key);
  }
};

TEST(HintWords, ComposeTheReasonsIntoOneLine) {
  const HintTexts texts;
  const auto text = [&texts](std::string_view key) { return texts.Text(key); };
  // A border has no square behind it, so its facts carry this point as their neighbour.
  const Point none = Point::NoOut();
  struct Case {
    HintExplanation explanation;
    std::string words;
  };
  // The reasons are worded in the order of the facts, with "and" before the last and commas
  // between earlier ones. The same reason reads differently by its open flag: a known side is
  // "open" or "shut", a deduced piece "must open" or "must stay shut". With no facts at all, the
  // last flag picks between the power line and the line for a piece that looks the same every way.
  const std::vector<Case> cases = {
      {{{0, 1}, {{kUp, false, HintReason::Border, none}}, false},
       "Why this way: the border above."},
      {{{1, 1},
        {{kUp, false, HintReason::Border, none}, {kRight, false, HintReason::Known, {1, 2}}},
        false},
       "Why this way: the border above and the shut side on the right."},
      {{{1, 1},
        {{kLeft, false, HintReason::Empty, {1, 0}},
         {kDown, true, HintReason::Known, {2, 1}},
         {kRight, true, HintReason::Deduced, {1, 2}}},
        false},
       "Why this way: the empty square on the left, the open side below and the piece on the "
       "right, which must open to it."},
      {{{1, 1}, {{kUp, false, HintReason::Deduced, {0, 1}}}, false},
       "Why this way: the piece above, which must stay shut to it."},
      {{{1, 1}, {{kDown, false, HintReason::House, {2, 1}}}, false},
       "Why this way: the house below."},
      {{{1, 1}, {}, true}, "Why this way: only so do both its lines reach power."},
      {{{1, 1}, {}, false}, "It looks the same every way it turns."},
  };
  for (const Case& c : cases) EXPECT_EQ(HintWords(c.explanation, text), c.words);
}

class HintMarksTest : public GameSceneTest {
 protected:
  // Opens the level and buys the hint of the first piece whose explanation names a neighbour,
  // so every kind of mark can show; returns its square.
  Point BuyHint(const std::string& level) {
    // The texts are put in place before the level opens, so the scene has them by the time it
    // writes the line under the board.
    app->services.texts = &texts;
    Open(level);
    return BuyNextHint();
  }

  // Buys the hint of `chosen`, or of the next piece not yet opened whose explanation names a
  // neighbour.
  Point BuyNextHint(Point chosen = Point::NoOut()) {
    // The coins are set afresh on each call, so the price of an earlier hint cannot leave a later
    // one unpaid.
    store->SetInt(state::Keys::Money.name, 50);
    // An explanation depends on which pieces are already opened, so the list is gathered from the
    // session before the new piece joins them.
    std::vector<Point> opened;
    for (int r = 0; r < Level().Size; ++r) {
      for (int c = 0; c < Level().Size; ++c) {
        if (TheGame().session.IsOpened({r, c})) opened.emplace_back(r, c);
      }
    }
    // A chosen square ends both search loops before their first step. Otherwise they stop at the
    // first match in row order.
    Point square = chosen;
    for (int r = 0; r < Level().Size && square.IsNoOut(); ++r) {
      for (int c = 0; c < Level().Size && square.IsNoOut(); ++c) {
        const Node* node = LiveBoard().At(r, c);
        // An empty square has no node to explain, and crosses and opened pieces are passed over,
        // so a second call finds another piece than the first.
        if (node == nullptr || node->Type == NodeType::Cross || TheGame().session.IsOpened({r, c}))
          continue;
        if (!ExplainHint(LiveBoard(), Level().Diff, opened, {r, c}).Named().empty())
          square = {r, c};
      }
    }
    // A fatal assertion cannot be used in a function that returns a value, so this one only
    // records the failure and the code runs on.
    EXPECT_FALSE(square.IsNoOut()) << "no piece names a neighbour";
    // Cells are named by row and then column, both counted from 1: the square (2, 1) is the object
    // "32".
    const std::string cell = std::to_string(square.X + 1) + std::to_string(square.Y + 1);
    // The explanation is worked out before the purchase, while the piece still stands unopened and
    // is not among the opened ones. ExpectMarks later compares the scene with it.
    explained = ExplainHint(LiveBoard(), Level().Diff, opened, square);
    // Holding the cell brings up the offer, which has to settle before its button can be tapped.
    harness->Hold(cell, 0.6f);
    Settle(*harness);
    TapObject(*harness->Object("TipPanel").Find("UseTipBtn"));
    EXPECT_TRUE(IsOpened(cell));
    return square;
  }

  // The marks on the board now, by kind.
  std::vector<SceneObject*> Marks(std::string_view name) {
    std::vector<SceneObject*> marks;
    // No holder, or a hidden one, counts as no marks, so callers can test for an empty list
    // without knowing how the marks were taken away.
    SceneObject* holder = harness->Find("HintMarks");
    if (holder == nullptr || !holder->ActiveInHierarchy()) return marks;
    for (const auto& mark : holder->Children()) {
      // An object marked for destruction can still be among the children, so it is left out of
      // what counts as on the board.
      if (!mark->PendingDestroy() && mark->Name() == name) marks.push_back(mark.get());
    }
    return marks;
  }

  // Checks the marks against the explanation: which sprites, where and turned how.
  void ExpectMarks(const Point& square) {
    BoardView& view = TheGame().view;
    const platform::Vec3 centre = view.CellPosition(square.X, square.Y);
    std::size_t open = 0;
    std::size_t shut = 0;
    for (const HintFact& fact : explained.facts) {
      const Point beside = Beside(square, fact.side);
      // On a wrapping board the neighbour may stand at the far edge instead of directly beside the
      // square, and the fact then has two marks. On a 5 x 5 board the right side of (4, 4) faces
      // (4, 5), but its neighbour is (4, 0), so two are counted.
      const bool across =
          LiveBoard().Wrapping && !fact.neighbour.IsNoOut() && !(beside == fact.neighbour);
      (fact.open ? open : shut) += across ? 2 : 1;
      // A mark lies 19 units from the middle of the square towards its side, with y growing
      // upwards.
      const float dx = fact.side == kRight ? 19.0f : fact.side == kLeft ? -19.0f : 0.0f;
      const float dy = fact.side == kUp ? 19.0f : fact.side == kDown ? -19.0f : 0.0f;
      bool found = false;
      // Marks of the same kind on other sides are skipped by position. Only the mark at the square
      // itself is looked for here; one at a far edge enters the totals below alone.
      for (SceneObject* mark : Marks(fact.open ? "HintOpen" : "HintShut")) {
        const platform::Vec3 at = mark->localPosition;
        if (std::abs(at.x - (centre.x + dx)) > 0.01f || std::abs(at.y - (centre.y + dy)) > 0.01f)
          continue;
        found = true;
        const auto* sprite = mark->Get<platform::Sprite>();
        // This leaves only this helper when it fails, not the test that called it, and it guards
        // the dereference on the next line.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->spriteName, fact.open ? "hint_open" : "hint_shut");
        const bool upright = fact.side == kUp || fact.side == kDown;
        EXPECT_EQ(mark->LocalRotation().z, upright ? 90.0f : 0.0f) << "side " << int{fact.side};
      }
      EXPECT_TRUE(found) << "no mark on side " << int{fact.side} << " of " << square.ToString();
    }
    // The totals catch marks too many as well as too few, which the search by side would miss.
    EXPECT_EQ(Marks("HintOpen").size(), open);
    EXPECT_EQ(Marks("HintShut").size(), shut);
    const std::vector<Point> named = explained.Named();
    // The sizes must agree before the marks are read by index. The marks are expected in the order
    // in which the explanation names the squares.
    ASSERT_EQ(Marks("HintNamed").size(), named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
      const platform::Vec3 at = Marks("HintNamed")[i]->localPosition;
      const platform::Vec3 cell = view.CellPosition(named[i].X, named[i].Y);
      EXPECT_EQ(at.x, cell.x);
      EXPECT_EQ(at.y, cell.y);
      EXPECT_EQ(Marks("HintNamed")[i]->Get<platform::Sprite>()->spriteName, "hint_named");
    }
    SceneObject& line = harness->Object("HintWhyLabel");
    EXPECT_TRUE(line.ActiveInHierarchy());
    EXPECT_EQ(harness->Text("HintWhyLabel"),
              HintWords(explained, [this](std::string_view key) { return texts.Text(key); }));
  }

  float MarkAlpha() {
    const std::vector<SceneObject*> marks = Marks("HintNamed");
    // The value -1 means that no mark is left, which keeps "gone" apart from a mark faded to 0. It
    // looks at the first named mark, so the hint must name a neighbour, as the search in
    // BuyNextHint makes sure.
    return marks.empty() ? -1 : marks.front()->Get<platform::Sprite>()->Alpha();
  }

  HintTexts texts;
  // Set by BuyNextHint and read by ExpectMarks, so it describes the latest hint only.
  HintExplanation explained;
};

// A Normal 7 x 7 Classic level and a No-borders 5 x 5 one, whose marks may cross the edge.
TEST_F(HintMarksTest, AHintShowsWhatForcedItsAngleThenTheMarksFade) {
  for (const char* level : {"2-4", "5-7"}) {
    SCOPED_TRACE(level);
    const Point square = BuyHint(level);
    ExpectMarks(square);
    EXPECT_FALSE(explained.facts.empty());
    // The checks fall half a second before the end of the full-strength time, then half way
    // through the fade, then half a fade's length after its end.
    harness->StepSeconds(HintMarks::kShownSeconds - 0.5f);
    EXPECT_EQ(MarkAlpha(), 1.0f) << "full strength for the first seconds";
    harness->StepSeconds(0.5f + HintMarks::kFadeSeconds / 2);
    EXPECT_GT(MarkAlpha(), 0.0f);
    EXPECT_LT(MarkAlpha(), 1.0f) << "fading";
    harness->StepSeconds(HintMarks::kFadeSeconds);
    EXPECT_TRUE(Marks("HintOpen").empty() && Marks("HintShut").empty() &&
                Marks("HintNamed").empty());
    EXPECT_FALSE(harness->Object("HintWhyLabel").ActiveInHierarchy());
  }
}

// On No borders the corner square's right and lower neighbours stand across the edges: the
// far edges of the board are marked as well.
TEST_F(HintMarksTest, AcrossAWrappingEdgeTheFarEdgeIsMarkedToo) {
  app->services.texts = &texts;
  Open("5-7");
  // On a 5 x 5 board (4, 4) is the bottom right corner, whose neighbours over the edges are (4, 0)
  // on the right and (0, 4) below.
  const Point square = BuyNextHint({4, 4});
  ASSERT_EQ(explained.facts.size(), 2u);
  for (const HintFact& fact : explained.facts) {
    EXPECT_FALSE(fact.open);
    EXPECT_EQ(fact.reason, HintReason::Empty);
  }
  ExpectMarks(square);
  BoardView& view = TheGame().view;
  std::vector<std::pair<float, float>> far;
  for (SceneObject* mark : Marks("HintShut"))
    far.emplace_back(mark->localPosition.x, mark->localPosition.y);
  // The far marks sit on the sides of those neighbours that face the corner over the edge: the
  // left side of (4, 0), 19 less in x, and the top side of (0, 4), 19 more in y.
  const platform::Vec3 left = view.CellPosition(4, 0);
  const platform::Vec3 top = view.CellPosition(0, 4);
  EXPECT_NE(std::ranges::find(far, std::pair{left.x - 19, left.y}), far.end());
  EXPECT_NE(std::ranges::find(far, std::pair{top.x, top.y + 19}), far.end());
}

TEST_F(HintMarksTest, WithTheAnimationOffTheMarksGoWithoutFading) {
  store->SetInt(state::Keys::AnimEnabled.name, 0);
  BuyHint("2-4");
  // The two looks fall a tenth of a second before and after the end of the shown time. A fade
  // would leave the second one with a value between 0 and 1.
  harness->StepSeconds(HintMarks::kShownSeconds - 0.1f);
  EXPECT_EQ(MarkAlpha(), 1.0f);
  harness->StepSeconds(0.2f);
  EXPECT_EQ(MarkAlpha(), -1.0f) << "gone at once";
  EXPECT_FALSE(harness->Object("HintWhyLabel").ActiveInHierarchy());
}

TEST_F(HintMarksTest, TheNextTapOnTheBoardTakesTheMarksAway) {
  const Point square = BuyHint("2-4");
  // Without marks to begin with, the empty list after the tap would prove nothing.
  ASSERT_FALSE(Marks("HintNamed").empty());
  // A tap on the opened piece itself turns nothing, and still takes them away.
  harness->Tap(std::to_string(square.X + 1) + std::to_string(square.Y + 1));
  EXPECT_TRUE(Marks("HintNamed").empty());
  EXPECT_FALSE(harness->Object("HintWhyLabel").ActiveInHierarchy());
  // A second hint puts up its own marks, and a turn takes those away too.
  const Point again = BuyNextHint();
  ExpectMarks(again);
  harness->Tap(FirstPieceCell());
  EXPECT_TRUE(Marks("HintNamed").empty());
}

class HintLessonTest : public GameSceneTest {
 protected:
  void SetUp() override { SetUpStore(false); }
};

TEST_F(HintLessonTest, TheTutorialsHintLessonExplainsTheLiftedPiece) {
  HintTexts texts;
  app->services.texts = &texts;
  Open("1-1");
  harness->Tap("OkBtn");
  // The three turns of this cell bring the tutorial to its hint lesson, with a pause after each so
  // that one turn is over before the next tap.
  for (int turn = 0; turn < 3; ++turn) {
    harness->Tap("33");
    harness->StepSeconds(0.3f);
  }
  // A lifted piece is one moved under the tutorial's panel, so this shows that the lesson has been
  // reached before its text is read.
  ASSERT_EQ(harness->Object("32").Parent(), harness->Find("TutPanel"));
  // The lifted corner stands in the left column beside an empty square: the lesson says so.
  const HintExplanation why = ExplainHint(LiveBoard(), Difficulties::Easy, {}, {2, 1});
  ASSERT_FALSE(why.facts.empty());
  EXPECT_EQ(harness->Text("Step3Label"),
            "Hold the lifted piece for a free hint, which turns it the only way it fits. " +
                HintWords(why, [&texts](std::string_view key) { return texts.Text(key); }));
  // The comparison above would also pass if both sides held the line for a piece that looks the
  // same every way. This check rules that out.
  EXPECT_NE(harness->Text("Step3Label").find("Why this way: "), std::string::npos);
}

}  // namespace
}  // namespace sparkhollow::game
