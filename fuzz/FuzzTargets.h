#pragma once
// Entry points of the fuzz targets. Each takes one input, feeds it to the game-data code and
// checks what must hold for any input; an expected rejection (a parse or format error) is
// swallowed, a broken property throws FuzzFailure. libFuzzer drives them through FuzzMain.cpp;
// the test suite replays every file of fuzz/corpus/<target>/ through the same function.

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

}  // namespace fuzz
