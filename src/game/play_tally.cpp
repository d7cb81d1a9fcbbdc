/*
 * Counts the turns, hints and seconds of one play, turns them into a short stored text and back,
 * and writes finished plays to the preference store. The clock is a sum of ended stretches plus
 * the one now running, so reading it changes nothing. RecordPlay updates the level's records and
 * then hands the play to AppendRecentPlay, which rewrites the whole recent list as one text.
 */
#include "game/play_tally.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "state/preference_keys.h"

namespace sparkhollow::game {
namespace {

std::optional<int> ParseCount(std::string_view token) {
  int value = 0;
  const char* last = token.data() + token.size();
  const auto [end, ec] = std::from_chars(token.data(), last, value);
  // from_chars takes a minus sign and stops at the first non-digit, so "-3" and "12x" need their
  // own checks; a number too large for int comes back in ec.
  if (token.empty() || ec != std::errc() || end != last || value < 0) return std::nullopt;
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no separator left, end becomes the text's size, which puts start past it and ends the
    // loop. Empty pieces are kept: "7  1" gives three.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

void PlayTally::Start(Clock::time_point now, int turnsSoFar, int hintsSoFar, double secondsSoFar) {
  turns = turnsSoFar;
  hints = hintsSoFar;
  counted_ = secondsSoFar;
  running_ = true;
  since_ = now;
}

void PlayTally::Pause(Clock::time_point now) {
  if (!running_) return;
  // Must come before running_ is cleared, since Seconds leaves out the open stretch once the clock
  // is stopped.
  counted_ = Seconds(now);
  running_ = false;
}

void PlayTally::Resume(Clock::time_point now) {
  // Moving since_ on a running clock would lose the stretch under way.
  if (running_) return;
  running_ = true;
  since_ = now;
}

double PlayTally::Seconds(Clock::time_point now) const {
  if (!running_) return counted_;
  const double stretch = std::chrono::duration<double>(now - since_).count();
  return counted_ + std::max(0.0, stretch);
}

std::string PlayTally::Format(Clock::time_point now) const {
  const auto seconds = static_cast<long long>(std::floor(Seconds(now)));
  return std::to_string(turns) + " " + std::to_string(seconds) + " " + std::to_string(hints);
}

std::optional<PlayTally::Stored> PlayTally::Parse(std::string_view text) {
  const std::vector<std::string_view> tokens = Split(text, ' ');
  if (tokens.size() != 3) return std::nullopt;
  const std::optional<int> turns = ParseCount(tokens[0]);
  const std::optional<int> seconds = ParseCount(tokens[1]);
  const std::optional<int> hints = ParseCount(tokens[2]);
  if (!turns || !seconds || !hints) return std::nullopt;
  // The text's order differs from Start's parameters: "7 95 1" is 7 turns, 95 seconds and 1 hint.
  return Stored{*turns, *seconds, *hints};
}

void RecordPlay(platform::PreferenceStore& store, platform::Log& log, std::string_view levelId,
                int turns, std::optional<int> fewest, int seconds, bool hinted) {
  const state::FamilyIntKey bestTurns = state::Keys::BestTurns(levelId);
  // The first play is stored whatever Get would return for an absent key.
  if (!state::Has(store, bestTurns) || turns < state::Get(store, bestTurns, log))
    state::Set(store, bestTurns, turns);
  const state::FamilyIntKey bestTime = state::Keys::BestTime(levelId);
  if (!state::Has(store, bestTime) || seconds < state::Get(store, bestTime, log))
    state::Set(store, bestTime, seconds);
  if (fewest && turns <= *fewest && !hinted) state::Set(store, state::Keys::InPar(levelId));
  AppendRecentPlay(store, log, levelId, turns, fewest, seconds);
}

void AppendRecentPlay(platform::PreferenceStore& store, platform::Log& log,
                      std::string_view levelId, int turns, std::optional<int> fewest, int seconds) {
  std::vector<std::string_view> lines;
  const std::string recent = state::Get(store, state::Keys::RecentPlays, log);
  for (const std::string_view line : Split(recent, '\n')) {
    if (!line.empty()) lines.push_back(line);
  }
  const std::string played = std::string(levelId) + " " + std::to_string(turns) + " " +
                             (fewest ? std::to_string(*fewest) : "-") + " " +
                             std::to_string(seconds);
  // The views in lines point into recent and played, so both must outlive the joining below.
  lines.push_back(played);
  // With 30 stored plays the new one makes 31, so drop is 1 and the oldest line is skipped.
  const std::size_t drop =
      lines.size() > static_cast<std::size_t>(kRecentPlays) ? lines.size() - kRecentPlays : 0;
  std::string text;
  for (std::size_t i = drop; i < lines.size(); ++i) {
    text.append(lines[i]).append("\n");
  }
  state::Set(store, state::Keys::RecentPlays, text);
}

}  // namespace sparkhollow::game
