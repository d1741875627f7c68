#pragma once
// The one printf-style formatter of the game. Every log line, text looked up
// by key and report text is formatted here. It never has undefined behaviour:
// each argument carries its type, so a format whose conversions do not match
// its arguments still yields readable text.
//
//   %s %S %hs %ls  a string; wide or narrow (UTF-8), whatever was passed
//   %c %C          a character
//   %d %i %u %x %X %o   integers (h, l, ll, I64, z ... length modifiers accepted)
//   %f %e %g (and upper-case forms)   floating point, always with a '.'
//   %p %%          pointer, percent sign
// Flags "-+ #0", width and precision (also '*') work as in printf; width and
// precision are capped at 1024. A missing argument leaves the conversion in the
// text as written; extra arguments are ignored; %n writes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/fatal.h"

namespace vsk {

class FormatArg {
 public:
  enum class Kind : std::uint8_t { None, Int, UInt, Double, WStr, Str, Ptr };

  FormatArg() = default;
  template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
  FormatArg(T v) : kind_(Kind::Int), i_(static_cast<long long>(v)) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
  FormatArg(T v) : kind_(Kind::UInt), u_(static_cast<unsigned long long>(v)) {}
  template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
  FormatArg(T v) : kind_(Kind::Int), i_(static_cast<long long>(v)) {}
  FormatArg(float v) : kind_(Kind::Double), d_(v) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(long double v) : kind_(Kind::Double), d_(static_cast<double>(v)) {}
  FormatArg(const wchar_t* s) : kind_(Kind::WStr), ws_(s ? std::wstring_view(s) : std::wstring_view(L"(null)")) {}
  FormatArg(wchar_t* s) : FormatArg(static_cast<const wchar_t*>(s)) {}
  FormatArg(const std::wstring& s) : kind_(Kind::WStr), ws_(s) {}
  FormatArg(std::wstring_view s) : kind_(Kind::WStr), ws_(s) {}
  FormatArg(const char* s) : kind_(Kind::Str), s_(s ? std::string_view(s) : std::string_view("(null)")) {}
  FormatArg(char* s) : FormatArg(static_cast<const char*>(s)) {}
  FormatArg(const std::string& s) : kind_(Kind::Str), s_(s) {}
  FormatArg(std::string_view s) : kind_(Kind::Str), s_(s) {}
  FormatArg(const void* p) : kind_(Kind::Ptr), u_(reinterpret_cast<std::uintptr_t>(p)) {}
  FormatArg(std::nullptr_t) : kind_(Kind::Ptr), u_(0) {}
  // A wrapper that reads as the value it holds (T::HeldValue, get()).
  template <class T, class H = typename T::HeldValue>
  FormatArg(const T& v) : FormatArg(static_cast<H>(v.get())) {}

  Kind kind() const { return kind_; }
  long long asInt() const;
  unsigned long long asUInt() const;
  double asDouble() const;
  std::wstring_view wstr() const { return ws_; }
  std::string_view str() const { return s_; }

 private:
  Kind kind_ = Kind::None;
  union {
    long long i_;
    unsigned long long u_;
    double d_ = 0;
  };
  std::wstring_view ws_;
  std::string_view s_;
};

// Appends the formatted text to out.
void formatArgsTo(std::wstring& out, std::wstring_view fmt, const FormatArg* args, std::size_t count);
void formatArgsTo(std::wstring& out, std::string_view fmt, const FormatArg* args, std::size_t count);

template <class... A>
std::wstring format(std::wstring_view fmt, const A&... a) {
  const FormatArg args[] = {FormatArg(a)..., FormatArg()};
  std::wstring out;
  formatArgsTo(out, fmt, args, sizeof...(A));
  return out;
}

// A narrow (UTF-8) format, as most fixed log texts are written.
template <class... A>
std::wstring format(std::string_view fmt, const A&... a) {
  const FormatArg args[] = {FormatArg(a)..., FormatArg()};
  std::wstring out;
  formatArgsTo(out, fmt, args, sizeof...(A));
  return out;
}

template <class... A>
std::wstring format(const char* fmt, const A&... a) {
  return format(std::string_view(fmt ? fmt : ""), a...);
}
template <class... A>
std::wstring format(const wchar_t* fmt, const A&... a) {
  return format(std::wstring_view(fmt ? fmt : L""), a...);
}

// The same, returning UTF-8 (file contents, SDL).
template <class F, class... A>
std::string formatUtf8(const F& fmt, const A&... a);

// Production points, the game's money, as every screen shows them: rounded
// to two decimals, the rounding of the texts that name an amount ("%.2f
// PP"), so that a balance reads the same in the info bar, a dialog and a
// hint ("219.50"). `kShownPointsFormat` is that conversion.
inline constexpr const char* kShownPointsFormat = "%.2f";
std::wstring shownPoints(double points);

// Appends a whole number's digits as "%d" writes them: for the log lines
// written many times a turn that are put together in place.
void appendDecimal(std::wstring& out, long long value);

// Formats a log line into the calling thread's line buffer and writes it
// (logLine): once that buffer has grown, a line costs no allocation. For the
// lines written many times a turn.
void logFormattedArgs(std::string_view fmt, const FormatArg* args, std::size_t count);
void logFormattedArgs(std::wstring_view fmt, const FormatArg* args, std::size_t count);
template <class... A>
void logFormat(std::string_view fmt, const A&... a) {
  const FormatArg args[] = {FormatArg(a)..., FormatArg()};
  logFormattedArgs(fmt, args, sizeof...(A));
}
template <class... A>
void logFormat(std::wstring_view fmt, const A&... a) {
  const FormatArg args[] = {FormatArg(a)..., FormatArg()};
  logFormattedArgs(fmt, args, sizeof...(A));
}
template <class... A>
void logFormat(const char* fmt, const A&... a) {
  logFormat(std::string_view(fmt ? fmt : ""), a...);
}
template <class... A>
void logFormat(const wchar_t* fmt, const A&... a) {
  logFormat(std::wstring_view(fmt ? fmt : L""), a...);
}

// The same, only when the log keeps its lines (logKeepsLines): for the
// lines whose arguments cost to gather.
template <class F, class... A>
void logFormatted(const F& fmt, const A&... a) {
  if (logKeepsLines()) logFormat(fmt, a...);
}

}  // namespace vsk

#include "core/text.h"

template <class F, class... A>
std::string vsk::formatUtf8(const F& fmt, const A&... a) {
  return toUtf8(format(fmt, a...));
}
