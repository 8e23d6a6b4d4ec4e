/*
 * Wraps a real forward FFT plan and a complex FFT plan of one length, with scratch buffers that
 * every call reuses, so calls on one object must not overlap. The forward path pads or cuts the
 * input to n samples and widens the bins to double. The inverse path rebuilds all n bins from the
 * half spectrum, conjugates them and runs the complex plan, keeping only the real parts.
 */
#include "measure/transform.h"

#include <algorithm>
#include <bit>

namespace kdsp::measure {

RealTransform::RealTransform(std::size_t n)
    : n_(n), forward_(n), backward_(n), samples_(n), half_(n / 2 + 1), full_(n) {}

Bins RealTransform::forward(std::span<const float> signal) {
    const std::size_t taken = std::min(signal.size(), n_);
    std::copy_n(signal.begin(), taken, samples_.begin());
    std::fill(samples_.begin() + static_cast<std::ptrdiff_t>(taken), samples_.end(), 0.0f);
    forward_.transform(samples_, half_);
    Bins bins(half_.size());
    std::ranges::transform(half_, bins.begin(),
                           [](dsp::Complex c) { return std::complex<double>(c.re, c.im); });
    return bins;
}

std::vector<float> RealTransform::inverse(std::span<const std::complex<double>> bins) {
    // The inverse of X is the conjugate of the forward transform of X's
    // conjugate; a real signal's bins above n/2 mirror those below.
    for (std::size_t k = 0; k < n_; ++k) {
        // Bins 0 to n/2 are taken as given; each higher bin k is the conjugate of bin n - k, e.g.
        // with n = 8, bin 5 comes from bin 3.
        const std::complex<double> x = k <= n_ / 2 ? bins[k] : std::conj(bins[n_ - k]);
        // The conjugate is stored for the trick above. Only real parts are kept afterwards, and
        // conjugation leaves real parts unchanged, so no second conjugate is needed.
        full_[k] = dsp::Complex{static_cast<float>(x.real()), static_cast<float>(-x.imag())};
    }
    backward_.transform(full_, full_);
    std::vector<float> signal(n_);
    const double scale = 1.0 / static_cast<double>(n_);
    for (std::size_t j = 0; j < n_; ++j)
        signal[j] = static_cast<float>(full_[j].re * scale);
    return signal;
}

std::size_t TransformLength(std::size_t n) {
    // For example, 100 gives 128 and 10 gives 64.
    return std::bit_ceil(std::max<std::size_t>(n, 64));
}

} // namespace kdsp::measure
