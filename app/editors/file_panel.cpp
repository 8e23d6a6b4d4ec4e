/*
 * Wires the two preset-file panels (list, name edit, save, load and remove) to the preset core and
 * keeps each list in step with the names the core last listed. A panel is bound only once its
 * sheet exists: takeGroups runs at construction and again on each sheetBuilt cue. prepare must run
 * before any list shows; after it, a group taken later lists itself at once. Save relists with the
 * typed name made current. Load shows the whole image before emitting loaded.
 */
#include "app/editors/file_panel.h"

#include "app/controls/buttons.h"
#include "app/controls/containers.h"
#include "app/controls/inputs.h"
#include "app/editors/editor_parts.h"
#include "app/window/main_window.h"
#include "presets/preset_files.h"

#include <QAction>
#include <QHeaderView>
#include <algorithm>

namespace kdsp {

namespace {

// Slot of a kind in panels_ and in the window's file groups: whole-setup files use 0, every other
// kind uses 1.
std::size_t indexOf(PresetKind kind) {
    return kind == PresetKind::WholeSetup ? 0 : 1;
}

// Cells can be selected but not edited, so a click only chooses a row.
QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

FilePanel::FilePanel(MainWindow& window, PresetFiles& files, const Language& language,
                     std::function<void()> showWholeImage, const EditorCues& cues)
    : window_(window), files_(files), language_(language),
      showWholeImage_(std::move(showWholeImage)) {
    takeGroups();
    // The hint page's group comes with its sheet.
    connect(&cues, &EditorCues::sheetBuilt, this, &FilePanel::takeGroups);
}

void FilePanel::takeGroups() {
    for (const PresetKind kind : {PresetKind::WholeSetup, PresetKind::HintEq}) {
        const WindowControls::FileGroup& group = window_.controls().settings.files[indexOf(kind)];
        Panel& p = panel(kind);
        // Skips a group whose sheet is not built yet and a panel already bound, so repeated
        // sheetBuilt cues never connect the buttons twice.
        if (group.list == nullptr || p.list != nullptr)
            continue;
        p.list = group.list;
        p.name = group.name;
        // The list is for choosing; names are typed into the edit below it.
        p.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        p.list->setSelectionBehavior(QAbstractItemView::SelectRows);
        p.list->setSelectionMode(QAbstractItemView::SingleSelection);
        p.list->verticalHeader()->setVisible(false);
        p.list->horizontalHeader()->setStretchLastSection(true);
        connect(p.list, &QTableWidget::cellClicked, this,
                [this, kind](int row, int) { rowClicked(kind, row); });
        connect(group.save, &QPushButton::clicked, this, [this, kind] { save(kind); });
        connect(group.load, &QPushButton::clicked, this, [this, kind] { load(kind); });
        connect(group.remove, &QAction::triggered, this, [this, kind] { remove(kind); });
        // Before prepare the core has listed nothing; prepare itself lists every bound panel.
        if (prepared_)
            showList(kind);
    }
}

FilePanel::Panel& FilePanel::panel(PresetKind kind) {
    return panels_[indexOf(kind)];
}

void FilePanel::prepare() {
    files_.prepare();
    prepared_ = true;
    for (PresetKind kind : PresetKinds)
        showList(kind);
}

void FilePanel::showList(PresetKind kind, const QString& current) {
    Panel& p = panel(kind);
    if (p.list == nullptr)
        return;
    const std::vector<std::string>& names = files_.names(kind);
    // The row is read before the list is refilled so that it can be kept afterwards.
    int row = p.list->currentRow();
    p.list->clearContents();
    p.list->setRowCount(static_cast<int>(names.size()));
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        p.list->setItem(i, 0, fixedItem(QString::number(i)));
        p.list->setItem(i, 1,
                        fixedItem(QString::fromStdString(names[static_cast<std::size_t>(i)])));
    }
    // The file just saved becomes the current row; otherwise the row the
    // list stood on stays current where it still exists.
    const auto saved = std::find(names.begin(), names.end(), current.toStdString());
    if (!current.isEmpty() && saved != names.end())
        row = static_cast<int>(saved - names.begin());
    // Worked example: 3 names and a previous row of 5 clamp to row 2, and a row of -1 becomes 0.
    // With no names the row is -1 and the name edit is emptied.
    row = names.empty() ? -1 : std::clamp(row, 0, static_cast<int>(names.size()) - 1);
    p.list->setCurrentCell(row, 1);
    p.name->setText(rowName(kind, row));
}

QString FilePanel::rowName(PresetKind kind, int row) {
    // Column 1 holds the file name and column 0 its number. A negative row or a missing item
    // yields an empty name.
    const QTableWidgetItem* item = row >= 0 ? panel(kind).list->item(row, 1) : nullptr;
    return item != nullptr ? item->text() : QString();
}

void FilePanel::rowClicked(PresetKind kind, int row) {
    Panel& p = panel(kind);
    p.name->setText(rowName(kind, row));
    if (window_.isVisible())
        p.name->setFocus();
}

void FilePanel::save(PresetKind kind) {
    const QString name = panel(kind).name->text();
    const SaveOutcome outcome = files_.save(kind, name.toStdString(), language_);
    // A failed save also relists, making the typed name current if the folder lists it. Any other
    // outcome leaves the list as it was.
    if (outcome == SaveOutcome::Saved || outcome == SaveOutcome::Failed)
        showList(kind, name);
    if (outcome == SaveOutcome::Saved)
        emit saved(kind);
}

void FilePanel::load(PresetKind kind) {
    // Any outcome but Loaded leaves the controls unchanged and emits nothing.
    if (files_.load(kind, panel(kind).name->text().toStdString(), language_) != LoadOutcome::Loaded)
        return;
    // The controls show the file at once; on line the upload that follows
    // shows the box's answer again at its end.
    showWholeImage_();
    emit loaded(kind);
}

void FilePanel::remove(PresetKind kind) {
    // Removal uses the current row's name, not the edit's text. With no row current the name is
    // empty and nothing is removed.
    const QString name = rowName(kind, panel(kind).list->currentRow());
    if (name.isEmpty())
        return;
    files_.remove(kind, name.toStdString(), language_);
    // Relisted without a name, so the current row stays where it still exists, clamped to the
    // shorter list.
    showList(kind);
}

} // namespace kdsp
