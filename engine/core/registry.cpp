/*
 * Keeps the table of registered types and turns field text into values, and lists of references
 * into FieldValues. One map leads from a name to its entry, the other from a C++ type to that
 * name, and insert keeps them one to one. Parsing is layered: trimming and splitting, number
 * helpers that return false, functions that throw FieldError quoting the text, and the codecs on
 * top. Object, sprite and clip fields also need the LoadContext, since their text is only a path.
 * Number, bool and colour fields are written only once their whole text has been accepted.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <cctype>
#include "engine/core/charconv.h"
#include <type_traits>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/log.h"

namespace eng {

// --- registry -------------------------------------------------------------------

Registry& Registry::instance() {
  static Registry r;
  return r;
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : find(it->second);
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  out.reserve(byName_.size());
  for (const auto& [n, t] : byName_) out.push_back(&t);
  return out;
}

void Registry::insert(TypeInfo info) {
  // Registering a name again replaces the earlier entry (registration is idempotent).
  if (auto old = byName_.find(info.name); old != byName_.end()) byType_.erase(old->second.type);
  // A type known under another name loses that entry. Registering type X as "a" and then as "b"
  // leaves only "b", in both maps.
  if (auto oldType = byType_.find(info.type); oldType != byType_.end() && oldType->second != info.name)
    byName_.erase(oldType->second);
  byType_[info.type] = info.name;
  // Copied out because info, with its name, is moved from in the same call.
  std::string name = info.name;
  byName_.insert_or_assign(name, std::move(info));
}

void Registry::resetShared() const {
  for (const auto& [name, info] : byName_)
    for (const auto& f : info.staticFields)
      if (f.reset) f.reset();
}

// --- text helpers -----------------------------------------------------------------

std::string trimmed(std::string_view s) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return std::string(s);
}

std::vector<std::string> splitList(std::string_view text) {
  std::vector<std::string> out;
  // Blank text is an empty list, not a list of one empty item.
  if (trimmed(text).empty()) return out;
  size_t from = 0;
  // Empty items keep their place. "a; b;" gives "a", then "b" from position 2, then "" from
  // position 5, the end of the text, where substr is still allowed.
  while (true) {
    size_t semi = text.find(';', from);
    out.push_back(trimmed(text.substr(from, semi == std::string_view::npos ? std::string_view::npos : semi - from)));
    if (semi == std::string_view::npos) break;
    from = semi + 1;
  }
  return out;
}

namespace {

// Scene text in a log line: quoted, and only its start when it is long.
std::string inQuotes(std::string_view s) { return quoteForLog(s); }

// A whole decimal number with an optional '+' and surrounding blanks;
// floats must also be finite.
template <class T>
bool parseNumberText(std::string_view text, T& out) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  if (*b == '+') ++b;
  // fromChars stops at the first character that does not fit, so p short of e refuses "12abc" and,
  // for an int, "2.5"; a value out of range is refused through ec.
  auto [p, ec] = fromChars(b, e, out);
  if (ec != std::errc() || p != e) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

bool parseIntText(std::string_view text, int& out) { return parseNumberText(text, out); }
bool parseFloatText(std::string_view text, float& out) {
  // A value too small for a float passes as 0, since parseDecimal accepts it; on failure out is
  // left alone.
  const std::optional<float> v = parseDecimal(trimmed(text));
  if (v) out = *v;
  return v.has_value();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<float> parseFloats(std::string_view text, size_t count, const char* what) {
  std::vector<float> out;
  std::string t(text);
  // Commas count as blanks, so "1,2,3" and "1, 2 3" read alike and doubled commas add no empty
  // item.
  std::replace(t.begin(), t.end(), ',', ' ');
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    if (i >= t.size()) break;
    size_t j = i;
    while (j < t.size() && !std::isspace(static_cast<unsigned char>(t[j]))) ++j;
    float f = 0;
    if (!parseFloatText(std::string_view(t).substr(i, j - i), f))
      throw FieldError(std::string(what) + ": not a number: " + inQuotes(t.substr(i, j - i)));
    out.push_back(f);
    i = j;
  }
  if (out.size() != count)
    throw FieldError(std::string(what) + ": expected " + std::to_string(count) + " numbers, got " + inQuotes(text));
  return out;
}

int parseIntArg(const std::string& a) {
  int v = 0;
  if (!parseIntText(a, v)) throw FieldError("not an integer: " + inQuotes(a));
  return v;
}

float parseFloatArg(const std::string& a) {
  float v = 0;
  if (!parseFloatText(a, v)) throw FieldError("not a number: " + inQuotes(a));
  return v;
}

FieldValue objectRefValue(const Object* o) {
  if (!o) return nullptr;
  return o->path();
}

// --- codecs ---------------------------------------------------------------------

void FieldCodec<int>::parse(int& v, std::string_view text, LoadContext&) { v = parseIntArg(std::string(text)); }

void FieldCodec<float>::parse(float& v, std::string_view text, LoadContext&) { v = parseFloatArg(std::string(text)); }

void FieldCodec<bool>::parse(bool& v, std::string_view text, LoadContext&) {
  // Case and outer blanks are ignored: "True" and " 1 " pass, "yes" throws.
  std::string t = trimmed(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (t == "true" || t == "1") {
    v = true;
  } else if (t == "false" || t == "0") {
    v = false;
  } else {
    throw FieldError("not true or false: " + inQuotes(text));
  }
}

void FieldCodec<Vec2>::parse(Vec2& v, std::string_view text, LoadContext&) {
  auto f = parseFloats(text, 2, "vector \"x y\"");
  v = {f[0], f[1]};
}

void FieldCodec<Vec3>::parse(Vec3& v, std::string_view text, LoadContext&) {
  auto f = parseFloats(text, 3, "vector \"x y z\"");
  v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::parse(Color& v, std::string_view text, LoadContext&) {
  std::string t = trimmed(text);
  if (!t.empty() && t[0] == '#') {
    if (t.size() != 7 && t.size() != 9) throw FieldError("colour: expected #rrggbb or #rrggbbaa, got " + inQuotes(t));
    float ch[4] = {1, 1, 1, 1};
    // Each pass reads two digits after the '#': in "#ff8000" i = 0 gives 255 / 255 = 1, i = 2
    // gives 128 / 255, about 0.502, and i = 4 gives 0. Alpha keeps its 1 unless two more digits
    // follow.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
      int hi = hexDigit(t[i + 1]), lo = i + 2 < t.size() ? hexDigit(t[i + 2]) : -1;
      if (hi < 0 || lo < 0) throw FieldError("colour: bad hex digits in " + inQuotes(t));
      ch[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    v = Color{ch[0], ch[1], ch[2], ch[3]};
    return;
  }
  std::string s = t;
  std::replace(s.begin(), s.end(), ',', ' ');
  // The words are counted first to choose between three and four numbers; a count other than three
  // is held to four, so "1 0" fails as expecting 4.
  size_t words = 0;
  bool inWord = false;
  for (char c : s) {
    bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  // "r g b" means opaque.
  auto f = parseFloats(t, words == 3 ? 3 : 4, "colour \"r g b a\"");
  for (float x : f)
    if (x < 0.0f || x > 1.0f) throw FieldError("colour channels go from 0 to 1, got " + inQuotes(t));
  v = Color{f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
}

void FieldCodec<std::vector<int>>::parse(std::vector<int>& v, std::string_view text, LoadContext&) {
  // Filled on the side, so a bad item throws before v changes. "1;2;" throws too, because its last
  // item is empty.
  std::vector<int> out;
  for (const auto& item : splitList(text)) out.push_back(parseIntArg(item));
  v = std::move(out);
}

void FieldCodec<Ref<Object>>::parse(Ref<Object>& v, std::string_view text, LoadContext& c) {
  std::string path = trimmed(text);
  // Cleared first, so an earlier target does not remain if the path is blank or the callback never
  // runs.
  v = {};
  if (path.empty()) return;
  // The callback writes through a reference, so the field must stay where it is until the callback
  // can no longer run.
  c.resolveObject(path, [&v](Object& o) { v = o.ref(); });
}

void FieldCodec<std::shared_ptr<Sprite>>::parse(std::shared_ptr<Sprite>& v, std::string_view text, LoadContext& c) {
  std::string path = trimmed(text);
  v = path.empty() ? nullptr : c.sprite(path);
}

void FieldCodec<std::shared_ptr<AudioClip>>::parse(std::shared_ptr<AudioClip>& v, std::string_view text,
                                                   LoadContext& c) {
  std::string path = trimmed(text);
  v = path.empty() ? nullptr : c.audioClip(path);
}

void FieldCodec<std::vector<std::shared_ptr<AudioClip>>>::parse(std::vector<std::shared_ptr<AudioClip>>& v,
                                                                std::string_view text, LoadContext& c) {
  std::vector<std::shared_ptr<AudioClip>> out;
  // An empty entry keeps its place (a clip number with no sound).
  for (const auto& item : splitList(text)) out.push_back(item.empty() ? nullptr : c.audioClip(item));
  v = std::move(out);
}

FieldValue FieldCodec<std::vector<std::shared_ptr<AudioClip>>>::value(
    const std::vector<std::shared_ptr<AudioClip>>& v) {
  FieldValue::List out;
  for (const auto& c : v) out.push_back(clipValue(c.get()));
  return FieldValue(std::move(out));
}

void FieldCodec<std::vector<Ref<Object>>>::parse(std::vector<Ref<Object>>& v, std::string_view text, LoadContext& c) {
  const auto paths = splitList(text);
  // The slots are made before the first path is resolved, so each callback fills its own index in
  // whatever order they run; the size check covers a list that has since become shorter.
  v.assign(paths.size(), {});
  for (size_t i = 0; i < paths.size(); ++i)
    c.resolveObject(paths[i], [&v, i](Object& o) {
      if (i < v.size()) v[i] = o.ref();
    });
}

FieldValue FieldCodec<std::vector<Ref<Object>>>::value(const std::vector<Ref<Object>>& v) {
  FieldValue::List out;
  // A reference whose target is gone or destroyed is written as null and keeps its place in the
  // list.
  for (const auto& r : v) out.push_back(objectRefValue(r.get()));
  return FieldValue(std::move(out));
}

}  // namespace eng
