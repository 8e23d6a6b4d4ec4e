/*
 * Exercises PresetFiles, which saves the parameter store into per-kind preset files, lists them,
 * loads them back after a confirmation and deletes them. It talks to the user through a prompter
 * and to the device through a link. The fixture builds a temporary folder tree, a startup store, a
 * prompter whose answers are queued in advance and a link that records what it is sent.
 * PresetFiles acts on these same objects, so a test can reset the store, prompter or link in place
 * and then observe what save, load and remove did to them.
 */
#include "fakes.h"
#include "file_contents.h"
#include "presets/line_cipher.h"
#include "presets/preset_file_io.h"
#include "presets/preset_files.h"
#include "presets/preset_format.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace kdsp {
namespace {

namespace fs = std::filesystem;

class PresetFilesTest : public ::testing::Test {
protected:
    // Creates the preset folders before any test runs; one test removes them again to make a save
    // fail.
    PresetFilesTest() { files.prepare(); }

    // Gives the file a preset of this kind and name would have: the name with the kind's
    // extension, inside that kind's folder.
    fs::path pathOf(PresetKind kind, const std::string& name) const {
        return PresetPath(files.folders(), kind, name);
    }

    test::TempFolder temp;
    ParameterStore store = StartupStore();
    test::ScriptedPrompter prompter;
    test::RecordingLink link;
    // Declared after the objects it is handed, so member order guarantees they are built before
    // it.
    PresetFiles files{PresetFoldersUnder(temp.path()), store, prompter, link};
};

TEST_F(PresetFilesTest, SaveWritesTheStoreAndRefreshesTheList) {
    // Page 22 is a hint page, so this change ends up in the hint file.
    store.setValue(22, 4, 77);
    EXPECT_EQ(files.save(PresetKind::HintEq, "a.b", Language::English), SaveOutcome::Saved);

    // The saved bytes equal the encoder's output for the same store, so save writes nothing beyond
    // the encoded file.
    EXPECT_EQ(contentOf(pathOf(PresetKind::HintEq, "a.b")),
              EncodePresetFile(PresetKind::HintEq, store));
    EXPECT_EQ(files.names(PresetKind::HintEq), std::vector<std::string>{"a.b"});
    EXPECT_TRUE(files.names(PresetKind::WholeSetup).empty());
    // nothing asked for a new name, and no temporary file left beside it
    EXPECT_TRUE(prompter.questions.empty());
    // The folder holds only the finished file with its EQdt extension, so nothing written along
    // the way remains.
    EXPECT_EQ(entriesOf(files.folders().hintEq), std::vector<std::string>{"a.b.EQdt"});
}

// Each case writes a file, refreshes the list so its name is listed, then saves over it. The
// wording of the prompt follows the language, and only a yes answer replaces the old content.
TEST_F(PresetFilesTest, SaveOverAListedNameAsksFirst) {
    struct Case {
        Language language;
        bool answer;
        const char* caption;
        const char* question;
    } cases[] = {
        {Language::Chinese, false, "*系统提示*", "文件已存在,覆盖它吗?"},
        {Language::English, false, "*Confirm*", "File already exists, overwrite it right?"},
        {Language::English, true, "*Confirm*", "File already exists, overwrite it right?"},
    };
    for (const auto& c : cases) {
        const fs::path file = pathOf(PresetKind::WholeSetup, "Party");
        writeFile(file, "old");
        // Refreshing is what makes the name count as listed; without it, save overwrites without
        // asking, as the next test shows.
        files.refresh(PresetKind::WholeSetup);
        prompter.questions.clear();
        // Queues one answer for the single question save is expected to ask.
        prompter.answers = {c.answer};

        EXPECT_EQ(files.save(PresetKind::WholeSetup, "Party", c.language),
                  c.answer ? SaveOutcome::Saved : SaveOutcome::Cancelled);
        ASSERT_EQ(prompter.questions.size(), 1u);
        EXPECT_EQ(prompter.questions[0].caption, c.caption);
        EXPECT_EQ(prompter.questions[0].text, c.question);
        EXPECT_EQ(prompter.questions[0].buttons, QuestionButtons::OkCancel);
        // The old content survives exactly when the answer was no.
        EXPECT_EQ(contentOf(file) == "old", !c.answer);
    }
}

// Only the list as last refreshed decides whether to ask, so a file that appeared since then is
// replaced silently.
TEST_F(PresetFilesTest, AFileMadeSinceTheLastListingIsOverwrittenWithoutAsking) {
    writeFile(pathOf(PresetKind::HintEq, "late"), "old");
    EXPECT_EQ(files.save(PresetKind::HintEq, "late", Language::English), SaveOutcome::Saved);
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(PresetFilesTest, EmptyOrUnsafeNamesWriteNothing) {
    // An empty name returns NothingToSave and shows no message. Each invalid name below returns
    // InvalidName and shows one message.
    EXPECT_EQ(files.save(PresetKind::WholeSetup, "", Language::English),
              SaveOutcome::NothingToSave);
    EXPECT_TRUE(prompter.messages.empty());

    struct Case {
        const char* name;
        Language language;
        // The expected start of the message; the rest of the text is not checked.
        const char* start;
    } cases[] = {
        {"../escape", Language::English, "Invalid file name"},
        {"sub/name", Language::Chinese, "文件名无效"},
        {"a..b", Language::English, "Invalid file name"},
        {"bell\a", Language::Chinese, "文件名无效"},
        {"what?", Language::English, "Invalid file name"},
        {"nul", Language::English, "Invalid file name"},
    };
    for (const auto& c : cases) {
        prompter.messages.clear();
        EXPECT_EQ(files.save(PresetKind::WholeSetup, c.name, c.language), SaveOutcome::InvalidName)
            << c.name;
        ASSERT_EQ(prompter.messages.size(), 1u) << c.name;
        // rfind starting at position 0 can only match at the very start, so this is a prefix
        // check.
        EXPECT_EQ(prompter.messages[0].rfind(c.start, 0), 0u) << prompter.messages[0];
    }
    // No invalid name left a file in the setup folder, and the Mode folder still holds just its
    // two kind folders, so no name reached outside.
    EXPECT_TRUE(entriesOf(files.folders().wholeSetup).empty());
    EXPECT_EQ(entriesOf(files.folders().mode), (std::vector<std::string>{"HintMode", "R9Mode"}));
}

TEST_F(PresetFilesTest, SaveIntoAMissingFolderSaysSo) {
    // Removing the Mode folder also removes the hint folder beneath it, so the write has nowhere
    // to go.
    fs::remove_all(files.folders().mode);
    EXPECT_EQ(files.save(PresetKind::HintEq, "x", Language::Chinese), SaveOutcome::Failed);
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"文件保存失败!"});
}

// Each case saves a store with one slot changed on page 3 and one on page 23, loads it back and
// checks the question asked, the states recorded by the link and which pages the store took.
TEST_F(PresetFilesTest, LoadAsksAndUploadsOnlyWhenOnline) {
    struct Case {
        PresetKind kind;
        bool online;
        Language language;
        const char* question;
        // The states the link should record; empty when offline.
        std::vector<int> states;
    } cases[] = {
        {PresetKind::WholeSetup, true, Language::Chinese, "加载模式：KTV ?", {6}},
        {PresetKind::HintEq, true, Language::English, "Load File Data：KTV ?", {8}},
        {PresetKind::WholeSetup, false, Language::English, "Load File Data：KTV ?", {}},
        {PresetKind::HintEq, false, Language::Chinese, "加载模式：KTV ?", {}},
    };
    for (const auto& c : cases) {
        ParameterStore saved = StartupStore();
        saved.setValue(3, 40, 123);
        saved.setValue(23, 7, 45);
        ASSERT_TRUE(WritePresetFile(pathOf(c.kind, "KTV"), c.kind, saved));
        store = StartupStore();
        // A fresh link per case, so states recorded in one case do not carry into the next.
        link = {};
        link.isOnline = c.online;
        prompter.questions.clear();

        EXPECT_EQ(files.load(c.kind, "KTV", c.language), LoadOutcome::Loaded);
        ASSERT_EQ(prompter.questions.size(), 1u);
        // Unlike the save question, the caption is the same in both languages and the buttons are
        // Yes and No.
        EXPECT_EQ(prompter.questions[0].caption, "Confirm");
        EXPECT_EQ(prompter.questions[0].text, c.question);
        EXPECT_EQ(prompter.questions[0].buttons, QuestionButtons::YesNo);
        EXPECT_EQ(link.states, c.states);
        // the store takes the file's pages even when nothing can be sent
        const bool hint = c.kind == PresetKind::HintEq;
        EXPECT_EQ(store.value(3, 40), hint ? StartupStore().value(3, 40) : 123);
        EXPECT_EQ(store.value(23, 7), hint ? 45 : StartupStore().value(23, 7));
    }
}

TEST_F(PresetFilesTest, AnsweringNoReadsNothing) {
    // A default-built store; its contents never matter because nothing is read.
    ParameterStore saved;
    ASSERT_TRUE(
        WritePresetFile(pathOf(PresetKind::WholeSetup, "x"), PresetKind::WholeSetup, saved));
    prompter.answers = {false};
    EXPECT_EQ(files.load(PresetKind::WholeSetup, "x", Language::English), LoadOutcome::Declined);
    // Declining happens before any reading: the store equals a fresh startup store and the link
    // saw nothing.
    EXPECT_EQ(store, StartupStore());
    EXPECT_TRUE(link.untouched());
    EXPECT_TRUE(prompter.messages.empty());
}

// Every failure of a load shows its message and leaves the store as it was.
TEST_F(PresetFilesTest, FailedLoadsLeaveTheStoreUntouched) {
    // Each damaged file below starts from the good encoding of a default-built store.
    ParameterStore zeros;
    const std::string good = EncodePresetFile(PresetKind::WholeSetup, zeros);
    // Finds the first line end at or after byte 2000, then erases the whole line that follows it,
    // including its CRLF.
    const std::string dropped = [&] {
        std::string file = good;
        const auto lineStart = file.find("\r\n", 2000) + 2;
        return file.erase(lineStart, file.find("\r\n", lineStart) + 2 - lineStart);
    }();
    // Replaces the scrambled checksum line, using its length to find it at the end, with one that
    // claims a checksum of 1.
    const std::string badChecksum = [&] {
        std::string file = good;
        const std::string lastLine = ScrambleLine("CCCCK: 0") + "\r\n";
        return file.replace(file.size() - lastLine.size(), lastLine.size(),
                            ScrambleLine("CCCCK: 1") + "\r\n");
    }();
    const std::string wide = [&] {
        // page 0 slot 0 holds 65536, the checksum agrees
        std::vector<std::string> plain = PresetPlainLines(PresetKind::WholeSetup, zeros);
        // The first data line, at index 2, is page 0 slot 0, and both its numbers are XORed with
        // 2, so the address 0 reads as 2.
        plain[2] = "2 " + std::to_string(65536 ^ 2);
        // The checksum of the single value 65536 is 0, so the checksum agrees and only the 16-bit
        // check can refuse the file.
        plain.back() = "CCCCK: " + std::to_string(PresetChecksum(65536));
        std::string file;
        for (const std::string& line : plain)
            file += ScrambleLine(line) + "\r\n";
        return file;
    }();
    struct Case {
        const char* name;
        const char* file; // nullptr: no file at all
        // For non-hex, substr(32) drops the good file's two header lines (12 + 2 and 16 + 2
        // bytes), so ZZ takes the place of the version line. For huge, MaxPresetFileSize extra
        // bytes put the file over the limit whatever the length of the good part.
        std::string content;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"missing", nullptr, "", "文件不存在", "File not find!"},
        {"folder in the way", "dir", "", "文件不存在", "File not find!"},
        {"other kind", "kind", EncodePresetFile(PresetKind::HintEq, zeros), "文件格式错误!",
         "File format error!"},
        {"data line removed", "short", dropped, "数据文件损坏!", "Data file is corrupted!"},
        {"checksum", "sum", badChecksum, "数据文件损坏!", "Data file is corrupted!"},
        {"non-hex", "hex", "6BD3773BED14\r\nZZ\r\n" + good.substr(32), "数据文件损坏!",
         "Data file is corrupted!"},
        {"value beyond 16 bits", "wide", wide, "数据文件损坏!", "Data file is corrupted!"},
        {"truncated", "cut", good.substr(0, good.size() / 2), "数据文件损坏!",
         "Data file is corrupted!"},
        {"empty", "empty", "", "数据文件损坏!", "Data file is corrupted!"},
        {"huge", "huge", good + std::string(MaxPresetFileSize, 'A'), "数据文件损坏!",
         "Data file is corrupted!"},
    };
    // A directory named like the preset, to show that a folder in the way is reported as a missing
    // file.
    fs::create_directory(pathOf(PresetKind::WholeSetup, "dir"));
    for (const auto& c : cases) {
        // The missing case has no file, so the name "missing" is never written.
        const std::string name = c.file ? c.file : "missing";
        if (c.file && name != "dir")
            writeFile(pathOf(PresetKind::WholeSetup, name), c.content);
        // Each file is loaded in both languages and stays in place between the two loads.
        for (Language language : {Language::Chinese, Language::English}) {
            prompter.messages.clear();
            const LoadOutcome outcome = files.load(PresetKind::WholeSetup, name, language);
            EXPECT_NE(outcome, LoadOutcome::Loaded) << c.name;
            EXPECT_EQ(
                prompter.messages,
                std::vector<std::string>{language == Language::Chinese ? c.chinese : c.english})
                << c.name;
            EXPECT_EQ(store, StartupStore()) << c.name;
            EXPECT_TRUE(link.untouched()) << c.name;
        }
    }
}

// An empty name still builds a path, the bare extension, so the question shows an empty name and
// the load reports a missing file until such a file exists.
TEST_F(PresetFilesTest, EmptyNameLoadsTheFileNamedOnlyByTheExtension) {
    EXPECT_EQ(files.load(PresetKind::HintEq, "", Language::Chinese), LoadOutcome::CannotOpen);
    EXPECT_EQ(prompter.questions.at(0).text, "加载模式： ?");
    EXPECT_EQ(prompter.messages, std::vector<std::string>{"文件不存在"});

    ASSERT_TRUE(WritePresetFile(pathOf(PresetKind::HintEq, ""), PresetKind::HintEq, store));
    EXPECT_EQ(files.load(PresetKind::HintEq, "", Language::Chinese), LoadOutcome::Loaded);
}

// outside.Nddt sits in the Mode folder, one level above the setup folder, where ../outside would
// reach. The name is refused before any question is asked.
TEST_F(PresetFilesTest, LoadRefusesANameReachingOutOfTheFolder) {
    ParameterStore saved;
    ASSERT_TRUE(
        WritePresetFile(files.folders().mode / "outside.Nddt", PresetKind::WholeSetup, saved));
    EXPECT_EQ(files.load(PresetKind::WholeSetup, "../outside", Language::English),
              LoadOutcome::InvalidName);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(store, StartupStore());
}

TEST_F(PresetFilesTest, DeleteShowsThePathDeletesAndRefreshes) {
    ASSERT_EQ(files.save(PresetKind::WholeSetup, "a.b", Language::English), SaveOutcome::Saved);
    ASSERT_EQ(files.save(PresetKind::WholeSetup, "c", Language::English), SaveOutcome::Saved);
    const fs::path file = pathOf(PresetKind::WholeSetup, "a.b");

    EXPECT_TRUE(files.remove(PresetKind::WholeSetup, "a.b", Language::English));
    // The delete message is the file's full path with the platform's preferred separators, as
    // UTF-8.
    EXPECT_EQ(prompter.messages,
              std::vector<std::string>{Utf8FromPath(fs::path(file).make_preferred())});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(files.names(PresetKind::WholeSetup), std::vector<std::string>{"c"});

    prompter.messages.clear();
    // An empty name is refused with no message, unlike load, which turns it into the
    // bare-extension file.
    EXPECT_FALSE(files.remove(PresetKind::WholeSetup, "", Language::English));
    EXPECT_TRUE(prompter.messages.empty());
}

// False where the file system makes no symbolic links (Windows without the
// right to), so there is nothing to plant.
bool plantLink(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(target, link, error);
    return !error;
}

// A link planted where the old writer put its temporary file, pointing out
// of the preset folder, is neither followed nor replaced by the preset.
TEST_F(PresetFilesTest, SaveNeverWritesThroughAPlantedLink) {
    const fs::path outside = temp.path() / "outside";
    const fs::path folder = files.folders().hintEq;
    // The link sits in the hint folder under the temporary name and points to a path that does not
    // exist.
    if (!plantLink(outside, folder / ".kdsp-save-0.tmp"))
        GTEST_SKIP() << "no symbolic links on this file system";

    ASSERT_EQ(files.save(PresetKind::HintEq, "p", Language::English), SaveOutcome::Saved);
    // The link's target was never created, the preset is a regular file, and the link itself is
    // left beside it untouched.
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::is_symlink(pathOf(PresetKind::HintEq, "p")));
    EXPECT_EQ(contentOf(pathOf(PresetKind::HintEq, "p")),
              EncodePresetFile(PresetKind::HintEq, store));
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{".kdsp-save-0.tmp", "p.EQdt"}));
}

// CreateNewFile must refuse any existing entry: a plain file, a link to a file, and a dangling
// link whose target it would otherwise create.
TEST_F(PresetFilesTest, NewFilesAreCreatedOnlyWhereNothingIs) {
    const fs::path existing = temp.path() / "existing";
    writeFile(existing, "kept");
    const struct Case {
        const char* name;
        fs::path path;
        std::function<bool(const fs::path&)> plant;
    } cases[] = {
        {"a file", existing, [](const fs::path&) { return true; }},
        {"a link to a file", temp.path() / "link",
         [&](const fs::path& p) { return plantLink(existing, p); }},
        {"a link to nowhere", temp.path() / "dangling",
         [&](const fs::path& p) { return plantLink(temp.path() / "nowhere", p); }},
    };
    for (const Case& c : cases) {
        if (!c.plant(c.path))
            continue; // no symbolic links on this file system
        EXPECT_EQ(CreateNewFile(c.path), nullptr) << c.name;
    }
    EXPECT_EQ(contentOf(existing), "kept");
    // Following the dangling link would have created this path.
    EXPECT_FALSE(fs::exists(temp.path() / "nowhere"));
    EXPECT_NE(CreateNewFile(temp.path() / "new"), nullptr);
}

// The list shows files whatever the letter case of their extension, and
// wherever it stands in the name; loading and deleting a listed name reach
// that very file.
TEST_F(PresetFilesTest, LoadAndDeleteOpenTheFileThatWasListed) {
    ParameterStore saved;
    saved.setValue(3, 3, 33);
    const fs::path folder = files.folders().wholeSetup;
    const struct Case {
        const char* file;
        const char* listed;
    } cases[] = {
        {"lower.nddt", "lower"}, {"upper.NDDT", "upper"}, {"old.Nddt.bak", "old.Nddt.bak"}};
    for (const Case& c : cases)
        ASSERT_TRUE(WritePresetFile(folder / c.file, PresetKind::WholeSetup, saved));
    files.refresh(PresetKind::WholeSetup);
    // The .bak name sorts between lower and upper, and each listed name must still lead back to
    // its own file.
    ASSERT_EQ(files.names(PresetKind::WholeSetup),
              (std::vector<std::string>{"lower", "old.Nddt.bak", "upper"}));

    for (const Case& c : cases) {
        store = StartupStore();
        // Loading upper must find upper.NDDT, even though its case differs from the extension save
        // would append.
        EXPECT_EQ(files.load(PresetKind::WholeSetup, c.listed, Language::English),
                  LoadOutcome::Loaded)
            << c.file;
        EXPECT_EQ(store.value(3, 3), 33) << c.file;
        EXPECT_TRUE(files.remove(PresetKind::WholeSetup, c.listed, Language::English)) << c.file;
        EXPECT_FALSE(fs::exists(folder / c.file)) << c.file;
    }
    EXPECT_TRUE(files.names(PresetKind::WholeSetup).empty());
}

TEST_F(PresetFilesTest, SaveOverAListedNameReplacesTheListedFile) {
    const fs::path folder = files.folders().wholeSetup;
    // The existing file's extension is lower case. Saving as x must replace this very file instead
    // of adding x.Nddt beside it, as the single listed name afterwards shows.
    writeFile(folder / "x.nddt", "old");
    files.refresh(PresetKind::WholeSetup);
    store.setValue(1, 1, 11);
    ASSERT_EQ(files.save(PresetKind::WholeSetup, "x", Language::English), SaveOutcome::Saved);
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(contentOf(folder / "x.nddt"), EncodePresetFile(PresetKind::WholeSetup, store));
    EXPECT_EQ(files.names(PresetKind::WholeSetup), std::vector<std::string>{"x"});
}

TEST_F(PresetFilesTest, SavedFilesLoadBackExactly) {
    // Pages 22 and 24 get distinct values up to the hint page's slot count; page 23 keeps its
    // startup values.
    for (int slot = 0; slot < SlotCount[PageHint]; ++slot) {
        store.setValue(22, slot, slot * 3);
        store.setValue(24, slot, 1000 - slot);
    }
    ASSERT_EQ(files.save(PresetKind::HintEq, "hint", Language::English), SaveOutcome::Saved);
    const ParameterStore saved = store;
    store = StartupStore();
    store.setValue(5, 5, 55); // not a hint page: a hint load leaves it alone

    ASSERT_EQ(files.load(PresetKind::HintEq, "hint", Language::English), LoadOutcome::Loaded);
    // Every slot of the three hint pages, whether set or not, matches the saved store.
    for (int page = 22; page <= 24; ++page)
        for (int slot = 0; slot < SlotsPerPage; ++slot)
            ASSERT_EQ(store.value(page, slot), saved.value(page, slot)) << page << ":" << slot;
    EXPECT_EQ(store.value(5, 5), 55);
}

} // namespace
} // namespace kdsp
