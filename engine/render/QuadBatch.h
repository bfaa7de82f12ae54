#pragma once
// Collects textured, tinted quads and draws them in as few calls as the textures allow: each
// draw has one sprite texture and one glyph page bound at once, so images and text interleave
// in one draw; a change of sprite, glyph page, transform, depth test or scissor, or an
// explicit Flush, closes a draw. The draws are kept in order and sent by Submit once a frame:
// the frame's vertices go into the persistent GpuBuffer in one upload (each upload costs the
// driver a transfer of its own), then every draw follows with the state it was recorded
// with. Glyph quads carry page pixels as texture coordinates, so a page that grows during
// the frame is still read right. Used by the UI pass and the world labels; owned by the
// GlRenderer and shared by both. Main thread, context current.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
    Vector2 Uv;  // 0..1 on a sprite, page pixels on a glyph page
    Color Tint;
    float Kind;  // 0 sprite, 1 glyph
  };

  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // A scissor rectangle in window pixels, origin bottom-left.
  struct Scissor {
    GLint X = 0;
    GLint Y = 0;
    GLsizei Width = 0;
    GLsizei Height = 0;
    bool operator==(const Scissor&) const = default;
  };

  // Starts a frame: the vertex buffer moves on to its next region, the draw count restarts.
  void BeginFrame();
  // Starts a run of quads drawn with `transform` (pixels or world to clip).
  void Begin(const Matrix4& transform);
  // Whether the next quads are hidden behind the world's depth (world labels) or not (the UI).
  void SetDepthTest(bool on);
  // Clips the next quads to `scissor`, or not at all.
  void SetScissor(const std::optional<Scissor>& scissor);
  // Corners in order bottom-left, bottom-right, top-right, top-left; uvMin is the texture
  // coordinate of the bottom-left corner.
  void Add(GLuint texture, const std::array<Vector3, 4>& corners, Vector2 uvMin, Vector2 uvMax, Color tint,
           Kind kind = Kind::Sprite);
  // Closes the draw being gathered; the next quad starts another.
  void Flush();
  // Sends the frame's quads and draws them all, in order, blended over what is drawn. Leaves
  // depth writes on and the scissor off.
  void Submit();
  // Called once before the draws are sent (the glyph cache uploads changed pages there).
  void SetBeforeDraw(std::function<void()> beforeDraw) { _beforeDraw = std::move(beforeDraw); }

  // Draws and triangles sent since the frame began (counted when recorded).
  int DrawCalls() const { return _drawCalls; }
  std::int64_t Triangles() const { return _triangles; }

 private:
  struct Draw {
    std::size_t FirstQuad = 0;
    std::size_t Quads = 0;
    GLuint Sprite = 0;
    GLuint GlyphPage = 0;
    std::size_t Transform = 0;  // in _transforms
    bool DepthTest = false;
    std::optional<Scissor> Clip;
  };

  void EnsureIndices(std::size_t quads);
  void PointAttributesAt(std::size_t offset);
  void Send(const Draw& draw, const Draw* previous);

  ShaderProgram _program;
  GLuint _vertexArray = 0;
  GpuBuffer _vertexBuffer;
  GLuint _indexBuffer = 0;
  std::size_t _indexCapacity = 0;  // in quads
  std::vector<Vertex> _vertices;    // the whole frame's
  std::size_t _firstOpenQuad = 0;   // the first quad of the draw being gathered
  std::vector<Draw> _draws;
  std::vector<Matrix4> _transforms;
  GLuint _sprite = 0;
  GLuint _glyphPage = 0;
  bool _depthTest = false;
  std::optional<Scissor> _scissor;
  std::function<void()> _beforeDraw;
  int _drawCalls = 0;
  std::int64_t _triangles = 0;
};

}  // namespace engine::render
