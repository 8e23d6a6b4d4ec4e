/*
 * Loads and saves presets in the binary kinds, chosen by file extension, or as readable TOML, and
 * keeps track of the current file and the recent list held in settings. open and saveAs get a path
 * from the choose hook, which defaults to file dialogs. load reads the file, writes its values
 * into the console's store, uploads them when the link is online and redraws the image. saveTo
 * writes either form. A filter on the window loads a single dropped preset file.
 */
#include "app/desktop/preset_file_actions.h"

#include "app/console/console.h"
#include "app/qt_text.h"
#include "app/window/main_window.h"
#include "kdsp/version.h"
#include "presets/preset_file_io.h"
#include "presets/preset_folders.h"
#include "presets/preset_link.h"
#include "presets/preset_messages.h"
#include "presets/prompter.h"
#include "presets/readable_preset.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace kdsp {

namespace {

const QString RecentKey = QStringLiteral("files/recent");
const QString ReadableSuffix = QStringLiteral("toml");

bool isReadable(const QString& path) {
    // suffix() gives the text after the last dot, without the dot, and it is compared
    // case-insensitively.
    return QFileInfo(path).suffix().compare(ReadableSuffix, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<PresetKind> PresetKindOfFile(const QString& path) {
    // A dot is prepended so the suffix can be compared with each kind's extension as given.
    // Example: "a.b.nddt" gives ".nddt", which is matched regardless of case.
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    for (PresetKind kind : PresetKinds) {
        if (suffix.compare(QtText(InfoOf(kind).extension), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

bool IsPresetFileName(const QString& path) {
    return PresetKindOfFile(path) || isReadable(path);
}

PresetFileActions::PresetFileActions(Parts parts) : parts_(std::move(parts)) {
    // The default chooser is installed only when the caller gave none.
    if (!parts_.choose)
        parts_.choose = [this](Use use, const QString& folder) {
            const bool chinese = language() == Language::Chinese;
            const QString all = chinese ? QStringLiteral("预设文件 (*.Nddt *.EQdt *.toml)")
                                        : QStringLiteral("Preset files (*.Nddt *.EQdt *.toml)");
            const QString each =
                chinese ? QStringLiteral("整机参数 (*.Nddt);;均衡参数 (*.EQdt);;可读预设 (*.toml)")
                        : QStringLiteral("Whole setup (*.Nddt);;Hint equaliser (*.EQdt);;"
                                         "Readable preset (*.toml)");
            if (use == Use::Open)
                return QFileDialog::getOpenFileName(parts_.window,
                                                    chinese ? QStringLiteral("打开预设文件")
                                                            : QStringLiteral("Open Preset"),
                                                    folder, all + QStringLiteral(";;") + each);
            QString chosen;
            QString path = QFileDialog::getSaveFileName(parts_.window,
                                                        chinese ? QStringLiteral("保存预设文件")
                                                                : QStringLiteral("Save Preset"),
                                                        folder, each, &chosen);
            // The dialog leaves the extension to the user; the chosen
            // filter's is the one meant.
            if (!path.isEmpty() && !IsPresetFileName(path)) {
                const qsizetype dot = chosen.indexOf(QLatin1String("*."));
                path += chosen.mid(dot + 1, chosen.indexOf(QLatin1Char(')')) - dot - 1);
            }
            return path;
        };
    // Accepting drops and filtering the window's events routes drags to eventFilter.
    parts_.window->setAcceptDrops(true);
    parts_.window->installEventFilter(this);
}

PresetFileActions::~PresetFileActions() {
    // The window must still exist here, since its filter is removed through it.
    parts_.window->removeEventFilter(this);
}

Language PresetFileActions::language() const {
    return parts_.console->language();
}

QString PresetFileActions::startFolder() const {
    // The start folder is the current file's folder, else the folder of the newest recent file,
    // else parts_.folder; value(0) is empty on an empty list.
    const QString last = current_.isEmpty() ? recentFiles().value(0) : current_;
    return last.isEmpty() ? parts_.folder : QFileInfo(last).absolutePath();
}

void PresetFileActions::open() {
    const QString path = parts_.choose(Use::Open, startFolder());
    if (!path.isEmpty())
        load(path);
}

void PresetFileActions::save() {
    // With no current file, Save behaves as Save As.
    if (current_.isEmpty())
        saveAs();
    else
        saveTo(current_);
}

void PresetFileActions::saveAs() {
    const QString path = parts_.choose(Use::Save, startFolder());
    if (!path.isEmpty())
        saveTo(path);
}

void PresetFileActions::message(const Bilingual& text, const QString& detail) {
    std::string shown(text.in(language()));
    if (!detail.isEmpty())
        shown += "\n" + detail.toStdString();
    parts_.prompter->showMessage(shown);
}

bool PresetFileActions::load(const QString& path) {
    // Locked, or busy with the box: nothing may change the image now.
    if (!parts_.window->editingGate().open() ||
        (parts_.mayReplaceImage && !parts_.mayReplaceImage()))
        return false;
    std::vector<PresetValue> values;
    PresetKind kind = PresetKind::WholeSetup;
    // Any name without a binary kind's extension is read as readable text.
    if (const auto binary = PresetKindOfFile(path)) {
        kind = *binary;
        const PresetReadResult read = ReadPresetFile(PathFromUtf8(path.toStdString()), kind);
        switch (read.status) {
        case PresetStatus::CannotOpen:
            message(FileNotFoundMessage, path);
            // Only a file that cannot be opened is dropped from the recent list; a file with bad
            // contents stays on it.
            forget(path);
            return false;
        case PresetStatus::FormatError:
            message(FileFormatErrorMessage, path);
            return false;
        case PresetStatus::Corrupted:
            message(FileCorruptedMessage, path);
            return false;
        case PresetStatus::Ok:
            values = read.values;
            break;
        }
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            message(FileNotFoundMessage, path);
            forget(path);
            return false;
        }
        // At most one byte beyond the limit is read, so an oversized file is caught without
        // reading all of it, while a file of exactly MaxPresetFileSize bytes is still accepted.
        const QByteArray text = file.read(static_cast<qint64>(MaxPresetFileSize) + 1);
        const ReadablePresetResult read =
            text.size() > static_cast<qsizetype>(MaxPresetFileSize)
                ? ReadablePresetResult{std::nullopt, "too large"}
                : ParseReadablePreset(
                      std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        if (!read.preset) {
            message(FileFormatErrorMessage, QtText(read.error));
            return false;
        }
        // The kind comes from the file's own kind field when it has one, and is otherwise worked
        // out from its contents.
        kind = read.preset->kind.value_or(KindOfReadablePreset(*read.preset));
        values = AcceptedValues(kind, read.preset->values);
    }

    // The order matters: the values go into the store first, the kind's upload state is entered
    // only when online, then the whole image is redrawn and the path becomes current.
    ApplyPresetValues(values, parts_.console->model().store());
    if (parts_.link->online())
        parts_.link->enterState(InfoOf(kind).uploadState);
    parts_.console->showWholeImage();
    current_ = path;
    remember(path);
    emit loaded(kind);
    return true;
}

bool PresetFileActions::saveTo(const QString& path) {
    const PageTable& store = parts_.console->model().store();
    const auto binary = PresetKindOfFile(path);
    bool written = false;
    // Any name without a binary extension is written as a readable whole setup.
    if (binary) {
        written = WritePresetFile(PathFromUtf8(path.toStdString()), *binary, store);
    } else {
        // The header records the program version and the UTC time in ISO form.
        const ReadableHeader header{
            std::string("kdsp ") + VersionText,
            QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()};
        const std::string text = FormatReadablePreset(
            PresetKind::WholeSetup, PresetFileValues(PresetKind::WholeSetup, store), header);
        // Written whole under a temporary name, then renamed: a failed save
        // leaves the old file.
        QSaveFile file(path);
        // A short write counts as a failure, and commit is reached only after a full write.
        written = file.open(QIODevice::WriteOnly) &&
                  file.write(text.data(), static_cast<qint64>(text.size())) ==
                      static_cast<qint64>(text.size()) &&
                  file.commit();
    }
    if (!written) {
        message(SaveFailedMessage, path);
        return false;
    }
    current_ = path;
    remember(path);
    // A readable file reports WholeSetup, the only kind written that way.
    emit saved(binary.value_or(PresetKind::WholeSetup));
    return true;
}

QStringList PresetFileActions::recentFiles() const {
    // The list is capped at RecentCount even if the settings hold more.
    return parts_.settings->value(RecentKey).toStringList().mid(0, RecentCount);
}

void PresetFileActions::remember(const QString& path) {
    // The absolute path makes one file reached by different relative paths count once. removeAll
    // and prepend move it to the front: [a, b, c] after saving b becomes [b, a, c].
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList recent = recentFiles();
    recent.removeAll(file);
    recent.prepend(file);
    parts_.settings->setValue(RecentKey, recent.mid(0, RecentCount));
    emit recentFilesChanged();
}

void PresetFileActions::forget(const QString& path) {
    QStringList recent = recentFiles();
    // No write and no signal when the path was not listed.
    if (recent.removeAll(QFileInfo(path).absoluteFilePath()) == 0)
        return;
    parts_.settings->setValue(RecentKey, recent);
    emit recentFilesChanged();
}

namespace {

// The one preset file a drag carries, or empty.
QString droppedFile(const QMimeData* data) {
    // The drag must carry exactly one URL, and its local path must look like a preset file.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QString path = data->urls().first().toLocalFile();
    return IsPresetFileName(path) ? path : QString();
}

} // namespace

bool PresetFileActions::eventFilter(QObject* watched, QEvent* event) {
    // Events of other watched objects pass through untouched.
    if (watched != parts_.window)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // The drag is accepted only for one preset file while the gate is open; returning true
        // keeps the window itself from ever seeing drags.
        if (!droppedFile(drag->mimeData()).isEmpty() && parts_.window->editingGate().open())
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            return true;
        // The gate is not checked here; load checks it and the other conditions itself.
        drop->acceptProposedAction();
        // Questions and messages wait until the drag has ended.
        QTimer::singleShot(0, this, [this, path] { load(path); });
        return true;
    }
    default:
        // All other events reach the window as usual.
        return false;
    }
}

} // namespace kdsp
