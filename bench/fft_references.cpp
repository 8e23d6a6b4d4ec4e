/*
 * Wraps the FFTW and KissFFT single-precision transforms behind FftReference so the benchmark can
 * time them beside its own. Each constructor allocates the library's arrays, builds the plan and
 * copies the signal in, leaving transform() a bare call into the library. bins() then reads the
 * library's output in place as dsp::Complex, which the size checks make possible. A real input
 * feeds the library's real-input routine; a complex one fills the real parts with the signal and
 * the imaginary parts with zero.
 */
#include "bench/fft_references.h"

#include <algorithm>
#include <fftw3.h>
#include <kiss_fft.h>
#include <kiss_fftr.h>
#include <stdexcept>
#include <vector>

namespace kdsp::bench {

namespace {

// Both libraries lay out a complex number as ours does: re, im in floats.
static_assert(sizeof(fftwf_complex) == sizeof(dsp::Complex));
static_assert(sizeof(kiss_fft_cpx) == sizeof(dsp::Complex));

class Fftw final : public FftReference {
public:
    Fftw(std::span<const float> signal, FftInput input, FftwPlanning planning)
        : n_(signal.size()), in_(fftwf_alloc_real(2 * n_)), out_(fftwf_alloc_complex(n_)) {
        if (in_ == nullptr || out_ == nullptr)
            throw std::bad_alloc();
        // Planning with FFTW_MEASURE scribbles over both arrays; the signal comes after.
        const unsigned flags = planning == FftwPlanning::Measure ? FFTW_MEASURE : FFTW_ESTIMATE;
        const int n = static_cast<int>(n_);
        auto* complexIn = reinterpret_cast<fftwf_complex*>(in_);
        // The plan binds these exact arrays, so later transforms run on in_ and out_, and the
        // signal must be written into them rather than elsewhere.
        plan_ = input == FftInput::Real
                    ? fftwf_plan_dft_r2c_1d(n, in_, out_, flags)
                    : fftwf_plan_dft_1d(n, complexIn, out_, FFTW_FORWARD, flags);
        if (plan_ == nullptr)
            throw std::runtime_error("FFTW has no plan for this length");
        // Clearing all 2n floats leaves every imaginary part of a complex input at zero. The
        // signal then fills the first n floats for a real input, or the even (real) slots for a
        // complex one.
        std::fill(in_, in_ + 2 * n_, 0.0f);
        for (std::size_t j = 0; j < n_; ++j)
            in_[input == FftInput::Real ? j : 2 * j] = signal[j];
    }
    ~Fftw() override {
        fftwf_destroy_plan(plan_);
        fftwf_free(in_);
        fftwf_free(out_);
    }
    // Copies are deleted because the object owns the plan and both raw arrays, and two owners
    // would free them twice.
    Fftw(const Fftw&) = delete;
    Fftw& operator=(const Fftw&) = delete;

    void transform() override { fftwf_execute(plan_); }
    std::span<const dsp::Complex> bins() const override {
        // Only bins 0..n/2 are exposed, e.g. 1025 of 2048: all that a real-input plan writes, and
        // the non-redundant half of a complex one.
        return {reinterpret_cast<const dsp::Complex*>(out_), n_ / 2 + 1};
    }

private:
    std::size_t n_;
    float* in_; // room for n complex values; a real plan uses the first n floats
    fftwf_complex* out_;
    fftwf_plan plan_ = nullptr;
};

class KissFft final : public FftReference {
public:
    KissFft(std::span<const float> signal, FftInput input) : n_(signal.size()), out_(n_) {
        const int n = static_cast<int>(n_);
        if (input == FftInput::Real) {
            // The second argument, 0, asks for a forward transform.
            real_ = kiss_fftr_alloc(n, 0, nullptr, nullptr);
            realIn_.assign(signal.begin(), signal.end());
        } else {
            complex_ = kiss_fft_alloc(n, 0, nullptr, nullptr);
            complexIn_.resize(n_);
            for (std::size_t j = 0; j < n_; ++j)
                complexIn_[j] = kiss_fft_cpx{signal[j], 0.0f};
        }
        // Only one of the two configurations was requested, so both being null means its
        // allocation failed.
        if (real_ == nullptr && complex_ == nullptr)
            throw std::bad_alloc();
    }
    ~KissFft() override {
        kiss_fftr_free(real_);
        kiss_fft_free(complex_);
    }
    KissFft(const KissFft&) = delete;
    KissFft& operator=(const KissFft&) = delete;

    // Whichever configuration is non-null decides between the real and the complex routine.
    void transform() override {
        if (real_ != nullptr)
            kiss_fftr(real_, realIn_.data(), out_.data());
        else
            kiss_fft(complex_, complexIn_.data(), out_.data());
    }
    std::span<const dsp::Complex> bins() const override {
        return {reinterpret_cast<const dsp::Complex*>(out_.data()), n_ / 2 + 1};
    }

private:
    std::size_t n_;
    kiss_fftr_cfg real_ = nullptr;
    kiss_fft_cfg complex_ = nullptr;
    std::vector<float> realIn_;
    std::vector<kiss_fft_cpx> complexIn_;
    // Sized n for the complex transform; the real one fills only its first n/2+1 entries.
    std::vector<kiss_fft_cpx> out_;
};

} // namespace

std::unique_ptr<FftReference> MakeFftwReference(std::span<const float> signal, FftInput input,
                                                FftwPlanning planning) {
    return std::make_unique<Fftw>(signal, input, planning);
}

std::unique_ptr<FftReference> MakeKissFftReference(std::span<const float> signal, FftInput input) {
    return std::make_unique<KissFft>(signal, input);
}

} // namespace kdsp::bench
