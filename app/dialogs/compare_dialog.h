#pragma once

#include "model/bilingual.h"
#include "model/parameter_store.h"
#include "presets/preset_diff.h"
#include "presets/preset_folders.h"

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kdsp {

// The images of the box's system modes (index 0..15) as the console saw
// them right after recalling or storing them.
using ModeImages = std::map<int, PageTable>;

// Lists what differs between the console's image and a preset file of
// either kind, or one of the box's system modes as last recalled or stored: catalogue
// name, caption in the console language, the console's text and the
// other's text. The source box offers every listed file and every mode
// seen; choosing one lists its differences.
class CompareDialog : public QDialog {
    Q_OBJECT
public:
    CompareDialog(QWidget* parent, const PageTable& store, PresetFolders folders,
                  const ModeImages& modes, std::function<std::string(int mode)> modeName);

    // Lists the sources again in `language` and compares with the first.
    void showFor(Language language);
    // Compares with source `index` of the source box.
    void compareWith(int index);

    const std::vector<PresetDifference>& differences() const { return differences_; }

private:
    struct Source {
        QString label;
        PresetKind kind = PresetKind::WholeSetup;
        std::string file; // empty for a mode
        int mode = -1;
    };
    void listSources();
    void showDifferences(const QString& otherHeader);
    void showProblem(const QString& problem);

    const PageTable& store_;
    PresetFolders folders_;
    const ModeImages& modes_;
    std::function<std::string(int)> modeName_;
    Language language_ = Language::Chinese;
    std::vector<Source> sources_;
    std::vector<PresetDifference> differences_;
    QComboBox* sourceBox_ = nullptr;
    QTableWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace kdsp
