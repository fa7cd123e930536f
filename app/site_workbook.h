// The workbook of a site run with --xlsx (site.xlsx beside site.txt): the
// sheets "sources" (each source's parameters and, a row per substance it
// emits, its rate and its own maximum), "substances" (the substances and
// groups with their limits and backgrounds), "grid maxima", "points"
// (the control points), "zones", and "field" (every node) when the grid has
// at most kWorkbookFieldNodes nodes. Numbers as numbers, units in the
// header row, the five largest contributors beside each maximum.
#pragma once

#include <cstddef>
#include <filesystem>

#include "core/result.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

inline constexpr std::size_t kWorkbookFieldNodes = 100000;

// Written under a temporary name beside `path` that the complete file takes.
Result<void> write_site_workbook(const site::SiteInputs& in, const site::SiteResult& r,
                                 const std::filesystem::path& path);

}  // namespace km
