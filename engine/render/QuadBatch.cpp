/*
 * Collects a frame's textured quads on the CPU and draws them in the order they were added, one GL
 * draw for each run of quads that share their state. Add appends vertices to the open run; a new
 * transform, depth test, scissor or texture makes Flush close it as a Draw record, which issues no
 * GL call. Submit uploads the vertices in one write and sends the records. BeginFrame has to start
 * each frame, since Submit clears the draws and transforms but leaves the vertices.
 */
#include "engine/render/QuadBatch.h"

#include <cstddef>
#include <cstdint>

#include "engine/render/ShaderSources.h"

namespace engine::render {
namespace {

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

QuadBatch::QuadBatch()
    : _program("quad", shaders::QuadVertex, shaders::QuadFragment), _vertexBuffer(GL_ARRAY_BUFFER) {
  glGenVertexArrays(1, &_vertexArray);
  glBindVertexArray(_vertexArray);
  // The attributes are pointed at each draw's vertices when it is sent (Flush).
  for (GLuint location = 0; location <= 3; ++location) glEnableVertexAttribArray(location);
  glGenBuffers(1, &_indexBuffer);
  glBindVertexArray(0);
  _vertices.reserve(4 * 1024);
  _draws.reserve(256);
  _transforms.reserve(16);
  // Sampler uniforms keep their value in the program, so the units are set once here: sprites on
  // 0, glyph pages on 1.
  _program.Use();
  _program.Set("uTexture", 0);
  _program.Set("uGlyphs", 1);
}

QuadBatch::~QuadBatch() {
  glDeleteVertexArrays(1, &_vertexArray);
  glDeleteBuffers(1, &_indexBuffer);
}

void QuadBatch::BeginFrame() {
  _vertexBuffer.BeginFrame();
  _drawCalls = 0;
  _triangles = 0;
  _vertices.clear();
  _firstOpenQuad = 0;
  _draws.clear();
  _transforms.clear();
  _depthTest = false;
  _scissor.reset();
}

void QuadBatch::Begin(const Matrix4& transform) {
  // Quads still open belong to the transform before this one, so they are closed before the push:
  // Flush gives a draw the last transform in the list.
  Flush();
  _transforms.push_back(transform);
}

void QuadBatch::SetDepthTest(bool on) {
  if (on == _depthTest) return;
  Flush();
  _depthTest = on;
}

void QuadBatch::SetScissor(const std::optional<Scissor>& scissor) {
  if (scissor == _scissor) return;
  Flush();
  _scissor = scissor;
}

void QuadBatch::Add(GLuint texture, const std::array<Vector3, 4>& corners, Vector2 uvMin, Vector2 uvMax, Color tint,
                    Kind kind) {
  // Tested before the textures are compared, so an invisible quad does not split a run.
  if (tint.a <= 0.0f) return;
  GLuint& bound = kind == Kind::Glyph ? _glyphPage : _sprite;
  if (texture != bound) {
    // The other unit's texture stays: the next draw may go on using it.
    Flush();
    bound = texture;
  }
  const float which = kind == Kind::Glyph ? 1.0f : 0.0f;
  _vertices.push_back({corners[0], {uvMin.x, uvMin.y}, tint, which});
  _vertices.push_back({corners[1], {uvMax.x, uvMin.y}, tint, which});
  _vertices.push_back({corners[2], {uvMax.x, uvMax.y}, tint, which});
  _vertices.push_back({corners[3], {uvMin.x, uvMax.y}, tint, which});
}

void QuadBatch::EnsureIndices(std::size_t quads) {
  if (quads <= _indexCapacity) return;
  std::size_t capacity = std::max<std::size_t>(_indexCapacity * 2, 1024);
  while (capacity < quads) capacity *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  for (std::uint32_t quad = 0; quad < capacity; ++quad) {
    const std::uint32_t base = quad * 4;
    // Quad 2 has vertices 8 to 11 and gets 8, 9, 10 and 8, 10, 11: two triangles that share the
    // diagonal from corner 0 to corner 2.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The index buffer binding is part of the vertex array, so the array has to be bound first.
  glBindVertexArray(_vertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  _indexCapacity = capacity;
}

void QuadBatch::Flush() {
  const std::size_t quads = _vertices.size() / 4 - _firstOpenQuad;
  if (quads == 0) return;
  if (_transforms.empty()) _transforms.emplace_back(1.0f);
  _draws.push_back({_firstOpenQuad, quads, _sprite, _glyphPage, _transforms.size() - 1, _depthTest, _scissor});
  _firstOpenQuad += quads;
  ++_drawCalls;
  _triangles += static_cast<std::int64_t>(quads) * 2;
}

void QuadBatch::Submit() {
  Flush();
  if (_draws.empty()) return;
  if (_beforeDraw) _beforeDraw();
  // Sized for all the frame's vertices, since a draw's indices count from the frame's first quad,
  // even in a second Submit.
  EnsureIndices(_vertices.size() / 4);
  glBindVertexArray(_vertexArray);
  // One upload for the frame; indices count from the first vertex the attributes point at
  // (OpenGL ES 3.0 has no base vertex), so a draw starts at its first quad's indices.
  PointAttributesAt(_vertexBuffer.Write(_vertices.data(), _vertices.size() * sizeof(Vertex)));
  _program.Use();
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha takes GL_ONE so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where
  // the colour's factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Draw* previous = nullptr;
  for (const Draw& draw : _draws) {
    Send(draw, previous);
    previous = &draw;
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  _draws.clear();
  _transforms.clear();
}

// Needs the vertex buffer bound to GL_ARRAY_BUFFER, as Write leaves it, because each pointer call
// captures that binding.
void QuadBatch::PointAttributesAt(std::size_t offset) {
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offset + offsetof(Vertex, Position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offset + offsetof(Vertex, Uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offset + offsetof(Vertex, Tint)));
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offset + offsetof(Vertex, Kind)));
}

void QuadBatch::Send(const Draw& draw, const Draw* previous) {
  // With no previous draw all the state is sent, as nothing is assumed about what was set before.
  if (previous == nullptr || draw.DepthTest != previous->DepthTest) {
    if (draw.DepthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
  }
  if (previous == nullptr || draw.Clip != previous->Clip) {
    if (draw.Clip) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(draw.Clip->X, draw.Clip->Y, draw.Clip->Width, draw.Clip->Height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  }
  if (previous == nullptr || draw.Transform != previous->Transform) _program.Set("uTransform", _transforms[draw.Transform]);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, draw.GlyphPage);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, draw.Sprite);
  // The offset is in bytes: a draw whose first quad is 6 starts at 6 * 6 * 4 = 144.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.Quads * 6), GL_UNSIGNED_INT,
                 Offset(draw.FirstQuad * 6 * sizeof(std::uint32_t)));
}

}  // namespace engine::render
