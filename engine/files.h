// The player's files: where they live, reading them, and writing them so that a crash or a full disk
// in the middle of a save never leaves a half-written file in place of the last good one.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The outcome of a write. A failed write leaves the old file exactly as it was.
struct WriteResult {
  bool ok = false;
  std::string message;  // why it failed; empty on success
  explicit operator bool() const { return ok; }
  static WriteResult success() { return {true, {}}; }
  static WriteResult failure(std::string why) { return {false, std::move(why)}; }
};

struct FileReadResult {
  enum Status { Ok, Missing, Unreadable };
  Status status = Missing;
  std::string bytes;    // the whole file when Ok
  std::string message;  // why not, otherwise
  bool ok() const { return status == Ok; }
};

// Paths are UTF-8 text everywhere in our code (the game names its files in Chinese); these two turn
// them into and out of the system's own path form.
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& p);

// The folder for saves and settings: $QINGPING_DATA_DIR when set (tests point it at a temporary
// folder), else $XDG_DATA_HOME/qingping-lanxi, else ~/.local/share/qingping-lanxi. Created on demand;
// when it cannot be created the path is still returned and the first write there reports why.
std::filesystem::path user_data_dir();

// A file name the game may use in the data folder: one plain name, never a path. Empty names, ".",
// "..", and names holding '/', '\\' or NUL are refused, so no name can reach outside the folder.
bool is_plain_file_name(std::string_view utf8_name);

// The full path of a named file in the data folder, or nothing when the name is not a plain name.
std::optional<std::filesystem::path> user_data_file(std::string_view utf8_name);

// The most a settings, achievement or new-game file may hold; a larger one reads as damaged.
inline constexpr size_t kSmallFileLimit = size_t{1} << 20;

// Reads a whole regular file of at most `max_bytes`. A path that does not exist (or runs through a
// missing folder) is Missing; a folder, a device, a named pipe (never waited on), a file larger than
// `max_bytes` or an I/O failure is Unreadable.
FileReadResult read_file(const std::filesystem::path& path, size_t max_bytes = kSmallFileLimit);

// Replaces `path` with `bytes` all at once: the bytes go to a fresh temporary file in the same folder,
// are flushed to the disk, and only then is the temporary renamed over the old file. On any failure
// the temporary is removed and the old file is untouched. The folder itself must exist. The new file
// keeps the old one's permissions when they let its owner read and write it, and gets the usual ones
// otherwise (a file the game could not read back is never written again).
WriteResult atomic_write(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporaries that a write killed half-way left in `dir` (those of processes that no
// longer run); returns how many went.
int remove_stale_temporaries(const std::filesystem::path& dir);

}  // namespace eng
