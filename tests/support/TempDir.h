#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it when
// the object goes away.

#include <filesystem>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return _path / child; }

 private:
  std::filesystem::path _path;
};

}  // namespace testing_support
