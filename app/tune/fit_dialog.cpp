/*
 * Builds the Fit EQ dialog: a form of fit settings beside a table of proposed band values, a
 * status line, a legend, and Apply/Cancel buttons. Every edit to a setting control emits
 * settingsChanged, and settings() reads the controls back into a FitSettings. Results come in
 * through showFitting, showProblem or showPlan, and only showPlan can enable Apply. All visible
 * text comes from Chinese/English pairs and is rewritten by showTexts whenever the language,
 * source or target file changes.
 */
#include "app/tune/fit_dialog.h"

#include "app/controls/inputs.h"
#include "app/qt_text.h"
#include "model/parameter_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <map>

namespace kdsp {

namespace {

// Column order of the band table. ColumnCount sizes Headers and each row's text array, so a new
// column belongs before it.
enum Column { BandColumn, TypeColumn, FrequencyColumn, QColumn, GainColumn, ColumnCount };

const Bilingual Headers[ColumnCount] = {
    {"频段", "Band"}, {"类型", "Type"},           {"频率 (Hz)", "Frequency (Hz)"},
    {"Q", "Q"},       {"增益 (dB)", "Gain (dB)"},
};

QString in(const Bilingual& text, Language language) {
    return QtText(text.in(language));
}

// With keyboard tracking off, valueChanged, and so settingsChanged, fires only when typing is
// finished, not once per digit.
QDoubleSpinBox* spin(const char* name, double low, double high, double step, int decimals,
                     double value, const char* suffix) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setSuffix(QString::fromLatin1(suffix));
    box->setKeyboardTracking(false);
    return box;
}

// Items start with empty text and showTexts fills them in by index, so each count here must match
// the indices it sets: 2 modes, 3 targets and 2 band choices.
QComboBox* combo(const char* name, int items) {
    auto* box = new ComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items; ++i)
        box->addItem(QString());
    return box;
}

// The column a band slot's value is shown in.
std::size_t columnOf(const std::string& name) {
    // Anything not ending in .type, .freq or .gain falls into the Q column.
    if (name.ends_with(".type"))
        return TypeColumn;
    if (name.ends_with(".freq"))
        return FrequencyColumn;
    if (name.ends_with(".gain"))
        return GainColumn;
    return QColumn;
}

} // namespace

// build must run first, since showTexts writes into the widgets it creates.
FitDialog::FitDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FitEqDialog"));
    build();
    showTexts();
}

void FitDialog::build() {
    // Default-constructed limits and house curve give the spin boxes their starting values, so a
    // fresh dialog shows those defaults.
    const tune::FitLimits limits;
    const tune::HouseCurve house;
    output_ = combo("FitOutput", static_cast<int>(FitOutputs().size()));
    mode_ = combo("FitMode", 2);
    target_ = combo("FitTarget", 3);
    corner_ = spin("FitCorner", 20, 1000, 10, 0, house.lowCornerHz, " Hz");
    lift_ = spin("FitLift", -12, 12, 0.5, 1, house.lowLiftDb, " dB");
    tilt_ = spin("FitTilt", -3, 3, 0.1, 1, house.highTiltDbPerOctave, " dB/oct");
    targetFileButton_ = new QPushButton;
    targetFileButton_->setObjectName(QStringLiteral("FitTargetFile"));
    bands_ = combo("FitBands", 2);
    low_ = spin("FitLow", 20, 20000, 10, 0, limits.lowHz, " Hz");
    high_ = spin("FitHigh", 20, 20000, 100, 0, limits.highHz, " Hz");
    maxBoost_ = spin("FitMaxBoost", 0, 12, 0.5, 1, limits.maxBoostDb, " dB");
    maxCut_ = spin("FitMaxCut", 0, 24, 0.5, 1, limits.maxCutDb, " dB");
    minQ_ = spin("FitMinQ", 0.4, 128, 0.1, 2, limits.minQ, "");
    maxQ_ = spin("FitMaxQ", 0.4, 128, 0.5, 2, limits.maxQ, "");
    shelves_ = new QCheckBox;
    shelves_->setObjectName(QStringLiteral("FitShelves"));
    shelves_->setChecked(limits.shelves);

    // Kept so showTargetRows can hide and show rows later.
    form_ = new QFormLayout;
    QFormLayout* form = form_;
    // Each caption stores both language texts as properties and is listed in captions_. This lets
    // showTexts relabel it without knowing which field it belongs to.
    const auto row = [&](Bilingual caption, QWidget* field) {
        auto* label = new QLabel;
        label->setProperty("bilingual.zh", QtText(caption.chinese));
        label->setProperty("bilingual.en", QtText(caption.english));
        captions_.push_back(label);
        form->addRow(label, field);
    };
    // Puts two fields in one form row with no margins, so the pair lines up with single-field
    // rows.
    auto pair = [](QWidget* a, QWidget* b) {
        auto* both = new QWidget;
        auto* layout = new QHBoxLayout(both);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(a);
        layout->addWidget(b);
        return both;
    };
    row({"输出", "Output"}, output_);
    row({"模式", "Mode"}, mode_);
    row({"目标", "Target"}, target_);
    row({"低频拐点", "Low corner"}, corner_);
    row({"低频提升", "Low lift"}, lift_);
    row({"高频倾斜", "High tilt"}, tilt_);
    row({"目标文件", "Target file"}, targetFileButton_);
    row({"可用频段", "Bands"}, bands_);
    row({"频率范围", "Frequency range"}, pair(low_, high_));
    row({"最大提升", "Max boost"}, maxBoost_);
    row({"最大衰减", "Max cut"}, maxCut_);
    row({"Q 范围", "Q range"}, pair(minQ_, maxQ_));
    row({"搁架滤波", "Shelves"}, shelves_);

    sourceLabel_ = new QLabel;
    sourceLabel_->setObjectName(QStringLiteral("FitSource"));
    sourceLabel_->setWordWrap(true);
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName(QStringLiteral("FitStatus"));
    statusLabel_->setWordWrap(true);
    legend_ = new QLabel;
    legend_->setWordWrap(true);
    table_ = new QTableWidget(0, ColumnCount);
    table_->setObjectName(QStringLiteral("FitBandTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Ten bands without scrolling.
    table_->setMinimumSize(table_->fontMetrics().averageCharWidth() * 64,
                           table_->verticalHeader()->defaultSectionSize() * 11);

    auto* buttons = new QDialogButtonBox;
    apply_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    apply_->setObjectName(QStringLiteral("FitApply"));
    // Stays off until showPlan reports a plan with changes.
    apply_->setEnabled(false);
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("FitCancel"));

    auto* right = new QVBoxLayout;
    right->addWidget(sourceLabel_);
    right->addWidget(table_, 1);
    right->addWidget(statusLabel_);
    right->addWidget(legend_);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    connect(apply_, &QPushButton::clicked, this, &FitDialog::applyPressed);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(targetFileButton_, &QPushButton::clicked, this, &FitDialog::chooseTargetFile);
    // Every setting control forwards to settingsChanged. setOutput blocks this for the output box
    // when it is set from code.
    for (QComboBox* box : {output_, mode_, target_, bands_})
        connect(box, &QComboBox::currentIndexChanged, this, &FitDialog::settingsChanged);
    for (QDoubleSpinBox* box :
         {corner_, lift_, tilt_, low_, high_, maxBoost_, maxCut_, minQ_, maxQ_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &FitDialog::settingsChanged);
    connect(shelves_, &QCheckBox::toggled, this, &FitDialog::settingsChanged);
    // Connected after target_'s settingsChanged link, so both slots run, in that order. The call
    // below matches the initial index 0 (Flat), hiding the house and file rows.
    connect(target_, &QComboBox::currentIndexChanged, this, &FitDialog::showTargetRows);
    showTargetRows();
}

void FitDialog::setLanguage(Language language) {
    language_ = language;
    showTexts();
}

void FitDialog::setSource(const QString& source) {
    source_ = source;
    showTexts();
}

// Rewrites every text from scratch, so it can run any number of times; the table's header items
// are recreated on each call.
void FitDialog::showTexts() {
    const Language l = language_;
    const bool chinese = l == Language::Chinese;
    setWindowTitle(chinese ? QStringLiteral("拟合均衡") : QStringLiteral("Fit EQ"));
    for (QLabel* label : captions_)
        label->setText(label->property(chinese ? "bilingual.zh" : "bilingual.en").toString());
    const auto outputs = FitOutputs();
    for (int i = 0; i < static_cast<int>(outputs.size()); ++i)
        output_->setItemText(i, in(outputs[static_cast<std::size_t>(i)].name, l));
    mode_->setItemText(0, chinese ? QStringLiteral("唱歌") : QStringLiteral("Sing"));
    mode_->setItemText(1, chinese ? QStringLiteral("迪斯科") : QStringLiteral("Disco"));
    target_->setItemText(0, chinese ? QStringLiteral("平直") : QStringLiteral("Flat"));
    target_->setItemText(1, chinese ? QStringLiteral("房间曲线") : QStringLiteral("House curve"));
    target_->setItemText(2, chinese ? QStringLiteral("文件") : QStringLiteral("From a file"));
    bands_->setItemText(0, chinese ? QStringLiteral("仅旁通的频段")
                                   : QStringLiteral("Only bypassed bands"));
    bands_->setItemText(1, chinese ? QStringLiteral("全部频段") : QStringLiteral("All bands"));
    // Shows only the chosen file's name, or a prompt when none is set.
    targetFileButton_->setText(targetFile_.isEmpty()
                                   ? (chinese ? QStringLiteral("选择…") : QStringLiteral("Choose…"))
                                   : QFileInfo(targetFile_).fileName());
    shelves_->setText(chinese ? QStringLiteral("允许") : QStringLiteral("Allowed"));
    sourceLabel_->setText((chinese ? QStringLiteral("测量: ") : QStringLiteral("Measurement: ")) +
                          source_);
    for (int c = 0; c < ColumnCount; ++c)
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem(in(Headers[c], l)));
    legend_->setText(chinese ? QStringLiteral("曲线图: 绿线为预计结果, 蓝色虚线为目标")
                             : QStringLiteral("On the graph: the predicted response in green, "
                                              "the target dashed in blue"));
    apply_->setText(chinese ? QStringLiteral("应用") : QStringLiteral("Apply"));
    cancel_->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    statusLabel_->setText(in(status_, l));
}

void FitDialog::showTargetRows() {
    // The combo index is cast straight to FitTargetKind, so target_'s item order must follow that
    // enum's values.
    const auto kind = static_cast<FitTargetKind>(target_->currentIndex());
    for (QWidget* field : {corner_, lift_, tilt_})
        form_->setRowVisible(field, kind == FitTargetKind::House);
    form_->setRowVisible(targetFileButton_, kind == FitTargetKind::File);
}

FitSettings FitDialog::settings() const {
    FitSettings s;
    s.output = output_->currentIndex();
    // Mode index 1 means disco. For bands, index 1 means all bands and anything else means only
    // bypassed ones.
    s.disco = mode_->currentIndex() == 1;
    s.target = static_cast<FitTargetKind>(target_->currentIndex());
    s.house.lowCornerHz = corner_->value();
    s.house.lowLiftDb = lift_->value();
    s.house.highTiltDbPerOctave = tilt_->value();
    s.targetFile = targetFile_;
    s.bands = bands_->currentIndex() == 1 ? tune::FreeBands::All : tune::FreeBands::Bypassed;
    s.limits.lowHz = low_->value();
    s.limits.highHz = high_->value();
    s.limits.maxBoostDb = maxBoost_->value();
    s.limits.maxCutDb = maxCut_->value();
    s.limits.minQ = minQ_->value();
    s.limits.maxQ = maxQ_->value();
    s.limits.shelves = shelves_->isChecked();
    return s;
}

void FitDialog::setOutput(int index) {
    // Setting the output from code does not emit settingsChanged.
    const QSignalBlocker quiet(output_);
    output_->setCurrentIndex(index);
}

// The target file is not a control, so this updates the button text and signals the change itself.
void FitDialog::setTargetFile(const QString& file) {
    targetFile_ = file;
    showTexts();
    emit settingsChanged();
}

void FitDialog::setStatus(const Bilingual& text) {
    // The pair is kept so showTexts can redraw the status after a language switch.
    status_ = text;
    statusLabel_->setText(in(status_, language_));
}

// The status as currently shown, in the current language.
QString FitDialog::statusText() const {
    return statusLabel_->text();
}

// Clears any earlier plan so Apply cannot send stale bands while a fit runs.
void FitDialog::showFitting() {
    apply_->setEnabled(false);
    table_->setRowCount(0);
    setStatus({"正在拟合…", "Fitting…"});
}

void FitDialog::showProblem(const Bilingual& reason) {
    apply_->setEnabled(false);
    table_->setRowCount(0);
    setStatus(reason);
}

void FitDialog::showPlan(const tune::FitPlan& plan, bool changes) {
    // Keyed by band, the map sorts rows by band number and merges several writes to one band into
    // a single row. A band with only a gain write shows empty type, frequency and Q cells.
    std::map<int, std::array<QString, ColumnCount>> rows;
    for (const tune::SlotWrite& write : plan.writes) {
        const Parameter* p = Parameters().find(write.tag);
        // Writes whose tag is not in the parameter catalogue are left out of the table.
        if (p == nullptr)
            continue;
        auto& row = rows[p->band];
        row[BandColumn] = QString::number(p->band);
        // A later write to the same band and column replaces the earlier text.
        row[columnOf(p->name)] = QtText(FormatParameter(*p, write.value));
    }
    table_->setRowCount(static_cast<int>(rows.size()));
    int r = 0;
    for (const auto& [band, texts] : rows) {
        for (int c = 0; c < ColumnCount; ++c)
            table_->setItem(r, c, new QTableWidgetItem(texts[static_cast<std::size_t>(c)]));
        ++r;
    }
    // One decimal; e.g. an RMS of 3.04 dB shows as "3.0".
    const auto db = [](double value) { return QString::number(value, 'f', 1).toStdString(); };
    const std::string before = db(plan.fit.rmsBeforeDb), after = db(plan.fit.rmsDb);
    apply_->setEnabled(changes);
    // No changes: Apply stays off and the status gives only the error before the fit.
    if (!changes) {
        setStatus({"误差 " + before + " dB RMS: 拟合没有可改进之处, 无需修改",
                   "Error " + before + " dB RMS: the fit finds nothing to improve; nothing to do"});
        return;
    }
    // E.g. "Error 6.3 dB → 2.1 dB RMS", the error before and after the proposed bands.
    setStatus({"误差 " + before + " dB → " + after + " dB RMS",
               "Error " + before + " dB → " + after + " dB RMS"});
}

} // namespace kdsp
