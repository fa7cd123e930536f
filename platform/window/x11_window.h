// What SDL leaves undone for a window on an X server: the legacy title
// property WM_NAME in a form that holds Cyrillic (compound text), full
// screen under a window manager without the EWMH full-screen state, or with
// none at all (the window then covers the screen itself), and the end of the
// display connection or of the window noted instead of Xlib's exit(1).
// On any other video driver every call does nothing.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string_view>

namespace km {

class X11Window {
 public:
  explicit X11Window(SDL_Window* window);
  ~X11Window();
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  bool attached() const { return display_ != nullptr; }

  // WM_NAME and WM_ICON_NAME as compound text (SDL writes them in the
  // locale's encoding, which in the C locale garbles non-Latin text).
  void set_legacy_title(std::string_view utf8);

  // true when a window manager runs that switches full screen on request.
  bool manager_does_full_screen() const;
  // Without one: the window leaves the manager's care (override-redirect)
  // and covers `bounds`; uncover() gives it back where it was, in its size
  // before (`width` x `height`).
  void cover(const SDL_Rect& bounds, int width, int height);
  void uncover();
  bool covering() const { return covering_; }

  // Notes the window's destruction by another client (an SDL_SYSWMEVENT).
  void note(const SDL_SysWMmsg& message);
  // The connection to the X server has ended, or the window was destroyed:
  // no X request may be made any more.
  bool gone() const { return gone_; }

 private:
  static void on_connection_lost(Display* display, void* self);
  void remap(bool override_redirect, const SDL_Rect& rect);
  template <typename Condition>
  bool await(Condition done);

  Display* display_ = nullptr;
  ::Window xwindow_ = 0;
  XErrorHandler previous_errors_ = nullptr;
  XIOErrorHandler previous_io_errors_ = nullptr;
  SDL_Rect before_cover_{};  // the outermost frame's place, the window's size
  bool covering_ = false;
  bool gone_ = false;
};

}  // namespace km
