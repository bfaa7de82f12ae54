// The main of every benchmark program: points the content root at the game's content folder,
// runs the benchmarks, and exits non-zero when the content cannot be found, no benchmark
// matched, or any benchmark failed its set-up (SkipWithError), so a broken benchmark is a
// failed run rather than a screen of figures measuring nothing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/support/ContentFolder.h"
#include "engine/resources/ContentRoot.h"

namespace {

// Prints as the console reporter does and remembers the runs that failed.
class FailureCountingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) ++Failures;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  int Failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path content = bench::ContentFolder::FindForThisRun();
  if (content.empty()) {
    std::fprintf(stderr,
                 "no content folder: set MORROWHILLDON_CONTENT or run from inside the checkout "
                 "(a folder with content/Scenes above the current one)\n");
    return 1;
  }
  engine::resources::ContentRoot::SetRoot(content);
  FailureCountingReporter reporter;
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (ran == 0) {
    std::fprintf(stderr, "no benchmark matched\n");
    return 1;
  }
  if (reporter.Failures > 0) {
    std::fprintf(stderr, "%d benchmark(s) failed\n", reporter.Failures);
    return 1;
  }
  return 0;
}
