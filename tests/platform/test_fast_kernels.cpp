// The painter's kernels against the plain first versions kept in
// reference_kernels.cpp, over many random inputs: every pixel the same, and
// every band of rows whose pixels changed reported as changed (the shots rely
// on it).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "platform/painter.h"
#include "reference_kernels.h"

namespace km {
namespace {

struct FastKernelTest : ::testing::Test {
  std::mt19937 random{20261225};
  std::unique_ptr<Surface> fast = std::make_unique<Surface>();
  std::unique_ptr<Surface> slow = std::make_unique<Surface>();
  Painter g{*fast};

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  // Mostly near the surface, sometimes far off it or at the extremes of int.
  int coordinate(int size) {
    switch (uniform(0, 9)) {
      case 0: return uniform(-100000, 100000);
      case 1: return uniform(0, 1) ? uniform(1 << 30, 0x7FFFFFFF) : uniform(-0x7FFFFFFF - 1, -(1 << 30));
      case 2: return uniform(-3, 3) + (uniform(0, 1) ? 0 : size - 1);
      default: return uniform(-size / 2, size + size / 2);
    }
  }
  // Random pixels in `colours` colours (1: one colour), the same on both.
  void noise(int colours, int density_percent) {
    const auto base = static_cast<std::uint8_t>(uniform(0, 15));
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t r = random();
        const auto c =
            static_cast<std::uint8_t>(r % 100 < static_cast<unsigned>(density_percent) ? (r >> 8) % colours : base);
        fast->row(y)[x] = slow->row(y)[x] = c;
      }
    fast->touch();
    slow->touch();
  }
  void expect_same(const std::string& what) {
    const auto& a = fast->pixels();
    const auto& b = slow->pixels();
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) {
        ADD_FAILURE() << what << ": pixel " << i % kScreenWidth << "," << i / kScreenWidth << " is " << int(a[i])
                      << " not " << int(b[i]);
        return;
      }
  }
  // Runs `draw` on the fast surface and fails if a band changed without
  // its generation moving.
  template <class Draw>
  void draw_fast(const std::string& what, Draw draw) {
    const auto before = fast->pixels();
    std::array<std::uint64_t, Surface::kBands> generations{};
    for (int b = 0; b < Surface::kBands; ++b) generations[b] = fast->band_generation(b);
    draw();
    for (int b = 0; b < Surface::kBands; ++b) {
      const std::size_t first = static_cast<std::size_t>(b) * Surface::kBandRows * kScreenWidth;
      const std::size_t last = std::min<std::size_t>(first + Surface::kBandRows * kScreenWidth, before.size());
      const bool changed = !std::equal(before.begin() + first, before.begin() + last, fast->pixels().begin() + first);
      if (changed && fast->band_generation(b) == generations[b])
        ADD_FAILURE() << what << ": band " << b << " changed unseen";
    }
  }
};

TEST_F(FastKernelTest, LinesInEveryStyleAndDirectionClippedAnywhere) {
  for (int scene = 0; scene < 150; ++scene) {
    noise(1, 0);
    for (int k = 0; k < 40; ++k) {
      int x1 = coordinate(kScreenWidth), y1 = coordinate(kScreenHeight);
      int x2 = coordinate(kScreenWidth), y2 = coordinate(kScreenHeight);
      if (k % 8 == 0) y2 = y1;  // horizontal
      if (k % 8 == 1) x2 = x1;  // vertical
      if (k % 8 == 2) {         // diagonal, where it fits in int
        const long long x = static_cast<long long>(x1) + y2 - y1;
        if (x >= -0x7FFFFFFF - 1 && x <= 0x7FFFFFFF) x2 = static_cast<int>(x);
      }
      const int style = uniform(0, 4), colour = uniform(0, 15);
      const auto pattern = static_cast<unsigned>(uniform(0, 0xFFFF));
      const std::uint16_t bits[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8, static_cast<std::uint16_t>(pattern)};
      const std::string what = "line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
                               "," + std::to_string(y2) + " style " + std::to_string(style);
      draw_fast(what, [&] {
        g.setcolor(colour);
        g.setlinestyle(style, pattern, 1);
        g.line(x1, y1, x2, y2);
      });
      reference::line(*slow, x1, y1, x2, y2, static_cast<std::uint8_t>(colour), bits[style]);
      expect_same(what);
      if (HasFailure()) return;
    }
  }
}

TEST_F(FastKernelTest, ArcChainsEqualPointForPoint) {
  for (int k = 0; k < 4000; ++k) {
    const int x = uniform(-200, 840), y = uniform(-200, 680);
    const int limit = k % 50 == 0 ? 40000 : k % 3 == 0 ? 8 : 400;
    const int rx = uniform(-limit, limit), ry = uniform(-limit, limit);
    // Every third arc symmetric about the x axis (start + end a multiple
    // of 360), as full turns are.
    ArcSpan span = normalise_arc(uniform(-800, 800), uniform(-800, 800));
    if (k % 3 == 1) span.end = span.start <= 180 ? 360 - span.start : 720 - span.start;
    const auto want = reference::arc_pixels(x, y, span, rx, ry);
    const auto got = arc_pixels(x, y, span, rx, ry);
    ASSERT_EQ(got.size(), want.size()) << rx << "x" << ry << " from " << span.start << " to " << span.end;
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << rx << "x" << ry << " from " << span.start << " to " << span.end << " at " << i;
  }
}

TEST_F(FastKernelTest, ArcsAndFilledEllipsesInEveryPattern) {
  for (int scene = 0; scene < 200; ++scene) {
    noise(16, uniform(0, 1) * 50);
    for (int k = 0; k < 6; ++k) {
      const int x = uniform(-100, 740), y = uniform(-100, 580);
      const int rx = uniform(-5, k == 0 ? 2000 : 300), ry = uniform(-5, k == 1 ? 2000 : 300);
      const int colour = uniform(0, 15), pattern = uniform(0, 12), fill = uniform(0, 15);
      const int start = uniform(-400, 400), end = uniform(-400, 400);
      const std::string what = "ellipse at " + std::to_string(x) + "," + std::to_string(y) + " radii " +
                               std::to_string(rx) + "x" + std::to_string(ry);
      draw_fast(what, [&] {
        g.setcolor(colour);
        g.setfillstyle(pattern, fill);
        if (k % 2)
          g.ellipse(x, y, start, end, rx, ry);
        else
          g.fillellipse(x, y, rx, ry);
      });
      if (k % 2)
        reference::ellipse(*slow, x, y, start, end, rx, ry, static_cast<std::uint8_t>(colour));
      else
        reference::fillellipse(*slow, x, y, rx, ry, pattern, fill, static_cast<std::uint8_t>(colour));
      expect_same(what);
      if (HasFailure()) return;
    }
  }
}

// Ellipses wholly on the surface take their own path (the outline plotted
// as it is gathered, only the pixels between a row's runs filled): every
// pair of small radii, where the runs are most irregular, then larger ones.
TEST_F(FastKernelTest, FilledEllipsesWhollyOnTheSurface) {
  noise(16, 30);
  auto same_box = [&](int x, int y, int rx, int ry) {
    for (int row = y - ry; row <= y + ry; ++row)
      for (int col = x - rx; col <= x + rx; ++col)
        if (fast->row(row)[col] != slow->row(row)[col]) return false;
    return true;
  };
  for (int k = 0; k < 41 * 41 + 400; ++k) {
    const bool small = k < 41 * 41;
    const int rx = small ? k % 41 : uniform(0, 319), ry = small ? k / 41 : uniform(0, 239);
    const int x = uniform(rx, kScreenWidth - 1 - rx), y = uniform(ry, kScreenHeight - 1 - ry);
    const int colour = uniform(0, 15), pattern = uniform(0, 12), fill = uniform(0, 15);
    g.setcolor(colour);
    g.setfillstyle(pattern, fill);
    g.fillellipse(x, y, rx, ry);
    reference::fillellipse(*slow, x, y, rx, ry, pattern, fill, static_cast<std::uint8_t>(colour));
    ASSERT_TRUE(same_box(x, y, rx, ry)) << "ellipse at " << x << "," << y << " radii " << rx << "x" << ry;
  }
  expect_same("the ellipses wholly on the surface");
}

TEST_F(FastKernelTest, BitmapTextInEveryDirectionAndJustificationClipped) {
  for (int scene = 0; scene < 200; ++scene) {
    noise(16, 100);
    for (int k = 0; k < 20; ++k) {
      std::string text(static_cast<std::size_t>(uniform(0, 90)), ' ');
      for (char& c : text) c = static_cast<char>(uniform(0, 255));
      // Far off, but not where placing the text would pass the range of int.
      const int x = std::clamp(coordinate(kScreenWidth), -100000, 100000);
      const int y = std::clamp(coordinate(kScreenHeight), -100000, 100000);
      DrawingState state;
      state.colour = uniform(0, 15);
      state.direction = uniform(0, 3) == 0 ? VERT_DIR : HORIZ_DIR;
      state.justify_h = uniform(0, 2);
      state.justify_v = uniform(0, 2);
      const std::string what = "text at " + std::to_string(x) + "," + std::to_string(y);
      draw_fast(what, [&] {
        g.set_drawing_state(state);
        g.outtextxy(x, y, text);
      });
      reference::bitmap_text(*slow, state, x, y, text);
      expect_same(what);
      if (HasFailure()) return;
    }
  }
}

TEST_F(FastKernelTest, FloodFillsOfRandomScenesWithEveryPatternAndBorder) {
  for (int scene = 0; scene < 300; ++scene) {
    // Sparse to dense speckle in few colours, with frames and lines drawn
    // over it in the border colour on some scenes.
    noise(uniform(1, 4), uniform(0, 60));
    const int border = uniform(0, 3);
    if (scene % 3 == 0) {
      for (int k = 0; k < 30; ++k) {
        const int x1 = uniform(-10, 650), y1 = uniform(-10, 490), x2 = uniform(-10, 650), y2 = uniform(-10, 490);
        reference::line(*fast, x1, y1, x2, y2, static_cast<std::uint8_t>(border), 0xFFFF);
        reference::line(*slow, x1, y1, x2, y2, static_cast<std::uint8_t>(border), 0xFFFF);
      }
    }
    for (int k = 0; k < 3; ++k) {
      const int x = uniform(-2, kScreenWidth + 1), y = uniform(-2, kScreenHeight + 1);
      const int pattern = uniform(0, 12), fill = uniform(0, 4);  // often the border or interior colour
      const std::string what = "flood fill scene " + std::to_string(scene) + " from " + std::to_string(x) + "," +
                               std::to_string(y) + " pattern " + std::to_string(pattern);
      draw_fast(what, [&] {
        g.setfillstyle(pattern, fill);
        g.floodfill(x, y, border);
      });
      reference::floodfill(*slow, x, y, border, pattern, fill);
      expect_same(what);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace km
