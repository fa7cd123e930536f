#include "platform/window/x11_window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>

namespace km {
namespace {

// X errors (a request on a window another client destroyed) are not the
// end of the program: the window's destruction arrives as an event and is
// handled there. Xlib's own handler would print the error and exit(1).
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// A lost connection is reported by the machine in one line of its own.
int quiet_io_error(Display*) { return 0; }

// Whether the window has `property`, holding `wanted` among its atoms (or
// anything at all for None).
bool has_atom_in(Display* display, ::Window window, const char* property, Atom wanted) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(display, property, False);
  if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success)
    return false;
  bool found = false;
  if (data != nullptr && wanted == None) {
    found = count > 0;
  } else if (data != nullptr && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);  // format 32 comes as longs
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == wanted;
  }
  if (data != nullptr) XFree(data);
  return found;
}

}  // namespace

X11Window::X11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  xwindow_ = info.info.x11.window;
  previous_errors_ = XSetErrorHandler(ignore_x_error);
  previous_io_errors_ = XSetIOErrorHandler(quiet_io_error);
  XSetIOErrorExitHandler(display_, on_connection_lost, this);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

X11Window::~X11Window() {
  if (display_ == nullptr) return;
  XSetErrorHandler(previous_errors_);
  XSetIOErrorHandler(previous_io_errors_);
  // Xlib's default again: the connection ends with SDL, after this object.
  XSetIOErrorExitHandler(display_, nullptr, nullptr);
}

void X11Window::on_connection_lost(Display*, void* self) {
  // Returning instead of exiting leaves the display marked dead: later
  // requests return at once, so the program can end in order.
  static_cast<X11Window*>(self)->gone_ = true;
}

void X11Window::note(const SDL_SysWMmsg& message) {
  if (display_ == nullptr || message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == xwindow_) gone_ = true;
}

void X11Window::set_legacy_title(std::string_view utf8) {
  if (display_ == nullptr || gone_) return;
  std::string text(utf8);
  char* list[] = {text.data()};
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(display_, list, 1, XCompoundTextStyle, &property) != Success) return;
  XSetWMName(display_, xwindow_, &property);
  XSetWMIconName(display_, xwindow_, &property);
  XFree(property.value);
  XFlush(display_);
}

bool X11Window::manager_does_full_screen() const {
  if (display_ == nullptr) return true;
  const ::Window root = DefaultRootWindow(display_);
  return has_atom_in(display_, root, "_NET_SUPPORTING_WM_CHECK", None) &&
         has_atom_in(display_, root, "_NET_SUPPORTED", XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
}

// Waits (at most a second) until `done` holds, asking the server each time.
template <typename Condition>
bool X11Window::await(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    if (gone_) return false;
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void X11Window::remap(bool override_redirect, const SDL_Rect& rect) {
  XUnmapWindow(display_, xwindow_);
  XSync(display_, False);
  // A window manager takes its frame away in its own time; a move made
  // before that would be undone by its reparenting.
  await([this] {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, xwindow_, &root, &parent, &children, &count)) return true;
    if (children != nullptr) XFree(children);
    return parent == root;
  });
  XSetWindowAttributes attributes{};
  attributes.override_redirect = override_redirect ? True : False;
  XChangeWindowAttributes(display_, xwindow_, CWOverrideRedirect, &attributes);
  XMoveResizeWindow(display_, xwindow_, rect.x, rect.y, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  XMapRaised(display_, xwindow_);
  // Keys go to the window once it is shown again; a window manager, if any,
  // no longer gives it the focus while it covers the screen.
  const bool shown = await([this] {
    XWindowAttributes now{};
    return !XGetWindowAttributes(display_, xwindow_, &now) || now.map_state == IsViewable;
  });
  if (!shown) return;
  XSetInputFocus(display_, xwindow_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void X11Window::cover(const SDL_Rect& bounds, int width, int height) {
  if (display_ == nullptr || gone_) return;
  // A window manager's frame holds the window: it goes back where the frame
  // was, so that the manager puts its frame there again.
  ::Window top = xwindow_;
  for (;;) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, top, &root, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  XWindowAttributes frame{};
  if (XGetWindowAttributes(display_, top, &frame)) before_cover_ = {frame.x, frame.y, width, height};
  remap(true, bounds);
  covering_ = true;
}

void X11Window::uncover() {
  if (display_ == nullptr || gone_ || !covering_) return;
  covering_ = false;
  remap(false, before_cover_);
}

}  // namespace km
