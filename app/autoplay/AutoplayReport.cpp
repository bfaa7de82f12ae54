#include "app/autoplay/AutoplayReport.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/resources/FileIO.h"

namespace app {

std::string AutoplayReport::ToText() const {
  return fmt::format(
      "autoplay report (seed {}): {} frames, {:.1f} s of game time, on '{}' in state {}\n"
      "  {} on '{}', maps entered {}, battle maps cleared {}, deepest battle map {}, kills {}, deaths {}\n"
      "  money earned {}, spent {}, props bought {}, heals {}, cups filled {}, allies hired {}, lost {}, levels gained {}, upgrades {}, saves {}\n"
      "  slowest frame {:.2f} ms, {:.0f} frames per second, {:.2f} heap allocations per steady frame ({} steady frames)",
      Seed, Frames, GameSeconds, LastMap, LastState, ContinuedSavedGame ? "continued the saved game" : "new game", FirstMap,
      MapsEntered, MapsCleared, DeepestWarMap, Kills, Deaths, MoneyEarned, MoneySpent, PropsBought, Heals, CupsFilled, AlliesHired,
      AlliesLost, LevelsGained, Upgrades, Saves, SlowestFrameMilliseconds, FramesPerSecond,
      AllocationsPerSteadyFrame(), SteadyFrames);
}

std::string AutoplayReport::ToJson() const {
  nlohmann::ordered_json play{
      {"seed", Seed},
      {"frames", Frames},
      {"gameSeconds", GameSeconds},
      {"continuedSavedGame", ContinuedSavedGame},
      {"firstMap", FirstMap},
      {"mapsEntered", MapsEntered},
      {"mapsCleared", MapsCleared},
      {"deepestWarMap", DeepestWarMap},
      {"kills", Kills},
      {"deaths", Deaths},
      {"moneyEarned", MoneyEarned},
      {"moneySpent", MoneySpent},
      {"propsBought", PropsBought},
      {"alliesHired", AlliesHired},
      {"alliesLost", AlliesLost},
      {"levelsGained", LevelsGained},
      {"upgrades", Upgrades},
      {"heals", Heals},
      {"cupsFilled", CupsFilled},
      {"saves", Saves},
      {"lastMap", LastMap},
      {"lastState", LastState},
  };
  nlohmann::ordered_json measured{
      {"slowestFrameMilliseconds", SlowestFrameMilliseconds},
      {"framesPerSecond", FramesPerSecond},
      {"steadyFrames", SteadyFrames},
      {"allocationsPerSteadyFrame", AllocationsPerSteadyFrame()},
  };
  return nlohmann::ordered_json{{"play", play}, {"measured", measured}}.dump(2) + "\n";
}

void AutoplayReport::WriteTo(const std::filesystem::path& dataFolder) const {
  engine::resources::FileIO::AtomicReplace(dataFolder / FileName, ToJson());
}

}  // namespace app
