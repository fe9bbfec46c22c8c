#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/content_folder.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

} // namespace

// The program looks for content/ beside itself, then in each folder above (a
// build folder inside the checkout); only a folder holding the marker counts.
TEST(ContentFolder, FoundBesideTheProgramOrAboveIt) {
    test_support::TempDir root;
    const fs::path marker = "upgrades/catalogue.txt";
    const fs::path program = root.path() / "checkout" / "build" / "release";
    fs::create_directories(program);
    EXPECT_TRUE(engine::ContentFolder::find_upwards(program, marker).empty());

    // A folder named content without the marker is somebody else's.
    fs::create_directories(root.path() / "checkout" / "build" / "content");
    touch(root.path() / "checkout" / "content" / marker);
    EXPECT_EQ(engine::ContentFolder::find_upwards(program, marker),
              fs::weakly_canonical(root.path() / "checkout" / "content"));

    // One beside the program wins over the checkout's.
    touch(program / "content" / marker);
    EXPECT_EQ(engine::ContentFolder::find_upwards(program, marker), fs::weakly_canonical(program / "content"));

    EXPECT_TRUE(engine::ContentFolder::find_upwards({}, marker).empty());
    EXPECT_FALSE(engine::ContentFolder::holds(root.path() / "nowhere", marker));
}
