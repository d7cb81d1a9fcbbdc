/*
 * Checks how product settings are read from JSON, layered over the built-in defaults, and
 * described again as text. Texts go through LoadText or ApplyText and files through Load, with a
 * MemoryLog collecting what is reported. Unknown keys leave a warning and loading goes on, whereas
 * malformed JSON, wrong types and unusable files end in a SettingsError. The helpers turn both
 * outcomes into strings, so the tests can look for the file name, the position and the key. The
 * last part makes sure that a credential put into a file shows up in neither.
 */
#include "platform/settings/product_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ends_within.h"
#include "platform/log.h"

namespace sparkhollow::platform {
namespace {

namespace fs = std::filesystem;

const fs::path ShippedFile = fs::path(SPARKHOLLOW_ASSETS_DIR) / "settings.json";

std::string ReadAll(const fs::path& file) {
  // Binary mode keeps the bytes as they are in the file, with no translation of line ends.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every line at warning level or above, so a test can say "no complaint" or look for one.
std::vector<std::string> Complaints(const MemoryLog& log) {
  std::vector<std::string> out;
  for (const MemoryLog::Line& line : log.Lines()) {
    // The comparison relies on the log levels being declared in rising order of severity.
    if (line.level >= LogLevel::Warning) out.push_back(line.text);
  }
  return out;
}

std::string AllLines(const MemoryLog& log) {
  std::string out;
  for (const MemoryLog::Line& line : log.Lines()) out += line.text + "\n";
  return out;
}

// The message of the SettingsError that `apply` throws, or a note that it threw none.
template <typename Apply>
std::string ErrorOf(Apply&& apply) {
  try {
    apply();
  } catch (const SettingsError& error) {
    // Only SettingsError is caught. An exception of another type leaves the helper and fails the
    // test by itself.
    return error.what();
  }
  // This note holds none of the file names, positions or keys the tests search for, so a missing
  // error fails their checks and shows up in the message.
  return "(no SettingsError)";
}

class ProductSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X characters in place, so it needs a string it
    // can change, and the path is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "sparkhollow-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path WriteFile(const std::string& name, const std::string& text) {
    const fs::path file = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test loads the file. Writing the same name again replaces the old content.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path dir_;
  MemoryLog log_;
};

// ---------------------------------------------------------------------------------------------
// The shipped file

TEST_F(ProductSettingsTest, ShippedFileLoadsCleanAndEqualsTheBuiltInDefaults) {
  const ProductSettings settings = ProductSettings::Load(ShippedFile, log_);

  EXPECT_TRUE(Complaints(log_).empty()) << AllLines(log_);
  // The shipped file and the code defaults must say the same, so a changed default has to be
  // changed in both places.
  EXPECT_EQ(settings, ProductSettings{}) << settings.Describe();
  EXPECT_EQ(settings.Ads.Provider, AdProvider::House);
  EXPECT_EQ(settings.GameServices.Ids.leaderboard_energy, "leaderboard_energy");
}

TEST_F(ProductSettingsTest, ShippedFileSpellsOutEverySetting) {
  // A product owner edits the shipped file, so no setting may hide behind its code default.
  const std::string shipped = ReadAll(ShippedFile);
  std::istringstream lines(ProductSettings{}.Describe());
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Each described line has the form "path = value". For "ads.provider = house" the path is
    // "ads.provider" and the key is "provider", which the shipped text must hold in quotes before
    // a colon.
    const std::string path = line.substr(0, line.find(" = "));
    const std::string key = path.substr(path.rfind('.') + 1);
    EXPECT_NE(shipped.find("\"" + key + "\":"), std::string::npos) << path;
  }
  // Were Describe to return nothing, the loop would check nothing and pass, so a minimum number of
  // settings is asked for as well.
  EXPECT_GT(count, 30);
}

// ---------------------------------------------------------------------------------------------
// Missing and unknown keys

TEST_F(ProductSettingsTest, MissingKeysKeepTheirDefaultsSilently) {
  EXPECT_EQ(ProductSettings::LoadText("{}", "empty.json", log_), ProductSettings{});

  const ProductSettings partial = ProductSettings::LoadText(
      R"({"ads": {"bannerUnitId": "banner-7"}, "gameServices": {"ids": {}}})", "partial.json",
      log_);
  // An empty "ids" group counts as no change: the expected value differs from the defaults in the
  // banner id alone.
  ProductSettings expected;
  expected.Ads.BannerUnitId = "banner-7";
  EXPECT_EQ(partial, expected);
  EXPECT_TRUE(Complaints(log_).empty()) << AllLines(log_);
}

TEST_F(ProductSettingsTest, UnknownKeysWarnWithTheirPathAndAreIgnored) {
  struct Case {
    const char* json;
    const char* path;
  };
  // Key names are compared with their case, so "bannerUnitID" is unknown. A key with a dot in it
  // is one unknown name and not a path into a group. Below an unknown group nothing more is
  // reported, so "store.links" gets one warning and its "rate" none.
  const Case cases[] = {
      {R"({"add": {"bannerUnitId": "x"}})", "add"},
      {R"({"ads": {"bannerUnitID": "x", "rewardedUnitId": "kept"}})", "ads.bannerUnitID"},
      {R"({"gameServices": {"ids": {"achievement_genius": "x"}}})",
       "gameServices.ids.achievement_genius"},
      {R"({"ads.bannerUnitId": "x"})", "ads.bannerUnitId"},
      {R"({"store": {"packageId": "p", "links": {"rate": "x"}}})", "store.links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log_.Clear();
    const ProductSettings settings = ProductSettings::LoadText(c.json, "owner.json", log_);

    const std::vector<std::string> complaints = Complaints(log_);
    ASSERT_EQ(complaints.size(), 1u) << AllLines(log_);
    EXPECT_NE(complaints[0].find(std::string("\"") + c.path + "\""), std::string::npos)
        << complaints[0];
    EXPECT_NE(complaints[0].find("owner.json"), std::string::npos) << complaints[0];
    // In the cases that try to set the banner id under a wrong name, the value must not slip
    // through to the real setting.
    EXPECT_EQ(settings.Ads.BannerUnitId, ProductSettings{}.Ads.BannerUnitId);
  }
  // A known key next to an unknown one still applies.
  EXPECT_EQ(ProductSettings::LoadText(cases[1].json, "owner.json", log_).Ads.RewardedUnitId,
            "kept");
}

// ---------------------------------------------------------------------------------------------
// Faults

TEST_F(ProductSettingsTest, MalformedJsonNamesTheFileLineAndColumn) {
  struct Case {
    const char* name;
    const char* json;
    int line;
    int column;
  };
  // The position is where reading could not go on. In {"ads": tru} that is the closing brace at
  // column 12, and the cut-short text of 10 characters fails at column 11, one past its end. The
  // trailing comma is noticed at the brace on the next line.
  const Case cases[] = {
      {"trailing comma", "{\n  \"ads\": {\n    \"bannerUnitId\": \"x\",\n  }\n}", 4, 3},
      {"bad literal", "{\"ads\": tru}", 1, 12},
      {"raw line break in a text", "{\n  \"pages\": {\"partners\": \"https://\nexample\"}}", 2, 34},
      {"cut short", "{\"ads\": {}", 1, 11},
      {"empty", "", 1, 1},
      {"two values", "{}\n{}", 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message =
        ErrorOf([&] { ProductSettings::LoadText(c.json, "broken.json", log_); });
    EXPECT_NE(message.find("\"broken.json\""), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(c.line) + ", column " +
                           std::to_string(c.column) + ":"),
              std::string::npos)
        << message;
  }
}

TEST_F(ProductSettingsTest, WrongTypesAreErrorsNamingTheKey) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Besides wrong types, the table holds values of the right type that are not allowed: a provider
  // name that does not exist and a negative delay.
  const Case cases[] = {
      {R"({"ads": {"bannerUnitId": 5}})", "\"ads.bannerUnitId\""},
      {R"({"ads": "house"})", "\"ads\""},
      {R"({"ads": {"provider": "fancy"}})", "\"ads.provider\""},
      {R"({"ads": {"provider": 1}})", "\"ads.provider\""},
      {R"({"ads": {"failureRate": "half"}})", "\"ads.failureRate\""},
      {R"({"ads": {"loadDelaySeconds": -1}})", "\"ads.loadDelaySeconds\""},
      {R"({"connectivity": {"probeUrl": null}})", "\"connectivity.probeUrl\""},
      {R"({"gameServices": {"ids": ["achievement_fan"]}})", "\"gameServices.ids\""},
      {R"(["ads"])", "one JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string message =
        ErrorOf([&] { ProductSettings::LoadText(c.json, "typed.json", log_); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_NE(message.find("typed.json"), std::string::npos) << message;
  }
}

TEST_F(ProductSettingsTest, EveryFaultNamesTheFileLineAndColumn) {
  // These texts are mostly valid JSON with a value that is not acceptable, so the position has to
  // be found for the value and not for a syntax error.
  struct Case {
    const char* name;
    std::string json;
    int line;
    int column;
    const char* fault;
  };
  const Case cases[] = {
      {"a number too large to hold", R"({"ads": 1e99999})", 1, 9, "number too large"},
      {"a negative one too large, deeper in",
       "{\n  \"ads\": {\n    \"loadDelaySeconds\": -1e400\n  }\n}", 3, 25, "number too large"},
      {"a text where a number belongs", R"({"ads": {"failureRate": "half"}})", 1, 25,
       "\"ads.failureRate\""},
      {"a share above 1", "{\"ads\": {\n\"failureRate\": 2}}", 2, 16, "from 0 to 1"},
      {"seconds beyond any wait", R"({"ads": {"rewardedSeconds": 1e300}})", 1, 29, "0 to 3600"},
      {"negative seconds", R"({"ads": {"loadDelaySeconds": -1}})", 1, 30, "0 to 3600"},
      {"a number where a text belongs", R"({"ads": {"bannerUnitId": 5}})", 1, 26,
       "\"ads.bannerUnitId\""},
      {"a provider there is not", "{\"ads\": {\n  \"provider\": \"fancy\"\n}}", 2, 15,
       "\"ads.provider\""},
      {"a group that is a text", R"({"ads": "house"})", 1, 9, "group of settings"},
      {"a group that is a list", R"({"pages": {"partners": "x"}, "store": [{"packageId": 1}]})", 1,
       39, "\"store\""},
      {"the later of a key given twice", R"({"ads": {"bannerUnitId": "x", "bannerUnitId": 7}})", 1,
       47, "\"ads.bannerUnitId\""},
      {"a key written with an escape", R"({"\u0061ds": {"provider": 1}})", 1, 27,
       "\"ads.provider\""},
      {"a list for the whole file", "\n  [\"ads\"]", 2, 3, "one JSON object"},
      {"a file that starts with a byte order mark", "\xEF\xBB\xBF{\"ads\": {\"provider\": 1}}", 1,
       22, "\"ads.provider\""},
      {"a name in Cyrillic before the fault",
       "{\"pages\": {\"partners\": \"\xd0\xb4\xd0\xb0\"}, \"ads\": {\"provider\": 1}}", 1, 51,
       "\"ads.provider\""},
      {"text after a NUL byte, which the library takes for the end", std::string("{}\0 junk", 8), 1,
       3, "NUL byte"},
      {"a broken escape after a NUL byte", std::string("{}\0\"\\a\"", 7), 1, 3, "NUL byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message =
        ErrorOf([&] { ProductSettings::LoadText(c.json, "faulty.json", log_); });
    EXPECT_NE(message.find("\"faulty.json\""), std::string::npos) << message;
    EXPECT_NE(
        message.find("line " + std::to_string(c.line) + ", column " + std::to_string(c.column)),
        std::string::npos)
        << message;
    // The position alone could be right for the wrong reason, so the message must also name the
    // key or the kind of fault.
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
  }
}

TEST_F(ProductSettingsTest, UnknownKeysAreShownSafelyAtTheirPlace) {
  // The JSON escape decodes to a real escape character inside the key, and the warning has to show
  // it as visible text again. Column 11 is the opening quote of the key, since an unknown key is
  // reported at its name and not at its value.
  ProductSettings::LoadText("{\n  \"ads\": {\"x\\u001b[31m\\\"\": 1}}", "owner.json", log_);
  const std::vector<std::string> complaints = Complaints(log_);
  ASSERT_EQ(complaints.size(), 1u) << AllLines(log_);
  EXPECT_NE(complaints[0].find(R"("ads.x\x1b[31m\"" in "owner.json" at line 2, column 11)"),
            std::string::npos)
      << complaints[0];
  EXPECT_EQ(complaints[0].find('\x1b'), std::string::npos) << "no raw escape reaches the log";
}

TEST_F(ProductSettingsTest, AFileThatIsNoSettingsFileIsRefusedWithoutWaitingOnIt) {
  const fs::path fifo = dir_ / "pipe.json";
  ASSERT_TRUE(sparkhollow::testing::MakeFifo(fifo));
  const fs::path big = dir_ / "big.json";
  {
    std::ofstream out(big, std::ios::binary);
    out << "{\"ads\": {\"bannerUnitId\": \"";
    // The filler alone is as long as the largest file allowed, so the JSON around it takes the
    // file over the limit. The content is otherwise valid, which leaves the size as the reason for
    // refusing it.
    out << std::string(ProductSettings::MaxFileBytes, 'x') << "\"}}";
  }
  struct Case {
    fs::path file;
    const char* problem;
  };
  const Case cases[] = {
      {fifo, "not a regular file"},
      {dir_, "not a regular file"},
      {big, "larger than 1024 KiB"},
  };
  const fs::path shipped = WriteFile("shipped.json", "{}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // In a child first: on a pipe nobody writes to, a reader that opens it waits for ever.
    const bool ended = sparkhollow::testing::EndsWithin(10, [&] {
      MemoryLog log;
      int refused = 0;
      // Each file is tried in both roles, as the shipped file and as the override, because the two
      // are loaded by different overloads.
      for (const bool asShipped : {true, false}) {
        try {
          if (asShipped) ProductSettings::Load(c.file, log);
          if (!asShipped) ProductSettings::Load(shipped, c.file, log);
        } catch (const SettingsError&) {
          ++refused;
        }
      }
      // The child reports success only when both loads threw, so a file accepted in either role
      // fails the test just as a hang does.
      return refused == 2 ? 0 : 1;
    });
    // This has to stop the test: the load below runs in the test's own process and would wait
    // without end on the pipe.
    ASSERT_TRUE(ended) << "the file was waited on, or read as settings";
    const std::string message = ErrorOf([&] { ProductSettings::Load(shipped, c.file, log_); });
    EXPECT_NE(message.find(Quoted(c.file.string())), std::string::npos) << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  }
}

TEST_F(ProductSettingsTest, AFaultyLayerChangesNothing) {
  ProductSettings settings;
  settings.ApplyText(R"({"ads": {"bannerUnitId": "first"}})", "first.json", log_);
  const ProductSettings before = settings;

  // The first key of the second layer is valid and the second has a wrong type. If values were
  // applied as they were read, "second" would stay behind after the exception.
  EXPECT_THROW(settings.ApplyText(R"({"ads": {"bannerUnitId": "second", "rewardedUnitId": 3}})",
                                  "second.json", log_),
               SettingsError);
  EXPECT_EQ(settings, before);
}

// ---------------------------------------------------------------------------------------------
// Files and layers

TEST_F(ProductSettingsTest, OverrideFileReplacesOnlyTheKeysItHolds) {
  const fs::path shipped =
      WriteFile("settings.json",
                R"({"ads": {"bannerUnitId": "shipped-banner"}, "store": {"packageId": "p"}})");
  // The override has an "ads" group without a banner id. The shipped banner survives only if
  // groups are merged key by key and not replaced whole.
  const fs::path override = WriteFile(
      "local.json",
      R"({"ads": {"provider": "none"}, "pages": {"privacyPolicy": "https://example.org/privacy"}})");

  const ProductSettings settings = ProductSettings::Load(shipped, override, log_);

  ProductSettings expected;
  expected.Ads.BannerUnitId = "shipped-banner";
  expected.Store.PackageId = "p";
  expected.Ads.Provider = AdProvider::None;
  expected.Pages.PrivacyPolicy = "https://example.org/privacy";
  EXPECT_EQ(settings, expected);
  EXPECT_TRUE(Complaints(log_).empty()) << AllLines(log_);
}

TEST_F(ProductSettingsTest, MissingFiles) {
  // Without the shipped file the game still runs, on the built-in settings.
  const fs::path absent = dir_ / "settings.json";
  EXPECT_EQ(ProductSettings::Load(absent, log_), ProductSettings{});
  // The fallback is not silent: one complaint names the path that was looked for.
  const std::vector<std::string> complaints = Complaints(log_);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find(absent.string()), std::string::npos) << complaints[0];

  // An override the player named but that is not there is a mistake worth stopping for.
  const fs::path shipped = WriteFile("shipped.json", "{}");
  const fs::path missing = dir_ / "no-such-override.json";
  const std::string message = ErrorOf([&] { ProductSettings::Load(shipped, missing, log_); });
  EXPECT_NE(message.find(missing.string()), std::string::npos) << message;
  // A folder given as the override is refused as well, although the path exists.
  EXPECT_THROW(ProductSettings::Load(shipped, dir_, log_), SettingsError);
}

TEST_F(ProductSettingsTest, StoreLinksFollowThePackageId) {
  ProductSettings settings;
  settings.Store.AppLinkPrefix = "store://app?id=";
  settings.Store.WebPagePrefix = "https://store.example/app?id=";

  // The link is the prefix with the package id put straight after it, so the prefix must already
  // end in "?id=" or its like.
  EXPECT_EQ(settings.AppLink("org.example.pairs"), "store://app?id=org.example.pairs");
  EXPECT_EQ(settings.WebPage("org.example.pairs"),
            "https://store.example/app?id=org.example.pairs");
  // An unset package id opens nothing rather than the store's bare prefix.
  EXPECT_EQ(settings.AppLink(""), "");
  EXPECT_EQ(settings.WebPage(""), "");
}

// ---------------------------------------------------------------------------------------------
// Credentials

constexpr const char* Secret = "Zq9-very-private-token";
// Searching for the first characters of the credential also finds a cut-off excerpt, which a
// search for the whole would miss. It must stay the beginning of Secret.
constexpr const char* SecretStart = "Zq9";

TEST_F(ProductSettingsTest, ACredentialInASettingsFileIsNotTaken) {
  // The management credential comes from the environment only: in a file it is an unknown key,
  // named in a warning without its value, and nothing describes it.
  const fs::path file = WriteFile(
      "secret.json", std::string(R"({"leaderboardAdmin": {"accessToken": ")") + Secret + "\"}}");
  const ProductSettings settings =
      ProductSettings::Load(WriteFile("shipped.json", "{}"), file, log_);
  // The group name in the log proves that the file was read and the key noticed, so the absence
  // checked next is not that of a file passed over.
  EXPECT_NE(AllLines(log_).find("leaderboardAdmin"), std::string::npos) << AllLines(log_);
  const std::string described = settings.Describe();
  EXPECT_EQ(described.find("leaderboardAdmin"), std::string::npos) << described;
  // A provider is described as a bare word and a text setting in quotes, each on a line of its
  // own.
  EXPECT_NE(described.find("ads.provider = house\n"), std::string::npos) << described;
  EXPECT_NE(described.find("connectivity.marker = \"html\"\n"), std::string::npos) << described;
}

TEST_F(ProductSettingsTest, CredentialNeverReachesTheLogOrAnError) {
  const std::string s = Secret;
  // The credential is put where a message might quote it: under known and misspelled names, in a
  // list, in an unfinished text, before a missing comma, without quotes, after a raw tab, and
  // ahead of a fault in another group. Some of these load with warnings and others throw.
  const std::vector<std::string> texts = {
      R"({"leaderboardAdmin": {"accessToken": ")" + s + R"("}})",
      R"({"leaderboardAdmin": {"accessToken": ")" + s + R"(", "acessToken": ")" + s + R"("}})",
      R"({"leaderboardAdmin": {"accessToken": [")" + s + R"("]}})",
      R"({"leaderboardAdmin": {"accessToken": ")" + s + "}}",
      R"({"leaderboardAdmin": {"accessToken": ")" + s + R"(" "x": 1}})",
      R"({"leaderboardAdmin": {"accessToken": )" + s + "}}",
      R"({"leaderboardAdmin": {"accessToken": "Zq9)" + std::string("\t") + s + R"("}})",
      R"({"leaderboardAdmin": {"accessToken": ")" + s + R"("}, "ads": {"provider": 0}})",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    log_.Clear();
    const fs::path file = WriteFile("secret.json", text);
    std::string shown;
    try {
      // Whichever way a text goes, its visible result ends up in `shown`: the description when it
      // loads, the error message when it does not.
      shown = ProductSettings::Load(WriteFile("shipped.json", "{}"), file, log_).Describe();
    } catch (const SettingsError& error) {
      shown = error.what();
    }
    EXPECT_EQ(shown.find(SecretStart), std::string::npos) << shown;
    // The log is searched as well, at every level, since a text that loads may still have left a
    // warning about the key.
    EXPECT_EQ(AllLines(log_).find(SecretStart), std::string::npos) << AllLines(log_);
  }
}

}  // namespace
}  // namespace sparkhollow::platform
