#pragma once

#include <cstddef>
#include <span>

namespace kdsp::chain {

// A linear gain that moves to a new value over one block rather than
// jumping, so level, phase and mute changes do not click.
class GainRamp {
public:
    explicit GainRamp(double gain = 1.0) : current_(gain), target_(gain) {}

    void setTarget(double gain) { target_ = gain; }
    double current() const { return current_; }
    void settle() { current_ = target_; }

    // The gain of sample i of an n-sample block, the block ending on the target.
    void apply(std::span<float> block) {
        if (current_ == target_) {
            if (current_ != 1.0) {
                for (float& v : block)
                    v = static_cast<float>(v * current_);
            }
            return;
        }
        const double step = (target_ - current_) / static_cast<double>(block.size());
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] =
                static_cast<float>(block[i] * (current_ + step * static_cast<double>(i + 1)));
        current_ = target_;
    }

    // Adds `source` times the gain to `sum`.
    void accumulate(std::span<const float> source, std::span<float> sum) {
        const double step = (target_ - current_) / static_cast<double>(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            sum[i] +=
                static_cast<float>(source[i] * (current_ + step * static_cast<double>(i + 1)));
        current_ = target_;
    }

private:
    double current_;
    double target_;
};

} // namespace kdsp::chain
