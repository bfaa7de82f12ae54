#pragma once
// Whole-file reads and writes on the real file system. AtomicReplace is how anything that
// must never be lost (the save) reaches the disk: a reader sees the whole old file or the
// whole new one, never a mix, whatever fails in between.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::resources {

class FileIO {
 public:
  // The points of AtomicReplace at which a test may make it fail.
  enum class Step { TempOpened, TempWritten, TempSynced, Renamed };
  using FaultInjector = std::function<void(Step, const std::filesystem::path&)>;

  // Throws std::runtime_error naming the file when it cannot be read (a folder included).
  static std::string ReadAllText(const std::filesystem::path& file);
  static bool Exists(const std::filesystem::path& file);

  // Writes `text` to a temporary file in the same folder, flushes and fsyncs it, renames it
  // over `target` and fsyncs the folder. The temporary is made new under a random name
  // (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600), so a file or link planted beside the target
  // is never opened and the result is readable by the owner only. On failure the temporary file is removed, the target
  // is untouched, and std::runtime_error names the file and the step. Temporary files of the
  // same target left by a process killed mid-write are removed first; a folder in the place
  // of `target` is refused with nothing written.
  static void AtomicReplace(const std::filesystem::path& target, std::string_view text);
  // How many AtomicReplace calls this program has begun, so a frame that wrote a file (a save,
  // the played-time record) can be told from a frame of plain play.
  static std::uint64_t ReplacesBegun();

  // Moves an unreadable file (or whatever stands in its place) out of the way, kept for a look:
  // to "<file>.corrupt", or ".corrupt.1", ".corrupt.2" and so on, the first name that is free;
  // an earlier copy is never overwritten. Returns the new path; std::runtime_error naming the
  // file when it cannot be moved.
  static std::filesystem::path SetAside(const std::filesystem::path& file);

  // Creates `folder` and any missing parent, each new one with mode 0700 whatever the umask;
  // folders that exist keep their mode. std::runtime_error naming the folder on failure.
  static void CreatePrivateFolders(const std::filesystem::path& folder);

  // Test hook: called at each step; it may throw to simulate a crash or a full disk.
  static void SetFaultInjector(FaultInjector injector);
};

}  // namespace engine::resources
