// Setting a plate's text into its picture: one centred line that fits the plate, whatever
// the text.

#include "platform/render/plate_lettering.h"

#include <gtest/gtest.h>

#include <string>

namespace tdk::render {
namespace {

// Sets texts with one shared font and judges the pictures by their ink. InkOf reduces a picture's
// coverage to the box around its inked texels, from which the tests read height, centring and
// margins. Where the exact result matters, whole coverage arrays are compared with those of a text
// known to look the same.
constexpr int W = PlatePicture::kWidth, H = PlatePicture::kHeight;

// The texels with ink: first and last column and row, empty when there is none.
struct Extent {
  // Starts inside out, so the first inked texel sets all four sides, and a picture without ink
  // keeps x1 < x0 and counts as empty.
  int x0 = W, x1 = -1, y0 = H, y1 = -1;
  bool Empty() const { return x1 < x0; }
  int Height() const { return y1 - y0 + 1; }
};

Extent InkOf(const PlatePicture& p) {
  Extent e;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (p.coverage[static_cast<std::size_t>(y * W + x)] > 0)
        e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x), e.y0 = std::min(e.y0, y),
        e.y1 = std::max(e.y1, y);
  return e;
}

class PlatePictures : public ::testing::Test {
 protected:
  // One font serves the whole suite: it is made before the first test and deleted after the last.
  static void SetUpTestSuite() { font = new FontAtlas(std::string(kPlateFont)); }
  static void TearDownTestSuite() { delete font; }
  static PlatePicture Set(std::string_view text) { return SetPlate(*font, text); }
  static inline FontAtlas* font = nullptr;
};

TEST_F(PlatePictures, ShortPlatesKeepTheirHeightAndLongOnesShrinkToFit) {
  const Extent short_ = InkOf(Set("AB 12"));
  const Extent other = InkOf(Set("XYZ 9"));
  ASSERT_FALSE(short_.Empty());
  EXPECT_NEAR(short_.Height(), other.Height(), 1) << "capitals as tall on either";
  EXPECT_GT(short_.Height(), H / 2);
  EXPECT_NEAR((short_.x0 + short_.x1) / 2, W / 2, 2) << "centred";
  EXPECT_NEAR((short_.y0 + short_.y1) / 2, H / 2, 2);

  // As many letters as a plate takes, all of them wide, to force the text to shrink.
  const Extent widest = InkOf(Set(std::string(PlatePicture::kMaxLetters, 'W')));
  EXPECT_LT(widest.Height(), short_.Height()) << "shrunk to fit";
  EXPECT_GE(widest.x0, 8) << "clear of the left end";
  // The last column is W - 1, so ink up to W - 9 leaves 8 columns free, as on the left.
  EXPECT_LE(widest.x1, W - 9) << "clear of the right end";
  EXPECT_GT(widest.x1 - widest.x0, W * 3 / 4) << "across the plate";
}

TEST_F(PlatePictures, WhateverTheTextThePictureStaysOnePlate) {
  const std::string cut(PlatePicture::kMaxLetters, 'M');
  const struct {
    const char* what;
    std::string text;
    std::string setAs;  // the text whose picture it is; empty: none at all
  } cases[] = {
      {"empty", "", ""},
      {"blanks", "   ", ""},
      {"letters past the limit left off", std::string(10000, 'M'), cut},
      {"broken bytes as replacement marks", "\xff\xc3(\xed\xa0\x80",
       "\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlatePicture p = Set(c.text);
    // Asserted before InkOf, which reads W * H texels without checking the size.
    ASSERT_EQ(p.coverage.size(), static_cast<std::size_t>(W * H));
    if (c.setAs.empty()) {
      EXPECT_TRUE(InkOf(p).Empty());
    } else {
      EXPECT_FALSE(InkOf(p).Empty());
      // For the broken bytes, \xff and the unfinished \xc3 give a mark each, the bracket stays,
      // and the three bytes of the encoded surrogate share one mark.
      EXPECT_EQ(p.coverage, Set(c.setAs).coverage);
    }
  }
  EXPECT_NE(Set("34 SGI 06").coverage, Set("34 ŞĞİ 06").coverage) << "accents are set";
}

}  // namespace
}  // namespace tdk::render
