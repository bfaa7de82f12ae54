/*
 * Walks the object tree of each active canvas and queues image and text quads in pixel space,
 * without depth testing, so order alone decides what covers what. The clip handed down the
 * recursion narrows at each enabled mask, and UseClip passes it to the batch only when an element
 * that draws needs a different one.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlSpace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {

void UiPass::Draw(const Scene& /*scene*/, Vector2 screenSize) {
  _batch.SetDepthTest(false);
  _batch.SetScissor(std::nullopt);
  _batch.Begin(GlSpace::Pixels(screenSize));
  _culled = 0;
  // _scissor mirrors what the batch was last given; the two are reset together, or UseClip would
  // skip a change that is needed.
  _scissor.reset();
  for (ui::Canvas* canvas : ui::Canvas::EnabledCanvases()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    DrawTree(canvas->GetGameObject(), canvas->ScaleFactor(), std::nullopt);
  }
  _batch.SetScissor(std::nullopt);
  _scissor.reset();
}

void UiPass::DrawTree(const GameObject& object, float scale, const Clip& clip) {
  if (!object.ActiveInHierarchy()) return;
  Clip inner = clip;
  if (const auto* mask = object.GetComponent<ui::RectMask>(); mask != nullptr && mask->Enabled()) {
    if (const auto* rect = object.GetComponent<ui::RectTransform>()) {
      inner = clip ? ui::PixelRect::Intersect(*clip, rect->Rect()) : rect->Rect();
    }
  }
  // The mask's own element gets the outer clip; only its children are held to the mask's
  // rectangle.
  DrawElement(object, scale, clip);
  // Nothing under a mask that is wholly clipped away can show.
  if (inner && inner->IsEmpty()) return;
  for (const auto& child : object.Children()) DrawTree(*child, scale, inner);
}

void UiPass::UseClip(const Clip& clip) {
  if (clip == _scissor) return;
  _scissor = clip;
  if (!clip) {
    _batch.SetScissor(std::nullopt);
    return;
  }
  // Whole pixels that cover the clip: an edge row half inside stays visible.
  const Vector2 low = glm::floor(clip->Min());
  // A clip from x 10.4 to 20.2 becomes low 10 and high 21, a scissor 11 pixels wide.
  const Vector2 high = glm::ceil(clip->Max());
  _batch.SetScissor(QuadBatch::Scissor{static_cast<GLint>(low.x), static_cast<GLint>(low.y),
                                       static_cast<GLsizei>(std::max(0.0f, high.x - low.x)),
                                       static_cast<GLsizei>(std::max(0.0f, high.y - low.y))});
}

void UiPass::DrawElement(const GameObject& object, float scale, const Clip& clip) {
  const auto* rect = object.GetComponent<ui::RectTransform>();
  if (rect == nullptr) return;
  // A zero-size label still draws its text around its point, so only the scissor clips it.
  if (clip && !rect->Rect().IsEmpty() && !clip->Overlaps(rect->Rect())) {
    // Counts this element alone: DrawTree still visits its children, which may lie outside their
    // parent's rectangle and be visible.
    ++_culled;
    return;
  }
  const auto* image = object.GetComponent<ui::Image>();
  const auto* text = object.GetComponent<ui::Text>();
  const bool drawsImage = image != nullptr && image->Enabled();
  const bool drawsText = text != nullptr && text->Enabled() && !text->GetText().empty();
  if (!drawsImage && !drawsText) return;
  const float alpha = ui::CanvasGroup::EffectiveAlpha(object);
  if (alpha <= 0.0f) return;
  const ui::PixelRect& box = rect->Rect();
  UseClip(clip);
  // The image goes in before the text, so a label on the same object shows on top of it.
  if (drawsImage) {
    Color tint = image->TintColor;
    tint.a *= alpha;
    const Vector2 min = box.Min();
    const Vector2 max = box.Max();
    // An image with an empty sprite path gets the white texture and so draws as a rectangle of its
    // tint.
    _batch.Add(_sprites.Get(image->Sprite), {Vector3(min.x, min.y, 0.0f), Vector3(max.x, min.y, 0.0f), Vector3(max.x, max.y, 0.0f), Vector3(min.x, max.y, 0.0f)},
               Vector2(0.0f), Vector2(1.0f), tint);
  }
  if (drawsText) {
    TextLayout::Settings settings;
    // Font size 14 at scale 1.5 gives 21 pixels. The floor of 1 matters to LayoutFor too, which
    // takes a layout of size 0 as not built yet and would rebuild it on every call.
    settings.PixelSize = std::max(1, static_cast<int>(std::lround(text->FontSize * scale)));
    settings.Tint = text->TextColor;
    settings.Box = box.Size;
    settings.Alignment = text->Alignment;
    // Alpha is left out of the settings and applied in Emit, so a fading label keeps its cached
    // layout.
    const TextLayout& layout = _text.LayoutFor(text, text->GetText(), settings);
    // Whole pixels: glyph bitmaps line up with screen pixels and stay crisp.
    const Vector2 topLeft(std::round(box.Min().x), std::round(box.Max().y));
    // Layout y is 0 at the box's top and negative below, hence the anchor at Max().y.
    _text.Emit(layout, _batch, alpha, [topLeft](Vector2 p) { return Vector3(topLeft + p, 0.0f); });
  }
}

}  // namespace engine::render
