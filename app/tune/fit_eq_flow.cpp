/*
 * Runs the console's Fit EQ from a measurement to sent values. open keeps the measurement and the
 * image it was heard through, shows the dialog and asks for a fit; every settings change in the
 * dialog asks again through refit. start settles a Job on the window's thread in prepare, then
 * runs tune::PlanFit on a QThread that fills a shared result. finished either starts over, when
 * settings changed mid-run, or shows the plan and draws the target and predicted curves. apply
 * checks the bands against the store, fits again if they moved, and otherwise hands the changed
 * values to Workflows::applyFit.
 */
#include "app/tune/fit_eq_flow.h"

#include "app/console/console.h"
#include "app/graph/graph_overlays.h"
#include "app/qt_text.h"
#include "app/tune/fit_dialog.h"
#include "app/workflows/workflows.h"
#include "measure/response_text.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QThread>

namespace kdsp {

namespace {

// A measurement or target file larger than this is not one.
constexpr qint64 MaxResponseFileBytes = 64 << 20;

} // namespace

const QString FitEqFlow::PredictedCurve = QStringLiteral("fit.predicted");
const QString FitEqFlow::TargetCurve = QStringLiteral("fit.target");

// By default the chooser is an open dialog over the window, filtered to *.txt or any file;
// setFileChooser can replace it.
FitEqFlow::FitEqFlow(Parts parts) : parts_(parts) {
    choose_ = [this](const QString& title) {
        return QFileDialog::getOpenFileName(parts_.window, title, QString(),
                                            QStringLiteral("*.txt;;*"));
    };
    // Only a dialog already made is relabelled; one made later takes the console's language when
    // dialog() creates it.
    connect(parts_.console, &Console::languageChanged, this, [this](Language language) {
        if (dialog_ != nullptr)
            dialog_->setLanguage(language);
    });
}

// Made when first needed: most sessions never fit, and a dialog waiting in
// the window costs its share of the style sheet.
FitDialog& FitEqFlow::dialog() {
    // The connections are made once, here, so edits, the target button, Apply and rejection reach
    // refit, chooseTarget, apply and cancel.
    if (dialog_ == nullptr) {
        dialog_ = new FitDialog(parts_.window);
        dialog_->setLanguage(parts_.console->language());
        connect(dialog_, &FitDialog::settingsChanged, this, &FitEqFlow::refit);
        connect(dialog_, &FitDialog::chooseTargetFile, this, &FitEqFlow::chooseTarget);
        connect(dialog_, &FitDialog::applyPressed, this, &FitEqFlow::apply);
        connect(dialog_, &QDialog::rejected, this, &FitEqFlow::cancel);
    }
    return *dialog_;
}

FitEqFlow::~FitEqFlow() {
    // A running QThread must not be destroyed, so the destructor blocks until the fit in progress
    // ends.
    if (worker_ != nullptr) {
        worker_->wait();
        delete worker_;
    }
}

void FitEqFlow::open(measure::FrequencyResponse measured, const QString& source,
                     std::string_view output, std::optional<ParameterStore> heardThrough) {
    measured_ = std::move(measured);
    heardThrough_ = std::move(heardThrough);
    const auto outputs = FitOutputs();
    // Selects the entry whose eq name equals `output`; the default empty `output` matches none, so
    // the dialog keeps its last choice.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].eq == output)
            dialog().setOutput(static_cast<int>(i));
    dialog().setSource(source);
    dialog().show();
    dialog().raise();
    // refit, not start: if a fit is already running, it is only marked to run again.
    refit();
}

void FitEqFlow::openFile() {
    const bool chinese = parts_.console->language() == Language::Chinese;
    const QString file =
        choose_(chinese ? QStringLiteral("打开测量文件") : QStringLiteral("Open a measurement"));
    if (file.isEmpty())
        return;
    // readResponse has already shown its own prompt on failure, so nothing more is done here; the
    // source is named by file name alone.
    if (auto response = readResponse(file))
        open(std::move(*response), QFileInfo(file).fileName());
}

std::optional<measure::FrequencyResponse> FitEqFlow::readResponse(const QString& file) {
    QFile in(file);
    std::string error;
    // The size is checked before opening, so a file over 64 << 20 = 67,108,864 bytes is refused
    // without being read.
    if (in.size() > MaxResponseFileBytes)
        error = "too large";
    else if (!in.open(QIODevice::ReadOnly))
        error = in.errorString().toStdString();
    else if (auto response = measure::ParseResponseText(in.readAll().toStdString(), error))
        return response;
    // Every failure path reaches this point: too large, unopenable or unparsable; the prompt
    // carries the reason in both languages.
    const std::string name = QFileInfo(file).fileName().toStdString();
    parts_.console->showPrompt("无法读取 " + name + ": " + error,
                               "Cannot read " + name + ": " + error);
    return std::nullopt;
}

void FitEqFlow::chooseTarget() {
    const bool chinese = parts_.console->language() == Language::Chinese;
    const QString file =
        choose_(chinese ? QStringLiteral("打开目标文件") : QStringLiteral("Open a target"));
    if (!file.isEmpty())
        dialog().setTargetFile(file);
}

// Checks run in order (ranges, equaliser, free bands, target) and the first to fail shows its
// problem and yields no job.
std::optional<FitEqFlow::Job> FitEqFlow::prepare() {
    const FitSettings s = dialog().settings();
    Job job;
    job.limits = s.limits;
    // Equal frequency ends are refused, equal Q ends are not: minQ == maxQ still leaves one Q to
    // use.
    if (s.limits.lowHz >= s.limits.highHz || s.limits.minQ > s.limits.maxQ) {
        showProblem({"频率范围或 Q 范围无效: 下限须低于上限",
                     "The frequency or Q range is empty: its low end must lie below its high "
                     "end"});
        return std::nullopt;
    }
    // s.output must be an index into FitOutputs(); the mode string picks the equaliser's sing or
    // disco variant.
    const FitOutput& output = FitOutputs()[static_cast<std::size_t>(s.output)];
    const auto eq = tune::FindEq(output.eq, s.disco ? "disco" : "sing");
    if (!eq) {
        showProblem({"没有这个均衡器", "There is no such equaliser"});
        return std::nullopt;
    }
    job.eq = *eq;
    job.name = output.name;
    // The music input's equaliser has no mode.
    if (job.eq.prefix.find(".sing.") != std::string::npos) {
        job.name.chinese += " (唱歌)";
        job.name.english += " (sing)";
    } else if (job.eq.prefix.find(".disco.") != std::string::npos) {
        job.name.chinese += " (迪斯科)";
        job.name.english += " (disco)";
    }
    const ParameterStore& store = parts_.console->model().store();
    // Bands are sorted by the current image with the dialog's free-band rule.
    job.choice = tune::ChooseBands(
        job.eq, [&](Tag tag) { return store.value(tag); }, s.bands);
    // What was heard went through the bands the box held then; those since
    // set or freed are the fit's to account for, not the measurement's.
    if (heardThrough_)
        job.choice.inPlace =
            tune::ChooseBands(
                job.eq, [&](Tag tag) { return heardThrough_->value(tag); }, s.bands)
                .inPlace;
    // Only free bands are checked here; inPlace, taken from the heard-through image, plays no part
    // in this test.
    if (job.choice.free.empty()) {
        showProblem({"所有频段都已设置, 没有旁通或 0 dB 的频段可用: 请选择 \"全部频段\"",
                     "Every band is set; none is bypassed or at 0 dB for the fit to use: "
                     "choose \"All bands\""});
        return std::nullopt;
    }
    switch (s.target) {
    case FitTargetKind::Flat:
        job.target = tune::HouseTarget(tune::FlatTarget);
        break;
    case FitTargetKind::House:
        job.target = tune::HouseTarget(s.house);
        break;
    case FitTargetKind::File:
        // An empty file name and an unreadable file are told apart; an unreadable one gets both
        // readResponse's prompt and this message.
        if (s.targetFile.isEmpty()) {
            showProblem({"请选择目标文件", "Choose a target file"});
            return std::nullopt;
        }
        if (auto target = readResponse(s.targetFile))
            job.target = std::move(*target);
        else {
            showProblem({"无法读取目标文件", "The target file cannot be read"});
            return std::nullopt;
        }
        break;
    }
    return job;
}

// At most one worker runs; any number of changes during a run collapse into one further fit with
// the latest settings.
void FitEqFlow::refit() {
    if (worker_ != nullptr) {
        again_ = true;
        return;
    }
    start();
}

void FitEqFlow::start() {
    // The old plan and curves go first, so nothing stale shows while fitting or after a problem.
    plan_.reset();
    clearCurves();
    job_ = prepare();
    if (!job_) {
        // fitShown is emitted even when no fit starts, since the problem is what is shown.
        emit fitShown();
        return;
    }
    dialog().showFitting();
    // Each run gets a fresh result; the lambda holds its own copies of the job, the measurement
    // and the shared pointer, so later changes to the members do not reach the running fit.
    result_ = std::make_shared<tune::FitPlan>();
    worker_ = QThread::create([result = result_, job = *job_, measured = measured_] {
        *result = tune::PlanFit(measured, job.target, job.eq, job.choice, job.limits);
    });
    // The QThread object belongs to the window's thread, so finished runs there.
    connect(worker_, &QThread::finished, this, &FitEqFlow::finished);
    worker_->start();
}

void FitEqFlow::finished() {
    // deleteLater, since this runs inside the thread's own signal.
    worker_->deleteLater();
    worker_ = nullptr;
    // Cancelled while it ran: nothing is shown.
    if (dialog_ == nullptr || !dialog_->isVisible()) {
        again_ = false;
        return;
    }
    // A result from settings that have since changed is dropped unseen and a new fit starts.
    if (again_) {
        again_ = false;
        start();
        return;
    }
    show(std::move(*result_));
}

void FitEqFlow::show(tune::FitPlan plan) {
    // changes is false when every proposed value already equals the image, e.g. all 5 writes
    // matching.
    const bool changes = !changesOf(plan).empty();
    dialog().showPlan(plan, changes);
    if (parts_.overlays != nullptr && !plan.hz.empty()) {
        // The graph's scale is the EQ's: the target is drawn about 0 dB.
        double level = 0.0;
        // Mean of the target: targetDb {2, 4, 6} gives level 4, drawn as {-2, 0, 2}; the
        // prediction is shifted by the same 4, so the two curves keep their distance.
        for (double db : plan.targetDb)
            level += db;
        level /= static_cast<double>(plan.targetDb.size());
        const auto drawn = [level](std::vector<double> db) {
            for (double& v : db)
                v -= level;
            return db;
        };
        parts_.overlays->set(TargetCurve,
                             {plan.hz, drawn(plan.targetDb), QColor(0, 170, 255), true});
        parts_.overlays->set(PredictedCurve,
                             {plan.hz, drawn(plan.predictedDb), QColor(60, 200, 90), false});
    }
    // The plan is stored only once shown, so plan() and apply see just a proposal the user has
    // seen.
    plan_ = std::move(plan);
    emit fitShown();
}

void FitEqFlow::showProblem(const Bilingual& reason) {
    plan_.reset();
    clearCurves();
    dialog().showProblem(reason);
}

std::vector<tune::SlotWrite> FitEqFlow::changesOf(const tune::FitPlan& plan) const {
    const ParameterStore& store = parts_.console->model().store();
    std::vector<tune::SlotWrite> changes;
    // A plan of 5 writes, 2 of which equal the store, yields 3 changes.
    for (const tune::SlotWrite& write : plan.writes)
        if (store.value(write.tag) != write.value)
            changes.push_back(write);
    return changes;
}

void FitEqFlow::apply() {
    // Ignored without a shown proposal, or while a fit runs, so a stale plan is never sent.
    if (!plan_ || !job_ || fitting())
        return;
    // A band set since the fit (by the user or the box) is not overwritten:
    // the fit is made again on the bands as they are now.
    const ParameterStore& store = parts_.console->model().store();
    const tune::BandChoice now = tune::ChooseBands(
        job_->eq, [&](Tag tag) { return store.value(tag); }, dialog().settings().bands);
    // Only the free and kept sets are compared; a change in inPlace alone does not force a new
    // fit.
    if (now.free != job_->choice.free || now.kept != job_->choice.kept) {
        refit();
        return;
    }
    std::vector<ParameterWrite> writes;
    for (const tune::SlotWrite& w : changesOf(*plan_))
        writes.push_back({w.tag, w.value});
    // On refusal nothing is cleared, so the proposal stays shown and Apply can be pressed again.
    if (!parts_.workflows->applyFit(writes, job_->name)) {
        dialog().showProblem({"控制台已锁定或正在与设备通信, 未应用任何修改",
                              "The console is locked or busy with the box; nothing was applied"});
        return;
    }
    // accept closes the dialog without emitting rejected, so cancel does not also run.
    plan_.reset();
    clearCurves();
    dialog().accept();
}

void FitEqFlow::cancel() {
    // A fit still running carries on; finished discards its result because the dialog is hidden.
    again_ = false;
    plan_.reset();
    clearCurves();
}

void FitEqFlow::clearCurves() {
    if (parts_.overlays == nullptr)
        return;
    parts_.overlays->remove(PredictedCurve);
    parts_.overlays->remove(TargetCurve);
}

} // namespace kdsp
