// The map screen of a site (`karmitas map SITE.toml`): the field's isolines
// in palette colours over the site plan with the sources and control points,
// a cross-hair cursor on the grid's nodes and a panel with the legend and the
// value under the cursor, the full name of the object nearest it. Arrows move
// the cursor (with Shift ten nodes), PgUp/PgDn step through the substances
// and groups, + and − zoom about the cursor, Esc leaves.
#pragma once

#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "shell/app.h"

namespace km {

// Where the screen was left, for its callers and tests.
struct MapScreenEnd {
  std::size_t layer = 0;
  int cursor_i = 0, cursor_j = 0;
  int zoom = 1;
};

MapScreenEnd run_site_map(App& app, const SiteMap& site);

// The panel's lines about the cursor at node (i, j) of `layer` (CP866).
std::vector<std::string> cursor_lines(const SiteMap& site, const MapLayer& layer, int i, int j);

// The panel's lines about the source, control point or zone nearest the
// cursor at node (i, j) (CP866): what it is and how far ("ИСТОЧНИК, 120 м",
// "ЗОНА, ВНУТРИ"), its full name over as many lines as it takes (at most
// four), a zone's kind, a point's share of the ПДК. None for a site without any.
std::vector<std::string> nearest_lines(const SiteMap& site, const MapLayer& layer, int i, int j);

// The palette colour of the k-th of a layer's `levels` (rising): 1 ПДК red,
// the others cool to warm to dark.
int level_colour_index(const std::vector<double>& levels, std::size_t k);

}  // namespace km
