/*
 * Shows on the board why a hinted piece stands as it does. ShowHintExplanation collects the
 * squares already settled, lets ExplainHint draw the facts from them, and passes these with their
 * wording to a HintMarks component, which builds a sprite for each mark and fills the line of
 * text. The component is made once under the field and found again by name, so a new hint replaces
 * the marks of the last. From then on left_ governs it: Show sets it, Update runs it down and
 * Clear zeroes it.
 */
#include "game/hint_marks.h"

#include <vector>

#include "game/board_view.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/sprite.h"
#include "services/localizations.h"

namespace sparkhollow::game {
namespace {

using platform::SceneObject;
using platform::Sprite;

// Half a cell of the field: from a cell's centre to the middle of its edge.
constexpr float kHalfCell = 19.0f;

// The way a side points on screen (y up).
platform::Vec3 Towards(SideMask side) {
  // Expects a single side: a mask of several would fall to the default and point left. With y up,
  // a cell centred at (100, 50) has the middle of its upper edge at (100, 69).
  switch (side) {
    case kUp:
      return {0, kHalfCell, 0};
    case kRight:
      return {kHalfCell, 0, 0};
    case kDown:
      return {0, -kHalfCell, 0};
    default:
      return {-kHalfCell, 0, 0};
  }
}

// The depth of both operands is dropped, so marks placed through this lie at z 0.
platform::Vec3 Plus(platform::Vec3 a, platform::Vec3 b) { return {a.x + b.x, a.y + b.y, 0}; }

const char* ReasonKey(const HintFact& fact) {
  // Only known and deduced neighbours have separate words for an open and a shut side; the other
  // reasons read the same for both.
  switch (fact.reason) {
    case HintReason::Border:
      return "hintBorder";
    case HintReason::Empty:
      return "hintEmpty";
    case HintReason::House:
      return "hintHouse";
    case HintReason::Known:
      return fact.open ? "hintOpen" : "hintShut";
    case HintReason::Deduced:
      return fact.open ? "hintMustOpen" : "hintMustShut";
  }
  return "hintBorder";
}

// Left is the default here as in Towards, so the words and the mark agree on the side.
const char* SideKey(SideMask side) {
  switch (side) {
    case kUp:
      return "hintAbove";
    case kRight:
      return "hintOnRight";
    case kDown:
      return "hintBelow";
    default:
      return "hintOnLeft";
  }
}

}  // namespace

// ---- The marks ------------------------------------------------------------------------------

void HintMarks::Show(const HintExplanation& explanation, const BoardView& view, bool wraps,
                     const std::string& words) {
  SceneObject& marks = Object();
  // The component's object outlives each hint, so the previous hint's marks must go before new
  // ones are added.
  for (const auto& old : marks.Children()) old->Destroy();
  const auto add = [&marks](const char* name, const char* sprite, platform::Vec3 at, float rotation,
                            float scale) {
    SceneObject& mark = marks.CreateChild(name);
    mark.Add<Sprite>("board", sprite).MakePixelPerfect();
    mark.localPosition = at;
    mark.localScale = {scale, scale, 0};
    mark.SetLocalRotation({0, 0, rotation});
  };
  const Point square = explanation.square;
  const platform::Vec3 centre = view.CellPosition(square.X, square.Y);
  for (const HintFact& fact : explanation.facts) {
    // The connector lies along the way to the neighbour; the bar lies along the edge.
    const bool upright = fact.side == kUp || fact.side == kDown;
    const char* name = fact.open ? "HintOpen" : "HintShut";
    const char* sprite = fact.open ? "hint_open" : "hint_shut";
    // One sprite serves all four sides: left and right use it as it is, up and down give it a
    // quarter turn.
    const float rotation = upright ? 90.0f : 0.0f;
    add(name, sprite, Plus(centre, Towards(fact.side)), rotation, 0.6f);
    // Across a wrapping edge the neighbour stands on the far side of the board: its edge is
    // marked too.
    const Point beside = Beside(square, fact.side);
    // The edge wraps when the neighbour is not the square directly beside this one. On a wrapping
    // board of size 7, the left side of a piece in column 0 has its neighbour in column 6, so that
    // far cell gets a second mark, on its right edge.
    const bool across = wraps && !fact.neighbour.IsNoOut() && !(beside == fact.neighbour);
    if (across) {
      const platform::Vec3 far = view.CellPosition(fact.neighbour.X, fact.neighbour.Y);
      add(name, sprite, Plus(far, Towards(Opposite(fact.side))), rotation, 0.6f);
    }
  }
  for (const Point& named : explanation.Named())
    add("HintNamed", "hint_named", view.CellPosition(named.X, named.Y), 0, 0.55f);
  if (line != nullptr) {
    line->text = words;
    line->Object().Show();
  }
  marks.Show();
  // The fade is added to the full-strength time: 4.8 seconds in all with fading, 4.0 without.
  left_ = kShownSeconds + (fades ? kFadeSeconds : 0.0f);
  // The label is reused, and an earlier fade leaves its alpha near zero; without this the new
  // words would be almost invisible.
  SetAlpha(1);
  GetEngine().RequestFrame();
}

// Hides the marks without destroying them; the next Show does that. Zeroing left_ is what makes
// Showing false and stops Update.
void HintMarks::Clear() {
  left_ = 0;
  Object().Hide();
  if (line != nullptr) line->Object().Hide();
}

void HintMarks::Update(float dt) {
  // Once the time is up no more frames are requested, so finished marks do not keep the engine
  // running.
  if (left_ <= 0) return;
  left_ -= dt;
  if (left_ <= 0) {
    Clear();
    return;
  }
  // Alpha falls in a straight line over the last 0.8 seconds: with 0.4 left it is 0.5. Before that
  // it stays at the 1 set by Show.
  if (fades && left_ < kFadeSeconds) SetAlpha(left_ / kFadeSeconds);
  // The countdown runs on frames: the engine must not wait for input meanwhile.
  GetEngine().RequestFrame();
}

void HintMarks::SetAlpha(float alpha) {
  for (const auto& mark : Object().Children()) {
    if (Sprite* sprite = mark->Get<Sprite>()) sprite->SetAlpha(alpha);
  }
  if (line != nullptr) line->color.a = alpha;
}

void HintMarks::Remap(const platform::ObjectRemap& remap) {
  // The label belongs to another object, so its owner is mapped first and the label fetched from
  // the result. If either is not found, line becomes null, which the other methods accept.
  SceneObject* owner = line != nullptr ? remap(&line->Object()) : nullptr;
  line = owner != nullptr ? owner->Get<platform::Label>() : nullptr;
}

// ---- The words ------------------------------------------------------------------------------

std::string HintWords(const HintExplanation& explanation,
                      const std::function<std::string(std::string_view)>& text) {
  // These two cases have a whole sentence of their own. Returning on empty facts also guarantees
  // that reasons.front() below has an element.
  if (explanation.byPower) return text("hintWhyPower");
  if (explanation.facts.empty()) return text("hintWhySame");
  std::vector<std::string> reasons;
  for (const HintFact& fact : explanation.facts) {
    std::string reason = text(ReasonKey(fact));
    reason = services::WithValue(std::move(reason), "side", text(SideKey(fact.side)));
    reasons.push_back(std::move(reason));
  }
  std::string joined = reasons.front();
  // Commas join all but the last reason, which gets the word for "and": three give "a, b and c",
  // two give "a and b", and one skips the loop.
  for (std::size_t i = 1; i < reasons.size(); ++i) {
    const bool last = i + 1 == reasons.size();
    joined += (last ? " " + text("hintAnd") + " " : std::string(", ")) + reasons[i];
  }
  std::string words = text("hintWhy");
  words = services::WithValue(std::move(words), "facts", joined);
  return words;
}

// ---- On the game's board --------------------------------------------------------------------

namespace {

HintMarks* FindMarks(platform::Engine& engine) {
  SceneObject* marks = engine.Find("HintMarks");
  return marks != nullptr ? marks->Get<HintMarks>() : nullptr;
}

}  // namespace

void ShowHintExplanation(platform::Engine& engine, const LevelSession& session,
                         const BoardView& view, const Point& square,
                         const std::function<std::string(std::string_view)>& text) {
  SceneObject* field = engine.Find("GameField");
  if (field == nullptr) return;
  HintMarks* marks = FindMarks(engine);
  if (marks == nullptr) {
    // Made at the first hint, as the field's last child: drawn over the pieces.
    marks = &field->CreateChild("HintMarks").Add<HintMarks>();
    SceneObject* line = engine.Find("HintWhyLabel");
    marks->line = line != nullptr ? line->Get<platform::Label>() : nullptr;
  }
  // Set again for each hint, since the component stays while the animation setting can change, and
  // before Show, which reads it to work out the time.
  marks->fades = view.AnimDuration > 0;
  const Board& board = session.board;
  // Locked and opened squares are the evidence the explanation may rest on. The hinted square is
  // not filtered out, so it is listed too if the session counts it as opened.
  std::vector<Point> known;
  for (int r = 0; r < board.Size; ++r) {
    for (int c = 0; c < board.Size; ++c) {
      if (session.IsLocked(Point(r, c)) || session.IsOpened(Point(r, c))) known.emplace_back(r, c);
    }
  }
  const HintExplanation explanation = ExplainHint(board, session.level.Diff, known, square);
  marks->Show(explanation, view, board.Wrapping, HintWords(explanation, text));
}

// Does nothing before the first hint, when there is no component yet, or after the marks have run
// out.
void ClearHintExplanation(platform::Engine& engine) {
  if (HintMarks* marks = FindMarks(engine); marks != nullptr && marks->Showing()) marks->Clear();
}

}  // namespace sparkhollow::game
