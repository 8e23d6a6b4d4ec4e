/*
 * Runs the box and devices commands and fetches stores for other commands. RunBoxCommand takes an
 * optional daemon off the arguments, then a connection and an action. It checks files and folders
 * before linking, then either hands the action to RunDaemonAction or opens a BoxSession, waits for
 * connect(), serves the action from the session's store and closes the session. linkAll() starts
 * several sessions and spins the Qt event loop until each is online or has failed; FetchBoxStores
 * and RunDevicesCommand build on it. An interrupted session is reported per action, down to which
 * written values the box confirmed.
 */
#include "cli/box_command.h"

#include "cli/backup_folder.h"
#include "cli/box_config.h"
#include "cli/box_session.h"
#include "cli/daemon_client.h"
#include "cli/file_messages.h"
#include "cli/json_output.h"
#include "cli/mode_name.h"
#include "cli/named_values.h"
#include "cli/preset_file_kind.h"
#include "cli/readable_files.h"
#include "link/hid_scan.h"
#include "link/host_port.h"
#include "link/qt/hid_api.h"
#include "model/page_catalogue.h"
#include "presets/preset_file_io.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>

namespace kdsp::cli {

namespace {

constexpr const char* ConnectionUsage =
    "box takes --tcp HOST:PORT, --serial DEVICE, --usb or --box NAME|ADDRESS before its action "
    "(or none: KDSP_BOX, the config file, else a search)";

// The box named by the first words of `args`, taken off them; without one
// the default box. False, with the exit status, when it cannot be told.
bool parseConnection(Args& args, BoxConnection& connection, Streams io, int& status) {
    // Records the usage exit status and returns false, so every failure reads as return bad(...).
    const auto bad = [&](const std::string& message) {
        status = BadUsage(io, message);
        return false;
    };
    // An empty argument list reads as no option and falls through to the default box.
    const std::string option = args.empty() ? "" : args[0];
    if (option == "--usb") {
        connection.kind = BoxConnection::Kind::Usb;
        // --usb takes no value, so only one word is dropped.
        args = args.subspan(1);
        return true;
    }
    const bool named = option == "--tcp" || option == "--serial" || option == "--box";
    // The three named options need a value; a lone option fails here, before args[1] is read.
    if (named && args.size() < 2)
        return bad(ConnectionUsage);
    if (option == "--serial") {
        connection.kind = BoxConnection::Kind::Serial;
        connection.device = args[1];
    } else if (option == "--tcp") {
        const auto endpoint = ParseHostPort(args[1]);
        // The port must be at least 1 for a TCP link.
        if (!endpoint || endpoint->port < 1)
            return bad("--tcp needs HOST:PORT with a port 1..65535");
        connection.kind = BoxConnection::Kind::Tcp;
        connection.host = endpoint->host;
        connection.port = std::to_string(endpoint->port);
    } else {
        // Any other --option is unknown. A plain word is not a connection option and is left for
        // parseAction.
        if (option.starts_with("--") && !named)
            return bad(ConnectionUsage);
        std::string error;
        // --box and the default box both need the config file, and a config that fails to load
        // fails the command.
        const auto config = LoadBoxConfig(SystemEnvironment, error);
        if (!config)
            return bad(error);
        // --box resolves its word against the config; with no option, DefaultBox chooses from the
        // environment and the config.
        const auto box = named ? ResolveBoxWord(args[1], *config, error)
                               : DefaultBox(SystemEnvironment, *config, error);
        if (!box)
            return bad(error);
        connection = *box;
        // Nothing was taken off args, so the first word stays for the action.
        if (!named)
            return true;
    }
    // Drops the option and its value: "--serial DEV info" leaves "info".
    args = args.subspan(2);
    return true;
}

ModeLists modeLists(const BoxSession& session) {
    const auto& texts = session.texts();
    // The device id is left unset, and the stored 0-based modes are shown 1-based.
    return {std::nullopt, session.store().value(PageSystem, SystemModeSlot) + 1,
            session.store().value(PageSystem, HintModeSlot) + 1, texts.systemModeNames,
            texts.hintModeNames};
}

void printModes(const BoxSession& session, std::ostream& out) {
    const auto& texts = session.texts();
    const int system = session.store().value(PageSystem, SystemModeSlot);
    const int hint = session.store().value(PageSystem, HintModeSlot);
    // The current mode is marked with "*". Numbers print 1-based, while system and hint are
    // 0-based slot values.
    for (int i = 0; i < ModesPerList; ++i)
        out << "system mode " << i + 1 << (i == system ? " * " : "   ")
            << texts.systemModeNames[static_cast<std::size_t>(i)] << '\n';
    for (int i = 0; i < ModesPerList; ++i)
        out << "hint mode " << i + 1 << (i == hint ? " * " : "   ")
            << texts.hintModeNames[static_cast<std::size_t>(i)] << '\n';
}

void printInfo(const BoxSession& session, std::ostream& out) {
    out << "device id " << session.texts().deviceId << '\n';
    printModes(session, out);
    out << "current system mode " << session.store().value(PageSystem, SystemModeSlot) + 1 << '\n';
    out << "current hint mode " << session.store().value(PageSystem, HintModeSlot) + 1 << '\n';
}

std::vector<StoredValue> storedSlots(const ParameterStore& store) {
    std::vector<StoredValue> values;
    // Every slot of every page, in page then slot order, with SlotCount giving each page's length.
    for (int page = 0; page < PageCount; ++page)
        for (int slot = 0; slot < SlotCount[static_cast<std::size_t>(page)]; ++slot)
            values.push_back({makeTag(page, slot), store.value(page, slot)});
    return values;
}

void printDump(const ParameterStore& store, bool names, std::ostream& out) {
    for (const StoredValue& v : storedSlots(store)) {
        // With names each value gets its named line; otherwise it is printed as page:slot=value.
        if (names)
            out << NamedValueLine(v.tag, v.value) << '\n';
        else
            out << pageOf(v.tag) << ':' << slotOf(v.tag) << '=' << v.value << '\n';
    }
}

void printGet(const ParameterStore& store, const std::vector<Target>& targets, bool raw, bool json,
              std::ostream& out) {
    std::vector<StoredValue> values;
    for (const Target& target : targets)
        values.push_back({target.tag, store.value(target.tag)});
    // JSON lists all the values together; the text form prints one line per target in the same
    // order.
    if (json) {
        out << ValuesJson(values);
        return;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // An address asks for the stored number itself.
        if (targets[i].byAddress)
            out << values[i].value << '\n';
        else
            out << NamedValueLine(values[i].tag, values[i].value, raw) << '\n';
    }
}

std::vector<int> pagesOf(const std::vector<Target>& targets) {
    std::vector<int> pages;
    // Pages in first-seen order without repeats: targets on pages 3, 1 and 3 give 3, 1.
    for (const Target& target : targets)
        if (std::ranges::find(pages, pageOf(target.tag)) == pages.end())
            pages.push_back(pageOf(target.tag));
    return pages;
}

// What to do once online, checked before anything is connected.
struct Action {
    enum class Kind {
        Info,
        Modes,
        Dump,
        Get,
        Set,
        Recall,
        Store,
        Backup,
        Restore
    } kind = Kind::Info;
    std::vector<Target> targets;     // Get
    std::vector<StoredValue> writes; // Set, in the order given
    std::vector<std::string> sent;   // Set: the line of each write
    bool raw = false;
    bool dryRun = false;
    bool json = false;
    bool names = false;
    ModeList list = ModeList::System;
    // 0-based mode index for Recall and Store: mode 1 is 0.
    int index = 0;
    // The new mode name for Store.
    std::string name;
    // The preset file for Backup and Restore.
    std::filesystem::path file;
    PresetKind fileKind = PresetKind::WholeSetup;
    // Restore only: the values read and checked from the file before any box is linked.
    PresetReadResult loaded;
};

bool parseModeNumber(const std::string& listWord, const std::string& number, Action& action) {
    long long n = 0;
    // Accepts only "system" or "hint" and a number from 1 to ModesPerList; text ParseInt rejects
    // also fails.
    if ((listWord != "system" && listWord != "hint") || !ParseInt(number, n) || n < 1 ||
        n > ModesPerList)
        return false;
    action.list = listWord == "system" ? ModeList::System : ModeList::Hint;
    action.index = static_cast<int>(n) - 1;
    return true;
}

// Whether `word` is one of the blank-separated words of `list`.
bool isOneOf(std::string_view word, std::string_view list) {
    while (!list.empty()) {
        // For the last word find gives npos, and substr(0, npos) takes the rest of the list.
        const auto blank = list.find(' ');
        if (list.substr(0, blank) == word)
            return true;
        // After the last word the list is emptied, which ends the loop; isOneOf("--json", "--names
        // --json") is true.
        list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
    }
    return false;
}

// Takes the options of an action out of `args`; false on one the verb
// does not know.
bool takeOptions(std::vector<std::string>& args, Action& action, std::string_view allowed) {
    std::vector<std::string> rest;
    for (const std::string& arg : args) {
        // Words without a leading -- are operands and keep their order.
        if (!arg.starts_with("--")) {
            rest.push_back(arg);
            continue;
        }
        // One unknown option fails the whole list and leaves args untouched, since args is
        // replaced only at the end.
        if (!isOneOf(arg, allowed))
            return false;
        // Flags only turn on, so repeating an option changes nothing.
        action.raw = action.raw || arg == "--raw";
        action.json = action.json || arg == "--json";
        action.names = action.names || arg == "--names";
        action.dryRun = action.dryRun || arg == "--dry-run";
    }
    args = std::move(rest);
    return true;
}

bool parseGet(const std::vector<std::string>& words, Action& action, std::string& error) {
    for (const std::string& word : words) {
        const auto targets = ResolveTargets(word, error);
        // Stops at the first word that resolves to no target.
        if (targets.empty())
            return false;
        action.targets.insert(action.targets.end(), targets.begin(), targets.end());
    }
    return true;
}

bool parseSet(const std::vector<std::string>& words, Action& action, std::string& error) {
    // sent gets one line per write, which later serves printing, dry runs and interruption
    // reports.
    return ParseWritePairs(words, action.raw, action.writes, error, &action.sent);
}

bool parseAction(Args all, Action& action, Streams io, int& status) {
    const auto bad = [&](const std::string& message) {
        status = BadUsage(io, message);
        return false;
    };
    if (all.empty())
        return bad("box needs an action: info, modes, dump, get, set, recall, store, backup or "
                   "restore");
    const std::string& verb = all[0];
    std::vector<std::string> args(all.begin() + 1, all.end());
    // Takes the options or reports bad usage. Because bad() sets status, a verb whose options fail
    // falls through to the status check at the end rather than getting the unknown-action message.
    const auto options = [&](std::string_view allowed) {
        return takeOptions(args, action, allowed) ||
               bad(verb + " takes only the options " + std::string(allowed));
    };
    // The verbs are tried in turn. A known verb with the wrong number of words falls through to
    // the unknown-action message.
    if ((verb == "info" || verb == "modes") && options("--json") && args.empty()) {
        action.kind = verb == "info" ? Action::Kind::Info : Action::Kind::Modes;
        return true;
    }
    if (verb == "dump" && options("--names --json") && args.empty()) {
        action.kind = Action::Kind::Dump;
        return true;
    }
    if (verb == "get" && options("--raw --json")) {
        action.kind = Action::Kind::Get;
        std::string error;
        if (args.empty())
            return bad("get needs NAME, GLOB or PAGE:SLOT");
        return parseGet(args, action, error) || bad(error);
    }
    if (verb == "set" && options("--raw --dry-run")) {
        action.kind = Action::Kind::Set;
        std::string error;
        // Odd counts are refused before ParseWritePairs, so every name has a value.
        if (args.empty() || args.size() % 2 != 0)
            return bad("set needs NAME VALUE pairs (or PAGE:SLOT VALUE)");
        return parseSet(args, action, error) || bad(error);
    }
    // recall and store take no options, so a --word counts as one of their words.
    if (verb == "recall" && args.size() == 2) {
        action.kind = Action::Kind::Recall;
        return parseModeNumber(args[0], args[1], action) ||
               bad("recall needs system|hint and a mode number 1..16");
    }
    if (verb == "store" && args.size() == 3) {
        action.kind = Action::Kind::Store;
        action.name = args[2];
        std::string error;
        if (!parseModeNumber(args[0], args[1], action))
            return bad("store needs system|hint, a mode number 1..16 and a name");
        return CheckModeName(action.name, error) || bad(error);
    }
    // options() runs only for restore, by short-circuit, so an option given to backup makes two
    // words and falls through.
    if ((verb == "backup" || (verb == "restore" && options("--raw"))) && args.size() == 1) {
        action.kind = verb == "backup" ? Action::Kind::Backup : Action::Kind::Restore;
        action.file = args[0];
        // A readable text file is accepted as it is; it is loaded, and its kind found, in
        // RunBoxCommand.
        if (verb == "restore" && IsReadableFile(action.file))
            return true;
        // Binary presets take their kind from the file name.
        const auto kind = PresetKindOfFile(action.file);
        if (!kind)
            return bad(verb == "backup" ? "backup needs a file ending in .Nddt or .EQdt"
                                        : "restore needs a file ending in .Nddt, .EQdt or .toml");
        action.fileKind = *kind;
        return true;
    }
    // A verb whose options failed has already printed its message, so a second one is not added.
    if (status == ExitBadUsage)
        return false;
    return bad("unknown box action; use info, modes, dump, get NAME|PAGE:SLOT..., set NAME "
               "VALUE..., recall system|hint N, store system|hint N NAME, backup FILE or "
               "restore FILE");
}

// A kdsp-serve daemon named by --daemon URL (taken off `args`) or by
// KDSP_BOX=daemon:URL when no box is named.
std::optional<std::string> takeDaemon(Args& args) {
    // --daemon must be the first word and takes its URL.
    if (args.size() >= 2 && args[0] == "--daemon") {
        std::string url = args[1];
        args = args.subspan(2);
        return url;
    }
    const char* box = SystemEnvironment("KDSP_BOX");
    // A leading option names a box, and KDSP_BOX is then not used for a daemon.
    const bool named = !args.empty() && args[0].starts_with("--");
    // The URL is everything after the seven characters of "daemon:"; "daemon:X" gives "X".
    if (!named && box && std::string_view(box).starts_with("daemon:"))
        return std::string(box + 7);
    return std::nullopt;
}

int runThroughDaemon(const std::string& url, const Action& action, Streams io) {
    using Kind = DaemonAction::Kind;
    DaemonAction request;
    // Each local action kind maps to the daemon kind of the same name.
    switch (action.kind) {
    case Action::Kind::Info:
        request.kind = Kind::Info;
        break;
    case Action::Kind::Modes:
        request.kind = Kind::Modes;
        break;
    case Action::Kind::Dump:
        request.kind = Kind::Dump;
        break;
    case Action::Kind::Get:
        request.kind = Kind::Get;
        break;
    case Action::Kind::Set:
        request.kind = Kind::Set;
        break;
    case Action::Kind::Recall:
        request.kind = Kind::Recall;
        break;
    case Action::Kind::Store:
        request.kind = Kind::Store;
        break;
    case Action::Kind::Backup:
        request.kind = Kind::Backup;
        break;
    case Action::Kind::Restore:
        request.kind = Kind::Restore;
        break;
    }
    if (action.json)
        return BadUsage(io, "--json is not available through a daemon");
    // A dry run prints the write lines and never contacts the daemon.
    if (action.dryRun) {
        for (const std::string& line : action.sent)
            io.out << line << '\n';
        io.err << "kdsp: box: dry run, nothing sent\n";
        return ExitOk;
    }
    request.targets = action.targets;
    request.writes = action.writes;
    request.sent = action.sent;
    request.raw = action.raw;
    request.list = action.list;
    request.index = action.index;
    request.name = action.name;
    request.file = action.file;
    request.fileKind = action.fileKind;
    // Restore values were loaded and checked locally; the daemon gets only the values.
    request.values = action.loaded.values;
    int argc = 1;
    char name[] = "kdsp";
    char* argv[] = {name, nullptr};
    // RunDaemonAction runs under this application. argc and argv stay valid for its whole life
    // because they live in this frame.
    QCoreApplication app(argc, argv);
    return RunDaemonAction(url, request, io);
}

} // namespace

namespace {

// Links to every box at once and runs the event loop until each is online
// or has failed; `pages` as BoxSession::readOnlyPages, everything when unset.
std::vector<std::unique_ptr<BoxSession>> linkAll(std::span<const BoxConnection> boxes,
                                                 std::ostream& progress,
                                                 const std::optional<std::vector<int>>& pages) {
    std::vector<std::unique_ptr<BoxSession>> sessions;
    for (const BoxConnection& box : boxes) {
        // Every session is built, and readOnlyPages set on it, before any session starts.
        sessions.push_back(std::make_unique<BoxSession>(box, progress));
        if (pages)
            sessions.back()->readOnlyPages(*pages);
    }
    for (auto& session : sessions)
        session->start();
    // A session is settled once it is online or has failed. WaitForMoreEvents blocks until an
    // event arrives, so the loop does not spin while idle.
    const auto settled = [](const auto& session) { return session->online() || session->failed(); };
    while (!std::ranges::all_of(sessions, settled))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return sessions;
}

// The places a search looks, each as a box of its own.
std::vector<BoxConnection> searchPlaces(const BoxConnection& search) {
    std::vector<BoxConnection> places;
    // USB is listed once when any HID device carries the box's vendor and product ids.
    const auto devices = MakeHidapi()->enumerate();
    if (std::ranges::any_of(devices, [](const HidDeviceInfo& d) {
            return d.vendorId == BoxVendorId && d.productId == BoxProductId;
        }))
        places.push_back(*ParseBoxAddress("usb"));
    const std::vector<std::string> ports =
        search.searchPorts ? *search.searchPorts : BoxSession::systemPortNames();
    for (const std::string& port : ports) {
        BoxConnection serial;
        serial.kind = BoxConnection::Kind::Serial;
        serial.device = port;
        places.push_back(serial);
    }
    // TCP is tried only when the search has a port, at the search's own host.
    if (!search.port.empty()) {
        BoxConnection tcp = search;
        tcp.kind = BoxConnection::Kind::Tcp;
        places.push_back(tcp);
    }
    return places;
}

} // namespace

std::vector<std::optional<ParameterStore>> FetchBoxStores(std::span<const BoxConnection> boxes,
                                                          std::ostream& progress) {
    int argc = 1;
    char name[] = "kdsp";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    // Only one QCoreApplication may exist, so one is made here only when none does.
    if (QCoreApplication::instance() == nullptr)
        app.emplace(argc, argv);
    std::vector<std::optional<ParameterStore>> stores;
    for (auto& session : linkAll(boxes, progress, std::nullopt)) {
        // A failed box gets an empty entry, which keeps stores aligned with boxes.
        if (session->failed()) {
            stores.emplace_back();
            continue;
        }
        stores.emplace_back(session->store());
        session->close();
    }
    return stores;
}

int RunDevicesCommand(Args args, Streams io) {
    if (!args.empty())
        return BadUsage(io, "devices takes no arguments");
    std::string error;
    const auto config = LoadBoxConfig(SystemEnvironment, error);
    if (!config)
        return BadUsage(io, error);
    BoxConnection search;
    search.kind = BoxConnection::Kind::Search;
    // The config's search_tcp, when present, gives the host and port to try.
    if (config->searchTcp) {
        search.host = config->searchTcp->host;
        search.port = config->searchTcp->port;
    }
    search.searchPorts = config->serialPorts;

    int argc = 1;
    char name[] = "kdsp";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const std::vector<BoxConnection> places = searchPlaces(search);
    std::ostringstream quiet;
    // A handshake is enough to know a box is there.
    const auto sessions = linkAll(places, quiet, std::vector<int>{});
    int found = 0;
    // sessions and places share indices, since linkAll keeps the order of its input.
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (sessions[i]->failed())
            continue;
        ++found;
        io.out << BoxAddressText(places[i]);
        // Appends every config name whose address text matches the box found.
        for (const auto& [boxName, box] : config->boxes)
            if (BoxAddressText(box) == BoxAddressText(places[i]))
                io.out << "  " << boxName;
        io.out << '\n';
        sessions[i]->close();
    }
    // With nothing found, stderr names the places searched, or says there was nowhere to look.
    if (found == 0) {
        std::string searched;
        for (const BoxConnection& place : places)
            searched += (searched.empty() ? "" : ", ") + BoxAddressText(place);
        io.err << "kdsp: devices: no box found; "
               << (searched.empty() ? "no box on USB, no serial port and no search_tcp in the "
                                      "config file"
                                    : "none answered at " + searched)
               << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

namespace {

// What an interrupted set did: the values the box acknowledged are printed
// as a finished set prints them, the others named on stderr.
void reportStoppedSet(const Action& action, const BoxSession::StoppedWrites& stopped, Streams io) {
    const int total = static_cast<int>(action.sent.size());
    // Writes go in order, so the first total - unsent - unconfirmed lines are confirmed. For
    // example, 10 lines with 3 unsent and 2 unconfirmed give 5 written; the count is clamped at 0.
    const int written = std::max(0, total - stopped.unsent - stopped.unconfirmed);
    for (int i = 0; i < written; ++i)
        io.out << action.sent[static_cast<std::size_t>(i)] << '\n';
    io.err << "kdsp: box: interrupted: " << written << " of " << total << " value(s) written";
    if (stopped.unconfirmed > 0)
        io.err << ", " << stopped.unconfirmed << " sent but not confirmed (the box may have it)";
    if (stopped.unsent > 0)
        io.err << ", " << stopped.unsent << " not sent";
    io.err << '\n';
    // After the confirmed lines, the next unconfirmed ones may be on the box and the rest were
    // never sent.
    for (int i = written; i < total; ++i)
        io.err << (i < written + stopped.unconfirmed ? "  maybe written: " : "  not written: ")
               << action.sent[static_cast<std::size_t>(i)] << '\n';
}

} // namespace

int RunBoxCommand(Args args, Streams io) {
    BoxConnection connection;
    Action action;
    int status = ExitOk;
    // A daemon takes the place of a connection, so no connection options are parsed then.
    const auto daemon = takeDaemon(args);
    // Each failure has already printed its message and set status.
    if ((!daemon && !parseConnection(args, connection, io, status)) ||
        !parseAction(args, action, io, status))
        return status;

    // A file that cannot be loaded is refused before the box is touched.
    if (action.kind == Action::Kind::Restore && IsReadableFile(action.file)) {
        std::string error;
        const auto preset = LoadReadableFile(action.file, error);
        if (!preset) {
            io.err << "kdsp: " << error << '\n';
            return ExitFailed;
        }
        // Values outside their raw range are refused unless --raw is given.
        if (const auto refusal = RawOutsideRangeRefusal(*preset); refusal && !action.raw) {
            io.err << "kdsp: " << action.file.string() << ": " << *refusal << '\n';
            return ExitFailed;
        }
        action.fileKind = KindOfReadablePreset(*preset);
        // Only the values the file's kind accepts are kept, in the same result form as a binary
        // preset read.
        action.loaded = {PresetStatus::Ok, AcceptedValues(action.fileKind, preset->values), {}, {}};
    } else if (action.kind == Action::Kind::Restore) {
        // Binary presets are read here, so a bad file stops the command before any box is linked.
        action.loaded = ReadPresetFile(action.file, action.fileKind);
        if (action.loaded.status != PresetStatus::Ok) {
            io.err << "kdsp: " << PresetReadFailure(action.file, action.loaded) << '\n';
            return ExitFailed;
        }
    }

    if (action.kind == Action::Kind::Backup) {
        // A bare file name is written into the current folder.
        const auto folder = action.file.parent_path().empty() ? std::filesystem::path(".")
                                                              : action.file.parent_path();
        // create is false, so a backup never makes a missing folder.
        if (const auto why = UnwritableFolder(folder, false)) {
            io.err << "kdsp: box: cannot write " << action.file.string() << ": " << *why << '\n';
            return ExitFailed;
        }
    }
    // The daemon path does its own dry-run handling and needs no session here.
    if (daemon)
        return runThroughDaemon(*daemon, action, io);
    // A dry run ends after every check has passed, without linking.
    if (action.dryRun) {
        for (const std::string& line : action.sent)
            io.out << line << '\n';
        io.err << "kdsp: box: dry run, nothing sent\n";
        return ExitOk;
    }

    int argc = 1;
    char name[] = "kdsp";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    BoxSession session(connection, io.err);
    // A get reads only the pages it shows and a set none: the whole box
    // takes ten seconds and more.
    if (action.kind == Action::Kind::Get)
        session.readOnlyPages(pagesOf(action.targets));
    else if (action.kind == Action::Kind::Set)
        session.readOnlyPages({});
    session.stopOnSignals();
    const bool writes = action.kind == Action::Kind::Set || action.kind == Action::Kind::Restore;
    // Only an interrupted failure gets a message here and the interrupted status; for writing
    // actions it also says that nothing was written.
    if (!session.connect()) {
        if (!session.interrupted())
            return ExitFailed;
        io.err << "kdsp: box: interrupted before the box was linked"
               << (writes ? ": nothing written\n" : "\n");
        return ExitInterrupted;
    }

    bool ok = true;
    switch (action.kind) {
    case Action::Kind::Info:
    case Action::Kind::Modes:
        if (action.json) {
            // Info is the same JSON as modes with the device id added.
            ModeLists lists = modeLists(session);
            if (action.kind == Action::Kind::Info)
                lists.deviceId = session.texts().deviceId;
            io.out << ModesJson(lists);
        } else if (action.kind == Action::Kind::Info) {
            printInfo(session, io.out);
        } else {
            printModes(session, io.out);
        }
        break;
    case Action::Kind::Dump:
        if (action.json)
            io.out << ValuesJson(storedSlots(session.store()));
        else
            printDump(session.store(), action.names, io.out);
        break;
    case Action::Kind::Get:
        printGet(session.store(), action.targets, action.raw, action.json, io.out);
        break;
    case Action::Kind::Set:
        // Lines are printed only when every write succeeds; an interrupted set reports what got
        // through instead.
        ok = session.write(action.writes);
        if (ok)
            for (const std::string& line : action.sent)
                io.out << line << '\n';
        else if (session.interrupted())
            reportStoppedSet(action, session.stopWriting(), io);
        break;
    case Action::Kind::Recall:
        ok = session.recall(action.list, action.index);
        if (ok) {
            // The printed name is the session's name for the recalled mode.
            const auto& names = action.list == ModeList::System ? session.texts().systemModeNames
                                                                : session.texts().hintModeNames;
            io.out << "recalled " << (action.list == ModeList::System ? "system" : "hint")
                   << " mode " << action.index + 1 << ' '
                   << names[static_cast<std::size_t>(action.index)] << '\n';
        }
        break;
    case Action::Kind::Store:
        ok = session.storeMode(action.list, action.index, action.name);
        break;
    case Action::Kind::Backup: {
        std::error_code why;
        // The backup writes the session's whole store in the kind chosen from the file name.
        ok = WritePresetFile(action.file, action.fileKind, session.store(), why);
        if (!ok)
            io.err << CannotWriteMessage(action.file, why) << '\n';
        break;
    }
    case Action::Kind::Restore:
        ok = session.upload(action.fileKind, action.loaded.values);
        // The upload is stopped only on interruption, and stderr warns that the box now holds a
        // mix of settings.
        if (!ok && session.interrupted()) {
            session.stopUpload();
            io.err << "kdsp: box: interrupted: the restore stopped part-way; the box holds part "
                      "of "
                   << action.file.string() << " and part of its own settings\n";
        }
        break;
    }
    // Closed on every path before the exit status is chosen.
    session.close();
    // Set and restore have already printed their own interruption reports, so the plain message is
    // only for reading actions.
    if (session.interrupted() && !ok) {
        if (!writes)
            io.err << "kdsp: box: interrupted\n";
        return ExitInterrupted;
    }
    return ok ? ExitOk : ExitFailed;
}

} // namespace kdsp::cli
