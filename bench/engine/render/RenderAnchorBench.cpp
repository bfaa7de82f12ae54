// The renderer against its anchor, side by side in one run (under xvfb-run for llvmpipe): a
// field of boxes, capsules, cylinders and spheres at 1280x720, drawn once by a minimal raw-GL
// program (the same meshes, instances, shaders and pixels: one instanced draw per mesh, its
// instances refilled each frame, nothing else) and once by the game's renderer from
// MeshRenderers in a scene. The renderer's frame time over the anchor's is the figure
// ("renderer / anchor"); both frames are read back once and must match pixel for pixel.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlSpace.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Window.h"

namespace {

using engine::Color;
using engine::Matrix4;
using engine::Vector3;
using engine::render::Primitive;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr float Spacing = 1.1f;
// Both sides use this: RendererField puts the camera object here and RawGlField uploads it as
// uCameraPosition. Moving one without the other would break the pixel match.
const Vector3 CameraPosition(0.0f, 14.0f, -18.0f);
// Only the anchor uploads this value; nothing here passes it to the game's renderer, so the two
// images agree only while the renderer's default stays equal to it.
const Vector3 LightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));  // the renderer's default

// One thing of the field in plain data. Both sides are built from the same list, so they draw the
// same shapes, places and colours.
struct Placed {
  Primitive Mesh;
  Vector3 Position;
  Vector3 Scale;
  Color Tint;
};

// `count` things on a square grid in front of the camera: mostly boxes, as a crowd of fighters is.
std::vector<Placed> Field(int count) {
  std::vector<Placed> field;
  // Rounded up so that side * side holds the whole count: 2000 gives 44.7, so 45 columns, and
  // 20000 gives 142. The last row may be partly filled.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    // Each run of 20 holds 14 boxes, 3 capsules, 2 cylinders and 1 sphere, so a field of 2000 has
    // 1400, 300, 200 and 100 of them.
    const int pick = i % 20;
    const Primitive mesh = pick < 14 ? Primitive::Box : pick < 17 ? Primitive::Capsule : pick < 19 ? Primitive::Cylinder : Primitive::Sphere;
    // Columns are centred on x = 0 while rows start at z = 0 and run away from the camera. With 45
    // columns x goes from -24.75 to 23.65.
    const float x = (static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * Spacing;
    const float z = static_cast<float>(i / side) * Spacing;
    const Vector3 scale = mesh == Primitive::Box ? Vector3(0.6f, 0.9f, 0.4f) : Vector3(0.4f);
    // Red steps through 13 values from 0.3 to 0.9. Since 13 and 20 share no factor, the same shape
    // turns up in different tints.
    field.push_back({mesh, Vector3(x, 0.5f, z), scale, Color(0.3f + 0.05f * static_cast<float>(i % 13), 0.45f, 0.6f, 1.0f)});
  }
  return field;
}

// Scales first and then moves, so the position is not scaled. It has to equal the world matrix the
// scene gives a thing with the same local position and scale, which has no rotation.
Matrix4 ModelOf(const Placed& placed) {
  return glm::scale(glm::translate(Matrix4(1.0f), placed.Position), placed.Scale);
}

// The positive angle about X tips the forward axis +Z to about (0, -0.57, 0.82), which is
// downwards in this space.
engine::Quaternion CameraRotation() {
  // Looking down at the field, 35 degrees below the horizon.
  return glm::angleAxis(glm::radians(35.0f), Vector3(1.0f, 0.0f, 0.0f));
}

// Acts on the current GL context, so the window must exist first. With vsync on, presenting could
// wait for the display and hide the difference between the two sides.
void NoVsync() { SDL_GL_SetSwapInterval(0); }

// Returns tightly packed RGBA, bottom row first. A row is 5120 bytes, a multiple of GL's default
// pack alignment of 4, so there is no padding. The read waits for the drawing before it, so no
// glFinish is needed.
std::vector<unsigned char> ReadFrame() {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(Width) * Height * 4);
  glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The anchor's vertex shader: the renderer's mesh shader as an instanced draw wants it, colour
// and model matrix as per-instance attributes.
constexpr const char* InstancedMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iColor;
layout(location = 3) in mat4 iModel;
uniform mat4 uWorldToClip;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  mat3 axes = mat3(iModel);
  mat3 cofactors = mat3(cross(axes[1], axes[2]), cross(axes[2], axes[0]), cross(axes[0], axes[1]));
  vNormal = cofactors * aNormal * sign(dot(axes[0], cofactors[0]));
  vColor = iColor;
  gl_Position = uWorldToClip * world;
}
)";

// The anchor: the least a program must do to draw the field with one instanced draw per mesh.
class RawGlField {
 public:
  // Needs a current GL context and a camera already in place: the matrix is computed once here,
  // and a later move of the camera would not reach it. The camera itself is kept by reference,
  // because Draw reads its colour and fog every frame.
  RawGlField(const std::vector<Placed>& field, const engine::render::Camera& camera) : _camera(camera) {
    _worldToClip = engine::render::GlSpace::Projection(camera.FieldOfView, static_cast<float>(Width) / Height, camera.NearClip,
                                                       camera.FarClip) *
                   engine::render::GlSpace::View(camera.GetTransform());
    _program = Link(InstancedMeshVertex, engine::render::shaders::MeshFragment);
    for (int kind = 0; kind < engine::render::PrimitiveCount; ++kind) MakeMesh(kind);
    // Grouped by the primitive's value, the same index MakeMesh uses, so that one draw call covers
    // all instances of a shape.
    for (const Placed& placed : field) _instances[static_cast<std::size_t>(placed.Mesh)].push_back({placed.Tint, ModelOf(placed)});
  }
  // Needs the GL context still alive. In the benchmark the anchor is declared after the window and
  // so is destroyed before it.
  ~RawGlField() {
    for (Mesh& mesh : _meshes) {
      glDeleteVertexArrays(1, &mesh.VertexArray);
      const GLuint buffers[] = {mesh.Vertices, mesh.Indices, mesh.Instances};
      glDeleteBuffers(3, buffers);
    }
    glDeleteProgram(_program);
  }
  RawGlField(const RawGlField&) = delete;
  RawGlField& operator=(const RawGlField&) = delete;

  // Sets the state it depends on each time, because the game's renderer draws in the same context
  // between calls and may leave other settings behind. It does not present; the caller does.
  void Draw() {
    const Color sky = _camera.BackgroundColor;
    glViewport(0, 0, Width, Height);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // glClear respects the depth mask, so with depth writes left off the old depth values would
    // survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles count as front faces here. With GL's default winding the culling above
    // would drop the near sides and keep the far ones.
    glFrontFace(GL_CW);
    glUseProgram(_program);
    glUniformMatrix4fv(glGetUniformLocation(_program, "uWorldToClip"), 1, GL_FALSE, &_worldToClip[0][0]);
    glUniform3f(glGetUniformLocation(_program, "uCameraPosition"), CameraPosition.x, CameraPosition.y, CameraPosition.z);
    glUniform3f(glGetUniformLocation(_program, "uFogColor"), sky.r, sky.g, sky.b);
    glUniform2f(glGetUniformLocation(_program, "uFogRange"), _camera.FogStart, _camera.FogEnd);
    glUniform3f(glGetUniformLocation(_program, "uLightDirection"), LightDirection.x, LightDirection.y, LightDirection.z);
    // White light and 0.4 ambient are fixed here, while RendererField adds no light to its scene.
    // A different default in the renderer would show up as differing pixels.
    glUniform3f(glGetUniformLocation(_program, "uLightColor"), 1.0f, 1.0f, 1.0f);
    glUniform3f(glGetUniformLocation(_program, "uAmbient"), 0.4f, 0.4f, 0.4f);
    for (std::size_t kind = 0; kind < _meshes.size(); ++kind) {
      const std::vector<Instance>& instances = _instances[kind];
      // A small field may lack some shapes: the first 14 things are all boxes.
      if (instances.empty()) continue;
      glBindVertexArray(_meshes[kind].VertexArray);
      glBindBuffer(GL_ARRAY_BUFFER, _meshes[kind].Instances);
      // Sent again every frame although the data does not change, so the anchor pays for an upload
      // as a moving crowd would. The size must stay within the 65536 instances reserved in
      // MakeMesh; the largest group here is 14000 boxes.
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data());
      // The index buffer belongs to the bound vertex array, so the null pointer means offset 0 in
      // that buffer.
      glDrawElementsInstanced(GL_TRIANGLES, _meshes[kind].IndexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    }
    // Culling is switched off and the vertex array released so that neither carries over into
    // whatever draws next.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
  }

 private:
  // Copied to the GPU byte for byte. The order of the fields must match the offsets in MakeMesh
  // and locations 2 to 6 in the vertex shader.
  struct Instance {
    Color Tint;
    Matrix4 Model;
  };
  struct Mesh {
    GLuint VertexArray = 0, Vertices = 0, Indices = 0, Instances = 0;
    GLsizei IndexCount = 0;
  };

  // GL joins the two strings in order, so the shared header stands ahead of the stage's own
  // source. The null lengths mean both end at their terminating zero.
  static GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {engine::render::shaders::DesktopHeader, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    return shader;
  }
  static GLuint Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint stages[] = {Compile(GL_VERTEX_SHADER, vertex), Compile(GL_FRAGMENT_SHADER, fragment)};
    for (GLuint stage : stages) glAttachShader(program, stage);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so the destructor needs to delete just the program.
    for (GLuint stage : stages) glDeleteShader(stage);
    return program;
  }
  // With a buffer bound, glVertexAttribPointer takes a byte offset dressed as a pointer.
  static void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

  // Each glVertexAttribPointer call records the array buffer bound at that moment. The mesh
  // attributes must therefore be set while Vertices is bound, and the instance attributes after
  // Instances is bound.
  void MakeMesh(int kind) {
    const auto data = engine::render::PrimitiveMesh::Build(static_cast<Primitive>(kind));
    Mesh& mesh = _meshes[static_cast<std::size_t>(kind)];
    mesh.IndexCount = static_cast<GLsizei>(data.Indices.size());
    glGenVertexArrays(1, &mesh.VertexArray);
    glBindVertexArray(mesh.VertexArray);
    glGenBuffers(1, &mesh.Vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(engine::render::MeshVertex)),
                 data.Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::render::MeshVertex), Offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::render::MeshVertex), Offset(sizeof(Vector3)));
    glGenBuffers(1, &mesh.Indices);
    // This binding is stored in the vertex array, so it has to happen while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint32_t)), data.Indices.data(),
                 GL_STATIC_DRAW);
    // Room for every instance of the field, made once.
    glGenBuffers(1, &mesh.Instances);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Instances);
    // The limit is 65536 instances per shape, not for the whole field. The null data only reserves
    // the space; Draw fills it before use.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Instance) * 65536), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(0));
    // A divisor of 1 moves this attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(2, 1);
    // A mat4 attribute takes four locations, one per column, here 3 to 6. Each column starts one
    // Vector4 after the last, behind the tint.
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(3 + column);
      glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(sizeof(Color) + sizeof(engine::Vector4) * column));
      glVertexAttribDivisor(3 + column, 1);
    }
    glBindVertexArray(0);
  }

  // Borrowed from the game's side, which must outlive the anchor.
  const engine::render::Camera& _camera;
  Matrix4 _worldToClip{1.0f};
  GLuint _program = 0;
  std::array<Mesh, engine::render::PrimitiveCount> _meshes{};
  std::array<std::vector<Instance>, engine::render::PrimitiveCount> _instances;
};

// The game's side: the field as MeshRenderers under a main camera, drawn by the GlRenderer.
class RendererField {
 public:
  explicit RendererField(engine::render::Window& window, const std::vector<Placed>& field)
      : _application(Settings()), _renderer(window, engine::render::RendererSettings{}) {
    engine::Scene& scene = _application.GetScene();
    engine::GameObject& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition(CameraPosition);
    eye.GetTransform().SetRotation(CameraRotation());
    // Keeps its default lens, colour and fog; the anchor reads the same values from this
    // component.
    _camera = &eye.AddComponent<engine::render::Camera>();
    // Left unmoved, so the children's local positions are also their world positions, as ModelOf
    // assumes.
    engine::GameObject& crowd = scene.CreateObject("Field");
    for (const Placed& placed : field) {
      engine::GameObject& thing = crowd.CreateChild("Thing");
      thing.GetTransform().SetLocalPosition(placed.Position);
      thing.GetTransform().SetLocalScale(placed.Scale);
      auto& mesh = thing.AddComponent<engine::render::MeshRenderer>();
      mesh.Mesh = placed.Mesh;
      mesh.MeshColor = placed.Tint;
    }
    _application.RunFrame(1.0f / 60.0f);
  }
  void Draw() { _renderer.Render(_application.GetScene()); }
  const engine::render::GlRenderer& Renderer() const { return _renderer; }
  const engine::render::Camera& Camera() const { return *_camera; }

 private:
  static engine::ApplicationSettings Settings() {
    engine::ApplicationSettings settings;
    settings.Headless = false;
    return settings;
  }
  engine::Application _application;
  engine::render::GlRenderer _renderer;
  engine::render::Camera* _camera = nullptr;
};

double Seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Times `frames` frames of `draw` (present included) and returns the milliseconds of one.
template <class Draw>
double FrameMilliseconds(engine::render::Window& window, int frames, Draw draw) {
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    draw();
    window.Present();
  }
  // GL calls may only queue work. Waiting here brings the drawing itself into the measured time,
  // not just its submission.
  glFinish();
  return 1000.0 * Seconds(std::chrono::steady_clock::now() - start) / frames;
}

// The window comes first because both sides need its GL context, then the game, then the anchor
// that borrows the game's camera. The frames are compared before the timed loop, and every
// iteration times a run of the anchor followed by one of the renderer.
void RendererAgainstRawGlAnchor(benchmark::State& state) {
  std::string why;
  if (!engine::render::Window::DisplayAvailable(why)) {
    state.SkipWithError(("needs a display, run it under xvfb-run: " + why).c_str());
    return;
  }
  engine::render::RegisterComponents();
  engine::render::Window window(engine::render::WindowSettings{Width, Height, false, "anchor"});
  NoVsync();
  const std::vector<Placed> field = Field(static_cast<int>(state.range(0)));
  RendererField game(window, field);
  RawGlField anchor(field, game.Camera());

  // The same pixels, or the comparison means nothing.
  anchor.Draw();
  const std::vector<unsigned char> anchorPixels = ReadFrame();
  window.Present();
  game.Draw();  // presents
  game.Draw();
  const std::vector<unsigned char> gamePixels = ReadFrame();
  window.Present();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < anchorPixels.size(); i += 4) {
    // Compares red, green and blue and skips alpha. A pixel counts once however many of its
    // channels differ.
    if (anchorPixels[i] != gamePixels[i] || anchorPixels[i + 1] != gamePixels[i + 1] || anchorPixels[i + 2] != gamePixels[i + 2]) ++differing;
  }

  // Warm-up: the driver compiles its shader variants for both in the first frames.
  for (int frame = 0; frame < 5; ++frame) {
    anchor.Draw();
    window.Present();
    game.Draw();
  }
  // Alternating runs of each, so a change of machine load hits both alike.
  constexpr int FramesPerRun = 10;
  double anchorMs = 0.0, gameMs = 0.0;
  int runs = 0;
  std::uint64_t anchorAllocations = 0, gameAllocations = 0, gameNewAllocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCounter::Count();
    anchorMs += FrameMilliseconds(window, FramesPerRun, [&anchor] { anchor.Draw(); });
    anchorAllocations += bench::AllocationCounter::Count() - before;
    // The renderer presents its own frames.
    const bench::AllocationCounter allocations;
    // Measured by hand because FrameMilliseconds would present a second time; the closing glFinish
    // and the division by frames are the same.
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < FramesPerRun; ++frame) game.Draw();
    glFinish();
    gameMs += 1000.0 * Seconds(std::chrono::steady_clock::now() - start) / FramesPerRun;
    gameAllocations += allocations.Allocations();
    gameNewAllocations += allocations.NewAllocations();
    ++runs;
  }
  // Allocations are totals over all frames, but each run already adds milliseconds per frame, so
  // times are divided by runs. Three runs of 2 ms sum to 6: 6 / 3 gives 2 ms, and 1000 * 3 / 6
  // gives 500 frames a second.
  const double frames = static_cast<double>(runs) * FramesPerRun;
  state.counters["anchor_ms"] = anchorMs / runs;
  state.counters["renderer_ms"] = gameMs / runs;
  state.counters["renderer / anchor"] = gameMs / anchorMs;
  state.counters["anchor_fps"] = 1000.0 * runs / anchorMs;
  state.counters["renderer_fps"] = 1000.0 * runs / gameMs;
  state.counters["anchor_allocs_per_frame"] = static_cast<double>(anchorAllocations) / frames;
  state.counters["renderer_allocs_per_frame"] = static_cast<double>(gameAllocations) / frames;
  state.counters["renderer_new_allocs_per_frame"] = static_cast<double>(gameNewAllocations) / frames;
  state.counters["instances"] = static_cast<double>(field.size());
  state.counters["renderer_draws"] = game.Renderer().LastDrawCalls();
  state.counters["renderer_triangles"] = static_cast<double>(game.Renderer().LastTriangles());
  state.counters["differing_pixels"] = static_cast<double>(differing);
  if (differing > 0) state.SkipWithError(("the renderer's frame differs from the anchor's in " + std::to_string(differing) + " pixels").c_str());
}
// One iteration is 20 frames, ten from each side, so the reported time mixes both and the
// comparison is in the counters. Real time is used because drawing may run on other threads or the
// GPU, which the main thread's processor time would miss.
BENCHMARK(RendererAgainstRawGlAnchor)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
