#pragma once
// Packs rendered glyph bitmaps into square 8-bit coverage pages for the text renderers. Owned
// by the renderer's text drawing; the GL side uploads the pages whose pixels changed. A full
// page first grows (doubling up to a maximum size), then a new page opens, and once the page
// limit is reached the least recently used page is emptied and reused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine::render {

struct GlyphKey {
  std::uint32_t Face = 0;
  std::uint32_t Glyph = 0;
  std::uint32_t PixelSize = 0;
  bool operator==(const GlyphKey&) const = default;
};

// Where a glyph's bitmap sits: page and pixel rectangle (origin at the page's top-left row).
struct AtlasSlot {
  int Page = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

class GlyphAtlas {
 public:
  struct Limits {
    int InitialPageSize = 256;
    int MaxPageSize = 2048;
    int MaxPages = 4;
    int Padding = 1;  // empty pixels around each glyph so bilinear sampling never bleeds
  };

  explicit GlyphAtlas(Limits limits);
  GlyphAtlas() : GlyphAtlas(Limits{}) {}

  // Starts a new use period; pages used in the current period are emptied last.
  void BeginFrame() { ++_clock; }

  // The glyph's slot if it is in the atlas (and marks its page used), else nothing.
  std::optional<AtlasSlot> Find(const GlyphKey& key);
  // Copies a width × height coverage bitmap (rows `pitch` bytes apart) into the atlas.
  // Throws std::invalid_argument when the glyph could never fit on a page.
  AtlasSlot Insert(const GlyphKey& key, int width, int height, const std::uint8_t* pixels, int pitch);

  int PageCount() const { return static_cast<int>(_pages.size()); }
  int PageSize(int page) const { return _pages.at(page).Size; }
  const std::vector<std::uint8_t>& PagePixels(int page) const { return _pages.at(page).Pixels; }
  // True once after the page's pixels (or size) changed; the uploader calls it every frame.
  bool TakeDirty(int page);
  std::size_t GlyphCount() const { return _slots.size(); }
  // How many times a page was emptied to make room.
  std::uint64_t Evictions() const { return _evictions; }
  // Share of all page pixels covered by glyph rectangles (padding included).
  double FillRatio() const;
  const Limits& GetLimits() const { return _limits; }

 private:
  struct KeyHash {
    std::size_t operator()(const GlyphKey& key) const noexcept;
  };
  struct Shelf {
    int Y = 0;
    int Height = 0;
    int NextX = 0;
  };
  struct Page {
    int Size = 0;
    std::vector<std::uint8_t> Pixels;
    std::vector<Shelf> Shelves;
    int NextShelfY = 0;
    std::uint64_t LastUse = 0;
    std::size_t UsedArea = 0;
    bool Dirty = true;
  };

  std::optional<AtlasSlot> Pack(int pageIndex, int width, int height);
  bool GrowLastPage();
  int EvictLeastRecentlyUsed();
  void Blit(const AtlasSlot& slot, const std::uint8_t* pixels, int pitch);
  Page MakePage(int size) const;

  Limits _limits;
  std::vector<Page> _pages;
  std::unordered_map<GlyphKey, AtlasSlot, KeyHash> _slots;
  std::uint64_t _clock = 1;
  std::uint64_t _evictions = 0;
};

}  // namespace engine::render
