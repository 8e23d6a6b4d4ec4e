#pragma once

#include "app/dialogs/compared_images.h"
#include "model/edit_history.h"
#include "presets/preset_diff.h"
#include "presets/preset_folders.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kdsp {

// Lists what differs between the console's image and a preset file of
// either kind, one of the box's system modes as last recalled or stored,
// or the image before a fit: catalogue name, caption in the console
// language, the console's text and the other's text. The source box offers
// the images before fits (the latest first), then every listed file and
// every mode seen; choosing one lists its differences. The tuning that
// differs from an image before a fit (all but the volumes) can be put
// back, as one undo step.
class CompareDialog : public QDialog {
    Q_OBJECT
public:
    struct Sources {
        PresetFolders folders;
        const ModeImages* modes = nullptr;
        std::function<std::string(int mode)> modeName;
        const ImagesBeforeFits* beforeFits = nullptr;
    };
    // Puts the values into the console's image and sends them as one undo
    // step; false when the console takes no edits now (locked, or busy
    // with the box).
    using Restorer = std::function<bool(const std::vector<ParameterWrite>& writes)>;

    CompareDialog(QWidget* parent, const PageTable& store, Sources sources, Restorer restore);

    // Lists the sources again in `language` and compares with the first
    // (the image before the latest fit, when there is one).
    void showFor(Language language);
    // Compares with source `index` of the source box.
    void compareWith(int index);

    const std::vector<PresetDifference>& differences() const { return differences_; }
    // Puts back the other side's values of the differences listed with an
    // image before a fit, and lists again.
    void restore();

private:
    struct Source {
        QString label;
        PresetKind kind = PresetKind::WholeSetup;
        std::string file;   // empty for an image
        int mode = -1;      // a system mode's image
        int beforeFit = -1; // into the images before fits
    };
    void listSources();
    void showDifferences(const QString& otherHeader, const QString& none);
    void showProblem(const QString& problem);

    const PageTable& store_;
    Sources offered_;
    Restorer restore_;
    Language language_ = Language::Chinese;
    std::vector<Source> sources_;
    int shown_ = -1; // the source listed
    std::vector<PresetDifference> differences_;
    QComboBox* sourceBox_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace kdsp
