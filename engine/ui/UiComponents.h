#pragma once
// Registers the UI component types (Text, ...) with the component registry.

namespace engine::ui {

void RegisterComponents();

}  // namespace engine::ui
