#pragma once
// Where the readable game data lives. Every content reader asks here, so the
// program can point them all at one folder it found at start; tests keep the
// build-time default (the checkout's content/).

#include <filesystem>
#include <string>

namespace engine {

class ContentFolder {
public:
    /// The content folder in use: the build-time default until set().
    static const std::filesystem::path& path();
    /// The same as text, for readers that join paths by hand.
    static std::string text();
    /// Points every later content read at `folder`.
    static void set(std::filesystem::path folder);

    /// The first `<dir>/content` holding `marker` (a file or folder inside it), for
    /// `dir` = `start` and each folder above it; empty when there is none. Lets a
    /// program find content/ beside it or, in a build folder, in the checkout.
    static std::filesystem::path find_upwards(const std::filesystem::path& start, const std::filesystem::path& marker);
    /// Whether `folder` is a folder holding `marker`.
    static bool holds(const std::filesystem::path& folder, const std::filesystem::path& marker);
};

} // namespace engine
