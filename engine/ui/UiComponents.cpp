/*
 * Enters the UI component types in the component registry, one Register call for each type, with
 * the header of every registered class included above the function.
 */
#include "engine/ui/UiComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TapBlocker.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

// A new UI component needs its include and its own line here. Shared bases such as LayoutArranger,
// LinearLayoutGroup and TextContent have no entry; the types built on them do, which is why Text
// and TextMesh are registered separately.
void RegisterComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<TextMesh>();
  ComponentRegistry::Register<VerticalLayoutGroup>();
  ComponentRegistry::Register<HorizontalLayoutGroup>();
  ComponentRegistry::Register<GridLayoutGroup>();
  ComponentRegistry::Register<ContentSizeFitter>();
  ComponentRegistry::Register<ScrollRect>();
  ComponentRegistry::Register<RectMask>();
  ComponentRegistry::Register<TapBlocker>();
}

}  // namespace engine::ui
