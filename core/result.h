// The one way failures are reported: a value, or the reason there is none
// (one line for the user). Result<void> is for operations that give no
// value: `return {};` when done, `return Failure{...};` when not. (No alias
// such as "Status": Xlib defines that name as a macro.) A caller passes a
// failure on in one line with KM_TRY / KM_TRY_ASSIGN below.
//
// The one exception is the end of the program from deep inside a screen
// (Esc in a field, a closed window, a used-up key script): it is thrown as a
// ProgramExit (platform/program_exit.h) and caught where the shell runs, so
// that the closing screen is shown on the way out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace km {

struct Failure {
  std::string reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const std::string& error() const { return std::get<Failure>(state_).reason; }

 private:
  std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;  // done
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return failure_.value().reason; }

 private:
  std::optional<Failure> failure_;
};

// `result` with its failure's reason after `prefix` (the file, line or
// part it concerns), for a caller that passes it on with KM_TRY.
template <class T>
Result<T> prefixed(std::string_view prefix, Result<T> result) {
  if (!result) return Failure{std::string(prefix) + result.error()};
  return result;
}

}  // namespace km

// Evaluates `expr`, a Result; when it failed, returns its failure from the
// calling function (which gives a Result of any type).
#define KM_TRY(expr)                                                                                   \
  do {                                                                                                 \
    if (auto&& km_try_result_ = (expr); !km_try_result_) return ::km::Failure{km_try_result_.error()}; \
  } while (0)

// Declares `var` as the value of `expr`, a Result; when it failed, returns
// its failure from the calling function.
#define KM_TRY_ASSIGN(var, expr)                                       \
  auto km_try_##var##_ = (expr);                                       \
  if (!km_try_##var##_) return ::km::Failure{km_try_##var##_.error()}; \
  auto var = std::move(*km_try_##var##_)
