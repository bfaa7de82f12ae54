// Every map as the player first sees it, at 16:9 and at 4:3: the game runs headless with its UI
// laid out for the screen, enters the map at its start marker, and every sign on the map (the
// world labels of its pieces) that the camera sees is upright, reads left to right, lies wholly
// inside the picture, overlaps no other sign and is covered by nothing fixed on the screen: the
// state bar, the map name, the menu buttons, the joystick and the action buttons. On home every sign is seen
// from the start; on a battle map the signs at the far end are checked with the hero standing
// before them, as he does when he goes to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/GlSpace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiLayoutSystem.h"
#include "game/core/MapChange.h"
#include "game/input/ActionButton_UI.h"
#include "game/input/Joystick_UI.h"
#include "game/input/MyItemButton_UI.h"
#include "game/roles/Camera_FollowPlayer.h"
#include "game/roles/Role.h"
#include "game/ui/PlayerState_UI.h"
#include "game/world/MyMapHandler.h"
#include "tests/game/core/GameFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::PixelRect;

struct FramingCase {
  const char* Map;
  Vector2 Screen;
  const char* ScreenName;
};

void PrintTo(const FramingCase& framing, std::ostream* os) { *os << framing.Map << ' ' << framing.ScreenName; }

std::string CaseName(const testing::TestParamInfo<FramingCase>& info) {
  return std::string(info.param.Map) + "_" + info.param.ScreenName;
}

// A sign on the screen: its corners' bounding box in pixels (origin bottom-left), and whether
// its text runs left to right and stands upright there.
struct SignOnScreen {
  std::string Text;
  PixelRect Box;
  bool InFrontOfCamera = true;
  bool ReadsRight = true;
  bool Upright = true;
};

class MapFramingTest : public testing::TestWithParam<FramingCase>, public testing_support::GameFixture {
 protected:
  MapFramingTest() : _screen({ScreenFrame()}) {}
  void SetUp() override {
    engine::input::Input::AttachBackend(&_screen);
    App->AddSystem(_layout);
    LogInAndStartNewGame();
    const std::string map = GetParam().Map;
    if (map != "home") {
      Manager->Data->WarMapLayer = MapChange::WarMapLayerOf(map);
      Manager->ChangeMap(map, MapChange::AllyMarkerName);
      RunUntilMapReady();
    }
    RunFrames(2);
    CollectHud();
  }
  void TearDown() override { engine::input::Input::AttachBackend(nullptr); }

  using MapChange = game::MapChange;

  engine::input::InputFrame ScreenFrame() const {
    engine::input::InputFrame frame;
    frame.ScreenSize = GetParam().Screen;
    return frame;
  }

  // What stays on the screen during play, by name.
  void CollectHud() {
    _hud.clear();
    const auto add = [this](const engine::GameObject& object, std::string name) {
      if (!object.ActiveInHierarchy()) return;
      if (const auto* rect = object.GetComponent<engine::ui::RectTransform>()) _hud.push_back({std::move(name), rect->Rect()});
    };
    for (const auto& root : App->GetScene().Roots()) {
      Visit(*root, [&](const engine::GameObject& object) {
        if (object.GetComponent<game::PlayerState_UI>() != nullptr) add(object, "the state bar");
        if (object.GetComponent<game::Joystick_UI>() != nullptr) add(object, "the joystick");
        if (object.GetComponent<game::ActionButton_UI>() != nullptr) add(object, "action button " + object.Name());
        if (object.GetComponent<game::MyItemButton_UI>() != nullptr) add(object, "menu button " + object.Name());
      });
    }
    if (Manager->mapName) add(Manager->mapName->GetGameObject(), "the map name");
  }
  template <class Look>
  static void Visit(const engine::GameObject& object, const Look& look) {
    if (!object.ActiveInHierarchy()) return;
    look(object);
    for (const auto& child : object.Children()) Visit(*child, look);
  }

  // The hero and his camera at `place` (on the ground), as the following camera puts itself.
  void StandAt(Vector3 place) {
    Hero().GetTransform().SetPosition(place);
    game::Camera_FollowPlayer::Instance->Follow();
  }

  Vector2 ToScreen(Vector3 world, bool& inFront) const {
    const engine::render::Camera* camera = engine::render::Camera::MainCamera();
    const Vector2 screen = GetParam().Screen;
    const engine::Matrix4 clipOf =
        engine::render::GlSpace::Projection(camera->FieldOfView, screen.x / screen.y, camera->NearClip, camera->FarClip) *
        engine::render::GlSpace::View(camera->GetTransform());
    const glm::vec4 clip = clipOf * glm::vec4(world, 1.0f);
    inFront = inFront && clip.w > 0.0f;
    const Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    return (ndc * 0.5f + Vector2(0.5f)) * screen;
  }

  // The world labels of the map's pieces (not the fighters' damage numbers).
  std::vector<const engine::ui::TextMesh*> Signs() const {
    std::vector<const engine::ui::TextMesh*> signs;
    Visit(game::MyMapHandler::Instance->GetGameObject(), [&](const engine::GameObject& object) {
      if (object.GetComponent<game::Role>() != nullptr) return;
      if (const auto* label = object.GetComponent<engine::ui::TextMesh>()) {
        if (label->IsActiveAndEnabled() && !label->GetText().empty()) signs.push_back(label);
      }
    });
    std::erase_if(signs, [](const engine::ui::TextMesh* label) {
      for (const engine::GameObject* up = label->GetGameObject().Parent(); up != nullptr; up = up->Parent()) {
        if (up->GetComponent<game::Role>() != nullptr) return true;
      }
      return false;
    });
    return signs;
  }

  SignOnScreen Look(const engine::ui::TextMesh& sign) const {
    SignOnScreen seen;
    seen.Text = sign.GetText();
    const engine::Transform& transform = sign.GetTransform();
    // A line of square glyphs, one font size each, around the label's middle.
    const float glyphs = static_cast<float>(CountGlyphs(seen.Text));
    const Vector3 right = transform.Right() * (glyphs * sign.FontSize * 0.5f);
    const Vector3 up = transform.Up() * (sign.FontSize * 0.5f);
    const Vector3 middle = transform.Position();
    bool inFront = true;
    const Vector2 centre = ToScreen(middle, inFront);
    Vector2 low(1e9f), high(-1e9f);
    for (const Vector3 corner : {middle - right - up, middle + right - up, middle - right + up, middle + right + up}) {
      const Vector2 at = ToScreen(corner, inFront);
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    seen.InFrontOfCamera = inFront;
    seen.Box = PixelRect{(low + high) * 0.5f, high - low};
    const Vector2 rightward = ToScreen(middle + right, inFront) - centre;
    const Vector2 upward = ToScreen(middle + up, inFront) - centre;
    seen.ReadsRight = rightward.x > 2.0f * std::abs(rightward.y);
    seen.Upright = upward.y > 0.0f && upward.y > std::abs(upward.x);
    return seen;
  }
  static int CountGlyphs(const std::string& text) {
    int glyphs = 0;
    for (const char c : text) glyphs += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return glyphs;
  }
  bool InsidePicture(const PixelRect& box) const {
    const Vector2 screen = GetParam().Screen;
    return box.Min().x >= 0.0f && box.Min().y >= 0.0f && box.Max().x <= screen.x && box.Max().y <= screen.y;
  }

  // Every sign whose middle the camera sees: readable, whole, uncovered and clear of the others.
  int ExpectSeenSignsReadable(const std::string& from, bool everySign) {
    int seen = 0;
    std::vector<std::pair<std::string, PixelRect>> shown;
    for (const engine::ui::TextMesh* sign : Signs()) {
      const SignOnScreen look = Look(*sign);
      const std::string where = look.Text + " (" + sign->GetGameObject().Parent()->Name() + ") " + from + " at " +
                                std::to_string(static_cast<int>(look.Box.Centre.x)) + ", " +
                                std::to_string(static_cast<int>(look.Box.Centre.y));
      const Vector2 screen = GetParam().Screen;
      const bool middleSeen = look.InFrontOfCamera && PixelRect{screen * 0.5f, screen}.Contains(look.Box.Centre);
      if (!middleSeen) {
        EXPECT_FALSE(everySign) << where << ": outside the picture";
        _unseen += where + "; ";
        continue;
      }
      ++seen;
      EXPECT_TRUE(look.Upright) << where << ": not upright";
      EXPECT_TRUE(look.ReadsRight) << where << ": does not read left to right";
      EXPECT_TRUE(InsidePicture(look.Box)) << where << ": cut by the picture's edge";
      for (const auto& [other, box] : shown) EXPECT_FALSE(box.Overlaps(look.Box)) << where << ": overlaps the sign " << other;
      shown.emplace_back(look.Text, look.Box);
      for (const auto& [name, rect] : _hud) {
        EXPECT_FALSE(rect.Overlaps(look.Box)) << where << ": covered by " << name << " (" << rect.Min().x << ".." << rect.Max().x
                                              << ", " << rect.Min().y << ".." << rect.Max().y << "); the sign spans "
                                              << look.Box.Min().y << ".." << look.Box.Max().y;
      }
    }
    return seen;
  }

  engine::input::ScriptedInputBackend _screen;
  engine::ui::UiLayoutSystem _layout;
  std::vector<std::pair<std::string, PixelRect>> _hud;
  std::string _unseen;  // the signs out of the picture in the last look
};

TEST_P(MapFramingTest, EverySignTheStartShowsIsReadableAndUncovered) {
  const bool home = std::string(GetParam().Map) == "home";
  const int seen = ExpectSeenSignsReadable("from the start", home);
  if (home) {
    EXPECT_GE(seen, 5) << "the shop, hire office, forge, well and the way to battle";
  }
}

// Home shows all its signs from the start; a battle map's gate and ways out lie ahead.
class BattleMapFramingTest : public MapFramingTest {};

TEST_P(BattleMapFramingTest, EveryExitAndGateSignIsReadableFromTheWayToIt) {
  const Vector3 start = Hero().GetTransform().Position();
  for (const engine::ui::TextMesh* sign : Signs()) {
    const engine::GameObject& piece = *sign->GetGameObject().Parent();
    // Four metres short of the piece, on the side the hero comes from.
    const Vector3 at = piece.GetTransform().Position();
    Vector3 towardStart = start - at;
    towardStart.y = 0.0f;
    StandAt(at + glm::normalize(towardStart) * 4.0f);
    _unseen.clear();
    EXPECT_GE(ExpectSeenSignsReadable("before " + piece.Name(), false), 1) << piece.Name() << "'s sign is not seen: " << _unseen;
  }
}

// The maps from `first` on: home is 0, war_001 is 1.
std::vector<FramingCase> MapsFrom(std::size_t first) {
  static constexpr const char* Maps[] = {"home",    "war_001", "war_002", "war_003", "war_004", "war_005",
                                         "war_006", "war_007", "war_008", "war_009", "war_010"};
  std::vector<FramingCase> cases;
  for (std::size_t index = first; index < std::size(Maps); ++index) {
    cases.push_back({Maps[index], {1280.0f, 720.0f}, "Wide16x9"});
    cases.push_back({Maps[index], {1024.0f, 768.0f}, "Square4x3"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Maps, MapFramingTest, testing::ValuesIn(MapsFrom(0)), CaseName);
INSTANTIATE_TEST_SUITE_P(Maps, BattleMapFramingTest, testing::ValuesIn(MapsFrom(1)), CaseName);

}  // namespace
