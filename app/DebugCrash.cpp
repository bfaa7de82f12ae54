#include "app/DebugCrash.h"

#include <array>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace app {
namespace {

constexpr std::uint64_t DefaultFrame = 60;

constexpr std::array<std::pair<std::string_view, DebugCrash::Kind>, 6> Kinds = {{{"segv", DebugCrash::Kind::Segv},
                                                                                 {"abort", DebugCrash::Kind::Abort},
                                                                                 {"fpe", DebugCrash::Kind::Fpe},
                                                                                 {"ill", DebugCrash::Kind::Ill},
                                                                                 {"bus", DebugCrash::Kind::Bus},
                                                                                 {"exception", DebugCrash::Kind::Exception}}};

void ThrowOutOfTheFrame() { throw std::runtime_error("debug crash: an exception nobody catches"); }

// An exception leaving a noexcept function ends in std::terminate, as one escaping a
// destructor or a thread would.
void EscapeIntoTerminate() noexcept { ThrowOutOfTheFrame(); }

}  // namespace

std::unique_ptr<DebugCrash> DebugCrash::FromEnvironment() {
  const char* value = std::getenv(Variable);
  if (value == nullptr || *value == '\0') return nullptr;
  const std::string_view text = value;
  const std::string_view name = text.substr(0, text.find('@'));
  std::uint64_t frame = DefaultFrame;
  if (name.size() < text.size()) {
    const std::string_view digits = text.substr(name.size() + 1);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    if (parsed.ec != std::errc{} || parsed.ptr != digits.data() + digits.size()) frame = 0;
  }
  for (const auto& [kindName, kind] : Kinds) {
    if (kindName == name && frame > 0) {
      engine::Log::Warning("{}={}: this run crashes at frame {}", Variable, text, frame);
      return std::make_unique<DebugCrash>(kind, frame);
    }
  }
  engine::Log::Warning("{}={}: not understood (segv, abort, fpe, ill, bus or exception, then @FRAME); no crash", Variable, text);
  return nullptr;
}

void DebugCrash::PollInput() {
  if (engine::Time::FrameCount() >= _frame) Crash();
}

void DebugCrash::Crash() const {
  // Raised, not provoked: a sanitized build would stop a null write or a division by zero
  // itself before any signal, and the report is what is under test.
  switch (_kind) {
    case Kind::Segv: std::raise(SIGSEGV); break;
    case Kind::Abort: std::abort();
    case Kind::Fpe: std::raise(SIGFPE); break;
    case Kind::Ill: std::raise(SIGILL); break;
    case Kind::Bus: std::raise(SIGBUS); break;
    case Kind::Exception: EscapeIntoTerminate(); break;
  }
  std::abort();  // a signal whose handler returned
}

}  // namespace app
