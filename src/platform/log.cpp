/*
 * Escapes outside text for log lines and provides two sinks for them. Quoted walks its input one
 * character at a time: ASCII goes through a switch, and the rest is decoded by Utf8Sequence, then
 * copied, or escaped when it is malformed or invisible. Write does not escape anything itself, so
 * callers must pass outside text through Quoted first. Both sinks hold their own mutex during each
 * access, so threads can share one.
 */
#include "platform/log.h"

#include <cstdint>
#include <cstdio>

namespace sparkhollow::platform {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Always two digits, high half first: the escape byte 0x1b becomes \x1b.
void AppendByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

// Writes exactly four digits, enough for codes up to 0xffff; the codes IsInvisibleControl picks
// out go no higher than 0xfeff.
void AppendCodePoint(std::string& out, std::uint32_t code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xf];
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point, or 0
// for a byte that starts none (a stray continuation, an overlong form, a surrogate, a cut end).
std::size_t Utf8Sequence(std::string_view text, std::uint32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Needs at least one byte of text; Quoted calls it only while some is left.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // 0xc0 and 0xc1 could only start overlong two-byte forms, so leaving them out here means the
  // later overlong test needs no case for length 2.
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which would otherwise read past the end of a cut sequence.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: e2 80 8b goes from 0x2 to 0x80 to 0x200b. On a return
    // of 0 the code may be half built and must not be used.
    code = (code << 6) | (byte(i) & 0x3f);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  if (overlong || surrogate || code > 0x10ffff) return 0;
  return length;
}

// C1 controls, and the marks that reorder or hide the text after them.
bool IsInvisibleControl(std::uint32_t code) {
  // Besides C1 these are zero-width characters and direction marks, embeddings and overrides,
  // isolates, the line and paragraph separators, and the byte order mark.
  return (code >= 0x80 && code <= 0x9f) || (code >= 0x200b && code <= 0x200f) ||
         (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x2028 || code == 0x2029 || code == 0xfeff;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7f) {
            AppendByte(out, c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    std::uint32_t code = 0;
    const std::size_t length = Utf8Sequence(text.substr(i), code);
    if (length == 0) {
      // Skips just the one bad byte, so decoding picks up again at the next: e2 followed by "A"
      // gives \xe2A, and the A is not lost.
      AppendByte(out, c);
      ++i;
    } else if (IsInvisibleControl(code)) {
      AppendCodePoint(out, code);
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
  return out;
}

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
  // A string_view need not end in a zero byte, so the precision tells fprintf where to stop.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(text.size()), text.data());
}

void MemoryLog::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<MemoryLog::Line> MemoryLog::Lines() const {
  // Copies under the lock, so the caller can go through the result while other threads keep
  // writing.
  std::lock_guard lock(mutex_);
  return lines_;
}

bool MemoryLog::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const Line& line : lines_) {
    // An empty fragment matches any line, but gives false when nothing has been logged.
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void MemoryLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace sparkhollow::platform
