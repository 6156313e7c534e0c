#pragma once
// Small math vocabulary of the engine: vectors, quaternions and colours.
// glm does the arithmetic; these helpers fix the conventions the game relies on
// (Euler angles in degrees, applied Z, then X, then Y; angles read back in [0, 360)).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;  // components x, y, z, w; identity is (0, 0, 0, 1)

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees (z applied first, then x, then y).
Quat quatFromEuler(const Vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }  // glm takes w first

// A decimal number, the whole text ("2.5", "-3", "+1", "1e-45"), read the
// same in every locale; none when it is not one or does not fit a float.
// A number too small for a float is still a number: it reads as the
// nearest float (0 below the smallest).
std::optional<float> parseDecimal(std::string_view text);

}  // namespace eng
