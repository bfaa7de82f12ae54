#include "engine/ui/UiComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterComponents() { ComponentRegistry::Register<Text>(); }

}  // namespace engine::ui
