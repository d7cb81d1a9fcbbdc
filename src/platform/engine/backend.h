#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace sparkhollow::platform {

// One picture to draw, in window pixels (origin top left, y down).
struct ImageDraw {
  std::string atlas;
  std::string sprite;
  Vec2 center;                // pixels
  Vec2 size;                  // pixels, after scale
  float rotationDegrees = 0;  // counter-clockwise on screen
  bool flipX = false;         // drawn mirrored (a negative x scale)
  bool flipY = false;
  Color color;
};

// One run of text to draw, in window pixels: its left end on the baseline's line box top.
struct TextDraw {
  std::string text;  // UTF-8, one line, no markup
  Vec2 topLeft;      // pixels
  float pixelSize = 16;
  Color color;
};

// The high-contrast rule for every text drawn: each colour becomes the light colour, or the
// accent where it reads as gold or a warm highlight, its transparency kept. The screens stand on
// near-black pictures in that look, so dark text turns light as well. Off, colours stay as set.
struct TextContrast {
  bool on = false;
  Color light{1, 1, 1, 1};
  Color accent{1, 0.835f, 0, 1};

  // The colour `color` is drawn in under this rule.
  Color Apply(Color color) const;
};

// A rectangle of window pixels (origin top left, y down).
struct PixelRect {
  Vec2 topLeft;
  Vec2 size;

  bool Contains(Vec2 p) const {
    return p.x >= topLeft.x && p.y >= topLeft.y && p.x < topLeft.x + size.x &&
           p.y < topLeft.y + size.y;
  }
  constexpr bool operator==(const PixelRect&) const = default;
};

// What happened at the window since the last frame.
struct InputEvent {
  enum class Kind {
    PointerDown,
    PointerUp,
    PointerMove,
    BackDown,  // the back key: Escape, Backspace, the Android back key, the pad's B
    BackUp,
    KeyDown,  // any other key the game knows, also a gamepad button mapped onto a key
    KeyUp,
    FocusLost,
    FocusGained,
    Quit,
    Resized,
    Redraw  // the backend asks for the next frame to be drawn (a screenshot is waiting)
  };
  Kind kind;
  Vec2 position;                               // pixels, for pointer events
  PointerButton button = PointerButton::Left;  // for pointer presses and releases
  Key key = Key::None;                         // for key events (Key::Back for the back key)
  Modifiers modifiers = Modifiers::None;       // held with a key or a press
  bool repeat = false;                         // a held key repeating
};

// The part of the engine that differs between a real window and none: pixels, text, sound,
// input, the clock and the system. The SDL backend draws into a window; the headless backend
// keeps a record for tests.
class Backend {
 public:
  virtual ~Backend() = default;

  // ---- Screen ---------------------------------------------------------------
  // The drawable size in physical pixels.
  virtual Vec2 ScreenSize() const = 0;
  // Dots per inch of the screen, or a sensible guess when the platform cannot tell.
  virtual float Dpi() const = 0;

  // ---- Drawing ----------------------------------------------------------------
  // Starts a frame: the whole window is cleared to `clear`, and the frame's pictures and text
  // show only inside `view` (outside it the window keeps the clear colour); an empty view clips
  // nothing.
  virtual void BeginFrame(Color clear, PixelRect view) = 0;
  virtual void DrawImage(const ImageDraw& image) = 0;
  virtual void DrawText(const TextDraw& text) = 0;
  virtual void EndFrame() = 0;
  // The width and line height, in pixels, of one line of text at a pixel size.
  virtual Vec2 MeasureText(const std::string& text, float pixelSize) = 0;

  // ---- Input and time -----------------------------------------------------------
  // A wait with no end: PollEvents returns only once something happens (an event, a Wake).
  static constexpr double kWaitForever = std::numeric_limits<double>::infinity();
  // Collects what happened since the last call; waits up to `waitSeconds` for something when
  // the game has nothing to animate (0: do not wait; kWaitForever: until something comes).
  virtual std::vector<InputEvent> PollEvents(double waitSeconds) = 0;
  // Ends a wait in PollEvents early, so that work posted to the main thread runs; safe to call
  // from any thread. A backend that never waits needs nothing here.
  virtual void Wake() {}
  // Seconds since some fixed moment, for frame times.
  virtual double Seconds() const = 0;
  // The wall clock.
  virtual std::chrono::system_clock::time_point Now() const = 0;

  // ---- Sound --------------------------------------------------------------------
  // Prepares a WAV file for playing; returns a clip handle, or -1 when sound is off.
  virtual int LoadClip(const std::vector<std::uint8_t>& wav) = 0;
  // Plays a clip on a channel (a source), from its start; `loop` repeats it.
  virtual void PlayClip(int channel, int clip, bool loop) = 0;
  virtual void StopChannel(int channel) = 0;
  virtual void MuteChannel(int channel, bool muted) = 0;

  // ---- System -------------------------------------------------------------------
  // The system language, as the string table names languages ("English", "Russian", ...).
  virtual std::string SystemLanguage() const = 0;
  // The system's country as an upper-case ISO 3166 code ("NO", "US"); empty when the system
  // names none.
  virtual std::string SystemCountry() const = 0;
  // Opens an address with the system (a browser, a mail program).
  virtual void OpenUrl(const std::string& url) = 0;
  // True when a mailto: address opens a mail program here; where it does not, a share only
  // goes to the clipboard.
  virtual bool CanOpenMail() const = 0;
  // Puts text on the clipboard.
  virtual void SetClipboardText(const std::string& text) = 0;
};

// The language names the string table knows, from an ISO 639 language code and an ISO 3166
// country code ("uk" -> "Ukrainian", "pt" + "BR" -> "Brazilian", unknown -> the code itself).
std::string LanguageName(const std::string& languageCode, const std::string& countryCode);

}  // namespace sparkhollow::platform
