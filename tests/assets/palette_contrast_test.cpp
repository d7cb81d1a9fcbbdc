// The looks for every eye, measured from their art: in the colour-blind palette every colour of a
// lit piece stands at least 3:1 brighter than every colour of the dark one, also as players with
// each kind of colour blindness see them, and in the high-contrast theme every line and outline
// stands at least 7:1 apart from the near-black background.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kArtDir = SPARKHOLLOW_ART_DIR;

// A colour in linear light, each channel 0 to 1.
struct Linear {
  double r, g, b;
};

double ToLinear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG 2 relative luminance.
double Luminance(const Linear& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

double Ratio(double lighter, double darker) {
  if (lighter < darker) std::swap(lighter, darker);
  return (lighter + 0.05) / (darker + 0.05);
}

// How a colour looks with one kind of dichromacy (Machado, Oliveira and Fernandes' matrices at
// full severity, on linear light), or as it is.
enum class Vision { Typical, Protanopia, Deuteranopia, Tritanopia };
const char* Name(Vision vision) {
  switch (vision) {
    case Vision::Typical:
      return "typical vision";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "";
}

Linear Seen(const Linear& c, Vision vision) {
  using Matrix = std::array<std::array<double, 3>, 3>;
  static constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                                       {0.114503, 0.786281, 0.099216},
                                       {-0.003882, -0.048116, 1.051998}}};
  static constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                         {0.280085, 0.672501, 0.047413},
                                         {-0.011820, 0.042940, 0.968881}}};
  static constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                                       {-0.078411, 0.930809, 0.147602},
                                       {0.004733, 0.691367, 0.303900}}};
  const Matrix* m = vision == Vision::Protanopia     ? &kProtanopia
                    : vision == Vision::Deuteranopia ? &kDeuteranopia
                    : vision == Vision::Tritanopia   ? &kTritanopia
                                                     : nullptr;
  if (m == nullptr) return c;
  const auto row = [&](int i) {
    return std::clamp((*m)[i][0] * c.r + (*m)[i][1] * c.g + (*m)[i][2] * c.b, 0.0, 1.0);
  };
  return {row(0), row(1), row(2)};
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every colour a picture paints with: its fills, strokes and gradient stops, as "#rrggbb" or
// "#rgb" (the art test keeps every paint to those, rgb() or a gradient of them).
std::vector<Linear> PaintColours(const std::string& sprite) {
  const fs::path file = kArtDir / (sprite + ".svg");
  EXPECT_TRUE(fs::is_regular_file(file)) << "missing " << sprite;
  const std::string text = ReadText(file);
  std::vector<Linear> colours;
  const std::regex paint(R"re(\s(?:fill|stroke|stop-color)="#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})")re");
  for (std::sregex_iterator it(text.begin(), text.end(), paint), end; it != end; ++it) {
    std::string hex = (*it)[1];
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    const auto channel = [&](int i) {
      return ToLinear(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    };
    colours.push_back({channel(0), channel(1), channel(2)});
  }
  EXPECT_FALSE(colours.empty()) << sprite << " paints with no colour";
  return colours;
}

// The lit and the dark picture of each piece a player tells apart.
struct PiecePair {
  std::string_view lit;
  std::string_view dark;
};
constexpr PiecePair kPieces[] = {
    {"5x5_line_light", "5x5_line"},     {"5x5_angle_light", "5x5_angle"},
    {"5x5_triple_light", "5x5_triple"}, {"halflinel", "halfline"},
    {"halflinel1", "halfline1"},        {"cross_on", "cross_off"},
};

// The board atlas's name of a piece in a look: the look's mark before the density mark.
std::string InLook(std::string_view piece, std::string_view look, std::string_view density) {
  return "board/" + std::string(piece) + "_" + std::string(look) + std::string(density);
}

std::vector<std::string> Densities(std::string_view piece) {
  if (piece.starts_with("5x5_")) return {"@1x", "@2x"};
  return {""};
}

TEST(ColorBlindPalette, EveryLitColourStandsThreeTimesBrighterThanEveryDarkOneForEveryEye) {
  for (const PiecePair& pair : kPieces) {
    for (const std::string& density : Densities(pair.lit)) {
      const std::string lit = InLook(pair.lit, "cb", density);
      const std::string dark = InLook(pair.dark, "cb", density);
      const std::vector<Linear> litColours = PaintColours(lit);
      const std::vector<Linear> darkColours = PaintColours(dark);
      for (Vision vision :
           {Vision::Typical, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
        SCOPED_TRACE(lit + " against " + dark + " with " + Name(vision));
        double dimmestLit = 1;
        for (const Linear& c : litColours)
          dimmestLit = std::min(dimmestLit, Luminance(Seen(c, vision)));
        double brightestDark = 0;
        for (const Linear& c : darkColours)
          brightestDark = std::max(brightestDark, Luminance(Seen(c, vision)));
        EXPECT_GE(Ratio(dimmestLit, brightestDark), 3.0);
      }
    }
  }
}

// The near-black the high-contrast screens stand on, read from their backdrop.
double HighContrastBackground() {
  const std::vector<Linear> backdrop = PaintColours("decor/theme1_bg_hc");
  EXPECT_EQ(backdrop.size(), 1u) << "the high-contrast backdrop is one flat colour";
  return backdrop.empty() ? 0 : Luminance(backdrop.front());
}

TEST(HighContrastTheme, EveryLineAndOutlineStandsSevenTimesApartFromTheBackground) {
  const double background = HighContrastBackground();
  EXPECT_LT(background, 0.01) << "the background is near black";
  std::vector<std::string> pictures;
  for (const PiecePair& pair : kPieces) {
    for (const std::string& density : Densities(pair.lit)) {
      pictures.push_back(InLook(pair.lit, "hc", density));
      pictures.push_back(InLook(pair.dark, "hc", density));
    }
  }
  for (const char* ui : {"ui/panel_hc", "ui/panel_tall_hc", "ui/btn_wide_hc", "ui/btn_wide_alt_hc",
                         "ui/btn_back_hc", "ui/btn_close_hc", "ui/sound_on_hc", "ui/tab_on_hc",
                         "ui/pack_card_hc", "ui/lvl_coal_power_hc@2x", "ui/score_holder_hc",
                         "frames/frame7_hc", "decor/theme1_decor_hc", "board/cross_el_hc"}) {
    pictures.push_back(ui);
  }
  for (const std::string& picture : pictures) {
    SCOPED_TRACE(picture);
    int lines = 0;
    for (const Linear& c : PaintColours(picture)) {
      // The background's own colour fills the faces and the hollows of the dark pieces.
      if (std::abs(Luminance(c) - background) < 1e-9) continue;
      ++lines;
      EXPECT_GE(Ratio(Luminance(c), background), 7.0)
          << "a colour of luminance " << Luminance(c) << " on the background";
    }
    EXPECT_GT(lines, 0) << "nothing stands out of the background";
  }
}

}  // namespace
