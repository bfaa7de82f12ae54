#pragma once
// The town's trade panels as the buildings open and close them: the hire, shop and forge
// panels, and the route back to the controls when one of them closes.

#include "game/base/FrontSlot.h"

namespace game {

class PanelsFront : public FrontSlot<PanelsFront> {
 public:
  virtual ~PanelsFront() = default;

  virtual void Show_Hire_UI() = 0;
  virtual void Show_Shop_UI() = 0;
  virtual void Show_WeaponUpgrade_UI() = 0;
  virtual void Hide_Hire_UI() = 0;
  virtual void Hide_Shop_UI() = 0;
  virtual void Hide_WeaponUpgrade_UI() = 0;
  virtual void OnBusinessUIClose() = 0;
};

}  // namespace game
