#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sparkhollow {

// Dates as the store and the daily puzzle write them, in the player's local time: "YYYY-MM-DD"
// and "YYYY-MM-DDTHH:MM:SS".

std::string FormatDate(std::chrono::local_days day);
std::string FormatDateTime(std::chrono::local_seconds moment);

// A stored date (the date part of a date-and-time text too); nothing when it cannot be read.
std::optional<std::chrono::local_days> ParseDate(std::string_view text);

// A stored date and time; nothing when it cannot be read.
std::optional<std::chrono::local_seconds> ParseDateTime(std::string_view text);

// A length of play as the player reads it: "0:07", "1:42", "1:02:03" (nothing below 0).
std::string FormatDuration(int seconds);

}  // namespace sparkhollow
