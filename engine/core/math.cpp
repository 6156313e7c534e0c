#include "engine/core/math.h"

#include <algorithm>
#include "engine/core/charconv.h"
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

// Angles that come back a hair below 360 (or below 0) from rounding read as 0,
// so an unrotated object never reports 359.9999 degrees.
float wrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

// A decimal text that from_chars found outside a float's range: whether it
// lies below it (rather than above), from the power of ten of its first
// significant digit.
bool belowFloatRange(std::string_view t) {
  size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  long long lead = 0, before = 0, zerosAfter = 0;
  bool point = false, found = false;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      point = true;
    } else if (!found && t[i] == '0') {
      zerosAfter += point;
    } else {
      found = true;
      before += !point;
    }
  }
  if (!found) return true;
  lead = before > 0 ? before - 1 : -(zerosAfter + 1);
  long long exponent = 0;
  bool negative = false;
  if (i < t.size() && ++i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  for (; i < t.size(); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1000000000LL);
  return lead + (negative ? -exponent : exponent) < 0;
}

}  // namespace

std::optional<float> parseDecimal(std::string_view text) {
  std::string_view t = text;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty() || t[0] == '+') return std::nullopt;
  float v = 0;
  const auto [p, ec] = fromChars(t.data(), t.data() + t.size(), v);
  if (p != t.data() + t.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range && belowFloatRange(t)) return t[0] == '-' ? -0.0f : 0.0f;
  if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
  return v;
}

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // Applied to a vector: z first, then x, then y.
  return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
  // Rows/columns of R = Ry * Rx * Rz (glm matrices are indexed [column][row]).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);  // r02, r22
    z = std::atan2(m[0][1], m[1][1]);  // r10, r11
  } else {
    // Looking straight up or down: z and y turn about the same axis; put it all in y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);  // -r20, r00
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace eng
