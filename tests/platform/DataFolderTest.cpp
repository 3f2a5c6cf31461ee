// Where the per-user data folder is, and making it.

#include "platform/services/DataFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using Platform::DataFolder;

// Both variables are passed in, so the real environment plays no part. An empty value counts as
// unset, and without a usable one the result is an empty path. The first variable gets the folder
// name directly; the home folder gets ".local/share" in between.
TEST(DataFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data", "/home/ann", "/data/plenara"},
        {nullptr, "/home/ann", "/home/ann/.local/share/plenara"},
        {"", "/home/ann", "/home/ann/.local/share/plenara"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/plenara"},  // not absolute: ignored
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::ForUser(c.xdg, c.home).string(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolder, EnsureMakesMissingFoldersAndRefusesAFile) {
    TestSupport::TempFolder temp;
    EXPECT_EQ(DataFolder::Ensure(temp / "a" / "b"), "");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_empty(temp / "a" / "b"));  // the write check leaves nothing behind
    // The temporary stream closes at the end of this statement, so a finished file stands where
    // the folder is wanted.
    std::ofstream(temp / "file") << "x";
    EXPECT_NE(DataFolder::Ensure(temp / "file"), "");
}
