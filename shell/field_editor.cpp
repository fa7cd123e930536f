#include "shell/field_editor.h"

#include <cfloat>

#include "platform/key_codes.h"
#include "platform/program_exit.h"
#include "shell/field_edit.h"

namespace km {
namespace {

constexpr int kPoint = '.', kComma = ',';

// What distinguishes the two editors: the characters they take (as what they
// are kept), those they refuse, the type of a value and how the text
// converts to it.
struct DecimalField {
  using Value = float;
  static constexpr Value kBackMarker = kFloatBackMarker;
  // The point, the slash and the digits; a decimal comma is the point.
  static int kept_as(int code) { return code == kComma ? kPoint : code >= 46 && code <= 57 ? code : 0; }
  static bool refuses(int) { return false; }
  static Value value_of(const std::string& text) {
    const double v = decimal_value(text);
    return v > FLT_MAX ? FLT_MAX : static_cast<float>(v);
  }
  // A typed 0 is returned as the float nearest to 1e-10.
  static Value entered(Value v) { return v == 0.0f ? 1.0e-10f : v; }
};

struct WholeField {
  using Value = std::int16_t;
  static constexpr Value kBackMarker = kIntBackMarker;
  static int kept_as(int code) { return code >= 48 && code <= 57 ? code : 0; }
  // A decimal separator says the value is not whole: refused, not dropped.
  static bool refuses(int code) { return code == kPoint || code == kComma; }
  static Value value_of(const std::string& text) { return static_cast<Value>(whole_value(text)); }
  static Value entered(Value v) { return v; }
};

template <class Field>
typename Field::Value edit(App& app, int x, int y, int n, typename Field::Value d) {
  using Value = typename Field::Value;
  FieldEdit field(app, x, y, n);
  field.start();
  const auto finish = [&](Value result) {
    field.clear_cursor();
    field.leave_settings();
    return result;
  };
  // The typed text's value differs from the default.
  const auto differs = [&](Value t) { return field.count() > 0 && t != d; };

  for (;;) {
    const int code = app.io.read_key();
    switch (code) {
      case keys::kUp: {  // Up, H: back to the previous field
        const Value t = Field::value_of(field.text());
        if (d == 0 || differs(t)) field.clear_text();
        if (d != 0 && differs(t)) {
          field.refuse();
          break;
        }
        return finish(Field::kBackMarker);
      }
      case keys::kDown: {  // Down, P: keep the default and go on
        if (d == 0) break;
        const Value t = Field::value_of(field.text());
        field.clear_text();
        if (differs(t)) {
          field.refuse();
          break;
        }
        return finish(field.count() == 0 ? d : t);
      }
      case keys::kBackspace: field.erase_last(); break;
      case keys::kEsc:  // Esc ends the program through the closing screen
        app.g.cleardevice();
        throw ProgramExit{kExitEditorEscape, true, {}};
      case keys::kEnter:
        if (field.count() == 0 && d == 0) {
          field.refuse();
          break;
        }
        if (field.count() == 0) return finish(d);
        return finish(Field::entered(Field::value_of(field.text())));
      default:
        if (const int kept = Field::kept_as(code)) {
          field.append(static_cast<char>(kept));
        } else if (Field::refuses(code)) {
          field.clear_text();
          field.refuse();
        }
        break;
    }
  }
}

}  // namespace

float edit_decimal_field(App& app, int x, int y, int n, float d) { return edit<DecimalField>(app, x, y, n, d); }

std::int16_t edit_whole_field(App& app, int x, int y, int n, std::int16_t d) {
  return edit<WholeField>(app, x, y, n, d);
}

}  // namespace km
