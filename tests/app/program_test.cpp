// The program as a player or a script starts it: what stops it is said on standard error, with
// what to do about it, and the exit code is not 0; what only limits it is a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sparkhollow {
namespace {

namespace fs = std::filesystem;

// What one run left behind. The exit code stays -1 when the shell could not be started or its
// closing line never came, and since no test expects -1, such a run fails instead of passing
// unnoticed.
struct Outcome {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs the program (or another one) through the shell with `environment` (env(1)'s words:
// unsets first) and `args`; a program still running after 20 seconds is stopped (exit code 124).
Outcome RunProgram(const std::string& environment, const std::string& args,
                   const std::string& program = SPARKHOLLOW_PROGRAM) {
  // env reads options only up to its first NAME=value word, so the unsets in `environment` have to
  // stand before its assignments, and the audio driver follows them. The shell splits and unquotes
  // all of this, so a caller must escape what should reach the program as it is. The echo hands
  // over the exit code as text, after everything the program wrote.
  const std::string command = "env -u WAYLAND_DISPLAY " + environment +
                              " SDL_AUDIODRIVER=dummy timeout 20 " + program + " " + args +
                              " 2>&1; echo \"exit $?\"";
  // The deleter closes the pipe on every way out of the function and waits for the shell to end;
  // it is not called for a null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  Outcome outcome;
  if (!pipe) return outcome;
  std::array<char, 512> buffer{};
  // A line longer than the buffer arrives in pieces of up to 511 characters, which appending joins
  // again.
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
    outcome.output += buffer.data();
  // The search runs from the end because the program may print "exit " itself; the last one is the
  // echo's. For "...\nexit 2\n" the number is read from "2\n", giving 2, and the erase leaves only
  // the program's own words.
  const std::size_t last = outcome.output.rfind("exit ");
  if (last != std::string::npos) {
    outcome.exitCode = std::stoi(outcome.output.substr(last + 5));
    outcome.output.erase(last);
  }
  return outcome;
}

// Gives each test a folder named after it, so tests running side by side share neither progress
// nor pictures. The folder stays after the test, until the next run of the same test clears it.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = fs::path(::testing::TempDir()) / ("program-" + test);
    // Leftovers would mislead the tests: an old shot.png would satisfy a check that a picture was
    // drawn, and mkfifo fails on a name that already exists.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // Options for a quick run that keeps its progress in the test's folder.
  std::string Store() const { return "--software --store " + (folder / "progress.db").string(); }
  // SDL drawing into memory, as asked for by a script.
  static constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen";

  fs::path folder;
};

// Runs the program once for each way it can be stopped, and checks both the exit code and the
// words that explain it. A refused --level ends with 2, the other causes with 1.
TEST_F(ProgramTest, WhatStopsTheProgramIsSaidAndEndsItWithAnError) {
  const std::string shot = (folder / "shot.png").string();
  // Settings nobody writes to (opening it would wait for ever), and one with a number too large.
  const fs::path pipe = folder / "settings-pipe.json";
  // Should the program open the pipe after all, it would hang until the 20-second limit, and the
  // exit code 124 would fail the case.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path huge = folder / "huge.json";
  // The exponent is far beyond what a double holds. On the second line the number's first digit is
  // the 31st character, which is the column the message has to name.
  std::ofstream(huge) << "{\n  \"ads\": {\"loadDelaySeconds\": 1e99999}\n}\n";
  struct Case {
    const char* what;
    std::string environment;
    std::string args;
    int exitCode;
    std::vector<std::string> said;
  };
  // The display case also relies on RunProgram taking WAYLAND_DISPLAY away, as any display left
  // over would let a window open. The case of no date has a month 13 and a day 41.
  const Case cases[] = {
      {"no display for a window",
       "-u DISPLAY -u SDL_VIDEODRIVER",
       Store(),
       1,
       {"needs a display", "SDL_VIDEODRIVER=offscreen", "--screenshot"}},
      {"an assets folder that is not there",
       std::string(kOffscreen) + " SPARKHOLLOW_ASSETS=" + (folder / "no-assets").string(),
       Store() + " --screenshot " + shot,
       1,
       {(folder / "no-assets").string(), "SPARKHOLLOW_ASSETS", "art/"}},
      {"a screenshot that cannot be written",
       kOffscreen,
       Store() + " --screenshot " + (folder / "no-folder" / "shot.png").string(),
       1,
       {"Cannot save a screenshot", (folder / "no-folder" / "shot.png").string()}},
      {"a level set that does not exist",
       kOffscreen,
       Store() + " --level 99-99",
       2,
       {"no level set 99", "1 to 13"}},
      {"a level beyond its set",
       kOffscreen,
       Store() + " --level 2-151",
       2,
       {"set 2 (Normal) has levels 1 to 150"}},
      {"a level number 0 outside the tutorial",
       kOffscreen,
       Store() + " --level 3-0",
       2,
       {"set 3 (Hard) has levels 1 to 150"}},
      {"no level at all", kOffscreen, Store() + " --level 2_15", 2, {"for example 2-15"}},
      {"a made board of no set", kOffscreen, Store() + " --level E14-1", 2, {"not a level"}},
      {"a daily board of another set than its day's",
       kOffscreen,
       Store() + " --level D13-20261221",
       2,
       {"not the daily puzzle of 2026-12-21, which is D"}},
      {"a daily board of a day not yet come",
       kOffscreen,
       Store() + " --level D2-29991231",
       2,
       {"is not out yet"}},
      {"a daily board of no date",
       kOffscreen,
       Store() + " --level D2-20261341",
       2,
       {"must be a date"}},
      {"settings that are a pipe",
       kOffscreen,
       Store() + " --frames 3 --settings " + pipe.string(),
       1,
       {"\"" + pipe.string() + "\"", "not a regular file"}},
      {"settings with a number too large",
       kOffscreen,
       Store() + " --frames 3 --settings " + huge.string(),
       1,
       {"\"" + huge.string() + "\"", "line 2, column 31", "number too large"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunProgram(c.environment, c.args);
    // An expectation, not an assertion, so one failing case does not keep the later ones from
    // running; the trace above names the case.
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    for (const std::string& words : c.said) {
      EXPECT_NE(outcome.output.find(words), std::string::npos)
          << "\"" << words << "\" missing from:\n"
          << outcome.output;
    }
  }
  // Only the case without assets was given this path, so a file here could come from no other run.
  EXPECT_FALSE(fs::exists(shot)) << "nothing is drawn without the assets";
}

TEST_F(ProgramTest, ScriptsDrawWithoutADisplay) {
  struct Case {
    const char* what;
    std::string environment;
    std::string args;
  };
  const std::string shot = (folder / "shot.png").string();
  const Case cases[] = {
      {"a screenshot in memory, asked for", kOffscreen,
       Store() + " --level 1-0 --screenshot " + shot},
      {"a measured run in memory, asked for", kOffscreen, Store() + " --frames 3"},
      {"a board the game makes, in memory", kOffscreen,
       Store() + " --level E9-42 --screenshot " + shot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two cases save to the same path; without this the later one would pass on the earlier one's
    // picture.
    fs::remove(shot);
    const Outcome outcome = RunProgram(c.environment, c.args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    if (c.args.find("--screenshot") != std::string::npos) {
      EXPECT_TRUE(fs::exists(shot));
    }
  }
}

TEST_F(ProgramTest, AMissingProgressFolderIsNamedAndThePlayerIsTold) {
  // A file where the data folder would be: its folders cannot be made.
  const fs::path notAFolder = folder / "data";
  // A regular file blocks folders below it even for root, whom missing write permission would not
  // stop.
  std::ofstream(notAFolder) << "";
  // No --store here, unlike the other runs of the game, so the program has to find a place for its
  // progress from XDG_DATA_HOME.
  const Outcome outcome =
      RunProgram(std::string(kOffscreen) + " XDG_DATA_HOME=" + notAFolder.string(),
                 "--software --screenshot " + (folder / "shot.png").string());
  EXPECT_EQ(outcome.exitCode, 0) << "the game plays on without keeping progress";
  EXPECT_NE(outcome.output.find("No folder for saved progress"), std::string::npos)
      << outcome.output;
  // The message must give the whole path that was tried, not just the part that is in the way.
  EXPECT_NE(outcome.output.find((notAFolder / "Sparkhollow" / "Sparkhollow").string()),
            std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("--store"), std::string::npos) << outcome.output;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    EXPECT_EQ(entry.path().string().find(".events.jsonl"), std::string::npos)
        << "no events are written without a folder for the progress: " << entry.path();
  }
}

TEST_F(ProgramTest, ALaunchIsLoggedBesideTheProgressWithTheDeviceItRunsOn) {
  const Outcome outcome = RunProgram(kOffscreen, Store() + " --frames 3");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
  std::ifstream in(folder / "progress.events.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // An assertion, because the lines below index the first two entries and would read past the end
  // of a shorter log.
  ASSERT_GE(lines.size(), 2u);
  // rfind with position 0 matches only at the start of the line. The expected text stops where the
  // time begins, since that differs from run to run.
  EXPECT_EQ(lines[0].rfind(R"({"name":"ActivateApp","time":")", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(R"({"name":"DeviceInfo","time":")", 0), 0u) << lines[1];
  // The kernel and distribution values are left open because they depend on the machine; the
  // driver comes from kOffscreen and the renderer from the --software in Store().
  for (const char* field : {R"("kernel":"Linux )", R"("distribution":")",
                            R"("videoDriver":"offscreen")", R"("renderer":"software")"}) {
    EXPECT_NE(lines[1].find(field), std::string::npos) << field << " in " << lines[1];
  }
}

TEST_F(ProgramTest, AnUnknownLanguageIsNamedAndTheGamePlaysInTheSystemsLanguage) {
  // The empty LC_ALL counts as unset, so a value from the test runner's environment cannot outrank
  // LANG. The quote in the language is escaped once for C++ and once for the shell: the program
  // receives Kli"ngon, and its message escapes the quote again.
  const Outcome outcome = RunProgram(std::string(kOffscreen) + " LANG=uk_UA.UTF-8 LC_ALL=",
                                     Store() + " --frames 3 --lang Kli\\\"ngon");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  EXPECT_NE(outcome.output.find(R"(--lang "Kli\"ngon" is not a language of the game)"),
            std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("English, Russian, Ukrainian, Polish, Spanish, Portuguese or "
                                "Brazilian"),
            std::string::npos)
      << outcome.output;
  EXPECT_NE(outcome.output.find("playing in the system's language, Ukrainian"), std::string::npos)
      << outcome.output;
}

// A player or a packager asks either program what it is and how to use it.
TEST_F(ProgramTest, BothProgramsSayTheirVersionAndTheirOptions) {
  struct Case {
    const char* program;
    const char* args;
    std::vector<std::string> said;
  };
  // The newline after the version pins its end, so a longer version that merely starts the same
  // does not match.
  const Case cases[] = {
      {SPARKHOLLOW_PROGRAM, "--version", {"sparkhollow " SPARKHOLLOW_VERSION "\n", "assets: "}},
      {SPARKHOLLOW_PROGRAM, "--help", {"usage: sparkhollow", "--level ID", "--version", "--help"}},
      {SPARKHOLLOW_LEVELS_TOOL, "--version", {"sparkhollow-levels " SPARKHOLLOW_VERSION "\n"}},
      {SPARKHOLLOW_LEVELS_TOOL, "--help", {"usage: sparkhollow-levels", "check", "--version"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    const Outcome outcome = RunProgram(kOffscreen, c.args, c.program);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    for (const std::string& words : c.said) {
      EXPECT_NE(outcome.output.find(words), std::string::npos)
          << "\"" << words << "\" missing from:\n"
          << outcome.output;
    }
  }
}

// `cmake --install` into a prefix of its own: the game there reads the assets installed beside it
// (not the source tree's) and draws a level with them; SPARKHOLLOW_ASSETS still comes first.
TEST_F(ProgramTest, TheInstalledGameFindsTheAssetsInstalledBesideIt) {
  const fs::path prefix = folder / "prefix";
  // --prefix replaces the install folder chosen when the build was configured, so the test writes
  // only below its own folder. If the install fails there is nothing to run, hence the assertion.
  ASSERT_EQ(
      std::system(("\"" SPARKHOLLOW_CMAKE "\" --install \"" SPARKHOLLOW_BUILD_DIR "\" --prefix \"" +
                   prefix.string() + "\" >/dev/null")
                      .c_str()),
      0);
  const std::string installed = (prefix / "bin" / "sparkhollow").string();
  const fs::path data = prefix / "share" / "sparkhollow";
  const std::string shot = (folder / "shot.png").string();
  // Started by its name alone, as a desktop starts it, from a folder that is not its own.
  const std::string onThePath =
      "-u SPARKHOLLOW_ASSETS PATH=" + (prefix / "bin").string() + ":/usr/bin:/bin";
  struct Case {
    const char* what;
    std::string environment;
    std::string program;
    std::string args;
    std::string said;
  };
  // SPARKHOLLOW_ASSETS is unset wherever the installed data is expected, because an inherited
  // value would win. The PATH for the start by name keeps /usr/bin and /bin, where env still has
  // to find timeout.
  const Case cases[] = {
      {"its own data folder", "-u SPARKHOLLOW_ASSETS", installed, "--version",
       "assets: " + data.string()},
      {"started by name", onThePath, "sparkhollow", "--version", "assets: " + data.string()},
      {"the folder SPARKHOLLOW_ASSETS names", "SPARKHOLLOW_ASSETS=" SPARKHOLLOW_SOURCE_ASSETS,
       installed, "--version", "assets: " SPARKHOLLOW_SOURCE_ASSETS},
      {"a level drawn from its own data", "-u SPARKHOLLOW_ASSETS", installed,
       Store() + " --level 3-5 --screenshot " + shot, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // kOffscreen comes last because it is an assignment: put first, it would make env take a
    // following -u for the command to run.
    const Outcome outcome = RunProgram(c.environment + " " + kOffscreen, c.args, c.program);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find(c.said), std::string::npos) << outcome.output;
  }
  // Only the last case asks for a screenshot, so this picture was drawn from the installed data.
  EXPECT_TRUE(fs::exists(shot));
  // exists() follows symbolic links, so a link whose target was not installed counts as missing.
  EXPECT_TRUE(fs::exists(data / "fonts" / "DejaVuSans.ttf")) << "the font's link leads nowhere";
}

}  // namespace
}  // namespace sparkhollow
