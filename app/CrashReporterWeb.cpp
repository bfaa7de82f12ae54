// The browser build's crash reporter: a crash in the page (a WebAssembly trap or an uncaught
// exception) ends the program in the browser, which reports it on the page's console, where
// the page's log forwarding shows it; there are no signals and no backtrace reader to install.

#include "app/CrashReporter.h"

namespace app {

void CrashReporter::Install(const std::filesystem::path&, std::string_view) {}
void CrashReporter::Uninstall() {}
void CrashReporter::NoteWhereabouts(std::string_view) {}
void CrashReporter::MentionEarlierReport(const std::filesystem::path&) {}

}  // namespace app
