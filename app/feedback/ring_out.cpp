/*
 * Runs a microphone ring-out. start() checks the microphone, the link and the volume range, opens
 * a recording stream, and sets up a howl spectrum and a feedback finder. Each tick() feeds the new
 * samples into the spectrum and then ticks the finder. RingOut is the finder's host: the finder
 * calls setLevel to raise the volume with passing writes, and setBand to write cuts as kept edits.
 * stop(), end() (link lost, input failed or silent) and finished() (the finder ended by itself)
 * each drop the stream and write a bilingual outcome that closes on volume_.
 */
#include "app/feedback/ring_out.h"

#include "model/page_catalogue.h"
#include "model/parameter_catalogue.h"
#include "model/parameter_store.h"

#include <algorithm>
#include <string>

namespace kdsp {

namespace {

// A frame of 16384 samples (0.34 s): 2.9 Hz bins hold a howl at 100 Hz
// within the 1/12 octave the detector allows a peak.
constexpr std::size_t FrameLength = 16384;
// An input that delivers nothing for this long has stopped.
constexpr int MostSilentTicks = 30;
// Half a second a step: the sound goes round the room and the box's buffers
// before the next step, and a howl has the time to build.
constexpr int TicksPerStep = 5;

// The finder takes a bypassed band as free. A band as the box starts it
// (flat at its own frequency and Q) is no less free: it is shown to the
// finder as bypassed; any other band is the user's.
std::vector<tune::BoxBand> BandsAsFinderSees(const tune::EqSlots& eq, int page,
                                             const std::function<std::int32_t(Tag)>& value) {
    // The box's own settings for this page, used to tell an untouched band from one the user set.
    PageTable defaults;
    WriteBandDefaults(defaults, page);
    const auto untouched = [&](Tag tag) { return defaults.value(tag); };
    std::vector<tune::BoxBand> bands;
    for (int number = 1; number <= eq.bandCount; ++number) {
        const tune::BoxBand band = tune::ReadBand(eq, number, value);
        // A band equal to its default is handed over as a default BoxBand, which the finder treats
        // as free; every other band is handed over as read.
        bands.push_back(band == tune::ReadBand(eq, number, untouched) ? tune::BoxBand{} : band);
    }
    return bands;
}

} // namespace

RingOut::RingOut(FeedbackEdits& edits, measure::SoundIo& sound) : edits_(edits), sound_(sound) {}

const std::vector<tune::PlacedCut>& RingOut::cuts() const {
    // With no finder yet an empty list is returned; being static, it outlives the call.
    static const std::vector<tune::PlacedCut> none;
    return finder_ ? finder_->cuts() : none;
}

RingOut::~RingOut() {
    if (running())
        stop();
}

bool RingOut::start(const RingOutChoice& choice, Bilingual& why) {
    if (running())
        return false;
    choice_ = choice;
    // The equaliser is found by name: choice.mic 2 gives "mic2".
    const std::string mic = "mic" + std::to_string(choice.mic);
    eq_ = tune::FindEq(mic);
    const Parameter* volume = Parameters().find("system.volume.mic");
    if (!eq_ || volume == nullptr) {
        why = {"没有这个话筒", "No such microphone"};
        return false;
    }
    // Checked before any value is read or any stream opened, so a failed start changes nothing.
    if (!edits_.reachBox()) {
        why = {"请先连接设备: 啸叫要在设备上才能听到",
               "Link to the box first: the howl is heard on the box"};
        return false;
    }
    volumeTag_ = volume->tag;
    // setLevel counts from userVolume_; volume_ starts there too, so an early end reports the
    // user's volume.
    userVolume_ = edits_.value(volumeTag_);
    volume_ = userVolume_;
    // A top volume equal to the current one leaves no step to climb, so it is refused too.
    if (choice.topVolume <= userVolume_) {
        const std::string now = std::to_string(userVolume_);
        why = {"最高音量须高于当前话筒音量 " + now,
               "The top volume must lie above the microphone volume now, " + now};
        return false;
    }
    std::string error;
    stream_ = sound_.record(choice.input, Rate, error);
    if (!stream_) {
        why = {"无法录音: " + error, "Cannot record: " + error};
        return false;
    }
    tune::FinderSettings settings;
    const int step = std::max(1, choice.volumeStep);
    // Ceiling division gives the number of steps. Volume 60, top 84 and step 5 give (24 + 4) / 5 =
    // 5 levels, and setLevel clamps the last step to 84.
    settings.maxLevel = (choice.topVolume - userVolume_ + step - 1) / step;
    settings.maxCuts = choice.maxBands;
    settings.ticksPerStep = TicksPerStep;
    settings.ticksToSettle = TicksPerStep;
    // The finder waits one step's ticks to settle and two steps' ticks to finish.
    settings.ticksToFinish = 2 * TicksPerStep;
    spectrum_ = std::make_unique<tune::HowlSpectrum>(Rate, FrameLength);
    tune::FinderHost& host = *this;
    finder_ = std::make_unique<tune::FeedbackFinder>(host, spectrum_->binHz(), settings);
    silentTicks_ = 0;
    outcome_ = {};
    // Microphone pages follow PageMic1 in a row: mic 1 is PageMic1 and mic 2 the next page.
    const int page = PageMic1 + choice.mic - 1;
    // The finder starts at level 0, the user's volume, with the bands it may use marked free.
    finder_->start(0, BandsAsFinderSees(*eq_, page, [this](Tag tag) { return edits_.value(tag); }));
    return true;
}

void RingOut::tick() {
    if (!running())
        return;
    // Checked every tick, so a lost link ends the run before more writes are attempted.
    if (!edits_.reachBox()) {
        end({"与设备的连接已断开, 已停止. ", "The link to the box was lost: stopped. "},
            {"; 重新连接后请发送修改, 让设备也回到这个音量",
             " on the console; link again and send the changes to put the box back too"});
        return;
    }
    heard_.clear();
    std::string error;
    if (!stream_->take(heard_, error)) {
        end({"声音输入出错, 已停止: " + error + ". ",
             "The sound input failed: " + error + ". Stopped. "});
        return;
    }
    // Counts ticks in a row that brought no samples, and any sound resets it. At TickMs, 30 ticks
    // are three seconds.
    silentTicks_ = heard_.empty() ? silentTicks_ + 1 : 0;
    if (silentTicks_ >= MostSilentTicks) {
        end({"声音输入没有送来声音, 已停止. ", "The sound input delivers no sound: stopped. "});
        return;
    }
    spectrum_->add(heard_);
    // The finder gets a spectrum only on ticks that brought samples, and once the frame is full.
    if (!heard_.empty() && spectrum_->full())
        finder_->addSpectrum(spectrum_->levelsDb());
    finder_->tick();
    // The finder can finish during its own tick, and finished() then writes the outcome; stop()
    // and end() set theirs directly.
    if (!running())
        finished();
}

void RingOut::stop() {
    if (!running())
        return;
    finder_->stop();
    stream_.reset();
    outcome_ = {"已停止. " + backAt().chinese, "Stopped. " + backAt().english};
}

void RingOut::end(const Bilingual& why, const Bilingual& after) {
    finder_->stop();
    stream_.reset();
    const Bilingual back = backAt();
    outcome_ = {why.chinese + back.chinese + after.chinese,
                why.english + back.english + after.english};
}

void RingOut::finished() {
    stream_.reset();
    const std::string count = std::to_string(cuts().size());
    // A finder that ended with no free band left is told apart from one that reached the top
    // volume by its outcome text.
    if (std::string(finder_->outcome()) == "no free band") {
        outcome_ = {"可用的均衡段已用完, 仍有啸叫. " + backAt().chinese,
                    "Still howling, and the bands it may use are used up. " + backAt().english};
        return;
    }
    outcome_ = {"完成: 最高音量下没有啸叫, 放置了 " + count + " 个陷波. " + backAt().chinese,
                "Done: no howl up to the top volume, " + count + " cuts placed. " +
                    backAt().english};
}

Bilingual RingOut::backAt() const {
    const std::string level = std::to_string(volume_);
    return {"话筒音量已回到 " + level, "The microphone volume is back at " + level};
}

void RingOut::setLevel(int level) {
    // Clamped to the top volume: volume 60, step 5 and level 5 give min(84, 85) = 84. A step below
    // 1 counts as 1, as in start().
    volume_ = std::min(choice_.topVolume, userVolume_ + level * std::max(1, choice_.volumeStep));
    // A passing write, so the climb leaves no undo steps.
    edits_.pass(volumeTag_, volume_);
}

void RingOut::setBand(int number, const tune::BoxBand& band) {
    std::vector<ParameterWrite> writes;
    // The finder's slot writes for band `number` become parameter writes kept as one undo step, so
    // each cut can be undone alone.
    for (const tune::SlotWrite& write : tune::BandWrites(*eq_, number, band))
        writes.push_back({write.tag, write.value});
    edits_.keep(writes);
}

} // namespace kdsp
