#pragma once
// A test table's case prints as its name: a parameter struct with a Name member shows as that
// name in test listings and failure messages (a Name or, in older tables, a name member), instead of GoogleTest's dump of its bytes
// ("GetParam() = 24-byte object <60-97 ...>"). Every test source includes this file first
// (cmake/Warnings.cmake), before GoogleTest declares its printers, so its printer, which
// looks up PrintTo where this overload lives, finds it and prefers it as the more
// constrained one. A table without a Name member gives its struct a PrintTo of its own.

#include <concepts>
#include <ostream>
#include <string_view>

namespace testing::internal {

template <typename T>
concept NamedByName = requires(const T& value) { std::string_view(value.Name); };
template <typename T>
concept NamedByLowerName = !NamedByName<T> && requires(const T& value) { std::string_view(value.name); };

// A screen size or point of two floats (glm's vectors) prints as its numbers.
template <typename T>
concept PairOfFloats = !NamedByName<T> && !NamedByLowerName<T> && requires(const T& value) {
  { value.x + value.y } -> std::convertible_to<float>;
  T::length();
};

template <NamedByName T>
void PrintTo(const T& value, ::std::ostream* os) {
  *os << value.Name;
}

template <NamedByLowerName T>
void PrintTo(const T& value, ::std::ostream* os) {
  *os << value.name;
}

template <PairOfFloats T>
void PrintTo(const T& value, ::std::ostream* os) {
  *os << value.x << 'x' << value.y;
}

}  // namespace testing::internal
