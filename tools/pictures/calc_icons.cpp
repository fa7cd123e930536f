/*
 * Defines draw_calc_menu_icons with an empty body, so calling it paints nothing.
 */
#include "pictures/art.h"
#include "pictures/picture_set.h"
namespace km::pictures {
void draw_calc_menu_icons(Painter&) {}
}
