#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sparkhollow::platform {

// How serious a log line is; diagnostics the game writes by fixed text are Debug.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The name of a level as it is printed in front of a line ("debug", "info", ...).
std::string_view LogLevelName(LogLevel level);

// A sink for diagnostic lines. Fixed texts are written exactly as given, with no decoration.
class Log {
 public:
  virtual ~Log() = default;

  // Writes one line at the given level; safe to call from any thread.
  virtual void Write(LogLevel level, std::string_view text) = 0;

  void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
};

// Outside text (a file name, a language, a country code, a settings key) as it goes into a log
// line: in double quotes, with quotes, backslashes, control characters, bytes that are not UTF-8
// and the characters that turn text around escaped, so it can neither end the line, nor colour
// the terminal, nor be mistaken for the text around it.
std::string Quoted(std::string_view text);

// Writes every line to standard error as "level: text".
class StderrLog final : public Log {
 public:
  void Write(LogLevel level, std::string_view text) override;

 private:
  std::mutex mutex_;
};

// Keeps every line in memory so tests (and the in-game diagnostics) can read them back.
class MemoryLog final : public Log {
 public:
  // One recorded line.
  struct Line {
    LogLevel level;
    std::string text;
  };

  void Write(LogLevel level, std::string_view text) override;

  // A copy of every line written so far, oldest first.
  std::vector<Line> Lines() const;

  // True when some line's text contains `fragment`.
  bool Contains(std::string_view fragment) const;

  // Forgets every line.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace sparkhollow::platform
