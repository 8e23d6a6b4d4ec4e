#pragma once

// The whole console against its demo box on loopback, with the link's time
// virtual, a scripted prompter and a preset folder of its own.

#include "app/console_app.h"
#include "app/window/main_window.h"
#include "editor_rig.h"
#include "presets/preset_folders.h"
#include "sim/qt/sim_server.h"
#include "virtual_link_time.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp::test {

struct DemoConsole {
    // `options` gain the demo box; `asker` answers the question on closing
    // with unsaved changes (default: a message box).
    // `sound`: the devices the measurement panel and the ring-out use
    // (default: the system's).
    explicit DemoConsole(AppOptions options = {}, UnsavedAsker asker = {},
                         std::unique_ptr<measure::SoundIo> sound = {})
        : app(demoOptions(std::move(options)), seams(std::move(asker), std::move(sound))) {}

    template <class T = QWidget> T* get(const char* name) {
        T* control = app.window().control<T>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    BoxSimulator& box() { return app.demoBox()->box(); }
    // Lets the link's virtual time run on, as while the user looks.
    void settle() {
        time.runUntil([] { return false; }, 200);
    }
    // The parameter writes the box received since the last call
    // ("write 000C=130": page 0 slot 12 set to 130).
    std::vector<std::string> takeWrites() {
        settle();
        std::vector<std::string> writes;
        for (const std::string& frame : Describe(box().receivedFrames()))
            if (frame.starts_with("write "))
                writes.push_back(frame);
        box().clearReceivedFrames();
        return writes;
    }

    ScriptedPrompter prompter;
    QTemporaryDir presets;
    // The window's place and the recent files, in the run's own folder.
    QSettings settings{presets.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    // What the file dialog answers next (empty: the user cancels), and the
    // uses it was opened for.
    QString chosenFile;
    std::vector<PresetFileActions::Use> dialogs;
    VirtualLinkTime time;
    ConsoleApp app; // last: it uses the members above

private:
    static AppOptions demoOptions(AppOptions options) {
        options.demo = true;
        return options;
    }
    ConsoleSeams seams(UnsavedAsker asker, std::unique_ptr<measure::SoundIo> sound) {
        ConsoleSeams seams;
        seams.sound = std::move(sound);
        seams.prompter = &prompter;
        seams.presetBase = PathFromUtf8(presets.path().toStdString());
        seams.linkTimers = time.factory();
        seams.unsavedAsker = std::move(asker);
        seams.settings = &settings;
        seams.chooseFile = [this](PresetFileActions::Use use, const QString&) {
            dialogs.push_back(use);
            return chosenFile;
        };
        return seams;
    }
};

} // namespace kdsp::test
