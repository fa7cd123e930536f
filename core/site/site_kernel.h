// The site's inner loop: the ground-level parts of a receptor's terms for one
// wind, every term at once and without branches (each branch of s1 and the
// cut-offs are computed and selected), over the terms held as arrays. Built
// for the baseline, for AVX2 and for AVX-512 (GCC's target_clones, the
// loader picking the one the processor runs): the same operations in the
// same order, no fused multiply-add, so the same results in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/site/site_inputs.h"

namespace km::site {

// A receptor's terms as arrays, one entry a term, all of one method. What
// follows from a term's F and H (the far curve's coefficients, the
// low-source rule's) is worked out in the loop from these few arrays: the
// loop is bound by how many bytes a term takes to read.
struct KernelTerms {
  std::vector<double> dx, dy;  // receptor minus source, m
  // s1 beyond ξ = 8 is num/(c2·ξ² + c1·ξ + c0), num = is_light·ξ +
  // (1 − is_light): ξ for the light substances (1), 1 for the heavy ones (0).
  std::vector<double> is_light;
  // Below ξ = 1 and 10 m s1 is low_a(H) + low_b(H)·s1.
  std::vector<double> H;
  Method method = Method::Mrr2017;  // МРР-2017: beyond ξ = 100 s1 is a power of ξ (s1_detail::far_power)
  void reserve(std::size_t n);
  // Appends a term of settling coefficient F and height H, of the method all
  // terms have.
  void add(double dx, double dy, double F, double H, Method method);
  std::size_t size() const { return dx.size(); }
};

// Room for МРР-2017's terms beyond ξ = 100, gathered: as many as the terms.
struct KernelFarRoom {
  std::vector<std::uint32_t> list;
  std::vector<double> xi, scale, heavy;
  void fit(std::size_t n) { list.resize(n), xi.resize(n), scale.resize(n), heavy.resize(n); }
};

// One wind: its unit vector downwind, the speed across the plume (at most
// 5 m/s), and each term's cмu = r·cм and 1/xмu at its speed; and, for
// МРР-2017, the room for its far terms.
struct KernelWind {
  double ex = 0, ey = 0, uy = 0;
  const double* cmu = nullptr;
  const double* inverse_xmu = nullptr;
  KernelFarRoom* far_room = nullptr;
};

// A term's cмu = r·cм and 1/xмu = 1/(p·xм) at speed u, from its 1/uм, cм
// and xм, for n terms.
void kernel_speed(const double* inverse_um, const double* cm, const double* xm, double u, double* cmu,
                  double* inverse_xmu, std::size_t n);

// Beyond this ty a term's part is below 1e-8 of its value on the axis and is
// taken as 0.
inline constexpr double kNegligibleTy = 4;

// Writes the part of each term k of [first, end) to parts[k].
void kernel_parts(const KernelTerms& terms, const KernelWind& wind, double* parts, std::size_t first, std::size_t end);
// The same built for the baseline alone (whatever the processor runs), for
// comparing the builds.
void kernel_parts_baseline(const KernelTerms& terms, const KernelWind& wind, double* parts, std::size_t first,
                           std::size_t end);
// The parts added up in eight interleaved sums (term k into sum k mod 8,
// then the eight pairwise), the same order in every build: one running sum
// would wait on each addition. A term's 0 adds nothing, so the total is
// that of the counted terms alone, to a few units in the last place of a
// plain sum.
double kernel_total(const double* parts, std::size_t n);

}  // namespace km::site
