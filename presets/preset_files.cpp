/*
 * Keeps, for each preset kind, the file names listed in its folder and the names shown for them.
 * Saving, loading and removing presets by name run against those lists, asking through the
 * prompter and reporting through its messages. prepare creates the folders and fills both lists,
 * and each save or remove refreshes its kind's list. A loaded preset goes into the parameter
 * store, and the link enters the kind's upload state only while online.
 */
#include "presets/preset_files.h"

#include "presets/preset_file_io.h"
#include "presets/preset_messages.h"
#include "presets/preset_names.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace kdsp {

namespace {

std::size_t indexOf(PresetKind kind) {
    // WholeSetup uses slot 0 of the list arrays and every other kind slot 1.
    return kind == PresetKind::WholeSetup ? 0 : 1;
}

} // namespace

PresetFiles::PresetFiles(PresetFolders folders, ParameterStore& store, Prompter& prompter,
                         PresetLink& link)
    : folders_(std::move(folders)), store_(store), prompter_(prompter), link_(link) {}

void PresetFiles::prepare() {
    PreparePresetFolders(folders_);
    for (PresetKind kind : PresetKinds)
        refresh(kind);
}

void PresetFiles::refresh(PresetKind kind) {
    std::vector<std::string>& files = fileNames_[indexOf(kind)];
    std::vector<std::string>& names = names_[indexOf(kind)];
    // The two lists stay parallel: names[i] is files[i] with its extension stripped, which fileOf
    // relies on to map a name back to its file.
    files = ListPresetFiles(folders_.of(kind), kind);
    names.clear();
    for (const std::string& file : files)
        names.push_back(StripPresetExtension(file));
}

const std::vector<std::string>& PresetFiles::names(PresetKind kind) const {
    return names_[indexOf(kind)];
}

std::filesystem::path PresetFiles::fileOf(PresetKind kind, std::string_view name) const {
    // The list matches the extension in any letter case ("x.nddt") and
    // anywhere in the name ("x.Nddt.bak"); the file behind a listed name is
    // the one that was listed.
    const std::filesystem::path exact = PresetPath(folders_, kind, name);
    const std::vector<std::string>& files = fileNames_[indexOf(kind)];
    const std::vector<std::string>& names = names_[indexOf(kind)];
    const std::string exactName = Utf8FromPath(exact.filename());
    if (std::find(files.begin(), files.end(), exactName) != files.end())
        return exact;
    // Name "x" with only "x.NDDT" listed finds "x" at that file's index, so the path of "x.NDDT"
    // is returned; a name not listed at all falls back to the exact path.
    const auto listed = std::find(names.begin(), names.end(), name);
    if (listed == names.end())
        return exact;
    return folders_.of(kind) /
           PathFromUtf8(files[static_cast<std::size_t>(listed - names.begin())]);
}

SaveOutcome PresetFiles::save(PresetKind kind, std::string_view name, Language language) {
    if (name.empty())
        return SaveOutcome::NothingToSave;
    if (!IsAcceptablePresetName(name, NameUse::Save)) {
        prompter_.showMessage(InvalidFileNameMessage.in(language));
        return SaveOutcome::InvalidName;
    }
    // One question per equal entry: a folder on a case-sensitive file system
    // can list two files under one name.
    const auto& listed = names(kind);
    // Two listed "x" entries ask twice and none asks nothing; a single Cancel stops before
    // anything is written.
    const auto equal = std::count(listed.begin(), listed.end(), name);
    for (std::ptrdiff_t i = 0; i < equal; ++i) {
        if (!prompter_.ask(OverwriteCaption.in(language), OverwriteQuestion.in(language),
                           QuestionButtons::OkCancel))
            return SaveOutcome::Cancelled;
    }

    // The question was about the listed file, so that is the one replaced.
    const bool written = WritePresetFile(fileOf(kind, name), kind, store_);
    if (!written)
        prompter_.showMessage(SaveFailedMessage.in(language));
    // Refreshed whether or not the write succeeded, so a newly written file shows up in the list.
    refresh(kind);
    return written ? SaveOutcome::Saved : SaveOutcome::Failed;
}

LoadOutcome PresetFiles::load(PresetKind kind, std::string_view name, Language language) {
    if (!IsAcceptablePresetName(name, NameUse::Open)) {
        prompter_.showMessage(InvalidFileNameMessage.in(language));
        return LoadOutcome::InvalidName;
    }
    if (!prompter_.ask(LoadCaption, LoadQuestion(name, language), QuestionButtons::YesNo))
        return LoadOutcome::Declined;

    const PresetReadResult read = ReadPresetFile(fileOf(kind, name), kind);
    switch (read.status) {
    case PresetStatus::CannotOpen:
        prompter_.showMessage(FileNotFoundMessage.in(language));
        return LoadOutcome::CannotOpen;
    case PresetStatus::FormatError:
        prompter_.showMessage(FileFormatErrorMessage.in(language));
        return LoadOutcome::FormatError;
    case PresetStatus::Corrupted:
        prompter_.showMessage(FileCorruptedMessage.in(language));
        return LoadOutcome::Corrupted;
    case PresetStatus::Ok:
        break;
    }

    ApplyPresetValues(read.values, store_);
    // Offline the values only change the store; online the link also enters the kind's upload
    // state.
    if (link_.online())
        link_.enterState(InfoOf(kind).uploadState);
    return LoadOutcome::Loaded;
}

bool PresetFiles::remove(PresetKind kind, std::string_view name, Language language) {
    if (name.empty())
        return false;
    if (!IsAcceptablePresetName(name, NameUse::Open)) {
        prompter_.showMessage(InvalidFileNameMessage.in(language));
        return false;
    }
    std::filesystem::path file = fileOf(kind, name);
    prompter_.showMessage(Utf8FromPath(file.make_preferred()));
    std::error_code error;
    // The error is dropped, so the result is false both when removal failed and when no file was
    // there.
    const bool removed = std::filesystem::remove(file, error);
    refresh(kind);
    return removed;
}

} // namespace kdsp
