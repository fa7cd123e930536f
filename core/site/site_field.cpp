/*
 * Computes pollutant concentration at points and grid nodes by summing plume terms, one per source
 * and settling coefficient, for a given wind or for the wind that gives the highest sum.
 * make_site_model turns the inputs into layers of terms, substances first and then groups, and the
 * results are indexed in that same order. Each query builds a PointField for one layer and one
 * point, and the searches call its at() with many winds. For a whole site, start_result sizes the
 * arrays, compute_rows fills them, and finish_result reads the filled grid for maxima and
 * evaluates the control points.
 */
#include "core/site/site_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>

#include "core/field_map/field_map.h"

namespace km::site {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// Beyond this ty a source's part is below 1e-8 of its value on the axis and
// is not computed.
constexpr double kNegligibleTy = 4;
// The worst-case search: the bearings whose source alone reaches this share
// of the strongest one are tried with every coarse speed and that source's
// own uм, at most this many bearings; the best few (bearing, speed) pairs are
// refined.
constexpr double kCandidateShare = 0.1;
constexpr std::size_t kMostCandidates = 8;
// The finest refinement ends with turns of about 0.016°, so two bearings closer than this would
// lead to the same place.
constexpr double kSameBearing = 0.01;  // degrees
constexpr std::size_t kRefinedStarts = 3;
constexpr int kCoarseSpeeds = 10;
// The refinement's first steps and where it stops.
constexpr double kFirstTurn = 1.0, kRoughTurn = 0.25, kFinestTurn = 0.02;                // degrees
constexpr double kFirstSpeedStep = 0.4, kRoughSpeedStep = 0.1, kFinestSpeedStep = 0.01;  // m/s
// The scan: 1° steps, speeds every 0.1 m/s, then ±1° by 0.01° around its best.
constexpr double kScanSpeedStep = 0.1;
constexpr int kScanRefinedPeaks = 3;
constexpr double kScanFineStep = 0.01;

// Brings an angle into [0, 360): −30 gives 330 and 725 gives 5. fmod keeps the sign of its
// argument, hence the added turn. A tiny negative angle plus 360 can round to exactly 360, which
// the last line maps to 0.
double normal_degrees(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

// One term at distance x along the wind and ty across it, at speed u.
double term_value(const Term& t, double x, double ty, double u, Method method) {
  // The speed acts only through its ratio to the term's um: r_factor scales the peak value and
  // p_factor moves the distance of the peak. PointField::at computes the same product from stored
  // tables, so a change to this formula has to be made there and in use_speed too.
  const double q = u / t.um;
  const double xmu = p_factor(q) * t.xm;
  return t.cm * r_factor(q) * s1_factor(x / xmu, t.F, t.H, method) * s2_factor(ty);
}

// The field of one layer at one point for any wind; counts its evaluations.
class PointField {
 public:
  // Only a reference to the layer's terms is kept, so the layer must outlive this object. The
  // offsets run from source to point and do not depend on the wind, so they are worked out once.
  // The scratch arrays get their full size here, and at() indexes them without resizing.
  PointField(const SiteModel& model, const LayerModel& layer, double px, double py)
      : terms_(layer.terms), method_(model.inputs.method) {
    dx_.reserve(terms_.size());
    dy_.reserve(terms_.size());
    along_.resize(terms_.size());
    across_.resize(terms_.size());
    near_.resize(terms_.size());
    for (const Term& t : terms_) {
      dx_.push_back(px - t.x);
      dy_.push_back(py - t.y);
    }
  }

  std::size_t size() const { return terms_.size(); }
  const Term& term(std::size_t k) const { return terms_[k]; }
  double dx(std::size_t k) const { return dx_[k]; }
  double dy(std::size_t k) const { return dy_[k]; }
  std::size_t evaluations() const { return evaluations_; }

  // The wind blows from `from` towards from + 180°: along (−sin, −cos).
  double at(double from, double u) {
    const SpeedTable& speed = use_speed(u);
    // (ex, ey) is a unit vector, so the two products below are a plain rotation. With from = 270
    // it is (1, 0): a source 100 m west of the point has dx = 100 and gives x = 100, which is
    // downwind.
    const double a = from * kRadiansPerDegree;
    const double ex = -std::sin(a), ey = -std::cos(a);
    // The crosswind spread stops depending on the speed above 5 m/s, while use_speed still takes
    // the full u.
    const double uy = std::fmin(u, 5.0);
    // First the terms downwind and near enough to the axis, without
    // branches (which half the terms would mispredict), then their sum.
    std::size_t near = 0;
    for (std::size_t k = 0; k < terms_.size(); ++k) {
      const double x = dx_[k] * ex + dy_[k] * ey;
      const double y = dx_[k] * ey - dy_[k] * ex;
      along_[k] = x;
      across_[k] = y;
      // The index is written every time, but the count advances only when the term passes, so a
      // rejected index is overwritten by the next one. The count never exceeds k, which keeps the
      // write inside near_. The test is ty <= 4 multiplied through by x², so nothing is divided
      // before x is known to be positive. At u = 5 it passes |y| up to about 0.89 x, at u = 0.5 up
      // to about 2.83 x.
      near_[near] = static_cast<std::uint32_t>(k);
      // The single & evaluates both sides; && would bring back the branch.
      near += static_cast<std::size_t>((x > 0) & (uy * y * y <= kNegligibleTy * x * x));
    }
    double sum = 0;
    for (std::size_t n = 0; n < near; ++n) {
      const std::size_t k = near_[n];
      const double x = along_[k], y = across_[k];
      const Term& t = terms_[k];
      // Every term listed in near_ has x > 0, so the division by x² is defined. The sign of y does
      // not matter, as it enters squared.
      sum += speed.cmu[k] * s1_factor(x * speed.inverse_xmu[k], t.F, t.H, method_) * s2_factor(uy * y * y / (x * x));
    }
    // Counts all terms, including those the distance test dropped, so the figure depends on the
    // number of winds tried and not on the geometry.
    evaluations_ += terms_.size();
    return sum;
  }

  // Each term's part, for the contributions.
  std::vector<double> parts(double from, double u) const {
    const double a = from * kRadiansPerDegree;
    const double ex = -std::sin(a), ey = -std::cos(a);
    std::vector<double> out(terms_.size(), 0.0);
    for (std::size_t k = 0; k < terms_.size(); ++k) {
      const double x = dx_[k] * ex + dy_[k] * ey;
      if (x <= 0) continue;
      const double y = dx_[k] * ey - dy_[k] * ex;
      out[k] = term_value(terms_[k], x, ty_value(u, x, y), u, method_);
    }
    return out;
  }

 private:
  const std::vector<Term>& terms_;
  Method method_;
  // cмu and 1/xмu of each term at a speed: the same for every direction.
  // The last few speeds are kept, as a search goes back and forth between them.
  struct SpeedTable {
    // No wind speed is negative, so an unused slot never matches a lookup.
    double speed = -1;
    std::vector<double> cmu, inverse_xmu;
  };
  // Speeds are compared exactly, which works because a search passes back the very same double. On
  // a miss the slot filled longest ago is overwritten, even if it was read recently. The returned
  // reference therefore holds its speed only until four further misses.
  const SpeedTable& use_speed(double u) {
    for (const SpeedTable& t : speeds_)
      if (t.speed == u) return t;
    SpeedTable& table = speeds_[next_slot_];
    next_slot_ = (next_slot_ + 1) % speeds_.size();
    table.speed = u;
    table.cmu.resize(terms_.size());
    table.inverse_xmu.resize(terms_.size());
    for (std::size_t k = 0; k < terms_.size(); ++k) {
      const Term& t = terms_[k];
      const double q = u / t.um;
      table.cmu[k] = t.cm * r_factor(q);
      table.inverse_xmu[k] = 1 / (p_factor(q) * t.xm);
    }
    return table;
  }

  std::vector<double> dx_, dy_;
  std::array<SpeedTable, 4> speeds_;
  std::size_t next_slot_ = 0;
  // Scratch space of at(), reused from call to call to avoid allocation. Because at() writes here
  // and to the speed tables, one PointField cannot serve two threads at once.
  std::vector<double> along_, across_;
  std::vector<std::uint32_t> near_;
  std::size_t evaluations_ = 0;
};

struct Trial {
  // The starting c lies below a zero field, so the first wind tried replaces it even where nothing
  // arrives.
  double c = -1, from = 0, speed = 0;
  bool speed_free = true;  // within [0.5, u*] rather than a source's own uм beyond it
};

// Speeds in geometric progression, denser at the low end. For u_max = 7 the ratio is 14^(1/9),
// about 1.34, giving 0.5, 0.67, 0.90 and so on up to 7. The last one is u_max itself and not a
// power, so rounding cannot carry it past the limit.
std::vector<double> coarse_speeds(double u_max) {
  std::vector<double> speeds{kLowestSpeed};
  if (u_max <= kLowestSpeed) return speeds;
  const double ratio = std::pow(u_max / kLowestSpeed, 1.0 / (kCoarseSpeeds - 1));
  for (int i = 1; i < kCoarseSpeeds - 1; ++i) speeds.push_back(kLowestSpeed * std::pow(ratio, i));
  speeds.push_back(u_max);
  return speeds;
}

// A pattern search from `best`: steps of direction and speed, halved when
// neither side is better, down to the finest ones.
Trial refine(PointField& field, Trial best, double u_max, double turn, double step, double finest_turn,
             double finest_step) {
  // A start at a source's own um above u_max keeps its speed and only turns: clamping would pull
  // it down to u_max and lose the peak it stands for. With u_max at the lowest speed there is no
  // range to search either.
  const bool speed_free = best.speed_free && u_max > kLowestSpeed;
  // best.c must already be the field at best's wind, since each step is compared with it. Only a
  // strict gain moves the search, so it cannot circle on a flat field; the round limit bounds a
  // long climb in small steps.
  for (int round = 0; round < 400 && (turn > finest_turn || (speed_free && step > finest_step)); ++round) {
    bool moved = false;
    for (double sign : {1.0, -1.0}) {
      const double from = normal_degrees(best.from + sign * turn);
      const double c = field.at(from, best.speed);
      if (c > best.c) {
        best.c = c;
        best.from = from;
        moved = true;
        break;
      }
    }
    if (speed_free) {
      for (double sign : {1.0, -1.0}) {
        // At an end of the range the clamped step can land on the current speed, which is skipped
        // as it would cost an evaluation for nothing.
        const double u = std::clamp(best.speed + sign * step, kLowestSpeed, u_max);
        if (u == best.speed) continue;
        const double c = field.at(best.from, u);
        if (c > best.c) {
          best.c = c;
          best.speed = u;
          moved = true;
          break;
        }
      }
    }
    if (!moved) {
      // Both steps shrink together, even if only one of them is still above its limit. The rough
      // pass takes two halvings (1° to 0.25°, 0.4 to 0.1 m/s) and the fine pass four (0.25° to
      // about 0.016°, 0.1 to about 0.006 m/s).
      turn /= 2;
      step /= 2;
    }
  }
  return best;
}

// The evaluation count is read from the field at this moment, so this has to be called after the
// last at().
WindValue as_value(const Trial& t, const PointField& field) {
  return WindValue{std::max(t.c, 0.0), t.from, t.speed, field.evaluations()};
}

}  // namespace

// 2000 m by 50 m gives 41 nodes, and a zero length gives one. The small addition covers quotients
// that round just below a whole number: 0.3 / 0.1 comes out under 3 and would lose the last node.
// A length that is not a multiple of the step leaves the last node short of the far edge. The step
// must be positive.
int grid_nodes_along(double length, double step) { return static_cast<int>(std::floor(length / step + 1e-9)) + 1; }

SiteModel make_site_model(const SiteInputs& in) {
  SiteModel model;
  model.inputs = in;
  model.grid.x0 = in.grid.x0;
  model.grid.y0 = in.grid.y0;
  model.grid.step = in.grid.step;
  model.grid.nx = grid_nodes_along(in.grid.width, in.grid.step);
  model.grid.ny = grid_nodes_along(in.grid.height, in.grid.step);
  for (const Source& s : in.sources) model.stacks.push_back(stack_parameters(s, in.Tv, in.method));
  // Gives a pointer into the inputs, used only while the model is being built, or null for an
  // unknown code.
  const auto substance = [&](const std::string& code) -> const Substance* {
    for (const Substance& s : in.substances)
      if (s.code == code) return &s;
    return nullptr;
  };
  // Several emission entries with the same code add up; a source without the code gives 0.
  const auto rate = [](const Source& s, const std::string& code) {
    double sum = 0;
    for (const Emission& e : s.emissions)
      if (e.code == code) sum += e.rate;
    return sum;
  };
  // A term per source and settling coefficient (for a group, each rate over its ПДК).
  const auto add_terms = [&](LayerModel& layer, const std::vector<const Substance*>& members, bool shares) {
    for (std::size_t k = 0; k < in.sources.size(); ++k) {
      const StackParameters& stack = model.stacks[k];
      std::vector<Term> own;
      for (const Substance* s : members) {
        // For a group the rate becomes a share of the limit: 1.2 g/s with a limit of 0.2 counts as
        // 6. Substances with different limits can then be added in one layer.
        const double M = rate(in.sources[k], s->code) / (shares ? s->pdk : 1.0);
        if (!(M > 0)) continue;
        // Within one source, xm depends only on the settling coefficient and um not even on that,
        // so substances with equal F have the same plume shape and their cm can be summed into one
        // term. A different F needs a term of its own. The exact comparison suits values taken
        // straight from the inputs.
        auto same = std::find_if(own.begin(), own.end(), [&](const Term& t) { return t.F == s->F; });
        if (same == own.end()) {
          Term t;
          t.x = in.sources[k].x;
          t.y = in.sources[k].y;
          t.F = s->F;
          t.H = stack.H;
          t.xm = xm_value(stack, s->F);
          t.um = stack.um;
          t.source = k;
          own.push_back(t);
          // push_back may move the vector's storage, so the iterator is taken anew.
          same = own.end() - 1;
        }
        same->cm += cm_value(stack, in.A, in.eta, M, s->F);
      }
      layer.terms.insert(layer.terms.end(), own.begin(), own.end());
    }
  };
  for (const Substance& s : in.substances) {
    LayerModel layer;
    add_terms(layer, {&s}, false);
    layer.background = s.background;
    layer.to_pdk = 1 / s.pdk;
    // A substance nobody emits still gets its layer, with no terms. The later code finds layers by
    // position, so none may be left out.
    model.layers.push_back(std::move(layer));
  }
  for (const Group& g : in.groups) {
    LayerModel layer;
    std::vector<const Substance*> members;
    for (const std::string& code : g.substances)
      if (const Substance* s = substance(code)) {
        members.push_back(s);
        // Backgrounds are turned into shares as well: 0.02 with a limit of 0.2 adds 0.1. to_pdk
        // therefore keeps its default of 1 for a group.
        layer.background += s->background / s->pdk;
      }
    add_terms(layer, members, true);
    model.layers.push_back(std::move(layer));
  }
  return model;
}

double field_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from, double speed) {
  PointField field(model, layer, x, y);
  return field.at(from, speed);
}

WindValue worst_at(const SiteModel& model, const LayerModel& layer, double px, double py) {
  PointField field(model, layer, px, py);
  const double u_max = std::max(model.inputs.u_max, kLowestSpeed);
  if (field.size() == 0) return WindValue{0, 0, kLowestSpeed, 0};
  const std::vector<double> speeds = coarse_speeds(u_max);

  // The bearing to each source, and what that source alone gives there.
  struct Candidate {
    double bearing = 0, alone = 0;
    std::size_t term = 0;
  };
  std::vector<Candidate> candidates;
  for (std::size_t k = 0; k < field.size(); ++k) {
    const double d = std::hypot(field.dx(k), field.dy(k));
    // A source exactly at the point has no bearing, and at() gives it nothing for any wind because
    // its x is 0.
    if (d == 0) continue;
    Candidate c;
    c.term = k;
    // The direction the wind must come from to carry this source straight to the point. A source
    // due west has dx > 0 and dy = 0; atan2 gives −90°, normalised to 270.
    c.bearing = normal_degrees(std::atan2(-field.dx(k), -field.dy(k)) / kRadiansPerDegree);
    const Term& t = field.term(k);
    // With ty = 0 the point lies on the plume's axis, so this is close to the most the source can
    // give here alone. It only ranks the bearings and is not part of the result.
    for (double u : speeds) c.alone = std::max(c.alone, term_value(t, d, 0, u, model.inputs.method));
    c.alone = std::max(c.alone, term_value(t, d, 0, t.um, model.inputs.method));
    candidates.push_back(c);
  }
  if (candidates.empty()) return WindValue{0, 0, kLowestSpeed, field.evaluations()};
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.alone > b.alone; });
  const double strongest = candidates.front().alone;
  // Sources in one line from the point share a bearing: tried once.
  std::size_t kept = 0;
  // The kept candidates are packed at the front of the same vector; kept never passes i, so no
  // unread entry is lost. Because of the sort, the strongest source of a shared bearing is the one
  // kept, and its um is the one tried. The first candidate always stays, so there is at least one
  // start below.
  for (std::size_t i = 0; i < candidates.size() && kept < kMostCandidates; ++i) {
    if (candidates[i].alone < kCandidateShare * strongest) break;
    const bool seen = std::any_of(candidates.begin(), candidates.begin() + kept, [&](const Candidate& c) {
      const double apart = std::abs(c.bearing - candidates[i].bearing);
      // The difference is taken around the circle: 359.996 and 0.002 are 0.006 apart, not 359.994.
      return std::min(apart, 360 - apart) < kSameBearing;
    });
    if (!seen) candidates[kept++] = candidates[i];
  }

  // Each kept bearing with every coarse speed and its source's own uм; the
  // speeds that are better than their neighbours start a refinement (the
  // field may peak at several speeds, one per group of sources).
  std::vector<std::vector<double>> c(kept, std::vector<double>(speeds.size()));
  // Speed is the outer loop so that each speed's table is built once and used for every bearing.
  // The other way round, ten speeds would keep pushing each other out of the four slots.
  for (std::size_t s = 0; s < speeds.size(); ++s)
    for (std::size_t i = 0; i < kept; ++i) c[i][s] = field.at(candidates[i].bearing, speeds[s]);
  std::vector<Trial> starts;
  for (std::size_t i = 0; i < kept; ++i) {
    const double from = candidates[i].bearing;
    // The first and last speeds are compared with their single neighbour. Ties count as peaks, so
    // the highest value of a bearing always gives a start, and a flat stretch gives several.
    for (std::size_t s = 0; s < speeds.size(); ++s)
      if ((s == 0 || c[i][s] >= c[i][s - 1]) && (s + 1 == speeds.size() || c[i][s] >= c[i][s + 1]))
        starts.push_back(Trial{c[i][s], from, speeds[s], true});
    const double um = field.term(candidates[i].term).um;
    starts.push_back(Trial{field.at(from, um), from, um, um <= u_max});
  }
  std::sort(starts.begin(), starts.end(), [](const Trial& a, const Trial& b) { return a.c > b.c; });
  // The best starts roughly, then the best of them finely.
  Trial best = starts.front();
  // Starting from the highest values saves work, but a lower start can still climb above a higher
  // one, so more than one is refined.
  for (std::size_t i = 0; i < std::min(kRefinedStarts, starts.size()); ++i) {
    const Trial t = refine(field, starts[i], u_max, kFirstTurn, kFirstSpeedStep, kRoughTurn, kRoughSpeedStep);
    if (t.c > best.c) best = t;
  }
  best = refine(field, best, u_max, kRoughTurn, kRoughSpeedStep, kFinestTurn, kFinestSpeedStep);
  return as_value(best, field);
}

WindValue worst_by_scan(const SiteModel& model, const LayerModel& layer, double px, double py) {
  PointField field(model, layer, px, py);
  const double u_max = std::max(model.inputs.u_max, kLowestSpeed);
  std::vector<double> speeds;
  // Each speed is computed from its index and not by repeated addition, so errors do not build up.
  // The small allowance keeps u_max itself when the product rounds slightly above it; for u_max =
  // 7 this gives 66 speeds.
  for (int i = 0; kLowestSpeed + i * kScanSpeedStep <= u_max + 1e-9; ++i)
    speeds.push_back(kLowestSpeed + i * kScanSpeedStep);
  for (const Term& t : layer.terms) speeds.push_back(t.um);
  const auto best_over_speeds = [&](double from) {
    Trial t;
    t.from = from;
    for (double u : speeds) {
      const double c = field.at(from, u);
      // On a tie the speed listed first stays, so the lowest scanned speed is reported where the
      // field is zero.
      if (c > t.c) {
        t.c = c;
        t.speed = u;
      }
    }
    return t;
  };
  std::vector<Trial> circle;
  for (int a = 0; a < 360; ++a) circle.push_back(best_over_speeds(a));
  std::vector<Trial> peaks;
  // The neighbours wrap around, so 0° is compared with 359° and 1°. With >=, a maximum shared by
  // two adjacent degrees is not missed.
  for (int a = 0; a < 360; ++a)
    if (circle[a].c >= circle[(a + 359) % 360].c && circle[a].c >= circle[(a + 1) % 360].c) peaks.push_back(circle[a]);
  std::sort(peaks.begin(), peaks.end(), [](const Trial& a, const Trial& b) { return a.c > b.c; });
  Trial best = peaks.empty() ? circle.front() : peaks.front();
  for (int p = 0; p < std::min<int>(kScanRefinedPeaks, static_cast<int>(peaks.size())); ++p) {
    const double around = peaks[p].from;
    // Covers the gap to both neighbouring degrees with 201 directions. Around 0° they run from
    // 359° through 0° to 1°, hence the normalising.
    for (int i = -100; i <= 100; ++i) {
      const Trial t = best_over_speeds(normal_degrees(around + i * kScanFineStep));
      if (t.c > best.c) best = t;
    }
  }
  return as_value(best, field);
}

WindValue value_at(const SiteModel& model, const LayerModel& layer, double x, double y) {
  // With a fixed wind a single evaluation is enough, and its direction and speed are reported as
  // given.
  if (const std::optional<Wind>& w = model.inputs.wind) {
    PointField field(model, layer, x, y);
    const double c = field.at(w->from, w->speed);
    return WindValue{c, w->from, w->speed, field.evaluations()};
  }
  return worst_at(model, layer, x, y);
}

std::vector<double> contributions_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from,
                                     double speed) {
  PointField field(model, layer, x, y);
  const std::vector<double> parts = field.parts(from, speed);
  std::vector<double> by_source(model.inputs.sources.size(), 0.0);
  // A source may have several terms in one layer, one for each settling coefficient, so they are
  // added up here. The result has an entry for every source of the site, 0 for those without a
  // term.
  for (std::size_t k = 0; k < parts.size(); ++k) by_source[layer.terms[k].source] += parts[k];
  return by_source;
}

SiteResult start_result(const SiteModel& model) {
  const SiteInputs& in = model.inputs;
  SiteResult r;
  r.name = in.name;
  r.method = in.method;
  r.fixed_wind = in.wind.has_value();
  r.grid = model.grid;
  const std::size_t nodes = model.grid.nodes();
  // All nodes get their storage now; compute_rows writes by index and never resizes, so row ranges
  // can be filled in any order.
  const auto sized = [&](Layer& layer) {
    layer.c.assign(nodes, 0.0);
    layer.c_pdk.assign(nodes, 0.0);
    layer.wind_from.assign(nodes, 0.0f);
    layer.wind_speed.assign(nodes, 0.0f);
  };
  for (const Substance& s : in.substances) {
    Layer layer;
    layer.code = s.code;
    layer.name = s.name;
    layer.pdk = s.pdk;
    layer.background = s.background;
    sized(layer);
    r.layers.push_back(std::move(layer));
  }
  for (std::size_t g = 0; g < in.groups.size(); ++g) {
    Layer layer;
    layer.code = in.groups[g].code;
    for (const std::string& code : in.groups[g].substances) layer.name += (layer.name.empty() ? "" : " + ") + code;
    layer.group = true;
    layer.pdk = 1;
    // Group layers follow the substances in the model, hence the offset. This background is
    // already a sum of shares, which matches the pdk of 1.
    layer.background = model.layers[in.substances.size() + g].background;
    sized(layer);
    r.layers.push_back(std::move(layer));
  }
  for (std::size_t k = 0; k < in.sources.size(); ++k) {
    const Source& s = in.sources[k];
    SourceResult sr;
    sr.name = s.name;
    sr.x = s.x;
    sr.y = s.y;
    sr.hot = model.stacks[k].hot;
    for (const Substance& sub : in.substances) {
      double M = 0;
      for (const Emission& e : s.emissions)
        if (e.code == sub.code) M += e.rate;
      // Substances the source does not emit are left out of its table. The rates here are in plain
      // units, not divided by the limit as in a group's terms.
      if (!(M > 0)) continue;
      sr.substances.push_back(SourceSubstance{sub.code, M, cm_value(model.stacks[k], in.A, in.eta, M, sub.F),
                                              xm_value(model.stacks[k], sub.F), model.stacks[k].um});
    }
    r.sources.push_back(std::move(sr));
  }
  r.levels = in.levels.empty() ? std::vector<double>(std::begin(kDefaultIsolineLevels), std::end(kDefaultIsolineLevels))
                               : in.levels;
  r.crs = in.crs;
  r.origin = in.origin;
  r.boundary = in.boundary;
  return r;
}

// Reads the model and writes only the elements of its own rows, so ranges that do not overlap
// share no element. The count is returned and not added to the result, which leaves the caller to
// sum it over the ranges.
std::size_t compute_rows(const SiteModel& model, SiteResult& result, int first_row, int end_row) {
  std::size_t evaluations = 0;
  const GridGeometry& g = model.grid;
  for (int j = first_row; j < end_row; ++j)
    for (int i = 0; i < g.nx; ++i)
      for (std::size_t l = 0; l < model.layers.size(); ++l) {
        const LayerModel& lm = model.layers[l];
        const WindValue v = value_at(model, lm, g.x(i), g.y(j));
        evaluations += v.evaluations;
        Layer& layer = result.layers[l];
        const std::size_t at = g.index(i, j);
        // The search works without the background, which is the same for every wind and cannot
        // change which one is worst. It is added here, so c_pdk includes it too.
        layer.c[at] = v.c + lm.background;
        layer.c_pdk[at] = layer.c[at] * lm.to_pdk;
        layer.wind_from[at] = static_cast<float>(v.from);
        layer.wind_speed[at] = static_cast<float>(v.speed);
      }
  return evaluations;
}

// The grid maxima are read from the layers, so all rows must be filled first. Points and maxima
// are cleared before being rebuilt, so a second call does not double them.
void finish_result(const SiteModel& model, SiteResult& result) {
  constexpr std::size_t kContributionsShown = 5;
  result.points.clear();
  for (const Point& p : model.inputs.points) {
    PointResult pr;
    pr.name = p.name;
    pr.x = p.x;
    pr.y = p.y;
    for (std::size_t l = 0; l < model.layers.size(); ++l) {
      const LayerModel& lm = model.layers[l];
      const WindValue v = value_at(model, lm, p.x, p.y);
      PointValue pv;
      pv.code = result.layers[l].code;
      pv.c = v.c + lm.background;
      pv.c_pdk = pv.c * lm.to_pdk;
      pv.wind_from = v.from;
      pv.wind_speed = v.speed;
      // The contributions are worked out for the very wind reported above, so they explain that
      // value. They leave out the background, and with more than five sources the list shown adds
      // up to less than the total.
      const std::vector<double> by_source = contributions_at(model, lm, p.x, p.y, v.from, v.speed);
      for (std::size_t k = 0; k < by_source.size(); ++k)
        if (by_source[k] > 0) pv.contributions.push_back(Contribution{k, by_source[k]});
      // Sources with equal parts stay in input order, which keeps the list the same from run to
      // run.
      std::stable_sort(pv.contributions.begin(), pv.contributions.end(),
                       [](const Contribution& a, const Contribution& b) { return a.c > b.c; });
      if (pv.contributions.size() > kContributionsShown) pv.contributions.resize(kContributionsShown);
      pr.values.push_back(std::move(pv));
    }
    result.points.push_back(std::move(pr));
  }
  result.grid_max.clear();
  for (const Layer& layer : result.layers) {
    GridMaximum m;
    m.code = layer.code;
    // Among equal values the first in storage order is taken.
    const auto top = std::max_element(layer.c.begin(), layer.c.end());
    if (top != layer.c.end()) {
      const std::size_t at = static_cast<std::size_t>(top - layer.c.begin());
      // Turns the position back into column and row, with x running fastest: for 41 nodes in a
      // row, position 90 is column 8 of row 2.
      const int i = static_cast<int>(at % result.grid.nx), j = static_cast<int>(at / result.grid.nx);
      m.c = layer.c[at];
      m.c_pdk = layer.c_pdk[at];
      m.x = result.grid.x(i);
      m.y = result.grid.y(j);
      m.wind_from = layer.wind_from[at];
      m.wind_speed = layer.wind_speed[at];
    }
    result.grid_max.push_back(m);
  }
}

SiteResult compute_site(const SiteInputs& inputs) {
  const SiteModel model = make_site_model(inputs);
  SiteResult result = start_result(model);
  compute_rows(model, result, 0, model.grid.ny);
  finish_result(model, result);
  return result;
}

}  // namespace km::site
