#pragma once
// Checks of command-line values that say what is wrong in the option's own terms: a whole
// number within its range (no sign, no blanks, no empty value, no 40 digits that overflow)
// and a decimal within its range.

#include <CLI/CLI.hpp>

#include <cstdint>

namespace app {

CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max);
CLI::Validator DecimalNumber(double min, double max);

}  // namespace app
