// "1.pbr", the main-menu icons at (35,340), 32x108 on the grey panel: one
// 16-pixel icon beside each label (rows of 30 pixels): about, calculation,
// help, exit. "2.pbr", the calculation-menu icons at (188,367), 28x54:
// boiler smoke for the emission calculation, a spreading plume for the
// dispersion calculation.
#include <cmath>
#include <vector>

#include "pictures/art.h"
#include "pictures/picture_set.h"

namespace km::pictures {
namespace {

// A blue ball with a white "i".
void about_icon(Painter& g, int x, int y) {
  shaded_disc(g, x + 8, y + 8, 7, {1, 1, 1, 9, 11});
  pixel_map(g, x + 6, y + 3,
            {
                "..ff.",
                "..ff.",
                ".....",
                ".fff.",
                "..ff.",
                "..ff.",
                "..ff.",
                ".ffff",
            });
}

// A pocket calculator: grey case, green display, keys, a red key.
void calculation_icon(Painter& g, int x, int y) {
  pixel_map(g, x + 1, y,
            {
                ".00000000000.",
                "0888888888880",
                "080000000008f",
                "08aaaaaaa208f",
                "08aa2a22a208f",
                "080000000008f",
                "0888888888880",
                "08ff8ff8ff8c0",
                "0877877877840",
                "0888888888880",
                "08ff8ff8ff8f0",
                "0877877877870",
                "0888888888880",
                "08ff8ff8ff8f0",
                "0877877877870",
                ".00000000000.",
            });
}

// A yellow ball with a dark question mark.
void help_icon(Painter& g, int x, int y) {
  shaded_disc(g, x + 8, y + 8, 7, {6, 14, 14, 14, 15});
  pixel_map(g, x + 5, y + 3,
            {
                ".111.",
                "11.11",
                "...11",
                "..11.",
                "..1..",
                ".....",
                "..1..",
                "..1..",
            });
}

// An open door with a red arrow leaving through it.
void exit_icon(Painter& g, int x, int y) {
  pixel_map(g, x, y,
            {
                "...000000000....",
                "...088888880....",
                "...08666.880....",
                "...0866666.0....",
                "...08666666.....",
                "...086666664....",
                "...0866666644...",
                ".44444444444c4..",
                ".4cccccccccccc4.",
                ".44444444444c4..",
                "...0866666644...",
                "...086666664....",
                "...08666e66.....",
                "...0866666.0....",
                "...088866880....",
                "...000000000....",
            });
}

}  // namespace

void draw_main_menu_icons(Painter& g) {
  constexpr int ox = 35, oy = 340;
  // Icon k stands beside the label at y 344 + 30k.
  about_icon(g, ox + 8, oy);
  calculation_icon(g, ox + 8, oy + 30);
  help_icon(g, ox + 8, oy + 60);
  exit_icon(g, ox + 8, oy + 90);
}

namespace {

// A boiler house with a stack giving off a puff of smoke.
void emission_icon(Painter& g, int x, int y) {
  shaded_disc(g, x + 12, y + 2, 2, {8, 7, 15});
  shaded_disc(g, x + 15, y + 2, 3, {8, 7, 15, 15});
  shaded_disc(g, x + 19, y + 3, 3, {8, 15, 15});
  pixel_map(g, x, y,
            {
                "...................",
                "...................",
                "...................",
                "...................",
                "..........0c0......",
                "..........040......",
                "..........0f0......",
                "..........040......",
                "..00000000040......",
                "..0ff8ff8f0c0......",
                "..0f8ef8ef040......",
                "000000000000000000.",
                "0fffffffffffffff80.",
                "0f8ee8ee8ee8ee8f80.",
                "0f8ee8ee8ee8ee8f80.",
                "0fff888ffffffff880.",
                "0888808888888888880",
                "0000000000000000000",
            });
}

// A stack whose plume widens downwind.
void dispersion_icon(Painter& g, int x, int y) {
  // Puffs growing and paling as the plume drifts off.
  for (int k = 4; k >= 0; --k) {
    const int r = 1 + k * 2 / 3 + (k > 3 ? 1 : 0);
    shaded_disc(g, x + 6 + 3 * k, y + 2 + k, r, k < 2 ? std::vector<int>{8, 8, 7} : std::vector<int>{8, 7, 15, 15});
  }
  pixel_map(g, x, y,
            {
                "...0000......",
                "...0c40......",
                "...0ff0......",
                "...0f80......",
                "...0c40......",
                "...0440......",
                "...0ff0......",
                "...0f80......",
                "..00c400.....",
                "..0c4440.....",
                "..0ffff0.....",
                "..0fff80.....",
                "..0cc440.....",
                "..044440.....",
                "aaaaaaaaaaaaaaaaaaaa",
                "2a2a2a2a2a2a2a2a2a2a",
                "....................",
            });
}

}  // namespace

void draw_calc_menu_icons(Painter& g) {
  constexpr int ox = 188, oy = 367;
  // Labels at y 374 and 404; the item frames run along y 391..393.
  emission_icon(g, ox + 4, oy + 2);
  dispersion_icon(g, ox + 4, oy + 33);
}

}  // namespace km::pictures
