// Every test process (and every program it starts) runs without a display or an audio device and
// keeps its log and default save directory in a temporary folder, never the user's home.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct IsolatedEnvironment {
  std::filesystem::path home;
  IsolatedEnvironment() {
    namespace fs = std::filesystem;
    home = fs::temp_directory_path() / ("clockout-test-home-" + std::to_string(getpid()));
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  ~IsolatedEnvironment() {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
};
const IsolatedEnvironment kIsolated;

}  // namespace
