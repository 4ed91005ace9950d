#include "platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

extern char** environ;

namespace pf {

namespace {
bool IsCLocale(const std::string& s) { return s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0; }
std::string PrimaryTag(const std::string& s) { return s.substr(0, s.find_first_of("_-.@")); }
}  // namespace

std::string Application::LanguageFromEnvironment() {
  std::string locale;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(var); v && *v) {
      locale = v;
      break;
    }
  }
  if (locale.empty() || IsCLocale(locale)) return "en";
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string tag = PrimaryTag(std::string(rest.substr(0, colon)));
      for (const char* known : kLanguages)
        if (tag == known) return tag;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  return PrimaryTag(locale);
}

std::string Application::systemLanguage() const {
  if (!languageOverride_.empty()) return languageOverride_;
  return languageChoice_.empty() ? LanguageFromEnvironment() : languageChoice_;
}

void Application::SetKeepAwake(bool on) {
  keepAwake_ = on;
  if (onKeepAwake) onKeepAwake(on);
}

bool Application::OpenURL(std::string_view url) {
  // Only web addresses: anything else could make the opener run a local file.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    log::Warn("refused to open non-web address '{}'", url);
    return false;
  }
  lastOpenedUrl = std::string(url);
  if (urlOpener) return urlOpener(url);
  std::string u(url);
  std::vector<char*> argv{const_cast<char*>("xdg-open"), u.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    log::Warn("could not start xdg-open for '{}' (error {})", url, rc);
    return false;
  }
  // Reaped by a waiter of its own: the opener may run for a while (or hand over to a browser and
  // leave at once), and the game never waits for it nor leaves it a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  log::Info("opened '{}'", url);
  return true;
}

void Application::MoveToBackground() {
  ++backgroundRequests;
  log::Info("move to background");
  if (onMoveToBackground) onMoveToBackground();
}

}  // namespace pf
