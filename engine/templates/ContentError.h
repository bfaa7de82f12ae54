#pragma once
// The error for content that cannot be used: its message names the file and the place
// ("Prefabs/Hero.prefab: object 'Hero/Body': component BoxCollider: field 'size': ...").

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
