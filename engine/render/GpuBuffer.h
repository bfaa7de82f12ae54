#pragma once
// A GL buffer the renderer makes once and keeps for the run: its storage grows only when it is
// asked to hold more than it has (doubling, so a growing scene re-makes it a few times at
// most) and is otherwise refilled in place with glBufferSubData. Each frame's data goes to the
// next of a few regions in turn (Region), so the driver never has to copy or wait for storage
// that a draw of the previous frames may still read, and never has to allocate new storage.
// Owned by the pass that draws from it; main thread, context current.

#include <epoxy/gl.h>

#include <cstddef>

namespace engine::render {

class GpuBuffer {
 public:
  // Frames whose data stays untouched while a new frame is written.
  static constexpr int Regions = 3;

  explicit GpuBuffer(GLenum target);
  ~GpuBuffer();
  GpuBuffer(const GpuBuffer&) = delete;
  GpuBuffer& operator=(const GpuBuffer&) = delete;

  GLuint Id() const { return _buffer; }
  // Moves on to the next region; call once a frame before the first Write.
  void BeginFrame();
  // Appends `bytes` of `data` to this frame's region (made larger first when it would
  // overflow) and returns the byte offset in the buffer where they now start. Leaves the
  // buffer bound to its target.
  std::size_t Write(const void* data, std::size_t bytes);
  // Bytes one region holds, and how many times the storage has been made.
  std::size_t RegionBytes() const { return _regionBytes; }
  int StorageMade() const { return _storageMade; }

 private:
  void Grow(std::size_t neededRegionBytes);

  GLenum _target;
  GLuint _buffer = 0;
  std::size_t _regionBytes = 0;
  int _region = 0;
  std::size_t _used = 0;  // bytes written to the current region this frame
  int _storageMade = 0;
};

}  // namespace engine::render
