// Each formula as site_model.h gives it, in the same order, but s1·s2 taken as
// one quotient: the kernel's parts equal s1_factor and s2_factor's to a few
// units in the last place (checked against them in
// tests/core/test_site_kernel.cpp).
#include "core/site/site_kernel.h"

#include <bit>
#include <cmath>

#include "core/site/site_model.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define KM_SITE_WIDE_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KM_SITE_WIDE_KERNEL
#endif

namespace km::site {

void KernelTerms::reserve(std::size_t n) {
  for (std::vector<double>* v : {&dx, &dy, &is_light, &H}) v->reserve(n);
}

void KernelTerms::add(double x, double y, double F, double height, Method of) {
  dx.push_back(x);
  dy.push_back(y);
  is_light.push_back(F > s1_detail::kLightF ? 0 : 1);
  H.push_back(height);
  method = of;
}

namespace {

// The loop, inlined into each build below; МРР-2017's far power only where
// the method has it.
template <bool kFarPower>
[[gnu::always_inline]] inline void parts_loop_of(const KernelTerms& t, const KernelWind& w, double* __restrict parts,
                                                 std::size_t first, std::size_t end) {
  const double* __restrict dx = t.dx.data();
  const double* __restrict dy = t.dy.data();
  const double* __restrict is_light = t.is_light.data();
  const double* __restrict H = t.H.data();
  const s1_detail::FarCurve light_curve = s1_detail::far_curve(t.method, false);
  const s1_detail::FarCurve heavy_curve = s1_detail::far_curve(t.method, true);
  const double* __restrict cmu = w.cmu;
  const double* __restrict inverse_xmu = w.inverse_xmu;
  const double ex = w.ex, ey = w.ey, uy = w.uy;
  for (std::size_t k = first; k < end; ++k) {
    const double x = dx[k] * ex + dy[k] * ey;
    const double y = dx[k] * ey - dy[k] * ex;
    const double yy = uy * y * y, xx = x * x;
    const bool counted = (x > 0) & (yy <= kNegligibleTy * x * x);
    const double xi = x * inverse_xmu[k];
    // s1 up to ξ = 1, with the low-source rule below it.
    const double rising = s1_detail::rising(xi);
    const bool low_source = H[k] < s1_detail::kLowSourceHeight;
    const double low_a = low_source ? s1_detail::low_a(H[k]) : 0.0;
    const double low_b = low_source ? s1_detail::low_b(H[k]) : 1.0;
    const double low = low_a + low_b * rising;
    const double near = xi < 1 ? low : rising;
    // Beyond ξ = 1 one quotient: up to ξ = 8 the middle curve, then the far
    // one; МРР-2017's power of ξ beyond 100.
    const bool middle = xi <= 8;
    const double num = middle ? s1_detail::kMiddleNumerator : (is_light[k] * xi + (1 - is_light[k]));
    const bool light = is_light[k] != 0;
    const double c2 = light ? light_curve.c2 : heavy_curve.c2;
    const double c1 = light ? light_curve.c1 : heavy_curve.c1;
    const double c0 = light ? light_curve.c0 : heavy_curve.c0;
    const double den = middle ? s1_detail::middle_denominator(xi) : c2 * xi * xi + c1 * xi + c0;
    // s1·s2 = (num/den)·(1/D²) as one quotient num/(den·D²) (near the stack
    // s1 is near/1): a division fewer, a few units in the last place apart.
    const double ty = yy / xx;
    const double D = s2_detail::denominator(ty);
    const double DD = D * D;
    const double s1_num = xi <= 1 ? near : num;
    const double s1_den = xi <= 1 ? 1.0 : den;
    // A term beyond МРР-2017's ξ = 100 gets −s2 for the far pass.
    const bool far = kFarPower & counted & (xi > s1_detail::kFarPowerXi);
    const double quotient = (far ? -1.0 : s1_num) / (far ? DD : s1_den * DD);
    parts[k] = far ? quotient : (counted ? cmu[k] * quotient : 0.0);
  }
}

// МРР-2017 beyond ξ = 100: the terms marked −s2 gathered, their parts by the
// power of ξ computed many at once, then put back.
[[gnu::always_inline]] inline void far_pass(const KernelTerms& t, const KernelWind& w, double* __restrict parts,
                                            std::size_t first, std::size_t end) {
  std::uint32_t* __restrict list = w.far_room->list.data();
  double* __restrict xi = w.far_room->xi.data();
  double* __restrict scale = w.far_room->scale.data();
  double* __restrict heavy = w.far_room->heavy.data();
  // Listed eight at a time: a mask of the eight compared at once, then its
  // set bits (most terms of a wind are not far).
  std::size_t n = 0, k = first;
  for (; k + 8 <= end; k += 8) {
    unsigned mask = 0;
    for (unsigned j = 0; j < 8; ++j) mask |= static_cast<unsigned>(parts[k + j] < 0) << j;
    for (; mask != 0; mask &= mask - 1) list[n++] = static_cast<std::uint32_t>(k + std::countr_zero(mask));
  }
  for (; k < end; ++k) {
    list[n] = static_cast<std::uint32_t>(k);
    n += parts[k] < 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t k = list[i];
    xi[i] = (t.dx[k] * w.ex + t.dy[k] * w.ey) * w.inverse_xmu[k];
    scale[i] = w.cmu[k] * -parts[k];
    heavy[i] = t.is_light[k] == 0;
  }
  for (std::size_t i = 0; i < n; ++i) xi[i] = scale[i] * s1_detail::far_power(xi[i], heavy[i] != 0);
  for (std::size_t i = 0; i < n; ++i) parts[list[i]] = xi[i];
}

[[gnu::always_inline]] inline void parts_loop(const KernelTerms& t, const KernelWind& w, double* __restrict parts,
                                              std::size_t first, std::size_t end) {
  if (t.method == Method::Mrr2017) {
    parts_loop_of<true>(t, w, parts, first, end);
    far_pass(t, w, parts, first, end);
  } else {
    parts_loop_of<false>(t, w, parts, first, end);
  }
}

}  // namespace

KM_SITE_WIDE_KERNEL
void kernel_parts(const KernelTerms& terms, const KernelWind& wind, double* parts, std::size_t first, std::size_t end) {
  parts_loop(terms, wind, parts, first, end);
}

void kernel_parts_baseline(const KernelTerms& terms, const KernelWind& wind, double* parts, std::size_t first,
                           std::size_t end) {
  parts_loop(terms, wind, parts, first, end);
}

KM_SITE_WIDE_KERNEL
void kernel_speed(const double* __restrict inverse_um, const double* __restrict cm, const double* __restrict xm,
                  double u, double* __restrict cmu, double* __restrict inverse_xmu, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const double q = u * inverse_um[k];
    cmu[k] = cm[k] * r_factor(q);
    inverse_xmu[k] = 1 / (p_factor(q) * xm[k]);
  }
}

KM_SITE_WIDE_KERNEL
double kernel_total(const double* __restrict parts, std::size_t n) {
  constexpr std::size_t kLanes = 8;
  double lane[kLanes] = {};
  std::size_t k = 0;
  for (; k + kLanes <= n; k += kLanes)
    for (std::size_t j = 0; j < kLanes; ++j) lane[j] += parts[k + j];
  for (std::size_t j = 0; k < n; ++k, ++j) lane[j] += parts[k];
  return ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
}

}  // namespace km::site
