/*
 * Runs the engine without a window and checks what scenes, components, input, drawing, sound and
 * stored preferences do from frame to frame. A test registers a scene builder by name, loads it
 * through the harness, then steps frames or sends input and reads the result from the scene
 * objects or from what the headless backend recorded. Scene loads, component starts and posted
 * work wait for a frame, so many checks compare the state before and after a step. Probe
 * components write their calls into a journal shared by the fixture, which makes the order across
 * objects visible.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/camera.h"
#include "platform/engine/dismissable.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tween.h"
#include "platform/headless/scene_harness.h"
#include "platform/store/sqlite_preference_store.h"

namespace sparkhollow::platform {
namespace {

using ::testing::ElementsAre;

// Records every lifecycle call it gets into a shared journal.
class Probe : public ComponentOf<Probe> {
 public:
  // The journal is shared, not owned by one probe, so a note made while an object is being
  // destroyed stays readable afterwards, and several probes can write into one sequence. The tag
  // tells them apart, as in "Above:press".
  explicit Probe(std::shared_ptr<std::vector<std::string>> journal, std::string tag = "probe")
      : journal_(std::move(journal)), tag_(std::move(tag)) {}
  void Created() override { Note("created"); }
  void Start() override { Note("start"); }
  // Frame and fixed steps are counted rather than noted; otherwise they would flood the journal
  // and break the exact comparisons of its entries.
  void Update(float) override { ++updates; }
  void FixedUpdate(float) override { ++fixedSteps; }
  void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void Destroyed() override { Note("destroyed"); }
  void OnPress() override { Note("press"); }
  void OnRelease() override { Note("release"); }
  void OnTap() override { Note("tap"); }
  int updates = 0;
  int fixedSteps = 0;

 private:
  void Note(const std::string& what) { journal_->push_back(tag_ + ":" + what); }
  std::shared_ptr<std::vector<std::string>> journal_;
  std::string tag_;
};

// A component holding a reference into its own hierarchy, to check that clones move it.
class Holder : public ComponentOf<Holder> {
 public:
  SceneObject* part = nullptr;
  // A copied pointer would still name the template's part. The remap function turns it into the
  // matching object of the clone, and the result has to be stored back here.
  void Remap(const ObjectRemap& remap) override { part = remap(part); }
};

class EngineTest : public ::testing::Test {
 protected:
  // The null second argument means these scenes run without a preference store; the test that
  // needs one builds its own harness.
  EngineTest() : harness(SPARKHOLLOW_ART_DIR, nullptr) {}

  Engine& engine() { return harness.GetEngine(); }

  // A scene of two overlapping buttons and a panel that can cover them.
  void RegisterButtons() {
    // The builder runs again on each load of the scene. Both buttons are 100 units square at the
    // same place, so the order of creation alone decides that "Above" lies on top.
    engine().RegisterScene("buttons", [this](Scene& scene) {
      scene.Create("Camera").Add<Camera>();
      for (const char* name : {"Below", "Above"}) {
        SceneObject& button = scene.Create(name);
        button.Add<BoxCollider>(Vec2{100, 100});
        button.Add<Probe>(journal, name);
      }
      SceneObject& fog = scene.Create("FogPanel");
      // Created last and larger than the buttons, the fog covers both once shown. It starts
      // hidden, so by default the pointer passes through to them.
      fog.Add<BoxCollider>(Vec2{500, 890});
      fog.Hide();
    });
  }

  // Members are destroyed in reverse order, so the fixture lets go of the journal before the
  // harness goes. Probes still alive in the scene hold their own share of it and can note their
  // destruction.
  SceneHarness harness;
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
};

TEST_F(EngineTest, ScenesLoadByNameAtTheEndOfTheFrame) {
  engine().RegisterScene("one", [](Scene& scene) { scene.Create("OnlyInOne"); });
  engine().RegisterScene("two", [](Scene& scene) { scene.Create("OnlyInTwo"); });
  harness.Load("one");
  EXPECT_EQ(engine().SceneName(), "one");
  SceneObject& kept = engine().CurrentScene().Create("Sound");
  // "Sound" is made in scene "one" but must outlive it. The later check compares addresses, so a
  // copy with the same name would not pass.
  engine().KeepAcrossLoads(kept);

  engine().LoadScene("two");
  EXPECT_EQ(engine().SceneName(), "one") << "a load waits for the end of the frame";
  EXPECT_NE(harness.Find("OnlyInOne"), nullptr);
  harness.Step();
  EXPECT_EQ(engine().SceneName(), "two");
  EXPECT_EQ(harness.Find("OnlyInOne"), nullptr);
  EXPECT_NE(harness.Find("OnlyInTwo"), nullptr);
  EXPECT_EQ(harness.Find("Sound"), &kept) << "kept objects survive the load";

  // An unknown name is not noticed until the frame that would load it. The running scene then
  // stays in place and the log gets the message.
  engine().LoadScene("nowhere");
  harness.Step();
  EXPECT_EQ(engine().SceneName(), "two");
  EXPECT_TRUE(harness.Log().Contains("Cannot load the scene \"nowhere\""));
}

TEST_F(EngineTest, LifecycleRunsInItsOrder) {
  engine().RegisterScene("probe", [this](Scene& scene) { scene.Create("P").Add<Probe>(journal); });
  engine().RegisterScene("empty", [](Scene&) {});
  harness.Load("probe");
  auto* probe = harness.Object("P").Get<Probe>();
  EXPECT_THAT(*journal, ElementsAre("probe:created", "probe:start"));
  // Loading has already run some frames, so the counts are taken as differences from here instead
  // of from zero.
  const int updates = probe->updates;
  const int fixedSteps = probe->fixedSteps;
  harness.Step(60);
  EXPECT_EQ(probe->updates - updates, 60);
  // Sixty frames make one second, in which 50 fixed steps fall due. Time left over from earlier
  // frames can shift one step across the boundary, hence the tolerance of one.
  EXPECT_NEAR(probe->fixedSteps - fixedSteps, 50, 1) << "fixed steps come 50 times a second";
  harness.Pause(true);
  harness.Pause(false);
  harness.Load("empty");
  EXPECT_THAT(*journal, ElementsAre("probe:created", "probe:start", "probe:pause", "probe:resume",
                                    "probe:destroyed"));
}

TEST_F(EngineTest, InactiveObjectsNeitherStartNorStep) {
  engine().RegisterScene("probe", [this](Scene& scene) {
    SceneObject& parent = scene.Create("Parent");
    // The child itself is not hidden; its parent's state makes it inactive. Created still runs
    // when the component is added, while Start waits until the whole chain of parents is shown.
    parent.Hide();
    parent.CreateChild("Child").Add<Probe>(journal);
  });
  harness.Load("probe");
  harness.Step(3);
  EXPECT_FALSE(harness.Object("Child").ActiveInHierarchy());
  EXPECT_THAT(*journal, ElementsAre("probe:created"));
  harness.Object("Parent").Show();
  harness.Step();
  EXPECT_THAT(*journal, ElementsAre("probe:created", "probe:start"));
}

// The frame keeps its list of what to step between changes: every change to the hierarchy
// reaches the next frame's steps.
TEST_F(EngineTest, EveryChangeToTheHierarchyReachesTheNextFrame) {
  engine().RegisterScene("probe", [this](Scene& scene) {
    scene.Create("P").Add<Probe>(journal);
    scene.Create("Other").Hide();
  });
  harness.Load("probe");
  Probe* probe = harness.Object("P").Get<Probe>();
  // The cases build on one another and must keep their order. Showing "Other" makes the probe step
  // again only because the case before it moved "P" beneath "Other".
  const struct {
    const char* what;
    std::function<void()> change;
    bool steps;
  } cases[] = {
      {"as loaded", [] {}, true},
      {"hidden", [&] { harness.Object("P").Hide(); }, false},
      {"shown", [&] { harness.Object("P").Show(); }, true},
      {"moved under a hidden parent",
       [&] { harness.Object("P").SetParent(harness.Object("Other")); }, false},
      {"the parent shown", [&] { harness.Object("Other").Show(); }, true},
      {"a new probe added, the old one removed",
       [&] {
         SceneObject& object = harness.Object("P");
         Probe* added = &object.Add<Probe>(journal, "added");
         object.RemoveComponent(probe);
         // The loop reads its counts through this pointer, so it has to move to the new probe; the
         // old one has been removed and must not be read again.
         probe = added;
       },
       true},
      {"hidden again", [&] { harness.Object("Other").Hide(); }, false},
  };
  for (const auto& c : cases) {
    c.change();
    harness.Step();  // starts what came
    // The count is taken after the first step, so it measures exactly one settled frame: a
    // difference of 1 for an active probe and 0 for an inactive one.
    const int before = probe->updates;
    harness.Step();
    EXPECT_EQ(probe->updates - before, c.steps ? 1 : 0) << c.what;
  }
}

TEST_F(EngineTest, ObjectsAreFoundByNameInHierarchyOrder) {
  engine().RegisterScene("names", [](Scene& scene) {
    SceneObject& a = scene.Create("A");
    a.CreateChild("Item").localPosition = {1, 0, 0};
    scene.Create("B").CreateChild("Item").localPosition = {2, 0, 0};
    a.CreateChild("Other").CreateChild("Deep");
  });
  harness.Load("names");
  EXPECT_EQ(harness.Object("Item").localPosition.x, 1) << "the first in hierarchy order wins";
  // A search from an object covers that object's own branch. "B" therefore yields its own item at
  // x 2, although a search of the whole scene yields the one at x 1 under "A".
  EXPECT_EQ(harness.Object("B").Find("Item")->localPosition.x, 2);
  EXPECT_EQ(harness.Object("A").FindAll("Item").size(), 1u);
  EXPECT_NE(harness.Object("A").Find("Deep"), nullptr);
  harness.Object("Deep").SetName("Renamed");
  EXPECT_EQ(harness.Find("Deep"), nullptr);
  EXPECT_NE(harness.Find("Renamed"), nullptr);
  harness.Object("B").Destroy();
  // Destruction is checked after a frame has run. The item under "A" must still be found then,
  // though "B" held another of the same name.
  harness.Step();
  EXPECT_EQ(harness.Find("B"), nullptr);
  EXPECT_EQ(harness.Object("Item").localPosition.x, 1);
}

// The name index answers as a walk of the hierarchy would: after every change to the names
// and the shape of the scene, each name finds the first object in hierarchy order (the scene's,
// then the kept objects').
TEST_F(EngineTest, TheNameIndexFindsWhatAWalkOfTheHierarchyFinds) {
  engine().RegisterScene("names", [](Scene& scene) {
    for (const char* panel : {"Panel1", "Panel2", "Panel3"}) {
      SceneObject& object = scene.Create(panel);
      object.CreateChild("Item").CreateChild("Label");
      object.CreateChild("Label");
    }
  });
  engine().RegisterScene("other", [](Scene& scene) { scene.Create("Item"); });
  harness.Load("names");
  // Parents are looked up by name each time, so the steps themselves go through the index under
  // test. A missing child makes at() throw instead of handing on a bad pointer.
  const auto child = [this](std::string_view parent, std::size_t index) {
    return harness.Object(parent).Children().at(index).get();
  };
  // Each step starts from the scene the last one left. Renaming the first "Item" to "Moved", for
  // example, makes the one under "Panel2" the first; moving an item into "Panel1" then puts that
  // one ahead of it.
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the scene as built", [] {}},
      {"a later object renamed to an earlier one's name",
       [&] { child("Panel3", 1)->SetName("Item"); }},
      {"the first of a name renamed away", [&] { child("Panel1", 0)->SetName("Moved"); }},
      {"an object moved in front",
       [&] { child("Panel3", 0)->SetParent(harness.Object("Panel1")); }},
      {"an earlier parent moved behind a later one",
       [&] { harness.Object("Panel1").SetParent(harness.Object("Panel3")); }},
      {"a child made of an object deep in another branch",
       [&] { harness.Object("Panel2").SetParent(*child("Panel3", 0)); }},
      {"objects with a shared name made at the root",
       [&] {
         engine().CurrentScene().Create("Label");
         engine().CurrentScene().Create("Label");
       }},
      {"a hierarchy cloned in front of its template",
       [&] {
         harness.Object("Panel3").Clone(engine().CurrentScene().Root(), "Copy");
         harness.Object("Copy").SetParent(*child("Panel3", 0));
       }},
      {"the first of a name destroyed",
       [&] {
         harness.Object("Item").Destroy();
         harness.Step();
       }},
      {"an object kept across loads", [&] { engine().KeepAcrossLoads(harness.Object("Label")); }},
      {"another scene loaded", [&] { harness.Load("other"); }},
  };
  for (const auto& step : steps) {
    step.change();
    // All the names are asked for after each step, including those that do not exist yet or no
    // longer exist. Both searches must then give null, which catches stale entries as well as
    // missing ones.
    for (const char* name : {"Panel1", "Panel2", "Panel3", "Item", "Label", "Moved", "Copy"}) {
      SceneObject* walked = engine().CurrentScene().Root().Find(name);
      if (walked == nullptr) walked = engine().PersistentRoot().Find(name);
      EXPECT_EQ(engine().Find(name), walked) << step.what << ": " << name;
    }
  }
}

TEST_F(EngineTest, ClonesCopyComponentsAndMoveInnerReferences) {
  engine().RegisterScene("clone", [this](Scene& scene) {
    SceneObject& templ = scene.Create("Template");
    templ.localScale = {0.5f, 0.5f, 1};
    SceneObject& part = templ.CreateChild("out1");
    templ.Add<Holder>().part = &part;
    templ.Add<Probe>(journal, "clone");
    // Hiding the template keeps it from starting. The journal accordingly holds two creations, the
    // template's and the copy's, but a single start, which belongs to the copy shown below.
    templ.Hide();
    SceneObject& copy = templ.Clone(scene.Create("Field"), "11");
    copy.Show();
  });
  harness.Load("clone");
  SceneObject& copy = harness.Object("11");
  EXPECT_EQ(copy.localScale.x, 0.5f);
  // The copy must point at its own "out1". The next check looks at the template's part as well,
  // since a pointer left as it was would still lead to a valid object of that name.
  EXPECT_EQ(copy.Get<Holder>()->part, copy.Find("out1"));
  EXPECT_NE(copy.Get<Holder>()->part, harness.Object("Template").Find("out1"));
  EXPECT_THAT(*journal, ElementsAre("clone:created", "clone:created", "clone:start"));
}

TEST_F(EngineTest, ReparentingKeepsTheLocalOrTheWorldTransform) {
  engine().RegisterScene("parents", [](Scene& scene) {
    SceneObject& field = scene.Create("GameField");
    field.localScale = {2, 2, 1};
    field.localPosition = {0, -10, 0};
    field.CreateChild("33").localPosition = {10, 20, 0};
    scene.Create("TutPanel");
  });
  harness.Load("parents");
  SceneObject& cell = harness.Object("33");
  const Vec2 before = cell.WorldTransform().Apply({0, 0});
  // With the flag set, the world transform is kept. The cell sits at (10 * 2, 20 * 2 - 10) = (20,
  // 30) with scale 2, and under a panel at the origin with scale 1 those become its local values.
  cell.SetParent(harness.Object("TutPanel"), true);
  const Vec2 after = cell.WorldTransform().Apply({0, 0});
  EXPECT_NEAR(before.x, after.x, 1e-4);
  EXPECT_NEAR(before.y, after.y, 1e-4);
  EXPECT_NEAR(cell.localScale.x, 2, 1e-4);
  // Without the flag the local values stay, so x is still 20 although the field's scale now
  // applies to it again. Had the world position been kept, x would have gone back to 10.
  cell.SetParent(harness.Object("GameField"));
  EXPECT_NEAR(cell.localPosition.x, 20, 1e-4) << "a plain move keeps the local transform";
  EXPECT_EQ(harness.Find("33"), &cell);
}

TEST_F(EngineTest, ThePointerGoesToTheTopMostActiveCollider) {
  RegisterButtons();
  harness.Load("buttons");
  // Loading has already noted the creation and start of both buttons; clearing leaves only the
  // pointer's calls to compare.
  journal->clear();
  harness.Tap("Above");
  EXPECT_THAT(*journal, ElementsAre("Above:press", "Above:release", "Above:tap"));
  journal->clear();

  // A release away from the pressed object is a release without a tap.
  harness.PressAt({0, 0});
  // The button reaches 50 units from the centre, so this point is well outside it. The pressed
  // object still gets its release, which lets it undo a pressed look, but no tap.
  harness.ReleaseAt({200, 300});
  EXPECT_THAT(*journal, ElementsAre("Above:press", "Above:release"));
  journal->clear();

  harness.Object("Above").Hide();
  harness.PressAt({0, 0});
  harness.ReleaseAt({0, 0});
  EXPECT_THAT(*journal, ElementsAre("Below:press", "Below:release", "Below:tap"));
  journal->clear();

  // A dimming panel with a collider blocks what lies beneath.
  harness.Object("FogPanel").Show();
  // The harness refuses to tap an object that something else covers, and throws. The empty journal
  // then shows that no part of the tap reached the button underneath.
  EXPECT_THROW(harness.Tap("Below"), std::runtime_error);
  EXPECT_TRUE(journal->empty());
}

TEST_F(EngineTest, ATapRightAfterASceneLoadReachesAStartedController) {
  RegisterButtons();
  engine().RegisterScene("before", [](Scene&) {});
  harness.Load("before");
  engine().LoadScene("buttons");
  // This one step carries out the load at the end of its frame, so the new objects exist but have
  // not started when the pointer events arrive.
  harness.Step();
  ASSERT_EQ(engine().SceneName(), "buttons");
  journal->clear();
  // The press and the release come before the new scene's first frame.
  const Vec2 point = harness.ScreenPoint(harness.Object("Above"));
  // The events go straight to the engine with no frame between them. The engine therefore has to
  // start the waiting components itself before it delivers the press, or a handler could run on a
  // controller that is not set up.
  engine().HandleEvent({InputEvent::Kind::PointerDown, point});
  engine().HandleEvent({InputEvent::Kind::PointerUp, point});
  EXPECT_THAT(*journal, ElementsAre("Below:start", "Above:start", "Above:press", "Above:release",
                                    "Above:tap"));
  harness.Step();
  EXPECT_EQ(journal->size(), 5u) << "nothing starts twice";
}

TEST_F(EngineTest, TheFrameAfterASceneLoadComesAtOnceAndShowsTheStartedScene) {
  class Greeting : public ComponentOf<Greeting> {
   public:
    // The label is built empty and gets its words here. A picture drawn before Start would thus
    // show no text, which the last check would notice.
    void Start() override { Object().Get<Label>()->text = "started"; }
  };
  engine().RegisterScene("before", [](Scene&) {});
  engine().RegisterScene("after", [](Scene& scene) {
    SceneObject& words = scene.Create("Words");
    words.Add<Label>("", 30.0f);
    words.Add<Greeting>();
  });
  harness.Load("before");
  engine().LoadScene("after");
  // Loading the first scene recorded waits of its own; dropping them leaves just those of the two
  // frames run next.
  harness.Backend().waits.clear();
  engine().Run(2);
  // The first frame loads the scene; the loop must not sleep before the frame that starts it.
  EXPECT_THAT(harness.Backend().waits, ElementsAre(0.0, 0.0));
  ASSERT_EQ(harness.Backend().texts.size(), 1u);
  EXPECT_EQ(harness.Backend().texts[0].text, "started");
}

TEST_F(EngineTest, TheBackKeyClosesTheLastOpenPanelInDrawingOrder) {
  // Panels "A" and "B" at the root, "C" inside "B"; each closes by hiding itself.
  struct Case {
    const char* what;
    std::function<void(Scene&)> arrange;
    const char* closed;  // empty: none was open
  };
  const Case cases[] = {
      {"all shrunk to nothing", [](Scene&) {}, ""},
      {"one grown",
       [](Scene& s) {
         s.Find("A")->localScale = {1, 1, 1};
       },
       "A"},
      {"the later of two",
       [](Scene& s) {
         s.Find("A")->localScale = s.Find("B")->localScale = {1, 1, 1};
       },
       "B"},
      {"a child after its parent",
       [](Scene& s) {
         s.Find("B")->localScale = s.Find("C")->localScale = {1, 1, 1};
       },
       "C"},
      {"a grown child of a shrunk parent",
       [](Scene& s) {
         s.Find("C")->localScale = {1, 1, 1};
       },
       ""},
      {"a grown child of a hidden parent",
       [](Scene& s) {
         s.Find("A")->localScale = s.Find("B")->localScale = s.Find("C")->localScale = {1, 1, 1};
         // Hiding "B" takes its child "C" out as well, even though "C" is at full scale, so the
         // search falls back to "A".
         s.Find("B")->Hide();
       },
       "A"},
      {"a disabled one",
       [](Scene& s) {
         s.Find("A")->localScale = s.Find("B")->localScale = {1, 1, 1};
         // A panel with its Dismissable disabled is passed over while it stays visible, and the
         // key goes to the next open one below it.
         s.Find("B")->Get<Dismissable>()->enabled = false;
       },
       "A"},
  };
  std::string closed;
  engine().RegisterScene("panels", [&closed](Scene& scene) {
    SceneObject& a = scene.Create("A");
    SceneObject& b = scene.Create("B");
    SceneObject& c = b.CreateChild("C");
    for (SceneObject* panel : {&a, &b, &c}) {
      // A scale of zero is what closed means here. Scales multiply down the hierarchy, so "C" at
      // scale 1 inside "B" at scale 0 still counts as closed.
      panel->localScale = {0, 0, 0};
      panel->Add<Dismissable>([panel, &closed] {
        closed = panel->Name();
        panel->Hide();
      });
    }
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloading rebuilds the panels for each case, since the previous one may have hidden, grown
    // or disabled some of them.
    harness.Load("panels");
    c.arrange(engine().CurrentScene());
    closed.clear();
    // The return value says whether a panel was closed, so it is expected to be false exactly when
    // the case names none.
    EXPECT_EQ(DismissTopmost(engine()), *c.closed != '\0');
    EXPECT_EQ(closed, c.closed);
  }
}

TEST_F(EngineTest, TweensRunOnceAndCallTheirHandlers) {
  engine().RegisterScene("tween", [](Scene& scene) { scene.Create("Panel").Add<ScaleTween>(); });
  harness.Load("tween");
  SceneObject& panel = harness.Object("Panel");
  auto& tween = *panel.Get<ScaleTween>();
  tween.from = {0, 0, 0};
  tween.to = {1, 1, 1};
  tween.duration = 0.5f;
  int finished = 0;
  tween.onFinished.push_back([&] { ++finished; });
  // The starting scale is applied at once, without waiting for a frame, so the panel does not
  // flash at its full size before the tween begins.
  tween.ResetToBeginning();
  EXPECT_EQ(panel.localScale.x, 0);
  tween.PlayForward();
  harness.StepSeconds(0.25f);
  EXPECT_TRUE(tween.Running());
  // Half of the duration has passed, so the scale is near 0.5. One frame of a sixtieth of a second
  // moves it by about 0.033, which the tolerance covers.
  EXPECT_NEAR(panel.localScale.x, 0.5f, 0.05f);
  harness.StepSeconds(0.5f);
  EXPECT_FALSE(tween.Running());
  EXPECT_EQ(panel.localScale.x, 1);
  EXPECT_EQ(finished, 1);
  tween.PlayReverse();
  harness.StepSeconds(1);
  EXPECT_EQ(panel.localScale.x, 0);
  // The handlers stay attached between runs and are called at the end of a reverse run too, which
  // brings the count to 2.
  EXPECT_EQ(finished, 2);

  // A zero duration ends in the frame it is played.
  tween.duration = 0;
  tween.PlayForward();
  harness.Step();
  EXPECT_EQ(panel.localScale.x, 1);
  EXPECT_EQ(finished, 3);
}

TEST_F(EngineTest, RotationReadsBackWithinOneTurn) {
  engine().RegisterScene("spin", [](Scene& scene) {
    SceneObject& item = scene.Create("Item");
    auto& tween = item.Add<RotationTween>();
    tween.from = {0, 0, 270};
    tween.to = {0, 0, 360};
    tween.duration = 0.1f;
    tween.PlayForward();
  });
  harness.Load("spin");
  harness.StepSeconds(0.2f);
  // The tween ends on 360, which reads back as 0, just as -90 reads back as 270 below. Code that
  // compares angles can thus rely on one value for each direction.
  EXPECT_NEAR(harness.Object("Item").RotationZ(), 0, 1e-3);
  harness.Object("Item").SetLocalRotation({0, 0, -90});
  EXPECT_NEAR(harness.Object("Item").RotationZ(), 270, 1e-3);
}

TEST_F(EngineTest, SpritesOfBothDensitiesComeOutTheSameSize) {
  const std::filesystem::path art = std::filesystem::path(::testing::TempDir()) / "engine-art";
  std::filesystem::create_directories(art / "board");
  std::ofstream(art / "board" / "piece@1x.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48"/>)";
  std::ofstream(art / "board" / "piece@2x.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="96" viewBox="0 0 64 48"/>)";
  // The art folder is fixed when a harness is built, so this test needs its own instead of the
  // fixture's. The drawings have to be written before it loads them.
  SceneHarness local(art, nullptr);
  local.GetEngine().RegisterScene("s", [](Scene& scene) {
    scene.Create("One").Add<Sprite>("board", "piece@1x").MakePixelPerfect();
    scene.Create("Two").Add<Sprite>("board", "piece@2x").MakePixelPerfect();
    // A drawing that cannot be found gives the sprite a size of zero and leaves the scene running
    // instead of failing the load.
    scene.Create("None").Add<Sprite>("board", "missing").MakePixelPerfect();
  });
  local.Load("s");
  EXPECT_EQ(local.Object("One").Get<Sprite>()->size, (Vec2{64, 48}));
  EXPECT_EQ(local.Object("Two").Get<Sprite>()->size, (Vec2{64, 48}));
  EXPECT_EQ(local.Object("None").Get<Sprite>()->size, (Vec2{0, 0}));
}

TEST_F(EngineTest, LabelsSplitMarkupIntoColouredRuns) {
  const std::vector<TextLine> lines =
      ParseMarkup("Level: [EDE676]12[-] now\n[004F6A]A[BD3922]B[-]C[-]", Color{});
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 3u);
  EXPECT_EQ(lines[0][1].text, "12");
  EXPECT_EQ(lines[0][1].color, Color::FromHex("EDE676"));
  EXPECT_EQ(lines[0][2].color, Color{});
  ASSERT_EQ(lines[1].size(), 3u);
  // Colours nest like a stack: "B" has its own colour, and closing it returns to the colour opened
  // before "A", not to the default one.
  EXPECT_EQ(lines[1][2].color, Color::FromHex("004F6A")) << "[-] ends only the latest colour";
  // Five digits, or six characters that are not hexadecimal, do not make a colour tag. Such
  // brackets stay in the text as they were written.
  EXPECT_EQ(ParseMarkup("[12345] [zzzzzz]", Color{})[0][0].text, "[12345] [zzzzzz]");

  engine().RegisterScene("label",
                         [](Scene& scene) { scene.Create("L").Add<Label>("a [FF0000]b[-]\nc"); });
  harness.Load("label");
  ASSERT_EQ(harness.Backend().texts.size(), 3u);
  EXPECT_EQ(harness.Backend().texts[1].text, "b");
  // Screen y grows downwards, so a larger value means that "c" stands on the line below "a".
  EXPECT_GT(harness.Backend().texts[2].topLeft.y, harness.Backend().texts[0].topLeft.y);
}

TEST_F(EngineTest, LabelsShrinkUntilTheirTextFitsTheirBox) {
  // One design unit a pixel; the headless guess measures 0.55 of the size a character.
  harness.Backend().screenSize = {500, 890};
  struct Case {
    const char* text;
    float wrapWidth;
    Vec2 maxSize;
    float drawnSize;
    std::size_t runs;
  };
  // "Hello world" has 11 characters, so it measures 6.05 units for each unit of size. At 16 that
  // is 96.8 and fits a width of 100, while 17 would need 102.85. In the wrapped cases two words at
  // 14 measure 69.3, over the 60 allowed, so the text keeps its three lines.
  const Case cases[] = {
      {"Hello", 0, {}, 20, 1},                             // no box
      {"Hello", 0, {100, 0}, 20, 1},                       // fits: drawn as it always was
      {"Hello world", 0, {100, 0}, 16, 1},                 // one line shrinks to the width
      {"Hello world", 0, {30, 0}, 10, 1},                  // never below the smallest size
      {"aaaa bbbb cccc", 60, {}, 20, 3},                   // wrapped, no box
      {"aaaa bbbb cccc", 60, {60, 50}, 14, 3},             // three lines shrink to the height
      {"aaaa bbbb cccc", 60, {60, 80}, 20, 3},             // three lines that fit
      {"[FF0000]aaaa[-] bbbb cccc", 60, {60, 50}, 14, 4},  // colour runs lay out alike
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.maxSize.x) + " x " +
                 std::to_string(c.maxSize.y));
    engine().RegisterScene("fit", [&c](Scene& scene) {
      Label& label = scene.Create("L").Add<Label>(c.text, 20);
      label.wrapWidth = c.wrapWidth;
      label.maxSize = c.maxSize;
    });
    harness.Load("fit");
    const std::vector<TextDraw>& drawn = harness.Backend().texts;
    ASSERT_EQ(drawn.size(), c.runs);
    for (const TextDraw& run : drawn) EXPECT_FLOAT_EQ(run.pixelSize, c.drawnSize);
    const LabelLayout layout = engine().LayOutLabel(*harness.Object("L").Get<Label>());
    EXPECT_FLOAT_EQ(layout.pixelSize, c.drawnSize);
    // At the smallest size the text may overflow: "Hello world" at 10 measures 60.5 in a box of
    // 30. The fit is therefore checked only above that size, and a limit of zero counts as none.
    if (c.drawnSize > 10) {
      EXPECT_LE(layout.size.x, c.maxSize.x > 0 ? c.maxSize.x + 0.5f : 1e6f);
      EXPECT_LE(layout.size.y, c.maxSize.y > 0 ? c.maxSize.y + 0.5f : 1e6f);
    }
  }
}

// A label is drawn from its last layout while it stays as it is; every change to what it shows
// reaches the next frame.
TEST_F(EngineTest, ALabelsChangesReachTheNextFrame) {
  harness.Backend().screenSize = {500, 890};
  engine().RegisterScene("label", [](Scene& scene) {
    Label& label = scene.Create("L").Add<Label>("Hello world", 20);
    label.maxSize = {200, 0};
  });
  harness.Load("label");
  Label& label = *harness.Object("L").Get<Label>();
  // The changes add up from case to case: the new text and colour stay in force while the box,
  // font and scale change after them.
  const struct {
    const char* what;
    std::function<void()> change;
    const char* text;
    float drawnSize;
    float red;
  } cases[] = {
      {"as made", [] {}, "Hello world", 20, 1},
      {"a new text", [&] { label.text = "Goodbye"; }, "Goodbye", 20, 1},
      {"a new colour",
       [&] {
         label.color = Color{0.5f, 1, 1, 1};
       },
       "Goodbye", 20, 0.5f},
      {"a smaller box",
       [&] {
         // "Goodbye" has 7 characters and measures 50.05 units at 13, which passes as fitting a
         // width of 50; at 14 it would measure 53.9.
         label.maxSize = {50, 0};
       },
       "Goodbye", 13, 0.5f},
      {"a bigger font",
       [&] {
         // The box has to go first, because at 30 the word measures 115.5 units and would be
         // shrunk again.
         label.maxSize = {};
         label.fontSize = 30;
       },
       "Goodbye", 30, 0.5f},
      {"a bigger object",
       [&] {
         // No field of the label changes here, only the scale of its object. A layout kept from
         // the last frame must still be dropped, since the drawn size doubles from 30 to 60.
         label.Object().localScale = {2, 2, 1};
       },
       "Goodbye", 60, 0.5f},
  };
  for (const auto& c : cases) {
    c.change();
    harness.Step();
    const std::vector<TextDraw>& drawn = harness.Backend().texts;
    ASSERT_EQ(drawn.size(), 1u) << c.what;
    EXPECT_EQ(drawn[0].text, c.text) << c.what;
    EXPECT_FLOAT_EQ(drawn[0].pixelSize, c.drawnSize) << c.what;
    EXPECT_FLOAT_EQ(drawn[0].color.r, c.red) << c.what;
  }
}

TEST_F(EngineTest, TheCameraSizeScalesTheView) {
  engine().RegisterScene("cam", [](Scene& scene) { scene.Create("Camera").Add<Camera>(); });
  harness.Load("cam");
  // This screen is taller than 9:16, so the width sets the scale: 1080 pixels show 500 units, and
  // the right edge lies at 250.
  harness.Backend().screenSize = {1080, 2160};
  EXPECT_NEAR(engine().ScreenToWorld({1080, 0}).x, 250, 1e-3);
  harness.Object("Camera").Get<Camera>()->orthographicSize = 1.15f;
  EXPECT_NEAR(engine().ScreenToWorld({1080, 0}).x, 250 * 1.15f, 1e-3);
  // With the larger camera, 575 units span 1080 pixels. The top edge is 1080 pixels above the
  // centre, which makes it 575 units.
  EXPECT_NEAR(engine().ScreenToWorld({540, 0}).y, 1080 / (1080 / (500 * 1.15f)), 1e-2);
}

// The design space fits inside the window at every shape; the mapping, the picture and the
// pointer agree, and the bars beside a wide view take no pointer.
TEST_F(EngineTest, TheDesignSpaceFitsInsideEveryWindowShape) {
  engine().RegisterScene("fit", [](Scene& scene) {
    scene.Create("Camera").Add<Camera>();
    // A dimming layer reaches past the design space's sides, as the screens' fog does.
    scene.Create("Fog").Add<BoxCollider>(Vec2{700, 1400});
    SceneObject& button = scene.Create("Button");
    // The button's right side falls at 200 + 50 = 250, exactly on the edge of the design space, so
    // a view cut too narrow would cut into it.
    button.localPosition = {200, -400, 0};
    button.Add<Sprite>("ui", "coin").size = {100, 60};
    button.Add<BoxCollider>(Vec2{100, 60});
  });
  // A 9:16 screen's height in design units: what every window shows in full.
  constexpr float kHigh = Engine::kFittedHeight;
  struct Case {
    const char* shape;
    Vec2 screen;
    float camera;
    PixelRect view;  // where the picture shows
    float ppu;       // pixels per design unit
  };
  // For the wide window the height decides: 720 pixels over a height of about 889 units give
  // roughly 0.81 pixels a unit. The view is then about 405 pixels wide, with a bar of some 437 on
  // either side.
  const Case cases[] = {
      {"wide",
       {1280, 720},
       1,
       {{(1280 - 500 * 720 / kHigh) / 2, 0}, {500 * 720 / kHigh, 720}},
       720 / kHigh},
      {"square",
       {800, 800},
       1,
       {{(800 - 500 * 800 / kHigh) / 2, 0}, {500 * 800 / kHigh, 800}},
       800 / kHigh},
      {"a little taller than 9:16", {540, 1070}, 1, {{0, 0}, {540, 1070}}, 540 / 500.0f},
      {"tall", {540, 1200}, 1.15f, {{0, 0}, {540, 1200}}, 540 / 575.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    harness.Backend().screenSize = c.screen;
    harness.Load("fit");
    harness.Object("Camera").Get<Camera>()->orthographicSize = c.camera;
    // Loading has already drawn a frame with the camera's default size. Another frame is needed so
    // that the recorded picture matches the size just set.
    harness.Step();
    const Vec2 centre = c.screen * 0.5f;
    const float halfWidth = 250 * c.camera;
    const float halfHeight = kHigh / 2 * c.camera;
    // The design space's corners are inside the window, and the mapping goes both ways.
    const Vec2 topLeft = engine().WorldToScreen({-halfWidth, halfHeight});
    const Vec2 bottomRight = engine().WorldToScreen({halfWidth, -halfHeight});
    EXPECT_NEAR(topLeft.x, centre.x - halfWidth * c.ppu, 0.01f);
    EXPECT_NEAR(topLeft.y, centre.y - halfHeight * c.ppu, 0.01f);
    EXPECT_GE(topLeft.x, -0.01f);
    EXPECT_GE(topLeft.y, -0.01f);
    EXPECT_LE(bottomRight.x, c.screen.x + 0.01f);
    EXPECT_LE(bottomRight.y, c.screen.y + 0.01f);
    EXPECT_NEAR(engine().ScreenToWorld(bottomRight).x, halfWidth, 0.01f);
    EXPECT_NEAR(engine().ScreenToWorld(bottomRight).y, -halfHeight, 0.01f);
    // The picture: clipped to the view, the button where the mapping puts it, at its size.
    const PixelRect view = harness.Backend().view;
    EXPECT_NEAR(view.topLeft.x, c.view.topLeft.x, 0.01f);
    EXPECT_NEAR(view.size.x, c.view.size.x, 0.01f);
    EXPECT_EQ(view.topLeft.y, c.view.topLeft.y);
    EXPECT_EQ(view.size.y, c.view.size.y);
    ASSERT_EQ(harness.Backend().images.size(), 1u);
    const ImageDraw& drawn = harness.Backend().images[0];
    const Vec2 button = engine().WorldToScreen({200, -400});
    EXPECT_NEAR(drawn.center.x, button.x, 0.01f);
    EXPECT_NEAR(drawn.center.y, button.y, 0.01f);
    EXPECT_NEAR(drawn.size.x, 100 * c.ppu, 0.01f);
    EXPECT_NEAR(drawn.size.y, 60 * c.ppu, 0.01f);
    EXPECT_TRUE(view.Contains(button));
    // The pointer: the button where it is drawn, the fog just inside the view's edge, nothing
    // in a bar.
    EXPECT_EQ(engine().HitTest(button), &harness.Object("Button"));
    EXPECT_EQ(engine().HitTest({view.topLeft.x + 1, centre.y}), &harness.Object("Fog"));
    // Tall windows have no side bars and skip this check. Where there are bars, the fog's collider
    // reaches 350 units from the centre and so into them; a null result shows that the engine
    // itself turns the pointer away there.
    if (view.topLeft.x >= 2) {
      EXPECT_EQ(engine().HitTest({view.topLeft.x - 2, centre.y}), nullptr);
    }
  }
}

// A resized window is drawn and hit at its new size from the next frame on.
TEST_F(EngineTest, AResizeTakesEffectAtOnce) {
  RegisterButtons();
  harness.Load("buttons");
  harness.Backend().screenSize = {1280, 720};
  engine().HandleEvent({InputEvent::Kind::Resized, {}});
  EXPECT_TRUE(engine().Animating()) << "a resize is drawn even when nothing moves";
  harness.Step();
  const float ppu = 720 / Engine::kFittedHeight;
  EXPECT_NEAR(harness.Backend().view.size.x, 500 * ppu, 0.01f);
  // Where the buttons now are: 100 units square around the centre, the fog hidden.
  harness.Object("Above").Hide();
  // The button reaches 50 units from the centre, so 45 units is a hit and 55 a miss, measured at
  // the new scale. "Above" was hidden without a frame in between, so the hit test must see that at
  // once too.
  EXPECT_EQ(engine().HitTest({640 + 45 * ppu, 360 - 45 * ppu}), &harness.Object("Below"));
  EXPECT_EQ(engine().HitTest({640 + 55 * ppu, 360}), nullptr);
}

TEST_F(EngineTest, DelayedCallsRunOnTimeUnlessTheirOwnerIsGone) {
  engine().RegisterScene("calls", [](Scene& scene) { scene.Create("Owner"); });
  harness.Load("calls");
  std::vector<std::string> calls;
  engine().Invoke(0.5f, [&] { calls.push_back("free"); });
  engine().Invoke(
      0.5f, [&] { calls.push_back("owned"); }, &harness.Object("Owner"));
  harness.StepSeconds(0.4f);
  EXPECT_TRUE(calls.empty());
  // The owner goes after 0.4 seconds, before either call is due at 0.5. Its call is dropped, which
  // keeps the function from touching an object that no longer exists, while the call without an
  // owner still runs.
  harness.Object("Owner").Destroy();
  harness.StepSeconds(0.2f);
  EXPECT_THAT(calls, ElementsAre("free"));
}

TEST_F(EngineTest, BackKeyCountsForOneFrame) {
  int seen = 0;
  class BackWatcher : public ComponentOf<BackWatcher> {
   public:
    explicit BackWatcher(int* count) : count_(count) {}
    // The watcher asks in each frame. If the released key were still reported in the following
    // frames, the sum would exceed 1.
    void Update(float) override { *count_ += GetEngine().BackReleased() ? 1 : 0; }

   private:
    int* count_;
  };
  engine().RegisterScene("back", [&](Scene& scene) { scene.Create("W").Add<BackWatcher>(&seen); });
  harness.Load("back");
  harness.Back();
  harness.Step(3);
  EXPECT_EQ(seen, 1);
}

TEST_F(EngineTest, HandlersWriteInOneTransactionAndAFailureKeepsNothing) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "engine-store.sqlite3";
  // A database left by an earlier run would bring its old values along, so the test starts from no
  // file.
  std::filesystem::remove(file);
  MemoryLog storeLog;
  auto store = SqlitePreferenceStore::Open(file, storeLog);
  // The harness gets a plain pointer and does not own the store. The store is declared first and
  // so destroyed last, which keeps it valid for as long as the engine uses it.
  SceneHarness local(SPARKHOLLOW_ART_DIR, store.get());
  local.GetEngine().RegisterScene("buy", [&](Scene& scene) {
    SceneObject& good = scene.Create("Good");
    good.Add<BoxCollider>(Vec2{100, 100}).center = {0, 0};
    // The buttons stand 300 units apart and are 100 wide, so neither covers the other and each tap
    // reaches its own handler.
    good.localPosition = {-150, 0, 0};
    good.Add<EventTrigger>().onTap.push_back([&] {
      store->SetInt("Money", 95);
      store->SetInt("house1", 1);
    });
    SceneObject& bad = scene.Create("Bad");
    bad.localPosition = {150, 0, 0};
    bad.Add<BoxCollider>(Vec2{100, 100});
    bad.Add<EventTrigger>().onTap.push_back([&] {
      // This write succeeds before the exception is thrown. The engine catches the exception, logs
      // it and rolls the write back, so the balance stays at 95 rather than 0.
      store->SetInt("Money", 0);
      throw std::runtime_error("the purchase broke half way");
    });
  });
  local.Load("buy");
  local.Tap("Good");
  EXPECT_EQ(store->GetInt("Money"), 95);
  local.Tap("Bad");
  EXPECT_EQ(store->GetInt("Money"), 95) << "a failed handler leaves nothing half stored";
  EXPECT_TRUE(local.Log().Contains("exception: the purchase broke half way"));
}

TEST_F(EngineTest, AudioSourcesPlayMuteAndCutEachOther) {
  auto clip = std::make_shared<AudioClip>(AudioClip{"turn", std::vector<std::uint8_t>(44, 0)});
  engine().RegisterScene("audio", [](Scene& scene) { scene.Create("Sound").Add<AudioSource>(); });
  harness.Load("audio");
  auto& source = *harness.Object("Sound").Get<AudioSource>();
  source.SetMute(true);
  // Muting does not skip the clip: each play is followed by a mute event, so the sound runs on
  // silently and could be heard if the mute were lifted midway.
  source.PlayOneShot(clip);
  source.PlayOneShot(clip);
  const auto& audio = harness.Backend().audio;
  ASSERT_GE(audio.size(), 4u);
  EXPECT_EQ(audio[audio.size() - 2].kind, HeadlessBackend::AudioEvent::Kind::Play);
  EXPECT_EQ(audio.back().kind, HeadlessBackend::AudioEvent::Kind::Mute)
      << "muted, the clip still plays";
  // The clip was played twice, yet its data reached the backend once; later plays reuse what was
  // loaded.
  EXPECT_EQ(harness.Backend().clipSizes.size(), 1u) << "a clip is loaded once";
  EXPECT_EQ(source.Playing()->name, "turn");
}

TEST_F(EngineTest, ToastsShowForAWhile) {
  engine().RegisterScene("toast", [](Scene&) {});
  harness.Load("toast");
  engine().ShowToast("Press again to exit");
  harness.Step();
  // The scene is empty, so the single text drawn can only be the toast.
  ASSERT_EQ(harness.Backend().texts.size(), 1u);
  EXPECT_EQ(harness.Backend().texts[0].text, "Press again to exit");
  harness.StepSeconds(2.5f);
  EXPECT_TRUE(harness.Backend().texts.empty());
}

TEST(ArtCatalog, ReadsTheDeclaredSizeOfADrawing) {
  EXPECT_EQ(
      ArtCatalog::SvgSize(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">)"),
      (Vec2{64, 48}));
  // The attribute "stroke-width" ends in "width" but must not be taken for it. Single quotes, a
  // "px" suffix and fractions are accepted too.
  EXPECT_EQ(ArtCatalog::SvgSize(
                R"(<?xml version="1.0"?><svg stroke-width="3" width='80px' height="20.5">)"),
            (Vec2{80, 20.5f}));
  // Without a width and a height the size is zero; the viewBox is not used in their place.
  EXPECT_EQ(ArtCatalog::SvgSize("<svg viewBox=\"0 0 10 10\">"), (Vec2{0, 0}));
}

TEST(Languages, CodesMapToTheNamesTheStringTableUses) {
  EXPECT_EQ(LanguageName("uk", "UA"), "Ukrainian");
  // Portuguese is the case where the region matters: "BR" has a name of its own. A code such as
  // "ru_RU" may also carry its region inside the language part.
  EXPECT_EQ(LanguageName("pt", "BR"), "Brazilian");
  EXPECT_EQ(LanguageName("pt", "PT"), "Portuguese");
  EXPECT_EQ(LanguageName("ru_RU", ""), "Russian");
  EXPECT_EQ(LanguageName("en", "US"), "English");
  EXPECT_EQ(LanguageName("de", "DE"), "German");
}

}  // namespace
}  // namespace sparkhollow::platform

namespace sparkhollow::platform {
namespace {

TEST_F(EngineTest, WorkPostedFromAnotherThreadRunsInTheNextFrameOnTheMainThread) {
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      // Post is called from the worker while the function itself runs later on the main thread, so
      // the vector needs no lock: only one thread ever touches it.
      engine().Post([&ranOn] { ranOn.push_back(std::this_thread::get_id()); });
    }
  });
  // Joining first makes sure that all three posts are queued before the checks. The vector must
  // still be empty, because posting alone runs nothing.
  worker.join();
  EXPECT_TRUE(ranOn.empty()) << "nothing runs outside a frame";
  EXPECT_EQ(harness.Backend().wakes.load(), 3) << "every post wakes a sleeping loop";
  EXPECT_TRUE(engine().Animating()) << "a waiting post keeps the loop from sleeping";
  harness.Step();
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
  harness.Step();
  EXPECT_EQ(ranOn.size(), 3u) << "each runs once";
}

}  // namespace
}  // namespace sparkhollow::platform
