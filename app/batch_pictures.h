// The results screens of a batch case drawn by the program's own painter
// (desktop, the calculation's screen, then its results: the pie or the
// charts) as PNG files like the shots. One per thread.
#pragma once

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dispersion/dispersion_model.h"
#include "core/emission/emission_calc.h"

namespace km {

class ResultPictures {
 public:
  explicit ResultPictures(const std::string& picture_library);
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
