#pragma once
// Collects textured, tinted quads and draws them in as few calls as the textures allow: each
// draw has one sprite texture and one glyph page bound at once, so images and text interleave
// in one draw; a change of sprite or of glyph page, or an explicit Flush, sends what was
// gathered. Used by the UI pass and the
// world labels; owned by the GlRenderer and shared by both. The vertices of a frame go into
// one persistent GpuBuffer, one draw's after another. Main thread, context current.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

class QuadBatch {
 public:
  // What a quad's texture is: a sprite (RGBA) or a page of the glyph cache.
  enum class Kind { Sprite, Glyph };

  struct Vertex {
    Vector3 Position;
    Vector2 Uv;
    Color Tint;
    float Kind;  // 0 sprite, 1 glyph
  };

  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts a frame: the vertex buffer moves on to its next region, the draw count restarts.
  void BeginFrame();
  // Starts a run of quads drawn with `transform` (pixels or world to clip).
  void Begin(const Matrix4& transform);
  // Corners in order bottom-left, bottom-right, top-right, top-left; uvMin is the texture
  // coordinate of the bottom-left corner.
  void Add(GLuint texture, const std::array<Vector3, 4>& corners, Vector2 uvMin, Vector2 uvMax, Color tint,
           Kind kind = Kind::Sprite);
  void Flush();
  // Called right before every draw (the glyph cache uploads changed pages there).
  void SetBeforeDraw(std::function<void()> beforeDraw) { _beforeDraw = std::move(beforeDraw); }

  // Draws and triangles sent since the frame began.
  int DrawCalls() const { return _drawCalls; }
  std::int64_t Triangles() const { return _triangles; }

 private:
  void EnsureIndices(std::size_t quads);

  ShaderProgram _program;
  GLuint _vertexArray = 0;
  GpuBuffer _vertexBuffer;
  GLuint _indexBuffer = 0;
  std::size_t _indexCapacity = 0;  // in quads
  std::vector<Vertex> _vertices;
  GLuint _sprite = 0;
  GLuint _glyphPage = 0;
  std::function<void()> _beforeDraw;
  int _drawCalls = 0;
  std::int64_t _triangles = 0;
};

}  // namespace engine::render
