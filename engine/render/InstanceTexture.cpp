#include "engine/render/InstanceTexture.h"

#include <algorithm>

namespace engine::render {
namespace {

constexpr int FirstRows = 16;

int RowsFor(std::size_t texels) {
  return static_cast<int>((texels + InstanceTexture::RowTexels - 1) / InstanceTexture::RowTexels);
}

}  // namespace

InstanceTexture::InstanceTexture() {
  glGenTextures(Ring, _textures.data());
  for (GLuint texture : _textures) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Float textures cannot be filtered on OpenGL ES 3.0; texelFetch needs none, but the
    // texture must be complete, so no mipmaps are asked for.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  _texels.reserve(static_cast<std::size_t>(FirstRows) * RowTexels);
}

InstanceTexture::~InstanceTexture() { glDeleteTextures(Ring, _textures.data()); }

void InstanceTexture::BeginFrame() {
  _current = (_current + 1) % Ring;
  _texels.clear();
}

int InstanceTexture::Append(const Vector4* texels, std::size_t count) {
  const auto first = static_cast<int>(_texels.size());
  _texels.insert(_texels.end(), texels, texels + count);
  return first;
}

void InstanceTexture::UploadAndBind(GLenum unit) {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, _textures[_current]);
  if (!_texels.empty()) {
    const int rows = RowsFor(_texels.size());
    MakeRoom(rows);
    // Whole rows go up; the last one's tail is zeros, which no draw reads.
    _texels.resize(static_cast<std::size_t>(rows) * RowTexels);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, RowTexels, rows, GL_RGBA, GL_FLOAT, _texels.data());
  }
  glActiveTexture(GL_TEXTURE0);
}

void InstanceTexture::MakeRoom(int rows) {
  int& have = _rows[_current];
  if (rows <= have) return;
  int size = std::max(have * 2, FirstRows);
  while (size < rows) size *= 2;
  have = size;
  _texels.reserve(static_cast<std::size_t>(size) * RowTexels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, RowTexels, size, 0, GL_RGBA, GL_FLOAT, nullptr);
  ++_storageMade;
}

}  // namespace engine::render
