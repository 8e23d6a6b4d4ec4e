/*
 * Tests WriteFileAtomically and ReadPresetFile against real files under a fresh temporary folder.
 * A result that tests false means success; a failure compares equal to an std::errc. Each write
 * case gets its own subfolder, so leftovers of one case cannot show up in another's listing.
 */
#include "fakes.h"
#include "file_contents.h"
#include "presets/atomic_file.h"
#include "presets/preset_file_io.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace kdsp {
namespace {

namespace fs = std::filesystem;

// Each test gets its own TempFolder, removed when the test ends.
class AtomicFileTest : public ::testing::Test {
protected:
    test::TempFolder temp;
};

// Whatever lies beside the target, the new content lands under the target's
// name and nothing else is left behind.
TEST_F(AtomicFileTest, ReplacesTheTargetWhateverLiesBesideIt) {
    // planted names get the content "old" before the write. The last case's name is 255 characters
    // long.
    const struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> planted;
    } cases[] = {
        {"a new file", "new.toml", {}},
        {"an old file", "old.toml", {"old.toml"}},
        {"stale temporaries of earlier runs", "s.toml", {"s.toml.kdsp-tmp", ".kdsp-0.tmp"}},
        {"a name as long as the system takes", std::string(250, 'n') + ".toml", {}},
    };
    for (const Case& c : cases) {
        const fs::path folder = temp.path() / c.name;
        fs::create_directories(folder);
        for (const std::string& planted : c.planted)
            writeFile(folder / planted, "old");
        // False here means the write succeeded.
        EXPECT_FALSE(WriteFileAtomically(folder / c.file, "new")) << c.name;
        EXPECT_EQ(contentOf(folder / c.file), "new") << c.name;
        std::vector<std::string> expected = c.planted;
        expected.push_back(c.file);
        std::ranges::sort(expected);
        // Sorted and deduplicated because a planted name can also be the target: {"old.toml"} plus
        // "old.toml" must list once. The stale temporaries must still be present afterwards.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(entriesOf(folder), expected) << c.name;
    }
}

#ifndef _WIN32
// A file set to owner read and write only (0600) keeps exactly those bits after replacement;
// masking with perms::all drops the other status bits.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
    const fs::path file = temp.path() / "private.Nddt";
    writeFile(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}
#endif

TEST_F(AtomicFileTest, AFailureSaysWhyAndLeavesTheOldFile) {
    const fs::path folder = temp.path() / "folder";
    fs::create_directories(folder / "taken");
    writeFile(folder / "kept", "old");

    EXPECT_EQ(WriteFileAtomically(temp.path() / "missing" / "x", "new"),
              std::errc::no_such_file_or_directory);
    // A folder under the target's name stays; so does every other file.
    EXPECT_TRUE(WriteFileAtomically(folder / "taken", "new"));
    EXPECT_TRUE(fs::is_directory(folder / "taken"));
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"kept", "taken"}));
}

// Opening a folder reports CannotOpen with is_a_directory, while a missing file reports
// no_such_file_or_directory.
TEST_F(AtomicFileTest, AFolderIsNotAPresetFile) {
    const PresetReadResult read = ReadPresetFile(temp.path(), PresetKind::WholeSetup);
    EXPECT_EQ(read.status, PresetStatus::CannotOpen);
    EXPECT_EQ(read.readError, std::errc::is_a_directory);
    EXPECT_EQ(ReadPresetFile(temp.path() / "none.Nddt", PresetKind::WholeSetup).readError,
              std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace kdsp
