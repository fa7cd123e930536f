// Each formula as site_model.h gives it, in the same order: the kernel's
// parts equal s1_factor and s2_factor's to the last bit (checked against
// them in tests/core/test_site_kernel.cpp).
#include "core/site/site_kernel.h"

#include <cmath>

#include "core/site/site_model.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define KM_SITE_WIDE_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KM_SITE_WIDE_KERNEL
#endif

namespace km::site {

void KernelTerms::reserve(std::size_t n) {
  for (std::vector<double>* v : {&dx, &dy, &c2, &c1, &c0, &is_light, &low_a, &low_b}) v->reserve(n);
}

void KernelTerms::add(double x, double y, double F, double H, Method method) {
  dx.push_back(x);
  dy.push_back(y);
  const bool heavy = F > s1_detail::kLightF;
  const s1_detail::FarCurve far = s1_detail::far_curve(method, heavy);
  c2.push_back(far.c2);
  c1.push_back(far.c1);
  c0.push_back(far.c0);
  far_power = far_power || method == Method::Mrr2017;
  is_light.push_back(heavy ? 0 : 1);
  const bool low = H < s1_detail::kLowSourceHeight;
  low_a.push_back(low ? s1_detail::low_a(H) : 0);
  low_b.push_back(low ? s1_detail::low_b(H) : 1);
}

namespace {

// The loop, inlined into each build below.
[[gnu::always_inline]] inline bool parts_loop(const KernelTerms& t, const KernelWind& w, double* __restrict parts,
                                              std::size_t first, std::size_t end) {
  const double* __restrict dx = t.dx.data();
  const double* __restrict dy = t.dy.data();
  const double* __restrict c2 = t.c2.data();
  const double* __restrict c1 = t.c1.data();
  const double* __restrict c0 = t.c0.data();
  const double* __restrict is_light = t.is_light.data();
  const double* __restrict low_a = t.low_a.data();
  const double* __restrict low_b = t.low_b.data();
  const double* __restrict cmu = w.cmu;
  const double* __restrict inverse_xmu = w.inverse_xmu;
  const double ex = w.ex, ey = w.ey, uy = w.uy;
  const double far_xi = t.far_power ? s1_detail::kFarPowerXi : HUGE_VAL;
  double beyond = 0;
  for (std::size_t k = first; k < end; ++k) {
    const double x = dx[k] * ex + dy[k] * ey;
    const double y = dx[k] * ey - dy[k] * ex;
    const double yy = uy * y * y, xx = x * x;
    const bool counted = (x > 0) & (yy <= kNegligibleTy * x * x);
    const double xi = x * inverse_xmu[k];
    // s1 up to ξ = 1, with the low-source rule below it.
    const double rising = s1_detail::rising(xi);
    const double low = low_a[k] + low_b[k] * rising;
    const double near = xi < 1 ? low : rising;
    // Beyond ξ = 1 one quotient: up to ξ = 8 the middle curve, then the far one.
    const bool middle = xi <= 8;
    const double num = middle ? s1_detail::kMiddleNumerator : (is_light[k] * xi + (1 - is_light[k]));
    const double den = middle ? s1_detail::middle_denominator(xi) : c2[k] * xi * xi + c1[k] * xi + c0[k];
    const double s1 = xi <= 1 ? near : num / den;
    const double ty = yy / xx;
    const double s2 = s2_factor(ty);
    const double part = cmu[k] * s1 * s2;
    // A term beyond МРР-2017's ξ = 100 gets −s2 for kernel_far_tail.
    const bool far = counted & (xi > far_xi);
    parts[k] = far ? -s2 : (counted ? part : 0.0);
    beyond = far ? 1.0 : beyond;
  }
  return beyond > 0;
}

}  // namespace

KM_SITE_WIDE_KERNEL
bool kernel_parts(const KernelTerms& terms, const KernelWind& wind, double* parts, std::size_t first, std::size_t end) {
  return parts_loop(terms, wind, parts, first, end);
}

bool kernel_parts_baseline(const KernelTerms& terms, const KernelWind& wind, double* parts, std::size_t first,
                           std::size_t end) {
  return parts_loop(terms, wind, parts, first, end);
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

void kernel_far_tail(const KernelTerms& t, const KernelWind& w, double* parts, std::size_t first, std::size_t end) {
  for (std::size_t k = first; k < end; ++k) {
    if (!(parts[k] < 0)) continue;
    const double x = t.dx[k] * w.ex + t.dy[k] * w.ey;
    const double xi = x * w.inverse_xmu[k];
    const double s1 = s1_detail::far_power(xi, t.is_light[k] == 0);
    parts[k] = w.cmu[k] * s1 * -parts[k];
  }
}

double kernel_total(const double* parts, std::size_t n) {
  double sum = 0;
  for (std::size_t k = 0; k < n; ++k) sum += parts[k];
  return sum;
}

}  // namespace km::site
