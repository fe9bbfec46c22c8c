/*
 * Keeps one process-wide content folder and searches the disk for a suitable one. The getters and
 * the setter all go through the same function-local static, so a reference taken from path() shows
 * the new folder after a later set(), while text() gives a copy. The search does not store its
 * result; a caller has to hand it to set().
 */
#include "engine/io/content_folder.h"

#include <system_error>
#include <utility>

namespace engine {

namespace {

std::filesystem::path& current() {
    static std::filesystem::path folder = COREHOLD_CONTENT_DIR;
    return folder;
}

} // namespace

const std::filesystem::path& ContentFolder::path() { return current(); }

std::string ContentFolder::text() { return current().string(); }

void ContentFolder::set(std::filesystem::path folder) { current() = std::move(folder); }

bool ContentFolder::holds(const std::filesystem::path& folder, const std::filesystem::path& marker) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) && std::filesystem::exists(folder / marker, ec);
}

std::filesystem::path ContentFolder::find_upwards(const std::filesystem::path& start,
                                                  const std::filesystem::path& marker) {
    if (start.empty()) return {};
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(std::filesystem::absolute(start, ec), ec);
    if (ec) dir = start;
    while (true) {
        std::filesystem::path candidate = dir / "content";
        if (holds(candidate, marker)) return candidate;
        std::filesystem::path parent = dir.parent_path();
        // The root folder is its own parent, so this ends the climb; a relative `dir` runs out
        // into an empty path instead.
        if (parent.empty() || parent == dir) return {};
        dir = std::move(parent);
    }
}

} // namespace engine
