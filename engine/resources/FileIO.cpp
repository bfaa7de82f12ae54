#include "engine/resources/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::resources {
namespace {

FileIO::FaultInjector& Injector() {
  static FileIO::FaultInjector injector;
  return injector;
}

void Checkpoint(FileIO::Step step, const std::filesystem::path& target) {
  // Calling an empty std::function would throw, so without a hook this does nothing.
  if (Injector()) Injector()(step, target);
}

// The reason in the message comes from errno as it stands at the time of the call.
[[noreturn]] void Fail(std::string_view what, const std::filesystem::path& file) {
  throw std::runtime_error(fmt::format("{} {}: {}", what, file.string(), std::strerror(errno)));
}

constexpr std::string_view TemporaryMark = ".tmp";
constexpr std::size_t RandomDigits = 16;

// Sixteen hex digits from the system's random source: a temporary's name nobody can guess
// ahead, so nobody can plant a file or a link under it.
std::string RandomSuffix() {
  std::array<unsigned char, RandomDigits / 2> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
#ifdef __EMSCRIPTEN__
    // The browser's C library draws from the page's crypto.getRandomValues through getentropy.
    const ssize_t got = ::getentropy(bytes.data(), bytes.size()) == 0 ? static_cast<ssize_t>(bytes.size()) : -1;
#else
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
#endif
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) throw std::runtime_error(fmt::format("cannot draw a temporary file name: {}", std::strerror(errno)));
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string suffix;
  for (const unsigned char byte : bytes) {
    suffix.push_back(Digits[byte >> 4]);
    suffix.push_back(Digits[byte & 0xF]);
  }
  return suffix;
}

// Closes the descriptor and removes the temporary file unless the replace went through.
class TempFile {
 public:
  // Made new: O_EXCL fails on anything already there, O_NOFOLLOW on a link, whoever planted it.
  explicit TempFile(const std::filesystem::path& target) {
    for (int attempt = 0; attempt < 8 && _fd < 0; ++attempt) {
      _path = std::filesystem::path(target).concat(std::string(TemporaryMark) + RandomSuffix());
      _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (_fd < 0 && errno != EEXIST) break;
    }
    // The destructor does not run for a throwing constructor: nothing of ours is left.
    if (_fd < 0) Fail("cannot create", _path);
  }
  ~TempFile() {
    if (_fd >= 0) ::close(_fd);
    if (!_committed) {
      std::error_code ignored;
      std::filesystem::remove(_path, ignored);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void WriteAll(std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      const ssize_t written = ::write(_fd, data, left);
      if (written < 0) {
        // A signal arrived before any byte was written, so the same range is tried again.
        if (errno == EINTR) continue;
        Fail("cannot write", _path);
      }
      // write may take only part of the text: with 10 bytes left and 4 written, the next round
      // starts 4 further on with 6 left.
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  void SyncAndClose() {
    if (::fsync(_fd) != 0) Fail("cannot flush", _path);
    const int fd = _fd;
    // Cleared before close, so that after a failed close the destructor does not close the same
    // number a second time.
    _fd = -1;
    if (::close(fd) != 0) Fail("cannot close", _path);
  }
  void Commit() { _committed = true; }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
  int _fd = -1;
  bool _committed = false;
};

void SyncFolder(const std::filesystem::path& folder) {
  // A target given as a bare file name has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open folder", folder);
  const int result = ::fsync(fd);
  ::close(fd);
  if (result != 0) Fail("cannot flush folder", folder);
}

std::atomic<std::uint64_t> ReplacesBegunSoFar{0};

// AtomicReplace names its temporary "<target>.tmp" and hex digits; one left by a process that
// was killed mid-write is never renamed, so the next replace of the same target clears it away
// (older versions used the process id: digits only, which the same rule covers).
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + std::string(TemporaryMark);
  std::error_code error;
  std::filesystem::directory_iterator entries(target.parent_path().empty() ? "." : target.parent_path(), error);
  if (error) return;  // the write that follows reports a missing folder itself
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) continue;
    if (name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string::npos) continue;
    std::error_code ignored;
    // A link is removed itself, never what it points at.
    if (entry.is_symlink(ignored) || entry.is_regular_file(ignored)) std::filesystem::remove(entry.path(), ignored);
  }
}

// In a browser the files live in memory until the page copies them to IndexedDB: a file that
// must reach the disk is copied at once (the page's persistFiles, see web/pre.js).
void PersistInBrowser() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.persistFiles) Module.persistFiles();
  });
#endif
}

#ifdef __EMSCRIPTEN__
// The browser's C library has no renameat2; a page has one thread and no other process
// shares its files, so a look before the rename keeps an earlier copy just as well.
int RenameNoReplace(const char* from, const char* to) {
  if (::access(to, F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}
#else
int RenameNoReplace(const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); }
#endif

}  // namespace

std::string FileIO::ReadAllText(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) throw std::runtime_error(fmt::format("cannot read {}: it is a folder", file.string()));
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error(fmt::format("cannot read {}", file.string()));
  std::ostringstream buffer;
  // An empty file sets the fail bit on buffer, not on stream, and so yields an empty string.
  buffer << stream.rdbuf();
  if (stream.bad()) throw std::runtime_error(fmt::format("cannot read {}", file.string()));
  return std::move(buffer).str();
}

// Follows symbolic links; a folder, or a path whose status cannot be read, gives false.
bool FileIO::Exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

std::uint64_t FileIO::ReplacesBegun() { return ReplacesBegunSoFar.load(std::memory_order_relaxed); }

void FileIO::AtomicReplace(const std::filesystem::path& target, std::string_view text) {
  ReplacesBegunSoFar.fetch_add(1, std::memory_order_relaxed);
  const std::filesystem::path folder = target.parent_path();
  std::error_code error;
  if (std::filesystem::is_directory(target, error)) {
    throw std::runtime_error(fmt::format("cannot replace {}: it is a folder", target.string()));
  }
  RemoveStaleTemporaries(target);
  TempFile temp(target);
  Checkpoint(Step::TempOpened, target);
  temp.WriteAll(text);
  Checkpoint(Step::TempWritten, target);
  temp.SyncAndClose();
  Checkpoint(Step::TempSynced, target);
  if (::rename(temp.Path().c_str(), target.c_str()) != 0) Fail("cannot replace", target);
  temp.Commit();
  Checkpoint(Step::Renamed, target);
  SyncFolder(folder);
  PersistInBrowser();
}

std::filesystem::path FileIO::SetAside(const std::filesystem::path& file) {
  constexpr int MostCopies = 1000;
  for (int number = 0; number < MostCopies; ++number) {
    std::filesystem::path aside = file;
    aside += number == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", number);
    // RENAME_NOREPLACE: an earlier copy of that name stays, even one made a moment ago.
    if (RenameNoReplace(file.c_str(), aside.c_str()) == 0) {
      PersistInBrowser();
      return aside;
    }
    if (errno != EEXIST) Fail("cannot set aside", file);
  }
  throw std::runtime_error(fmt::format("cannot set aside {}: {} copies are kept already", file.string(), MostCopies));
}

void FileIO::CreatePrivateFolders(const std::filesystem::path& folder) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) == 0) {
      // The umask may have taken bits away from 0700; the owner needs them all.
      if (::chmod(made.c_str(), 0700) != 0) Fail("cannot make private", made);
      continue;
    }
    // The browser's file system answers EINVAL, not EEXIST, for its root.
    std::error_code isFolder;
    if (errno != EEXIST && !std::filesystem::is_directory(made, isFolder)) Fail("cannot create folder", made);
  }
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw std::runtime_error(fmt::format("cannot create folder {}: not a folder", folder.string()));
  }
}

// An empty function switches the hook off.
void FileIO::SetFaultInjector(FaultInjector injector) { Injector() = std::move(injector); }

}  // namespace engine::resources
