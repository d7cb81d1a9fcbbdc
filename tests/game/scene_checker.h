/*
 * Compares what a running board draws with the model behind it. A test first calls Settle, which
 * steps frames until tweens and the pending connection update are done, then CheckBoardPictures,
 * which walks the squares and derives the expected sprite, scale, rotation and visibility from
 * each node and the session. The helpers build those expectations from literal names and numbers
 * rather than asking the view for them, so a change of look must be repeated here. Mismatches are
 * recorded without stopping, so one run can report several cells.
 */
#pragma once

// What the board shows against the board itself: every cell's pictures (piece, house, station,
// cross, stubs, hint frame, transparency) compared with its element, for the game-scene tests.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "board/node.h"
#include "game/buttons.h"
#include "game/cell.h"
#include "game/game.h"
#include "live_board.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/headless/scene_harness.h"
#include "state/preference_keys.h"

namespace sparkhollow::game {

namespace scene_checker_detail {

// A rotation as a whole number of degrees in [0, 360).
inline int Degrees(float rotation) {
  // Rounding comes first, so 359.7 becomes 360 and then 0. The remainder of a negative number is
  // negative in C++, hence the added 360: -90 gives -90, then 270.
  const long whole = std::lround(rotation);
  return static_cast<int>(((whole % 360) + 360) % 360);
}

// Searches depth first through the object's own components and then its children. Inactive objects
// are not skipped, so a running tween on a hidden panel also counts.
inline bool AnyTweenRunning(const platform::SceneObject& object) {
  for (const auto& component : object.Components()) {
    const auto* tween = dynamic_cast<const platform::Tween*>(component.get());
    if (tween != nullptr && tween->Running()) return true;
  }
  for (const auto& child : object.Children()) {
    if (AnyTweenRunning(*child)) return true;
  }
  return false;
}

// The house look the shop's choice stands for, written out as the players see it.
struct HouseLook {
  std::string atlas;
  std::string sprite;
  // One factor for both axes; the check compares it with the x and y scale of the picture.
  float scale = 0;
  // Local offset inside the cell; z is not compared.
  platform::Vec3 position;
};

// `current` is empty, "house0", or "house" followed by a number; other text would make substr or
// stoi throw. The default house uses the "_light" sprite when it is off, the reverse of the
// pieces, where "_light" means powered.
inline HouseLook ExpectedHouse(const Game& game, const std::string& current, bool on) {
  if (current.empty() || current == "house0")
    return {"board", on ? "5x5_building@2x" : "5x5_building_light@2x", 0.48f, {}};
  // Drops the five letters of "house": "house6" leaves "6", which gives the sprite "h6_on" or
  // "h6".
  const std::string number = current.substr(5);
  const int n = std::stoi(number);
  HouseLook look{game.view.houseAtlas, "h" + number + (on ? "_on" : ""), 0.55f, {}};
  // Numbers without a line of their own keep 0.55, such as 3. Number 6 is the one look that is
  // also shifted, by 5 along x.
  if (n == 1) look.scale = 0.52f;
  if (n == 2 || n == 4 || n == 5 || n == 7) look.scale = 0.6f;
  if (n == 8) look.scale = 0.5f;
  if (n == 6) look = {look.atlas, look.sprite, 0.5f, {5, 0, 0}};
  return look;
}

// Any type other than the straight and angle links falls through to the triple, so call this for
// the three piece types only. A powered angle piece at high density gives "5x5_angle_light@2x".
inline std::string PieceSprite(const Game& game, NodeType type, bool on) {
  const char* base = type == NodeType::StraightLink ? "5x5_line"
                     : type == NodeType::AngleLink  ? "5x5_angle"
                                                    : "5x5_triple";
  return std::string(base) + (on ? "_light" : "") + (game.view.HighDensity() ? "@2x" : "@1x");
}

// The lit name ends in the letter l and the low density suffix is the digit 1: "halflinel" is lit
// at high density, "halfline1" is unlit at low density.
inline std::string StubSprite(const Game& game, bool on) {
  return std::string(on ? "halflinel" : "halfline") + (game.view.HighDensity() ? "" : "1");
}

// True when the element opens the same sides as it would at its solution angle (a cross: the
// same pairing of its channels).
inline bool AtSolution(const Board& board, const Node& node, int solution) {
  if (node.Type == NodeType::Cross) {
    // A half turn brings a cross back to the same pairing, so angles are compared modulo 180: -90
    // and 270 both give 90.
    const auto half = [](int angle) { return ((angle % 180) + 180) % 180; };
    return half(node.Angle) == half(solution);
  }
  // Works on a copy so the live node keeps its angle. SetOuts has to run between changing the
  // angle and reading the sides. Comparing sides instead of angles accepts a straight piece at 180
  // whose solution is 0.
  Node copy = node;
  copy.Angle = solution;
  copy.SetOuts(board);
  return copy.OpenSides(board) == node.OpenSides(board);
}

// Absolute tolerance of 0.001, enough for the rounding of float scales and positions. A NaN
// compares false and so shows up as a mismatch.
inline bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

inline std::string Show(platform::Vec3 v) {
  std::ostringstream text;
  text << "(" << v.x << ", " << v.y << ")";
  return text.str();
}

}  // namespace scene_checker_detail

// Steps the harness by frames of `dt` seconds until no tween of the scene runs (turns, the
// houses' pulse, panels) and the board has been evaluated after the last turn, at most
// `maxFrames` frames.
inline void Settle(platform::SceneHarness& harness, float dt = 1.0f / 60, int maxFrames = 600) {
  // The test comes before the step, so a scene already at rest is not advanced. The defaults allow
  // 600 frames of 1/60 second, which is ten seconds of scene time.
  for (int frame = 0; frame < maxFrames; ++frame) {
    // The live game is looked up again on each pass, as a step may change the scene. Without a
    // live game, the end of the tweens is enough.
    if (!scene_checker_detail::AnyTweenRunning(harness.GetEngine().CurrentScene().Root()) &&
        !(LiveGame(harness.GetEngine()) != nullptr &&
          LiveGame(harness.GetEngine())->view.bUpdateConnected))
      return;
    harness.Step(1, dt);
  }
  // A non-fatal failure: the caller continues, and later picture checks may then report states
  // from the middle of a turn.
  ADD_FAILURE() << "the scene never settled: a tween still runs after " << maxFrames << " frames";
}

// Compares every cell of the live board with its element, once the scene has settled: what a
// piece, cross, house, station, empty square and opened cell must show. Every disagreement is a
// test failure naming the cell and `where` (the level and the step); true when all agreed.
inline bool CheckBoardPictures(platform::Engine& engine, const std::string& where) {
  using namespace scene_checker_detail;
  using platform::SceneObject;
  using platform::Sprite;
  bool agreed = true;
  if (LiveGame(engine) == nullptr) {
    ADD_FAILURE() << where << ": no game scene is running";
    return false;
  }
  const Game& game = *LiveGame(engine);
  const ChosenLevel& level = game.session.level;
  const Board& board = game.session.board;
  // On such levels a piece without power is transparent until the level is solved; this flag feeds
  // the visibility rules for pieces and crosses below.
  const bool invisible = IsInvisible(level.Diff);
  const bool solved = game.session.complete;
  const SceneObject* field = engine.Find("GameField");
  const SceneObject* cellTemplate = game.view.CellTemplate;
  // Read once, since all houses on the board share the chosen look.
  const std::string house = state::Get(engine.Store(), state::Keys::CurrentHouse);

  for (int r = 0; r < level.Size; ++r) {
    for (int c = 0; c < level.Size; ++c) {
      // Cell objects are named by row and column counted from 1: square (0, 2) is "13".
      const std::string name = std::to_string(r + 1) + std::to_string(c + 1);
      const Node* e = board.At(r, c);
      SceneObject* cell = engine.Find(name);
      // Records the mismatch and lets the checks go on. Where a later line would use a missing
      // object, the caller must leave with continue or break itself.
      const auto fail = [&](const std::string& what) {
        agreed = false;
        ADD_FAILURE() << where << ": cell " << name << " ("
                      << (e != nullptr ? e->ToString() : std::string("empty")) << "): " << what;
      };
      if (cell == nullptr) {
        fail("has no cell object");
        continue;
      }
      Cell* view = cell->Get<Cell>();
      const Buttons* buttons = cell->Get<Buttons>();
      SceneObject* item = cell->Find("Item");
      Sprite* itemSprite = item != nullptr ? item->Get<Sprite>() : nullptr;
      // The checks below use the view and the item sprite without testing them again, so this must
      // stay ahead of them.
      if (view == nullptr || buttons == nullptr || itemSprite == nullptr) {
        fail("lacks its view, its input or its \"Item\" sprite");
        continue;
      }
      if (!cell->ActiveInHierarchy()) fail("is not shown");
      // Limited to direct children of the field, because a local scale under another parent is not
      // comparable with the template's.
      if (cell->Parent() == field && cellTemplate != nullptr &&
          cell->localScale != cellTemplate->localScale) {
        fail("sits on the board at scale " + Show(cell->localScale) + ", cells are " +
             Show(cellTemplate->localScale));
      }
      const bool frameShown = view->frame != nullptr && view->frame->ActiveSelf();
      // Checked in both directions: a missing frame and a frame too many are both failures.
      if (frameShown != game.session.IsOpened(Point(r, c))) {
        fail(game.session.IsOpened(Point(r, c)) ? "is opened by a hint but shows no frame"
                                                : "shows the hint frame but is not opened");
      }
      // The lock mark stands upright over exactly the pieces the player has locked.
      const bool locked = game.session.IsLocked(Point(r, c));
      const bool lockShown = view->lockMark != nullptr && view->lockMark->ActiveSelf();
      if (lockShown != locked) {
        fail(locked ? "is locked but shows no lock mark" : "shows the lock mark but is not locked");
      }
      // The angle is checked even while the mark is hidden, so the mark may not turn along with
      // its piece.
      if (view->lockMark != nullptr && Degrees(view->lockMark->LocalRotation().z) != 0)
        fail("its lock mark is turned");
      const bool crossShown = view->crossEl != nullptr && view->crossEl->ActiveSelf();
      // A missing stub or sprite counts as not enabled, which is right for cells that need none.
      // Houses and stations look up their stubs separately and report a missing one.
      const auto stubEnabled = [&](int k) {
        const SceneObject* stub = view->Out(k);
        const Sprite* sprite = stub != nullptr ? stub->Get<Sprite>() : nullptr;
        return sprite != nullptr && sprite->enabled;
      };

      // The faint mark of an empty square, where the cell template has one.
      if (const SceneObject* mark = cell->Find("EmptyMark");
          mark != nullptr && mark->ActiveSelf() != (e == nullptr)) {
        fail(e == nullptr ? "is empty but shows no empty mark" : "shows the empty-square mark");
      }
      if (e == nullptr) {
        if (itemSprite->enabled) fail("is empty but shows \"" + itemSprite->spriteName + "\"");
        if (crossShown) fail("is empty but shows a cross");
        for (int k = 1; k <= 4; ++k) {
          if (stubEnabled(k)) fail("is empty but shows stub out" + std::to_string(k));
        }
        // Leaves before the node is used: everything after this line relies on `e` not being null.
        continue;
      }

      // Judged by open sides or channel pairing, not by the plain angle, so an equivalent position
      // of an opened piece passes.
      if (game.session.IsOpened(Point(r, c)) &&
          !AtSolution(board, *e, board.GameFieldAngles(r, c))) {
        fail("is opened but stands off its solution angle " +
             std::to_string(board.GameFieldAngles(r, c)));
      }
      const int angle = Degrees(static_cast<float>(e->Angle));
      // Only the object's rotation is normalised here, so `expected` must already lie in [0, 360).
      const auto checkRotation = [&](const SceneObject& object, int expected,
                                     const std::string& what) {
        if (Degrees(object.LocalRotation().z) != expected) {
          fail(what + " is turned to " + std::to_string(Degrees(object.LocalRotation().z)) +
               ", the element to " + std::to_string(expected));
        }
      };

      // Stubs belong to houses and stations; on every other element a visible one is an error.
      if (e->Type != NodeType::Host && e->Type != NodeType::Source) {
        for (int k = 1; k <= 4; ++k) {
          if (stubEnabled(k)) fail("is a piece but shows stub out" + std::to_string(k));
        }
      }

      switch (e->Type) {
        case NodeType::StraightLink:
        case NodeType::AngleLink:
        case NodeType::TLink: {
          if (!itemSprite->enabled) fail("shows no piece picture");
          checkRotation(*item, angle, "the piece picture");
          const std::string expected = PieceSprite(game, e->Type, e->IsOn);
          if (itemSprite->spriteName != expected)
            fail("shows \"" + itemSprite->spriteName + "\", expected \"" + expected + "\"");
          if (!Near(item->localScale.x, 0.6f) || !Near(item->localScale.y, 0.6f))
            fail("the piece picture is at scale " + Show(item->localScale) + ", not 0.6");
          // Hiding is done by transparency: a hidden piece keeps its sprite enabled with alpha 0,
          // so enabled and alpha are checked separately.
          const bool seen = itemSprite->Alpha() > 0;
          // On an invisible level an unpowered piece of an unsolved board must have alpha 0; power
          // or a solved board alone is enough to show it.
          const bool shouldSee = !invisible || e->IsOn || solved;
          if (seen != shouldSee) {
            fail(shouldSee ? "is hidden although it is powered or the level is solved"
                           : "is seen although it has no power");
          }
          if (crossShown) fail("is no cross but shows a cross picture");
          break;
        }
        case NodeType::Cross: {
          if (itemSprite->enabled) fail("is a cross but shows its \"Item\" sprite");
          if (!crossShown) {
            fail("is a cross but shows no cross picture");
            // Ends the cross checks, since crossEl may be null and is dereferenced next.
            break;
          }
          checkRotation(*view->crossEl, angle, "the cross picture");
          const Sprite* disc = view->crossEl->Get<Sprite>();
          bool anyOn = false;
          for (int channel = 1; channel <= 2; ++channel) {
            // The two channels carry power independently, so it is read from the corner nodes and
            // not from the cross itself. A missing corner counts as unlit.
            const Node* corner = channel == 1 ? e->AngleNode1() : e->AngleNode2();
            const bool on = corner != nullptr && corner->IsOn;
            // Collected before the picture is looked up, so a channel without a picture still
            // counts for the disc.
            anyOn = anyOn || on;
            const SceneObject* picture = channel == 1 ? view->cross1 : view->cross2;
            const Sprite* sprite = picture != nullptr ? picture->Get<Sprite>() : nullptr;
            const std::string label = "channel " + std::to_string(channel);
            if (sprite == nullptr) {
              fail(label + " has no picture");
              continue;
            }
            const std::string expected = on ? "cross_on" : "cross_off";
            if (sprite->spriteName != expected)
              fail(label + " shows \"" + sprite->spriteName + "\", expected \"" + expected + "\"");
            const bool shouldSee = !invisible || on || solved;
            if ((sprite->Alpha() > 0) != shouldSee)
              fail(label + (shouldSee ? " is hidden although lit or solved" : " is seen unlit"));
          }
          // The disc belongs to both channels and shows as soon as one is lit. With only channel 1
          // lit on an invisible, unsolved level, the disc and channel 1 are seen and channel 2 is
          // not.
          const bool discShould = !invisible || anyOn || solved;
          if (disc != nullptr && (disc->Alpha() > 0) != discShould)
            fail(discShould ? "the cross disc is hidden although a channel is lit or solved"
                            : "the cross disc is seen with both channels unlit");
          break;
        }
        case NodeType::Host:
        case NodeType::Source: {
          const bool isHouse = e->Type == NodeType::Host;
          if (!itemSprite->enabled) fail("shows no picture");
          // The invisible rule does not apply here, so power and solved state play no part.
          if (itemSprite->Alpha() <= 0) fail("is hidden; houses and stations always show");
          if (crossShown) fail("is no cross but shows a cross picture");
          // A house changes its picture with power; a station has one look for both states.
          const HouseLook look = isHouse ? ExpectedHouse(game, house, e->IsOn)
                                         : HouseLook{"board", "5x5_powerplant@2x", 0.46f, {}};
          if (itemSprite->spriteName != look.sprite || itemSprite->atlas != look.atlas) {
            fail("shows \"" + itemSprite->atlas + "/" + itemSprite->spriteName + "\", expected \"" +
                 look.atlas + "/" + look.sprite + "\"");
          }
          if (!Near(item->localScale.x, look.scale) || !Near(item->localScale.y, look.scale)) {
            fail("the picture is at scale " + Show(item->localScale) + ", its look is at " +
                 std::to_string(look.scale));
          }
          if (!Near(item->localPosition.x, look.position.x) ||
              !Near(item->localPosition.y, look.position.y)) {
            fail("the picture stands at " + Show(item->localPosition) + ", its look at " +
                 Show(look.position));
          }
          // Power is kept per port, so one house may show lit and unlit stubs at once; stub k
          // reads index k - 1.
          const bool ports[4] = {e->IsOn1, e->IsOn2, e->IsOn3, e->IsOn4};
          for (int k = 1; k <= 4; ++k) {
            const std::string label = "stub out" + std::to_string(k);
            const SceneObject* stub = view->Out(k);
            const Sprite* sprite = stub != nullptr ? stub->Get<Sprite>() : nullptr;
            if (sprite == nullptr) {
              fail(label + " has no picture");
              continue;
            }
            const bool exists = !e->Out(k).IsNoOut();
            if (sprite->enabled != exists)
              fail(label + (exists ? " is not shown for an existing port" : " shows, no port"));
            // Each stub stands a quarter turn after the one before it, on top of the element's
            // angle: at -90, stub 1 is at 270, stub 2 at 0 and stub 4 at 180. Stubs without a port
            // are held to the same rotation.
            checkRotation(*stub, Degrees(static_cast<float>(e->Angle + 90 * (k - 1))), label);
            // A station's stubs use the lit sprite regardless of power, while a house's follow
            // their own port. The name is compared on disabled stubs too.
            const std::string expected = StubSprite(game, !isHouse || ports[k - 1]);
            if (sprite->spriteName != expected)
              fail(label + " shows \"" + sprite->spriteName + "\", expected \"" + expected + "\"");
          }
          break;
        }
      }
    }
  }
  // The cursor's frame: seen once the keyboard moved it, until the level is solved, on its square.
  if (const SceneObject* frame = game.view.CursorObject) {
    const BoardCursor& cursor = game.input.cursor;
    const bool shouldShow = cursor.Shown() && !solved;
    if (frame->ActiveSelf() != shouldShow) {
      // Cleared by hand, as the `fail` helper exists only inside the loop over the cells.
      agreed = false;
      ADD_FAILURE() << where << ": the board cursor is " << (shouldShow ? "hidden" : "shown");
    }
    // The position must match even while the frame is hidden, so the view has to keep it on the
    // cursor's square at all times.
    const platform::Vec3 place = game.view.CellPosition(cursor.Square().X, cursor.Square().Y);
    if (!Near(frame->localPosition.x, place.x) || !Near(frame->localPosition.y, place.y)) {
      agreed = false;
      ADD_FAILURE() << where << ": the board cursor stands at " << Show(frame->localPosition)
                    << ", its square at " << Show(place);
    }
  }
  return agreed;
}

}  // namespace sparkhollow::game
