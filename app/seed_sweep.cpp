/*
 * Runs the game once per seed in child processes and merges what they leave on disk. The run loop
 * fills free job slots by forking, then blocks until some child ends and files its exit code under
 * its seed. When the loop is over, the seeds that exited with 0 have their reports read back and
 * combined. The children share no memory with the parent, so results travel only through exit
 * codes and the seed folders.
 */
#include "app/seed_sweep.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>

#include "app/balance_report.h"
#include "platform/log.h"

namespace clockout {

std::optional<std::pair<uint64_t, uint64_t>> ParseSeedRange(const std::string& text) {
  // The digit check refuses signs and spaces, and from_chars refuses a value too large for 64
  // bits.
  auto number = [](std::string_view s, uint64_t* v) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc{} && p == s.data() + s.size();
  };
  // The first dash splits the text: "3-7" gives 3 and 7, while "-5" fails on its empty left half
  // and "1-2-3" on the right half "2-3".
  const size_t dash = text.find('-');
  uint64_t a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!number(text, &a)) return std::nullopt;
    b = a;
  } else if (!number(std::string_view(text).substr(0, dash), &a) || !number(std::string_view(text).substr(dash + 1), &b)) {
    return std::nullopt;
  }
  // Testing b < a first keeps the unsigned subtraction from wrapping. "0-9999" differs by 9999 and
  // passes; "0-10000" does not.
  if (b < a || b - a >= 10000) return std::nullopt;
  return std::make_pair(a, b);
}

namespace {

// Starts one run with its output in `log`; the child's pid, or -1.
pid_t Start(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& log) {
  // These pointers borrow from program and args, which must stay unchanged until execv.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Only the child gets here. If the log can't be opened, it keeps the parent's output streams.
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  execv(program.c_str(), argv.data());
  // Reached only when execv fails; _exit avoids flushing stdio buffers copied from the parent.
  _exit(127);
}

}  // namespace

int RunSeedSweep(const SweepPlan& plan) {
  namespace fs = std::filesystem;
  std::map<pid_t, uint64_t> running;
  // Ordered by seed, so the results don't depend on which run finishes first.
  std::map<uint64_t, int> codes;
  uint64_t next = plan.first;
  bool started = false;
  auto folder = [&](uint64_t seed) { return fs::path(plan.dir) / fmt::format("seed-{}", seed); };
  while (!started || !running.empty()) {
    while (next <= plan.last && static_cast<int>(running.size()) < std::max(1, plan.jobs)) {
      const fs::path dir = folder(next);
      std::error_code ec;
      fs::create_directories(dir, ec);
      std::vector<std::string> args = plan.runArgs;
      for (const char* a : {"--seed"}) args.push_back(a);
      args.push_back(std::to_string(next));
      args.push_back("--report");
      args.push_back(dir.string());
      args.push_back("--force");  // its own folder, made just now
      const pid_t pid = Start(plan.program, args, dir / "run.txt");
      if (pid < 0) {
        codes[next] = -1;
      } else {
        running[pid] = next;
      }
      if (next == plan.last) {
        next = plan.last + 1;
        if (plan.last == UINT64_MAX) break;
      } else {
        ++next;
      }
    }
    started = true;
    if (running.empty()) break;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    // An exit status is kept as it is; death by signal 9 becomes 137.
    codes[it->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    running.erase(it);
  }

  std::vector<SeedOutcome> outcomes;
  std::string failed;
  for (const auto& [seed, code] : codes) {
    SeedOutcome o;
    std::string err;
    // A nonzero exit skips the read, leaving err empty and the warning below unsent.
    if (code == 0 && ReadSeedOutcome(folder(seed).string(), seed, &o, &err)) {
      outcomes.push_back(std::move(o));
    } else {
      failed += fmt::format("{}{} (exit {})", failed.empty() ? "" : ", ", seed, code);
      if (!err.empty()) pf::log::Warn("seed sweep: {}", err);
    }
  }
  std::string err;
  if (!outcomes.empty() && !WriteSweepReport(plan.dir, outcomes, plan.header, plan.korean, &err)) {
    std::fprintf(stderr, "clockout: --seeds: %s\n", pf::EscapeControl(err).c_str());
    return 1;
  }
  std::printf("seed sweep: %zu of %zu seeds reported into %s\n", outcomes.size(), codes.size(),
              pf::EscapeControl(plan.dir).c_str());
  if (!failed.empty()) {
    std::fprintf(stderr, "clockout: --seeds: these runs gave no report (their run.txt says why): %s\n", failed.c_str());
    return 1;
  }
  return 0;
}

}  // namespace clockout
