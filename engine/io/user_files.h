#pragma once
// Files in the per-user data folder ($XDG_DATA_HOME/corehold, else
// ~/.local/share/corehold). Callers pass paths relative to that folder; a path
// that is absolute or climbs out of it with ".." is refused with a warning, so
// text from a save or a preference can never point the game at other files.
//
// Writes are atomic: the new content goes to a temporary file beside the
// target, is flushed to disk, and only then renamed over the old file. If any
// step fails the old file is left as it was and the call returns false.
// Temporary files left by a write that was cut short (older than a minute)
// are removed by the next write of the same file. A new file's mode follows
// the umask, like any other file the user makes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::user_files {

/// Name of the folder made under the platform's data home.
inline constexpr std::string_view APP_FOLDER_NAME = "corehold";

/// Overrides the data folder (tests, development builds). An empty path goes
/// back to the platform default.
void set_user_data_root(const std::filesystem::path& root);

/// The data folder in use (not created by this call).
std::filesystem::path user_data_root();

/// Creates the data folder if needed; false (with a warning) when it cannot be made.
bool ensure_user_data_root();

/// Absolute path of `relative` inside the data folder, or nothing (with a
/// warning) when the path is empty, absolute or would leave the folder.
std::optional<std::filesystem::path> resolve(std::string_view relative);

/// Whole file as bytes; nothing when missing or unreadable (a missing file is not warned about).
std::optional<std::string> read_file(std::string_view relative);

/// Atomically replaces (or creates) the file; makes parent folders on demand.
bool write_file(std::string_view relative, std::string_view content);

/// True when a regular file exists there.
bool exists(std::string_view relative);

/// Removes a file; true when it is gone afterwards (also when it never existed).
bool remove(std::string_view relative);

/// Names of the entries of a folder in the data folder, sorted; "" lists the
/// data folder itself. A missing folder gives an empty list.
std::vector<std::string> list(std::string_view relative_dir = "");

// Same operations on absolute paths, for callers that already chose a place
// (content files, the development save folder). No containment check here.

/// Whole file as bytes; nothing when missing or unreadable.
std::optional<std::string> read_file_at(const std::filesystem::path& path);

/// Atomic replace as above; the parent folder must exist. With `error` given,
/// a failure is described there instead of logged: the log is not
/// thread-safe, so worker threads pass one and log on the main thread.
bool write_file_at(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);

} // namespace engine::user_files
