#pragma once
// A stand-in for the running game that the folders below the game manager can call: it is
// the installed front while it lives, and every operation does nothing. Tests and benchmarks
// derive from it and override only what their case watches, so a new operation on the front
// is one line here instead of one in every fake.

#include <string>

#include "game/base/GameFront.h"

namespace testing_support {

class QuietGameFront : public game::GameFront {
 public:
  QuietGameFront() { Install(*this); }
  ~QuietGameFront() override { Uninstall(*this); }
  QuietGameFront(const QuietGameFront&) = delete;
  QuietGameFront& operator=(const QuietGameFront&) = delete;

  // Installs it again, after a state reset cleared the installed front.
  void Reinstall() { Install(*this); }

  game::GameData* SavedGame() override { return nullptr; }
  game::MyBagManager* Bag() override { return nullptr; }
  RoleTable& Roles() override { return Table; }
  bool ChangingMap() const override { return false; }
  void GameStart(bool /*newGame*/) override {}
  void Save() override {}
  void QuitGame() override {}
  void Login() override {}
  void Logout() override {}
  void ChangeMap(std::string /*mapKey*/, std::string /*playerInitialPositionName*/) override {}
  void GoToNextWarLevelMap() override {}
  void AddPlayerExp(int /*exp*/) override {}
  void RemoveRole_CauseByRoleDead(int /*roleID*/) override {}
  void Show_Hire_UI() override {}
  void Show_Shop_UI() override {}
  void Show_WeaponUpgrade_UI() override {}
  void Hide_Hire_UI() override {}
  void Hide_Shop_UI() override {}
  void Hide_WeaponUpgrade_UI() override {}
  void OnBusinessUIClose() override {}

  RoleTable Table{"AllRole_Dic"};
};

}  // namespace testing_support
