#include "model/slot_rows.h"

namespace kdsp {

namespace {

using enum ValueKind;

constexpr SlotRow CrossoverTypeRow(int slot, bool high, std::string_view stem) {
    return high ? SlotRow{slot, "hpf.type", CrossoverType, "高通", "HPF", Alone(stem)}
                : SlotRow{slot, "lpf.type", CrossoverType, "低通", "LPF", Alone(stem)};
}

constexpr SlotRow CrossoverFrequencyRow(int slot, bool high, std::string_view stem) {
    return {slot, high ? "hpf.freq" : "lpf.freq", CrossoverFrequency, "频率", "Freq", Bar(stem)};
}

// The music page's controls keep their own prefixes: the input selector is
// the system's.
constexpr SlotRow MusicRowData[] = {
    {3, "pitch", Pitch, "变调", "Pitch", Bar("MusPitch")},
    CrossoverTypeRow(4, true, "MusHPTypeBox"),
    CrossoverFrequencyRow(5, true, "MusHPFRE"),
    CrossoverTypeRow(6, false, "MusLPTypeBox"),
    CrossoverFrequencyRow(7, false, "MusLPFRE"),
    {88, "input.source", InputSource, "输入源", "Source", Alone("SysInputBox")},
    {91, "main_hpf.type", CrossoverType, "音乐到主输出高通", "Music to Main HPF",
     Alone("MusHP2TypeBox")},
    {92, "main_hpf.freq", CrossoverFrequency, "音乐到主输出高通", "Music to Main HPF",
     Bar("MusHP2FRE")},
};

constexpr SlotRow OutputSelectRowData[] = {
    {85, "output.manual", Switch, "手动", "Manual", Unshown},
    {86, "output.mode", OutputMode, "唱歌/热舞", "Sing/Disco", Unshown},
    {89, "main.link", Switch, "同步", "SYNC", Unshown},
    {90, "surround.link", Switch, "同步", "SYNC", Unshown},
};

// Prefixed "Mic".
constexpr SlotRow MicRowData[] = {
    {0, "gain", MicGain, "输入增益", "Gain", Bar("InputGain")},
    {1, "feedback", Feedback, "反馈抑制", "FBE", Bar("FBE")},
    {2, "gate.threshold", GateThreshold, "阈值", "Threshold", Bar("NoiseLevel")},
    {3, "gate.attack", Attack, "启动时间", "Attack", Bar("NoiseAttack")},
    {4, "gate.release", Release, "释放时间", "Release", Bar("NoiseRelease")},
    {5, "limiter.threshold", MicThreshold, "阈值", "Threshold", Bar("RmsLevel")},
    {6, "limiter.attack", Attack, "启动时间", "Attack", Bar("RmsAttack")},
    {7, "limiter.release", Release, "释放时间", "Release", Bar("RmsRelease")},
    {8, "limiter.ratio", Ratio, "压缩比", "Ratio", Bar("RmsRatio")},
    CrossoverTypeRow(9, true, "HPTypeBox"),
    CrossoverFrequencyRow(10, true, "HPFre"),
    CrossoverTypeRow(11, false, "LPTypeBox"),
    CrossoverFrequencyRow(12, false, "LPFre"),
};

// Prefixed "Echo".
constexpr SlotRow EchoRowData[] = {
    {0, "effect.level", EffectLevel, "效果音量", "Effect", Bar("EffLevel")},
    {1, "effect.phase", Phase, "效果音量", "Effect", Alone("EffPhaseBtn")},
    {2, "direct.level", EffectLevel, "直达声", "Direct", Bar("DirectLevel")},
    {3, "direct.phase", Phase, "直达声", "Direct", Alone("DirectPhaseBtn")},
    {4, "predelay", EchoPreDelay, "预延时", "Pre-delay", Bar("PreDelay")},
    {5, "delay", EchoTime, "延时", "Delay", Bar("Time")},
    {6, "repeat", EffectLevel, "重复", "Repeat", Bar("Repeat"), 90},
    {7, "right.predelay", EffectLevel, "右预延时", "R Pre-delay", Bar("RPreDelay"), 50},
    {8, "right.delay", EchoRightTime, "右延时", "R Delay", Bar("RTime")},
    CrossoverTypeRow(9, true, "HPTypeBox"),
    CrossoverFrequencyRow(10, true, "HPFre"),
    CrossoverTypeRow(11, false, "LPTypeBox"),
    CrossoverFrequencyRow(12, false, "LPFre"),
};

// Prefixed "Rvb".
constexpr SlotRow ReverbRowData[] = {
    {0, "effect.level", EffectLevel, "效果音量", "Effect", Bar("EffLevel")},
    {1, "effect.phase", Phase, "效果音量", "Effect", Alone("EffPhaseBtn")},
    {2, "direct.level", EffectLevel, "直达声", "Direct", Bar("DirectLevel")},
    {3, "direct.phase", Phase, "直达声", "Direct", Alone("DirectPhaseBtn")},
    {4, "predelay", EchoTime, "预延时", "Pre-delay", Bar("PreDelay"), 100},
    {5, "time", ReverbTime, "混响时间", "Time", Bar("Time")},
    CrossoverTypeRow(6, true, "HPTypeBox"),
    CrossoverFrequencyRow(7, true, "HPFre"),
    CrossoverTypeRow(8, false, "LPTypeBox"),
    CrossoverFrequencyRow(9, false, "LPFre"),
};

// Prefixed "Main" on the outputs' page, "REC" on the record page.
constexpr SlotRow MixRowData[] = {
    {0, "mix.music.level", MixLevel, "音乐", "Music", Bar("MusLevel")},
    {1, "mix.music.phase", Phase, "音乐", "Music", Alone("MusPhaseBtn")},
    {2, "mix.mic.level", MixLevel, "话筒", "MIC", Bar("MicLevel")},
    {3, "mix.mic.phase", Phase, "话筒", "MIC", Alone("MicPhaseBtn")},
    {4, "mix.echo_a.level", MixLevel, "回声A", "Echo A", Bar("EchoALevel")},
    {5, "mix.echo_a.phase", Phase, "回声A", "Echo A", Alone("EchoAPhaseBtn")},
    {6, "mix.echo_b.level", MixLevel, "回声B", "Echo B", Bar("EchoBLevel")},
    {7, "mix.echo_b.phase", Phase, "回声B", "Echo B", Alone("EchoBPhaseBtn")},
    {8, "mix.reverb.level", MixLevel, "混响", "Reverb", Bar("RvbLevel")},
    {9, "mix.reverb.phase", Phase, "混响", "Reverb", Alone("RvbPhaseBtn")},
};

// Prefixed "Main".
constexpr SlotRow LimiterRowData[] = {
    {12, "limiter.threshold", OutputThreshold, "阈值", "Threshold", Bar("RmsLevel")},
    {13, "limiter.attack", Attack, "启动时间", "Attack", Bar("RmsAttack")},
    {14, "limiter.release", Release, "释放时间", "Release", Bar("RmsRelease")},
    {15, "limiter.ratio", Ratio, "压缩比", "Ratio", Bar("RmsRatio")},
};

// Prefixed "Main".
constexpr SlotRow OutputCrossoverRowData[] = {
    CrossoverTypeRow(16, true, "HPTypeBox"),
    CrossoverFrequencyRow(17, true, "MusHPFre"),
    CrossoverTypeRow(18, false, "LPTypeBox"),
    CrossoverFrequencyRow(19, false, "MusLPFre"),
};

// Prefixed "REC".
constexpr SlotRow RecordRowData[] = {
    {10, "left.mute", Switch, "左静音", "L Mute", Alone("LmuteBtn")},
    {11, "right.mute", Switch, "右静音", "R Mute", Alone("RmuteBtn")},
    CrossoverTypeRow(12, true, "HPTypeBox"),
    CrossoverFrequencyRow(13, true, "MusHPFre"),
    CrossoverTypeRow(14, false, "LPTypeBox"),
    CrossoverFrequencyRow(15, false, "MusLPFre"),
};

// Prefixed "DEQ".
constexpr SlotRow DeqDetectorRowData[] = {
    {7, "threshold", DeqThreshold, "阈值", "Threshold", Bar("RmsLevel")},
    {8, "attack", Attack, "启动时间", "Attack", Bar("RmsAttack")},
    {9, "release", Release, "释放时间", "Release", Bar("RmsRelease")},
    {10, "ratio", Ratio, "压缩比", "Ratio", Bar("RmsRatio")},
};

// Prefixed "Sys"; the other slots bind no control of their own.
constexpr SlotRow SystemRowData[] = {
    {2, "system.mode", ModeIndex, "模式", "Mode", Alone("ModeBox")},
    {3, "system.lr_locked", Switch, "左右通道独立", "L/R independent", Unshown},
    {4, "system.key_lock", Switch, "联机密码/键盘锁", "Password/Key lock", Unshown},
    {8, "system.manager", Switch, "用户/管理员", "User/Manager", Unshown},
    {20, "system.max_source", InputSource, "最高输入源", "Highest source", Unshown},
    {21, "system.hint_load_hidden", Switch, "调用模式", "Load mode", Unshown},
    {34, "system.hint_mode", ModeIndex, "模式", "Mode", Alone("Mode2Box")},
};

constexpr SlotRow VolumeChannelData[] = {
    {0, "mic", Volume, "话筒", "MIC", Bar("Mic")},
    {1, "music", Volume, "音乐", "Music", Bar("Mus")},
    {2, "effect", Volume, "效果", "Effect", Bar("Eff")},
};

} // namespace

// Constant-initialised, so reading them from another unit's static start-up
// is safe.
constinit const std::span<const SlotRow> MusicRows = MusicRowData;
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
