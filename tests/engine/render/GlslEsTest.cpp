// Every program of the renderer compiles as GLSL ES 3.00, the shading language of OpenGL ES 3.0
// (phones, WebGL2), with the reference compiler glslangValidator (Debian's glslang-tools):
// each stage with the header the renderer puts before it on an ES context. A desktop-only
// construct in a shader fails here, not first on a phone.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/render/ShaderSources.h"

namespace engine::render {
namespace {

struct Stage {
  std::string name;
  const char* source;
  const char* extension;  // tells glslangValidator the stage
};

std::vector<Stage> AllStages() {
  std::vector<Stage> stages;
  for (const shaders::ProgramSource& program : shaders::Programs) {
    stages.push_back({std::string(program.Name) + "Vertex", program.Vertex, ".vert"});
    stages.push_back({std::string(program.Name) + "Fragment", program.Fragment, ".frag"});
  }
  return stages;
}

// Runs glslangValidator on the file; its exit status and what it printed.
int Validate(const std::filesystem::path& file, std::string& output) {
  const std::string command = std::string(MORROWHILLDON_GLSLANG_VALIDATOR) + " '" + file.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) output += chunk.data();
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GlslEsTest : public testing::TestWithParam<Stage> {};

TEST_P(GlslEsTest, CompilesAsGlslEs300) {
  ASSERT_TRUE(std::filesystem::exists(MORROWHILLDON_GLSLANG_VALIDATOR))
      << "glslangValidator not found: install glslang-tools (scripts/install-deps)";
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("morrowhilldon-" + std::to_string(::getpid()) + "-" + GetParam().name + GetParam().extension);
  std::ofstream(file) << shaders::EsHeader << GetParam().source;
  std::string output;
  const int status = Validate(file, output);
  std::filesystem::remove(file);
  EXPECT_EQ(status, 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Programs, GlslEsTest, testing::ValuesIn(AllStages()),
                         [](const testing::TestParamInfo<Stage>& param) { return param.param.name; });

// The checker itself refuses what ES lacks, so a pass above means something.
TEST(GlslEsCheck, RefusesADesktopOnlyShader) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("morrowhilldon-" + std::to_string(::getpid()) + "-desktop.frag");
  // No default float precision in an ES fragment shader, and gl_FragColor is gone in 3.00.
  std::ofstream(file) << "#version 300 es\nin vec4 vColor;\nvoid main() { gl_FragColor = vColor; }\n";
  std::string output;
  const int status = Validate(file, output);
  std::filesystem::remove(file);
  EXPECT_NE(status, 0) << output;
}

}  // namespace
}  // namespace engine::render
