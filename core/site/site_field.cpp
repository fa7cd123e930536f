// The field at one receptor: the sum of its terms for a wind, a bound on
// that sum over a range of directions and speeds, and the worst wind by
// branch and bound over them.
#include "core/site/site_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "core/site/site_area.h"
#include "core/site/site_kernel.h"

namespace km::site {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// The speed counted across the plume at most, m/s.
constexpr double kMostCrossSpeed = 5;
// The branch and bound: the first direction ranges (45°, so that the
// background's sector bounds at 45°, 135°, … are among their edges); a range
// is halved in direction when its width in degrees is at least this many
// times its width in m/s, else in speed; values this share of the layer's
// scale apart are alike; at most this many ranges are split.
constexpr double kFirstRange = 45;
constexpr double kDegreesPerSpeed = 5;
constexpr double kAlikeShare = 1e-12;
// The branch and bound alone sets aside, in a range, terms that add up to at
// most this share of the tolerance.
constexpr double kAsideShare = 0.2;
constexpr int kMostSplits = 20000;
// The scans.
constexpr int kCoarsePeaks = 3, kFinePeaks = 12;
// A receptor of more terms holds them by bearing (PointField::value).
constexpr std::size_t kWindowedTerms = 64;

// Brings an angle into [0, 360): −30 gives 330 and 725 gives 5. fmod keeps the sign of its
// argument, hence the added turn. A tiny negative angle plus 360 can round to exactly 360, which
// the last line maps to 0.
double normal_degrees(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

bool has_sectors(const WindBackground& b) { return b.N != b.calm || b.E != b.calm || b.S != b.calm || b.W != b.calm; }

// p is 3 up to q = 0.25 and just above it this much, then falls to 1 at
// q = 1 and rises beyond.
const double kLargestP = p_factor(std::nextafter(0.25, 1.0));
// r rises to its peak where r′ = 0.67 + 3.34·q − 4.02·q² = 0 (just below
// q = 1, r = 1.00001 there) and falls beyond.
const double kPeakQ = (3.34 + std::sqrt(3.34 * 3.34 + 4 * 4.02 * 0.67)) / (2 * 4.02);

std::vector<std::uint32_t> identity_order(std::size_t n) {
  std::vector<std::uint32_t> order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(k);
  return order;
}

// The places of `values` (finite) in ascending order, equal values in their
// places' order: a radix sort of keys that order as the values do (the sign
// bit set for the positive ones, every bit flipped for the negative; −0 as
// +0), by 11 bits at a time, each pass keeping the order of the one before.
std::vector<std::uint32_t> order_by_value(const std::vector<double>& values) {
  constexpr int kDigitBits = 11, kPasses = 6;  // 6 × 11 ≥ 64
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  const std::size_t n = values.size();
  std::vector<std::uint64_t> keys(n), next_keys(n);
  std::vector<std::uint32_t> order = identity_order(n), next(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(values[k] == 0 ? 0.0 : values[k]);
    keys[k] = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
  }
  std::vector<std::size_t> start(kBuckets);
  for (int pass = 0; pass < kPasses; ++pass) {
    const int shift = pass * kDigitBits;
    std::fill(start.begin(), start.end(), 0);
    for (std::size_t k = 0; k < n; ++k) ++start[(keys[k] >> shift) & (kBuckets - 1)];
    if (std::count(start.begin(), start.end(), n) == 1) continue;  // one digit for all: nothing moves
    std::size_t sum = 0;
    for (std::size_t& s : start) sum += std::exchange(s, sum);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t to = start[(keys[k] >> shift) & (kBuckets - 1)]++;
      next_keys[to] = keys[k];
      next[to] = order[k];
    }
    keys.swap(next_keys);
    order.swap(next);
  }
  return order;
}

// The receptor's terms as arrays (an area's elementary points among them).
class PointField {
 public:
  PointField(const SiteModel& model, const LayerModel& layer, double px, double py)
      : layer_(layer), method_(model.inputs.method), u_hi_(highest_speed(model)) {
    const std::vector<Source>& sources = model.inputs.sources;
    struct Pending {
      const Term* term;
      double x, y, cm;
    };
    std::vector<Pending> pending;
    for (const Term& t : layer.terms) {
      const Source& s = sources[t.source];
      if (s.kind == SourceKind::Point) {
        pending.push_back(Pending{&t, t.x, t.y, t.cm});
        continue;
      }
      const AreaSplit split = area_split(s, t, px, py, kLowestSpeed, u_hi_, method_, model.area_tolerance);
      const std::vector<ElementaryPoint> points = elementary_points(s, split);
      for (const ElementaryPoint& e : points)
        pending.push_back(Pending{&t, e.x, e.y, t.cm / static_cast<double>(points.size())});
    }
    // Many terms are held by their bearing from the receptor, so that a wind
    // computes only those it can reach (see value).
    windowed_ = pending.size() > kWindowedTerms;
    std::vector<double> bearings(pending.size(), 0.0);
    if (windowed_)
      for (std::size_t k = 0; k < pending.size(); ++k) bearings[k] = std::atan2(px - pending[k].x, py - pending[k].y);
    reserve(pending.size());
    for (const std::uint32_t k : windowed_ ? order_by_value(bearings) : identity_order(pending.size())) {
      const Pending& p = pending[k];
      add(*p.term, p.x, p.y, p.cm, px, py);
      if (windowed_) bearing_.push_back(bearings[k]);
    }
    parts_.resize(size());
    far_room_.fit(size());
    sums_.assign(layer.members.size(), 0.0);
    for (const Member& m : layer.members) by_sector_ = by_sector_ || has_sectors(m.background);
    abs_tol_ = kAlikeShare * layer.scale_sum;
  }

  std::size_t size() const { return cm_.size(); }
  std::size_t source(std::size_t k) const { return source_[k]; }
  std::size_t evaluations() const { return evaluations_; }
  double u_hi() const { return u_hi_; }
  bool by_sector() const { return by_sector_; }
  double abs_tol() const { return abs_tol_; }

  // The wind blows from `from` towards from + 180°: along (−sin, −cos).
  // The members' sums over the listed terms (ascending) into sums_.
  void sum(double from, double u, const std::uint32_t* list, std::size_t n) {
    const double a = from * kRadiansPerDegree;
    const double ex = -std::sin(a), ey = -std::cos(a);
    const double uy = std::fmin(u, kMostCrossSpeed);
    std::fill(sums_.begin(), sums_.end(), 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t k = list[i];
      const double x = dx_[k] * ex + dy_[k] * ey;
      if (!(x > 0)) continue;
      const double y = dx_[k] * ey - dy_[k] * ex;
      if (uy * y * y > kNegligibleTy * x * x) continue;
      const double q = u * inv_um_[k];
      const double xmu = p_factor(q) * xm_[k];
      sums_[member_[k]] +=
          cm_[k] * r_factor(q) * s1_factor(x / xmu, F_[k], H_[k], method_) * s2_factor(uy * y * y / (x * x));
    }
    evaluations_ += n;
  }

  // The layer's value from the members' sums: {total, own}.
  std::pair<double, double> combine(double from, double u) const {
    double total = 0, own = 0;
    for (std::size_t m = 0; m < sums_.size(); ++m) {
      const Member& member = layer_.members[m];
      const double c = sums_[m];
      const double cf = member.background.at(from, u);
      total += member.scale * (c + (member.excludes_site ? background_without_site(c, cf) : cf));
      own += member.scale * c;
    }
    return {total, own};
  }

  WindValue value(double from, double u, const std::uint32_t* list, std::size_t n) {
    sum(from, u, list, n);
    const auto [total, own] = combine(from, u);
    return WindValue{total, own, from, u, evaluations_};
  }

  // Over every term by the kernel (site_kernel.h), with each speed's cмu
  // and 1/xмu kept for the next directions. Held by bearing, only the terms
  // within the angle the wind reaches are computed (the others' parts are 0:
  // upwind, or beyond kNegligibleTy across), in one or two runs of them.
  WindValue value(double from, double u) {
    for (const RecentWind& w : recent_)
      if (w.from == from && w.speed == u) return WindValue{w.total, w.own, from, u, evaluations_};
    SpeedTable& speed = use_speed(u);
    const double a = from * kRadiansPerDegree;
    const KernelWind wind{
        -std::sin(a), -std::cos(a), std::fmin(u, kMostCrossSpeed), speed.cmu.data(), speed.inverse_xmu.data(),
        &far_room_};
    const std::size_t n = size();
    std::array<std::pair<std::size_t, std::size_t>, 2> runs{{{0, n}, {n, n}}};
    if (windowed_) runs = reached(std::atan2(wind.ex, wind.ey), wind.uy);
    std::fill(sums_.begin(), sums_.end(), 0.0);
    for (const auto& [first, end] : runs) {
      if (first >= end) continue;
      fill_speed(speed, first, end);
      kernel_parts(terms_, wind, parts_.data(), first, end);
      if (sums_.size() == 1) {
        sums_[0] += kernel_total(parts_.data() + first, end - first);
      } else {
        for (std::size_t k = first; k < end; ++k) sums_[member_[k]] += parts_[k];
      }
    }
    evaluations_ += n;
    const auto [total, own] = combine(from, u);
    recent_[next_recent_] = RecentWind{from, u, total, own};
    next_recent_ = (next_recent_ + 1) % recent_.size();
    return WindValue{total, own, from, u, evaluations_};
  }

  // The runs of terms (by bearing) within the angle a wind towards bearing
  // `towards` (radians) reaches at cross speed uy: |φ| ≤ atan(√(kNegligibleTy/uy)),
  // widened by a margin against rounding.
  std::array<std::pair<std::size_t, std::size_t>, 2> reached(double towards, double uy) const {
    constexpr double kMargin = 1e-6;
    const double half = std::atan(std::sqrt(kNegligibleTy / uy)) + kMargin;
    const std::size_t n = size();
    const auto at = [&](double angle) {
      return static_cast<std::size_t>(std::lower_bound(bearing_.begin(), bearing_.end(), angle) - bearing_.begin());
    };
    double lo = towards - half, hi = towards + half;
    const double pi = std::numbers::pi;
    if (lo < -pi) return {{{at(lo + 2 * pi), n}, {0, at(hi)}}};
    if (hi > pi) return {{{at(lo), n}, {0, at(hi - 2 * pi)}}};
    return {{{at(lo), at(hi)}, {n, n}}};
  }

  // A term alone on its axis at speed u.
  double alone(std::size_t k, double u) const {
    const double q = u * inv_um_[k];
    return cm_[k] * r_factor(q) * s1_factor(d_[k] / (p_factor(q) * xm_[k]), F_[k], H_[k], method_);
  }
  double bearing(std::size_t k) const { return normal_degrees(std::atan2(-dx_[k], -dy_[k]) / kRadiansPerDegree); }
  double distance(std::size_t k) const { return d_[k]; }
  double um(std::size_t k) const { return 1 / inv_um_[k]; }

  // A bound on the total over directions [a, b] (b − a at most 45°) and
  // speeds [ua, ub], from the listed terms, plus `aside`: a bound already
  // taken of the terms set aside. Each term's factors are bounded apart: r
  // rises to kPeakQ and falls beyond, s1 rises to ξ = 1 and falls beyond, s2
  // falls with ty; x, |y| over the directions are at the range's ends unless
  // the plume's axis lies between them. A term whose bound (in the layer's
  // unit) is at most `least` is set aside too: its bound is added to `aside`.
  // The others that can be above zero there are appended to `live`.
  double bound(double a, double b, double ua, double ub, const std::uint32_t* list, std::size_t n, double least,
               double& aside, std::vector<std::uint32_t>& live) {
    const double ra = a * kRadiansPerDegree, rb = b * kRadiansPerDegree;
    const double eax = -std::sin(ra), eay = -std::cos(ra), ebx = -std::sin(rb), eby = -std::cos(rb);
    const double uy = std::fmin(ua, kMostCrossSpeed);
    std::fill(sums_.begin(), sums_.end(), 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t k = list[i];
      const double xa = dx_[k] * eax + dy_[k] * eay, ya = dx_[k] * eay - dy_[k] * eax;
      const double xb = dx_[k] * ebx + dy_[k] * eby, yb = dx_[k] * eby - dy_[k] * ebx;
      const bool axis = ya * yb <= 0 && xa + xb > 0;
      const double x_hi = axis ? d_[k] : std::fmax(xa, xb);
      if (!(x_hi > 0)) continue;
      const double y_lo = axis ? 0.0 : std::fmin(std::fabs(ya), std::fabs(yb));
      const double ty = uy * y_lo * y_lo / (x_hi * x_hi);
      if (ty > kNegligibleTy) continue;
      const double x_lo = std::fmax(std::fmin(xa, xb), 0.0);
      const double part = term_bound(k, x_lo, x_hi, ua, ub) * s2_factor(ty);
      if (scale_[k] * part <= least) {
        aside += scale_[k] * part;
        continue;
      }
      live.push_back(k);
      sums_[member_[k]] += part;
    }
    evaluations_ += n;
    const double from = (a + b) / 2, u = (ua + ub) / 2;  // the background is one value over the range
    return combine(from, u).first + aside;
  }

  // A bound on a term's cмu·s1 where its distance downwind lies in
  // [x_lo, x_hi] and the speed in [ua, ub].
  double term_bound(std::size_t k, double x_lo, double x_hi, double ua, double ub) const {
    const double qa = ua * inv_um_[k], qb = ub * inv_um_[k];
    const double r = r_factor(std::clamp(kPeakQ, qa, qb));
    const double pa = p_factor(qa), pb = p_factor(qb);
    const double p_lo = (qa <= 1 && 1 <= qb) ? 1.0 : std::fmin(pa, pb);
    const double p_hi = (qa <= 0.25 && 0.25 < qb) ? std::fmax(kLargestP, std::fmax(pa, pb)) : std::fmax(pa, pb);
    const double xi_lo = x_lo / (p_hi * xm_[k]), xi_hi = x_hi / (p_lo * xm_[k]);
    double s1 = 1;
    if (xi_hi < 1)
      s1 = s1_factor(xi_hi, F_[k], H_[k], method_);
    else if (xi_lo > 1)
      s1 = s1_factor(xi_lo, F_[k], H_[k], method_);
    return cm_[k] * r * s1;
  }

  // Each source's part of the site's own value, in the layer's unit.
  std::vector<double> parts(double from, double u, std::size_t sources) {
    std::vector<double> out(sources, 0.0);
    const std::size_t keep = evaluations_;
    for (std::size_t k = 0; k < size(); ++k) {
      const std::uint32_t one = static_cast<std::uint32_t>(k);
      sum(from, u, &one, 1);
      out[source_[k]] += layer_.members[member_[k]].scale * sums_[member_[k]];
    }
    evaluations_ = keep;
    return out;
  }

 private:
  void reserve(std::size_t n) {
    terms_.reserve(n);
    for (std::vector<double>* v : {&bearing_, &dx_, &dy_, &d_, &cm_, &inv_um_, &xm_, &H_, &F_, &scale_}) v->reserve(n);
    member_.reserve(n);
    source_.reserve(n);
  }
  void add(const Term& t, double sx, double sy, double cm, double px, double py) {
    terms_.add(px - sx, py - sy, t.F, t.H, method_);
    dx_.push_back(px - sx);
    dy_.push_back(py - sy);
    d_.push_back(std::hypot(px - sx, py - sy));
    cm_.push_back(cm);
    inv_um_.push_back(1 / t.um);
    xm_.push_back(t.xm);
    H_.push_back(t.H);
    F_.push_back(t.F);
    member_.push_back(static_cast<std::uint32_t>(t.member));
    scale_.push_back(layer_.members[t.member].scale);
    source_.push_back(t.source);
  }

  // A speed's cмu and 1/xмu, filled by blocks of terms as winds reach them.
  static constexpr std::size_t kSpeedBlock = 64;
  struct SpeedTable {
    double speed = -1;
    std::vector<double> cmu, inverse_xmu;
    std::vector<bool> filled;  // by block
  };
  SpeedTable& use_speed(double u) {
    for (SpeedTable& t : speeds_)
      if (t.speed == u) return t;
    SpeedTable& table = speeds_[next_slot_];
    next_slot_ = (next_slot_ + 1) % speeds_.size();
    table.speed = u;
    table.cmu.resize(size());
    table.inverse_xmu.resize(size());
    table.filled.assign((size() + kSpeedBlock - 1) / kSpeedBlock, false);
    return table;
  }
  void fill_speed(SpeedTable& table, std::size_t first, std::size_t end) {
    for (std::size_t block = first / kSpeedBlock; block * kSpeedBlock < end; ++block) {
      if (table.filled[block]) continue;
      const std::size_t a = block * kSpeedBlock, b = std::min(a + kSpeedBlock, size());
      kernel_speed(inv_um_.data() + a, cm_.data() + a, xm_.data() + a, table.speed, table.cmu.data() + a,
                   table.inverse_xmu.data() + a, b - a);
      table.filled[block] = true;
    }
  }

  // The last winds computed, kept: the search comes back to some of them.
  struct RecentWind {
    double from = NAN, speed = NAN, total = 0, own = 0;
  };
  std::array<RecentWind, 32> recent_;
  std::size_t next_recent_ = 0;

  const LayerModel& layer_;
  Method method_;
  std::array<SpeedTable, 4> speeds_;
  std::size_t next_slot_ = 0;
  KernelTerms terms_;
  std::vector<double> parts_;
  KernelFarRoom far_room_;
  bool windowed_ = false;
  std::vector<double> bearing_;  // by term, when windowed_
  double u_hi_;
  bool by_sector_ = false;
  double abs_tol_ = 0;
  std::vector<double> dx_, dy_, d_, cm_, inv_um_, xm_, H_, F_;
  std::vector<std::uint32_t> member_;
  std::vector<double> scale_;  // the member's scale, by term
  std::vector<std::size_t> source_;
  std::vector<double> sums_;
  std::size_t evaluations_ = 0;
};

// A range of directions and speeds, its bound and its live terms.
struct Range {
  double a = 0, b = 0, ua = 0, ub = 0;
  double bound = 0;
  double aside = 0;                  // the bound of the terms set aside, in the layer's unit
  std::size_t first = 0, count = 0;  // into the pool of live terms
};

WindValue exact(PointField& field, const WindValue& best) {
  WindValue v = field.value(best.from, best.speed);
  v.from = normal_degrees(v.from);
  v.c = std::max(v.c, 0.0);
  v.c_sources = std::max(v.c_sources, 0.0);
  v.evaluations = field.evaluations();
  return v;
}

// `aside_share`: the share of the tolerance the terms set aside in a range
// may add up to (0: none set aside).
WindValue branch_and_bound(PointField& field, WindValue best, int most_splits, double aside_share) {
  const double u_hi = field.u_hi();
  std::vector<std::uint32_t> pool;
  pool.reserve(8 * field.size());
  for (std::size_t k = 0; k < field.size(); ++k) pool.push_back(static_cast<std::uint32_t>(k));
  std::vector<Range> heap;
  std::vector<std::uint32_t> live;
  const auto threshold = [&] { return best.c + kWorstTolerance * std::fabs(best.c) + field.abs_tol(); };
  const auto by_bound = [](const Range& x, const Range& y) { return x.bound < y.bound; };
  // Bounds the range from its parent's live terms, setting aside those whose
  // bounds are below an even share of what the range may still set aside;
  // evaluates its centre and keeps it when it may still hold a larger value.
  const auto consider = [&](Range r, std::size_t first, std::size_t count) {
    r.first = pool.size();
    live.clear();
    const double budget = aside_share * kWorstTolerance * std::fabs(best.c) - r.aside;
    const double least = budget > 0 && count > 0 ? budget / static_cast<double>(count) : 0.0;
    r.bound = field.bound(r.a, r.b, r.ua, r.ub, pool.data() + first, count, least, r.aside, live);
    if (r.bound <= threshold()) return;
    pool.insert(pool.end(), live.begin(), live.end());
    r.count = live.size();
    const WindValue centre = field.value((r.a + r.b) / 2, (r.ua + r.ub) / 2, pool.data() + r.first, r.count);
    if (centre.c > best.c) best = centre;
    if (r.bound <= threshold()) return;
    heap.push_back(r);
    std::push_heap(heap.begin(), heap.end(), by_bound);
  };
  std::vector<std::pair<double, double>> speeds;
  if (field.by_sector() && u_hi > kCalmSpeed)
    speeds = {{kLowestSpeed, kCalmSpeed}, {kCalmSpeed, u_hi}};
  else
    speeds = {{kLowestSpeed, u_hi}};
  const std::size_t all = field.size();
  for (double a = 0; a < 360; a += kFirstRange)
    for (const auto& [ua, ub] : speeds) consider(Range{a, a + kFirstRange, ua, ub}, 0, all);
  for (int split = 0; split < most_splits && !heap.empty(); ++split) {
    std::pop_heap(heap.begin(), heap.end(), by_bound);
    const Range r = heap.back();
    heap.pop_back();
    if (r.bound <= threshold()) continue;
    Range lo = r, hi = r;
    if (r.b - r.a >= kDegreesPerSpeed * (r.ub - r.ua)) {
      lo.b = hi.a = (r.a + r.b) / 2;
    } else {
      lo.ub = hi.ua = (r.ua + r.ub) / 2;
    }
    consider(lo, r.first, r.count);
    consider(hi, r.first, r.count);
  }
  if (best.c < 0) best = field.value(0, kLowestSpeed);
  const bool bounded = heap.empty() || heap.front().bound <= threshold();
  WindValue v = exact(field, best);
  v.bounded = bounded;
  return v;
}

// The search: within each region of one background (the whole circle and
// every speed, or with sectors the calm speeds and each sector above them),
// starts at the bearings to the terms that alone reach a share of the
// strongest (and between close pairs of them) with coarse speeds and each
// term's uм, then the best starts refined by a pattern search.
constexpr double kCandidateShare = 0.05;
constexpr std::size_t kMostCandidates = 10;
constexpr double kSameBearing = 0.01;  // degrees
constexpr double kCloseBearings = 12;  // degrees: a pair this close also starts between them
constexpr std::size_t kRefinedStarts = 4;
// Then, for a receptor of at most this many terms, the branch and bound from
// the search's best, at most this many splits. (With many terms the bound of
// each range, each term's factors at their own extremes, lies above the
// field by a share that falls only linearly with the range's size: proving
// 0.05 % at a receptor of 100 sources takes some 10⁴ ranges, a thousand
// times the search.)
constexpr std::size_t kMostCertifiedTerms = 32;
constexpr int kCertifySplits = 1500;
constexpr int kCoarseSpeeds = 10;
constexpr double kFirstTurn = 1.0, kRoughTurn = 0.25, kFinestTurn = 0.005;                // degrees
constexpr double kFirstSpeedStep = 0.4, kRoughSpeedStep = 0.1, kFinestSpeedStep = 0.002;  // m/s

struct Region {
  double a = 0, width = 360;  // directions [a, a + width)
  double ua = kLowestSpeed, ub = kLowestSpeed;
};

double into_region(const Region& r, double from) {
  if (r.width >= 360) return normal_degrees(from);
  double t = normal_degrees(from - r.a);
  if (t >= r.width) t = (t - r.width < 360 - t) ? r.width - 1e-9 : 0.0;
  return normal_degrees(r.a + t);
}

std::vector<Region> regions_of(const PointField& field) {
  const double u_hi = field.u_hi();
  if (!field.by_sector()) return {Region{0, 360, kLowestSpeed, u_hi}};
  std::vector<Region> out{Region{0, 360, kLowestSpeed, std::min(u_hi, kCalmSpeed)}};
  if (u_hi > kCalmSpeed)
    for (double a : {315.0, 45.0, 135.0, 225.0}) out.push_back(Region{a, 90, std::nextafter(kCalmSpeed, u_hi), u_hi});
  return out;
}

std::vector<double> coarse_speeds(const Region& r) {
  std::vector<double> speeds{r.ua};
  if (r.ub <= r.ua) return speeds;
  const double ratio = std::pow(r.ub / r.ua, 1.0 / (kCoarseSpeeds - 1));
  for (int i = 1; i < kCoarseSpeeds - 1; ++i) speeds.push_back(r.ua * std::pow(ratio, i));
  speeds.push_back(r.ub);
  return speeds;
}

WindValue refine(PointField& field, const Region& region, WindValue best, double turn, double step, double finest_turn,
                 double finest_step) {
  const bool speed_free = region.ub > region.ua;
  for (int round = 0; round < 400 && (turn > finest_turn || (speed_free && step > finest_step)); ++round) {
    bool moved = false;
    for (double sign : {1.0, -1.0}) {
      const double from = into_region(region, best.from + sign * turn);
      if (from == best.from) continue;
      const WindValue v = field.value(from, best.speed);
      if (v.c > best.c) {
        best = v;
        moved = true;
        break;
      }
    }
    if (speed_free) {
      for (double sign : {1.0, -1.0}) {
        const double u = std::clamp(best.speed + sign * step, region.ua, region.ub);
        if (u == best.speed) continue;
        const WindValue v = field.value(best.from, u);
        if (v.c > best.c) {
          best = v;
          moved = true;
          break;
        }
      }
    }
    if (!moved && speed_free) {
      // Along a ridge: both at once.
      for (double sa : {1.0, -1.0})
        for (double su : {1.0, -1.0}) {
          if (moved) break;
          const double from = into_region(region, best.from + sa * turn);
          const double u = std::clamp(best.speed + su * step, region.ua, region.ub);
          const WindValue v = field.value(from, u);
          if (v.c > best.c) {
            best = v;
            moved = true;
          }
        }
    }
    if (!moved) {
      turn /= 2;
      step /= 2;
    }
  }
  return best;
}

WindValue search_region(PointField& field, const Region& region) {
  const std::vector<double> speeds = coarse_speeds(region);
  struct Candidate {
    double bearing = 0, alone = 0, um = 0;
  };
  // The strongest is at least the value of the term with the largest bound
  // (alone, over the region's speeds): a term whose bound lies below the
  // candidates' share of that value is left out, its value never computed.
  std::vector<double> bounds(field.size(), 0.0);
  std::size_t likeliest = field.size();
  for (std::size_t k = 0; k < field.size(); ++k) {
    if (field.distance(k) == 0) continue;
    bounds[k] = field.term_bound(k, field.distance(k), field.distance(k), region.ua, region.ub);
    if (likeliest == field.size() || bounds[k] > bounds[likeliest]) likeliest = k;
  }
  const auto alone_over = [&](std::size_t k, double um) {
    double alone = 0;
    for (double u : speeds) alone = std::max(alone, field.alone(k, u));
    return std::max(alone, field.alone(k, um));
  };
  const double least_bound =
      likeliest < field.size()
          ? kCandidateShare * alone_over(likeliest, std::clamp(field.um(likeliest), region.ua, region.ub))
          : 0.0;
  std::vector<Candidate> candidates;
  for (std::size_t k = 0; k < field.size(); ++k) {
    if (field.distance(k) == 0 || bounds[k] < least_bound) continue;
    Candidate c;
    c.bearing = field.bearing(k);
    c.um = std::clamp(field.um(k), region.ua, region.ub);
    c.alone = alone_over(k, c.um);
    candidates.push_back(c);
  }
  if (candidates.empty()) return field.value(into_region(region, region.a), region.ua);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.alone > b.alone; });
  const double strongest = candidates.front().alone;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < candidates.size() && kept < kMostCandidates; ++i) {
    if (candidates[i].alone < kCandidateShare * strongest) break;
    const bool seen = std::any_of(candidates.begin(), candidates.begin() + kept, [&](const Candidate& c) {
      const double apart = std::abs(c.bearing - candidates[i].bearing);
      return std::min(apart, 360 - apart) < kSameBearing;
    });
    if (!seen) candidates[kept++] = candidates[i];
  }
  candidates.resize(kept);
  for (std::size_t i = 0; i < kept; ++i)
    for (std::size_t j = i + 1; j < kept; ++j) {
      double apart = candidates[j].bearing - candidates[i].bearing;
      if (apart > 180) apart -= 360;
      if (apart < -180) apart += 360;
      if (std::abs(apart) < kCloseBearings)
        candidates.push_back(Candidate{normal_degrees(candidates[i].bearing + apart / 2), 0,
                                       std::min(candidates[i].um, candidates[j].um)});
    }
  std::vector<WindValue> starts;
  std::vector<double> c(speeds.size());
  for (const Candidate& candidate : candidates) {
    const double from = into_region(region, candidate.bearing);
    for (std::size_t s = 0; s < speeds.size(); ++s) c[s] = field.value(from, speeds[s]).c;
    for (std::size_t s = 0; s < speeds.size(); ++s)
      if ((s == 0 || c[s] >= c[s - 1]) && (s + 1 == speeds.size() || c[s] >= c[s + 1]))
        starts.push_back(WindValue{c[s], 0, from, speeds[s], 0});
    starts.push_back(field.value(from, candidate.um));
  }
  std::stable_sort(starts.begin(), starts.end(), [](const WindValue& a, const WindValue& b) { return a.c > b.c; });
  WindValue best = field.value(starts.front().from, starts.front().speed);
  for (std::size_t i = 0; i < std::min(kRefinedStarts, starts.size()); ++i) {
    const WindValue start = field.value(starts[i].from, starts[i].speed);
    const WindValue t = refine(field, region, start, kFirstTurn, kFirstSpeedStep, kRoughTurn, kRoughSpeedStep);
    if (t.c > best.c) best = t;
  }
  return refine(field, region, best, kRoughTurn, kRoughSpeedStep, kFinestTurn, kFinestSpeedStep);
}

WindValue search(PointField& field) {
  WindValue best{-1, 0, 0, kLowestSpeed, 0};
  for (const Region& region : regions_of(field)) {
    const WindValue v = search_region(field, region);
    if (v.c > best.c) best = v;
  }
  if (field.size() <= kMostCertifiedTerms) return branch_and_bound(field, best, kCertifySplits, 0);
  return exact(field, best);
}

// The largest total over a set of speeds at one direction.
WindValue best_over(PointField& field, double from, const std::vector<double>& speeds) {
  WindValue best{-1, 0, from, kLowestSpeed, 0};
  for (double u : speeds) {
    const WindValue v = field.value(from, u);
    if (v.c > best.c) best = v;
  }
  return best;
}

// Speeds from 0.5 m/s every `per` fraction up to u*, and each uм up to u*.
std::vector<double> scan_speeds(const PointField& field, const LayerModel& layer, int per) {
  std::vector<double> speeds;
  for (int i = 0; static_cast<double>(per / 2 + i) / per <= field.u_hi() + 1e-12; ++i)
    speeds.push_back(std::min(static_cast<double>(per / 2 + i) / per, field.u_hi()));
  for (const Term& t : layer.terms)
    if (t.um <= field.u_hi()) speeds.push_back(t.um);
  return speeds;
}

WindValue scan(PointField& field, const LayerModel& layer, int peaks, bool finest) {
  const std::vector<double> speeds = scan_speeds(field, layer, 10);
  std::vector<WindValue> circle;
  for (int a = 0; a < 360; ++a) circle.push_back(best_over(field, a, speeds));
  std::vector<WindValue> tops;
  for (int a = 0; a < 360; ++a)
    if (circle[a].c >= circle[(a + 359) % 360].c && circle[a].c >= circle[(a + 1) % 360].c) tops.push_back(circle[a]);
  std::stable_sort(tops.begin(), tops.end(), [](const WindValue& x, const WindValue& y) { return x.c > y.c; });
  WindValue best = tops.empty() ? circle.front() : tops.front();
  for (int p = 0; p < std::min<int>(peaks, static_cast<int>(tops.size())); ++p)
    for (int i = -100; i <= 100; ++i) {
      const WindValue v = best_over(field, normal_degrees(tops[p].from + i / 100.0), speeds);
      if (v.c > best.c) best = v;
    }
  if (finest) {
    std::vector<double> fine = scan_speeds(field, layer, 200);
    const double around = best.from;
    for (int i = -10; i <= 10; ++i) {
      const WindValue v = best_over(field, normal_degrees(around + i / 1000.0), fine);
      if (v.c > best.c) best = v;
    }
  }
  return exact(field, best);
}

}  // namespace

double WindBackground::at(double from, double speed) const {
  if (speed <= kCalmSpeed) return calm;
  const double a = normal_degrees(from);
  if (a >= 315 || a < 45) return N;
  if (a < 135) return E;
  if (a < 225) return S;
  return W;
}

double background_without_site(double c, double cf) {
  if (!(cf > 0)) return 0;
  if (c <= 2 * cf) return cf * (1 - 0.4 * c / cf);
  return 0.2 * cf;
}

double highest_speed(const SiteModel& model) { return std::max(model.inputs.u_max, kLowestSpeed); }

double field_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from, double speed) {
  PointField field(model, layer, x, y);
  return field.value(from, speed).c_sources;
}

WindValue total_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from, double speed) {
  PointField field(model, layer, x, y);
  return field.value(from, speed);
}

WindValue worst_at(const SiteModel& model, const LayerModel& layer, double x, double y) {
  PointField field(model, layer, x, y);
  return search(field);
}

WindValue worst_by_bound(const SiteModel& model, const LayerModel& layer, double x, double y) {
  PointField field(model, layer, x, y);
  return branch_and_bound(field, WindValue{-1, 0, 0, kLowestSpeed, 0}, kMostSplits, kAsideShare);
}

double bound_over(const SiteModel& model, const LayerModel& layer, double x, double y, double from_a, double from_b,
                  double ua, double ub, double least) {
  PointField field(model, layer, x, y);
  std::vector<std::uint32_t> all(field.size()), live;
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<std::uint32_t>(k);
  double aside = 0;
  return field.bound(from_a, from_b, ua, ub, all.data(), all.size(), least, aside, live);
}

WindValue worst_by_scan(const SiteModel& model, const LayerModel& layer, double x, double y) {
  PointField field(model, layer, x, y);
  return scan(field, layer, kCoarsePeaks, false);
}

WindValue worst_by_fine_scan(const SiteModel& model, const LayerModel& layer, double x, double y) {
  PointField field(model, layer, x, y);
  return scan(field, layer, kFinePeaks, true);
}

WindValue value_at(const SiteModel& model, const LayerModel& layer, double x, double y) {
  if (const std::optional<Wind>& w = model.inputs.wind) {
    PointField field(model, layer, x, y);
    return field.value(w->from, w->speed);
  }
  return worst_at(model, layer, x, y);
}

std::vector<double> contributions_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from,
                                     double speed) {
  PointField field(model, layer, x, y);
  return field.parts(from, speed, model.inputs.sources.size());
}

}  // namespace km::site
