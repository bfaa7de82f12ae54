/*
 * Takes a snapshot of what the game shows and holds, and writes it into a Sight that the caller
 * passes in and can reuse. Panels, controls, list rows and map pieces are read from the scene
 * through ScreenLook; fighters, money and props come from the game's own view and saved data. Each
 * part clears or overwrites its fields before filling them, so nothing from an earlier look
 * lingers. The panels have to be read first, since later parts ask the Sight which of them are up.
 */
#include "app/autoplay/GameSight.h"

#include "engine/app/Application.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GameView.h"
#include "game/core/BattleProgress.h"
#include "game/data/GameData.h"
#include "game/data/MyCommonData.h"
#include "game/data/RoleData.h"
#include "game/roles/Role.h"
#include "game/ui/BagItem_UI.h"
#include "game/world/Tree_Fruit.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;
using Identity = game::RoleData::IdentityType;

// Each Panel's component type, in the enum's order.
constexpr std::string_view PanelTypes[PanelCount] = {"Login_UI", "Start_UI",    "Notice_UI", "Shop_UI", "Hire_UI",
                                                     "WeaponUpgrade_UI", "AllyList_UI", "Bag_UI", "Setting_UI"};
// An id's place here is the index its button gets in ActionButtons.
constexpr std::string_view ActionIds[4] = {"Action_01", "Action_02", "Action_03", "Action_04"};
// Each Building's component type, in the enum's order.
constexpr std::string_view BuildingTypes[BuildingCount] = {"Building_Shop", "Building_Hire", "Building_WeaponUpgrade", "Building_Well"};
// The picture of the empty cup in the bag: it heals nobody, the well fills it.
constexpr std::string_view EmptyCupSprite = "Sprites/Props/Cup";

// Goes by the picture the slot displays, not by the prop's id. A slot without an item image counts
// as not showing the cup.
bool ShowsEmptyCup(engine::Component& slot) {
  const engine::GameObject* image = ScreenLook::ReferencedObject(slot, "itemImage");
  if (image == nullptr) return false;
  for (const auto& component : image->Components()) {
    if (component->TypeName() == "Image" && ScreenLook::StringFieldIs(*component, "sprite", EmptyCupSprite)) return true;
  }
  return false;
}

// The hit points the slot's prop gives back, as the prop's description tells the player.
int HealsOf(engine::Component& slot) {
  const auto* bagItem = dynamic_cast<const game::BagItem_UI*>(&slot);
  if (bagItem == nullptr || !bagItem->ThePropNode) return 0;
  const auto& props = game::MyCommonData::PropID_PropData_Dic();
  // The id is checked before the lookup, so a prop missing from the table heals 0.
  return props.ContainsKey(bagItem->ThePropNode->PropID) ? props.At(bagItem->ThePropNode->PropID).HPRecover : 0;
}

// Adds an item if the list still hands out a slot; otherwise the item is dropped without a word.
template <class T, int N>
void Put(SightList<T, N>& list, const T& item) {
  if (T* slot = list.Add()) *slot = item;
}

}  // namespace

void GameSight::Look(Sight& sight) {
  engine::Application* application = engine::Application::Current();
  // Without a running application the whole Sight goes back to its defaults, so a caller cannot
  // act on an old picture.
  if (application == nullptr) {
    sight = Sight{};
    return;
  }
  LookAt(ScreenLook(application->GetScene()), sight);
}

void GameSight::LookAt(const ScreenLook& look, Sight& sight) {
  // Must stay ahead of the rest: LookAtRows and LookAtGame use PanelUp on this same Sight to
  // decide what to read.
  LookAtPanels(look, sight);
  LookAtControls(look, sight);
  LookAtRows(look, sight);
  LookAtPieces(look, sight);
  LookAtGame(sight);
}

void GameSight::LookAtPanels(const ScreenLook& look, Sight& sight) {
  for (int index = 0; index < PanelCount; ++index) {
    const std::size_t at = static_cast<std::size_t>(index);
    sight.Shown[at] = look.PanelShown(PanelTypes[at]);
    // A hidden panel gets no close button, even if the button's object still exists in the scene.
    sight.CloseButton[at] = sight.Shown[at] ? look.PanelButton(PanelTypes[at], "myItemButton_UI_Close") : std::nullopt;
  }
  sight.LoginButton = look.PanelButton("Login_UI", "myItemButton_UI_Login");
  sight.NewGameButton = look.PanelButton("Start_UI", "myItemButton_UI_NewGame");
  sight.ContinueButton = look.PanelButton("Start_UI", "myItemButton_UI_ContinueGame");
  sight.ConfirmButton = look.PanelButton("Notice_UI", "myItemButton_UI_Confirm");
  sight.SwordButton = look.PanelButton("WeaponUpgrade_UI", "myItemButton_UI_Sword");
  sight.ShieldButton = look.PanelButton("WeaponUpgrade_UI", "myItemButton_UI_Shield");
}

void GameSight::LookAtControls(const ScreenLook& look, Sight& sight) {
  // Emptied before the search, so a scene without the manager leaves no button to tap.
  sight.AllyListButton.reset();
  if (engine::Component* manager = look.FindComponent("MyGameManager")) {
    sight.AllyListButton = ScreenLook::ScreenPoint(ScreenLook::ReferencedObject(*manager, "myItemButton_UI_AllyList"));
  }
  sight.Stick.reset();
  if (engine::Component* stick = look.FindComponent("Joystick_UI")) {
    if (const std::optional<Vector2> centre = ScreenLook::ScreenPoint(&stick->GetGameObject())) {
      // The stick's second value is half the width of its rectangle, so a width of 240 gives 120.
      // Without a rectangle it falls back to 100.
      const auto* rect = stick->GetGameObject().GetComponent<engine::ui::RectTransform>();
      sight.Stick = Joystick{*centre, rect != nullptr ? rect->Width() * 0.5f : 100.0f};
    }
  }
  sight.ActionButtons.fill(std::nullopt);
  look.ForEachComponent("ActionButton_UI", [&](engine::Component& button) {
    const std::string_view id = ScreenLook::StringField(button, "Id");
    for (std::size_t index = 0; index < 4; ++index) {
      // The first button with a matching id that has a screen point wins. One without a point
      // leaves the place open for a later button with the same id.
      if (id == ActionIds[index] && !sight.ActionButtons[index]) sight.ActionButtons[index] = ScreenLook::ScreenPoint(&button.GetGameObject());
    }
  });
}

void GameSight::LookAtRows(const ScreenLook& look, Sight& sight) {
  // All four lists are cleared before any panel is checked, so a closed panel leaves its rows
  // empty.
  sight.ShopRows.Clear();
  sight.HireRows.Clear();
  sight.AllyRows.Clear();
  sight.PropSlots.Clear();
  if (sight.PanelUp(Panel::Shop)) {
    look.ForEachComponent("ShopItem_UI", [&](engine::Component& row) {
      const std::optional<Vector2> at = ScreenLook::ScreenPoint(&row.GetGameObject());
      // The screen point is tested before Add, so a row that has none does not use up a slot. The
      // return below skips just this row, not the rest of the walk.
      ShopRow* seen = at ? sight.ShopRows.Add() : nullptr;
      if (seen == nullptr) return;
      seen->Description.assign(ScreenLook::TextOf(ScreenLook::ReferencedObject(row, "Description")));
      seen->Price.assign(ScreenLook::TextOf(ScreenLook::ReferencedObject(row, "priceValue")));
      seen->At = *at;
    });
  }
  if (sight.PanelUp(Panel::Hire)) {
    look.ForEachComponent("HireItem_UI", [&](engine::Component& row) {
      if (const std::optional<Vector2> at = ScreenLook::ScreenPoint(&row.GetGameObject())) Put(sight.HireRows, *at);
    });
  }
  // Both lists below belong to the ally list panel, so nothing is left to read when it is closed.
  if (!sight.PanelUp(Panel::AllyList)) return;
  look.ForEachComponent("AllyItem_UI", [&](engine::Component& row) {
    const std::optional<Vector2> at = ScreenLook::ScreenPoint(&row.GetGameObject());
    AllyRow* seen = at ? sight.AllyRows.Add() : nullptr;
    if (seen == nullptr) return;
    seen->HitPoints.assign(ScreenLook::TextOf(ScreenLook::ReferencedObject(row, "hpValue")));
    seen->At = *at;
  });
  look.ForEachComponent("BagItem_UI", [&](engine::Component& slot) {
    // Only the ally list's strip, not the bag panel's slots.
    if (!ScreenLook::IsUnder(slot.GetGameObject(), "AllyList_UI")) return;
    const std::optional<Vector2> at = ScreenLook::ScreenPoint(&slot.GetGameObject());
    PropSlot* seen = at ? sight.PropSlots.Add() : nullptr;
    if (seen == nullptr) return;
    seen->Count.assign(ScreenLook::TextOf(ScreenLook::ReferencedObject(slot, "text")));
    seen->EmptyCup = ShowsEmptyCup(slot);
    seen->Heals = HealsOf(slot);
    seen->At = *at;
  });
}

void GameSight::LookAtPieces(const ScreenLook& look, Sight& sight) {
  sight.Exits.Clear();
  look.ForEachComponent("MapTransfer", [&](engine::Component& exit) {
    if (Exit* seen = sight.Exits.Add()) {
      seen->Position = exit.GetTransform().Position();
      seen->MapKey.assign(ScreenLook::StringField(exit, "mapKey"));
    }
  });
  sight.Gates.Clear();
  look.ForEachComponent("GateController", [&](engine::Component& gate) { Put(sight.Gates, gate.GetTransform().Position()); });
  for (int index = 0; index < BuildingCount; ++index) {
    const std::size_t at = static_cast<std::size_t>(index);
    // Reset first, because the search below may find no such building on the current map, and the
    // spot from another map must not remain.
    sight.Buildings[at].reset();
    engine::Component* building = look.FindComponent(BuildingTypes[at]);
    if (building == nullptr) continue;
    // The spot where the hero uses the building is its trigger volume's object.
    const engine::GameObject* spot = ScreenLook::ReferencedObject(*building, "interactableObject");
    sight.Buildings[at] = spot != nullptr ? spot->GetTransform().Position() : building->GetTransform().Position();
  }
  sight.FruitTrees.Clear();
  look.ForEachComponent("Tree_Fruit", [&](engine::Component& tree) {
    const engine::GameObject* crown = ScreenLook::ReferencedObject(tree, "tree_HaveFruit");
    // A tree counts while its fruit-bearing crown is active, which takes its parents into account
    // too. The position noted is the tree's, not the crown's.
    if (crown != nullptr && crown->ActiveInHierarchy()) Put(sight.FruitTrees, tree.GetTransform().Position());
  });
}

void GameSight::LookAtGame(Sight& sight) const {
  sight.ChangingMap = _watch.ChangingMap();
  // The save file is looked for only while the start panel asks.
  sight.SaveExists = sight.PanelUp(Panel::Start) && _watch.SaveExists();
  sight.Hero.reset();
  sight.Allies.Clear();
  sight.Enemies.Clear();
  const game::GameView* front = game::GameView::Instance();
  // No view means neither data nor roles. A view without saved data still lets the fighters be
  // read below, while the map key is empty and the counts stay zero.
  const game::GameData* data = front != nullptr ? front->SavedGame() : nullptr;
  sight.GameStarted = data != nullptr;
  sight.MapKey.assign(data != nullptr ? std::string_view(data->MapKey) : std::string_view());
  // The null test has to come first, as MayMoveOn is given the dereferenced data.
  sight.MapCleared = data != nullptr && game::BattleProgress::MayMoveOn(*data);
  // Zeroed ahead of both early returns, so either one leaves clean counts.
  sight.Money = sight.Cups = sight.Water = sight.HealingProps = sight.Fruit = 0;
  if (front == nullptr) return;
  for (const auto& [id, role] : front->Roles()) {
    if (role == nullptr || !role->TheRoleData) continue;
    const game::RoleData& record = *role->TheRoleData;
    const int most = record.MaxHP();
    // Health is a fraction of the maximum: 30 of 120 gives 0.25. The casts prevent integer
    // division, which would give 0 here, and a maximum of 0 yields 0 instead of a division by
    // zero.
    const Fighter fighter{role->GetTransform().Position(), most > 0 ? static_cast<float>(record.HP) / static_cast<float>(most) : 0.0f};
    // The first player role found becomes the hero, and he stays in the Sight at zero hit points.
    // Allies and enemies are listed just while they have hit points left, and enemies by position
    // alone.
    if (record.TheIdentityType == Identity::Player && !sight.Hero) sight.Hero = fighter;
    if (record.TheIdentityType == Identity::Ally && record.HP > 0) Put(sight.Allies, fighter);
    if (record.TheIdentityType == Identity::Enemy && record.HP > 0) Put(sight.Enemies, fighter.Position);
  }
  if (data == nullptr) return;
  for (const game::PropNode& node : data->PropNodeList) {
    // Counts are added up, so the same prop spread over several nodes gives one total.
    if (node.PropID == game::MyCommonData::MoneyPropID) sight.Money += node.Count;
    if (node.PropID == game::MyCommonData::CupPropID) sight.Cups += node.Count;
    if (node.PropID == game::MyCommonData::WaterPropID) sight.Water += node.Count;
    if (node.PropID == game::Tree_Fruit::FruitPropID) sight.Fruit += node.Count;
    // Everything held except money and empty cups counts here, so water and fruit are included as
    // well as having their own totals. With 50 money, 1 cup, 2 water and 3 fruit, HealingProps
    // becomes 5.
    if (node.Count > 0 && node.PropID != game::MyCommonData::MoneyPropID && node.PropID != game::MyCommonData::CupPropID) {
      sight.HealingProps += node.Count;
    }
  }
}

}  // namespace app
