/*
 * Implements the measure command. Options are parsed into MeasureOptions, and --list-devices alone
 * just prints the sound devices. Otherwise an output and an input device are chosen,
 * MeasureWithSweeps plays the sweeps with a progress callback, and the response is rendered as
 * text. Without -o that text goes to standard output. With -o it is written atomically to the
 * file, and standard output gets a third-octave bar plot and a peak/noise summary instead. Usage
 * errors go through BadUsage; device and measuring failures are printed to the error stream and
 * return ExitFailed.
 */
#include "cli/measure_command.h"

#include "cli/file_messages.h"
#include "measure/log_grid.h"
#include "measure/response_text.h"
#include "measure/sweep_session.h"
#include "presets/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

namespace kdsp::cli {

namespace {

// Each field starts at the value used when its option is not given.
struct MeasureOptions {
    bool listDevices = false;
    std::string output, input, file;
    double sweepSeconds = measure::DefaultSweepSeconds;
    double tailSeconds = 2.0;
    int averages = 1;
    double levelDbfs = measure::DefaultLevelDbfs;
    measure::Smoothing smoothing;
};

constexpr const char* Usage =
    "usage: kdsp measure [--out DEVICE] [--in DEVICE] [--sweep SECONDS] "
    "[--average N] [--smooth 1/N|psy|none] [--level DBFS] [--tail SECONDS] "
    "[-o FILE]";

// The options, or the exit status of a usage error already reported.
std::optional<MeasureOptions> parseOptions(Args args, Streams io, int& status) {
    MeasureOptions options;
    // Records BadUsage's exit status and yields nullopt, so every check can return its result
    // straight away.
    const auto fail = [&](const std::string& message) {
        status = BadUsage(io, "measure: " + message);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // This flag takes no value; RunMeasureCommand later refuses it alongside any other option.
        if (option == "--list-devices") {
            options.listDevices = true;
            continue;
        }
        if (option != "--out" && option != "--in" && option != "--sweep" && option != "--average" &&
            option != "--smooth" && option != "--level" && option != "--tail" && option != "-o")
            return fail("unknown option '" + option + "'; " + Usage);
        // An option that needs a value but comes last is refused here, before args[++i] would read
        // past the end.
        if (i + 1 == args.size())
            return fail(option + " needs a value");
        const std::string& value = args[++i];
        double number = 0.0;
        long long whole = 0;
        if (option == "--out") {
            options.output = value;
        } else if (option == "--in") {
            options.input = value;
        } else if (option == "-o") {
            options.file = value;
        } else if (option == "--sweep") {
            // The negated range test also refuses a NaN, because every comparison with NaN is
            // false.
            if (!ParseNumber(value, number) || !(number >= measure::ShortestSweepSeconds &&
                                                 number <= measure::LongestSweepSeconds))
                return fail("--sweep takes 0.5 to 60 seconds, not '" + value + "'");
            options.sweepSeconds = number;
        } else if (option == "--tail") {
            if (!ParseNumber(value, number) || !(number >= 0.5 && number <= 10.0))
                return fail("--tail takes 0.5 to 10 seconds, not '" + value + "'");
            options.tailSeconds = number;
        } else if (option == "--average") {
            // The bounds are checked on the long long before the narrowing cast below, so an
            // oversized count cannot wrap.
            if (!ParseInt(value, whole) || whole < 1 ||
                whole > measure::MeasureSettings::MostAverages)
                return fail("--average takes 1 to " +
                            std::to_string(measure::MeasureSettings::MostAverages) +
                            " sweeps, not '" + value + "'");
            options.averages = static_cast<int>(whole);
        } else if (option == "--level") {
            if (!ParseNumber(value, number) || !(number >= -60.0 && number <= 0.0))
                return fail("--level takes -60 to 0 dB below full scale, not '" + value + "'");
            options.levelDbfs = number;
        } else {
            // Only --smooth can reach here, because the option names were checked above.
            const auto smoothing = measure::ParseSmoothing(value);
            if (!smoothing)
                return fail("--smooth takes 1/1 to 1/48, psy or none, not '" + value + "'");
            options.smoothing = *smoothing;
        }
    }
    return options;
}

// Prints one tab-separated line per device: kind, id, description, and "(default)" for the default
// device.
void listDevices(measure::SoundIo& sound, std::ostream& out) {
    const auto list = [&out](const char* kind, const std::vector<measure::SoundDevice>& devices) {
        for (const auto& device : devices)
            out << kind << '\t' << device.id << '\t' << device.description
                << (device.isDefault ? "\t(default)" : "") << '\n';
    };
    list("output", sound.outputs());
    list("input", sound.inputs());
}

std::string fixed(double value, int decimals) {
    char text[32];
    // Formats with a fixed number of decimals, e.g. fixed(3.14159, 2) gives "3.14".
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

std::string padded(std::string text, std::size_t width) {
    // Left-pads to the width, e.g. padded("20 Hz", 9) adds four blanks; text already as wide or
    // wider is returned unchanged.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// One row at each third-octave centre from 20 Hz to 20 kHz, a bar a
// decibel over a range of 30 dB below the loudest row.
void plot(const measure::FrequencyResponse& response, std::ostream& out) {
    constexpr double RangeDb = 30.0;
    std::vector<double> hz;
    // Bands -17..13 give 31 centres from 1000·10^-1.7 ≈ 19.95 Hz to 1000·10^1.3 ≈ 19953 Hz,
    // labelled "20 Hz" and "20.0 kHz".
    for (int band = -17; band <= 13; ++band)
        hz.push_back(1000.0 * std::pow(10.0, band / 10.0));
    std::vector<double> db;
    for (const double f : hz)
        db.push_back(measure::LevelAt(response, f));
    // The loudest row, rounded up to a whole decibel, sets the top of the 30 dB scale.
    const double top = std::ceil(*std::ranges::max_element(db));
    for (std::size_t i = 0; i < hz.size(); ++i) {
        const double f = hz[i];
        const std::string label = f < 1000.0 ? fixed(f, 0) + " Hz" : fixed(f / 1000.0, 1) + " kHz";
        // The bar counts whole decibels above top − 30, clamped to 0..30: with top 0, a row at
        // −12.4 dB gets lround(17.6) = 18 marks, and anything below −30 dB gets none.
        const auto bar = static_cast<std::size_t>(
            std::clamp(std::lround(db[i] - (top - RangeDb)), 0L, static_cast<long>(RangeDb)));
        out << padded(label, 9) << padded(fixed(db[i], 1), 8) << " dB |" << std::string(bar, '#')
            << '\n';
    }
}

} // namespace

int RunMeasureCommand(Args args, Streams io, measure::SoundIo& sound) {
    int status = ExitOk;
    const auto options = parseOptions(args, io, status);
    if (!options)
        return status;
    if (options->listDevices) {
        // With --list-devices, args holds only that flag; any other option makes it longer.
        if (args.size() != 1)
            return BadUsage(io, "measure: --list-devices takes no other option");
        listDevices(sound, io.out);
        return ExitOk;
    }
    std::string error;
    const auto output = measure::ChooseDevice(sound.outputs(), options->output, "output", error);
    // The input is looked up only when an output was found, so `error` holds the first failure.
    const auto input = output
                           ? measure::ChooseDevice(sound.inputs(), options->input, "input", error)
                           : std::nullopt;
    if (!output || !input) {
        io.err << "kdsp: measure: " << error << '\n';
        return ExitFailed;
    }

    measure::MeasureSettings settings;
    settings.sweep.rate = measure::MeasureRate;
    settings.sweep.seconds = options->sweepSeconds;
    // Converts dBFS to a linear amplitude: −20 dB gives 0.1 and 0 dB gives 1.0.
    settings.sweep.amplitude = std::pow(10.0, options->levelDbfs / 20.0);
    settings.averages = options->averages;
    settings.tailSeconds = options->tailSeconds;
    settings.smoothing = options->smoothing;
    io.err << "kdsp: measuring from " << output->description << " to " << input->description << ": "
           << options->averages << " sweep" << (options->averages == 1 ? "" : "s") << " of "
           << fixed(options->sweepSeconds, 1) << " s at " << fixed(options->levelDbfs, 1)
           << " dB below full scale\n";
    int shownPercent = -1;
    const auto report = measure::MeasureWithSweeps(
        sound, *output, *input, settings,
        [&](double done) {
            const int percent = static_cast<int>(done * 100.0);
            // Rewrites the progress line only when the tens digit changes, e.g. at 10%, 20% and so
            // on, so the error stream is not flooded.
            if (percent / 10 != shownPercent / 10) {
                io.err << "\r" << percent << "%  ";
                io.err.flush();
                shownPercent = percent;
            }
            return true;
        },
        error);
    // Ends the carriage-return progress line, but only if one was started.
    if (shownPercent >= 0)
        io.err << '\n';
    if (!report) {
        io.err << "kdsp: measure: " << error << '\n';
        return ExitFailed;
    }

    // The header records both devices, the smoothing and each measured delay in milliseconds, e.g.
    // 0.0123 s becomes " 12.3 ms".
    std::string comment = "kdsp measure: " + output->description + " to " + input->description +
                          "; smoothing " + measure::SmoothingName(options->smoothing) + "; delay";
    for (const double delay : report->delays)
        comment += " " + fixed(delay * 1000.0, 1) + " ms";
    const std::string text = measure::FormatResponseText(report->response, comment);
    if (options->file.empty()) {
        io.out << text;
        return ExitOk;
    }
    // On a write failure nothing is plotted, and the command fails.
    if (const std::error_code why = WriteFileAtomically(options->file, text)) {
        io.err << CannotWriteMessage(options->file, why) << '\n';
        return ExitFailed;
    }
    // With -o, standard output carries the plot and summary in place of the response text.
    plot(report->response, io.out);
    io.out << "peak " << fixed(report->peakDbfs, 1) << " dBFS, sweep "
           << fixed(report->peakToNoiseDb, 0) << " dB above the noise; written to " << options->file
           << '\n';
    return ExitOk;
}

} // namespace kdsp::cli
