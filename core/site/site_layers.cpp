// The site's layers as terms: each source's part of each substance and
// group, with the members' backgrounds and the groups' coefficients.
#include <algorithm>
#include <cmath>

#include "core/site/site_field.h"

namespace km::site {
namespace {

// Turns the site's inputs into a model ready for summing: the grid, the stack parameters, then one
// layer per substance followed by one per group. Stacks come first because add_terms reads them by
// source index. Within a layer the order is fixed: members, then terms that refer to a member by
// index, then finish(), which totals both. Backgrounds are kept as five values by wind, so that
// members can be scaled and added direction by direction.
WindBackground background_of(const Substance& s) {
  WindBackground b{s.background, s.background, s.background, s.background, s.background};
  // Replaces the four directions only; calm stays s.background.
  if (const std::optional<BackgroundSectors>& sectors = s.background_sectors) {
    b.N = sectors->N;
    b.E = sectors->E;
    b.S = sectors->S;
    b.W = sectors->W;
  }
  return b;
}

WindBackground scaled_sum(WindBackground sum, const WindBackground& b, double k) {
  sum.calm += b.calm * k;
  sum.N += b.N * k;
  sum.E += b.E * k;
  sum.S += b.S * k;
  sum.W += b.W * k;
  return sum;
}

double rate(const Source& s, const std::string& code) {
  double sum = 0;
  // Repeated entries for a code add up; a code the source doesn't list gives 0, and add_terms
  // skips it.
  for (const Emission& e : s.emissions)
    if (e.code == code) sum += e.rate;
  return sum;
}

}  // namespace

// The 1e-9 absorbs rounding: 0.3 / 0.1 falls just below 3 in doubles, and would lose the last
// node. A remainder is cut: 2030 m at 50 m gives 41 nodes, ending at 2000 m.
int grid_nodes_along(double length, double step) { return static_cast<int>(std::floor(length / step + 1e-9)) + 1; }

SiteModel make_site_model(const SiteInputs& in) {
  SiteModel model;
  model.inputs = in;
  model.grid.x0 = in.grid.x0;
  model.grid.y0 = in.grid.y0;
  model.grid.step = in.grid.step;
  model.grid.nx = grid_nodes_along(in.grid.width, in.grid.step);
  model.grid.ny = grid_nodes_along(in.grid.height, in.grid.step);
  // One entry per source in the same order, since add_terms pairs stacks[k] with sources[k].
  for (const Source& s : in.sources) model.stacks.push_back(stack_parameters(s, in.Tv, in.method));
  const auto substance = [&](const std::string& code) -> const Substance* {
    for (const Substance& s : in.substances)
      if (s.code == code) return &s;
    return nullptr;
  };
  // A term per source and settling coefficient of a member, each rate times
  // `weight` (a merged group's: 1/ПДК).
  const auto add_terms = [&](LayerModel& layer, std::size_t member, const std::vector<const Substance*>& substances,
                             bool per_pdk) {
    for (std::size_t k = 0; k < in.sources.size(); ++k) {
      const Source& source = in.sources[k];
      const StackParameters& stack = model.stacks[k];
      const double eta = source.eta.value_or(in.eta);
      const bool area = source.kind != SourceKind::Point;
      std::vector<Term> own;
      for (const Substance* s : substances) {
        const double M = rate(source, s->code) / (per_pdk ? s->pdk : 1.0);
        // Written as a negation so that a NaN rate is dropped along with zero.
        if (!(M > 0)) continue;
        // Substances of equal F share a term, since xm depends on F while position, H and um
        // belong to the source. Their cm can be added because cm_value is proportional to M.
        auto same = std::find_if(own.begin(), own.end(), [&](const Term& t) { return t.F == s->F; });
        if (same == own.end()) {
          Term t;
          t.x = area ? (source.x1 + source.x2) / 2 : source.x;
          t.y = area ? (source.y1 + source.y2) / 2 : source.y;
          t.F = s->F;
          t.H = stack.H;
          t.xm = xm_value(stack, s->F);
          t.um = stack.um;
          t.source = k;
          t.member = member;
          own.push_back(t);
          same = own.end() - 1;
        }
        same->cm += cm_value(stack, in.A, eta, M, s->F);
      }
      layer.terms.insert(layer.terms.end(), own.begin(), own.end());
    }
  };
  const auto finish = [](LayerModel& layer) {
    layer.background = 0;
    for (const Member& m : layer.members) layer.background += m.scale * m.background.calm;
    layer.scale_sum = 0;
    for (const Term& t : layer.terms) layer.scale_sum += layer.members[t.member].scale * t.cm;
  };
  for (const Substance& s : in.substances) {
    LayerModel layer;
    layer.members.push_back(Member{background_of(s), s.background_includes_site, 1});
    add_terms(layer, 0, {&s}, false);
    layer.to_pdk = 1 / s.pdk;
    finish(layer);
    model.layers.push_back(std::move(layer));
  }
  for (const Group& g : in.groups) {
    LayerModel layer;
    std::vector<const Substance*> members;
    // A code with no matching substance adds no member.
    for (const std::string& code : g.substances)
      if (const Substance* s = substance(code)) members.push_back(s);
    const double coefficient = g.coefficient > 0 ? g.coefficient : 1;
    const bool apart =
        std::any_of(members.begin(), members.end(), [](const Substance* s) { return s->background_includes_site; });
    if (apart) {
      // Each substance on its own, its background by its own rule.
      for (const Substance* s : members) {
        // Rates stay undivided here, so the scale carries 1/pdk: a rate of 1.2 with pdk 0.2 and
        // coefficient 1.6 weighs 1.2 / 0.32 = 3.75. The merged branch gets the same from 1.2 / 0.2
        // = 6 and its scale 1 / 1.6.
        layer.members.push_back(Member{background_of(*s), s->background_includes_site, 1 / (s->pdk * coefficient)});
        add_terms(layer, layer.members.size() - 1, {s}, false);
      }
    } else {
      Member merged;
      merged.scale = 1 / coefficient;
      merged.background = WindBackground{0, 0, 0, 0, 0};
      for (const Substance* s : members)
        merged.background = scaled_sum(merged.background, background_of(*s), 1 / s->pdk);
      layer.members.push_back(merged);
      add_terms(layer, 0, members, true);
    }
    finish(layer);
    model.layers.push_back(std::move(layer));
  }
  return model;
}

}  // namespace km::site
