// The results screens of a batch case drawn by the program's own painter
// (desktop, the calculation's screen, then its results: the pie or the
// charts) and written as PNG pictures like the shots. One per thread.
#pragma once

#include <memory>
#include <string>

#include "core/dispersion/dispersion_model.h"
#include "core/emission/emission_calc.h"

namespace km {

class ResultPictures {
 public:
  explicit ResultPictures(const std::string& picture_library);
  ~ResultPictures();
  ResultPictures(const ResultPictures&) = delete;
  ResultPictures& operator=(const ResultPictures&) = delete;

  // Draws the screen and writes it to `path`; false when it cannot be written.
  bool emission(const EmissionResults& res, const std::string& path);
  bool dispersion(const DispersionResults& res, const std::string& path);

 private:
  struct Screen;
  std::unique_ptr<Screen> screen_;
};

}  // namespace km
