#include "engine/ui/UiComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine::ui {

void RegisterComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<TextMesh>();
}

}  // namespace engine::ui
