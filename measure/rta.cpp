/*
 * Accumulates Hann-windowed power spectra of half-overlapping frames from samples fed in blocks of
 * any size, and on request integrates their average over fractional-octave bands. add gathers
 * samples in pending_ and calls analyseFrame at each full frame; bands only reads powerSum_ and
 * frames_; reset clears them and the partial frame.
 */
#include "measure/rta.h"

#include "measure/linear_integral.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kdsp::measure {

namespace {

constexpr double FloorDb = -300.0;

} // namespace

Rta::Rta(int rate, int fraction, std::size_t frameLength)
    : rate_(rate), fraction_(fraction), transform_(frameLength), window_(frameLength),
      framed_(frameLength), powerSum_(frameLength / 2 + 1, 0.0) {
    for (std::size_t i = 0; i < frameLength; ++i) {
        // Dividing by the frame length rather than length - 1 gives the periodic Hann form;
        // windowPower_ later removes the window's loss of power from the density.
        window_[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                          static_cast<double>(frameLength));
        windowPower_ += window_[i] * window_[i];
    }
    pending_.reserve(frameLength);
}

void Rta::add(std::span<const float> samples) {
    const std::size_t length = transform_.size();
    while (!samples.empty()) {
        // With a 32768-sample frame, 16384 samples pending and a 40000-sample block: 16384 fill a
        // frame, 16384 more fill the next, and 7232 wait.
        const std::size_t taken = std::min(samples.size(), length - pending_.size());
        pending_.insert(pending_.end(), samples.begin(),
                        samples.begin() + static_cast<std::ptrdiff_t>(taken));
        samples = samples.subspan(taken);
        if (pending_.size() == length) {
            analyseFrame();
            // The second half stays as the start of the next frame, so frames overlap by half.
            pending_.erase(pending_.begin(),
                           pending_.begin() + static_cast<std::ptrdiff_t>(length / 2));
        }
    }
}

void Rta::reset() {
    pending_.clear();
    std::ranges::fill(powerSum_, 0.0);
    frames_ = 0;
}

void Rta::analyseFrame() {
    for (std::size_t i = 0; i < framed_.size(); ++i)
        framed_[i] = static_cast<float>(pending_[i] * window_[i]);
    const Bins bins = transform_.forward(framed_);
    for (std::size_t k = 0; k < bins.size(); ++k)
        powerSum_[k] += std::norm(bins[k]);
    ++frames_;
}

FrequencyResponse Rta::bands() const {
    FrequencyResponse out;
    if (frames_ == 0)
        return out;
    // One-sided power density: its integral over all frequencies is the
    // mean square of the signal.
    const double binHz = static_cast<double>(rate_) / static_cast<double>(transform_.size());
    std::vector<double> hz(powerSum_.size());
    std::vector<double> density(powerSum_.size());
    for (std::size_t k = 0; k < powerSum_.size(); ++k) {
        hz[k] = static_cast<double>(k) * binHz;
        // The factor 2 folds negative frequencies into a one-sided density; dividing by frames_
        // averages the frames.
        density[k] = 2.0 * powerSum_[k] / (static_cast<double>(frames_) * rate_ * windowPower_);
    }
    const LinearIntegral power(hz, std::move(density));
    // Band edges sit half a band from the centre: at 1/3 octave, the 1 kHz band spans about 891 to
    // 1122 Hz.
    const double half = std::exp2(0.5 / fraction_);
    // At 1/3 octave, k runs from -16 (about 24.8 Hz) to 12 (16 kHz); the tolerance keeps a centre
    // that lands exactly on 20 Hz or 20 kHz.
    const int lowest = static_cast<int>(std::ceil(fraction_ * std::log2(20.0 / 1000.0) - 1e-9));
    const int highest =
        static_cast<int>(std::floor(fraction_ * std::log2(20000.0 / 1000.0) + 1e-9));
    for (int k = lowest; k <= highest; ++k) {
        const double centre = 1000.0 * std::exp2(static_cast<double>(k) / fraction_);
        // The top edge is cut at the highest bin's frequency so the integral stays within the
        // points.
        const double meanSquare = power.over(centre / half, std::min(centre * half, hz.back()));
        out.hz.push_back(centre);
        // A sine of amplitude 1 has mean square 0.5; doubling makes it read 0 dB.
        out.db.push_back(meanSquare > 0.0 ? std::max(FloorDb, 10.0 * std::log10(2.0 * meanSquare))
                                          : FloorDb);
    }
    return out;
}

} // namespace kdsp::measure
