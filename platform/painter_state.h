// Drawing that must leave the painter as it found it: the saver keeps the
// painter's drawing state (colour, fill, line and text styles,
// justification) and puts it back when its scope ends, however it ends.
#pragma once

#include "platform/painter.h"

namespace km {

class PainterStateSaver {
 public:
  explicit PainterStateSaver(Painter& g) : g_(g), saved_(g.drawing_state()) {}
  ~PainterStateSaver() { g_.set_drawing_state(saved_); }
  PainterStateSaver(const PainterStateSaver&) = delete;
  PainterStateSaver& operator=(const PainterStateSaver&) = delete;

 private:
  Painter& g_;
  DrawingState saved_;
};

}  // namespace km
