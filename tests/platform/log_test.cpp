/*
 * Checks Quoted against a table of outside texts. Printable text and well-formed letters pass
 * through inside double quotes, while control characters, malformed UTF-8 and direction marks come
 * out as visible escapes.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>

namespace sparkhollow::platform {
namespace {

TEST(Quoted, OutsideTextCannotBreakOrColourALogLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"a plain name", "settings.json", R"("settings.json")"},
      {"a name in Cyrillic", "\xd1\x80\xd1\x83\xd1\x81", "\"\xd1\x80\xd1\x83\xd1\x81\""},
      {"quotes and backslashes", R"(a"b\c)", R"("a\"b\\c")"},
      {"line breaks that would forge a line", "x\nerror: fake\r", R"("x\nerror: fake\r")"},
      {"a tab", "a\tb", R"("a\tb")"},
      {"a terminal colour", "\x1b[31mred", R"("\x1b[31mred")"},
      {"a NUL and a DEL", std::string("a\0b\x7f", 4), R"("a\x00b\x7f")"},
      {"bytes that are not UTF-8", "\xff\xc3", R"("\xff\xc3")"},
      {"an overlong slash", "\xc0\xaf", R"("\xc0\xaf")"},
      {"a surrogate", "\xed\xa0\x80", R"("\xed\xa0\x80")"},
      {"a C1 control",
       "\xc2\x9b"
       "31m",
       R"("\u009b31m")"},
      {"a right-to-left override",
       "txt\xe2\x80\xae"
       "exe",
       R"("txt\u202eexe")"},
      {"nothing", "", R"("")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace sparkhollow::platform
