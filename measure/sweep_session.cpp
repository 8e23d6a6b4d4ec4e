/*
 * Runs a whole sweep measurement: it checks the settings and builds the played signal as lead-in
 * silence followed by the sweep. For each average it plays and records, rejects recordings that
 * are short, non-finite, clipped, silent, late or noisy, and turns each good one into a windowed
 * impulse, a delay and a response. One SweepInverse, sized for the recording length, is built once
 * and reused by every pass. Several responses are averaged and the result is smoothed once. The
 * report keeps the loudest peak and the worst peak-to-noise ratio seen across passes.
 */
#include "measure/sweep_session.h"

#include "measure/average.h"
#include "measure/log_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kdsp::measure {

namespace {

// One decimal and "." whatever the locale.
std::string decibels(double db) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, db, std::chars_format::fixed, 1).ptr;
    return std::string(text, end) + " dB";
}

std::string milliseconds(std::size_t samples, int rate) {
    // Integer division truncates: 1000 samples at 48000 Hz gives "20", not 20.8.
    return std::to_string(samples * 1000 / static_cast<std::size_t>(rate));
}

double peakDbfs(const std::vector<float>& recording) {
    float peak = 0.0f;
    for (const float v : recording)
        peak = std::max(peak, std::abs(v));
    // A recording of all zeros has no logarithm; -300 stands in for it, lies below SilenceDbfs and
    // so is reported as hearing nothing.
    return peak > 0.0f ? 20.0 * std::log10(peak) : -300.0;
}

} // namespace

std::optional<MeasureReport> MeasureWithSweeps(SoundIo& sound, const SoundDevice& output,
                                               const SoundDevice& input,
                                               const MeasureSettings& settings,
                                               const SoundIo::Progress& progress,
                                               std::string& error) {
    const int rate = settings.sweep.rate;
    if (!IsValidSweep(settings.sweep) || settings.averages < 1 ||
        settings.averages > MeasureSettings::MostAverages || settings.tailSeconds < 0.1 ||
        settings.tailSeconds > 10.0) {
        error = "these sweep settings make no measurement";
        return std::nullopt;
    }
    // Silence leads the sweep in: devices start when they get round to it,
    // and an input that starts a little after the output must not miss
    // the start of the sweep.
    const auto leadIn = static_cast<std::size_t>(std::lround(LeadInSeconds * rate));
    std::vector<float> played(leadIn, 0.0f);
    const std::vector<float> sweep = MakeSweep(settings.sweep);
    played.insert(played.end(), sweep.begin(), sweep.end());
    // The recording covers lead-in, sweep and tail: with the defaults, 0.5 s + 5 s + 2 s at 48 kHz
    // is 360000 samples.
    const auto recordLength =
        played.size() + static_cast<std::size_t>(std::lround(settings.tailSeconds * rate));
    SweepInverse inverse(settings.sweep, recordLength);
    // The latest arrival for which the whole sweep was recorded.
    const std::size_t latest = recordLength - sweep.size();
    const std::vector<double> hz =
        settings.hz.empty() ? LogFrequencies(20.0, 20000.0, 48) : settings.hz;

    MeasureReport report;
    report.peakDbfs = -300.0;
    report.peakToNoiseDb = 300.0;
    std::vector<FrequencyResponse> responses;
    for (int pass = 0; pass < settings.averages; ++pass) {
        // Each pass's progress is mapped onto the whole run: pass 1 of 4, half done, reports (1 +
        // 0.5) / 4 = 0.375. Without a callback, a pass is never stopped from here.
        const SoundIo::Progress passProgress = [&](double done) {
            return !progress || progress((pass + done) / settings.averages);
        };
        auto recording =
            sound.playAndRecord(output, input, played, recordLength, rate, passProgress, error);
        if (!recording)
            return std::nullopt;
        // Filled up with silence, a recording cut short would pass for a
        // room that swallows the end of the sweep.
        if (recording->size() < recordLength) {
            error = "the sound input delivered only " + milliseconds(recording->size(), rate) +
                    " of the " + milliseconds(recordLength, rate) + " ms to record";
            return std::nullopt;
        }
        // A longer recording is cut so that every pass deconvolves the same length that `latest`
        // was computed for.
        recording->resize(recordLength);
        if (!std::ranges::all_of(*recording, [](float v) { return std::isfinite(v); })) {
            error = "the sound input delivered samples that are no numbers";
            return std::nullopt;
        }
        const double peak = peakDbfs(*recording);
        report.peakDbfs = std::max(report.peakDbfs, peak);
        // Compared in dB: 20 log10(0.999) is about -0.009 dBFS, so any sample of magnitude 0.999
        // or more fails the pass.
        if (peak >= 20.0 * std::log10(ClipLevel)) {
            error = "the input clipped: lower the output level or the input's gain";
            return std::nullopt;
        }
        if (peak < SilenceDbfs) {
            error = "the input heard nothing (peak " + decibels(peak) +
                    "FS): check that the microphone is connected and on, and that "
                    "the output plays";
            return std::nullopt;
        }
        const std::vector<float> impulse = inverse.deconvolve(*recording);
        const WindowedImpulse windowed = WindowImpulse(impulse, rate, settings.window, latest);
        // The arrival counts from the start of the played signal, so the lead-in is taken off:
        // arrival 26400 at 48 kHz is 0.55 s, a delay of 0.05 s.
        const double delay = static_cast<double>(windowed.arrival) / rate - LeadInSeconds;
        // The window after the peak must end inside the recorded tail, or the response would be
        // cut off by the recording's end.
        if (delay + settings.window.afterPeak > settings.tailSeconds) {
            error = "the sound came back " + std::to_string(std::lround(delay * 1000)) +
                    " ms late, too late for the " +
                    std::to_string(std::lround(settings.tailSeconds * 1000)) +
                    " ms recorded after the sweep";
            return std::nullopt;
        }
        const double clarity = PeakToNoiseDb(impulse, windowed, rate, settings.window, latest);
        report.peakToNoiseDb = std::min(report.peakToNoiseDb, clarity);
        if (clarity < LeastPeakToNoiseDb) {
            error = "the sweep hardly stands out of the noise (" + decibels(clarity) +
                    "): raise the output level or quiet the room";
            return std::nullopt;
        }
        report.delays.push_back(delay);
        responses.push_back(ResponseOf(windowed, rate, hz));
    }
    // A single response is used as it is, without going through the averaging.
    report.response = responses.size() == 1 ? responses.front() : AverageResponses(responses);
    // Smoothing is applied once, to the averaged curve, not to each pass.
    report.response = Smooth(report.response, settings.smoothing);
    return report;
}

} // namespace kdsp::measure
