#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/ContentRoot.h"
#include "engine/resources/FileIO.h"
#include "engine/resources/SpriteLibrary.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ResetEngineState.h"

using engine::resources::SpriteLibrary;

namespace {

class SpriteLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(content / "Sprites");
    testing_support::ResetEngineState();
    engine::resources::ContentRoot::SetRoot(content.Path());
  }
  void TearDown() override {
    testing_support::ResetEngineState();
  }
  // A 2x1 PNG: a red pixel, then a half-transparent blue one.
  void WriteTwoPixelPng(const std::filesystem::path& file) {
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 1, 4, pixels, 8), 0);
  }

  testing_support::TempDir content;
  testing_support::LogCapture log;
};

}  // namespace

TEST_F(SpriteLibraryTest, APngDecodesToRgbaPixelsAndIsLoadedOnce) {
  WriteTwoPixelPng(content / "Sprites/Dot.png");
  auto sprite = SpriteLibrary::Load("Sprites/Dot");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Width, 2);
  EXPECT_EQ(sprite->Height, 1);
  EXPECT_EQ(sprite->Pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  std::filesystem::remove(content / "Sprites/Dot.png");
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Dot"), sprite);
}

TEST_F(SpriteLibraryTest, AMissingOrBrokenFileGivesNoSpriteAndOneLogLine) {
  engine::resources::FileIO::AtomicReplace(content / "Sprites/Broken.png", "not a png");
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Missing"), nullptr);
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Missing"), nullptr);
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Broken"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sprites/Broken.png"));
}
