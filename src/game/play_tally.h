#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace sparkhollow::game {

// The turns and the time of the play in progress: every paid turn counts, and the clock runs
// only while the window is in front and the level is unsolved. Kept with the set's saved game,
// so a restored game goes on counting.
class PlayTally {
 public:
  using Clock = std::chrono::system_clock;

  int turns = 0;  // turns paid for since the play began
  int hints = 0;  // pieces a hint opened in the play

  // Starts counting at `now` from the turns, hints and seconds of a restored play (or none).
  void Start(Clock::time_point now, int turnsSoFar = 0, int hintsSoFar = 0,
             double secondsSoFar = 0);

  // Stops the clock (the window went to the background, or the level is solved); a stopped
  // clock stays stopped.
  void Pause(Clock::time_point now);

  // Runs the clock again from `now`.
  void Resume(Clock::time_point now);

  // The seconds played until `now`. A clock set back counts nothing for that stretch.
  double Seconds(Clock::time_point now) const;

  // The stored text of the play: "turns seconds hints", whole seconds.
  std::string Format(Clock::time_point now) const;

  // Reads a stored play back into `Start`'s values; nothing when the text does not fit.
  struct Stored {
    int turns = 0;
    int seconds = 0;
    int hints = 0;
  };
  static std::optional<Stored> Parse(std::string_view text);

 private:
  double counted_ = 0;  // the seconds of the stretches already ended
  bool running_ = false;
  Clock::time_point since_{};
};

// Stores a solved play of level `levelId`: the level's best turns and best time only ever
// improve, the in-par mark is set when the play took no more turns than the proven fewest of its
// own scramble (and no hint turned a piece for it), and "level turns fewest seconds" joins the
// recent plays, the oldest dropped past 30 ("-" for a fewest that is not known).
void RecordPlay(platform::PreferenceStore& store, platform::Log& log, std::string_view levelId,
                int turns, std::optional<int> fewest, int seconds, bool hinted);

// Adds "level turns fewest seconds" to the recent plays alone, the oldest dropped past 30: a
// board the game made itself keeps no records of its own.
void AppendRecentPlay(platform::PreferenceStore& store, platform::Log& log,
                      std::string_view levelId, int turns, std::optional<int> fewest, int seconds);

// What a solved play took, as the completion shows it: the fewest only when it is proven.
struct SolvedPlay {
  int turns = 0;
  std::optional<int> fewest;
  int seconds = 0;
};

// How many solved plays the recent plays keep.
inline constexpr int kRecentPlays = 30;

}  // namespace sparkhollow::game
