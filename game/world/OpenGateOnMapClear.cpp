/*
 * Reads the saved game's clear flag at each role update instead of remembering a state, so the
 * gate follows the flag in both directions.
 */
#include "game/world/OpenGateOnMapClear.h"

#include "game/core/GameFront.h"
#include "game/data/GameData.h"

namespace game {

void OpenGateOnMapClear::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "_gateController", _gateController);
}

void OpenGateOnMapClear::OnEnable() {
  MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&OpenGateOnMapClear::OnRoleUpdate>(this));
}

void OpenGateOnMapClear::OnDisable() {
  // Binds the same method and object as OnEnable, so that the removal matches that registration.
  MyEvents::Remove(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&OpenGateOnMapClear::OnRoleUpdate>(this));
}

void OpenGateOnMapClear::OnRoleUpdate(MyEvents::Objs /*objs*/) {
  if (!_gateController) _gateController = GetComponent<GateController>();
  GameFront* front = GameFront::Instance();
  if (!_gateController || front == nullptr) return;
  const GameData* game = front->SavedGame();
  // With no saved game, the map counts as not cleared and the gate is told to close.
  if (game != nullptr && game->WarMapCleared) {
    _gateController->Open();
  } else {
    _gateController->Close();
  }
}

}  // namespace game
