#pragma once
// Leaves a short report in the data folder's crash-reports/ when the program dies of a fatal
// signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) or an uncaught exception: the version,
// the signal or the exception, a symbolised backtrace, the last log lines and where the game
// was (CrashWhereabouts). The crash path writes that one file and nothing else, so the save
// stays as the crash found it; then the signal ends the program through the handler that was
// there before (the default one, or a sanitizer's). RunGame installs it for the whole run.

#include <filesystem>
#include <string_view>

namespace app {

class CrashReporter {
 public:
  static constexpr std::string_view FolderName = "crash-reports";

  // Installs the signal and terminate handlers and starts keeping the last log lines.
  static void Install(const std::filesystem::path& dataFolder, std::string_view versionLine);
  // Puts the handlers back as they were (the end of a run that did not crash).
  static void Uninstall();
  // What a report says about where the game was; copied into a fixed buffer, so the crash
  // path reads no live object and this costs no allocation.
  static void NoteWhereabouts(std::string_view whereabouts);
  // Logs one line naming the newest report in the data folder, once per report.
  static void MentionEarlierReport(const std::filesystem::path& dataFolder);
};

}  // namespace app
