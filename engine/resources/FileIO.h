#pragma once
// Whole-file reads and writes on the real file system. AtomicReplace is how anything that
// must never be lost (the save) reaches the disk: a reader sees the whole old file or the
// whole new one, never a mix, whatever fails in between.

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
  // over `target` and fsyncs the folder. On failure the temporary file is removed, the target
  // is untouched, and std::runtime_error names the file and the step. Temporary files of the
  // same target left by a process killed mid-write are removed first; a folder in the place
  // of `target` is refused with nothing written.
  static void AtomicReplace(const std::filesystem::path& target, std::string_view text);

  // AtomicReplace that first keeps the current content of `target` (when there is one) in
  // `backup`, itself replaced atomically. Whatever fails, `target` holds the whole old or the
  // whole new text, and `backup` the whole previous backup or the old text of `target`.
  static void AtomicReplaceKeepingBackup(const std::filesystem::path& target, std::string_view text,
                                         const std::filesystem::path& backup);

  // Test hook: called at each step; it may throw to simulate a crash or a full disk.
  static void SetFaultInjector(FaultInjector injector);
};

}  // namespace engine::resources
