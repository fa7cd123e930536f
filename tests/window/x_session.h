// A real X server for the window tests: Xvfb on a display number it picks
// itself, optionally with twm, the program running in it, and what the
// tests read back from the server (windows, properties, pixels).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace km::test {

// A child process with its standard output and error in files.
class Child {
 public:
  Child(std::vector<std::string> argv, std::vector<std::pair<std::string, std::string>> env,
        const std::filesystem::path& output_dir);
  ~Child();  // kills it if still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // The exit status, or nothing when it has not ended within `timeout`
  // (it is then killed); -1 for an end by a signal.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path out_, err_;
};

// Polls `done` every few milliseconds until it holds or `timeout` passes.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

class XSession {
 public:
  static constexpr int kWidth = 1280, kHeight = 1024;
  // Nothing when Xvfb (or, with a window manager, twm) is not installed.
  static std::unique_ptr<XSession> start(bool with_window_manager, const std::filesystem::path& scratch);
  ~XSession();

  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_; }
  // Ends the X server under its clients.
  void kill_server();

  // The shown client window whose WM_CLASS is `wm_class`, or 0.
  ::Window find_window(const std::string& wm_class) const;
  struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;  // position on the root window
  };
  Geometry geometry(::Window window) const;
  // 0xRRGGBB pixels of a rectangle of the root window, row by row.
  std::vector<std::uint32_t> grab(int x, int y, int w, int h) const;
  // A property's raw bytes and its type's name.
  std::optional<std::pair<std::string, std::string>> property(::Window window, const char* name) const;
  // The close request a window manager sends (WM_DELETE_WINDOW).
  void request_close(::Window window) const;
  // Keys through the XTEST extension (xdotool), as typed on the keyboard.
  static bool can_type_keys();
  bool type_keys(::Window window, const std::string& xdotool_keys) const;

 private:
  XSession() = default;
  std::string name_;
  Display* display_ = nullptr;
  std::unique_ptr<Child> server_, window_manager_;
};

}  // namespace km::test
