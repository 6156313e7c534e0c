#include "engine/core/log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

namespace eng {

namespace {

// Held text beyond this is written before the hold ends, so a long frame (a
// level build logging every record) never keeps much in memory.
constexpr size_t kMaxHeld = 64 * 1024;

// The engine's own subsystem tags; the game adds its own through addTags.
constexpr std::string_view kEngineTags[] = {"ANIMATION", "AUDIO", "EFFECTS", "ENGINE",    "ERROR", "INPUT", "PHYSICS",
                                            "PREFS",     "PUSH",  "RENDER",  "RESOURCES", "SCENE", "UI",    "WINDOW"};

// A log line is one line: control characters (a newline inside a hostile
// path, say) are written as \xNN so nothing can forge a second line.
std::string oneLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::string out;
  out.reserve(line.size() + 1);
  for (char ch : line) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t') {
      static const char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Writes all of `text` with as few calls as the descriptor allows; only
// async-signal-safe calls, as the crash flush uses it too.
void writeAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk or a closed terminal: the lines are lost, the game goes on
    text += n;
    size -= size_t(n);
  }
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousAction[NSIG];
std::atomic<bool> crashFlushInstalled{false};

}  // namespace

struct Log::Impl {
  int fileFd = -1;
  std::string heldFile, heldTerminal;
  std::set<std::string, std::less<>> tags{std::begin(kEngineTags), std::end(kEngineTags)};
  int nextCapture = 1;
  std::map<int, std::vector<std::string>> captures;
  ~Impl() {
    if (fileFd >= 0) ::close(fileFd);
  }
};

Log& Log::instance() {
  // Never destroyed: components and static destructors may still log while the
  // process winds down. What is held at exit is written then.
  static Log* log = [] {
    auto* l = new Log();
    l->impl_ = std::make_shared<Impl>();
    std::atexit([] { Log::instance().flush(); });
    return l;
  }();
  return *log;
}

void Log::write(std::string_view line) { writeTo(line, true); }

void Log::writeQuiet(std::string_view line) { writeTo(line, false); }

void Log::writeTo(std::string_view line, bool terminal) {
  std::string text = oneLine(line);
  std::lock_guard lock(m_);
  for (auto& [id, lines] : impl_->captures) lines.push_back(text);
  const bool tagged = [&] {
    auto colon = text.find(": ");
    return colon != std::string::npos && impl_->tags.count(std::string_view(text).substr(0, colon)) > 0;
  }();
  text += '\n';
  if (impl_->fileFd >= 0) impl_->heldFile += text;
  if (terminal && stderr_ && (tagged || verbose_)) impl_->heldTerminal += text;
  if (tagged || holds_ == 0 || impl_->heldFile.size() + impl_->heldTerminal.size() > kMaxHeld) flushLocked();
}

void Log::flushLocked() {
  if (!impl_->heldFile.empty()) {
    if (impl_->fileFd >= 0) writeAll(impl_->fileFd, impl_->heldFile.data(), impl_->heldFile.size());
    impl_->heldFile.clear();
  }
  if (!impl_->heldTerminal.empty()) {
    writeAll(STDERR_FILENO, impl_->heldTerminal.data(), impl_->heldTerminal.size());
    impl_->heldTerminal.clear();
  }
}

void Log::flush() {
  std::lock_guard lock(m_);
  flushLocked();
}

void Log::hold() {
  std::lock_guard lock(m_);
  ++holds_;
}

void Log::release() {
  std::lock_guard lock(m_);
  if (holds_ > 0) --holds_;
  if (holds_ == 0) flushLocked();
}

void Log::setStderr(bool on) {
  std::lock_guard lock(m_);
  flushLocked();
  stderr_ = on;
}

void Log::setVerbose(bool on) {
  std::lock_guard lock(m_);
  verbose_ = on;
}

bool Log::openFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::lock_guard lock(m_);
  flushLocked();
  if (impl_->fileFd >= 0) ::close(impl_->fileFd);
  impl_->fileFd = fd;
  return true;
}

void Log::closeFile() {
  std::lock_guard lock(m_);
  flushLocked();
  if (impl_->fileFd >= 0) ::close(impl_->fileFd);
  impl_->fileFd = -1;
}

void Log::addTags(std::initializer_list<std::string_view> tags) {
  std::lock_guard lock(m_);
  for (auto t : tags) impl_->tags.emplace(t);
}

bool Log::isTagged(std::string_view line) const {
  auto colon = line.find(": ");
  std::lock_guard lock(m_);
  return colon != std::string_view::npos && impl_->tags.count(line.substr(0, colon)) > 0;
}

// Called from the signal handler: writes what is held unless the log is in
// the middle of a change (the crash happened inside it), then gives up.
void flushLogFromSignal() {
  Log& l = Log::instance();
  if (!l.m_.try_lock()) return;
  Log::Impl& m = *l.impl_;
  if (m.fileFd >= 0 && !m.heldFile.empty()) writeAll(m.fileFd, m.heldFile.data(), m.heldFile.size());
  if (!m.heldTerminal.empty()) writeAll(STDERR_FILENO, m.heldTerminal.data(), m.heldTerminal.size());
  m.heldFile.clear();
  m.heldTerminal.clear();
  l.m_.unlock();
}

namespace {

void onCrashSignal(int sig, siginfo_t* info, void*) {
  flushLogFromSignal();
  // The signal takes the course it had before (the default, or a sanitizer's
  // report). A fault raised by the processor happens again on return, now
  // reaching that handler with its real address; any other is sent again.
  sigaction(sig, &previousAction[sig], nullptr);
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  if (!(fault && info && info->si_code > 0)) raise(sig);
}

}  // namespace

void Log::installCrashFlush() {
  instance();
  if (crashFlushInstalled.exchange(true)) return;
  for (int sig : kCrashSignals) {
    struct sigaction action {};
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &previousAction[sig]);
  }
}

int Log::beginCapture() {
  std::lock_guard lock(m_);
  int id = impl_->nextCapture++;
  impl_->captures[id];
  return id;
}

std::vector<std::string> Log::endCapture(int id) {
  std::lock_guard lock(m_);
  auto it = impl_->captures.find(id);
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
void logQuiet(std::string_view line) { Log::instance().writeQuiet(line); }

bool LogCapture::contains(std::string_view line) const { return count(line) > 0; }

size_t LogCapture::count(std::string_view line) const {
  auto all = lines();
  return size_t(std::count(all.begin(), all.end(), line));
}

bool LogCapture::containsSubstring(std::string_view part) const {
  auto all = lines();
  return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace eng
