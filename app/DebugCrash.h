#pragma once
// A crash on purpose, for the test of the crash report: with MORROWHILLDON_DEBUG_CRASH set to
// segv, abort, fpe, ill, bus or exception (optionally followed by @FRAME, default 60) the
// program raises that signal, or lets an exception escape into std::terminate, at the start
// of that frame. Only the environment switches it on; the command line has no such option.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/FrameSystem.h"

namespace app {

class DebugCrash : public engine::FrameSystem {
 public:
  static constexpr const char* Variable = "MORROWHILLDON_DEBUG_CRASH";
  enum class Kind { Segv, Abort, Fpe, Ill, Bus, Exception };

  // The crash the environment asks for, or nullptr; a value it cannot read is said in the log.
  static std::unique_ptr<DebugCrash> FromEnvironment();

  DebugCrash(Kind kind, std::uint64_t frame) : _kind(kind), _frame(frame) {}
  void PollInput() override;

 private:
  [[noreturn]] void Crash() const;

  Kind _kind;
  std::uint64_t _frame;
};

}  // namespace app
