#pragma once
// Sources of the renderer's programs, written in the part of GLSL that GLSL 3.30 and GLSL ES
// 3.00 share, so the same text runs on desktop OpenGL and on OpenGL ES 3.0 (phones, WebGL2).
// Each is compiled after the header of the context's dialect (ShaderProgram picks it); a test
// compiles every one as GLSL ES 3.00 with glslangValidator. The fog term is shared so meshes,
// shadows and world labels fade into the sky alike.

#include <array>

namespace engine::render::shaders {

inline constexpr const char* DesktopHeader = "#version 330 core\n";
// ES fragment shaders have no default float precision; vertex shaders default to high.
inline constexpr const char* EsHeader = "#version 300 es\nprecision highp float;\n";

#define MORROWHILLDON_FOG_GLSL                                                          \
  "uniform vec3 uCameraPosition;\n"                                                     \
  "uniform vec3 uFogColor;\n"                                                           \
  "uniform vec2 uFogRange;\n"                                                           \
  "float FogAmount(vec3 world) {\n"                                                     \
  "  if (uFogRange.y <= uFogRange.x) return 0.0;\n"                                     \
  "  return clamp((distance(world, uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n" \
  "}\n"

// A vertex of a mesh's copies (MeshCopies) finds its instance's data in the instance texture:
// instance `copy` of a draw starts uFirstTexel + copy * (texels per instance) texels in, rows
// of InstanceTexture::RowTexels (1024) texels.
#define MORROWHILLDON_INSTANCE_GLSL                                                     \
  "layout(location = 2) in float aCopy;\n"                                              \
  "uniform highp sampler2D uInstances;\n"                                               \
  "uniform int uFirstTexel;\n"                                                          \
  "vec4 InstanceTexel(int texel) {\n"                                                   \
  "  return texelFetch(uInstances, ivec2(texel % 1024, texel / 1024), 0);\n"            \
  "}\n"                                                                                 \
  "int FirstTexelOf(int texelsPerInstance) {\n"                                         \
  "  return uFirstTexel + int(aCopy) * texelsPerInstance;\n"                            \
  "}\n"

// Per instance: the model matrix's four columns, whose last row (always 0, 0, 0, 1) holds the
// colour instead.
inline constexpr const char* MeshVertex = MORROWHILLDON_INSTANCE_GLSL R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uWorldToClip;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  int first = FirstTexelOf(4);
  vec4 column0 = InstanceTexel(first);
  vec4 column1 = InstanceTexel(first + 1);
  vec4 column2 = InstanceTexel(first + 2);
  vec4 column3 = InstanceTexel(first + 3);
  vec4 iColor = vec4(column0.w, column1.w, column2.w, column3.w);
  mat4 iModel = mat4(vec4(column0.xyz, 0.0), vec4(column1.xyz, 0.0), vec4(column2.xyz, 0.0), vec4(column3.xyz, 1.0));
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The normal matrix, inverse(M) transposed, is M's cofactor matrix over det(M); the fragment
  // shader normalises, so the cofactors times det's sign give the same direction without an
  // inverse per vertex.
  mat3 axes = mat3(iModel);
  mat3 cofactors = mat3(cross(axes[1], axes[2]), cross(axes[2], axes[0]), cross(axes[0], axes[1]));
  vNormal = cofactors * aNormal * sign(dot(axes[0], cofactors[0]));
  vColor = iColor;
  gl_Position = uWorldToClip * world;
}
)";

inline constexpr const char* MeshFragment = MORROWHILLDON_FOG_GLSL R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 normal = normalize(vNormal);
  float diffuse = max(dot(normal, -uLightDirection), 0.0);
  vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(mix(lit, uFogColor, FogAmount(vWorld)), vColor.a);
}
)";

// Per disc: its centre and radius, then its strength. The square's corners are x, y at ±1.
inline constexpr const char* ShadowVertex = MORROWHILLDON_INSTANCE_GLSL R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uWorldToClip;
out vec2 vCorner;
out float vStrength;
out vec3 vWorld;
void main() {
  int first = FirstTexelOf(2);
  vec4 iPlace = InstanceTexel(first);
  float iStrength = InstanceTexel(first + 1).x;
  vec2 aCorner = aPosition.xy;
  vec3 world = iPlace.xyz + vec3(aCorner.x * iPlace.w, 0.0, aCorner.y * iPlace.w);
  vCorner = aCorner;
  vStrength = iStrength;
  vWorld = world;
  gl_Position = uWorldToClip * vec4(world, 1.0);
}
)";

inline constexpr const char* ShadowFragment = MORROWHILLDON_FOG_GLSL R"(
in vec2 vCorner;
in float vStrength;
in vec3 vWorld;
out vec4 fragColor;
void main() {
  float softness = 1.0 - smoothstep(0.3, 1.0, length(vCorner));
  fragColor = vec4(0.0, 0.0, 0.0, vStrength * softness * (1.0 - FogAmount(vWorld)));
}
)";

// Images, UI text and world labels: textured, tinted quads. A quad reads its sprite (unit 0)
// or the glyph page (unit 1) as its kind says, so images and text share one draw. Glyph pages
// are single-channel textures swizzled to (1, 1, 1, coverage); a glyph's coordinates are page
// pixels, divided here by the page's size. The textures have no mipmaps, so sampling in a
// branch is well defined.
inline constexpr const char* QuadVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* QuadFragment = R"(in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  if (vKind < 0.5) fragColor = vColor * texture(uTexture, vUv);
  else fragColor = vColor * texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0)));
  if (fragColor.a <= 0.002) discard;
}
)";

#undef MORROWHILLDON_FOG_GLSL
#undef MORROWHILLDON_INSTANCE_GLSL

struct ProgramSource {
  const char* Name;
  const char* Vertex;
  const char* Fragment;
};

// Every program the renderer compiles.
inline constexpr std::array<ProgramSource, 3> Programs = {{
    {"mesh", MeshVertex, MeshFragment},
    {"shadow", ShadowVertex, ShadowFragment},
    {"quad", QuadVertex, QuadFragment},
}};

}  // namespace engine::render::shaders
