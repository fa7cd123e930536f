// The dispersion form's stack computed by МРР-2017 with the site model
// (core/site): H = h, D = d, w0, ΔT = dt (the air at 0 °C, the gas at dt),
// A = a, F = bf, η = 1, V1 = π·D²·w0/4 from the stack itself, and the rates
// of NO2 and NO (shares of Mno2) and SO2 (Mso2). Each substance alone at its
// dangerous wind: cм, xм, uм, and the ground-level concentration along the
// plume's axis at the given distances; at the given wind speed u: cмu, xмu.
#pragma once

#include <string>
#include <vector>

#include "core/dispersion/dispersion_model.h"
#include "core/emission/corrected_emission.h"
#include "core/results/limits.h"
#include "core/site/site_model.h"

namespace km {

struct StackSubstance {
  std::string code, name;
  double M = 0;    // g/s
  double pdk = 0;  // mg/m³
  double cm = 0, xm = 0, um = 0;
  double cmu = 0, xmu = 0;
  std::vector<double> along;  // mg/m³ at each distance, at uм
};

struct StackBySiteModel {
  site::Source source;  // the stack as the site model takes it
  site::StackParameters stack;
  double A = 0, F = 0, eta = 1, u = 0;
  std::vector<double> x;                   // m
  std::vector<StackSubstance> substances;  // NO2, NO, SO2
};

StackBySiteModel stack_by_site_model(const DispersionInputs& in, const std::vector<float>& distances,
                                     const SubstanceLimits& limits, const EmissionOptions& options);

}  // namespace km
