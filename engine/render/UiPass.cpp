#include "engine/render/UiPass.h"

#include <cmath>

#include "engine/render/GlSpace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {

void UiPass::Draw(const Scene& /*scene*/, Vector2 screenSize) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _batch.Begin(GlSpace::Pixels(screenSize));
  for (ui::Canvas* canvas : ui::Canvas::EnabledCanvases()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    DrawTree(canvas->GetGameObject(), canvas->ScaleFactor());
  }
  _batch.Flush();
  glDepthMask(GL_TRUE);
}

void UiPass::DrawTree(const GameObject& object, float scale) {
  if (!object.ActiveInHierarchy()) return;
  DrawElement(object, scale);
  for (const auto& child : object.Children()) DrawTree(*child, scale);
}

void UiPass::DrawElement(const GameObject& object, float scale) {
  const auto* rect = object.GetComponent<ui::RectTransform>();
  if (rect == nullptr) return;
  const auto* image = object.GetComponent<ui::Image>();
  const auto* text = object.GetComponent<ui::Text>();
  const bool drawsImage = image != nullptr && image->Enabled();
  const bool drawsText = text != nullptr && text->Enabled() && !text->GetText().empty();
  if (!drawsImage && !drawsText) return;
  const float alpha = ui::CanvasGroup::EffectiveAlpha(object);
  if (alpha <= 0.0f) return;
  const ui::PixelRect& box = rect->Rect();
  if (drawsImage) {
    Color tint = image->TintColor;
    tint.a *= alpha;
    const Vector2 min = box.Min();
    const Vector2 max = box.Max();
    _batch.Add(_sprites.Get(image->Sprite), {Vector3(min.x, min.y, 0.0f), Vector3(max.x, min.y, 0.0f), Vector3(max.x, max.y, 0.0f), Vector3(min.x, max.y, 0.0f)},
               Vector2(0.0f), Vector2(1.0f), tint);
  }
  if (drawsText) {
    TextLayout::Settings settings;
    settings.PixelSize = std::max(1, static_cast<int>(std::lround(text->FontSize * scale)));
    settings.Tint = text->TextColor;
    settings.Box = box.Size;
    settings.Alignment = text->Alignment;
    const TextLayout& layout = _text.LayoutFor(text, text->GetText(), settings);
    // Whole pixels: glyph bitmaps line up with screen pixels and stay crisp.
    const Vector2 topLeft(std::round(box.Min().x), std::round(box.Max().y));
    _text.Emit(layout, _batch, alpha, [topLeft](Vector2 p) { return Vector3(topLeft + p, 0.0f); });
  }
}

}  // namespace engine::render
