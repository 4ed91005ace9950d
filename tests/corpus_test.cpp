// Every input kept in tests/corpus/<target>/ goes through the fuzz target's entry point: the
// seeds and every input a past finding was fixed on stay checked without a fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "fuzz/fuzz_entry.h"

namespace clockout::fuzz {
// Test names and failures show the target's name.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
}  // namespace clockout::fuzz

namespace {

class CorpusTest : public testing::TestWithParam<clockout::fuzz::Target> {};

TEST_P(CorpusTest, EveryInputIsHandledAsPromised) {
  const std::filesystem::path dir = std::filesystem::path(CO_CORPUS_DIR) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    if (!f.is_regular_file()) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ++files;
    EXPECT_EQ(GetParam().entry(bytes.str()), "") << f.path();
  }
  EXPECT_GT(files, 0) << "no seeds in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusTest, testing::ValuesIn(clockout::fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
