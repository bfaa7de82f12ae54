/*
 * Packs glyph bitmaps into pages made of horizontal shelves and remembers each one's slot by key.
 * Insert tries the existing pages, then growth, then a new page, then eviction, and copies the
 * pixels once Pack has found a place. A clock advanced by BeginFrame stamps pages on use, and
 * eviction goes by that stamp for whole pages, not single glyphs. Every change to a page's pixels
 * or size marks it dirty for the uploader.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine::render {

// Multiplying between the fields makes their order matter, and the final shift folds high bits
// into the low ones.
std::size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& key) const noexcept {
  std::uint64_t h = key.Face;
  h = h * 0x9E3779B97F4A7C15ull + key.Glyph;
  h = h * 0x9E3779B97F4A7C15ull + key.PixelSize;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// The checks ensure that a first page can exist, so the page list is never empty and PageCount() -
// 1 is a valid index.
GlyphAtlas::GlyphAtlas(Limits limits) : _limits(limits) {
  if (_limits.InitialPageSize <= 0 || _limits.MaxPageSize < _limits.InitialPageSize || _limits.MaxPages <= 0 ||
      _limits.Padding < 0) {
    throw std::invalid_argument("glyph atlas limits are inconsistent");
  }
  _pages.push_back(MakePage(_limits.InitialPageSize));
}

GlyphAtlas::Page GlyphAtlas::MakePage(int size) const {
  Page page;
  page.Size = size;
  page.Pixels.assign(static_cast<std::size_t>(size) * size, 0);
  page.LastUse = _clock;
  return page;
}

std::optional<AtlasSlot> GlyphAtlas::Find(const GlyphKey& key) {
  const auto found = _slots.find(key);
  if (found == _slots.end()) return std::nullopt;
  _pages[found->second.Page].LastUse = _clock;
  return found->second;
}

AtlasSlot GlyphAtlas::Insert(const GlyphKey& key, int width, int height, const std::uint8_t* pixels, int pitch) {
  if (width < 0 || height < 0) throw std::invalid_argument("glyph bitmap has a negative size");
  // With the default limits, 2046 pixels is the largest side that fits: 2046 + 2 * 1 = 2048.
  if (width + 2 * _limits.Padding > _limits.MaxPageSize || height + 2 * _limits.Padding > _limits.MaxPageSize) {
    throw std::invalid_argument("glyph bitmap is larger than an atlas page");
  }
  // A known key keeps its first bitmap; the pixels passed now are ignored.
  if (auto existing = Find(key)) return *existing;
  if (width == 0 || height == 0) {
    // Blank glyphs (spaces) take no pixels; they only need to be known.
    return _slots[key] = AtlasSlot{PageCount() - 1, 0, 0, 0, 0};
  }
  // The attempts run from cheapest to most costly. Only the last page can still grow, because a
  // new page opens at full size and only after the previous one has reached it.
  std::optional<AtlasSlot> slot;
  // Newest pages first: older ones are usually full.
  for (int page = PageCount() - 1; page >= 0 && !slot; --page) slot = Pack(page, width, height);
  while (!slot && GrowLastPage()) slot = Pack(PageCount() - 1, width, height);
  if (!slot && PageCount() < _limits.MaxPages) {
    _pages.push_back(MakePage(_limits.MaxPageSize));
    slot = Pack(PageCount() - 1, width, height);
  }
  // By now every page has its maximum size, so an emptied one can take any glyph that passed the
  // size check above.
  if (!slot) slot = Pack(EvictLeastRecentlyUsed(), width, height);
  if (!slot) throw std::logic_error("an emptied atlas page could not take a glyph");
  Blit(*slot, pixels, pitch);
  _pages[slot->Page].LastUse = _clock;
  _slots[key] = *slot;
  return *slot;
}

// Reserves a padded rectangle without touching pixels, or returns nothing if the page has no room.
// With padding 1, a 10 × 14 glyph on an empty page opens a shelf 16 high and sits at (1, 1). An 8
// × 12 glyph then needs 10 × 14; as 14 * 4 >= 16 * 3 it joins that shelf at (13, 1).
std::optional<AtlasSlot> GlyphAtlas::Pack(int pageIndex, int width, int height) {
  Page& page = _pages[pageIndex];
  const int pad = _limits.Padding;
  const int needW = width + 2 * pad;
  const int needH = height + 2 * pad;
  // A shelf takes glyphs up to its height and not much smaller, so rows waste little space.
  for (Shelf& shelf : page.Shelves) {
    if (needH <= shelf.Height && needH * 4 >= shelf.Height * 3 && shelf.NextX + needW <= page.Size) {
      AtlasSlot slot{pageIndex, shelf.NextX + pad, shelf.Y + pad, width, height};
      shelf.NextX += needW;
      // Counts the full shelf height, since the strip above or below a shorter glyph is not used
      // again.
      page.UsedArea += static_cast<std::size_t>(needW) * shelf.Height;
      return slot;
    }
  }
  if (page.NextShelfY + needH > page.Size || needW > page.Size) return std::nullopt;
  page.Shelves.push_back(Shelf{page.NextShelfY, needH, needW});
  page.NextShelfY += needH;
  page.UsedArea += static_cast<std::size_t>(needW) * needH;
  return AtlasSlot{pageIndex, pad, page.Shelves.back().Y + pad, width, height};
}

bool GlyphAtlas::GrowLastPage() {
  Page& page = _pages.back();
  if (page.Size >= _limits.MaxPageSize) return false;
  const int newSize = std::min(page.Size * 2, _limits.MaxPageSize);
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(newSize) * newSize, 0);
  // Rows keep their pixel coordinates, so every slot already handed out stays valid.
  for (int row = 0; row < page.Size; ++row) {
    std::memcpy(&grown[static_cast<std::size_t>(row) * newSize], &page.Pixels[static_cast<std::size_t>(row) * page.Size],
                static_cast<std::size_t>(page.Size));
  }
  page.Pixels = std::move(grown);
  page.Size = newSize;
  // Existing shelves gain room on the right and new ones fit below. The uploader must see the new
  // size even if no glyph is copied.
  page.Dirty = true;
  return true;
}

int GlyphAtlas::EvictLeastRecentlyUsed() {
  const auto oldest = std::min_element(_pages.begin(), _pages.end(),
                                       [](const Page& a, const Page& b) { return a.LastUse < b.LastUse; });
  const int index = static_cast<int>(oldest - _pages.begin());
  // Forgets the page's glyphs, blank ones included, so the next Find misses and they are inserted
  // again.
  std::erase_if(_slots, [index](const auto& entry) { return entry.second.Page == index; });
  const int size = oldest->Size;
  *oldest = MakePage(size);
  ++_evictions;
  return index;
}

// Writes only the glyph's rectangle; the padding around it keeps the zeros from MakePage.
void GlyphAtlas::Blit(const AtlasSlot& slot, const std::uint8_t* pixels, int pitch) {
  Page& page = _pages[slot.Page];
  for (int row = 0; row < slot.Height; ++row) {
    std::memcpy(&page.Pixels[static_cast<std::size_t>(slot.Y + row) * page.Size + slot.X],
                pixels + static_cast<std::ptrdiff_t>(row) * pitch, static_cast<std::size_t>(slot.Width));
  }
  page.Dirty = true;
}

// Reading clears the flag, so a caller that gets true has to upload the page then.
bool GlyphAtlas::TakeDirty(int page) {
  Page& p = _pages.at(page);
  const bool dirty = p.Dirty;
  p.Dirty = false;
  return dirty;
}

double GlyphAtlas::FillRatio() const {
  double used = 0.0;
  double total = 0.0;
  for (const Page& page : _pages) {
    used += static_cast<double>(page.UsedArea);
    total += static_cast<double>(page.Size) * page.Size;
  }
  return total > 0.0 ? used / total : 0.0;
}

}  // namespace engine::render
