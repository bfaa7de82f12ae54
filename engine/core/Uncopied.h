#pragma once
// A member that belongs to one component instance only (a cache, a registration, pools, a
// list of live children): copying the component gives the copy the member's starting value,
// so a component's copy can stay defaulted and still follow its VisitFields declaration.
// A class-type member keeps its own interface (Uncopied<std::vector<int>> is a vector); a
// plain value converts to and from its type.

#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Uncopied : public T {
 public:
  using T::T;
  Uncopied() = default;
  Uncopied(const Uncopied& /*other*/) : T() {}
  Uncopied(Uncopied&&) = default;
  Uncopied& operator=(const Uncopied& other) {
    if (this != &other) T::operator=(T());
    return *this;
  }
  Uncopied& operator=(Uncopied&&) = default;
  using T::operator=;
};

template <class T>
  requires(!std::is_class_v<T>)
class Uncopied<T> {
 public:
  Uncopied() = default;
  Uncopied(T initial) : _value(initial), _initial(initial) {}  // NOLINT: reads as the value
  Uncopied(const Uncopied& other) : _value(other._initial), _initial(other._initial) {}
  Uncopied& operator=(const Uncopied& other) {
    _value = other._initial;
    return *this;
  }
  Uncopied& operator=(T value) {
    _value = value;
    return *this;
  }

  operator T() const { return _value; }
  T operator->() const requires std::is_pointer_v<T> { return _value; }

 private:
  T _value{};
  T _initial{};
};

}  // namespace engine
