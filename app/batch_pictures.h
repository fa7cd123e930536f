// The results screens of a batch case drawn by the program's own painter
// (desktop, the calculation's screen, then its results: the pie or the
// charts) as PNG files like the shots. One per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dispersion/dispersion_model.h"
#include "core/emission/emission_calc.h"
#include "platform/machine.h"

namespace km {

class ResultPictures {
 public:
  // clock: the time of day the status bar shows; none: the local time.
  ResultPictures(const std::string& picture_library, std::optional<TimeOfDay> clock);
  ~ResultPictures();
  ResultPictures(const ResultPictures&) = delete;
  ResultPictures& operator=(const ResultPictures&) = delete;

  // Draws the screen; the bytes of its PNG file.
  const std::vector<std::uint8_t>& emission(const EmissionResults& res);
  const std::vector<std::uint8_t>& dispersion(const DispersionResults& res);

 private:
  struct Screen;
  std::unique_ptr<Screen> screen_;
};

}  // namespace km
