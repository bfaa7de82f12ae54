/*
 * Replaces a file whole: the text goes to a temporary, is flushed to disk and is then renamed over
 * the target. A failure before the rename throws and leaves the target as it was. Writers of one
 * file share its temporary, so they must take turns.
 */
#include "companion/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace companion {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* step) {
  throw std::runtime_error(std::string(file.string()) + ": cannot " + step + ": " + std::strerror(errno));
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryOf(const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

void AtomicFile::Write(const std::filesystem::path& file, std::string_view text) { Write(file, TemporaryOf(file), text); }

void AtomicFile::Write(const std::filesystem::path& file, const std::filesystem::path& temporary, std::string_view text) {
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) Fail(temporary, "create");
  // An older temporary may have been made with another mode.
  ::fchmod(descriptor, 0600);
  std::size_t written = 0;
  while (written < text.size()) {
    // One call may take only part of the text: if 60 of 100 bytes go, the next turn sends the
    // other 40 from offset 60.
    const ssize_t step = ::write(descriptor, text.data() + written, text.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) {
      ::close(descriptor);
      Fail(temporary, "write");
    }
    written += static_cast<std::size_t>(step);
  }
  if (::fsync(descriptor) != 0 || ::close(descriptor) != 0) Fail(temporary, "flush");
  // rename works only within one filesystem, so a temporary named by the caller must be on the
  // target's.
  if (::rename(temporary.c_str(), file.c_str()) != 0) Fail(file, "replace");
}

}  // namespace companion
