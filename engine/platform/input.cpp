// Touch 0 and the pointer, folded frame by frame from raw events (window
// mouse and touch events, or a script of timed events).

#include "engine/platform/input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/platform/camera.h"
#include "engine/core/services.h"
#include "engine/core/log.h"

namespace eng {

namespace {

bool phaseOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Parses the script text; on the first bad line stores "line N: problem: "text"".
bool parseScriptText(const std::string& text, std::vector<ScriptedEvent>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string body = line.substr(0, line.find('#'));
    std::istringstream words(body);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + quoteForLog(line);
      return false;
    };
    ScriptedEvent e;
    size_t used = 0;
    try {
      long long f = std::stoll(w[0], &used);
      if (used != w[0].size() || f < 0) return fail("bad frame number");
      e.frame = f;
    } catch (const std::exception&) {
      return fail("bad frame number");
    }
    if (w.size() < 2) return fail("missing event");
    if (w[1] == "back") {
      if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
        return fail("the back key is \"back down\" or \"back up\"");
      e.kind = w[2] == "down" ? ScriptedEvent::BackDown : ScriptedEvent::BackUp;
      out.push_back(e);
      continue;
    }
    if (w[1] == "down")
      e.kind = ScriptedEvent::Down;
    else if (w[1] == "move")
      e.kind = ScriptedEvent::Move;
    else if (w[1] == "up")
      e.kind = ScriptedEvent::Up;
    else if (w[1] == "cancel")
      e.kind = ScriptedEvent::Cancel;
    else
      return fail("unknown event " + quoteForLog(w[1]));
    // A cancel needs no point; every other event needs x and y.
    if (w.size() == 2 && e.kind == ScriptedEvent::Cancel) {
      out.push_back(e);
      continue;
    }
    if (w.size() < 4) return fail("missing coordinates");
    if (w.size() > 5) return fail("too many words");
    float xy[2];
    for (int i = 0; i < 2; ++i) {
      const std::optional<float> v = parseDecimal(w[2 + i]);
      if (!v) return fail("bad coordinate");
      xy[i] = *v;
    }
    e.point = {xy[0], xy[1]};
    if (w.size() == 5) {
      if (w[4] == "world")
        e.world = true;
      else if (w[4] == "screen")
        e.world = false;
      else
        return fail("unknown space \"" + w[4] + "\" (world or screen)");
    }
    out.push_back(e);
  }
  return true;
}

// Appends a whole script after the events not yet applied (from `from` on)
// and sorts once: same-frame events keep their order, as addScripted would
// leave them, without its per-event insertion.
void appendSorted(std::vector<ScriptedEvent>& script, size_t from, const std::vector<ScriptedEvent>& more) {
  script.insert(script.end(), more.begin(), more.end());
  std::stable_sort(script.begin() + long(from), script.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
}

}  // namespace

void Input::press(Vec2 screen) { feed(ScriptedEvent::Down, screen); }
void Input::move(Vec2 screen) { feed(ScriptedEvent::Move, screen); }
void Input::release(Vec2 screen) { feed(ScriptedEvent::Up, screen); }

void Input::feed(ScriptedEvent::Kind kind, Vec2 screen) { pending_.push_back({kind, sane(screen)}); }

Vec2 Input::sane(Vec2 p) const {
  auto text = [](Vec2 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
  };
  if (std::isnan(p.x) || std::isnan(p.y)) {
    // Nowhere to put it: the finger stays where it was last seen.
    Vec2 kept = touchActive_ ? touch_.position : pointerPos_;
    log("INPUT: refused point " + text(p) + ", which is not a number; kept " + text(kept));
    return kept;
  }
  Camera fallback;
  const Camera& cam = services().camera ? *services().camera : fallback;
  const float w = float(cam.screenWidth()), h = float(cam.screenHeight());
  Vec2 c{std::clamp(p.x, -w, 2 * w), std::clamp(p.y, -h, 2 * h)};
  if (c != p) log("INPUT: point " + text(p) + " lies far off the screen; clamped to " + text(c));
  return c;
}
void Input::cancel() { pending_.push_back({ScriptedEvent::Cancel, touch_.position}); }
void Input::backPress() { backPending_.push_back(true); }
void Input::backRelease() { backPending_.push_back(false); }

void Input::addScripted(const ScriptedEvent& e) {
  // Insert after every event of the same or an earlier frame (stable order).
  auto it = std::upper_bound(script_.begin() + long(scriptPos_), script_.end(), e.frame,
                             [](long long f, const ScriptedEvent& s) { return f < s.frame; });
  script_.insert(it, e);
}

bool Input::scriptFinished() const { return scriptPos_ >= script_.size(); }

void Input::beginFrame(long long frame) {
  // Scripted events due by this frame join the raw events, converted to screen
  // pixels with the camera as it stands now.
  while (scriptPos_ < script_.size() && script_[scriptPos_].frame <= frame) {
    const ScriptedEvent& e = script_[scriptPos_++];
    if (e.kind == ScriptedEvent::BackDown || e.kind == ScriptedEvent::BackUp) {
      backPending_.push_back(e.kind == ScriptedEvent::BackDown);
      continue;
    }
    Vec2 p = e.point;  // a cancel's point is never used: it leaves the touch where it is
    if (e.world && e.kind != ScriptedEvent::Cancel) {
      Camera fallback;
      const Camera& cam = services().camera ? *services().camera : fallback;
      Vec3 s = cam.worldToScreen(Vec3(p, 0.0f));
      p = {s.x, s.y};
    }
    if (e.kind == ScriptedEvent::Cancel)
      pending_.push_back({e.kind, p});
    else
      feed(e.kind, p);
  }

  // A touch that ended last frame is gone now; a held one is stationary until it moves.
  if (touchActive_ && phaseOver(touch_.phase)) touchActive_ = false;
  if (touchActive_) touch_.phase = TouchPhase::Stationary;
  pointerDown_ = pointerUp_ = false;

  std::vector<Raw> events;
  events.swap(pending_);
  size_t i = 0;
  for (; i < events.size(); ++i) {
    const Raw& r = events[i];
    if (r.kind == ScriptedEvent::Down) {
      if (touchActive_ && phaseOver(touch_.phase)) break;  // a new touch starts next frame
      pointerPos_ = r.pos;
      if (touchActive_) {  // a second press without a release: just a move
        touch_.position = r.pos;
        if (touch_.phase != TouchPhase::Began) touch_.phase = TouchPhase::Moved;
        continue;
      }
      touchActive_ = true;
      touch_ = Touch{TouchPhase::Began, r.pos};
      pointerDown_ = true;
      pointerHeld_ = true;
    } else if (r.kind == ScriptedEvent::Move) {
      if (touchActive_ && phaseOver(touch_.phase)) break;
      pointerPos_ = r.pos;
      if (touchActive_) {
        touch_.position = r.pos;
        if (touch_.phase != TouchPhase::Began) touch_.phase = TouchPhase::Moved;
      }
    } else {                // Up or Cancel
      if (!touchActive_) {  // a release with nothing held only moves the pointer
        if (r.kind == ScriptedEvent::Up) pointerPos_ = r.pos;
        continue;
      }
      // The touch must be seen in its began frame, and one touch ends once per frame.
      if (touch_.phase == TouchPhase::Began || phaseOver(touch_.phase)) break;
      if (r.kind == ScriptedEvent::Up) {
        touch_.position = r.pos;
        pointerPos_ = r.pos;
      }
      touch_.phase = r.kind == ScriptedEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      pointerHeld_ = false;
      pointerUp_ = true;
    }
  }
  // Whatever could not happen in this frame waits for the next one.
  pending_.assign(events.begin() + long(i), events.end());

  // The back key: a press shows its "down" frame before its release counts.
  backDown_ = backUp_ = false;
  std::vector<bool> keys;
  keys.swap(backPending_);
  size_t k = 0;
  for (; k < keys.size(); ++k) {
    if (keys[k]) {
      if (backHeld_) continue;  // key repeat
      if (backUp_) break;       // pressed again after a release: next frame
      backHeld_ = backDown_ = true;
    } else {
      if (!backHeld_) continue;
      if (backDown_) break;  // released in its press frame: next frame
      backHeld_ = false;
      backUp_ = true;
    }
  }
  backPending_.assign(keys.begin() + long(k), keys.end());
}

bool Input::parseScript(const std::string& text, std::string* error) {
  std::vector<ScriptedEvent> parsed;
  std::string why;
  if (!parseScriptText(text, parsed, why)) {
    log("INPUT: bad input script " + why);
    if (error) *error = why;
    return false;
  }
  appendSorted(script_, scriptPos_, parsed);
  return true;
}

bool Input::loadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log("INPUT: cannot read input script " + file.string());
    return false;
  }
  // Read up to one byte past the bound: a file that grows while it is read
  // is refused like one that was too big from the start.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    log("INPUT: bad input script " + file.string() + ": larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB" +
        (ec ? std::string() : " (" + std::to_string(size) + " bytes)"));
    return false;
  }
  std::vector<ScriptedEvent> parsed;
  std::string why;
  if (!parseScriptText(text, parsed, why)) {
    log("INPUT: bad input script " + file.string() + " " + why);
    return false;
  }
  appendSorted(script_, scriptPos_, parsed);
  return true;
}

}  // namespace eng
