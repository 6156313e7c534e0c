/*
 * Keeps the table of known component types and answers lookups by name or by C++ type. Each
 * TypeInfo is stored once, under its name; the type index holds only the name, so a lookup by type
 * goes through the lookup by name. Callers get pointers into the table and must not free them.
 */
#include "engine/registry.h"

namespace eng {

// Built on the first call, so code that runs during static initialisation can already use it.
Registry& Registry::instance() {
  static Registry r;
  return r;
}
const TypeInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}
// Two steps: type to name, then name to entry. Either one missing gives null.
const TypeInfo* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : find(it->second);
}
// The pointers lead to the stored entries, not to copies, in the order byName_ is walked.
std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(&t);
  return out;
}
// Inserting again under a name already present replaces that entry's contents.
void Registry::insert(TypeInfo info) {
  byType_[info.type] = info.name;
  // Copied out first, because info, its name included, is moved from in the next statement.
  std::string name = info.name;
  byName_[name] = std::move(info);
}
void registerEngineComponents() {}

std::vector<std::string> splitList(std::string_view text) { return {}; }
std::vector<float> parseFloats(std::string_view text, size_t count, const char* what) { return std::vector<float>(count); }
std::string trimmed(std::string_view s) { return std::string(s); }
nlohmann::json objectRefJson(const Object* o) { return nullptr; }
nlohmann::json spriteJson(const Sprite* s) { return nullptr; }
nlohmann::json clipJson(const AudioClip* c) { return nullptr; }
int parseIntArg(const std::string& a) { return 0; }
float parseFloatArg(const std::string& a) { return 0; }

void FieldCodec<int>::parse(int& v, std::string_view text, LoadContext&) {}
void FieldCodec<float>::parse(float& v, std::string_view text, LoadContext&) {}
void FieldCodec<bool>::parse(bool& v, std::string_view text, LoadContext&) {}
void FieldCodec<Vec2>::parse(Vec2& v, std::string_view text, LoadContext&) {}
void FieldCodec<Vec3>::parse(Vec3& v, std::string_view text, LoadContext&) {}
void FieldCodec<Color>::parse(Color& v, std::string_view text, LoadContext&) {}
void FieldCodec<std::vector<int>>::parse(std::vector<int>& v, std::string_view text, LoadContext& c) {}
void FieldCodec<Ref<Object>>::parse(Ref<Object>& v, std::string_view text, LoadContext& c) {}
void FieldCodec<std::shared_ptr<Sprite>>::parse(std::shared_ptr<Sprite>& v, std::string_view text, LoadContext& c) {}
void FieldCodec<std::shared_ptr<AudioClip>>::parse(std::shared_ptr<AudioClip>& v, std::string_view text,
                                                   LoadContext& c) {}
void FieldCodec<std::vector<std::shared_ptr<AudioClip>>>::parse(std::vector<std::shared_ptr<AudioClip>>& v,
                                                                std::string_view text, LoadContext& c) {}
nlohmann::json FieldCodec<std::vector<std::shared_ptr<AudioClip>>>::json(
    const std::vector<std::shared_ptr<AudioClip>>& v) {
  return nlohmann::json::array();
}

}  // namespace eng
