/*
 * Tests the helpers that map preset files to names: stripping and matching each kind's extension,
 * listing a folder's matching files, laying out and creating the folder tree, and choosing where
 * it lives. Whole-setup presets use the Nddt extension under Mode/R9Mode, and hint presets use
 * EQdt under Mode/HintMode.
 */
#include "fakes.h"
#include "presets/preset_folders.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kdsp {
namespace {

namespace fs = std::filesystem;

// Writes a one-byte file; only the file's existence matters.
void touch(const fs::path& file) {
    std::ofstream(file) << "x";
}

// Stripping removes the last dot and what follows only when exactly four characters follow. They
// are counted as characters, not bytes, so four CJK characters are stripped as well.
TEST(PresetFolders, StripOnlyALastDotFollowedByFourCharacters) {
    struct Case {
        const char* file;
        const char* name;
    } cases[] = {
        {"a.b.Nddt", "a.b"},
        {"Party.EQdt", "Party"},
        {".Nddt", ""},
        {"a.Nddt.bak", "a.Nddt.bak"}, // three characters after the last dot
        {"a.Nddt.back", "a.Nddt"},    // any four characters count
        {"noext", "noext"},
        {"模式.Nddt", "模式"},
        {"a.模式模式", "a"}, // characters, not bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripPresetExtension(c.file), c.name) << c.file;
}

// Matching needs a dot before the extension, ignores case and accepts the extension anywhere in
// the name, so x.Nddt.EQdt matches both kinds and aNddt matches neither.
TEST(PresetFolders, PatternIsTheExtensionAnywhereInAnyCase) {
    struct Case {
        const char* file;
        bool wholeSetup, hintEq;
    } cases[] = {
        {"a.Nddt", true, false}, {"a.NDDT", true, false},     {"a.Nddt.bak", true, false},
        {"a.EQdt", false, true}, {"a.eqdt", false, true},     {"aNddt", false, false},
        {"a.txt", false, false}, {"x.Nddt.EQdt", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesPresetPattern(c.file, PresetKind::WholeSetup), c.wholeSetup) << c.file;
        EXPECT_EQ(MatchesPresetPattern(c.file, PresetKind::HintEq), c.hintEq) << c.file;
    }
}

TEST(PresetFolders, ListsMatchingFilesSorted) {
    test::TempFolder temp;
    for (const char* file : {"b.Nddt", "A.Nddt", "a.b.Nddt", "c.EQdt", "x.txt"})
        touch(temp.path() / file);
    // A directory is skipped even when its name matches.
    fs::create_directory(temp.path() / "d.Nddt"); // a folder is no preset

    // This is not plain byte order, where A.Nddt would come first; it agrees with sorting while
    // ignoring case.
    const std::vector<std::string> expected = {"a.b.Nddt", "A.Nddt", "b.Nddt"};
    EXPECT_EQ(ListPresetFiles(temp.path(), PresetKind::WholeSetup), expected);
    EXPECT_EQ(ListPresetFiles(temp.path(), PresetKind::HintEq), std::vector<std::string>{"c.EQdt"});
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(ListPresetFiles(temp.path() / "missing", PresetKind::HintEq).empty());
}

TEST(PresetFolders, ListsAtMostTheRoomOfTheNameTable) {
    test::TempFolder temp;
    // 205 files, more than the list keeps.
    for (int i = 0; i < 205; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.EQdt", i);
        touch(temp.path() / name);
    }
    const auto files = ListPresetFiles(temp.path(), PresetKind::HintEq);
    // The first files in sorted order are kept: with p200 last, MaxListedPresets is 201 here.
    ASSERT_EQ(files.size(), MaxListedPresets);
    EXPECT_EQ(files.front(), "p000.EQdt");
    EXPECT_EQ(files.back(), "p200.EQdt");
}

TEST(PresetFolders, PreparesTheModeFolderAndBothKindFolders) {
    test::TempFolder temp;
    const PresetFolders folders = PresetFoldersUnder(temp.path());
    EXPECT_EQ(folders.of(PresetKind::WholeSetup), temp.path() / "Mode" / "R9Mode");
    EXPECT_EQ(folders.of(PresetKind::HintEq), temp.path() / "Mode" / "HintMode");
    PreparePresetFolders(folders);
    EXPECT_TRUE(fs::is_directory(folders.wholeSetup));
    EXPECT_TRUE(fs::is_directory(folders.hintEq));

    // A file in the way is not an error worth stopping for.
    touch(temp.path() / "blocked");
    // With a file where the Mode folder should be, preparing the folders must not throw.
    EXPECT_NO_THROW(PreparePresetFolders(PresetFoldersUnder(temp.path() / "blocked")));
}

TEST(PresetFolders, BaseIsBesideTheExecutableOnlyWhenWritable) {
    const fs::path beside = "/opt/kdsp/bin";
    const fs::path data = "/home/user/.local/share/kdsp";
    fs::path asked;
    // Returns a probe that records the folder it was asked about and gives the chosen answer.
    auto writable = [&](bool answer) {
        return [&asked, answer](const fs::path& folder) {
            asked = folder;
            return answer;
        };
    };
    EXPECT_EQ(ChoosePresetBase(beside, data, writable(true)), beside);
    // Only the folder beside the executable is probed.
    EXPECT_EQ(asked, beside);
    EXPECT_EQ(ChoosePresetBase(beside, data, writable(false)), data);
}

TEST(PresetFolders, PresetPathAppendsTheExtensionToTheUtf8Name) {
    const PresetFolders folders = PresetFoldersUnder("base");
    EXPECT_EQ(Utf8FromPath(PresetPath(folders, PresetKind::HintEq, "模式.1").filename()),
              "模式.1.EQdt");
    // An empty name gives a file named only by its extension.
    EXPECT_EQ(PresetPath(folders, PresetKind::WholeSetup, "").filename(), ".Nddt");
}

} // namespace
} // namespace kdsp
