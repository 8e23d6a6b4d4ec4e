#pragma once

#include "model/bilingual.h"
#include "presets/preset_kind.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class QSettings;
class QWidget;

namespace kdsp {

class Console;
class MainWindow;
class PresetLink;
class Prompter;

// Preset files anywhere on the PC, beside the panels of the Mode folder:
// opened and saved through the file dialog, from the recent-files list or
// dropped onto the window. Three forms: ".Nddt" whole setups, ".EQdt" hint
// equalisers and ".toml" readable presets (a whole setup, or a hint
// equaliser where every value lies on the hint pages). A load first asks
// about unsaved changes, then stores only a file that reads whole and, on
// line, uploads it; an unreadable file changes nothing.
class PresetFileActions : public QObject {
    Q_OBJECT
public:
    enum class Use { Open, Save };
    // Asks for a file to open or to save under, starting in `folder`; empty
    // when the user cancels.
    using FileChooser = std::function<QString(Use use, const QString& folder)>;

    struct Parts {
        MainWindow* window = nullptr;
        Console* console = nullptr;
        PresetLink* link = nullptr;
        Prompter* prompter = nullptr;
        QSettings* settings = nullptr; // keeps the recent files
        QString folder;                // where the dialog starts at first
        // Asks about settings no file or download holds, as closing does;
        // false when the user cancels or a save they asked for failed.
        std::function<bool()> mayReplaceImage;
        FileChooser choose; // default: Qt's file dialog
    };
    static constexpr int RecentCount = 8;

    explicit PresetFileActions(Parts parts);
    ~PresetFileActions() override;

    // The file dialog, then load or save. Save writes the file loaded or
    // saved last when there is one, else asks like Save As.
    void open();
    void save();
    void saveAs();
    // Loads or writes `path`; true when it did.
    bool load(const QString& path);
    bool saveTo(const QString& path);

    // Newest first; at most RecentCount.
    QStringList recentFiles() const;
    QString currentFile() const { return current_; }

signals:
    // As the file panel's: the image now holds the file, or the file the
    // image.
    void loaded(PresetKind kind);
    void saved(PresetKind kind);
    void recentFilesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Language language() const;
    // The folder of the file used last, else the preset folder.
    QString startFolder() const;
    void remember(const QString& path);
    void forget(const QString& path);
    void message(const Bilingual& text, const QString& detail = {});

    Parts parts_;
    QString current_;
};

// The preset form of a file's name by its extension, any letter case;
// nothing for a readable preset (.toml), whose kind its content gives, and
// for any other file.
std::optional<PresetKind> PresetKindOfFile(const QString& path);
// Whether a file of that name is one the console opens.
bool IsPresetFileName(const QString& path);

} // namespace kdsp
