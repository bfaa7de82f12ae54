/*
 * Builds one line of text about the current frame and hands it to CrashReporter, which keeps a
 * copy for a later report. Each Render call replaces the line before it.
 */
#include "app/CrashWhereabouts.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "app/CrashReporter.h"
#include "engine/app/Application.h"
#include "engine/base/Time.h"
#include "engine/core/Scene.h"
#include "game/core/MyGameManager.h"

namespace app {
namespace {

// The game manager's view: the map of the game under way (none before a game starts) and
// whether it is changing.
struct GameWhereabouts {
  std::string_view Map = "none (no game started)";
  bool ChangingMap = false;
};

// The defaults stand while there is no manager. A manager without Data keeps the default map name
// but still reports a map change.
GameWhereabouts WhereTheGameIs() {
  GameWhereabouts where;
  const game::MyGameManager* manager = game::MyGameManager::Instance;
  if (manager == nullptr) return where;
  if (manager->Data) where.Map = manager->Data->MapKey;
  where.ChangingMap = manager->ChangingMap();
  return where;
}

}  // namespace

void CrashWhereabouts::Render(const engine::Scene& scene) {
  const GameWhereabouts game = WhereTheGameIs();
  std::array<char, 512> line{};
  // Stops at 512 characters and adds no terminator, while written.size counts the untruncated
  // text; the min below keeps the view inside the buffer.
  const auto written = fmt::format_to_n(line.data(), line.size(), "frame {}, {:.1f} s of game time, scene '{}', map '{}'{}{}",
                                        engine::Time::FrameCount(), engine::Time::TimeSinceStart(), scene.Name(), game.Map,
                                        game.ChangingMap ? ", changing map" : "", engine::Application::Paused() ? ", paused" : "");
  CrashReporter::NoteWhereabouts(std::string_view(line.data(), std::min(written.size, line.size())));
}

}  // namespace app
