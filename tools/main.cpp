// morrowhilldon-tools: the content tools. scan-prefabs writes the template path list,
// scan-map turns a hand-made map scene into a map file, check-content checks everything the
// game will load, make-sprites draws every sprite PNG from its description, make-sounds
// synthesises every sound WAV from its description, balance plays many autoplay runs and
// reports how far they got.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "engine/base/Log.h"
#include "engine/app/ContentLocator.h"
#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/templates/TemplateReader.h"
#include "game/core/GameComponents.h"
#include "game/base/GameInfo.h"
#include "game/world/MyMapScanner.h"
#include "game/world/MyPrefabScanner.h"
#include "tools/ContentChecker.h"
#include "tools/SoundGenerator.h"
#include "tools/SpriteGenerator.h"
#include "tools/balance/BalanceRun.h"

namespace {

// The scan's return value is an error count, and it alone decides the exit code. The listing line
// is printed either way, so a run that ends with 1 still reports how many templates were listed.
int ScanPrefabs() {
  game::MyPrefabScanner scanner;
  const int errors = scanner.ScanPrefabs();
  std::cout << scanner.nodes.size() << " templates listed in " << scanner._jsonPath << '\n';
  return errors == 0 ? 0 : 1;
}

// The map's root in a map scene: its only root, or the root that carries MyMapScanner.
const engine::GameObject* MapRoot(const std::vector<std::unique_ptr<engine::GameObject>>& roots) {
  // A lone root is accepted without looking for the marker, so MyMapScanner matters only when a
  // scene has several roots. With three roots and the marker on the second, the loop returns the
  // second; if two carry it, the earlier one wins.
  if (roots.size() == 1) return roots.front().get();
  for (const auto& root : roots) {
    if (root->GetComponent<game::MyMapScanner>() != nullptr) return root.get();
  }
  // Reached for a scene with no roots, or with several and no marker. The caller has to test for
  // null.
  return nullptr;
}

int ScanMap(const std::filesystem::path& sceneFile, const std::filesystem::path& mapFile) {
  // This vector owns the scene's objects and MapRoot hands back a plain pointer into it, so it has
  // to stay alive until the scan below is done.
  const auto roots = engine::TemplateReader::ReadScene(engine::resources::FileIO::ReadAllText(sceneFile), sceneFile.string());
  const engine::GameObject* root = MapRoot(roots);
  if (root == nullptr) {
    std::cerr << sceneFile.string() << ": a map scene has one root, or marks its map root with MyMapScanner\n";
    return 1;
  }
  const auto nodes = game::MyMapScanner::Scan(*root);
  // The map file is touched only after a root was found and its nodes were turned into JSON. A
  // scene that fails earlier leaves an existing map file as it was.
  engine::resources::FileIO::AtomicReplace(mapFile, game::MyMapScanner::ToMapJson(nodes));
  std::cout << nodes.size() << " pieces written to " << mapFile.string() << '\n';
  return 0;
}

int CheckContent() {
  const auto problems = tools::ContentChecker().Run();
  for (const auto& problem : problems) std::cout << problem << '\n';
  std::cout << (problems.empty() ? "content is sound" : std::to_string(problems.size()) + " problems") << '\n';
  return problems.empty() ? 0 : 1;
}

// Problems alone decide the exit code. Files written before or beside a problem are still listed,
// so one run can print both "wrote" lines and a problem count and end with 1.
int MakeSprites(const std::filesystem::path& root, bool checkOnly) {
  const auto outcome = tools::SpriteGenerator::MakeSprites(root, checkOnly);
  for (const auto& written : outcome.Written) std::cout << "wrote " << written << '\n';
  for (const auto& problem : outcome.Problems) std::cout << problem << '\n';
  if (outcome.Problems.empty()) std::cout << (checkOnly ? "sprites match their descriptions" : "sprites are up to date") << '\n';
  else std::cout << outcome.Problems.size() << " problems" << '\n';
  return outcome.Problems.empty() ? 0 : 1;
}

int MakeSounds(const std::filesystem::path& root, bool checkOnly) {
  const auto outcome = tools::SoundGenerator::MakeSounds(root, checkOnly);
  for (const auto& written : outcome.Written) std::cout << "wrote " << written << '\n';
  for (const auto& problem : outcome.Problems) std::cout << problem << '\n';
  if (outcome.Problems.empty()) std::cout << (checkOnly ? "sounds match their descriptions" : "sounds are up to date") << '\n';
  else std::cout << outcome.Problems.size() << " problems" << '\n';
  return outcome.Problems.empty() ? 0 : 1;
}

int Balance(const tools::balance::BalanceOptions& options) {
  // The callback ends each line with std::endl, which flushes, so progress shows up while a long
  // batch is still running.
  const int failed = tools::balance::BalanceRun::Run(options, [](const std::string& line) { std::cout << line << std::endl; });
  return failed == 0 ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success, 1 when a command finds problems or throws, 2 when no content folder
// is found. Command line errors return CLI11's own codes.
int main(int argc, char** argv) {
  CLI::App cli{"Morrowhilldon content tools", "morrowhilldon-tools"};
  std::filesystem::path givenRoot;
  cli.add_option("--root,--content", givenRoot,
                 "Content folder (default: the installed content, else the checkout's, else content/ in the current folder)");
  std::string logLevel = "warning";
  // The check runs during parsing, so ParseLevel further down receives one of these four words or
  // the default.
  cli.add_option("--log-level", logLevel, "Log level: info, warning, error or off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}));
  // Exactly one subcommand must be given, so just one of the dispatch tests below can hold.
  // Options of the main program, such as --root, go before the subcommand's name.
  cli.require_subcommand(1);

  auto* scanPrefabs = cli.add_subcommand("scan-prefabs", "Write Jsons/Prefab/PrefabPath.json from the templates");
  auto* scanMap = cli.add_subcommand("scan-map", "Write a map file from a map scene");
  // CLI11 keeps references to these variables and fills them while parsing, so they must outlive
  // the parse and hold nothing useful before it.
  std::filesystem::path sceneFile, mapFile;
  scanMap->add_option("SCENE", sceneFile, "The map scene (.scene)")->required()->check(CLI::ExistingFile);
  scanMap->add_option("-o,--output", mapFile, "The map file to write (.json)")->required();
  auto* checkContent = cli.add_subcommand("check-content", "Check every table, template and map");
  auto* makeSprites = cli.add_subcommand("make-sprites", "Write every Sprites/**/*.png from its .sprite.json");
  bool checkSprites = false;
  makeSprites->add_flag("--check", checkSprites, "Write nothing; list every PNG that is out of date or has no description");

  auto* makeSounds = cli.add_subcommand("make-sounds", "Write every Sounds/*.wav from its .sound.json");
  bool checkSounds = false;
  makeSounds->add_flag("--check", checkSounds, "Write nothing; list every WAV that is out of date");

  auto* balance = cli.add_subcommand("balance", "Play one autoplay run per seed, several at once, and write balance.md, .json, .svg and .png");
  tools::balance::BalanceOptions balanceOptions;
  // capture_default_str copies the field's present value into the help text, so a different
  // default has to be set before this call.
  balance->add_option("--seeds", balanceOptions.Seeds, "Seeds: a list and ranges such as 1-20 or 3,5,9-12")->capture_default_str();
  // At 60 frames a second, 3600 frames make one minute of game time. Zero and negative counts are
  // refused while parsing.
  balance->add_option("--frames", balanceOptions.Frames, "Frames per run (60 a second of game time)")->capture_default_str()->check(CLI::PositiveNumber);
  balance->add_option("--jobs", balanceOptions.Jobs, "Runs at once (default: one per core)")->check(CLI::PositiveNumber);
  // Required applies only when balance is the chosen subcommand; the other tools run without it.
  balance->add_option("--out", balanceOptions.OutFolder, "Folder for balance.md, balance.json, balance.svg and balance.png")->required();
  balance->add_option("--game", balanceOptions.GameProgram, "The game program (default: morrowhilldon beside this program)");
  balance->add_flag("--bot-no-shopping", balanceOptions.BotNoShopping,
                    "Every run's bot neither buys nor heals from props: compare with a run without it to see what the town is worth");
  balance->add_option("--compare", balanceOptions.CompareFolder,
                      "Folder of a --bot-no-shopping report: balance.md and .json set both run kinds side by side");

  // This macro returns from main on a parse error and also after --help, so neither needs a
  // content folder to exist.
  CLI11_PARSE(cli, argc, argv);
  std::filesystem::path root;
  try {
    // The lookup has its own try block so that missing content gives exit code 2, apart from the 1
    // of a failed command.
    root = game::GameInfo::FindContent(givenRoot);
  } catch (const engine::ContentNotFound& error) {
    std::cerr << "morrowhilldon-tools: " << error.what() << '\n';
    return 2;
  }
  int exitCode = 1;
  try {
    engine::Log::SetLevel(engine::Log::ParseLevel(logLevel));
    // The content root and the component types are set up before any command runs, because the
    // commands below read content and look up components.
    engine::resources::ContentRoot::SetRoot(root);
    game::RegisterGameComponents();
    // A subcommand converts to true when it was named on the command line.
    if (*scanPrefabs) exitCode = ScanPrefabs();
    if (*scanMap) exitCode = ScanMap(sceneFile, mapFile);
    if (*checkContent) exitCode = CheckContent();
    if (*makeSounds) exitCode = MakeSounds(root, checkSounds);
    if (*makeSprites) exitCode = MakeSprites(root, checkSprites);
    if (*balance) exitCode = Balance(balanceOptions);
  } catch (const std::exception& error) {
    // The exception stops here instead of leaving main, so the template cleanup below also runs
    // after a failed command.
    std::cerr << error.what() << '\n';
    exitCode = 1;
  }
  // The loaded templates go now, while everything their components use is still alive.
  engine::TemplateLibrary::Clear();
  std::cout.flush();
  return exitCode;
}
