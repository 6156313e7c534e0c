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
constexpr std::string_view kEngineTags[] = {"ANIMATION", "AUDIO",     "EFFECTS", "ENGINE", "ERROR", "INPUT",
                                            "PHYSICS",   "PREFS",     "RENDER",  "RESOURCES", "SCENE", "UI",
                                            "WINDOW"};

// Length of the well-formed UTF-8 character at the start of `s` (1 to 4
// bytes; overlong forms, surrogates and code points past U+10FFFF are not
// well formed), or 0 when it is not one.
size_t utf8Length(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  if (n == 0 || c > 0xf4 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(i) & 0xc0) != 0x80) return 0;
  if ((c == 0xe0 && b(1) < 0xa0) || (c == 0xed && b(1) >= 0xa0) || (c == 0xf0 && b(1) < 0x90) ||
      (c == 0xf4 && b(1) >= 0x90))
    return 0;
  return n;
}

// A log line is one line: control characters (a newline inside a hostile
// path, say) are written as \xNN so nothing can forge a second line or steer
// a terminal. That is C0 and DEL, the C1 controls U+0080 to U+009F (NEL ends
// a line, CSI starts a terminal command), and every byte that is not part of
// well-formed UTF-8, since a terminal reading bytes 0x80 to 0x9f on their own
// takes them for those C1 controls. Well-formed text (Turkish words whose
// letters hold such bytes inside them) stays as it is.
std::string oneLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::string out;
  out.reserve(line.size() + 1);
  auto escape = [&](unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  };
  for (size_t i = 0; i < line.size();) {
    auto c = static_cast<unsigned char>(line[i]);
    const size_t n = utf8Length(line.substr(i));
    const bool c1 = n == 2 && c == 0xc2 && static_cast<unsigned char>(line[i + 1]) < 0xa0;
    if (n == 0) {
      escape(c);
      ++i;
    } else if ((n == 1 && ((c < 0x20 && c != '\t') || c == 0x7f)) || c1) {
      for (size_t k = 0; k < n; ++k) escape(static_cast<unsigned char>(line[i + k]));
      i += n;
    } else {
      out.append(line, i, n);
      i += n;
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

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP};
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

void Log::write(std::string_view line) {
  std::string text = oneLine(line);
  std::lock_guard lock(m_);
  for (auto& [id, lines] : impl_->captures) lines.push_back(text);
  const bool tagged = [&] {
    auto colon = text.find(": ");
    return colon != std::string::npos && impl_->tags.count(std::string_view(text).substr(0, colon)) > 0;
  }();
  text += '\n';
  if (impl_->fileFd >= 0) impl_->heldFile += text;
  if (stderr_ && (tagged || verbose_)) impl_->heldTerminal += text;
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
  // A new log is the user's alone: it names the child's toys and progress.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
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
void flushFromSignal() {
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
  flushFromSignal();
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

std::string quoteForLog(std::string_view text) {
  if (text.size() <= kMaxQuoted) return "\"" + std::string(text) + "\"";
  // Cut before a character that would not fit whole.
  size_t cut = 0;
  while (cut < kMaxQuoted) {
    const size_t n = utf8Length(text.substr(cut));
    if (cut + (n ? n : 1) > kMaxQuoted) break;
    cut += n ? n : 1;
  }
  return "\"" + std::string(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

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
