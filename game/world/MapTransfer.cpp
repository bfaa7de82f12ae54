/*
 * Turns the hero's presence in an exit's volume into requests for a map change, and chooses the
 * sign's text each time the exit is enabled. Both ask MapFront: the sign looks ahead from the
 * current map and war layer, while OnStay sends a request at every stay contact of the hero.
 */
#include "game/world/MapTransfer.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "game/base/MapFront.h"
#include "game/data/MyCommonData.h"

namespace game {

void MapTransfer::VisitFields(engine::FieldVisitor& visitor) {
  visitor.Field("mapKey", mapKey);
  visitor.Field("playerInitialPositionName", playerInitialPositionName);
  engine::Reference(visitor, "_myInteractableObject", _myInteractableObject);
  engine::Reference(visitor, "sign", sign);
}

void MapTransfer::OnEnable() {
  ShowWhereItLeads();
  // The relay found here is kept in the field, so later enables use it again.
  if (!_myInteractableObject) _myInteractableObject = GetComponent<MyInteractableObject>();
  if (!_myInteractableObject) {
    engine::Log::Error("map exit '{}' has no MyInteractableObject: it never reacts", GetGameObject().Name());
    return;
  }
  _subscribedTo = _myInteractableObject.Get();
  _subscribedTo->OnInteractableObjectTriggerStay.Add<&MapTransfer::OnStay>(this);
}

void MapTransfer::OnDisable() {
  // The raw pointer is used only while the weak reference still yields the same relay; a destroyed
  // one is never touched.
  if (_subscribedTo != nullptr && _myInteractableObject.Get() == _subscribedTo) {
    _subscribedTo->OnInteractableObjectTriggerStay.Remove<&MapTransfer::OnStay>(this);
  }
  _subscribedTo = nullptr;
}

// Looks for the following battle map in the map table: on layer 12 it asks for "war_013", and only
// its absence makes this true. A layer of 0 or less, or a current map that is not a battle map,
// gives false.
bool MapTransfer::LeadsHomeFromTheLastBattle() const {
  if (mapKey != NextBattleMapKey) return false;
  const MapFront* map = MapFront::Instance();
  if (map == nullptr || map->WarMapLayer() <= 0) return false;
  const std::string& current = map->CurrentMapKey();
  const auto& maps = MyCommonData::Key_MapData_Dic();
  if (!maps.ContainsKey(current) || maps.At(current).IsBattleMap == 0) return false;
  // The next battle map's key, as the map change makes it: "war_" and the layer in three digits.
  return !maps.ContainsKey(fmt::format("war_{:03d}", map->WarMapLayer() + 1));
}

void MapTransfer::ShowWhereItLeads() {
  engine::ui::TextMesh* label = sign.Get();
  if (label == nullptr) return;
  // Taken only while empty: a piece enabled again may still show LastWayOutText, which must not
  // replace the sign's own text.
  if (_wayOnText.empty()) _wayOnText = label->GetText();
  label->SetText(LeadsHomeFromTheLastBattle() ? std::string(LastWayOutText) : _wayOnText);
}

void MapTransfer::OnStay(engine::physics::Collider& other) {
  if (mapKey.empty() || !MyInteractableObject::IsHero(other)) return;
  MapFront* map = MapFront::Instance();
  if (map == nullptr) return;
  if (mapKey == NextBattleMapKey) {
    map->GoToNextWarLevelMap();
  } else {
    map->ChangeMap(mapKey, playerInitialPositionName);
  }
}

}  // namespace game
