#pragma once
// The play session as the login, start and settings panels drive it: logging in and out of
// the store, starting a new game or continuing the saved one, saving and quitting.

#include "game/base/FrontSlot.h"

namespace game {

class SessionFront : public FrontSlot<SessionFront> {
 public:
  virtual ~SessionFront() = default;

  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void GameStart(bool newGame) = 0;
  virtual void Save() = 0;
  virtual void QuitGame() = 0;
};

}  // namespace game
