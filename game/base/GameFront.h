#pragma once
// The running game as the pieces beneath the game manager see it. World pieces, fighters,
// trade actions and panels call the game through this front, so none of them includes the
// manager, which includes them all (game/CMakeLists.txt gives the arrows). MyGameManager
// implements it and installs itself while enabled; tests install a small fake of their own.
// Every operation keeps the game manager's name and meaning.

#include <string>

#include "game/data/OrderedDictionary.h"

namespace engine {
class GameObject;
}

namespace game {

struct GameData;
class MyBagManager;
class Role;

class GameFront {
 public:
  using RoleTable = OrderedDictionary<int, Role*>;

  // The installed front, or nullptr when no game manager runs.
  static GameFront* Instance() { return _instance; }

  virtual ~GameFront() {
    if (_instance == this) _instance = nullptr;
  }

  // The saved game and the bag over it; nullptr until a game is started or continued.
  virtual GameData* SavedGame() = 0;
  virtual MyBagManager* Bag() = 0;
  // Every fighter of the current map, by role id (the manager's AllRole_Dic).
  virtual RoleTable& Roles() = 0;
  // True from the start of a map change until it has finished.
  virtual bool ChangingMap() const = 0;
  // Whether this object is the hero's own: it carries a fighter whose record is the player's.
  // Map pieces react to the hero only; with no game running nobody is the hero.
  virtual bool IsHero(const engine::GameObject& /*object*/) const { return false; }

  // The bag of the running game, by prop: a prop's count and adding pieces. Nothing without a
  // game.
  virtual int PropCount(int /*propID*/) const { return 0; }
  virtual void AddProp(int /*propID*/, int /*count*/) {}

  virtual void GameStart(bool newGame) = 0;
  virtual void Save() = 0;
  virtual void QuitGame() = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void ChangeMap(std::string mapKey, std::string playerInitialPositionName) = 0;
  virtual void GoToNextWarLevelMap() = 0;
  virtual void AddPlayerExp(int exp) = 0;
  virtual void RemoveRole_CauseByRoleDead(int roleID) = 0;

  virtual void Show_Hire_UI() = 0;
  virtual void Show_Shop_UI() = 0;
  virtual void Show_WeaponUpgrade_UI() = 0;
  virtual void Hide_Hire_UI() = 0;
  virtual void Hide_Shop_UI() = 0;
  virtual void Hide_WeaponUpgrade_UI() = 0;
  virtual void OnBusinessUIClose() = 0;

  // Forgets the installed game, so one test's fake cannot outlive it.
  static void ResetForTests() { _instance = nullptr; }

 protected:
  static void Install(GameFront& front) { _instance = &front; }
  static void Uninstall(GameFront& front) {
    if (_instance == &front) _instance = nullptr;
  }

 private:
  static inline GameFront* _instance = nullptr;
};

}  // namespace game
