/*
 * Turns each message into one cleaned line and hands it to up to three sinks: stderr, an
 * append-mode file and every open capture. The free log() goes through the single Log instance to
 * write(), which cleans the text first and then holds the mutex while it feeds the sinks, so lines
 * from different threads don't mix. Captures are in-memory lists keyed by id, filled between
 * beginCapture() and endCapture(); the LogCapture queries search such lines.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace eng {

struct Log::Impl {
  std::FILE* file = nullptr;
  int nextCapture = 1;
  std::map<int, std::vector<std::string>> captures;
  ~Impl() {
    if (file) std::fclose(file);
  }
};

namespace {

// A log line is one line: control characters (a newline inside a hostile
// path, say) are written as \xNN so nothing can forge a second line.
std::string oneLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::string out;
  out.reserve(line.size());
  for (char ch : line) {
    // Unsigned, so UTF-8 bytes from 0x80 up don't turn negative and get escaped as control
    // characters.
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t') {
      static const char hex[] = "0123456789abcdef";
      // High four bits first, then low: a newline inside the line (0x0a) becomes \x0a.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

Log& Log::instance() {
  // Never destroyed: components and static destructors may still log while the
  // process winds down.
  static Log* log = [] {
    auto* l = new Log();
    l->impl_ = std::make_shared<Impl>();
    return l;
  }();
  return *log;
}

void Log::write(std::string_view line) {
  std::string text = oneLine(line);
  std::lock_guard lock(m_);
  if (stderr_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (impl_->file) {
    std::fwrite(text.data(), 1, text.size(), impl_->file);
    std::fputc('\n', impl_->file);
    std::fflush(impl_->file);  // a crash right after still leaves the line in the file
  }
  for (auto& [id, lines] : impl_->captures) lines.push_back(text);
}

void Log::setStderr(bool on) {
  std::lock_guard lock(m_);
  stderr_ = on;
}

// The new file is opened before the old one is closed, so a failed open returns false and logging
// goes on in the old file.
bool Log::openFile(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  std::lock_guard lock(m_);
  if (impl_->file) std::fclose(impl_->file);
  impl_->file = f;
  return true;
}

void Log::closeFile() {
  std::lock_guard lock(m_);
  if (impl_->file) std::fclose(impl_->file);
  // Null tells write() to skip the file and keeps a later close from closing it twice.
  impl_->file = nullptr;
}

int Log::beginCapture() {
  std::lock_guard lock(m_);
  int id = impl_->nextCapture++;
  // Indexing creates the empty list; write() appends only to lists already in the map.
  impl_->captures[id];
  return id;
}

std::vector<std::string> Log::endCapture(int id) {
  std::lock_guard lock(m_);
  auto it = impl_->captures.find(id);
  // An unknown or already ended id gives an empty list.
  if (it == impl_->captures.end()) return {};
  std::vector<std::string> lines = std::move(it->second);
  impl_->captures.erase(it);
  return lines;
}

std::vector<std::string> Log::captured(int id) const {
  std::lock_guard lock(m_);
  auto it = impl_->captures.find(id);
  return it == impl_->captures.end() ? std::vector<std::string>{} : it->second;
}

void log(std::string_view line) { Log::instance().write(line); }

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

// Counts whole-line matches against the cleaned text, so a trailing newline in the argument never
// matches.
size_t LogCapture::count(std::string_view line) const {
  auto all = lines();
  return size_t(std::count(all.begin(), all.end(), line));
}

bool LogCapture::containsSubstring(std::string_view part) const {
  auto all = lines();
  return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace eng
