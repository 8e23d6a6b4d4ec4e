#pragma once

// The real transform for one vector width. Included only by the kernel
// translation units, each compiled for its own instruction set. Everything
// here has internal linkage and calls no library code, so that the linker
// never hands a function compiled for the wider set to the narrower one.

#include "dsp/fft_kernels.h"

#include <cstddef>
#include <utility>

namespace kdsp::dsp::kernels {
namespace {

using Float4 = float __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));

template <std::size_t W> struct VectorOf;
template <> struct VectorOf<4> { using Type = Float4; };
template <> struct VectorOf<8> { using Type = Float8; };

// Lane o of the pair (a, b) laid out as blocks of `block` lanes taken from
// a and b in turn, as an index into the concatenation a ++ b.
constexpr int InterleavedLane(std::size_t width, std::size_t block, std::size_t o) {
    const std::size_t pair = o / block;
    const std::size_t lane = (pair / 2) * block + o % block;
    return static_cast<int>(pair % 2 == 0 ? lane : lane + width);
}

template <std::size_t W> struct Lanes {
    using V = typename VectorOf<W>::Type;
    using Sequence = std::make_index_sequence<W>;

    static V load(const float* p) {
        V v;
        __builtin_memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(float* p, V v) { __builtin_memcpy(p, &v, sizeof v); }
    static V splat(float x) { return V{} + x; }

    template <std::size_t Block, std::size_t Offset, std::size_t... L>
    static V interleaveHalf(V a, V b, std::index_sequence<L...>) {
        return __builtin_shufflevector(a, b, InterleavedLane(W, Block, L + Offset)...);
    }
    // Blocks of `Block` lanes from a and b in turn: the first and second
    // W lanes of the result.
    template <std::size_t Block> static V interleaveLow(V a, V b) {
        return interleaveHalf<Block, 0>(a, b, Sequence{});
    }
    template <std::size_t Block> static V interleaveHigh(V a, V b) {
        return interleaveHalf<Block, W>(a, b, Sequence{});
    }

    template <std::size_t Odd, std::size_t... L>
    static V everyOther(V a, V b, std::index_sequence<L...>) {
        return __builtin_shufflevector(a, b, static_cast<int>(2 * L + Odd)...);
    }
    template <std::size_t... L> static V reversed(V a, std::index_sequence<L...>) {
        return __builtin_shufflevector(a, a, static_cast<int>(W - 1 - L)...);
    }
    static V reverse(V a) { return reversed(a, Sequence{}); }
};

template <std::size_t W> struct Cx {
    using V = typename VectorOf<W>::Type;
    V re;
    V im;
};

template <std::size_t W> Cx<W> operator+(Cx<W> a, Cx<W> b) {
    return {a.re + b.re, a.im + b.im};
}
template <std::size_t W> Cx<W> operator-(Cx<W> a, Cx<W> b) {
    return {a.re - b.re, a.im - b.im};
}
template <std::size_t W> Cx<W> operator*(Cx<W> a, Cx<W> b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Where a pass reads: the caller's real signal, read as complex pairs
// (even sample, odd sample), or a split buffer of an earlier pass.
template <std::size_t W> struct PairedSource {
    const float* samples;
    Cx<W> at(std::size_t i) const {
        using L = Lanes<W>;
        const auto low = L::load(samples + 2 * i);
        const auto high = L::load(samples + 2 * i + W);
        return {L::template everyOther<0>(low, high, typename L::Sequence{}),
                L::template everyOther<1>(low, high, typename L::Sequence{})};
    }
};

template <std::size_t W> struct SplitSource {
    const float* re;
    const float* im;
    Cx<W> at(std::size_t i) const { return {Lanes<W>::load(re + i), Lanes<W>::load(im + i)}; }
};

template <std::size_t W> struct Radix4Outputs { Cx<W> y[4]; };

// A decimation-in-frequency radix-4 butterfly before its twiddles.
template <std::size_t W> Radix4Outputs<W> Radix4(Cx<W> a, Cx<W> b, Cx<W> c, Cx<W> d) {
    const Cx<W> apc = a + c, amc = a - c, bpd = b + d, bmd = b - d;
    // amc - i bmd and amc + i bmd
    return {{apc + bpd,
             {amc.re + bmd.im, amc.im - bmd.re},
             apc - bpd,
             {amc.re - bmd.im, amc.im + bmd.re}}};
}

// Stores the outputs of a pass whose stride is below the vector width: for
// each butterfly p the lanes of its `Radix` outputs lie side by side in
// blocks of `Stride`, so the vectors are interleaved by blocks.
template <std::size_t W, std::size_t Stride>
void StoreInterleaved4(float* out, typename VectorOf<W>::Type y0, typename VectorOf<W>::Type y1,
                       typename VectorOf<W>::Type y2, typename VectorOf<W>::Type y3) {
    using L = Lanes<W>;
    const auto p0 = L::template interleaveLow<Stride>(y0, y1);
    const auto p1 = L::template interleaveHigh<Stride>(y0, y1);
    const auto q0 = L::template interleaveLow<Stride>(y2, y3);
    const auto q1 = L::template interleaveHigh<Stride>(y2, y3);
    L::store(out, L::template interleaveLow<2 * Stride>(p0, q0));
    L::store(out + W, L::template interleaveHigh<2 * Stride>(p0, q0));
    L::store(out + 2 * W, L::template interleaveLow<2 * Stride>(p1, q1));
    L::store(out + 3 * W, L::template interleaveHigh<2 * Stride>(p1, q1));
}

// A radix-4 pass with a stride below the vector width: the lanes span
// several butterflies, each with its own twiddles.
template <std::size_t W, std::size_t Stride, typename Source>
void Radix4Narrow(Source in, float* outRe, float* outIm, std::size_t quarter, const float* tw) {
    using L = Lanes<W>;
    for (std::size_t i = 0; i < quarter; i += W) {
        const Radix4Outputs<W> z =
            Radix4(in.at(i), in.at(i + quarter), in.at(i + 2 * quarter), in.at(i + 3 * quarter));
        Cx<W> y[4] = {z.y[0], {}, {}, {}};
        for (std::size_t t = 1; t < 4; ++t) {
            const float* row = tw + 2 * (t - 1) * quarter + i;
            y[t] = z.y[t] * Cx<W>{L::load(row), L::load(row + quarter)};
        }
        StoreInterleaved4<W, Stride>(outRe + 4 * i, y[0].re, y[1].re, y[2].re, y[3].re);
        StoreInterleaved4<W, Stride>(outIm + 4 * i, y[0].im, y[1].im, y[2].im, y[3].im);
    }
}

// A radix-4 pass with a stride of at least the vector width: the lanes are
// neighbouring data positions of one butterfly and share its twiddles.
template <std::size_t W, typename Source>
void Radix4Wide(Source in, float* outRe, float* outIm, std::size_t quarter, std::size_t stride,
                const float* tw) {
    using L = Lanes<W>;
    const std::size_t butterflies = quarter / stride;
    for (std::size_t p = 0; p < butterflies; ++p, tw += 6) {
        const Cx<W> w1{L::splat(tw[0]), L::splat(tw[1])};
        const Cx<W> w2{L::splat(tw[2]), L::splat(tw[3])};
        const Cx<W> w3{L::splat(tw[4]), L::splat(tw[5])};
        float* re = outRe + 4 * p * stride;
        float* im = outIm + 4 * p * stride;
        for (std::size_t q = 0; q < stride; q += W) {
            const std::size_t i = p * stride + q;
            const Radix4Outputs<W> z = Radix4(in.at(i), in.at(i + quarter), in.at(i + 2 * quarter),
                                              in.at(i + 3 * quarter));
            const Cx<W> y[4] = {z.y[0], z.y[1] * w1, z.y[2] * w2, z.y[3] * w3};
            for (std::size_t t = 0; t < 4; ++t) {
                L::store(re + t * stride + q, y[t].re);
                L::store(im + t * stride + q, y[t].im);
            }
        }
    }
}

// The radix-2 pass that runs first when the length is not a power of 4.
template <std::size_t W, typename Source>
void Radix2First(Source in, float* outRe, float* outIm, std::size_t halfCount, const float* tw) {
    using L = Lanes<W>;
    for (std::size_t i = 0; i < halfCount; i += W) {
        const Cx<W> a = in.at(i), b = in.at(i + halfCount);
        const Cx<W> y0 = a + b;
        const Cx<W> y1 = (a - b) * Cx<W>{L::load(tw + i), L::load(tw + halfCount + i)};
        L::store(outRe + 2 * i, L::template interleaveLow<1>(y0.re, y1.re));
        L::store(outRe + 2 * i + W, L::template interleaveHigh<1>(y0.re, y1.re));
        L::store(outIm + 2 * i, L::template interleaveLow<1>(y0.im, y1.im));
        L::store(outIm + 2 * i + W, L::template interleaveHigh<1>(y0.im, y1.im));
    }
}

template <std::size_t W, typename Source>
void RunPass(const PassTable& pass, Source in, float* outRe, float* outIm, std::size_t half) {
    if (pass.radix == 2)
        return Radix2First<W>(in, outRe, outIm, half / 2, pass.twiddles);
    const std::size_t quarter = half / 4;
    switch (pass.stride) {
    case 1:
        return Radix4Narrow<W, 1>(in, outRe, outIm, quarter, pass.twiddles);
    case 2:
        return Radix4Narrow<W, 2>(in, outRe, outIm, quarter, pass.twiddles);
    case 4:
        if constexpr (W > 4)
            return Radix4Narrow<W, 4>(in, outRe, outIm, quarter, pass.twiddles);
        break;
    default:
        break;
    }
    Radix4Wide<W>(in, outRe, outIm, quarter, pass.stride, pass.twiddles);
}

// X[k] = E[k] - i W^k O[k] from Z = FFT(even + i odd): E and O are the
// spectra of the even and odd samples, recovered from Z[k] and Z[M - k].
template <std::size_t W>
void Untangle(const RealTransformTables& t, const float* re, const float* im, Complex* output) {
    using L = Lanes<W>;
    const std::size_t m = t.half;
    const auto half = L::splat(0.5f);
    for (std::size_t k = 0; k < m; k += W) {
        const auto zr = L::load(re + k), zi = L::load(im + k);
        const auto wr = L::reverse(L::load(re + m - k - (W - 1)));
        const auto wi = L::reverse(L::load(im + m - k - (W - 1)));
        const auto sum = zr + wr, difference = zr - wr;
        const auto cross = zi - wi, together = zi + wi;
        const auto s = L::load(t.halfSin + k), c = L::load(t.halfCos + k);
        const auto xr = half * sum - s * difference + c * together;
        const auto xi = half * cross - s * together - c * difference;
        auto* out = reinterpret_cast<float*>(output + k);
        L::store(out, L::template interleaveLow<1>(xr, xi));
        L::store(out + W, L::template interleaveHigh<1>(xr, xi));
    }
    output[m] = Complex{re[0] - im[0], 0.0f};
}

template <std::size_t W>
void TransformReal(const RealTransformTables& t, const float* input, Complex* output) {
    const std::size_t m = t.half;
    const std::size_t buffer = m + W;
    float* re[2] = {t.work, t.work + 2 * buffer};
    float* im[2] = {t.work + buffer, t.work + 3 * buffer};
    RunPass<W>(t.passes[0], PairedSource<W>{input}, re[0], im[0], m);
    std::size_t current = 0;
    for (std::size_t p = 1; p < t.passCount; ++p, current ^= 1)
        RunPass<W>(t.passes[p], SplitSource<W>{re[current], im[current]}, re[current ^ 1],
                   im[current ^ 1], m);
    // Z[M] is Z[0], so that the reversed loads of Untangle stay in range.
    re[current][m] = re[current][0];
    im[current][m] = im[current][0];
    Untangle<W>(t, re[current], im[current], output);
}

} // namespace
} // namespace kdsp::dsp::kernels
