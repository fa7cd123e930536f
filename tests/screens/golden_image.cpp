/*
 * Decodes a screen shot and its golden to colour indices and turns the comparison into a gtest
 * result. The shot is read before any file is touched, so an unreadable one can never become a
 * golden. After that a missing golden, equal images, an update and a real difference are handled
 * in that order, and only the last leaves a copy of the shot beside the golden.
 */
#include "golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "test_support.h"

namespace km::test {
namespace fs = std::filesystem;

namespace {

fs::path actual_path(const fs::path& golden) {
  fs::path p = golden;
  p.replace_filename(golden.stem().string() + "-ACTUAL" + golden.extension().string());
  return p;
}

// What differs between two images of the same size, in words; empty when nothing does.
std::string differences(const IndexedImage& want, const IndexedImage& got) {
  // Must come first: the loop below reads both images with the golden's bounds.
  if (want.width != got.width || want.height != got.height) {
    std::ostringstream s;
    s << "size " << got.width << "x" << got.height << ", golden " << want.width << "x" << want.height;
    return s.str();
  }
  std::size_t count = 0;
  // The box starts inside out, so the first differing pixel sets all four sides; a lone one at (5,
  // 7) gives (5, 7)-(5, 7).
  int x1 = want.width, y1 = want.height, x2 = -1, y2 = -1;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (want.at(x, y) != got.at(x, y)) {
        ++count;
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      }
  if (count == 0) return {};
  const double total = static_cast<double>(want.pixels.size());
  std::ostringstream s;
  s.precision(3);
  s << count << " of " << want.pixels.size() << " pixels differ (" << std::fixed << 100.0 * count / total
    << " %), within (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
  return s.str();
}

}  // namespace

::testing::AssertionResult matches_golden(const fs::path& shot, const fs::path& golden) {
  const auto got = read_png_indices(shot.string());
  if (!got) return ::testing::AssertionFailure() << "no readable shot " << shot;
  const bool update = std::getenv("KARMITAS_UPDATE_GOLDEN") != nullptr;
  std::error_code ec;
  // Clears the copy from an earlier run, so a passing check leaves none behind.
  fs::remove(actual_path(golden), ec);

  if (!fs::exists(golden)) {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    if (update) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no golden " << golden << ": written from this run; look at it";
  }
  const auto want = read_png_indices(golden.string());
  // An unreadable golden counts as a difference, so an update replaces it.
  const std::string diff = want ? differences(*want, *got) : std::string("the golden is not a readable paletted PNG");
  if (diff.empty()) return ::testing::AssertionSuccess();
  if (update) {
    fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess();
  }
  fs::copy_file(shot, actual_path(golden), fs::copy_options::overwrite_existing);
  return ::testing::AssertionFailure() << golden.filename().string() << ": " << diff << "; this run's screen is "
                                       << actual_path(golden);
}

}  // namespace km::test
