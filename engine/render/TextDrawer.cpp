/*
 * Keeps one laid-out label per owner pointer: LayoutFor rebuilds it on a changed input and stamps
 * it with the current frame, and EndFrame advances that frame and drops entries whose stamp is too
 * old.
 */
#include "engine/render/TextDrawer.h"

namespace engine::render {
namespace {

bool SameSettings(const TextLayout::Settings& a, const TextLayout::Settings& b) {
  return a.PixelSize == b.PixelSize && a.Tint == b.Tint && a.Box == b.Box && a.Alignment == b.Alignment;
}

}  // namespace

const TextLayout& TextDrawer::LayoutFor(const void* owner, const std::string& text, const TextLayout::Settings& settings) {
  Entry& entry = _entries[owner];
  // A new entry's layout has PixelSize 0, so it is built even when its text and settings equal the
  // defaults.
  if (entry.Layout.PixelSize == 0 || entry.Text != text || !SameSettings(entry.Settings, settings)) {
    entry.Text = text;
    entry.Settings = settings;
    entry.Layout.Build(_glyphs.GetFont(), text, settings);
  }
  entry.LastUsedFrame = _frame;
  return entry.Layout;
}

void TextDrawer::EndFrame() {
  ++_frame;
  // An entry stamped 10 is kept while _frame is 3610 and erased at 3611.
  std::erase_if(_entries, [this](const auto& item) { return _frame - item.second.LastUsedFrame > KeepUnusedFrames; });
}

}  // namespace engine::render
