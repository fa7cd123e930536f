// The site document's pieces: its numbers as people read them, the tables
// of results and the conclusions in words.
#pragma once

#include <string>
#include <vector>

#include "core/documents/document.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km::site_text {

// A concentration: four significant digits, no exponent; "—" for no value.
std::string concentration(double v);
// A rate: four significant digits, trailing zeros dropped ("0.4").
std::string rate(double v);
// A share of the ПДК to 0.001, trailing zeros dropped ("1.07").
std::string share(double v);
// An input or a coordinate as given: its shortest digits.
std::string plain(double v);
std::string degrees(double v);  // to 1°, 0 to 359, as the site tables write it
std::string speed(double v);    // to 0.1 m/s

// The value of a layer is over its limit.
inline bool over_limit(double c_pdk) { return c_pdk > 1; }

// The layer's name in a heading: "0301 Азота диоксид", "группа 6009: 0301 + 0330".
std::string layer_title(const site::Layer& layer);

}  // namespace km::site_text

namespace km {

// The grid maxima with the background, and the site's own sources alone.
Table grid_maxima_table(const site::SiteResult& r);
Table own_maxima_table(const site::SiteResult& r);
Table zones_table(const site::SiteResult& r);
Table points_table(const site::SiteResult& r);

// One paragraph per substance and group: "Превышений ПДК нет" or where.
std::vector<std::string> site_conclusions(const site::SiteResult& r);
// The layers whose 1 ПДК isoline reaches the grid's edge, as notes.
std::vector<std::string> grid_edge_notes(const site::SiteResult& r);

}  // namespace km
