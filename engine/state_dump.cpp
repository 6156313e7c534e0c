/*
 * Takes a snapshot of the running engine as JSON and saves it to a file. dumpState goes from the
 * scene to its objects, their components and the registered fields, and adds the camera and the
 * prefs. writeStateDump turns that tree into text and writes it. A field that cannot be read is
 * logged and dumped as null, so one bad value does not cost the whole dump.
 */
#include "engine/state_dump.h"

#include <fstream>
#include <typeindex>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/prefs.h"
#include "engine/core/field_json.h"
#include "engine/core/registry.h"
#include "engine/platform/camera.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {

nlohmann::json vec3Json(const Vec3& v) { return {v.x, v.y, v.z}; }

// `info` is null for an unregistered type; the result then holds just "enabled".
nlohmann::json componentJson(const Component& c, const TypeInfo* info) {
  nlohmann::json fields = nlohmann::json::object();
  if (info) {
    for (const auto& f : info->fields) {
      try {
        fields[f.name] = toJson(f.get(c));
      } catch (const std::exception& e) {
        // Null keeps the key present, so a reader can tell a failed field from one that does not
        // exist.
        fields[f.name] = nullptr;
        log("ENGINE: cannot dump " + info->name + "." + f.name + ": " + e.what());
      }
    }
    for (const auto& f : info->staticFields) {
      try {
        fields[f.name] = toJson(f.get(c));
      } catch (const std::exception& e) {
        fields[f.name] = nullptr;
        log("ENGINE: cannot dump " + info->name + "." + f.name + ": " + e.what());
      }
    }
  }
  // Added only when no registered field has this name, so a component's own "enabled" field is not
  // overwritten.
  if (!fields.contains("enabled")) fields["enabled"] = c.enabled();
  return fields;
}

// "active" takes the parents into account, while "scale" is the object's local one.
nlohmann::json objectJson(const Object& o) {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["active"] = o.activeInHierarchy();
  j["position"] = vec3Json(o.position());
  j["rotationZ"] = o.eulerAngles().z;
  j["scale"] = vec3Json(o.localScale());
  const SpriteRenderer* sr = o.getComponent<SpriteRenderer>();
  if (sr) {
    j["sprite"] = sr->sprite ? nlohmann::json(sr->spritePath()) : nlohmann::json(nullptr);
    j["spriteEnabled"] = sr->enabled();
    j["sortingOrder"] = sr->sortingOrder;
    j["alpha"] = sr->color.a;
  } else {
    // The same keys appear with or without a renderer. A null "sprite" alone means a renderer
    // without a picture; four nulls mean no renderer.
    j["sprite"] = nullptr;
    j["spriteEnabled"] = nullptr;
    j["sortingOrder"] = nullptr;
    j["alpha"] = nullptr;
  }
  nlohmann::json comps = nlohmann::json::object();
  for (const auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    const Component& comp = *c;
    // typeid on a reference to a polymorphic object gives its actual derived type, which is the
    // key the registry lookup needs.
    const TypeInfo* info = Registry::instance().find(std::type_index(typeid(comp)));
    std::string key = info ? info->name : c->typeName();
    // A second component of one type on one object: "Type#2", "Type#3", ...
    if (comps.contains(key)) {
      // For a third DragDrop, "DragDrop" and "DragDrop#2" are taken, so n stops at 3.
      int n = 2;
      while (comps.contains(key + "#" + std::to_string(n))) ++n;
      key += "#" + std::to_string(n);
    }
    comps[key] = componentJson(*c, info);
  }
  j["components"] = std::move(comps);
  return j;
}

}  // namespace

nlohmann::json dumpState(Engine& engine) {
  nlohmann::json out;
  out["scene"] = engine.scene().number();
  out["frame"] = engine.frameCount();
  out["time"] = engine.time();
  // What the screen shows, so a reader can turn any position into pixels.
  const Camera& cam = engine.camera();
  const ViewRect v = cam.view();
  out["camera"] = {{"pixels", {cam.screenWidth(), cam.screenHeight()}},
                   {"pixelsPerUnit", cam.pixelsPerUnit()},
                   {"view", {v.left, v.bottom, v.right, v.top}}};
  nlohmann::json objects = nlohmann::json::array();
  engine.scene().forEach([&](Object& o) {
    if (!o.isDestroyed()) objects.push_back(objectJson(o));
  });
  out["objects"] = std::move(objects);
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine.prefs().all()) {
    // A value that is not an int is read as a string; std::get would throw on another type, and
    // writeStateDump would report it.
    if (const int* i = std::get_if<int>(&value))
      prefs[key] = *i;
    else
      prefs[key] = std::get<std::string>(value);
  }
  out["prefs"] = std::move(prefs);
  return out;
}

bool writeStateDump(Engine& engine, const std::filesystem::path& file) {
  std::string text;
  try {
    // The text is complete before the file is opened, so a failed dump leaves an earlier file as
    // it was. The replace handler swaps invalid UTF-8 for a replacement character instead of
    // throwing.
    text = dumpState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    log(std::string("ENGINE: state dump failed: ") + e.what());
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    log("ENGINE: cannot write the state dump to " + file.string());
    return false;
  }
  out << text << '\n';
  // Closing flushes what is still buffered, so a full disk may show up only here; the stream is
  // therefore checked again afterwards.
  out.close();
  if (!out) {
    log("ENGINE: cannot write the state dump to " + file.string());
    return false;
  }
  return true;
}

}  // namespace eng
