/*
 * Converts smoothing settings to and from text, gives each window's width, and smooths a response.
 * Smooth turns levels into magnitudes raised to a power and integrates them, and any unwrapped
 * phase, over log2 frequency with LinearIntegral. It then takes each point's mean over its window
 * and turns that mean back into dB.
 */
#include "measure/smoothing.h"

#include "measure/linear_integral.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace kdsp::measure {

std::optional<Smoothing> ParseSmoothing(std::string_view text) {
    if (text == "none")
        return Smoothing{};
    if (text == "psy")
        return Smoothing{Smoothing::Kind::Psychoacoustic, 0};
    if (!text.starts_with("1/"))
        return std::nullopt;
    text.remove_prefix(2);
    int fraction = 0;
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), fraction);
    // The rest must be one whole integer: "1/3x", "1/0" and "1/49" fail.
    if (result != std::errc{} || end != text.data() + text.size() || fraction < 1 ||
        fraction > Smoothing::FinestFraction)
        return std::nullopt;
    return Smoothing{Smoothing::Kind::Octave, fraction};
}

std::string SmoothingName(Smoothing smoothing) {
    switch (smoothing.kind) {
    case Smoothing::Kind::Octave:
        return "1/" + std::to_string(smoothing.fraction);
    case Smoothing::Kind::Psychoacoustic:
        return "psy";
    case Smoothing::Kind::None:
        break;
    }
    return "none";
}

double SmoothingOctaves(Smoothing smoothing, double hz) {
    switch (smoothing.kind) {
    case Smoothing::Kind::Octave:
        return 1.0 / smoothing.fraction;
    case Smoothing::Kind::Psychoacoustic: {
        // 0 at or below 100 Hz, 1 at or above 1 kHz: at 316 Hz along is 0.5, a width of 1/4
        // octave.
        const double along = std::clamp(std::log10(hz / 100.0), 0.0, 1.0);
        return 1.0 / 3.0 + along * (1.0 / 6.0 - 1.0 / 3.0);
    }
    case Smoothing::Kind::None:
        break;
    }
    return 0.0;
}

FrequencyResponse Smooth(const FrequencyResponse& response, Smoothing smoothing) {
    if (smoothing.kind == Smoothing::Kind::None || response.size() < 2)
        return response;
    const double power = smoothing.kind == Smoothing::Kind::Psychoacoustic ? 3.0 : 2.0;
    std::vector<double> octaves(response.size());
    // log2 puts the axis in octaves, so a half width in octaves adds directly.
    std::ranges::transform(response.hz, octaves.begin(), [](double f) { return std::log2(f); });
    // Levels are taken relative to the loudest so that no magnitude overflows.
    const double loudest = std::ranges::max(response.db);
    const double quietest = std::ranges::min(response.db);
    std::vector<double> magnitudes(response.size());
    std::ranges::transform(response.db, magnitudes.begin(), [&](double db) {
        // Relative to the loudest, every magnitude is at most 1: with power 2, a level 20 dB down
        // becomes 0.01.
        return std::pow(10.0, power * (db - loudest) / 20.0);
    });
    const LinearIntegral level(octaves, std::move(magnitudes));
    std::optional<LinearIntegral> phase;
    if (response.hasPhase())
        phase.emplace(octaves, UnwrapDegrees(response.degrees));

    FrequencyResponse out;
    out.hz = response.hz;
    out.db.reserve(response.size());
    for (std::size_t i = 0; i < response.size(); ++i) {
        const double half = SmoothingOctaves(smoothing, response.hz[i]) / 2.0;
        // Cut at the ends, the first point's window holds only its upper half.
        const double from = std::max(octaves[i] - half, octaves.front());
        const double to = std::min(octaves[i] + half, octaves.back());
        const double mean = level.mean(from, to);
        // Power 2 and a mean of 0.01 give 20 dB below the loudest; a mean of 0 takes the quietest
        // level.
        out.db.push_back(mean > 0.0 ? loudest + 20.0 / power * std::log10(mean) : quietest);
        if (phase)
            out.degrees.push_back(WrapDegrees(phase->mean(from, to)));
    }
    return out;
}

} // namespace kdsp::measure
