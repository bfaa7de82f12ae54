#pragma once
// Registers the UI component types (Canvas, RectTransform, Text, Image, CanvasGroup, Button,
// TextMesh) with the component registry.

namespace engine::ui {

void RegisterComponents();

}  // namespace engine::ui
