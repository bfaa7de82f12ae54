#pragma once
// Entry points of the fuzz targets. Each takes one input, feeds it to one reader of outside
// input and checks what must hold for any input; an expected rejection (a parse or format
// error) is swallowed, a broken property throws FuzzFailure. libFuzzer drives them through
// FuzzMain.cpp; the test suite replays every file of fuzz/corpus/<target>/ through the same
// function.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace fuzz {

class FuzzFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A table text: lines, rows, fields and every error path of the reader.
int FuzzCsvReader(const std::uint8_t* data, std::size_t size);
// A document text: load, write back, load again; the texts must agree.
int FuzzJsonDocument(const std::uint8_t* data, std::size_t size);
// A saved game's node text: read, write, read again; the records and texts must agree.
int FuzzGameData(const std::uint8_t* data, std::size_t size);
// A template or scene text, read as both: what reads writes back to a text that reads the same.
int FuzzTemplateFile(const std::uint8_t* data, std::size_t size);
// A map file: every node accepted has a key and a rotation that can be normalised.
int FuzzMapFile(const std::uint8_t* data, std::size_t size);
// An input recording: the frames read write back to lines that read as the same frames.
int FuzzInputRecording(const std::uint8_t* data, std::size_t size);
// An animator controller (any clip path names one small clip): parameters are found by name.
int FuzzAnimatorController(const std::uint8_t* data, std::size_t size);
// An animation clip: keys and events lie inside the clip and every sample is finite.
int FuzzAnimationClip(const std::uint8_t* data, std::size_t size);
// PNG bytes: a decoded sprite has a size within the limits and all of its pixels.
int FuzzPng(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
