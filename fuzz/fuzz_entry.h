#pragma once
// One entry point per fuzzed reader. Each takes raw bytes, runs them through the reader and
// checks what the reader promises about its result. The libFuzzer targets (fuzz/fuzz_*.cpp) and
// the corpus replay test (tests/corpus_test.cpp) call the same functions, so every input kept
// in tests/corpus/<target>/ stays a regression check in the ordinary test run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace clockout::fuzz {

// "" when the input was handled as promised (accepted or refused cleanly), else what went wrong.
using Entry = std::string (*)(std::string_view data);

std::string Csv(std::string_view data);
std::string BigNumberParse(std::string_view data);
// Bytes: [storage class][8 bytes, the integer and the real's bit pattern][type name]'\n'[bytes].
std::string StoredValue(std::string_view data);
std::string Replay(std::string_view data);
std::string DateTime(std::string_view data);
std::string SceneValues(std::string_view data);
// Bytes: a whole save file (save.db), opened as the game opens it (recovery included), written
// to, and opened again.
std::string SaveFile(std::string_view data);

struct Target {
  const char* name;  // the corpus folder and the fuzzer's suffix: tests/corpus/<name>, fuzz_<name>
  Entry entry;
};
inline constexpr Target kTargets[] = {
    {"csv", Csv},           {"big_number", BigNumberParse}, {"stored_value", StoredValue},
    {"replay", Replay},     {"date_time", DateTime},        {"scene_values", SceneValues},
    {"save_file", SaveFile},
};

}  // namespace clockout::fuzz
