#pragma once
// Registers the UI component types (Canvas, RectTransform, Text, Image, CanvasGroup, Button,
// TextMesh, the layout groups, ContentSizeFitter, ScrollRect, RectMask) with the component
// registry.

namespace engine::ui {

void RegisterComponents();

}  // namespace engine::ui
