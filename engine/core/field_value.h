#pragma once
// A field's value as a state dump shows it: null, a number, a flag, a text or
// a list of these. It has the shape of JSON without the JSON library, so the
// registry (which every component includes) stays light; the dump turns it
// into JSON in one place (engine/core/field_json.h).

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

class FieldValue {
 public:
  using List = std::vector<FieldValue>;

  FieldValue() = default;  // null
  FieldValue(std::nullptr_t) {}
  FieldValue(int v) : v_(std::int64_t{v}) {}
  // Kept as the double the float widens to, as the dump always has.
  FieldValue(float v) : v_(double{v}) {}
  FieldValue(bool v) : v_(v) {}
  FieldValue(std::string v) : v_(std::move(v)) {}
  FieldValue(const char* v) : v_(std::string(v)) {}
  FieldValue(List v) : v_(std::move(v)) {}

  // A list of numbers (vectors, colours) or of texts.
  template <class T>
  static FieldValue listOf(const std::vector<T>& items) {
    List out;
    out.reserve(items.size());
    for (const auto& i : items) out.emplace_back(i);
    return FieldValue(std::move(out));
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  const auto& variant() const { return v_; }

 private:
  std::variant<std::monostate, std::int64_t, double, bool, std::string, List> v_;
};

}  // namespace eng
