/*
 * Plays a scripted push service from a text file. Loading checks the file and parses its lines
 * into events kept in frame order; beginFrame then posts those that have come due to the client's
 * worker thread, where checks complete and token and message handlers run. A check asked for
 * before the first status event waits for it, unless the script has none.
 */
#include "engine/data/push_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr size_t kMaxScriptBytes = 1 << 20;  // a script is a handful of lines

// Stripping the carriage return matters because the script is opened in binary mode, so CRLF line
// ends reach the parser.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// True only if the entire text is one number that fits T: "12" passes, while "12x", "+12", an
// empty string and an overflowing value fail.
template <class T>
bool whole(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool ScriptedPushClient::parse(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Events gather here first and are added only after the last line passes, so a bad script leaves
  // the client unchanged.
  std::vector<Event> parsed;
  auto bad = [&](const std::string& problem) {
    if (error) *error = "line " + std::to_string(number) + ": " + problem;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // The cut applies anywhere in the line, so a token or sender cannot contain '#'.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    line = trim(line);
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string frameText, kind;
    words >> frameText >> kind;
    std::string rest;
    // Takes the remainder of the line, so a sender may contain spaces: "12 message news desk"
    // gives frame 12 and the text "news desk".
    std::getline(words, rest);
    rest = trim(rest);
    Event e;
    if (!whole(frameText, e.frame) || e.frame < 1) return bad("the frame must be a whole number of 1 or more");
    if (kind == "status") {
      e.kind = Event::Status;
      if (!whole(rest, e.status)) return bad("status needs a whole number");
    } else if (kind == "token") {
      e.kind = Event::Token;
      // The token itself is never repeated in a message.
      if (rest.empty()) return bad("token needs the token text");
      if (rest.find_first_of(" \t") != std::string::npos) return bad("a token has no spaces");
    } else if (kind == "message") {
      e.kind = Event::Message;
      if (rest.empty()) return bad("message needs the sender");
    } else {
      return bad("expected status, token or message after the frame");
    }
    e.text = e.kind == Event::Status ? std::string() : rest;
    parsed.push_back(std::move(e));
  }
  for (const Event& e : parsed) add(e);
  return true;
}

void ScriptedPushClient::add(const Event& e) {
  // Searching from next_ leaves played events in place, and upper_bound keeps events of one frame
  // in the order added: with 5, 5, 9 unplayed, another 5 goes before the 9. An event for a past
  // frame plays at the next beginFrame.
  auto at = std::upper_bound(events_.begin() + long(next_), events_.end(), e.frame,
                             [](long long f, const Event& x) { return f < x.frame; });
  events_.insert(at, e);
  if (e.kind == Event::Status) hasStatusLine_ = true;
}

std::shared_ptr<PushCheck> ScriptedPushClient::checkAndFixDependencies() {
  auto check = std::make_shared<PushCheck>(worker());
  // After a status has played, new checks get the latest one; with no status line at all they
  // report Available rather than wait forever.
  if (played_ || !hasStatusLine_) {
    const int s = played_.value_or(int(PushStatus::Available));
    worker().post([check, s] { check->complete(s); });
  } else {
    pending_.push_back(check);
  }
  return check;
}

void ScriptedPushClient::beginFrame(long long frame) {
  bool posted = false;
  // Comparing with <= also plays events whose frame number was skipped.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event e = events_[next_++];
    posted = true;
    switch (e.kind) {
      case Event::Status: {
        played_ = e.status;
        for (auto& check : pending_) worker().post([check, s = e.status] { check->complete(s); });
        pending_.clear();
        break;
      }
      case Event::Token:
        worker().post([this, token = e.text] { tokenReceived.raise(*this, PushTokenReceived{token}); });
        break;
      case Event::Message:
        worker().post([this, from = e.text] { messageReceived.raise(*this, PushMessageReceived{{from, ""}}); });
        break;
    }
  }
  // The frame waits for the handlers, so their effects land in the same frame on every run.
  if (posted) worker().flush();
}

std::unique_ptr<ScriptedPushClient> loadPushScript(const std::filesystem::path& file) {
  std::error_code ec;
  // Only a plain file: opening a named pipe would wait for a writer.
  const bool plain = std::filesystem::is_regular_file(file, ec);
  const auto size = plain ? std::filesystem::file_size(file, ec) : 0;
  std::ifstream in;
  if (plain && !ec) in.open(file, std::ios::binary);
  if (!plain || ec || !in) {
    log("PUSH: cannot read the push script " + file.string());
    return nullptr;
  }
  // Checked before reading; a file of exactly 1048576 bytes is still accepted.
  if (size > kMaxScriptBytes) {
    log("PUSH: the push script " + file.string() + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto client = std::make_unique<ScriptedPushClient>();
  std::string error;
  if (!client->parse(text.str(), &error)) {
    log("PUSH: bad push script " + file.string() + " " + error);
    return nullptr;
  }
  return client;
}

}  // namespace eng
