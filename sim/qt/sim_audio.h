#pragma once

#include "chain/room_filter.h"
#include "chain/signal_chain.h"
#include "sim/box_simulator.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kdsp {

struct SimAudioOptions {
    QString inputDevice;  // id or description; "" the default input
    QString outputDevice; // id or description; "" the default output
    QStringList channels; // the chain's outputs played left and right
    std::optional<measure::FrequencyResponse> room;
    double roomDelayMs = 0.0;
};

// The simulated box's sound: stereo music from a sound-server input runs
// through the box's signal chain, as the box's store sets it, and the
// chosen outputs (and a room after them) go to a sound-server output.
class SimAudio : public QObject {
    Q_OBJECT
public:
    SimAudio(const BoxSimulator& box, SimAudioOptions options, QObject* parent = nullptr);
    ~SimAudio() override;

    // Opens both devices at 48 kHz, 16-bit stereo. False, with `error`
    // saying why, when a device is missing or will not take that format.
    bool start(QString& error);

    // The box's store may have changed: the next block reads it again.
    void settingsChanged() { stale_ = true; }

private:
    void readInput();
    void writePending();

    const BoxSimulator& box_;
    SimAudioOptions options_;
    chain::SignalChain chain_;
    std::array<int, 2> channels_{};
    std::vector<std::unique_ptr<chain::RoomFilter>> rooms_;
    bool stale_ = false;

    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* input_ = nullptr;
    QIODevice* output_ = nullptr;
    QByteArray partial_; // an incomplete frame from the input
    QByteArray pending_; // processed sound the output had no room for yet
    std::vector<float> left_, right_, mic_, out_[2];
};

} // namespace kdsp
