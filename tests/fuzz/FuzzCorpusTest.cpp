// Every input of the committed fuzz corpora goes through its fuzz entry again, so an input that
// once broke a reader (and was added to the corpus when fixed) stays harmless.

#include <ostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/FileIO.h"
#include "fuzz/FuzzTargets.h"
#include "tests/support/LogCapture.h"

namespace {

struct Corpus {
  const char* Folder;
  int (*Entry)(const std::uint8_t*, std::size_t);
};

void PrintTo(const Corpus& c, std::ostream* out) { *out << c.Folder; }

class FuzzCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(FuzzCorpus, EveryCorpusInputPassesItsTargetsChecks) {
  const std::filesystem::path folder = std::filesystem::path(MORROWHILLDON_SOURCE_DIR) / "fuzz/corpus" / GetParam().Folder;
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << folder;
  testing_support::LogCapture quiet;
  for (const auto& input : inputs) {
    const std::string bytes = engine::resources::FileIO::ReadAllText(input);
    // A throw here is a broken property of the target (FuzzFailure) or an error it let escape.
    EXPECT_NO_THROW(GetParam().Entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        << input.filename();
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Corpus{"csv_reader", fuzz::FuzzCsvReader},
                                           Corpus{"json_document", fuzz::FuzzJsonDocument},
                                           Corpus{"game_data", fuzz::FuzzGameData},
                                           Corpus{"template_file", fuzz::FuzzTemplateFile},
                                           Corpus{"map_file", fuzz::FuzzMapFile},
                                           Corpus{"input_recording", fuzz::FuzzInputRecording},
                                           Corpus{"animator_controller", fuzz::FuzzAnimatorController},
                                           Corpus{"animation_clip", fuzz::FuzzAnimationClip},
                                           Corpus{"png", fuzz::FuzzPng}),
                         [](const auto& test) { return std::string(test.param.Folder); });

}  // namespace
