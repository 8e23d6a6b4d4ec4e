#pragma once

#include "audio/pcm_converter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kdsp::audio {

// The sound of a WAV file: its layout and its PCM bytes.
struct WavSound {
    PcmLayout layout;
    std::vector<std::uint8_t> pcm;
};

// The sample rates a file may have; outside them a header is more likely
// damaged than real, and a tiny rate would expand a small file enormously.
inline constexpr std::uint32_t MinWavRate = 8000;
inline constexpr std::uint32_t MaxWavRate = 384000;
// The longest sound the analyser takes from a file, at its own rate: ten
// minutes. Longer files are refused rather than held in memory.
inline constexpr std::size_t MaxAnalyserSamples = std::size_t{48000} * 60 * 10;

// Reads a RIFF WAVE image: integer PCM of 8, 16, 24 or 32 bits or 32-bit
// float, any channel count, a rate within MinWavRate..MaxWavRate (plain or
// extensible format). Nothing, with the reason in `error`, for anything else
// or a damaged file.
std::optional<WavSound> ParseWav(std::span<const std::uint8_t> file, std::string& error);

// A WAV file as the analyser's 8-bit mono 48 kHz samples; nothing, with the
// reason in `error`, when it cannot be read, is no WAV file, holds no sound
// or would give more than MaxAnalyserSamples.
std::optional<std::vector<std::uint8_t>> LoadWavForAnalyser(const std::string& path,
                                                            std::string& error);

} // namespace kdsp::audio
