/*
 * Fills the constant row tables from which the page layouts take their non-band slots. Each row
 * pairs a slot number with a dotted name below its block, a value kind, two captions and an
 * optional narrower upper end. Two helpers build the crossover rows, so every block names its
 * filters hpf.type, hpf.freq, lpf.type and lpf.freq. The arrays stay private to this unit, and
 * each is exported as a span over the whole array.
 */
#include "model/slot_rows.h"

namespace kdsp {

namespace {

using enum ValueKind;

// high picks the high-pass name and caption; callers place the frequency row at the next slot,
// with the high-pass pair before the low-pass pair.
constexpr SlotRow CrossoverTypeRow(int slot, bool high) {
    return high ? SlotRow{slot, "hpf.type", CrossoverType, "高通", "HPF"}
                : SlotRow{slot, "lpf.type", CrossoverType, "低通", "LPF"};
}

// Both filters share one caption; only the name tells them apart.
constexpr SlotRow CrossoverFrequencyRow(int slot, bool high) {
    return {slot, high ? "hpf.freq" : "lpf.freq", CrossoverFrequency, "频率", "Freq"};
}

// Slots 91 and 92 name the music-to-main high-pass, separate from the music page's own filters at
// slots 4..7.
constexpr SlotRow MusicRowData[] = {
    {3, "pitch", Pitch, "变调", "Pitch"},
    CrossoverTypeRow(4, true),
    CrossoverFrequencyRow(5, true),
    CrossoverTypeRow(6, false),
    CrossoverFrequencyRow(7, false),
    {88, "input.source", InputSource, "输入源", "Source"},
    {91, "main_hpf.type", CrossoverType, "音乐到主输出高通", "Music to Main HPF"},
    {92, "main_hpf.freq", CrossoverFrequency, "音乐到主输出高通", "Music to Main HPF"},
};

// Slots 89 and 90 share the SYNC caption; only the names main.link and surround.link tell them
// apart.
constexpr SlotRow OutputSelectRowData[] = {
    {85, "output.manual", Switch, "手动", "Manual"},
    {86, "output.mode", OutputMode, "唱歌/热舞", "Sing/Disco"},
    {89, "main.link", Switch, "同步", "SYNC"},
    {90, "surround.link", Switch, "同步", "SYNC"},
};

constexpr SlotRow MicRowData[] = {
    {0, "gain", MicGain, "输入增益", "Gain"},
    {1, "feedback", Feedback, "反馈抑制", "FBE"},
    {2, "gate.threshold", GateThreshold, "阈值", "Threshold"},
    {3, "gate.attack", Attack, "启动时间", "Attack"},
    {4, "gate.release", Release, "释放时间", "Release"},
    {5, "limiter.threshold", MicThreshold, "阈值", "Threshold"},
    {6, "limiter.attack", Attack, "启动时间", "Attack"},
    {7, "limiter.release", Release, "释放时间", "Release"},
    {8, "limiter.ratio", Ratio, "压缩比", "Ratio"},
    CrossoverTypeRow(9, true),
    CrossoverFrequencyRow(10, true),
    CrossoverTypeRow(11, false),
    CrossoverFrequencyRow(12, false),
};

// Two rows narrow their range: repeat stops at 90 and right.predelay at 50 of EffectLevel's
// 0..100. The phase rows reuse the captions of the level rows above them.
constexpr SlotRow EchoRowData[] = {
    {0, "effect.level", EffectLevel, "效果音量", "Effect"},
    {1, "effect.phase", Phase, "效果音量", "Effect"},
    {2, "direct.level", EffectLevel, "直达声", "Direct"},
    {3, "direct.phase", Phase, "直达声", "Direct"},
    {4, "predelay", EchoPreDelay, "预延时", "Pre-delay"},
    {5, "delay", EchoTime, "延时", "Delay"},
    {6, "repeat", EffectLevel, "重复", "Repeat", 90},
    {7, "right.predelay", EffectLevel, "右预延时", "R Pre-delay", 50},
    {8, "right.delay", EchoRightTime, "右延时", "R Delay"},
    CrossoverTypeRow(9, true),
    CrossoverFrequencyRow(10, true),
    CrossoverTypeRow(11, false),
    CrossoverFrequencyRow(12, false),
};

// The pre-delay uses EchoTime, which shows 2 ms per index; capped at index 100, it tops out at 200
// ms instead of 500.
constexpr SlotRow ReverbRowData[] = {
    {0, "effect.level", EffectLevel, "效果音量", "Effect"},
    {1, "effect.phase", Phase, "效果音量", "Effect"},
    {2, "direct.level", EffectLevel, "直达声", "Direct"},
    {3, "direct.phase", Phase, "直达声", "Direct"},
    {4, "predelay", EchoTime, "预延时", "Pre-delay", 100},
    {5, "time", ReverbTime, "混响时间", "Time"},
    CrossoverTypeRow(6, true),
    CrossoverFrequencyRow(7, true),
    CrossoverTypeRow(8, false),
    CrossoverFrequencyRow(9, false),
};

// The outputs' and the record output's.
constexpr SlotRow MixRowData[] = {
    {0, "mix.music.level", MixLevel, "音乐", "Music"},
    {1, "mix.music.phase", Phase, "音乐", "Music"},
    {2, "mix.mic.level", MixLevel, "话筒", "MIC"},
    {3, "mix.mic.phase", Phase, "话筒", "MIC"},
    {4, "mix.echo_a.level", MixLevel, "回声A", "Echo A"},
    {5, "mix.echo_a.phase", Phase, "回声A", "Echo A"},
    {6, "mix.echo_b.level", MixLevel, "回声B", "Echo B"},
    {7, "mix.echo_b.phase", Phase, "回声B", "Echo B"},
    {8, "mix.reverb.level", MixLevel, "混响", "Reverb"},
    {9, "mix.reverb.phase", Phase, "混响", "Reverb"},
};

// Output pages keep limiter slots 12..15 and crossover slots 16..19; slot 19, the low-pass
// frequency, is the one StartupStore opens to index 360.
constexpr SlotRow LimiterRowData[] = {
    {12, "limiter.threshold", OutputThreshold, "阈值", "Threshold"},
    {13, "limiter.attack", Attack, "启动时间", "Attack"},
    {14, "limiter.release", Release, "释放时间", "Release"},
    {15, "limiter.ratio", Ratio, "压缩比", "Ratio"},
};

constexpr SlotRow OutputCrossoverRowData[] = {
    CrossoverTypeRow(16, true),
    CrossoverFrequencyRow(17, true),
    CrossoverTypeRow(18, false),
    CrossoverFrequencyRow(19, false),
};

// The record output uses slots 10 and 11 for its mutes, so its crossover starts at slot 12, four
// slots earlier than on the outputs.
constexpr SlotRow RecordRowData[] = {
    {10, "left.mute", Switch, "左静音", "L Mute"},
    {11, "right.mute", Switch, "右静音", "R Mute"},
    CrossoverTypeRow(12, true),
    CrossoverFrequencyRow(13, true),
    CrossoverTypeRow(14, false),
    CrossoverFrequencyRow(15, false),
};

// Slots of the first section; the following sections use 17..20 and 27..30.
constexpr SlotRow DeqDetectorRowData[] = {
    {7, "threshold", DeqThreshold, "阈值", "Threshold"},
    {8, "attack", Attack, "启动时间", "Attack"},
    {9, "release", Release, "释放时间", "Release"},
    {10, "ratio", Ratio, "压缩比", "Ratio"},
};

// Slots 2 and 34 both use ModeIndex, shown as 1..16; slot 21 is the one StartupStore switches on.
constexpr SlotRow SystemRowData[] = {
    {2, "system.mode", ModeIndex, "模式", "Mode"},
    {3, "system.lr_locked", Switch, "左右通道独立", "L/R independent"},
    {4, "system.key_lock", Switch, "联机密码/键盘锁", "Password/Key lock"},
    {8, "system.manager", Switch, "用户/管理员", "User/Manager"},
    {20, "system.max_source", InputSource, "最高输入源", "Highest source"},
    {21, "system.hint_load_hidden", Switch, "调用模式", "Load mode"},
    {34, "system.hint_mode", ModeIndex, "模式", "Mode"},
};

// Mic, music and effect sit at 0, 1 and 2, and each group adds 3, so the music start volume is at
// slot 7.
constexpr SlotRow VolumeChannelData[] = {
    {0, "mic", Volume, "话筒", "MIC"},
    {1, "music", Volume, "音乐", "Music"},
    {2, "effect", Volume, "效果", "Effect"},
};

} // namespace

// Constant-initialised, so reading them from another unit's static start-up
// is safe.
constinit const std::span<const SlotRow> MusicRows = MusicRowData;
// Each span covers its whole array, so a row added to a table needs no count kept anywhere else.
constinit const std::span<const SlotRow> OutputSelectRows = OutputSelectRowData;
constinit const std::span<const SlotRow> MicRows = MicRowData;
constinit const std::span<const SlotRow> EchoRows = EchoRowData;
constinit const std::span<const SlotRow> ReverbRows = ReverbRowData;
constinit const std::span<const SlotRow> MixRows = MixRowData;
constinit const std::span<const SlotRow> LimiterRows = LimiterRowData;
constinit const std::span<const SlotRow> OutputCrossoverRows = OutputCrossoverRowData;
constinit const std::span<const SlotRow> RecordRows = RecordRowData;
constinit const std::span<const SlotRow> DeqDetectorRows = DeqDetectorRowData;
constinit const std::span<const SlotRow> SystemRows = SystemRowData;
constinit const std::span<const SlotRow> VolumeChannels = VolumeChannelData;

} // namespace kdsp
