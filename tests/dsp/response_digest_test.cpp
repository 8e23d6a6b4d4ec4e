#include "dsp/band_response.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kdsp::dsp {
namespace {

// The drawn curves must not move by a single bit when their computation is
// reorganised: users compare them with what earlier versions drew. Each
// digest folds the curves of one band type over a spread of frequencies,
// Qs (slopes for shelves) and gains; they were taken from the straight
// evaluation of every point, before windows were cached or shared.

constexpr int Frequencies[] = {1, 10, 11, 20, 57, 994, 1000, 4321, 12345, 20000, 24000, 30000};
constexpr float Qs[] = {0.4f, 0.5f, 1.0f, 1.41f, 4.0f, 4.5f, 20.0f, 102.0f, 127.9f, 128.0f};
constexpr float Gains[] = {-24.0f, -12.0f, -0.2f, 0.0f, 0.2f, 3.5f, 12.0f, 15.0f};

// 64-bit FNV-1a over the bit patterns of every value.
class Digest {
public:
    void add(const ResponseCurve& curve) {
        for (const float v : curve) {
            auto bits = std::bit_cast<std::uint32_t>(v);
            for (int b = 0; b < 4; ++b, bits >>= 8) {
                hash_ ^= bits & 0xFF;
                hash_ *= 0x100000001B3ull;
            }
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::uint64_t DigestOfType(BandTypeCode type) {
    Digest digest;
    for (const int hz : Frequencies) {
        for (const float q : Qs) {
            for (const float gain : Gains) {
                ResponseCurve curve;
                curve.fill(-1000.0f);
                ComputeBandResponse(curve, hz, type, q, gain);
                digest.add(curve);
            }
        }
    }
    return digest.value();
}

TEST(ResponseDigest, EveryTypeDrawsTheCurvesItAlwaysDrew) {
    struct Case {
        BandTypeCode type;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {0, 0x227443369C3A3725ull},   {1, 0x04E1B4F09DDF0020ull},   {2, 0xFFB70CAEE5DAD9DAull},
        {3, 0xF577B1E9AC23B7FBull},   {4, 0x227443369C3A3725ull},   {99, 0x227443369C3A3725ull},
        {257, 0x04E1B4F09DDF0020ull}, {100, 0x227443369C3A3725ull}, {101, 0x35BE60B04E517BE5ull},
        {102, 0xC58AD2F6D0F2C5C5ull}, {103, 0xE09B54D7E534E4E5ull}, {104, 0x2ECE85A577521C05ull},
        {105, 0xF7B1752CA52B94A5ull}, {106, 0x68DF6D0B2DE70125ull}, {107, 0x4D10822A5CEB1785ull},
        {108, 0x77C1FFED794275C5ull}, {109, 0xDBE99430A7657D85ull}, {110, 0xF280CB5032023B85ull},
        {111, 0xE2D188ACA5A11325ull}, {112, 0x54ED84CAF5F2F165ull}, {113, 0xE9E4502E6592E125ull},
        {120, 0x227443369C3A3725ull}, {200, 0x227443369C3A3725ull}, {201, 0x10F7FD6548896F65ull},
        {202, 0xBD6001D6AFE12925ull}, {203, 0x36CEBF88E7E6BB45ull}, {204, 0x58FA904CC5714A45ull},
        {205, 0x48A84F435D90F565ull}, {206, 0xB49BAEB808AFA685ull}, {207, 0xE67B19769398E425ull},
        {208, 0x666FB7F6A6CA4565ull}, {209, 0x5C74CDBEEFE4FC25ull}, {210, 0xADC3B0142A6ED265ull},
        {211, 0x61B378769F756AC5ull}, {212, 0x30650491D8470E05ull}, {213, 0xE9E4502E6592E125ull},
        {232, 0x30650491D8470E05ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DigestOfType(c.type), c.digest) << "type " << c.type;
}

} // namespace
} // namespace kdsp::dsp
