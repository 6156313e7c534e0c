#pragma once
// std::from_chars / std::to_chars for numbers, through one door: libc++ 13
// (Emscripten 3.1.6, the web build) has them for integers only. There the
// floating-point forms are made here from strtof and snprintf with the same
// results for the texts the game reads and writes: no leading blank or '+',
// no hexadecimal, and to_chars' shortest text that reads back to the same
// float, in plain or exponent form, whichever is shorter (plain on a tie).
// Every other build calls the standard library directly.

#include <charconv>
#include <system_error>
#include <type_traits>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define KIDSORT_FLOAT_CHARCONV_SHIM 1
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#endif

namespace eng {

#ifdef KIDSORT_FLOAT_CHARCONV_SHIM
namespace charconv_shim {

inline std::from_chars_result fromChars(const char* b, const char* e, float& out) {
  const char* p = b;
  if (p != e && *p == '-') ++p;
  // strtof reads blanks, '+' and hexadecimal, which from_chars refuses.
  if (p == e || !(std::isdigit((unsigned char)*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {b, std::errc::invalid_argument};
  std::string text(b, e);
  if (p + 1 < e && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(size_t(p - b) + 1);
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return {b, std::errc::invalid_argument};
  const char* ptr = b + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  out = v;
  return {ptr, std::errc()};
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
  char plain[64], expo[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(expo, sizeof expo, "%.*e", digits - 1, double(value));
    if (std::strtof(expo, nullptr) != value && digits < 9) continue;
    // The same digits in plain form: as many decimals as the exponent leaves.
    const char* ep = std::strchr(expo, 'e');
    const int exponent = ep ? std::atoi(ep + 1) : 0;
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    std::snprintf(plain, sizeof plain, "%.*f", decimals, double(value));
    const char* pick = std::strlen(plain) <= std::strlen(expo) ? plain : expo;
    const size_t n = std::strlen(pick);
    if (size_t(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, pick, n);
    return {first + n, std::errc()};
  }
  return {last, std::errc::value_too_large};
}

}  // namespace charconv_shim
#endif

template <class T>
std::from_chars_result fromChars(const char* b, const char* e, T& out) {
#ifdef KIDSORT_FLOAT_CHARCONV_SHIM
  if constexpr (std::is_floating_point_v<T>) {
    static_assert(std::is_same_v<T, float>, "only float is read");
    return charconv_shim::fromChars(b, e, out);
  } else
#endif
    return std::from_chars(b, e, out);
}

inline std::to_chars_result toChars(char* first, char* last, float value) {
#ifdef KIDSORT_FLOAT_CHARCONV_SHIM
  return charconv_shim::toChars(first, last, value);
#else
  return std::to_chars(first, last, value);
#endif
}

}  // namespace eng
