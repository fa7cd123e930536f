// The browser machine's imports (see platform/browser/page_bridge.h): each
// forwards to the page object that web/page.js puts on Module.
mergeInto(LibraryManager.library, {
  karmitas_page_present: function (rgba) {
    Module.page.present(rgba);
  },
  karmitas_page_next_code: function () {
    return Module.page.nextCode();
  },
  karmitas_page_wait_for_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.whenKey(function () {
        wakeUp(0);
      });
    });
  },
  karmitas_page_beep: function () {
    Module.page.beep();
  },
  karmitas_page_show_text: function (text) {
    Module.page.showText(UTF8ToString(text));
  },
  karmitas_page_stdout: function (text, length) {
    Module.page.stdout(UTF8ToString(text, length));
  },
  karmitas_page_stderr: function (text, length) {
    Module.page.stderr(UTF8ToString(text, length));
  },
  karmitas_page_now_ms: function () {
    return performance.now();
  },
});
