#include "engine/render/GpuBuffer.h"

#include <algorithm>

namespace engine::render {
namespace {

constexpr std::size_t FirstRegionBytes = 64 * 1024;
// Offsets stay multiples of this, as attribute pointers of any vertex layout want.
constexpr std::size_t OffsetAlignment = 64;

std::size_t AlignUp(std::size_t bytes) { return (bytes + OffsetAlignment - 1) / OffsetAlignment * OffsetAlignment; }

}  // namespace

GpuBuffer::GpuBuffer(GLenum target) : _target(target) { glGenBuffers(1, &_buffer); }

GpuBuffer::~GpuBuffer() { glDeleteBuffers(1, &_buffer); }

void GpuBuffer::BeginFrame() {
  _region = (_region + 1) % Regions;
  _used = 0;
}

std::size_t GpuBuffer::Write(const void* data, std::size_t bytes) {
  // Draws already issued keep reading the storage they were issued with, so growing in the
  // middle of a frame is safe; the new storage starts empty.
  if (AlignUp(_used) + bytes > _regionBytes) Grow(bytes);
  const std::size_t offset = static_cast<std::size_t>(_region) * _regionBytes + AlignUp(_used);
  glBindBuffer(_target, _buffer);
  glBufferSubData(_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  _used = AlignUp(_used) + bytes;
  return offset;
}

void GpuBuffer::Grow(std::size_t neededRegionBytes) {
  std::size_t size = std::max(_regionBytes * 2, FirstRegionBytes);
  while (size < neededRegionBytes) size *= 2;
  _regionBytes = size;
  glBindBuffer(_target, _buffer);
  glBufferData(_target, static_cast<GLsizeiptr>(_regionBytes * Regions), nullptr, GL_DYNAMIC_DRAW);
  ++_storageMade;
  _used = 0;
}

}  // namespace engine::render
