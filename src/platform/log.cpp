#include "platform/log.h"

#include <cstdio>

namespace sparkhollow::platform {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

void StderrLog::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  const std::string_view name = LogLevelName(level);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(text.size()), text.data());
}

void MemoryLog::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<MemoryLog::Line> MemoryLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool MemoryLog::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void MemoryLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace sparkhollow::platform
