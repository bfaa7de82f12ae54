/*
 * Keeps recent log lines and a note of where the game is in fixed buffers, and turns a fatal
 * signal or std::terminate into a text report built from them. Install comes first: it fills in
 * the folder and version and stores the handlers it replaces, which PassOn, OnTerminate and
 * Uninstall later put back. Both crash routes meet in WriteReport, behind one atomic flag that
 * limits a process to one report. On a later start MentionEarlierReport picks the newest report by
 * file name and uses a marker file to avoid naming it twice.
 */
#include "app/CrashReporter.h"

#define BACKWARD_HAS_DW 1
#include <backward.hpp>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileIO.h"

namespace app {
namespace {

constexpr std::array FatalSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr std::size_t KeptLogLines = 24;
constexpr std::size_t LineLength = 240;
constexpr std::size_t BacktraceDepth = 48;
constexpr const char* MentionedFile = ".mentioned";

// Everything the crash path reads lives here, filled before any crash.
struct CrashState {
  // An empty Folder, Version or Whereabouts is a lone terminator; WriteReport tests the first
  // character of Whereabouts to see whether a note was ever made.
  std::array<char, 1024> Folder{};
  std::array<char, 128> Version{};
  std::array<char, 512> Whereabouts{};
  std::array<std::array<char, LineLength>, KeptLogLines> Lines{};
  // Slot the next line goes to. Once the ring is full, this is also the oldest line.
  std::size_t NextLine = 0;
  std::size_t LineCount = 0;
  // Indexed by signal number, so a new entry in FatalSignals must have a number below 32.
  std::array<struct sigaction, 32> Previous{};
  std::terminate_handler PreviousTerminate = nullptr;
  int LogListener = 0;
  bool Installed = false;
};

// Built on first use. Install calls it before any handler is set, so the crash path finds the
// object already constructed.
CrashState& State() {
  static CrashState state;
  return state;
}

// Goes to true with the first crash and is never reset. A different fatal signal raised while the
// report is being written sees true and goes straight to PassOn instead of starting a second
// report.
std::atomic<bool> reporting{false};

template <std::size_t N>
void CopyInto(std::array<char, N>& buffer, std::string_view text) {
  // Longer text is cut to leave room for the terminator: the 128-byte Version holds at most 127
  // characters.
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(buffer.data(), text.data(), length);
  buffer[length] = '\0';
}

const char* LevelName(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Info: return "info";
    case engine::LogLevel::Warning: return "warning";
    case engine::LogLevel::Error: return "error";
    case engine::LogLevel::Off: break;
  }
  return "";
}

void KeepLine(engine::LogLevel level, std::string_view line) {
  CrashState& state = State();
  auto& slot = state.Lines[state.NextLine];
  // format_to_n stops at the given limit and adds no terminator, but its size is the length the
  // full text would have had. The min on the next line is therefore needed: a 300-character line
  // reports 300, and the terminator must go to index 239.
  const auto written = fmt::format_to_n(slot.data(), slot.size() - 1, "[{}] {}", LevelName(level), line);
  slot[std::min(written.size, slot.size() - 1)] = '\0';
  state.NextLine = (state.NextLine + 1) % KeptLogLines;
  state.LineCount = std::min(state.LineCount + 1, KeptLogLines);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGBUS: return "SIGBUS (bus error)";
    default: return "unknown signal";
  }
}

// crash-reports/crash-YYYYMMDD-HHMMSS-PID.txt; the folder is made here, on the crash path,
// so a run that never crashes leaves no empty folder behind.
std::string ReportPath() {
  const CrashState& state = State();
  // UTC and zero-padded fields make names sort by time whatever the time zone. The process id
  // separates two processes that crash in the same second.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &utc);
  ::mkdir(state.Folder.data(), 0755);
  return fmt::format("{}/crash-{}-{}.txt", state.Folder.data(), stamp.data(), ::getpid());
}

void WriteBacktrace(std::FILE* file, void* signalContext) {
  backward::StackTrace trace;
  if (signalContext != nullptr) {
    auto* context = static_cast<ucontext_t*>(signalContext);
    // Starts at the instruction the signal interrupted, so the trace shows the crashing code and
    // not the handler's own frames. REG_RIP ties this to x86-64 Linux.
    trace.load_from(reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_RIP]), BacktraceDepth, context);
  } else {
    trace.load_here(BacktraceDepth);
  }
  backward::Printer printer;
  printer.snippet = false;
  printer.color_mode = backward::ColorMode::never;
  printer.address = true;
  printer.object = true;
  printer.print(trace, file);
}

void WriteLastLogLines(std::FILE* file) {
  const CrashState& state = State();
  // Oldest kept line. With 3 lines kept and NextLine 3, (3 + 24 - 3) % 24 = 0; with a full ring
  // and NextLine 5, (5 + 24 - 24) % 24 = 5, the slot due to be overwritten next. Adding
  // KeptLogLines first keeps the unsigned subtraction from wrapping.
  const std::size_t first = (state.NextLine + KeptLogLines - state.LineCount) % KeptLogLines;
  for (std::size_t i = 0; i < state.LineCount; ++i) std::fprintf(file, "  %s\n", state.Lines[(first + i) % KeptLogLines].data());
}

void WriteReport(const std::string& reason, void* signalContext) {
  const CrashState& state = State();
  const std::string path = ReportPath();
  std::FILE* file = std::fopen(path.c_str(), "w");
  // Also the outcome when the folder could not be made, since the result of mkdir is not checked.
  // The cause still reaches stderr.
  if (file == nullptr) {
    std::fprintf(stderr, "%s crashed: %s; no report (cannot write %s)\n", state.Version.data(), reason.c_str(), path.c_str());
    return;
  }
  std::fprintf(file, "%s crashed\n\ncause: %s\nwhere: %s\n\nbacktrace:\n", state.Version.data(), reason.c_str(),
               state.Whereabouts[0] != '\0' ? state.Whereabouts.data() : "before the first frame");
  WriteBacktrace(file, signalContext);
  std::fprintf(file, "\nlast log lines:\n");
  WriteLastLogLines(file);
  std::fclose(file);
  std::fprintf(stderr, "%s crashed: %s; report written to %s\n", state.Version.data(), reason.c_str(), path.c_str());
}

// The handler that was there before takes the signal over: raised now, it arrives once this
// handler returns (the signal is blocked while it runs), and kills the program by default.
void PassOn(int signal) {
  sigaction(signal, &State().Previous[static_cast<std::size_t>(signal)], nullptr);
  std::raise(signal);
}

void OnFatalSignal(int signal, siginfo_t* /*info*/, void* context) {
  // exchange returns the old value, so only the first caller writes; each caller still passes its
  // signal on.
  if (!reporting.exchange(true)) WriteReport(SignalName(signal), context);
  PassOn(signal);
}

std::string DescribeCurrentException() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return "std::terminate called without an exception";
  try {
    // Rethrowing is how the type is found: the catch clauses below sort it, and what() is read
    // while the exception is alive.
    std::rethrow_exception(current);
  } catch (const std::exception& error) {
    return fmt::format("uncaught exception: {}", error.what());
  } catch (...) {
    return "uncaught exception of a type that is not std::exception";
  }
}

[[noreturn]] void OnTerminate() {
  if (!reporting.exchange(true)) WriteReport(DescribeCurrentException(), nullptr);
  // The abort that follows is this same crash: no second report.
  sigaction(SIGABRT, &State().Previous[SIGABRT], nullptr);
  std::abort();
}

std::filesystem::path NewestReport(const std::filesystem::path& folder) {
  std::filesystem::path newest;
  std::error_code error;
  // With an error code, a folder that does not exist gives an empty range, and the result is an
  // empty path.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const auto name = entry.path().filename().string();
    // Compares names as text, which follows time because the stamp has a fixed width:
    // crash-20240102-... sorts after crash-20231231-.... The prefix and suffix tests also keep the
    // marker file out.
    if (name.starts_with("crash-") && name.ends_with(".txt") && (newest.empty() || name > newest.filename().string())) newest = entry.path();
  }
  return newest;
}

}  // namespace

void CrashReporter::Install(const std::filesystem::path& dataFolder, std::string_view versionLine) {
  CrashState& state = State();
  // A second call must not go on: it would store OnFatalSignal as its own predecessor, and PassOn
  // would then hand the signal back to it.
  if (state.Installed) return;
  CopyInto(state.Folder, (dataFolder / FolderName).string());
  CopyInto(state.Version, versionLine);
  state.LogListener = engine::Log::AddListener(KeepLine);
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO;
  // Only the signal being handled is blocked meanwhile; another fatal one raised during the report
  // is delivered at once.
  sigemptyset(&action.sa_mask);
  for (int signal : FatalSignals) sigaction(signal, &action, &state.Previous[static_cast<std::size_t>(signal)]);
  state.PreviousTerminate = std::set_terminate(OnTerminate);
  state.Installed = true;
}

void CrashReporter::Uninstall() {
  CrashState& state = State();
  if (!state.Installed) return;
  // Restores what Install stored, which also drops any handler set for these signals in between.
  for (int signal : FatalSignals) sigaction(signal, &state.Previous[static_cast<std::size_t>(signal)], nullptr);
  std::set_terminate(state.PreviousTerminate);
  engine::Log::RemoveListener(state.LogListener);
  state.Installed = false;
}

void CrashReporter::NoteWhereabouts(std::string_view whereabouts) { CopyInto(State().Whereabouts, whereabouts); }

void CrashReporter::MentionEarlierReport(const std::filesystem::path& dataFolder) {
  const auto folder = dataFolder / FolderName;
  const auto newest = NewestReport(folder);
  if (newest.empty()) return;
  const auto mentioned = folder / MentionedFile;
  std::error_code error;
  // The marker holds just the file name of the last report mentioned, so a newer report differs
  // from it and is logged.
  if (std::filesystem::exists(mentioned, error) && engine::resources::FileIO::ReadAllText(mentioned) == newest.filename().string()) return;
  engine::Log::Warning("an earlier run crashed; its report is {}", newest.string());
  try {
    // Written after the log line: if this fails, the next start mentions the report again.
    engine::resources::FileIO::AtomicReplace(mentioned, newest.filename().string());
  } catch (const std::exception& failure) {
    engine::Log::Warning("cannot note the crash report as mentioned: {}", failure.what());
  }
}

}  // namespace app
