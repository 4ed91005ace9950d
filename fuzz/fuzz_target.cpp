// One libFuzzer target; CO_FUZZ_ENTRY names the entry point it drives (see CMakeLists.txt).
// A broken promise aborts with the entry's own account of it, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem =
      clockout::fuzz::CO_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "fuzz finding: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
