/*
 * Fits the free bands of one equaliser to a room measurement by comparing the measured response
 * with a target (flat, a house curve or a file). PlanFit then chooses band writes within the given
 * limits. The writes print as named value lines on stdout and the RMS error before and after on
 * stderr. With -o they are also saved, sorted by tag, as a whole-setup TOML preset. --keep names a
 * preset whose values stand for what the box already holds, so only bypassed bands are free.
 */
#include "cli/cli.h"
#include "cli/file_messages.h"
#include "cli/named_values.h"
#include "cli/preset_sources.h"
#include "cli/readable_files.h"
#include "measure/response_text.h"
#include "presets/atomic_file.h"
#include "presets/readable_preset.h"
#include "tune/fit_plan.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

namespace kdsp::cli {

namespace {

// A measurement or target file larger than this is not one.
constexpr std::uintmax_t MaxResponseFileBytes = 64u << 20;

// Defaults are sing mode, a flat target and every band; room, output and out stay empty until
// parse fills them.
struct FitOptions {
    std::string room;
    std::string output;
    std::string mode = "sing";
    std::string target = "flat";
    tune::HouseCurve house;
    int bands = 0; // 0: every band the equaliser has
    std::string keep;
    std::string out;
    tune::FitLimits limits;
};

// The size is checked first, so a file over 64 MiB is refused before it is read.
std::optional<measure::FrequencyResponse> loadResponse(const std::string& file, Streams io) {
    std::error_code why;
    const auto size = std::filesystem::file_size(file, why);
    // A stat error is kept as it is; only a readable size over the limit becomes file_too_large.
    if (!why && size > MaxResponseFileBytes)
        why = std::make_error_code(std::errc::file_too_large);
    std::ifstream in(file, std::ios::binary);
    if (why || !in) {
        // A file that fails to open with no stat error is reported as io_error.
        io.err << CannotReadMessage(file, why ? why : std::make_error_code(std::errc::io_error))
               << '\n';
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto response = measure::ParseResponseText(text, error);
    if (!response)
        io.err << "kdsp: " << file << ": " << error << '\n';
    return response;
}

// Only finite values pass.
bool number(const std::string& text, double& value) {
    return ParseNumber(text, value) && std::isfinite(value);
}

// "LOW-HIGH" of two positive numbers, LOW below HIGH.
bool range(const std::string& text, double& low, double& high) {
    // Splits at the first dash, so LOW cannot be negative; "20-200" gives 20 and 200, while
    // "200-20" fails.
    const std::size_t dash = text.find('-');
    return dash != std::string::npos && number(text.substr(0, dash), low) &&
           number(text.substr(dash + 1), high) && low > 0.0 && low < high;
}

// Nothing when the options are good, else the usage message.
std::optional<std::string> parse(Args args, FitOptions& o) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as a word, not an option.
        const bool valued = arg.starts_with("-") && arg.size() > 1;
        if (!valued) {
            words.push_back(arg);
            continue;
        }
        // The only option that takes no value.
        if (arg == "--no-shelves") {
            o.limits.shelves = false;
            continue;
        }
        // Every other option takes the next argument as its value, even one that starts with a
        // dash.
        if (i + 1 == args.size())
            return arg + " needs a value";
        const std::string& v = args[++i];
        double x = 0.0;
        long long n = 0;
        // An option that is unknown, or whose value fails its check, falls through to the bad
        // option message; e.g. --bands 0 or --mode loud.
        if (arg == "--output")
            o.output = v;
        else if (arg == "--mode" && (v == "sing" || v == "disco"))
            o.mode = v;
        else if (arg == "--target")
            o.target = v;
        else if (arg == "--keep")
            o.keep = v;
        else if (arg == "-o")
            o.out = v;
        else if (arg == "--bands" && ParseInt(v, n) && n >= 1 && n <= 20)
            o.bands = static_cast<int>(n);
        else if (arg == "--max-boost" && number(v, x) && x >= 0.0 && x <= 12.0)
            o.limits.maxBoostDb = x;
        else if (arg == "--max-cut" && number(v, x) && x >= 0.0 && x <= 24.0)
            o.limits.maxCutDb = x;
        else if (arg == "--range" && range(v, o.limits.lowHz, o.limits.highHz) &&
                 o.limits.lowHz >= 20.0 && o.limits.highHz <= 20000.0)
            continue;
        else if (arg == "--q" && range(v, o.limits.minQ, o.limits.maxQ) && o.limits.minQ >= 0.4 &&
                 o.limits.maxQ <= 128.0)
            continue;
        else if (arg == "--lift" && number(v, x) && std::fabs(x) <= 12.0)
            o.house.lowLiftDb = x;
        else if (arg == "--corner" && number(v, x) && x >= 20.0 && x <= 1000.0)
            o.house.lowCornerHz = x;
        else if (arg == "--tilt" && number(v, x) && std::fabs(x) <= 3.0)
            o.house.highTiltDbPerOctave = x;
        else
            return "fit: bad option " + arg + " " + v + "; see kdsp fit --help";
    }
    // Exactly one non-option argument is allowed: the measurement file.
    if (words.size() != 1)
        return "fit takes one measurement file; see kdsp fit --help";
    o.room = words[0];
    if (o.output.empty())
        return "fit needs --output, the equaliser to fit (main.left, center, music.left, ...)";
    if (!o.out.empty() && !IsReadableFile(o.out))
        return "fit writes a .toml file, not '" + o.out + "'";
    return std::nullopt;
}

std::optional<measure::FrequencyResponse> targetOf(const FitOptions& o, Streams io) {
    // The words flat and house are checked before any file name, so a target file cannot be named
    // either.
    if (o.target == "flat")
        return tune::HouseTarget(tune::FlatTarget);
    if (o.target == "house")
        return tune::HouseTarget(o.house);
    return loadResponse(o.target, io);
}

// The bypassed bands a fit may set, the values of --keep read as the box's.
std::optional<tune::BandChoice> chooseBands(const FitOptions& o, const tune::EqSlots& eq,
                                            Streams io) {
    // Tags absent from the --keep preset, or every tag when there is no --keep, read as 0.
    std::map<Tag, std::int32_t> current;
    if (!o.keep.empty()) {
        std::string error;
        const auto values = LoadPresetValues(o.keep, error);
        if (!values) {
            io.err << "kdsp: " << error << '\n';
            return std::nullopt;
        }
        for (const PresetValue& v : *values)
            current[v.tag] = v.value;
    }
    const auto value = [&](Tag tag) {
        const auto it = current.find(tag);
        return it == current.end() ? std::int32_t{0} : it->second;
    };
    return tune::ChooseBands(eq, value, tune::FreeBands::Bypassed, o.bands);
}

std::string dbText(double db) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << db << " dB";
    return text.str();
}

} // namespace

int RunFitCommand(Args args, Streams io) {
    FitOptions o;
    if (const auto usage = parse(args, o))
        return BadUsage(io, *usage);
    const auto eq = tune::FindEq(o.output, o.mode);
    if (!eq)
        return BadUsage(io, "fit: no equaliser named '" + o.output +
                                "'; try main.left, surround.right, center, sub, music.left");
    const auto room = loadResponse(o.room, io);
    // Each step runs only when the one before it succeeded, and each prints its own error, so one
    // check of bands covers all three.
    const auto target = room ? targetOf(o, io) : std::nullopt;
    const auto bands = target ? chooseBands(o, *eq, io) : std::nullopt;
    if (!bands)
        return ExitFailed;
    if (bands->free.empty()) {
        io.err << "kdsp: fit: every band of " << eq->prefix << " is set; nothing is free\n";
        return ExitFailed;
    }

    const tune::FitPlan plan = tune::PlanFit(*room, *target, *eq, *bands, o.limits);
    std::vector<PresetValue> values;
    // Lines print in the plan's order; the saved file is sorted separately below.
    for (const tune::SlotWrite& w : plan.writes) {
        io.out << NamedValueLine(w.tag, w.value) << '\n';
        values.push_back({w.tag, w.value});
    }
    io.err << "fit: " << eq->prefix << ", " << bands->free.size() << " bands, error "
           << dbText(plan.fit.rmsBeforeDb) << " -> " << dbText(plan.fit.rmsDb) << " RMS\n";
    if (o.out.empty())
        return ExitOk;
    std::sort(values.begin(), values.end(),
              [](const PresetValue& a, const PresetValue& b) { return a.tag < b.tag; });
    const std::string text =
        FormatReadablePreset(PresetKind::WholeSetup, values, ReadableHeaderNow(false));
    // WriteFileAtomically returns a false error code on success.
    if (const std::error_code why = WriteFileAtomically(o.out, text)) {
        io.err << CannotWriteMessage(o.out, why) << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace kdsp::cli
