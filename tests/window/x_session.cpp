/*
 * Runs helper programs as child processes and drives a private X server for tests. Child forks and
 * executes a program with its output sent to files, and whichever call reaps it records the status
 * that the other methods consult. XSession::start launches Xvfb, reads the display number from a
 * pipe, connects to it and optionally starts twm. The query methods then share that one Xlib
 * connection, so they need it open. Teardown goes in order, clients before server, because Xlib
 * ends the process when its connection breaks.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace km::test {
namespace {

bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// twm with no X fonts beyond the server's built-in "fixed", placing windows
// where they ask instead of asking the user.
constexpr const char* kTwmConfig =
    "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\n"
    "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\nIconManagerFont \"fixed\"\n";

// Windows come and go while the tests look at them (a window manager's
// frames, the program's window): a request on one just gone is no failure.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The output files are named after the program, so two children of the same name in one directory
// would share them. argv is a copy because execvp wants pointers to writable strings.
Child::Child(std::vector<std::string> argv, std::vector<std::pair<std::string, std::string>> env,
             const std::filesystem::path& output_dir)
    : out_(output_dir / (std::filesystem::path(argv[0]).filename().string() + ".out")),
      err_(output_dir / (std::filesystem::path(argv[0]).filename().string() + ".err")) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_ = fork();
  // The parent leaves here, and so does a failed fork: pid_ is then -1, which makes running()
  // false and the destructor do nothing.
  if (pid_ != 0) return;
  // Ends with the test, even when the test itself is killed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit rather than exit, so that the forked copy runs none of the test's exit handlers and
  // flushes none of its buffered output.
  if (in < 0 || out < 0 || err < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  // Added to the inherited environment, replacing variables of the same name.
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  execvp(args[0], args.data());
  _exit(127);
}

Child::~Child() {
  // A set status_ means the process has been reaped and its pid may belong to another one, so it
  // must not be signalled.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool Child::running() {
  if (status_ || pid_ <= 0) return false;
  int wstatus = 0;
  if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return true;
  // waitpid yields a status only once, so it is kept here for wait() and for later calls.
  status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return false;
}

std::optional<int> Child::wait(std::chrono::milliseconds timeout) {
  // running() stores status_ as it polls, so a child that ended in time has its status ready
  // below.
  if (!eventually([this] { return !running(); }, timeout)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    status_ = -1;
    return std::nullopt;
  }
  return status_;
}

std::string Child::out() const { return slurp(out_); }
std::string Child::err() const { return slurp(err_); }

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so the condition is tried at least once even with a zero timeout.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::unique_ptr<XSession> XSession::start(bool with_window_manager, const std::filesystem::path& scratch) {
  if (!installed("Xvfb") || (with_window_manager && !installed("twm"))) return nullptr;
  std::unique_ptr<XSession> session(new XSession);
  // Xvfb picks a free display number and writes it to the pipe.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return nullptr;
  // The child inherits the pipe's write end across fork and exec, under the same descriptor number
  // that the argument names.
  session->server_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                               std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten", "tcp"},
      std::vector<std::pair<std::string, std::string>>{}, scratch);
  // With the parent's copy closed, an Xvfb that dies early gives end of file at once instead of a
  // wait for the poll to time out.
  close(pipe_fds[1]);
  std::string number;
  pollfd ready{pipe_fds[0], POLLIN, 0};
  // Up to ten seconds for each character; "42" and a newline make the display name ":42".
  char c = 0;
  while (poll(&ready, 1, 10000) == 1 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (number.empty()) return nullptr;
  session->name_ = ":" + number;
  session->display_ = XOpenDisplay(session->name_.c_str());
  if (session->display_ == nullptr) return nullptr;
  // Xlib's default handler would end the whole test process on the first failed request.
  XSetErrorHandler(ignore_x_error);
  if (with_window_manager) {
    const auto config = scratch / "twmrc";
    std::ofstream(config) << kTwmConfig;
    session->window_manager_ =
        std::make_unique<Child>(std::vector<std::string>{"twm", "-f", config.string()},
                                std::vector<std::pair<std::string, std::string>>{{"DISPLAY", session->name_}}, scratch);
    // twm is ready when it has selected the root window's redirection.
    Display* display = session->display_;
    // all_event_masks joins the masks of all clients, so twm's selection shows through this
    // connection.
    eventually([display] {
      XWindowAttributes root{};
      XGetWindowAttributes(display, DefaultRootWindow(display), &root);
      return (root.all_event_masks & SubstructureRedirectMask) != 0;
    });
  }
  return session;
}

XSession::~XSession() {
  window_manager_.reset();
  // Closing talks to the server, so it is done only while the server still runs.
  if (display_ != nullptr && server_ && server_->running()) XCloseDisplay(display_);
  server_.reset();
}

void XSession::kill_server() {
  // The test's own connection goes first; otherwise losing the server would make Xlib exit the
  // test process too.
  XCloseDisplay(display_);
  display_ = nullptr;
  kill(server_->pid(), SIGTERM);
  server_->wait(std::chrono::seconds(10));
}

::Window XSession::find_window(const std::string& wm_class) const {
  // A depth-first walk of the whole tree, since a window manager puts the client inside a frame
  // and it is then no direct child of the root.
  std::vector<::Window> pending{DefaultRootWindow(display_)};
  while (!pending.empty()) {
    const ::Window window = pending.back();
    pending.pop_back();
    XClassHint hint{};
    XWindowAttributes attributes{};
    // Only a shown window: SDL makes unmapped helper windows of the same class.
    if (XGetClassHint(display_, window, &hint)) {
      const bool match = hint.res_class != nullptr && wm_class == hint.res_class &&
                         XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
      XFree(hint.res_name);
      XFree(hint.res_class);
      if (match) return window;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
      pending.insert(pending.end(), children, children + count);
      if (children != nullptr) XFree(children);
    }
  }
  return 0;
}

XSession::Geometry XSession::geometry(::Window window) const {
  XWindowAttributes attributes{};
  Geometry g;
  if (!XGetWindowAttributes(display_, window, &attributes)) return g;
  ::Window child = 0;
  // The attributes' own x and y are relative to the parent, which may be a frame, so the window's
  // origin is translated to the root. A vanished window gives all zeros.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &g.x, &g.y, &child);
  g.w = attributes.width;
  g.h = attributes.height;
  return g;
}

std::vector<std::uint32_t> XSession::grab(int x, int y, int w, int h) const {
  std::vector<std::uint32_t> pixels;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  // Pixel (column, row) lands at row * w + column: with w = 10, column 3 of row 2 is entry 23.
  pixels.reserve(static_cast<std::size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column)
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
  XDestroyImage(image);
  return pixels;
}

std::optional<std::pair<std::string, std::string>> XSession::property(::Window window, const char* name) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so at most 16384 bytes are read. A property that is not set
  // leaves data null.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 4096, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success ||
      data == nullptr)
    return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(data), count * static_cast<unsigned long>(format / 8));
  XFree(data);
  char* type_name = XGetAtomName(display_, type);
  std::pair<std::string, std::string> result{bytes, type_name != nullptr ? type_name : ""};
  if (type_name != nullptr) XFree(type_name);
  return result;
}

void XSession::request_close(::Window window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask sends the message to the client that created the window. XFlush is needed
  // because no reply is awaited that would push the request out.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

bool XSession::can_type_keys() { return installed("xdotool"); }

bool XSession::type_keys(::Window window, const std::string& xdotool_keys) const {
  // Keys go to the focused window, so focus is set first and waited for. The string is pasted into
  // a shell command, where spaces separate keys.
  const std::string command = "DISPLAY=" + name_ + " xdotool windowfocus --sync " + std::to_string(window) + " key " +
                              xdotool_keys + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace km::test
