// Keys, mouse buttons and the keyboard focus on the headless engine: what a player without a
// mouse (or with a right button) can do on every screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/focus_skip.h"
#include "platform/engine/sprite.h"
#include "platform/headless/scene_harness.h"

namespace sparkhollow::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::shared_ptr<std::vector<std::string>>;

// A button as the screens build them: a face, a collider and a tap handler that notes its name.
SceneObject& Button(SceneObject& parent, const std::string& name, Vec3 position, Journal journal,
                    Vec2 size = {80, 60}) {
  SceneObject& button = parent.CreateChild(name);
  button.localPosition = position;
  button.Add<Sprite>("ui", "btn_play").size = size;
  button.Add<BoxCollider>(size);
  button.Add<EventTrigger>().onTap.push_back([journal, name] { journal->push_back(name); });
  return button;
}

// Notes the keys it gets, and keeps those it is told to.
class KeyProbe : public ComponentOf<KeyProbe> {
 public:
  KeyProbe(Journal journal, std::string tag, bool keeps)
      : journal_(std::move(journal)), tag_(std::move(tag)), keeps_(keeps) {}
  bool OnKey(const KeyEvent& key) override {
    std::ostringstream text;
    text << tag_ << ":" << key.key << (key.Shift() ? "+shift" : "");
    journal_->push_back(text.str());
    return keeps_;
  }

 private:
  Journal journal_;
  std::string tag_;
  bool keeps_;
};

// A cell that takes every mouse button and notes which one (and Ctrl) tapped it.
class AnyButtonProbe : public ComponentOf<AnyButtonProbe> {
 public:
  explicit AnyButtonProbe(Journal journal) : journal_(std::move(journal)) {}
  bool TakesButton(PointerButton) const override { return true; }
  void OnTap() override {
    const PointerInfo& pointer = GetEngine().Pointer();
    std::ostringstream text;
    text << "tap:" << pointer.button << (Has(pointer.modifiers, Modifiers::Ctrl) ? "+ctrl" : "")
         << (pointer.byKey ? "+key" : "");
    journal_->push_back(text.str());
  }

 private:
  Journal journal_;
};

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() : harness(SPARKHOLLOW_ART_DIR, nullptr) {}

  Engine& engine() { return harness.GetEngine(); }
  KeyboardFocus& focus() { return engine().Focus(); }

  // Loads a scene built by `build` under a camera.
  template <typename Build>
  void LoadScene(Build build) {
    engine().RegisterScene("keys", [build, this](Scene& scene) {
      scene.Create("Camera").Add<Camera>();
      build(scene.Create("Screen"), journal);
    });
    harness.Load("keys");
  }

  // A screen as the main menu lays it out: a big button, a row of three under it, one more
  // below, and a label-less decoration that is no button.
  void LoadMenu() {
    LoadScene([](SceneObject& screen, const Journal& journal) {
      // Made out of reading order, so the order comes from the places.
      Button(screen, "Bottom", {0, -300, 0}, journal);
      Button(screen, "RowRight", {150, -100, 0}, journal);
      Button(screen, "RowLeft", {-150, -100, 0}, journal);
      Button(screen, "RowMiddle", {0, -90, 0}, journal);  // a little off the row's line
      Button(screen, "Play", {0, 150, 0}, journal, {160, 160});
      screen.CreateChild("Decoration").Add<BoxCollider>(Vec2{40, 40});
    });
  }

  std::string FocusedName() {
    const SceneObject* focused = focus().Focused();
    return focused != nullptr ? focused->Name() : "(none)";
  }

  std::vector<std::string> StopNames() {
    std::vector<std::string> names;
    for (const SceneObject* stop : focus().Stops()) names.push_back(stop->Name());
    return names;
  }

  // True when the last frame drew the focus ring.
  bool RingDrawn() {
    for (const ImageDraw& image : harness.Backend().images) {
      if (image.sprite == "focus_corner") return true;
    }
    return false;
  }

  SceneHarness harness;
  Journal journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(KeyboardTest, TabWalksTheButtonsInReadingOrderAndWraps) {
  LoadMenu();
  EXPECT_THAT(StopNames(), ElementsAre("Play", "RowLeft", "RowMiddle", "RowRight", "Bottom"));
  const struct {
    Key key;
    Modifiers modifiers;
    const char* focused;
  } steps[] = {
      {Key::Tab, Modifiers::None, "Play"},  // the first key only shows the focus
      {Key::Tab, Modifiers::None, "RowLeft"},  {Key::Tab, Modifiers::None, "RowMiddle"},
      {Key::Tab, Modifiers::None, "RowRight"}, {Key::Tab, Modifiers::None, "Bottom"},
      {Key::Tab, Modifiers::None, "Play"},  // wraps round
      {Key::Tab, Modifiers::Shift, "Bottom"},  {Key::Tab, Modifiers::Shift, "RowRight"},
  };
  for (const auto& step : steps) {
    harness.KeyPress(step.key, step.modifiers);
    EXPECT_EQ(FocusedName(), step.focused) << "after " << step.key;
  }
  EXPECT_THAT(*journal, IsEmpty()) << "moving the focus presses nothing";
}

TEST_F(KeyboardTest, ArrowsMoveToTheNearestButtonInTheirDirection) {
  LoadMenu();
  harness.KeyPress(Key::Down);  // shows the focus on the first button
  ASSERT_EQ(FocusedName(), "Play");
  const struct {
    Key key;
    const char* focused;
  } steps[] = {
      {Key::Down, "RowMiddle"},   // straight below, not the nearer corner of the row
      {Key::Left, "RowLeft"},     //
      {Key::Left, "RowLeft"},     // nothing further left: it stays
      {Key::Down, "Bottom"},      //
      {Key::Up, "RowMiddle"},     //
      {Key::D, "RowRight"},       // W A S D move as the arrows do
      {Key::W, "Play"},           //
      {Key::Up, "Play"},          // the top: it stays
      {Key::S, "RowMiddle"},      //
      {Key::A, "RowLeft"},        //
      {Key::Right, "RowMiddle"},  //
  };
  for (const auto& step : steps) {
    harness.KeyPress(step.key);
    EXPECT_EQ(FocusedName(), step.focused) << "after " << step.key;
  }
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedButtonAsATap) {
  LoadMenu();
  harness.KeyPress(Key::Enter);
  EXPECT_THAT(*journal, IsEmpty()) << "the first key only shows where the focus is";
  harness.KeyPress(Key::Enter);
  harness.KeyPress(Key::Tab);
  harness.KeyPress(Key::Space);
  EXPECT_THAT(*journal, ElementsAre("Play", "RowLeft"));

  // The press comes as a left tap marked as made by a key.
  journal->clear();
  focus().SetFocus(&harness.Object("Bottom"));
  harness.Object("Bottom").Add<AnyButtonProbe>(journal);
  harness.Step();
  harness.KeyPress(Key::Enter, Modifiers::Ctrl);
  EXPECT_THAT(*journal, ElementsAre("Bottom", "tap:left+ctrl+key"));
}

TEST_F(KeyboardTest, TheRingShowsOnlyOnceAKeyIsUsedAndThePointerHidesIt) {
  LoadMenu();
  EXPECT_FALSE(focus().Visible());
  EXPECT_FALSE(RingDrawn());
  // Keys that move nothing show nothing.
  harness.KeyPress(Key::H);
  harness.KeyPress(Key::F12);
  EXPECT_FALSE(RingDrawn());

  harness.KeyPress(Key::Tab);
  EXPECT_TRUE(RingDrawn());
  // The ring stands round the focused button, outside its collider.
  const PixelRect ring = focus().RingRect();
  const Vec2 centre = harness.ScreenPoint(harness.Object("Play"));
  EXPECT_TRUE(ring.Contains(centre));
  EXPECT_GT(ring.size.x,
            160 * engine().WorldToScreen({1, 0}).x - 160 * engine().WorldToScreen({0, 0}).x);

  // A mouse player gets the button and no ring; the next key shows it where the focus was.
  harness.KeyPress(Key::Tab);
  ASSERT_EQ(FocusedName(), "RowLeft");
  harness.Tap("Bottom");
  EXPECT_THAT(*journal, ElementsAre("Bottom"));
  EXPECT_FALSE(RingDrawn());
  harness.KeyPress(Key::Tab);
  EXPECT_TRUE(RingDrawn());
  EXPECT_EQ(FocusedName(), "RowLeft");

  // A new screen keeps the ring for the keyboard player, on its first button.
  LoadMenu();
  EXPECT_TRUE(RingDrawn());
  EXPECT_EQ(FocusedName(), "Play");
}

TEST_F(KeyboardTest, OnlyButtonsATapCouldReachAreStops) {
  LoadScene([](SceneObject& screen, const Journal& journal) {
    Button(screen, "Open", {0, 300, 0}, journal);
    Button(screen, "Hidden", {0, 200, 0}, journal).Hide();
    Button(screen, "NoCollider", {0, 100, 0}, journal).Get<BoxCollider>()->enabled = false;
    Button(screen, "OffScreen", {600, 0, 0}, journal);
    SceneObject& board = screen.CreateChild("Board");
    board.Add<FocusSkip>();
    Button(board, "Cell", {0, 0, 0}, journal);
    Button(screen, "Covered", {0, -300, 0}, journal);
    // The dimming sheet behind a panel catches taps, but is no button.
    Button(screen, "Fog", {0, 0, 0}, journal, {500, 890}).Hide();
    // A small panel over "Covered", with a button of its own.
    SceneObject& panel = screen.CreateChild("Panel");
    panel.localPosition = {0, -300, 0};
    panel.Add<BoxCollider>(Vec2{300, 200});
    Button(panel, "PanelClose", {100, 50, 0}, journal, {40, 40});
  });
  EXPECT_THAT(StopNames(), ElementsAre("Open", "PanelClose"));

  // The game's board lets the focus in once its skip is off.
  harness.Object("Board").Get<FocusSkip>()->enabled = false;
  EXPECT_THAT(StopNames(), ElementsAre("Open", "Cell", "PanelClose"));

  // With the dimming sheet up only the panel's buttons count.
  harness.Object("Fog").Show();
  EXPECT_THAT(StopNames(), ElementsAre("PanelClose"));
}

TEST_F(KeyboardTest, APanelTakesTheFocusNearWhereItWasAndGivesItBack) {
  LoadScene([](SceneObject& screen, const Journal& journal) {
    Button(screen, "Top", {0, 300, 0}, journal);
    Button(screen, "Opener", {0, -300, 0}, journal);
    SceneObject& panel = screen.CreateChild("Panel");
    panel.Add<BoxCollider>(Vec2{500, 890});
    Button(panel, "Far", {0, 200, 0}, journal);
    Button(panel, "Near", {0, -200, 0}, journal);
    panel.Hide();
  });
  harness.KeyPress(Key::Tab);
  harness.KeyPress(Key::Tab);
  ASSERT_EQ(FocusedName(), "Opener");
  harness.Object("Panel").Show();
  harness.Step();
  EXPECT_EQ(FocusedName(), "Near") << "the panel's button nearest to the one that opened it";
  harness.Object("Panel").Hide();
  harness.Step();
  EXPECT_EQ(FocusedName(), "Opener");
}

TEST_F(KeyboardTest, KeysGoToTheTopMostComponentThatTakesThemThenToTheFocus) {
  LoadScene([](SceneObject& screen, const Journal& journal) {
    screen.Add<KeyProbe>(journal, "screen", false);
    SceneObject& panel = screen.CreateChild("Panel");
    panel.Add<KeyProbe>(journal, "panel", true);
    screen.CreateChild("Later").Add<KeyProbe>(journal, "later", false);
    Button(screen, "Only", {0, 0, 0}, journal);
  });
  harness.KeyPress(Key::Tab, Modifiers::Shift);
  EXPECT_THAT(*journal, ElementsAre("later:Tab+shift", "panel:Tab+shift"));
  EXPECT_FALSE(focus().Visible()) << "a key a component took does not reach the focus";

  journal->clear();
  harness.Object("Panel").Hide();
  harness.KeyPress(Key::Tab);
  EXPECT_THAT(*journal, ElementsAre("later:Tab", "screen:Tab"));
  EXPECT_TRUE(focus().Visible());

  // The back key stays the back key, for the screens that read it.
  journal->clear();
  harness.Backend().QueueKeyPress(Key::Back);
  for (const InputEvent& event : harness.Backend().PollEvents(0)) engine().HandleEvent(event);
  EXPECT_THAT(*journal, IsEmpty());
  EXPECT_TRUE(engine().BackReleased());
}

TEST_F(KeyboardTest, RightAndMiddleClicksReachOnlyComponentsThatTakeThem) {
  LoadScene([](SceneObject& screen, const Journal& journal) {
    Button(screen, "Plain", {-100, 0, 0}, journal);
    SceneObject& cell = screen.CreateChild("Cell");
    cell.localPosition = {100, 0, 0};
    cell.Add<BoxCollider>(Vec2{64, 64});
    cell.Add<AnyButtonProbe>(journal);
  });
  const struct {
    const char* target;
    PointerButton button;
    Modifiers modifiers;
    std::vector<std::string> expected;
  } cases[] = {
      {"Plain", PointerButton::Left, Modifiers::None, {"Plain"}},
      {"Plain", PointerButton::Right, Modifiers::None, {}},
      {"Plain", PointerButton::Middle, Modifiers::None, {}},
      {"Cell", PointerButton::Left, Modifiers::None, {"tap:left"}},
      {"Cell", PointerButton::Right, Modifiers::None, {"tap:right"}},
      {"Cell", PointerButton::Middle, Modifiers::None, {"tap:middle"}},
      {"Cell", PointerButton::Left, Modifiers::Ctrl, {"tap:left+ctrl"}},
  };
  for (const auto& c : cases) {
    std::ostringstream name;
    name << c.target << " " << c.button;
    SCOPED_TRACE(name.str());
    journal->clear();
    harness.Tap(c.target, c.button, c.modifiers);
    EXPECT_EQ(*journal, c.expected);
  }

  // One pointer: a right click while the left button is held is no click of its own, and the
  // left button's release still taps.
  journal->clear();
  const Vec2 cell = harness.ScreenPoint(harness.Object("Cell"));
  engine().PointerDown(cell, PointerButton::Left);
  engine().PointerDown(cell, PointerButton::Right);
  engine().PointerUp(cell, PointerButton::Right);
  engine().PointerUp(cell, PointerButton::Left);
  EXPECT_THAT(*journal, ElementsAre("tap:left"));
}

}  // namespace
}  // namespace sparkhollow::platform
