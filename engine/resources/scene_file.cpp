/*
 * Turns scene XML into objects in two stages: the markup is built aside into a PreparedScene, then
 * a commit appends its roots to the scene. A Builder walks the tree in document order, making
 * objects, their components and the field values. References between objects are queued during
 * that walk and resolved once the whole tree stands, so a field may name an object written later
 * in the file. Problems inside the builder travel as a LoadFailure with an offset, which
 * prepareSceneText turns into a line number. Awake calls come last, when the new roots are already
 * in the scene.
 */
#include "engine/resources/scene_file.h"

#include <algorithm>
#include <functional>
#include <pugixml.hpp>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/resources/resources.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {

// Thrown inside the builder; turned into a SceneLoadError at the top.
struct LoadFailure {
  std::ptrdiff_t offset;
  std::string message;
};

// Takes the position from the node itself, so callers pass the element nearest to the problem.
// pugixml gives -1 when it cannot place a node.
[[noreturn]] void fail(const pugi::xml_node& at, std::string message) {
  throw LoadFailure{at.offset_debug(), std::move(message)};
}

// Scene text in a log line: quoted, and only its start when it is long.
std::string inQuotes(std::string_view s) { return quoteForLog(s); }

// An empty string counts as blank. The parser's default mode already drops plain text made of
// white space, but a CDATA section holding just blanks still arrives here.
bool isBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Matches one path segment per level. For "NineObjects/Item1" the first call compares
// "NineObjects" with the list's names, then searches that object's children from offset 12 for
// "Item1".
Object* findPathAmong(const std::vector<std::shared_ptr<Object>>& list, const std::string& path, size_t from) {
  const size_t slash = path.find('/', from);
  const std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
  for (const auto& o : list) {
    if (o->name() != part) continue;
    if (slash == std::string::npos) return o.get();
    // When this object lacks the rest of the path, the loop goes on, so a later sibling of the
    // same name can still match.
    if (Object* f = findPathAmong(o->children(), path, slash + 1)) return f;
  }
  return nullptr;
}

// Depth first: an object is tested before its children, and its whole subtree before its next
// sibling. With duplicate names, the first in document order wins.
Object* findNameAmong(const std::vector<std::shared_ptr<Object>>& list, const std::string& name) {
  for (const auto& o : list) {
    if (o->name() == name) return o.get();
    if (Object* f = findNameAmong(o->children(), name)) return f;
  }
  return nullptr;
}

int lineOf(const std::string& text, std::ptrdiff_t offset) {
  if (offset < 0) return 0;
  const size_t end = std::min(size_t(offset), text.size());
  return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n'));
}

// Builds a single file: the pending list is not cleared between builds. It keeps references to the
// file name and the text, so both must outlive it. It hands itself to field setters and markup
// handlers as their LoadContext.
class Builder : public LoadContext {
 public:
  Builder(Scene& scene, const std::string& fileName, const std::string& text)
      : scene_(scene), fileName_(fileName), text_(text) {}

  // Fills `out` as it goes, so a throw leaves it half filled; prepareSceneText empties it in that
  // case.
  void build(const pugi::xml_node& root, PreparedScene& out) {
    if (!root) throw LoadFailure{0, "no <scene> element"};
    if (std::string_view(root.name()) != "scene")
      fail(root, "the top element is <" + std::string(root.name()) + ">, not <scene>");
    for (const auto& a : root.attributes()) {
      const std::string_view n = a.name();
      if (n == "number") {
        out.number = parseValue<int>(root, "scene number", a.value());
      } else if (n == "background") {
        out.background = parseValue<Color>(root, "scene background", a.value());
      } else if (n == "preload") {
        // Pictures the scene will show later (a new level's), decoded now
        // while the scene is being entered rather than in the middle of play.
        if (Resources* resources = services().resources)
          for (const std::string& entry : splitList(a.value())) resources->preload(entry);
      } else if (n == "name") {
        // informative only
      } else {
        fail(root, "unknown attribute " + inQuotes(n) + " of <scene>");
      }
    }
    for (const auto& child : root.children()) {
      if (child.type() == pugi::node_element) {
        if (std::string_view(child.name()) != "object")
          fail(child, "unexpected element <" + std::string(child.name()) + "> in <scene>");
        // Roots are built with a null parent, which is also how buildObject knows that
        // persistent="true" is allowed.
        out.roots.push_back(buildObject(child, nullptr));
      } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value())) {
        fail(child, "unexpected text in <scene>");
      }
    }
    // Runs after the last root is in `out`, so forward references resolve. The search covers this
    // file's objects, not those already in the scene.
    resolveReferences(out.roots);
  }

  // --- LoadContext ------------------------------------------------------------
  void resolveObject(const std::string& path, std::function<void(Object&)> done) override {
    // The node and field are copied now because the builder will have moved on when the reference
    // is resolved, and an error must still name the place that asked.
    pending_.push_back(Pending{path, std::move(done), currentNode_, currentField_});
  }
  std::shared_ptr<Sprite> sprite(const std::string& path) override {
    // Without a resource service the field still gets a sprite object that carries the path, so a
    // scene can be built with no assets.
    if (Resources* resources = services().resources) return resources->sprite(path);
    return emptySprite(path);
  }
  std::shared_ptr<AudioClip> audioClip(const std::string& path) override {
    if (Resources* resources = services().resources) return resources->audioClip(path);
    return emptyAudioClip(path);
  }
  std::string where(std::ptrdiff_t offset) const override {
    const int line = lineOf(text_, offset);
    return fileName_ + (line > 0 ? ":" + std::to_string(line) : std::string());
  }

 private:
  // A reference waiting for its target. `node` and `field` serve error messages; the node is a
  // handle into the XML document, which must stay alive until the references are resolved.
  struct Pending {
    std::string path;
    std::function<void(Object&)> done;
    pugi::xml_node node;
    std::string field;
  };

  // A codec's FieldError says what is wrong with the value; this adds which attribute it was and
  // the element's position. Other exceptions pass through and end up in prepareSceneText without a
  // line.
  template <class T>
  T parseValue(const pugi::xml_node& node, const std::string& what, std::string_view text) {
    T v{};
    try {
      FieldCodec<T>::parse(v, text, *this);
    } catch (const FieldError& e) {
      fail(node, "bad value for " + what + ": " + e.what());
    }
    return v;
  }

  // Splits on white space. With `missingZ` 1, "2 3" gives (2, 3, 1); with `allowUniform`, "2"
  // gives (2, 2, 2), and without it a single number is refused.
  Vec3 parseVector(const pugi::xml_node& node, const char* what, std::string_view text, float missingZ,
                   bool allowUniform) {
    std::vector<std::string> parts;
    std::istringstream in{std::string(text)};
    for (std::string p; in >> p;) parts.push_back(p);
    if (parts.size() == 1 && allowUniform) {
      float f = parseValue<float>(node, what, parts[0]);
      return Vec3(f);
    }
    if (parts.size() != 2 && parts.size() != 3)
      fail(node, std::string("bad value for ") + what + ": expected \"x y z\", got " + inQuotes(text));
    Vec3 v{0, 0, missingZ};
    for (size_t i = 0; i < parts.size(); ++i) v[int(i)] = parseValue<float>(node, what, parts[i]);
    return v;
  }

  // Returns an object with its subtree complete. Depth starts at 1, so 256 levels are accepted and
  // the next one fails.
  std::shared_ptr<Object> buildObject(const pugi::xml_node& node, Object* parent, int depth = 1) {
    // Far deeper than any real scene; a hostile file must not run the stack out.
    if (depth > kMaxDepth) fail(node, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    pugi::xml_attribute nameAttr = node.attribute("name");
    if (!nameAttr) fail(node, "object without a name");
    auto o = std::make_shared<Object>(scene_, nameAttr.value());
    // The raw parent pointer stays valid while children are built because the caller's frame owns
    // the parent. The object joins its parent's child list after this call returns, so a failure
    // drops the partial tree.
    o->setParentRaw(parent);
    for (const auto& a : node.attributes()) {
      const std::string_view n = a.name();
      if (n == "name") continue;
      if (n == "active") {
        o->setActive(parseValue<bool>(node, "active", a.value()));
      } else if (n == "position") {
        o->setLocalPosition(parseVector(node, "position", a.value(), 0.0f, false));
      } else if (n == "rotation") {
        // Split here first because a single number means z, not a uniform value: "90" becomes (0,
        // 0, 90). Two numbers are refused, unlike for position and scale.
        std::istringstream in{std::string(a.value())};
        std::vector<std::string> parts;
        for (std::string p; in >> p;) parts.push_back(p);
        if (parts.size() == 1) {
          o->setLocalEulerAngles({0, 0, parseValue<float>(node, "rotation", parts[0])});
        } else if (parts.size() == 3) {
          o->setLocalEulerAngles(parseVector(node, "rotation", a.value(), 0.0f, false));
        } else {
          fail(node, "bad value for rotation: expected \"z\" or \"x y z\" degrees, got " + inQuotes(a.value()));
        }
      } else if (n == "scale") {
        o->setLocalScale(parseVector(node, "scale", a.value(), 1.0f, true));
      } else if (n == "persistent") {
        bool p = parseValue<bool>(node, "persistent", a.value());
        // Writing persistent="false" on a child is accepted; just the true value is refused there.
        if (p && parent) fail(node, "persistent is allowed on root objects only");
        if (p) o->dontDestroyOnLoad();
      } else {
        fail(node, "unknown attribute " + inQuotes(n) + " of object " + inQuotes(o->name()));
      }
    }
    // Components and child objects may be mixed freely; both kinds keep their document order.
    for (const auto& child : node.children()) {
      if (child.type() == pugi::node_element) {
        if (std::string_view(child.name()) == "object")
          o->mutableChildren().push_back(buildObject(child, o.get(), depth + 1));
        else
          buildComponent(child, *o);
      } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value())) {
        fail(child, "unexpected text in object " + inQuotes(o->name()));
      }
    }
    return o;
  }

  // Attributes are applied in document order, before any nested markup is handled, so a markup
  // handler sees the fields already set.
  void buildComponent(const pugi::xml_node& node, Object& o) {
    const std::string type = node.name();
    const TypeInfo* info = Registry::instance().find(type);
    if (!info) fail(node, "unknown component " + inQuotes(type));
    std::shared_ptr<Component> c = info->create();
    // Taken before the pointer is moved into the object, which owns the component from then on.
    Component& comp = *c;
    o.attachComponentQuiet(std::move(c));
    for (const auto& a : node.attributes()) {
      const std::string_view n = a.name();
      // These two must be current before the setter runs: a setter that calls resolveObject() has
      // them copied into its pending entry, for example "DragDrop.fade".
      currentNode_ = node;
      currentField_ = type + "." + std::string(n);
      // Handled before the field lookup, so a registered field with this name would not be reached
      // from a scene file.
      if (n == "enabled") {
        comp.setEnabled(parseValue<bool>(node, currentField_, a.value()));
        continue;
      }
      const FieldInfo* f = info->findField(n);
      if (!f) {
        // Both cases fail; the check only picks the clearer message for a field that exists but
        // belongs to the class.
        bool isStatic = std::any_of(info->staticFields.begin(), info->staticFields.end(),
                                    [n](const FieldInfo& s) { return s.name == n; });
        fail(node, isStatic ? "class-wide field " + inQuotes(currentField_) + " cannot be set in a scene file"
                            : "unknown field " + inQuotes(n) + " of component " + inQuotes(type));
      }
      try {
        f->set(comp, a.value(), *this);
      } catch (const FieldError& e) {
        // An error that knows its own position keeps it; otherwise the component's element is
        // reported.
        throw LoadFailure{e.offset >= 0 ? e.offset : node.offset_debug(),
                          "bad value for " + currentField_ + ": " + e.what()};
      } catch (const std::exception& e) {
        fail(node, "bad value for " + currentField_ + ": " + e.what());
      }
    }
    // References queued by the markup handler belong to no attribute, so they are reported under
    // the component's type alone.
    currentNode_ = node;
    currentField_ = type;
    if (info->markup) {
      try {
        info->markup(comp, node, *this);
      } catch (const FieldError& e) {
        throw LoadFailure{e.offset >= 0 ? e.offset : node.offset_debug(), "bad markup in " + type + ": " + e.what()};
      } catch (const std::exception& e) {
        fail(node, "bad markup in " + type + ": " + e.what());
      }
    } else {
      // Without a markup handler nested content would be silently lost, so it is refused.
      for (const auto& child : node.children()) {
        if (child.type() == pugi::node_element)
          fail(child,
               "component " + inQuotes(type) + " takes no nested elements (<" + std::string(child.name()) + ">)");
        if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isBlank(child.value()))
          fail(child, "unexpected text in component " + inQuotes(type));
      }
    }
  }

  void resolveReferences(const std::vector<std::shared_ptr<Object>>& roots) {
    // A resolver may ask for more (a nested reference); index loop keeps that safe.
    for (size_t i = 0; i < pending_.size(); ++i) {
      // Copied, not referenced: the callback may add to pending_, and the vector's growth would
      // invalidate a reference into it.
      Pending p = pending_[i];
      Object* target = findPathAmong(roots, p.path, 0);
      // The path search starts at the roots, so for a bare "Item1" a root of that name wins even
      // over a nested one that stands earlier in the file.
      if (!target) target = findNameAmong(roots, p.path);
      if (!target) fail(p.node, "dangling reference " + inQuotes(p.path) + " in " + p.field);
      try {
        p.done(*target);
      } catch (const FieldError& e) {
        throw LoadFailure{e.offset >= 0 ? e.offset : p.node.offset_debug(),
                          "bad reference in " + p.field + ": " + e.what()};
      } catch (const std::exception& e) {
        fail(p.node, "bad reference in " + p.field + ": " + e.what());
      }
    }
  }

  static constexpr int kMaxDepth = 256;
  Scene& scene_;
  const std::string& fileName_;
  const std::string& text_;
  std::vector<Pending> pending_;
  pugi::xml_node currentNode_;
  std::string currentField_;
};

}  // namespace

std::string SceneLoadError::text() const {
  return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
}

// `error` may be null when the caller needs just the result. `scene` is handed to the new objects,
// but their roots are not added to it here.
bool prepareSceneText(const std::string& text, const std::string& fileName, Scene& scene, PreparedScene& out,
                      SceneLoadError* error) {
  out = PreparedScene{};
  pugi::xml_document doc;
  // load_buffer parses a private copy, so `text` stays unchanged and lineOf() can count line
  // breaks in it afterwards.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!parsed) {
    if (error)
      *error = SceneLoadError{fileName, lineOf(text, parsed.offset),
                              std::string("malformed markup: ") + parsed.description()};
    return false;
  }
  try {
    Builder b(scene, fileName, text);
    b.build(doc.document_element(), out);
  } catch (const LoadFailure& f) {
    out = PreparedScene{};
    if (error) *error = SceneLoadError{fileName, lineOf(text, f.offset), f.message};
    return false;
  } catch (const std::exception& e) {
    out = PreparedScene{};
    if (error) *error = SceneLoadError{fileName, 0, e.what()};
    return false;
  }
  return true;
}

// An absent number or background leaves the scene's own value in place. The root pointers are
// copied, so `prepared` still lists the new roots and the caller can wake exactly those.
void commitPreparedScene(PreparedScene& prepared, Scene& scene) {
  if (prepared.number) scene.setNumber(*prepared.number);
  if (prepared.background) scene.setBackground(*prepared.background);
  for (auto& r : prepared.roots) scene.mutableRoots().push_back(r);
}

// The new roots are in the scene before the first awake call runs, so an awake can find objects
// from later roots. Looping over `prepared` leaves out the roots that were there before.
bool loadSceneText(const std::string& text, const std::string& fileName, Scene& scene, SceneLoadError* error) {
  PreparedScene prepared;
  if (!prepareSceneText(text, fileName, scene, prepared, error)) return false;
  commitPreparedScene(prepared, scene);
  for (auto& r : prepared.roots) r->runPendingAwakes();
  return true;
}

bool readSceneFile(const AssetFile& file, const std::string& fileName, std::string& text, SceneLoadError* error) {
  std::string why;
  auto data = readAsset(file, kMaxSceneFileBytes, &why);
  if (!data) {
    if (error) *error = SceneLoadError{fileName, 0, std::move(why)};
    return false;
  }
  text = std::move(*data);
  return true;
}

// The file is read completely before building starts; a read error returns with the scene
// untouched.
bool loadSceneFile(const std::filesystem::path& file, Scene& scene, SceneLoadError* error) {
  std::string text;
  if (!readSceneFile(file, file.string(), text, error)) return false;
  return loadSceneText(text, file.string(), scene, error);
}

}  // namespace eng
