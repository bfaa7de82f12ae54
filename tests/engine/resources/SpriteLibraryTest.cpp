/*
 * Checks that SpriteLibrary turns PNG files into RGBA pixels, keeps what it loaded, and refuses
 * damaged files with a precise message. The SpriteLibraryTest cases go through Load, with a
 * temporary content root and a captured log. The PngChecks cases hand bytes straight to Decode:
 * they build a good 2x1 PNG in memory, damage it in one place and compare the whole error text.
 * The stb macro puts the writer's function bodies into this source file, so no other one linked
 * with it may define the macro.
 */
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
    // Resetting comes before SetRoot, so that nothing it clears can include the root this test
    // needs.
    testing_support::ResetEngineState();
    engine::resources::ContentRoot::SetRoot(content.Path());
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the engine is reset while the
    // content folder and the log capture still exist.
    testing_support::ResetEngineState();
  }
  // A 2x1 PNG: a red pixel, then a half-transparent blue one.
  void WriteTwoPixelPng(const std::filesystem::path& file) {
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
    // The last argument is the row length in bytes, two pixels of four channels each. stb returns
    // 0 on failure.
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
  // With the file gone, the second Load can only answer from what the library kept, and it must
  // give the very same sprite.
  std::filesystem::remove(content / "Sprites/Dot.png");
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Dot"), sprite);
}

TEST_F(SpriteLibraryTest, AMissingOrBrokenFileGivesNoSpriteAndOneLogLine) {
  engine::resources::FileIO::AtomicReplace(content / "Sprites/Broken.png", "not a png");
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Missing"), nullptr);
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Missing"), nullptr);
  EXPECT_EQ(SpriteLibrary::Load("Sprites/Broken"), nullptr);
  // Three failed loads give two warnings: the repeated request for Missing adds none.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sprites/Broken.png"));
}

namespace {

// A real 2x1 PNG's bytes, for copies broken in one place.
std::string TwoPixelPngBytes() {
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
  std::string bytes;
  // The callback is a plain function pointer in stb, so the lambda captures nothing and gets the
  // string through the context argument.
  stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                         &bytes, 2, 1, 4, pixels, 8);
  return bytes;
}

// The position must lie inside the bytes, since operator[] does not check it.
std::string WithByte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// Width and height are big-endian at bytes 16 and 20, inside the header chunk.
std::string WithSize(std::uint32_t width, std::uint32_t height) {
  std::string bytes = TwoPixelPngBytes();
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return bytes;
}

// A chunk of no data inserted straight after the 33 bytes of signature and header.
std::string WithEmptyImageDataFirst() {
  std::string bytes = TwoPixelPngBytes();
  // The twelve bytes are a zero length, the chunk type and a checksum. The count is explicit
  // because the literal starts with NULs and would otherwise give an empty string.
  return bytes.insert(33, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
}

// Name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadPng {
  const char* Name;
  std::string Bytes;
  const char* Message;
};

class PngChecks : public testing::TestWithParam<BadPng> {};

// The header is checked before the decoder sees the buffer: it would allocate for any size a
// file claims, and an empty buffer reached it as a null one.
TEST_P(PngChecks, BytesThatAreNoSpritePngAreRefusedNamingTheFile) {
  try {
    SpriteLibrary::Decode(GetParam().Bytes, "Sprites/Bad");
    FAIL() << "decoded";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), std::string("Sprites/Bad.png: ") + GetParam().Message);
  }
}

// The cuts aim at different checks: 20 bytes end inside the 33 of signature and header, 33 + 16
// keep the data chunk's length and type but not all its data, and dropping 6 leaves half of the
// 12-byte end chunk. HugeHeight would turn negative in a signed 32-bit integer, so its message
// also shows that the size is kept unsigned.
INSTANTIATE_TEST_SUITE_P(
    Files, PngChecks,
    testing::Values(BadPng{"Empty", "", "not a PNG file (no PNG signature and header)"},
                    BadPng{"CutInsideTheHeader", TwoPixelPngBytes().substr(0, 20), "not a PNG file (no PNG signature and header)"},
                    BadPng{"WrongSignature", WithByte(TwoPixelPngBytes(), 1, 'Q'), "not a PNG file (no PNG signature and header)"},
                    BadPng{"FirstChunkNotTheHeader", WithByte(TwoPixelPngBytes(), 12, 'X'),
                           "not a PNG file (the first chunk is not its header)"},
                    BadPng{"NoWidth", WithSize(0, 1), "0x1 pixels is outside the sprite sizes (1 to 4096 a side)"},
                    BadPng{"TooWide", WithSize(4097, 1), "4097x1 pixels is outside the sprite sizes (1 to 4096 a side)"},
                    BadPng{"EmptyImageDataChunk", WithEmptyImageDataFirst(), "empty image data chunk at byte 33"},
                    BadPng{"CutInsideAChunk", TwoPixelPngBytes().substr(0, 33 + 16), "chunk 'IDAT' at byte 33 runs past the end of the file"},
                    BadPng{"CutBeforeTheEndChunk", TwoPixelPngBytes().substr(0, TwoPixelPngBytes().size() - 6),
                           "the file ends before its end chunk"},
                    BadPng{"HugeHeight", WithSize(2, 0x80000000u), "2x2147483648 pixels is outside the sprite sizes (1 to 4096 a side)"}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(PngChecks, TheLargestSideStillDecodes) {
  // One row of MaxSide pixels at four bytes each, the widest image the size check lets through.
  std::vector<unsigned char> pixels(SpriteLibrary::MaxSide * 4, 200);
  std::string bytes;
  stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                         &bytes, static_cast<int>(SpriteLibrary::MaxSide), 1, 4, pixels.data(), static_cast<int>(SpriteLibrary::MaxSide * 4));
  const auto sprite = SpriteLibrary::Decode(bytes, "Sprites/Wide");
  EXPECT_EQ(sprite->Width, static_cast<int>(SpriteLibrary::MaxSide));
  EXPECT_EQ(sprite->Pixels.size(), pixels.size());
}

}  // namespace
