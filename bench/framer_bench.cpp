// The stream framer against floods a broken or hostile peer might send:
// throughput must not fall with the size of the flood (linear time, at
// least 50 MB/s) and the bytes held must stay under a constant.

#include "link/stream_framer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace kdsp;

class Counter : public FramerListener {
public:
    explicit Counter(const StreamFramer*& framer) : framer_(framer) {}
    void frameReceived(ByteView) override { note(); }
    void frameDamaged(ByteView) override { note(); }
    void acknowledgeReceived() override { note(); }
    std::size_t calls = 0;
    std::size_t maxHeld = 0;

private:
    void note() {
        ++calls;
        maxHeld = std::max(maxHeld, framer_->heldBytes());
    }
    const StreamFramer*& framer_;
};

enum class Flood { StartBytes, LongHeaders, Random };

Bytes flood(Flood kind, std::size_t size) {
    Bytes bytes(size);
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < size; ++i) {
        switch (kind) {
        case Flood::StartBytes:
            bytes[i] = 0xF5;
            break;
        case Flood::LongHeaders: {
            // F5 C0 FE B0: a good header announcing the longest body, again and again.
            static constexpr std::uint8_t Header[] = {0xF5, 0xC0, 0xFE, 0xB0};
            bytes[i] = Header[i % 4];
            break;
        }
        case Flood::Random:
            bytes[i] = static_cast<std::uint8_t>(rng());
            break;
        }
    }
    return bytes;
}

void FeedFlood(benchmark::State& state, Flood kind) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const Bytes bytes = flood(kind, size);
    std::size_t maxHeld = 0;
    for (auto _ : state) {
        const StreamFramer* current = nullptr;
        Counter counter(current);
        StreamFramer framer(counter);
        current = &framer;
        // As a socket would hand it over: 64 KiB reads.
        for (std::size_t at = 0; at < size; at += 65536)
            framer.feed(ByteView(bytes).subspan(at, std::min<std::size_t>(65536, size - at)));
        benchmark::DoNotOptimize(counter.calls);
        maxHeld = std::max({maxHeld, counter.maxHeld, framer.heldBytes()});
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.counters["max_held_bytes"] = static_cast<double>(maxHeld);
}

constexpr std::int64_t MiB = 1 << 20;

BENCHMARK_CAPTURE(FeedFlood, start_bytes, Flood::StartBytes)
    ->Arg(MiB)
    ->Arg(10 * MiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeedFlood, long_headers, Flood::LongHeaders)
    ->Arg(MiB)
    ->Arg(10 * MiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FeedFlood, random, Flood::Random)
    ->Arg(MiB)
    ->Arg(10 * MiB)
    ->Unit(benchmark::kMillisecond);

} // namespace
