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
#include <cstdint>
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
    // What microphone `feedbackMic` (0 or 1) hears: an input id or
    // description; "" no microphone.
    QString feedbackDevice;
    int feedbackMic = 0;
};

// The simulated box's sound: stereo music from a sound-server input runs
// through the box's signal chain, as the box's store sets it, and the
// chosen outputs (and a room after them) go to a sound-server output. A
// microphone may hear a third device; where that is the output's own
// monitor, the loop through the room is closed and can howl.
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
    bool startMicrophone(QString& error);
    bool closedLoop() const { return microphone_ != nullptr; }
    void readInput();
    void readMicrophone();
    // Music waiting for the microphone's sound to go with it.
    void keepMusic(std::size_t frames);
    // The next `frames` of music kept, silence where there are too few.
    void takeMusic(std::size_t frames);
    // Runs left_, right_ (and mic_) through the chain and the room and
    // plays the result.
    void process(std::size_t frames);
    void writePending();
    void reportStop(const char* which);

    const BoxSimulator& box_;
    SimAudioOptions options_;
    chain::SignalChain chain_;
    std::array<int, 2> channels_{};
    std::vector<std::unique_ptr<chain::RoomFilter>> rooms_;
    bool stale_ = false;
    bool reported_ = false;

    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<QAudioSource> microphone_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* input_ = nullptr;
    QIODevice* heard_ = nullptr;
    QIODevice* output_ = nullptr;
    QByteArray partial_;                        // an incomplete frame from the input
    QByteArray micPartial_;                     // the same from the microphone
    QByteArray pending_;                        // processed sound the output had no room for yet
    qint64 written_ = 0;                        // bytes, since the output started
    qsizetype mostPending_ = 0;                 // bytes; beyond this the oldest are dropped
    std::vector<float> musicLeft_, musicRight_; // music not yet processed
    std::uint32_t hiss_ = 1;
    std::vector<float> left_, right_, mic_, silent_, out_[2];
};

} // namespace kdsp
