// The page's side of the browser machine, written in JavaScript
// (web/page_bridge.js) and linked into the program as imports.
#pragma once

#include <cstdint>

inline constexpr int kPageEndsRun = -2;

extern "C" {

// Puts the 640x480 RGBA frame on the canvas.
void karmitas_page_present(const std::uint8_t* rgba);
// The next key code the page has queued, -1 when there is none, or
// kPageEndsRun when the page ends the run (to start one with another case).
int karmitas_page_next_code();
// Sleeps until a key is queued (returns at once when one is).
void karmitas_page_wait_for_key();
// 100 ms of the PC speaker's tone through Web Audio.
void karmitas_page_beep();
// The text screen (UTF-8, rows separated by newlines); the graphics are closed.
void karmitas_page_show_text(const char* utf8);
// Text the program writes to standard output, for the browser's console.
void karmitas_page_stdout(const char* text, int length);
// A line for standard error, for the browser's console as an error.
void karmitas_page_stderr(const char* text, int length);
// Milliseconds of a monotonic clock.
double karmitas_page_now_ms();
}
