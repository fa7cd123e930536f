#include "app/site_compute.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "core/site/site_field.h"

namespace km {

site::SiteResult compute_site_in_parallel(const site::SiteInputs& inputs) {
  const site::SiteModel model = site::make_site_model(inputs);
  site::SiteResult result = site::start_result(model);
  const int rows = model.grid.ny;
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(rows, 1));
  // Bands of a few rows handed out in turn keep the threads evenly busy.
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int row = t; row < rows; row += threads) site::compute_rows(model, result, row, row + 1);
    });
  for (std::thread& w : workers) w.join();
  site::finish_result(model, result);
  return result;
}

}  // namespace km
