// A screen coordinate computed in floating point becomes a whole pixel by
// truncation toward zero, held within the 16 bits coordinates have.
#pragma once

namespace km {

inline int screen_coord(double v) {
  if (!(v > -32768.0)) return -32768;
  if (!(v < 32767.0)) return 32767;
  return static_cast<int>(v);
}

}  // namespace km
