/*
 * Runs a real SdlBackend on SDL's offscreen video driver and checks what comes out of it. Drawing
 * is judged by a round trip: Frame draws between BeginFrame and EndFrame, the backend saves a
 * screenshot, and Picture reads the file back as pixels. Input goes the other way: Deliver pushes
 * SDL events and returns what PollEvents made of them. The driver variables must be set before a
 * backend is built, because SDL reads them when it starts its video and audio. The audio test
 * therefore builds its own backends, one for each audio driver.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;

// The finger cases further down rest on this size: a touch at (0.5, 0.25) of the window is
// expected at 0.5 * 240 = 120 and 0.25 * 320 = 80.
constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr Color kBlack{0, 0, 0, 1};

// Alpha is left out, since the tests judge only the colour that ends up on an opaque black frame.
struct Rgb {
  int r, g, b;
};

std::string Describe(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Each channel may be off by up to 12, so that rounding in blending and in drawing the SVG does
// not fail a test. Half-transparent red over black is 127.5, and both 127 and 128 pass against an
// expected 128.
bool Near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

// A frame read back from the window's drawing.
class Picture {
 public:
  // Takes over the loaded surface: it is converted first and freed in the body, so the caller must
  // not touch it again. RGBA32 puts the bytes in the order red, green, blue, alpha on any machine,
  // and At depends on that order.
  explicit Picture(SDL_Surface* loaded)
      : surface_(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
    SDL_FreeSurface(loaded);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  // The surface belongs to one Picture alone; a copied pointer would be freed twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  // Steps down by the pitch and not by width * 4, because SDL may pad the end of a row. Nothing
  // checks the range: x must stay below Width() and y below Height().
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_;
};

// Builds a whole WAV file in memory, so the audio test needs no sound file: a 44-byte header and
// 200 mono 16-bit samples, 444 bytes in all and about 9 ms long.
std::vector<std::uint8_t> TinyWav() {
  const std::uint32_t samples = 200;
  std::vector<std::uint8_t> wav;
  // Copies four characters and no terminator, so it suits only the four-letter chunk names. The
  // space in "fmt " is part of the name.
  const auto text = [&](const char* s) { wav.insert(wav.end(), s, s + 4); };
  // WAV numbers are stored low byte first whatever the machine's own order: 22050 is 0x5622 and
  // goes out as 22 56 00 00.
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  // Counts what follows this field: 36 more header bytes and 400 bytes of samples make 436, which
  // is 8 less than the whole file.
  u32(36 + samples * 2);
  text("WAVE");
  text("fmt ");
  // Length of the format block that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(22050);
  // Bytes per second, 44100 here. It must agree with the next two values, 2 bytes for a mono frame
  // and 16 bits for a sample.
  u32(22050 * 2);
  u16(2);
  u16(16);
  text("data");
  u32(samples * 2);
  // A sawtooth that climbs from 0 to 19000 and starts again every 20 samples. It stays below
  // 32767, the largest signed 16-bit sample.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 20) * 1000));
  return wav;
}

// A scratch folder with a few sprites, removed afterwards.
class ScratchArt {
 public:
  // The process id keeps test programs that run side by side apart, and the counter does the same
  // for several folders within one program.
  ScratchArt()
      : folder_(fs::temp_directory_path() /
                ("sdl-backend-test-" + std::to_string(getpid()) + "-" + std::to_string(next_++))) {
    // Opening a file for writing does not create its folder, so this must come before the first
    // Write. The folder's name is the atlas name that Image uses by default.
    fs::create_directories(folder_ / "test");
    Write("red", 32, 32, R"(<rect width="32" height="32" fill="#ff0000"/>)");
    Write("white", 32, 32, R"(<rect width="32" height="32" fill="#ffffff"/>)");
    // Red on the left half, blue on the right: shows which way it turned or flipped.
    Write(
        "bar", 64, 16,
        R"(<rect width="32" height="16" fill="#ff0000"/><rect x="32" width="32" height="16" fill="#0000ff"/>)");
  }
  // The form with an error code does not throw. An exception leaving a destructor would end the
  // whole test program, while a leftover folder does little harm.
  ~ScratchArt() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& Folder() const { return folder_; }

 private:
  // The stream is a temporary, so the file is flushed and closed when the statement ends and is
  // complete before anything reads it. The view box equals the size, so one unit in the body is
  // one pixel of the sprite's own size.
  void Write(const std::string& name, int w, int h, const std::string& body) {
    std::ofstream(folder_ / "test" / (name + ".svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h << "\">" << body << "</svg>\n";
  }
  static inline int next_ = 0;
  fs::path folder_;
};

// The position is the centre, not a corner: a 32 by 32 sprite at (60, 60) covers 44 to 76 both
// ways. That is why the probes take 45 as inside it and 80 as outside.
ImageDraw Image(const char* sprite, Vec2 center, Vec2 size, const char* atlas = "test") {
  ImageDraw draw;
  draw.atlas = atlas;
  draw.sprite = sprite;
  draw.center = center;
  draw.size = size;
  return draw;
}

// No display and no sound card: SDL's offscreen video and the software renderer on a plain
// window surface, so no GL driver is loaded (those keep allocations past shutdown that the leak
// checker would report).
void UseOffscreenDrivers(const char* audioDriver = "dummy") {
  // The last argument makes these calls replace a value that is already set, so a driver chosen in
  // the shell that starts the tests has no effect.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
}

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseOffscreenDrivers();
    SdlBackendOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.fontFile = SPARKHOLLOW_FONT_FILE;
    options.hidden = true;
    options.log = &log;
    backend = std::make_unique<SdlBackend>(catalog, options);
  }

  // Draws one frame on black and reads it back through a screenshot.
  template <typename Draw>
  std::unique_ptr<Picture> Frame(Draw&& draw) {
    // Each call in a test writes to this same path. That works because a Picture holds its own
    // pixels and no longer needs the file.
    const fs::path shot = art.Folder() / "shot.png";
    backend->BeginFrame(kBlack, {{0, 0}, {kWidth, kHeight}});
    draw(*backend);
    // The request has to come before EndFrame, and the file is expected on disk as soon as
    // EndFrame returns: it is loaded below without any waiting.
    backend->RequestScreenshot(shot.string());
    backend->EndFrame();
    // The picture is moved into its place whole: nothing is left beside it.
    EXPECT_FALSE(fs::exists(shot.string() + ".part"));
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    // The ASSERT macros work only in functions that return nothing, so the failure is passed on as
    // null and the tests assert on the result before they read a pixel.
    if (loaded == nullptr) return nullptr;
    return std::make_unique<Picture>(loaded);
  }

  // The events that follow pushing some, leaving out the window's own redraw requests.
  std::vector<InputEvent> Deliver(std::vector<SDL_Event> pushed) {
    // Empties the queue first, so that events left from opening the window or from an earlier case
    // are not taken for answers to the pushed ones.
    backend->PollEvents(0);
    for (SDL_Event& event : pushed) SDL_PushEvent(&event);
    // One call has to bring back the results of all the pushed events; whatever came later would
    // be missing from the comparison.
    std::vector<InputEvent> events = backend->PollEvents(0.5);
    std::erase_if(events, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Resized; });
    return events;
  }

  // The order of these members matters. The catalog is built on the art folder, and destruction
  // runs backwards: the backend goes first, while the log and catalog it was given still exist,
  // and the folder goes last.
  ScratchArt art;
  ArtCatalog catalog{art.Folder()};
  MemoryLog log;
  std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, ScreenIsTheWindowInPixels) {
  EXPECT_EQ(backend->ScreenSize(), (Vec2{kWidth, kHeight}));
  // The density depends on the driver and the machine, so only a believable range is required.
  const float dpi = backend->Dpi();
  EXPECT_GE(dpi, 50);
  EXPECT_LE(dpi, 1000);
}

TEST_F(SdlBackendTest, SpritesLandWhereAndHowTheyAreDrawn) {
  struct Probe {
    int x, y;
    Rgb expected;
  };
  const Rgb red{255, 0, 0};
  const Rgb blue{0, 0, 255};
  const Rgb black{0, 0, 0};
  // Spans x 88 to 152 and y 152 to 168, red to the left of x 120 and blue to the right. The next
  // cases turn or mirror this same sprite.
  const ImageDraw bar = Image("bar", {120, 160}, {64, 16});
  ImageDraw turned = bar;
  // The turned bar is 16 wide and 64 tall, from y 128 to 192. Counter-clockwise takes the right,
  // blue end to the top, so blue is expected at y 140 and red at y 180, while x 100 and x 140 are
  // now outside it.
  turned.rotationDegrees = 90;
  ImageDraw mirrored = bar;
  mirrored.flipX = true;
  ImageDraw tinted = Image("white", {60, 60}, {32, 32});
  // The tint multiplies the sprite's colour, which is why a white sprite is used: white times (0,
  // 1, 0) is pure green, where the red one would turn black.
  tinted.color = {0, 1, 0, 1};
  ImageDraw faded = Image("red", {60, 60}, {32, 32});
  faded.color.a = 0.5f;
  // Probes sit just inside or outside the edges. The stretched bar, 192 wide around x 120, runs
  // from 24 to 216 with its seam at 120, so pixels 119 and 120 must already be plain red and plain
  // blue. A blurred seam would mix them and miss by more than Near allows.
  const struct {
    const char* name;
    ImageDraw draw;
    std::vector<Probe> probes;
  } cases[] = {
      {"square", Image("red", {60, 60}, {32, 32}), {{60, 60, red}, {45, 45, red}, {80, 60, black}}},
      {"stretched to another aspect",
       Image("red", {120, 60}, {128, 32}),
       {{60, 60, red}, {180, 60, red}, {120, 40, black}}},
      // Stretching a raster would blur the boundary between the halves over three pixels.
      {"stretched, with sharp edges",
       Image("bar", {120, 250}, {192, 16}),
       {{119, 250, red}, {120, 250, blue}, {25, 250, red}, {214, 250, blue}}},
      {"halves in place", bar, {{100, 160, red}, {140, 160, blue}, {120, 140, black}}},
      {"turned a quarter counter-clockwise",
       turned,
       {{120, 140, blue}, {120, 180, red}, {100, 160, black}, {140, 160, black}}},
      {"mirrored", mirrored, {{100, 160, blue}, {140, 160, red}}},
      {"tinted", tinted, {{60, 60, {0, 255, 0}}}},
      {"half transparent", faded, {{60, 60, {128, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = Frame([&](SdlBackend& b) { b.DrawImage(c.draw); });
    ASSERT_NE(picture, nullptr);
    for (const Probe& probe : c.probes) {
      const Rgb got = picture->At(probe.x, probe.y);
      EXPECT_TRUE(Near(got, probe.expected))
          << "at " << probe.x << "," << probe.y << ": " << Describe(got) << " instead of "
          << Describe(probe.expected);
    }
  }
  // Problems with a sprite are reported to this log, so an empty log shows that every case found
  // its art.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdlBackendTest, MissingSpriteDrawsNothingAndIsReportedOnce) {
  const auto picture = Frame([](SdlBackend& b) {
    // Draws both missing sprites twice in one frame, so the counts of 1 below prove that the
    // repeat stays silent. One has an unknown name in a real atlas, the other a known name in an
    // atlas that does not exist.
    for (int i = 0; i < 2; ++i) {
      b.DrawImage(Image("nothing-here", {60, 60}, {32, 32}));
      b.DrawImage(Image("red", {60, 60}, {32, 32}, "no-atlas"));
    }
  });
  ASSERT_NE(picture, nullptr);
  // Samples every fourth pixel from 40 to 76, a grid of 10 by 10 over the place where the sprites
  // would have been, so a placeholder picture would be noticed.
  for (int y = 40; y < 80; y += 4) {
    for (int x = 40; x < 80; x += 4) EXPECT_TRUE(Near(picture->At(x, y), {0, 0, 0}));
  }
  const auto lines = log.Lines();
  // Looks for the name anywhere in a line, which leaves the wording of the message free to change.
  const auto mentions = [&](const std::string& name) {
    return std::count_if(lines.begin(), lines.end(), [&](const MemoryLog::Line& line) {
      return line.text.find(name) != std::string::npos;
    });
  };
  EXPECT_EQ(mentions("test/nothing-here"), 1);
  EXPECT_EQ(mentions("no-atlas/red"), 1);
}

TEST_F(SdlBackendTest, TextIsDrawnInItsLineBoxAndColour) {
  const Vec2 topLeft{10, 20};
  // Measured at the same size as it is drawn below, since this box is the limit the drawn pixels
  // are held to.
  const Vec2 box = backend->MeasureText("Hello", 32);
  const auto picture = Frame([&](SdlBackend& b) {
    b.DrawText({"Hello", topLeft, 32, Color{1, 0, 0, 1}});
  });
  ASSERT_NE(picture, nullptr);
  int lit = 0;
  int litOutside = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = picture->At(x, y);
      // Smoothed letter edges fade into the black background. Pixels below half brightness are
      // left out, so they count neither as text nor as a wrong colour.
      if (c.r < 128) continue;
      EXPECT_LT(c.g + c.b, 40) << "text drawn in another colour than red";
      // The right and bottom edges are exclusive: a box 70 wide from x 10 ends with pixel 79.
      const bool inside =
          x >= topLeft.x && x < topLeft.x + box.x && y >= topLeft.y && y < topLeft.y + box.y;
      ++(inside ? lit : litOutside);
    }
  }
  // A low bar that only rules out text that is absent or barely there. Without it, a blank frame
  // would pass the check for pixels outside the box.
  EXPECT_GT(lit, 50);
  EXPECT_EQ(litOutside, 0);
}

TEST_F(SdlBackendTest, MeasuredTextGrowsWithLengthAndSize) {
  const Vec2 small = backend->MeasureText("abc", 16);
  const Vec2 longer = backend->MeasureText("abcdef", 16);
  const Vec2 larger = backend->MeasureText("abc", 32);
  // Empty text has no width but keeps a line's height, so a blank line still takes up room.
  const Vec2 empty = backend->MeasureText("", 16);
  EXPECT_GT(small.x, 0);
  EXPECT_GT(longer.x, small.x);
  // The height follows from the font size alone, not from how much text is measured.
  EXPECT_EQ(longer.y, small.y);
  EXPECT_GT(larger.x, small.x);
  EXPECT_GT(larger.y, small.y);
  EXPECT_EQ(empty.x, 0);
  EXPECT_GT(empty.y, 0);
}

// Mouse number 0 stands for an ordinary mouse. SDL also sends mouse events for touches, marked
// with SDL_TOUCH_MOUSEID, and one case passes that mark to show that a touch is not counted twice.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

// The modifiers travel inside a key event. Mouse events have no such field, so the ctrl click
// needs SDL's keyboard state instead.
SDL_Event SdlKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

// The pad's number stays 0 and no pad is attached: the translation of buttons is tested on the
// event alone.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}

// SDL gives touch positions as fractions of the window from 0 to 1, and the backend has to turn
// them into pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Simple(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// Each case lists everything that must come out, so an empty list means the events are swallowed.
// Where an expected event leaves fields out, their defaults are compared as well.
TEST_F(SdlBackendTest, WindowEventsBecomeInputEvents) {
  using Kind = InputEvent::Kind;
  // A key event has no mouse button, yet the button is compared too and is expected to be Left.
  // The rows spell it out in order to reach the key that comes after it.
  constexpr auto kLeft = PointerButton::Left;
  constexpr auto kNone = Modifiers::None;
  // Some rows differ on purpose. A repeating escape is dropped while a repeating arrow arrives
  // marked as a repeat, and of the six pad buttons in one row the guide button gives nothing, so
  // only five events are expected. The first finger goes up at (0.75, 0.5), which is (180, 160) in
  // pixels.
  const struct {
    const char* name;
    std::vector<SDL_Event> pushed;
    std::vector<InputEvent> expected;
    SDL_Keymod held = KMOD_NONE;  // the keyboard's modifiers while the events come
  } cases[] = {
      {"left click",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 32, 44)},
       {{Kind::PointerDown, {30, 40}}, {Kind::PointerUp, {32, 44}}}},
      {"right click",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40),
        MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40)},
       {{Kind::PointerDown, {30, 40}, PointerButton::Right},
        {Kind::PointerUp, {30, 40}, PointerButton::Right}}},
      {"middle click with ctrl held",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 30, 40)},
       {{Kind::PointerDown, {30, 40}, PointerButton::Middle, Key::None, Modifiers::Ctrl}},
       KMOD_LCTRL},
      {"side button", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 30, 40)}, {}},
      {"mouse copy of a touch",
       {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, SDL_TOUCH_MOUSEID)},
       {}},
      {"escape",
       {SdlKey(SDL_KEYDOWN, SDLK_ESCAPE), SdlKey(SDL_KEYUP, SDLK_ESCAPE)},
       {{Kind::BackDown, {}, kLeft, Key::Back}, {Kind::BackUp, {}, kLeft, Key::Back}}},
      {"backspace and android back",
       {SdlKey(SDL_KEYUP, SDLK_BACKSPACE), SdlKey(SDL_KEYUP, SDLK_AC_BACK)},
       {{Kind::BackUp, {}, kLeft, Key::Back}, {Kind::BackUp, {}, kLeft, Key::Back}}},
      {"held escape repeating", {SdlKey(SDL_KEYDOWN, SDLK_ESCAPE, 1)}, {}},
      {"a key the game does not use", {SdlKey(SDL_KEYUP, SDLK_q)}, {}},
      {"arrow down and up",
       {SdlKey(SDL_KEYDOWN, SDLK_LEFT), SdlKey(SDL_KEYUP, SDLK_LEFT)},
       {{Kind::KeyDown, {}, kLeft, Key::Left}, {Kind::KeyUp, {}, kLeft, Key::Left}}},
      {"held arrow repeating",
       {SdlKey(SDL_KEYDOWN, SDLK_DOWN, 1)},
       {{Kind::KeyDown, {}, kLeft, Key::Down, kNone, true}}},
      {"letters, space and enter",
       {SdlKey(SDL_KEYDOWN, SDLK_w), SdlKey(SDL_KEYDOWN, SDLK_d), SdlKey(SDL_KEYDOWN, SDLK_h),
        SdlKey(SDL_KEYDOWN, SDLK_SPACE), SdlKey(SDL_KEYDOWN, SDLK_RETURN),
        SdlKey(SDL_KEYDOWN, SDLK_KP_ENTER)},
       {{Kind::KeyDown, {}, kLeft, Key::W},
        {Kind::KeyDown, {}, kLeft, Key::D},
        {Kind::KeyDown, {}, kLeft, Key::H},
        {Kind::KeyDown, {}, kLeft, Key::Space},
        {Kind::KeyDown, {}, kLeft, Key::Enter},
        {Kind::KeyDown, {}, kLeft, Key::Enter}}},
      {"modifiers",
       {SdlKey(SDL_KEYDOWN, SDLK_TAB, 0, KMOD_LSHIFT), SdlKey(SDL_KEYDOWN, SDLK_z, 0, KMOD_RCTRL),
        SdlKey(SDL_KEYDOWN, SDLK_z, 0, KMOD_LCTRL | KMOD_LSHIFT)},
       {{Kind::KeyDown, {}, kLeft, Key::Tab, Modifiers::Shift},
        {Kind::KeyDown, {}, kLeft, Key::Z, Modifiers::Ctrl},
        {Kind::KeyDown, {}, kLeft, Key::Z, Modifiers::Ctrl | Modifiers::Shift}}},
      {"f12 without a screenshot folder",
       {SdlKey(SDL_KEYDOWN, SDLK_F12), SdlKey(SDL_KEYUP, SDLK_F12)},
       {{Kind::KeyDown, {}, kLeft, Key::F12}, {Kind::KeyUp, {}, kLeft, Key::F12}}},
      {"gamepad press and back",
       {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)},
       {{Kind::KeyDown, {}, kLeft, Key::Enter},
        {Kind::KeyUp, {}, kLeft, Key::Enter},
        {Kind::BackDown, {}, kLeft, Key::Back},
        {Kind::BackUp, {}, kLeft, Key::Back}}},
      {"gamepad d-pad, x, y and shoulders",
       {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)},
       {{Kind::KeyDown, {}, kLeft, Key::Up},
        {Kind::KeyDown, {}, kLeft, Key::Right},
        {Kind::KeyDown, {}, kLeft, Key::H},
        {Kind::KeyDown, {}, kLeft, Key::Space, Modifiers::Shift},
        {Kind::KeyDown, {}, kLeft, Key::Tab, Modifiers::Shift}}},
      {"one finger, then a second that is ignored",
       {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
        Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), Finger(SDL_FINGERUP, 7, 0.75f, 0.5f)},
       {{Kind::PointerDown, {120, 80}}, {Kind::PointerUp, {180, 160}}}},
      {"focus",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
        Simple(SDL_APP_WILLENTERBACKGROUND), Simple(SDL_APP_DIDENTERFOREGROUND)},
       {{Kind::FocusLost, {}},
        {Kind::FocusGained, {}},
        {Kind::FocusLost, {}},
        {Kind::FocusGained, {}}}},
      {"quit", {Simple(SDL_QUIT)}, {{Kind::Quit, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be set before the events are delivered. It is reset right after them and before the
    // first check, so a case that fails cannot leave ctrl held down for others.
    SDL_SetModState(c.held);
    const std::vector<InputEvent> got = Deliver(c.pushed);
    SDL_SetModState(KMOD_NONE);
    // Stops the test if the counts differ, because the loop below uses one index for both lists
    // and would run past the shorter one.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.expected[i].kind) << "event " << i;
      EXPECT_EQ(got[i].position, c.expected[i].position) << "event " << i;
      EXPECT_EQ(got[i].button, c.expected[i].button) << "event " << i;
      EXPECT_EQ(got[i].key, c.expected[i].key) << "event " << i;
      EXPECT_EQ(got[i].modifiers, c.expected[i].modifiers) << "event " << i;
      EXPECT_EQ(got[i].repeat, c.expected[i].repeat) << "event " << i;
    }
  }
}

TEST_F(SdlBackendTest, AWakeFromAnotherThreadEndsAWaitEarlyAndBringsNoEvent) {
  // An event still in the queue would end the wait as well and hide a Wake that does nothing.
  backend->PollEvents(0);
  const auto start = std::chrono::steady_clock::now();
  std::thread waker([this] {
    // Gives the main thread time to be inside its wait before the wake comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend->Wake();
  });
  std::vector<InputEvent> events = backend->PollEvents(5.0);
  waker.join();
  // The limit lies between the wake after 0.1 seconds and the full wait of 5, with room for a slow
  // machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  std::erase_if(events, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Resized; });
  EXPECT_TRUE(events.empty());
}

TEST_F(SdlBackendTest, APluggedInGamepadIsOpenedAndItsButtonsArrive) {
  // A virtual pad as SDL offers it, plugged in, pressed and pulled out as a player would. The
  // test's hidden window never has the focus, and SDL keeps pads quiet for windows without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // With the full number of axes and buttons, SDL numbers a virtual controller's buttons as
  // SDL_GameControllerButton does, so the loop below can pass those values as plain joystick
  // buttons.
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The backend learns of the new pad only while it polls, so the count is checked after this
  // call.
  backend->PollEvents(0.2);
  ASSERT_EQ(backend->GamepadCount(), 1u);
  // A device index can shift as pads come and go, while the instance id stays with the pad. SDL
  // finds only opened joysticks by that id, so a result here also proves that the backend opened
  // it.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr);
  std::vector<InputEvent> events;
  for (const SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}) {
    // This only sets a state, which SDL turns into an event at its next update, inside PollEvents.
    // Press and release need a poll each; set one after the other without a poll, they would
    // cancel out unseen.
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    for (const InputEvent& event : backend->PollEvents(0.2)) events.push_back(event);
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    for (const InputEvent& event : backend->PollEvents(0.2)) events.push_back(event);
  }
  std::erase_if(events, [](const InputEvent& e) { return e.kind == InputEvent::Kind::Resized; });
  // Two buttons with a press and a release each, in that order, so index 2 is the press of A.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(events[0].key, Key::Down);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(events[2].key, Key::Enter);
  SDL_JoystickDetachVirtual(index);
  backend->PollEvents(0.2);
  EXPECT_EQ(backend->GamepadCount(), 0u);
  // The hint holds for the whole process, so it is turned off again for the tests that follow.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

TEST_F(SdlBackendTest, SystemLanguageFollowsTheLocale) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // An optional keeps a variable that was not set apart from one set to nothing, so each can be
  // put back as it was.
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // Copied at once, because the pointer from getenv may no longer hold once the environment
    // changes.
    saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    // The other three outrank LANG, so one left over from the machine would decide the language
    // instead of the cases.
    unsetenv(name);
  }
  // pt_BR and pt_PT must give different answers, so the country counts and not only the language.
  // Endings such as .UTF-8 and @euro make no difference, and C falls back to English.
  const struct {
    const char* lang;
    const char* expected;
  } cases[] = {
      {"ru_RU.UTF-8", "Russian"}, {"pt_BR.UTF-8", "Brazilian"},
      {"pt_PT", "Portuguese"},    {"de_DE@euro", "German"},
      {"C", "English"},           {"", "English"},
  };
  for (const auto& c : cases) {
    // The backend already exists when the variable changes, so it has to look at the environment
    // at each call and not once at its start.
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(backend->SystemLanguage(), c.expected) << "LANG=" << c.lang;
  }
  // The checks above do not end the test when they fail, so the variables are restored in that
  // case too.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST_F(SdlBackendTest, SystemCountryFollowsTheLocaleAndTheOption) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    // The word override is special only after a member function's declaration, so it can name a
    // field.
    const char* override;
    const char* expected;
  } cases[] = {
      {"", "", "nb_NO.UTF-8", "", "NO"},  // SDL's preferred locale (LANG, here)
      {"", "en_GB.UTF-8", "", "", "GB"},  // without one: LC_MESSAGES
      {"fr_FR", "en_GB", "", "", "FR"},   // LC_ALL before LC_MESSAGES
      {"", "", "C.UTF-8", "", ""},        // a locale without a country
      {"", "", "", "", ""},               // nothing set
      {"", "", "de_CH", "no", "NO"},      // the --country option wins, in upper case
  };
  for (const auto& c : cases) {
    // Each case starts with all four unset; otherwise the LC_ALL of one case would outrank what
    // the next one sets.
    for (const char* name : names) unsetenv(name);
    if (*c.lcAll != '\0') setenv("LC_ALL", c.lcAll, 1);
    if (*c.lcMessages != '\0') setenv("LC_MESSAGES", c.lcMessages, 1);
    if (*c.lang != '\0') setenv("LANG", c.lang, 1);
    // Assigned in every case, so an option given to one case does not carry over to another.
    backend->countryOverride = c.override;
    EXPECT_EQ(backend->SystemCountry(), c.expected)
        << c.lcAll << " " << c.lcMessages << " " << c.lang << " " << c.override;
  }
  backend->countryOverride.clear();
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) {
      setenv(names[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST(SdlBackendAudioTest, SoundCallsAreSafeWithOrWithoutADevice) {
  // The second driver does not exist, so opening the sound device fails and the same calls run
  // with no sound at all.
  const struct {
    const char* driver;
    bool opens;
  } cases[] = {{"dummy", true}, {"no-such-driver", false}};
  const std::vector<std::uint8_t> wav = TinyWav();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    UseOffscreenDrivers(c.driver);
    ScratchArt art;
    ArtCatalog catalog(art.Folder());
    MemoryLog log;
    SdlBackendOptions options;
    options.fontFile = SPARKHOLLOW_FONT_FILE;
    options.hidden = true;
    options.log = &log;
    SdlBackend backend(catalog, options);
    EXPECT_FALSE(backend.AudioOk()) << "the device opens with the first clip, not with the window";
    // The first clip opens the device. With the missing driver this number is negative, and the
    // play calls below are then made with it.
    const int clip = backend.LoadClip(wav);
    EXPECT_EQ(backend.AudioOk(), c.opens);
    EXPECT_EQ(clip >= 0, c.opens);
    // Four bytes that are no sound file and an empty list are both refused with -1, with or
    // without a device.
    EXPECT_EQ(backend.LoadClip({1, 2, 3, 4}), -1);
    EXPECT_EQ(backend.LoadClip({}), -1);
    // From here on nothing is compared: the calls pass if none of them crashes. They mute a
    // channel before it plays, play clip 99, which was never loaded, and use channels -1 and 1000
    // as well as ordinary ones.
    backend.MuteChannel(3, true);
    backend.PlayClip(3, clip, true);
    backend.PlayClip(40, clip, false);  // past the channels opened at first
    backend.PlayClip(0, 99, false);
    backend.PlayClip(-1, clip, false);
    backend.MuteChannel(3, false);
    backend.StopChannel(3);
    backend.StopChannel(40);
    backend.StopChannel(1000);
  }
}

}  // namespace
}  // namespace sparkhollow::platform
