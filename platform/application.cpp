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

std::string Application::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
    size_t cut = s.find_first_of("_.@");
    return s.substr(0, cut);
  }
  return "en";
}

std::string Application::systemLanguage() const {
  return languageOverride_.empty() ? LanguageFromEnvironment() : languageOverride_;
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
