// The device-mode and preset-file panels against the box: questions and
// their answers, the frames a recall or store sends, the lists and the
// files written under a temporary folder.
#include "editor_rig.h"
#include "every_tab.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>

namespace kdsp::test {
namespace {

using Frames = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Adds the system-mode panel's setup to the editor rig: two named system modes in the box, and a
// helper that picks an entry in a named list the way the user would.
class ModePanelTest : public EditorRig {
protected:
    void SetUp() override {
        EditorRig::SetUp();
        // System mode 3 is "KTV" with the pitch at 7; live it is 2.
        box.store().setValue(PageMusic, 3, 7);
        box.modes().store(ModeList::System, 2, box.store(), "KTV");
        box.modes().store(ModeList::System, 11, box.store(), "Party");
        // The modes at indexes 2 and 11 were stored while the pitch was 7. Setting it back to 2
        // afterwards makes the live value differ from the stored one, so a later recall shows up
        // as the pitch bar moving to 7.
        box.store().setValue(PageMusic, 3, 2);
    }
    // Picks an entry in a named list the way the user would, so the panel reacts.
    void choose(const char* name, int index) {
        auto* list = get<ComboBox>(name);
        list->setCurrentIndex(index);
        // setCurrentIndex alone is not a user choice, so activated is emitted by hand to run the
        // panel's handlers.
        emit list->activated(index);
    }
};

TEST_F(ModePanelTest, ChoosingAModeShowsItsNameAlone) {
    linkUp();
    // Index 0 was never stored in SetUp, yet it shows "Standard". The edit gets the bare name,
    // without the "n-" number the list items carry.
    const std::pair<int, const char*> cases[] = {{11, "Party"}, {2, "KTV"}, {0, "Standard"}};
    for (const auto& [index, name] : cases) {
        choose("system.mode", index);
        EXPECT_EQ(get<Edit>("systemModeNameEdit")->text(), QString::fromLatin1(name));
    }
    // Only choosing a mode, with no recall or store, sends no frames.
    EXPECT_EQ(received(), Frames{});
}

TEST_F(ModePanelTest, ARecallAsksFirstAndReloadsTheConsoleFromTheBox) {
    linkUp();
    choose("system.mode", 2);
    // The single queued "no" declines the first recall only. The second click has no declined
    // answer left, and it goes through.
    prompter.answers = {false};
    clickButton("systemModeRecall");
    // The question shows index 2 as the one-based "3-KTV".
    EXPECT_EQ(prompter.questions, Texts{"Confirm|模式切换为3-KTV?"});
    EXPECT_EQ(received(), Frames{});

    clickButton("systemModeRecall");
    const Frames frames = received();
    ASSERT_FALSE(frames.empty());
    // The recall's first frame is the mode write. The pitch and button checks after it show the
    // console reloaded from what the box stored for that mode.
    EXPECT_EQ(frames.front(), "write 1E02=2");
    EXPECT_EQ(get<TrackBar>("music.pitch")->position(), 7) << "the recalled mode's pitch";
    EXPECT_EQ(get<ComboBox>("system.mode")->itemIndex(), 2);
    EXPECT_EQ(get<BitmapButton>("factoryMode3")->look(), BitmapButton::Look::Down);
    EXPECT_EQ(get<BitmapButton>("factoryMode1")->look(), BitmapButton::Look::Up);
}

TEST_F(ModePanelTest, AStoreNamesTheModeAndTheBoxConfirmsIt) {
    linkUp();
    // Index 4 has no stored name, so the typed name "Duet" becomes its name.
    choose("system.mode", 4);
    get<Edit>("systemModeNameEdit")->setText("Duet");
    clickButton("systemModeStore");
    EXPECT_EQ(prompter.questions, Texts{"Confirm|保存当前模式为 5-Duet?"});
    // The store sends exactly one frame. The box's stored name, the renamed list item and the
    // success message all follow from it.
    EXPECT_EQ(received(), Frames{"write 1E01 +22 bytes"});
    EXPECT_EQ(box.modes().name(ModeList::System, 4), "Duet");
    EXPECT_EQ(get<ComboBox>("system.mode")->itemText(4), "5-Duet");
    EXPECT_EQ(get<ComboBox>("system.mode")->itemIndex(), 4) << "the stored mode stays chosen";
    EXPECT_EQ(prompter.messages, Texts{"保存成功!"});

    // The hint list: index 4 and a zero byte lead the name.
    ChooseTabs(window, {"viewSelectorHint"});
    clickButton("hintSelectorSystem");
    choose("system.hint_mode", 4);
    get<Edit>("hintModeNameEdit")->setText("Soft");
    clickButton("hintModeStore");
    // The frame is read straight off the box while it is the only one the box holds. The box's
    // name and the lists are checked only after settle().
    ASSERT_EQ(box.receivedFrames().size(), 1u);
    const Bytes& frame = box.receivedFrames().front();
    EXPECT_EQ(frame[6], 4);
    EXPECT_EQ(frame[7], 0);
    settle();
    EXPECT_EQ(box.modes().name(ModeList::Hint, 4), "Soft");
    EXPECT_EQ(get<ComboBox>("system.hint_mode")->itemText(4), "5-Soft");
    EXPECT_EQ(get<ComboBox>("system.hint_mode")->itemIndex(), 4) << "the stored mode stays chosen";
    // The auxiliary page, chosen now, lists the name as the hint page does.
    ChooseTabs(window, {"viewSelectorAux"});
    // The auxiliary page is built after the store, so it must take the new name from the same mode
    // list.
    EXPECT_EQ(get<ComboBox>("auxHintModeBox")->itemText(4), "5-Soft");
    EXPECT_EQ(get<ComboBox>("auxHintModeBox")->itemIndex(),
              get<ComboBox>("system.hint_mode")->itemIndex());
}

TEST_F(ModePanelTest, UserModeButtonsRecallTheirModeOnlyWhileOnline) {
    // Before linkUp no question is asked, so the recall never starts.
    clickButton("factoryMode2");
    EXPECT_TRUE(prompter.questions.empty()) << "nothing while off line";

    // Mode index 8 is live when the link comes up. It is beyond the fixed buttons, so the last
    // button shows "9" and is pressed.
    box.store().setValue(PageSystem, 2, 8);
    linkUp();
    auto* more = get<BitmapButton>("factoryMode7");
    EXPECT_EQ(more->text(), "9");
    EXPECT_EQ(more->look(), BitmapButton::Look::Down);
    prompter.answers = {false};
    clickButton("factoryMode7");
    EXPECT_EQ(prompter.questions, Texts{"Confirm|模式切换为9-Rock?"});

    // The recall of factoryMode2 writes 1, and the last button falls back to "..." and dims.
    clickButton("factoryMode2");
    EXPECT_EQ(received().front(), "write 1E02=1");
    EXPECT_EQ(more->text(), "...");
    EXPECT_EQ(more->look(), BitmapButton::Look::Dim);
    // Clicking the dimmed button only switches the settings pages. The question count stays at
    // two, from the declined recall and the factoryMode2 recall.
    clickButton("factoryMode7");
    EXPECT_EQ(get<PageControl>("settingsPages")->currentIndex(), 1);
    EXPECT_EQ(prompter.questions.size(), 2u);
}

class FilePanelTest : public EditorRig {
protected:
    QString path(const char* relative) {
        return presetBase.filePath(QString::fromLatin1(relative));
    }
    // Returns an empty array for a file that can't be opened, so isEmpty checks also catch a
    // missing file.
    QByteArray contents(const char* relative) {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Each row reads as "number name", from the grid's first two columns.
    QStringList listed(const char* list) {
        QStringList rows;
        auto* grid = get<ListGrid>(list);
        for (int row = 0; row < grid->rowCount(); ++row)
            rows << grid->item(row, 0)->text() + " " + grid->item(row, 1)->text();
        return rows;
    }
};

TEST_F(FilePanelTest, SaveChangeAndLoadBringsTheBoxBackToTheFile) {
    linkUp();
    auto* list = get<ListGrid>("setupFileList");
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "NO.");
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "File Name");

    get<Edit>("setupFileNameEdit")->setText("Alpha");
    clickButton("setupFileSave");
    get<Edit>("setupFileNameEdit")->setText("Beta");
    clickButton("setupFileSave");
    EXPECT_EQ(listed("setupFileList"), (QStringList{"0 Alpha", "1 Beta"}));
    EXPECT_EQ(get<Edit>("setupFileNameEdit")->text(), "Beta");
    // This snapshot is taken before the pitch change below. The load is then checked against it.
    const ParameterStore saved = store();
    const QByteArray alpha = contents("Mode/R9Mode/Alpha.Nddt");
    ASSERT_FALSE(alpha.isEmpty());

    // Overwriting asks; Cancel writes nothing.
    get<TrackBar>("music.pitch")->setValue(12);
    get<Edit>("setupFileNameEdit")->setText("Alpha");
    prompter.answers = {false};
    clickButton("setupFileSave");
    EXPECT_EQ(prompter.questions, Texts{"*系统提示*|文件已存在,覆盖它吗?"});
    EXPECT_EQ(contents("Mode/R9Mode/Alpha.Nddt"), alpha);
    // Drops the frames from the pitch change, so the next check sees only what the load sends.
    received();

    // Clicking a row's name cell fills the name edit, which the load then uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0, 1)).center());
    EXPECT_EQ(get<Edit>("setupFileNameEdit")->text(), "Alpha");
    clickButton("setupFileLoad");
    EXPECT_EQ(prompter.questions.back(), "Confirm|加载模式：Alpha ?");
    const Frames upload = received();
    ASSERT_FALSE(upload.empty());
    // rfind with position 0 can match only at the start, so this checks that the first frame
    // begins with "upload page".
    EXPECT_EQ(upload.front().rfind("upload page", 0), 0u) << upload.front();
    // Compares every slot of pages 0 to 21, as counted by SlotCount, between the box and the saved
    // snapshot.
    for (int page = 0; page <= 21; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            ASSERT_EQ(boxStore().value(page, slot), saved.value(page, slot)) << page << "/" << slot;
    EXPECT_EQ(get<TrackBar>("music.pitch")->position(), saved.value(PageMusic, 3));
}

TEST_F(FilePanelTest, AFileLoadedOffLineShowsAtOnceAndSendsNothing) {
    auto* pitch = get<TrackBar>("music.pitch");
    pitch->setValue(4);
    get<Edit>("setupFileNameEdit")->setText("Alpha");
    clickButton("setupFileSave");
    pitch->setValue(9);
    // Discards anything queued, so the check after the load sees only what the load itself sends.
    received();

    clickButton("setupFileLoad");
    // Off line the file goes into the console's own store, here pitch 4 over the live 9.
    EXPECT_EQ(store().value(PageMusic, 3), 4);
    EXPECT_EQ(pitch->position(), 4) << "the controls show the loaded file";
    EXPECT_EQ(received(), Frames{});
}

TEST_F(FilePanelTest, MissingFilesAndDeletionAreReported) {
    get<Edit>("setupFileNameEdit")->setText("Nope");
    clickButton("setupFileLoad");
    EXPECT_EQ(prompter.messages, Texts{"文件不存在"});

    ChooseTabs(window, {"viewSelectorHint"});
    get<Edit>("hintFileNameEdit")->setText("Warm");
    clickButton("hintFileSave");
    EXPECT_EQ(listed("hintFileList"), QStringList{"0 Warm"});
    ASSERT_FALSE(contents("Mode/HintMode/Warm.EQdt").isEmpty());

    // The delete action removes the file named in the edit. The second message ends with that
    // file's name, and the list and the edit are emptied.
    window.findChild<QAction*>("hintFileDelete")->trigger();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(QString::fromStdString(prompter.messages.back()).endsWith("Warm.EQdt"));
    EXPECT_FALSE(QFile::exists(path("Mode/HintMode/Warm.EQdt")));
    EXPECT_TRUE(listed("hintFileList").isEmpty());
    EXPECT_TRUE(get<Edit>("hintFileNameEdit")->text().isEmpty());
}

// The hint page is built the first time it is shown: its list shows the
// folder as listed last, and its delete item the console's language.
TEST_F(FilePanelTest, AHintListFirstShownLateListsTheFolderInTheLanguageOfTheDay) {
    // Two empty files are made outside the panel, so they can only be listed by rescanning the
    // folder.
    ASSERT_TRUE(QDir().mkpath(path("Mode/HintMode")));
    for (const char* name : {"Mode/HintMode/Bright.EQdt", "Mode/HintMode/Warm.EQdt"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // As a file saved from the menu lists the folders again.
    editors.filePanel().prepare();
    clickButton("languageButton");
    // The language is switched before the hint sheet exists, so building it later must use the
    // current language.
    ASSERT_FALSE(window.controls().built(sheet::Hint));

    ChooseTabs(window, {"viewSelectorHint"});
    // The rows follow the folder's listing, and the first name fills the edit.
    EXPECT_EQ(listed("hintFileList"), (QStringList{"0 Bright", "1 Warm"}));
    EXPECT_EQ(get<Edit>("hintFileNameEdit")->text(), "Bright");
    EXPECT_EQ(window.findChild<QAction*>("hintFileDelete")->text(), "Delete");
    clickButton("languageButton");
    EXPECT_EQ(window.findChild<QAction*>("hintFileDelete")->text(), "刪除");

    window.findChild<QAction*>("hintFileDelete")->trigger();
    // Delete removed "Bright", the name in the edit. The remaining file is renumbered from 0.
    EXPECT_EQ(listed("hintFileList"), QStringList{"0 Warm"});
}

} // namespace
} // namespace kdsp::test
