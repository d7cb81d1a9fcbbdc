// Checks the shipped SVG art: every sprite the game asks for exists, renders through SDL2_image at
// its own size, keeps to the SVG subset the rasteriser draws correctly, and the board pieces line
// up with their neighbours.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kArtDir = SPARKHOLLOW_ART_DIR;

// Every sprite the game addresses, as atlas/name.
constexpr std::string_view kRequiredSprites[] = {
    "board/5x5_line@1x",
    "board/5x5_line@2x",
    "board/5x5_line_light@1x",
    "board/5x5_line_light@2x",
    "board/5x5_angle@1x",
    "board/5x5_angle@2x",
    "board/5x5_angle_light@1x",
    "board/5x5_angle_light@2x",
    "board/5x5_triple@1x",
    "board/5x5_triple@2x",
    "board/5x5_triple_light@1x",
    "board/5x5_triple_light@2x",
    "board/5x5_powerplant@1x",
    "board/5x5_powerplant@2x",
    "board/5x5_building@1x",
    "board/5x5_building@2x",
    "board/5x5_building_light@1x",
    "board/5x5_building_light@2x",
    "board/halfline",
    "board/halfline1",
    "board/halflinel",
    "board/halflinel1",
    "board/cross_on",
    "board/cross_off",
    "board/cross_el",
    "board/s_connection",
    "board/a_connection",
    "board/t_connection",
    "board/hint_frame",
    "board/empty_mark",
    "houses/h1",
    "houses/h2",
    "houses/h3",
    "houses/h4",
    "houses/h5",
    "houses/h6",
    "houses/h7",
    "houses/h8",
    "houses/h1_on",
    "houses/h2_on",
    "houses/h3_on",
    "houses/h4_on",
    "houses/h5_on",
    "houses/h6_on",
    "houses/h7_on",
    "houses/h8_on",
    "ui/lvl_coal_power@1x",
    "ui/lvl_coal_power@2x",
    "ui/lvl_coal_power_current@1x",
    "ui/lvl_coal_power_current@2x",
    "ui/lock",
    "ui/score_holder",
    "ui/coin",
    "ui/star",
    "ui/sound_on",
    "ui/sound_off",
    "ui/music_on",
    "ui/music_off",
    "ui/btn_down",
    "ui/btn_up",
    "ui/shop_lock",
    "ui/shop_check",
    "ui/shop_price",
    "ui/btn_play",
    "ui/btn_back",
    "ui/btn_next",
    "ui/btn_shop",
    "ui/btn_settings",
    "ui/btn_leaderboard",
    "ui/btn_achievements",
    "ui/btn_help",
    "ui/btn_reshuffle",
    "ui/btn_clockwise",
    "ui/btn_share",
    "ui/btn_close",
    "ui/arrow_left",
    "ui/arrow_right",
    "ui/btn_wide",
    "ui/btn_wide_alt",
    "ui/panel",
    "ui/panel_tall",
    "ui/toast",
    "ui/focus_corner",
    "ui/focus_edge",
    "ui/focus_side",
    "ui/fog",
    "ui/pack_card",
    "ui/tab_on",
    "ui/tab_off",
    "ui/btn_stats",
    "ui/stats_row",
    "ui/stats_track",
    "ui/stats_fill",
    "ui/chart_turns",
    "ui/chart_par",
    "ui/chart_fewest",
    "ui/chart_axis",
    "frames/frame4",
    "frames/frame5",
    "frames/frame7",
    "frames/frame9",
    "frames/frame4_t2",
    "frames/frame5_t2",
    "frames/frame7_t2",
    "frames/frame9_t2",
    "decor/theme1_bg",
    "decor/theme1_decor",
    "decor/theme2_bg",
    "decor/theme2_decor",
    "decor/logo",
    "decor/app_icon",
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> SvgFiles() {
  std::vector<fs::path> files;
  if (!fs::is_directory(kArtDir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(kArtDir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The width, height and view box written on a file's root element.
struct DeclaredSize {
  int width = 0;
  int height = 0;
  std::string viewBox;
};

std::optional<DeclaredSize> ReadDeclaredSize(const std::string& text) {
  std::smatch root;
  if (!std::regex_search(text, root, std::regex(R"re(<svg\b[^>]*>)re"))) return std::nullopt;
  const std::string tag = root.str();
  std::smatch width, height, viewBox;
  if (!std::regex_search(tag, width, std::regex(R"re(\swidth="(\d+)")re")) ||
      !std::regex_search(tag, height, std::regex(R"re(\sheight="(\d+)")re")) ||
      !std::regex_search(tag, viewBox, std::regex(R"re(\sviewBox="([^"]+)")re"))) {
    return std::nullopt;
  }
  return DeclaredSize{std::stoi(width[1]), std::stoi(height[1]), viewBox[1]};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rasterises a file at its own size the way the game does, as RGBA bytes.
Surface Render(const fs::path& path) {
  Surface loaded(IMG_Load(path.string().c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

int Alpha(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
  return row[x * 4 + 3];
}

std::string TestName(const fs::path& path) {
  std::string name = fs::relative(path, kArtDir).replace_extension().generic_string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// ---------------------------------------------------------------------------------------------
// Every file
// ---------------------------------------------------------------------------------------------

class SpriteFile : public testing::TestWithParam<fs::path> {};

TEST_P(SpriteFile, RendersAtItsDeclaredSizeAndIsNotEmpty) {
  const auto declared = ReadDeclaredSize(ReadText(GetParam()));
  ASSERT_TRUE(declared) << "the root element needs width, height and viewBox";
  ASSERT_GT(declared->width, 0);
  ASSERT_GT(declared->height, 0);

  const Surface surface = Render(GetParam());
  ASSERT_TRUE(surface) << IMG_GetError();
  EXPECT_EQ(surface->w, declared->width);
  EXPECT_EQ(surface->h, declared->height);

  bool anyInk = false;
  for (int y = 0; y < surface->h && !anyInk; ++y) {
    for (int x = 0; x < surface->w && !anyInk; ++x) anyInk = Alpha(*surface, x, y) > 0;
  }
  EXPECT_TRUE(anyInk) << "the picture rasterises to nothing";
}

TEST_P(SpriteFile, UsesOnlyWhatTheRasteriserDraws) {
  const std::string text = ReadText(GetParam());
  // Unsupported features, and ways to reach outside the file.
  for (const std::string_view banned :
       {"<text", "<use", "filter", "clipPath", "mask", "<style", "style=", "<image", "href"}) {
    EXPECT_EQ(text.find(banned), std::string::npos) << "contains " << banned;
  }

  // The rasteriser drops fill-opacity and stroke-opacity on gradient paints (opacity works).
  const std::regex tagPattern(R"re(<[a-zA-Z]+\s[^>]*>)re");
  for (std::sregex_iterator it(text.begin(), text.end(), tagPattern), end; it != end; ++it) {
    const std::string tag = it->str();
    for (const std::string_view paint : {"fill", "stroke"}) {
      const bool gradient = tag.find(" " + std::string(paint) + "=\"url(") != std::string::npos;
      const bool ownAlpha = tag.find(" " + std::string(paint) + "-opacity=") != std::string::npos;
      EXPECT_FALSE(gradient && ownAlpha) << paint << "-opacity on a gradient is lost: " << tag;
    }
  }

  std::set<std::string> ids;
  const std::regex idPattern(R"re(\sid="([^"]+)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), idPattern), end; it != end; ++it) {
    ids.insert((*it)[1]);
  }
  // Named colours come out grey, so paints are hex, rgb() or a gradient defined in the file.
  const std::regex paintPattern(R"re(\s(fill|stroke|stop-color)="([^"]*)")re");
  const std::regex allowed(
      R"re(none|#[0-9a-fA-F]{6}|#[0-9a-fA-F]{3}|rgb\(\s*\d+\s*,\s*\d+\s*,\s*\d+\s*\)|url\(#([^)]+)\))re");
  for (std::sregex_iterator it(text.begin(), text.end(), paintPattern), end; it != end; ++it) {
    const std::string value = (*it)[2];
    std::smatch paint;
    EXPECT_TRUE(std::regex_match(value, paint, allowed))
        << (*it)[1] << "=\"" << value << "\" is not a hex, rgb() or gradient paint";
    if (paint.size() > 1 && paint[1].matched) {
      EXPECT_TRUE(ids.count(paint[1])) << "paint refers to a missing gradient " << value;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Art, SpriteFile, testing::ValuesIn(SvgFiles()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           return TestName(info.param);
                         });

// ---------------------------------------------------------------------------------------------
// The set as a whole
// ---------------------------------------------------------------------------------------------

TEST(ArtSet, HasEverySpriteTheGameAddresses) {
  for (const std::string_view sprite : kRequiredSprites) {
    const fs::path file = kArtDir / (std::string(sprite) + ".svg");
    EXPECT_TRUE(fs::is_regular_file(file)) << "missing sprite " << sprite;
  }
}

TEST(ArtSet, DensityTwinsAreTheSameDrawingAtTwiceTheSize) {
  const auto files = SvgFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string stem = file.stem().string();
    const bool isOne = stem.size() > 3 && stem.ends_with("@1x");
    const bool isTwo = stem.size() > 3 && stem.ends_with("@2x");
    if (!isOne && !isTwo) continue;
    const std::string base = stem.substr(0, stem.size() - 3);
    const fs::path one = file.parent_path() / (base + "@1x.svg");
    const fs::path two = file.parent_path() / (base + "@2x.svg");
    ASSERT_TRUE(fs::is_regular_file(one)) << "no @1x twin for " << file.filename();
    ASSERT_TRUE(fs::is_regular_file(two)) << "no @2x twin for " << file.filename();
    const auto small = ReadDeclaredSize(ReadText(one));
    const auto large = ReadDeclaredSize(ReadText(two));
    ASSERT_TRUE(small && large) << base;
    EXPECT_EQ(large->width, 2 * small->width) << base;
    EXPECT_EQ(large->height, 2 * small->height) << base;
    EXPECT_EQ(large->viewBox, small->viewBox) << base << " twins draw different pictures";
  }
}

// ---------------------------------------------------------------------------------------------
// Board pieces join their neighbours
// ---------------------------------------------------------------------------------------------

// Which edge middles of a picture at rotation 0 carry a line.
struct EdgeCase {
  std::string_view sprite;
  bool left;
  bool top;
  bool right;
  bool bottom;
};

constexpr EdgeCase kEdgeCases[] = {
    {"board/5x5_line@1x", true, false, true, false},
    {"board/5x5_line@2x", true, false, true, false},
    {"board/5x5_line_light@1x", true, false, true, false},
    {"board/5x5_line_light@2x", true, false, true, false},
    {"board/s_connection", true, false, true, false},
    {"board/5x5_angle@1x", false, true, true, false},
    {"board/5x5_angle@2x", false, true, true, false},
    {"board/5x5_angle_light@1x", false, true, true, false},
    {"board/5x5_angle_light@2x", false, true, true, false},
    {"board/a_connection", false, true, true, false},
    {"board/5x5_triple@1x", true, true, true, false},
    {"board/5x5_triple@2x", true, true, true, false},
    {"board/5x5_triple_light@1x", true, true, true, false},
    {"board/5x5_triple_light@2x", true, true, true, false},
    {"board/t_connection", true, true, true, false},
    {"board/cross_on", false, true, true, false},
    {"board/cross_off", false, true, true, false},
    {"board/halfline", false, false, true, false},
    {"board/halfline1", false, false, true, false},
    {"board/halflinel", false, false, true, false},
    {"board/halflinel1", false, false, true, false},
};

TEST(BoardPieces, LinesMeetExactlyTheEdgeMiddlesOfTheirOuts) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(std::string(c.sprite));
    const Surface s = Render(kArtDir / (std::string(c.sprite) + ".svg"));
    ASSERT_TRUE(s) << IMG_GetError();
    const int w = s->w, h = s->h;
    // The two pixels either side of each edge's middle, right on the edge.
    const struct {
      bool out;
      int x0, y0, x1, y1;
      const char* edge;
    } edges[] = {
        {c.left, 0, h / 2 - 1, 0, h / 2, "left"},
        {c.top, w / 2 - 1, 0, w / 2, 0, "top"},
        {c.right, w - 1, h / 2 - 1, w - 1, h / 2, "right"},
        {c.bottom, w / 2 - 1, h - 1, w / 2, h - 1, "bottom"},
    };
    for (const auto& e : edges) {
      const int a0 = Alpha(*s, e.x0, e.y0), a1 = Alpha(*s, e.x1, e.y1);
      if (e.out) {
        EXPECT_GE(std::min(a0, a1), 250) << "the line does not reach the " << e.edge << " edge";
      } else {
        EXPECT_LT(std::max(a0, a1), 16) << "something reaches the " << e.edge << " edge";
      }
    }
  }
}

// Neighbouring pictures overlap by up to a pixel on screen, or miss by one after rounding, so a
// translucent glow or outline that reaches an edge is drawn twice or not at all there and shows
// as a streak across the lit line. Along every edge only the two anti-aliased sides of a line
// that crosses it may be translucent.
TEST(BoardPieces, NothingTranslucentReachesAnEdge) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(std::string(c.sprite));
    const Surface s = Render(kArtDir / (std::string(c.sprite) + ".svg"));
    ASSERT_TRUE(s) << IMG_GetError();
    const int w = s->w, h = s->h;
    const struct {
      bool out;
      int x, y, dx, dy, length;
      const char* edge;
    } edges[] = {
        {c.left, 0, 0, 0, 1, h, "left"},
        {c.top, 0, 0, 1, 0, w, "top"},
        {c.right, w - 1, 0, 0, 1, h, "right"},
        {c.bottom, 0, h - 1, 1, 0, w, "bottom"},
    };
    for (const auto& e : edges) {
      int translucent = 0;
      for (int i = 0; i < e.length; ++i) {
        const int a = Alpha(*s, e.x + i * e.dx, e.y + i * e.dy);
        translucent += a > 8 && a < 247;
      }
      EXPECT_LE(translucent, e.out ? 2 : 0) << "translucent pixels on the " << e.edge << " edge";
    }
  }
}

// An empty square's mark is faint, and keeps off the edges and the centre, where lines and hubs
// are drawn, so it never reads as a piece.
TEST(BoardPieces, EmptyMarkIsFaintAndUnlikeAPiece) {
  const Surface s = Render(kArtDir / "board/empty_mark.svg");
  ASSERT_TRUE(s) << IMG_GetError();
  const int w = s->w, h = s->h;
  int strongest = 0, inked = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int a = Alpha(*s, x, y);
      strongest = std::max(strongest, a);
      inked += a > 0;
      const bool nearEdge = x < w / 8 || y < h / 8 || x >= w - w / 8 || y >= h - h / 8;
      if (nearEdge) {
        EXPECT_EQ(a, 0) << "ink near the edge at " << x << "," << y;
      }
    }
  }
  EXPECT_GT(inked, 0);
  EXPECT_LE(strongest, 110) << "the mark is as strong as a piece";
  const Surface line = Render(kArtDir / "board/5x5_line@1x.svg");
  ASSERT_TRUE(line);
  EXPECT_LT(Alpha(*s, w / 2, h / 2), Alpha(*line, line->w / 2, line->h / 2) / 4)
      << "the mark's centre looks like a hub";
}

// A house picture and its port stubs fill the same square of the board, so the house has to
// stand well inside it: a player counts the ports of a house in the Greedy pack by the stubs
// that show between its walls and the cell edges. Along the band each stub runs in, the house's
// solid ink keeps to the inner 60% of the way from the centre to every edge.
TEST(BoardPieces, HousesLeaveTheirPortsInView) {
  for (const std::string_view house : {"board/5x5_building@2x", "board/5x5_building_light@2x"}) {
    SCOPED_TRACE(std::string(house));
    const Surface s = Render(kArtDir / (std::string(house) + ".svg"));
    ASSERT_TRUE(s) << IMG_GetError();
    const int half = s->w / 2;
    const int band = s->w * 6 / 64;  // half the width of a stub's line
    const struct {
      int dx, dy;
      const char* side;
    } sides[] = {{1, 0, "right"}, {-1, 0, "left"}, {0, -1, "top"}, {0, 1, "bottom"}};
    for (const auto& side : sides) {
      int reach = 0;
      for (int d = 0; d < half; ++d) {
        for (int across = -band; across <= band; ++across) {
          const int x = half + side.dx * d + side.dy * across;
          const int y = half + side.dy * d + side.dx * across;
          if (x >= 0 && y >= 0 && x < s->w && y < s->h && Alpha(*s, x, y) >= 128) reach = d;
        }
      }
      EXPECT_LE(reach, half * 6 / 10) << "the house covers its " << side.side << " port";
    }
  }
}

TEST(BoardPieces, ConnectionStubsLeaveTheLeftHalfEmpty) {
  for (const std::string_view stub :
       {"board/halfline", "board/halfline1", "board/halflinel", "board/halflinel1"}) {
    SCOPED_TRACE(std::string(stub));
    const Surface s = Render(kArtDir / (std::string(stub) + ".svg"));
    ASSERT_TRUE(s) << IMG_GetError();
    int inked = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w / 2 - 1; ++x) inked += Alpha(*s, x, y) > 0;
    }
    EXPECT_EQ(inked, 0);
  }
}

TEST(BoardPieces, CrossChannelPassesItsHalfTurnedTwinWithoutTouching) {
  for (const std::string_view channel : {"board/cross_on", "board/cross_off"}) {
    SCOPED_TRACE(std::string(channel));
    const Surface s = Render(kArtDir / (std::string(channel) + ".svg"));
    ASSERT_TRUE(s) << IMG_GetError();
    // Solid line pixels of this channel that the other channel's solid line would cover.
    int shared = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        shared += Alpha(*s, x, y) >= 200 && Alpha(*s, s->w - 1 - x, s->h - 1 - y) >= 200;
      }
    }
    EXPECT_EQ(shared, 0);
  }
}

}  // namespace
