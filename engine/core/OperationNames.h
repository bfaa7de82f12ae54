#pragma once
// Gives every operation name (an animation event, a message channel operation) a small number
// for the run, so calling an operation by name compares numbers instead of strings and
// allocates nothing. Process-wide, main thread only; names are added when clips load and when
// components register operations, never while frames run.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using OperationId = std::uint32_t;

class OperationNames {
 public:
  // The number of `name`, given out on first sight and the same for the whole run.
  static OperationId Intern(std::string_view name);
  static const std::string& Name(OperationId id);
};

}  // namespace engine
