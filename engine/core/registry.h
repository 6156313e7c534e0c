#pragma once
// The one registry of component types: their names (as written in scene
// files and state dumps) and their public fields. A new component registers
// itself here and never touches the scene loader:
//
//   void DragDrop::describe(eng::TypeBuilder<DragDrop>& t) {
//     t.field("gift", &DragDrop::gift)
//      .field("fade", &DragDrop::fade)            // Ref<Object>: a path in the scene
//      .staticField("Score", &DragDrop::Score);   // class-wide: shown in dumps
//   }
//   registry.add<DragDrop>("DragDrop", &DragDrop::describe);
//
// Field values in scene files are text; FieldCodec<T> says how each C++ type
// is read from text and shown in a state dump (a FieldValue). References to objects are resolved
// after the whole scene has been built, so they may point forward.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_value.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace pugi {
class xml_node;
}

namespace eng {

class Object;
class Sprite;
class AudioClip;

// Raised for a bad field value; the loader adds file and line. A markup
// reader that knows the nested element at fault passes its offset
// (node.offset_debug()) so the message names that element's line.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
  FieldError(const std::string& what, std::ptrdiff_t at) : std::runtime_error(what), offset(at) {}
  std::ptrdiff_t offset = -1;
};

// What a field setter may ask of the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolve an object path ("GamePlay", "NineObjects/Item1") once the scene is
  // built; `done` receives the object. A path that names nothing is an error
  // of the scene file.
  virtual void resolveObject(const std::string& path, std::function<void(Object&)> done) = 0;
  virtual std::shared_ptr<Sprite> sprite(const std::string& path) = 0;
  virtual std::shared_ptr<AudioClip> audioClip(const std::string& path) = 0;
  // The file and line of a place (an offset into the text being read), as
  // "scenes/scene5.xml:12", for a line about a part a reader leaves out while
  // the rest loads; "" when unknown.
  virtual std::string where(std::ptrdiff_t offset) const { return {}; }
};

// Text <-> value conversion of one field type. Specialised below.
template <class T, class = void>
struct FieldCodec;

// Helpers used by codecs.
std::vector<std::string> splitList(std::string_view text);  // "a; b ;c" -> {a, b, c}; "" -> {}
std::vector<float> parseFloats(std::string_view text, size_t count, const char* what);
std::string trimmed(std::string_view s);
FieldValue objectRefValue(const Object* o);  // path or null
// Defined beside the types themselves (sprite.cpp, audio.cpp).
FieldValue spriteValue(const Sprite* s);
FieldValue clipValue(const AudioClip* c);
int parseIntArg(const std::string& a);      // throws FieldError
float parseFloatArg(const std::string& a);  // throws FieldError

template <>
struct FieldCodec<int> {
  static void parse(int& v, std::string_view text, LoadContext&);
  static FieldValue value(const int& v) { return v; }
};
template <>
struct FieldCodec<float> {
  static void parse(float& v, std::string_view text, LoadContext&);
  static FieldValue value(const float& v) { return v; }
};
template <>
struct FieldCodec<bool> {
  static void parse(bool& v, std::string_view text, LoadContext&);
  static FieldValue value(const bool& v) { return v; }
};
template <>
struct FieldCodec<std::string> {
  static void parse(std::string& v, std::string_view text, LoadContext&) { v = std::string(text); }
  static FieldValue value(const std::string& v) { return v; }
};
template <>
struct FieldCodec<Vec2> {
  static void parse(Vec2& v, std::string_view text, LoadContext&);
  static FieldValue value(const Vec2& v) { return FieldValue::List{v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
  static void parse(Vec3& v, std::string_view text, LoadContext&);
  static FieldValue value(const Vec3& v) { return FieldValue::List{v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Color> {
  static void parse(Color& v, std::string_view text, LoadContext&);  // "r g b a" in 0..1 or "#rrggbb[aa]"
  static FieldValue value(const Color& v) { return FieldValue::List{v.r, v.g, v.b, v.a}; }
};
template <>
struct FieldCodec<std::vector<std::string>> {
  static void parse(std::vector<std::string>& v, std::string_view text, LoadContext&) { v = splitList(text); }
  static FieldValue value(const std::vector<std::string>& v) { return FieldValue::listOf(v); }
};
template <>
struct FieldCodec<std::vector<int>> {
  static void parse(std::vector<int>& v, std::string_view text, LoadContext& c);
  static FieldValue value(const std::vector<int>& v) { return FieldValue::listOf(v); }
};
// A reference to an object: its path in the scene ("" = none).
template <>
struct FieldCodec<Ref<Object>> {
  static void parse(Ref<Object>& v, std::string_view text, LoadContext& c);
  static FieldValue value(const Ref<Object>& v) { return objectRefValue(v.get()); }
};
// A reference to a component: the path of the object that carries it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void parse(Ref<T>& v, std::string_view text, LoadContext& c) {
    std::string path = trimmed(text);
    if (path.empty()) {
      v = {};
      return;
    }
    c.resolveObject(path, [&v, path](Object& o) {
      T* t = o.template getComponent<T>();
      if (!t) throw FieldError("object \"" + path + "\" has no component of the referenced type");
      v = refTo(t);
    });
  }
  static FieldValue value(const Ref<T>& v) { return objectRefValue(v ? &v->object() : nullptr); }
};
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static void parse(std::shared_ptr<Sprite>& v, std::string_view text, LoadContext& c);
  static FieldValue value(const std::shared_ptr<Sprite>& v) { return spriteValue(v.get()); }
};
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static void parse(std::shared_ptr<AudioClip>& v, std::string_view text, LoadContext& c);
  static FieldValue value(const std::shared_ptr<AudioClip>& v) { return clipValue(v.get()); }
};
template <>
struct FieldCodec<std::vector<std::shared_ptr<AudioClip>>> {
  static void parse(std::vector<std::shared_ptr<AudioClip>>& v, std::string_view text, LoadContext& c);
  static FieldValue value(const std::vector<std::shared_ptr<AudioClip>>& v);
};
// A list of object references: paths separated by ";".
template <>
struct FieldCodec<std::vector<Ref<Object>>> {
  static void parse(std::vector<Ref<Object>>& v, std::string_view text, LoadContext& c);
  static FieldValue value(const std::vector<Ref<Object>>& v);
};

struct FieldInfo {
  std::string name;
  // Sets the field from scene-file text. Throws FieldError on a bad value.
  std::function<void(Component&, std::string_view, LoadContext&)> set;
  // The field's value for state dumps.
  std::function<FieldValue(const Component&)> get;
  // Class-wide fields only: puts the field back to its starting value.
  std::function<void()> reset = nullptr;
};

// Nested markup some engine components read (animation states, animator rules).
// The node is the component's own element; the reader throws FieldError on errors.
using MarkupReader = std::function<void(Component&, const pugi::xml_node&, LoadContext&)>;

// An operation that scene files may bind to (button clicks): called with the
// argument text written in the binding ("" when none).
using MethodFn = std::function<void(Component&, const std::string& arg)>;

struct TypeInfo {
  std::string name;
  std::map<std::string, MethodFn> methods;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<FieldInfo> staticFields;  // class-wide fields: dumped, never set from a scene
  MarkupReader markup;                  // optional
  const FieldInfo* findField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class F>
  TypeBuilder& field(const char* name, F C::*member) {
    info_.fields.push_back(
        FieldInfo{name,
                  [member](Component& c, std::string_view text, LoadContext& ctx) {
                    FieldCodec<F>::parse(static_cast<C&>(c).*member, text, ctx);
                  },
                  [member](const Component& c) { return FieldCodec<F>::value(static_cast<const C&>(c).*member); }});
    return *this;
  }
  // A field reached through accessors (engine components with private state).
  template <class F>
  TypeBuilder& property(const char* name, F (C::*getter)() const, void (C::*setter)(F)) {
    info_.fields.push_back(
        FieldInfo{name,
                  [getter, setter](Component& c, std::string_view text, LoadContext& ctx) {
                    F v = (static_cast<C&>(c).*getter)();
                    FieldCodec<F>::parse(v, text, ctx);
                    (static_cast<C&>(c).*setter)(v);
                  },
                  [getter](const Component& c) { return FieldCodec<F>::value((static_cast<const C&>(c).*getter)()); }});
    return *this;
  }
  template <class F>
  TypeBuilder& staticField(const char* name, F* ptr) {
    info_.staticFields.push_back(FieldInfo{
        name, nullptr, [ptr](const Component&) { return FieldCodec<F>::value(*ptr); }, [ptr] { *ptr = F{}; }});
    return *this;
  }
  // Operations scene files may bind to by name ("LoadLevel.openScene(3)").
  TypeBuilder& method(const char* name, void (C::*m)()) {
    info_.methods[name] = [m](Component& c, const std::string&) { (static_cast<C&>(c).*m)(); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (C::*m)(int)) {
    info_.methods[name] = [m](Component& c, const std::string& a) { (static_cast<C&>(c).*m)(parseIntArg(a)); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (C::*m)(float)) {
    info_.methods[name] = [m](Component& c, const std::string& a) { (static_cast<C&>(c).*m)(parseFloatArg(a)); };
    return *this;
  }
  TypeBuilder& method(const char* name, void (C::*m)(std::string)) {
    info_.methods[name] = [m](Component& c, const std::string& a) { (static_cast<C&>(c).*m)(a); };
    return *this;
  }
  TypeBuilder& markup(MarkupReader r) {
    info_.markup = std::move(r);
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  // The process-wide registry.
  static Registry& instance();

  template <class C>
  void add(const std::string& name, void (*describe)(TypeBuilder<C>&) = nullptr) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(C);
    info.create = [] {
      auto c = std::make_shared<C>();
      if constexpr (std::is_copy_constructible_v<C>) {
        c->setCloner([](const Component& src) -> std::shared_ptr<Component> {
          return std::make_shared<C>(static_cast<const C&>(src));
        });
      }
      return std::shared_ptr<Component>(c);
    };
    TypeBuilder<C> b(info);
    if (describe) describe(b);
    insert(std::move(info));
  }
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index t) const;
  std::vector<const TypeInfo*> all() const;

  // Class-wide fields (state several components share) live as long as the
  // process, but belong to one run of the game: every new engine puts each
  // field registered with staticField() back to its type's zero value (false,
  // 0, the zero vector), which is what each starts the program with, so a
  // second engine (a test, a restart) starts clean.
  void resetShared() const;

 private:
  void insert(TypeInfo info);
  std::map<std::string, TypeInfo> byName_;
  std::map<std::type_index, std::string> byType_;
};

}  // namespace eng
