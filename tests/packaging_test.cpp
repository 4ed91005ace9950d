// What ships beside the binary: the man page kept in step with --help, the installed tree (data
// found from the binary, the desktop entry and software centre entry valid, icons, documents), the
// version in every file that names it, and the README's shell examples run as written.

// GCC 12 under the sanitizers warns of an uninitialised std::function inside <regex> itself.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using clockout::testing::ReadFile;
using clockout::testing::TempDir;

const fs::path kSource = CO_SOURCE_DIR;
const fs::path kBuild = CO_BUILD_DIR;

// A bash script's exit code; its standard output into *out, its standard error to the test's.
int Shell(const std::string& script, std::string* out = nullptr) {
  TempDir tmp("sh");
  const int code = clockout::testing::RunToEnd({"/bin/bash", "-c", script}, tmp.path / "out");
  if (out) *out = ReadFile(tmp.path / "out");
  return code;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The long options of a text, in order of appearance, each once.
std::vector<std::string> LongOptions(const std::string& text, const std::regex& line) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
  }
  return found;
}

// The text between a man page's ".SH NAME" and the next section.
std::string ManSection(const std::string& page, const std::string& name) {
  const size_t at = page.find(".SH " + name + "\n");
  if (at == std::string::npos) return "";
  const size_t end = page.find("\n.SH ", at + 1);
  return page.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(ManPageTest, ListsEveryOptionAndExitCodeOfHelpAndNoOther) {
  std::string help;
  ASSERT_EQ(Shell(Quoted(CO_BINARY) + " --help", &help), 0);
  const std::string page = ReadFile(kSource / "docs" / "clockout.6");
  ASSERT_FALSE(page.empty());

  // --help: "  --name ..." or "  -h,--name ..."; the page: an option's own ".TP" entry.
  const auto inHelp = LongOptions(help, std::regex(R"(\n  (?:-\w,)?--([a-z][a-z-]*))"));
  const std::string options = ManSection(page, "OPTIONS");
  std::string unescaped = std::regex_replace(options, std::regex(R"(\\-)"), "-");
  const auto inPage = LongOptions(unescaped, std::regex(R"(\.TP\n\.B[IR]? (?:-\w ", " )?--([a-z][a-z-]*))"));
  ASSERT_GT(inHelp.size(), 10u) << help;
  for (const std::string& o : inHelp)
    EXPECT_NE(std::find(inPage.begin(), inPage.end(), o), inPage.end())
        << "--" << o << " is in --help but not under OPTIONS in docs/clockout.6";
  for (const std::string& o : inPage)
    EXPECT_NE(std::find(inHelp.begin(), inHelp.end(), o), inHelp.end())
        << "--" << o << " is in docs/clockout.6 but not in --help";

  // The exit codes: "  N  meaning" in --help, ".TP\n.B N" under EXIT STATUS.
  std::set<std::string> helpCodes, pageCodes;
  const std::string footer = help.substr(help.find("Exit codes:"));
  const std::regex helpCode(R"(\n  (\d+) )"), pageCode(R"(\.TP\n\.B (\d+)\n)");
  const std::string status = ManSection(page, "EXIT STATUS");
  for (auto it = std::sregex_iterator(footer.begin(), footer.end(), helpCode); it != std::sregex_iterator(); ++it)
    helpCodes.insert((*it)[1]);
  for (auto it = std::sregex_iterator(status.begin(), status.end(), pageCode); it != std::sregex_iterator(); ++it)
    pageCodes.insert((*it)[1]);
  EXPECT_EQ(pageCodes, helpCodes) << "exit codes of docs/clockout.6 and --help";

  // The page renders without a complaint of groff's.
  std::string warnings;
  EXPECT_EQ(Shell("groff -man -Tutf8 -ww -z " + Quoted(kSource / "docs" / "clockout.6") + " 2>&1", &warnings), 0);
  EXPECT_EQ(warnings, "");
}

TEST(ReleaseTest, EveryFileThatNamesTheVersionNamesThisOne) {
  const std::string version = CO_VERSION;
  const std::string changelog = ReadFile(kSource / "debian" / "changelog");
  EXPECT_EQ(changelog.rfind("clockout (" + version + ") ", 0), 0u) << "debian/changelog starts with another version";
  const std::string metainfo = ReadFile(kBuild / (std::string(CO_APP_ID) + ".metainfo.xml"));
  EXPECT_NE(metainfo.find("<release version=\"" + version + "\""), std::string::npos) << "no release entry for " << version;
  EXPECT_NE(ReadFile(kSource / "docs" / "clockout.6").find("\"ClockOut " + version + "\""), std::string::npos)
      << "the man page's header names another version";
}

// A staged install holds the whole game, runs from wherever it was put, reads only its own data,
// and its desktop and software centre entries pass the desktop's own checks.
TEST(InstallTest, AStagedTreeIsCompleteValidAndRunsOnItsOwnData) {
  TempDir stage("stage");
  const fs::path prefix = stage.path / "usr";
  ASSERT_EQ(Shell("cmake --install " + Quoted(kBuild) + " --prefix " + Quoted(prefix) + " >/dev/null"), 0);

  const std::string id = CO_APP_ID;
  const fs::path share = prefix / "share";
  const fs::path data = prefix / CO_INSTALL_GAMEDATADIR;  // share/clockout, share/games/clockout in the package
  const fs::path binary = prefix / CO_INSTALL_BINDIR / "clockout";
  std::vector<fs::path> expected = {
      binary,
      data / "scenes" / "Play_01.toml",
      data / "DataTable" / "QuestTableLoad.csv",
      data / "DataTable" / "README.md",
      data / "UI" / "AppIcon.png",
      share / "applications" / (id + ".desktop"),
      share / "metainfo" / (id + ".metainfo.xml"),
      share / "icons" / "hicolor" / "scalable" / "apps" / "clockout.svg",
      share / "man" / "man6" / "clockout.6",
      share / "doc" / "clockout" / "README.md",
      share / "doc" / "clockout" / "LICENSE",
  };
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    expected.push_back(share / "icons" / "hicolor" / dir / "apps" / "clockout.png");
  }
  for (const fs::path& p : expected) EXPECT_TRUE(fs::is_regular_file(p)) << p << " is not installed";
  EXPECT_FALSE(fs::exists(data / "Icon")) << "the icons go to the icon theme, not the data";
  EXPECT_NE(ReadFile(share / "icons" / "hicolor" / "scalable" / "apps" / "clockout.svg").find("<svg"), std::string::npos);

  std::string out;
  EXPECT_EQ(Shell("desktop-file-validate " + Quoted(share / "applications" / (id + ".desktop")), &out), 0) << out;
  EXPECT_EQ(Shell("appstreamcli validate --no-net --no-color " + Quoted(share / "metainfo" / (id + ".metainfo.xml")), &out), 0)
      << out;
  EXPECT_EQ(Shell("appstreamcli validate-tree --no-net --no-color " + Quoted(stage.path), &out), 0) << out;

  // The staged binary plays on the staged data: a broken staged table stops it, naming the file.
  const std::string run = "env -u CLOCKOUT_DATA_DIR " + Quoted(binary) +
                          " --headless --seconds 2 --save-dir " + Quoted(stage.path / "save") + " 2>&1";
  ASSERT_EQ(Shell(run, &out), 0) << out;
  EXPECT_NE(out.find("scene: Play_01"), std::string::npos) << out;
  std::ofstream(data / "DataTable" / "QuestTableLoad.csv", std::ios::trunc) << "not,a\nquest table\n";
  EXPECT_EQ(Shell(run, &out), 1) << out;
  EXPECT_NE(out.find("QuestTableLoad"), std::string::npos) << out;
}

// ---- the README's shell examples ----

struct ReadmeBlock {
  int line = 0;         // of the opening fence
  std::string heading;  // the section it stands in
  std::string script;
};

// Every ```sh block of the README, with the section it stands in. (What changes the system, as
// installing the package, stands in a plain ``` block.)
std::vector<ReadmeBlock> ReadmeBlocks() {
  std::vector<ReadmeBlock> blocks;
  std::ifstream in(kSource / "README.md");
  std::string line, heading;
  int number = 0;
  ReadmeBlock* open = nullptr;
  bool inOther = false;  // in a block of another kind
  while (std::getline(in, line)) {
    ++number;
    if (open) {
      if (line == "```") open = nullptr;
      else open->script += line + "\n";
    } else if (inOther) {
      inOther = line != "```";
    } else if (line == "```sh") {
      blocks.push_back({number, heading, ""});
      open = &blocks.back();
    } else if (line.rfind("```", 0) == 0) {
      inOther = true;
    } else if (line.rfind("#", 0) == 0) {
      heading = line.substr(line.find_first_not_of("# "));
    }
  }
  return blocks;
}

void PrintTo(const ReadmeBlock& b, std::ostream* os) { *os << "README.md line " << b.line; }

class ReadmeExampleTest : public ::testing::TestWithParam<ReadmeBlock> {};

// Each block runs as pasted into a shell at the top of a clone (here a new folder whose build/ is
// this build), every command of it to a zero exit, with the saves, log and documents folder in
// that folder and no display. The make targets are the build and the maintainers' long runs, done elsewhere:
// here they must exist and parse (make -n).
TEST_P(ReadmeExampleTest, RunsAsWritten) {
  const ReadmeBlock& b = GetParam();
  TempDir dir("readme");
  fs::create_directory_symlink(kBuild, dir.path / "build");
  const std::string script = "set -euo pipefail\n"
                             "cd " + Quoted(dir.path) + "\n"
                             "export HOME=\"$PWD/home\" XDG_DATA_HOME=\"$PWD/home/data\" XDG_STATE_HOME=\"$PWD/home/state\"\n"
                             // An example that opens the window would wait for a player: without a
                             // display it stops at once, and says so.
                             "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER\n"
                             "make() { command make --no-print-directory -n -C " + Quoted(kSource) + " \"$@\" >/dev/null; }\n" +
                             b.script;
  std::string out;
  EXPECT_EQ(Shell(script + " >/dev/null", &out), 0) << "README.md line " << b.line << " (" << b.heading << "):\n"
                                                     << b.script;
}

std::string BlockName(const ::testing::TestParamInfo<ReadmeBlock>& info) {
  std::string name = "Line" + std::to_string(info.param.line) + "_";
  for (char c : info.param.heading) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeExampleTest, ::testing::ValuesIn(ReadmeBlocks()), BlockName);

TEST(ReadmeTest, HasShellExamplesToRun) { EXPECT_GE(ReadmeBlocks().size(), 5u); }

}  // namespace
