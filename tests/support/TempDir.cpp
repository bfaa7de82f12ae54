/*
 * Makes a folder with a unique name and deletes it with the object.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morrowhilldon-test-XXXXXX").string();
  // mkdtemp writes the real name over the X's, so pattern must be writable.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  _path = pattern;
}

TempDir::~TempDir() {
  // Taking the error code keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace testing_support
