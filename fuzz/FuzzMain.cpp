// libFuzzer's entry for one target; FUZZ_ENTRY names the function of FuzzTargets.h it drives.

#include "engine/base/Log.h"
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Documents log their texts; at fuzzing speed that is noise and time.
  engine::Log::SetLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::FUZZ_ENTRY(data, size);
}
