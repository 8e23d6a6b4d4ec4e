/*
 * The panel's captions and messages as Bilingual pairs, Chinese first and English second. Leads
 * that end in a colon and space, or in a trailing space, have a detail or number appended by their
 * callers.
 */
#pragma once

#include "model/bilingual.h"

namespace kdsp::measure_texts {

// The measurement panel's captions and messages in both languages.

inline const Bilingual Mode{"测量", "Measure"};
inline const Bilingual Output{"输出设备", "Output"};
inline const Bilingual Input{"输入设备", "Input"};
inline const Bilingual Level{"电平", "Level"};
inline const Bilingual Sweep{"扫频", "Sweep"};
inline const Bilingual Averages{"平均", "Averages"};
inline const Bilingual Smoothing{"平滑", "Smoothing"};
// Shown as the smoothing list's first item; the English is lower case to sit among the "1/n"
// fractions.
inline const Bilingual NoSmoothing{"不平滑", "none"};
inline const Bilingual Psychoacoustic{"心理声学", "psychoacoustic"};
inline const Bilingual CheckLevel{"检查电平", "Check level"};
inline const Bilingual Start{"开始测量", "Start"};
inline const Bilingual Shown{"显示", "Shown"};
inline const Bilingual Save{"保存", "Save"};
inline const Bilingual Load{"载入", "Load"};
inline const Bilingual Remove{"删除", "Remove"};
inline const Bilingual OutputEq{"输出均衡", "Output EQ"};
inline const Bilingual Predicted{"预测", "Predicted"};
inline const Bilingual TrueResponse{"真实响应", "True response"};
inline const Bilingual FitEq{"拟合均衡", "Fit EQ"};
// The trailing space separates the name from the number that startMeasuring appends.
inline const Bilingual MeasurementName{"测量 ", "Measurement "};

// Asked by ReadyToSound before a panel's first sound; Ok is needed to go on.
inline const Bilingual FirstSoundWarning{
    "即将从所选输出播放测试信号。请先把功放音量调低，再逐步调高，以免损坏扬声器或听力。继续吗？",
    "The test signal is about to play on the chosen output. Turn the amplifier down first and "
    "raise it step by step, so that neither the speakers nor anyone's hearing is harmed. "
    "Continue?"};
inline const Bilingual NoOutputDevice{"没有可用的输出设备", "There is no output device"};
inline const Bilingual NoInputDevice{"没有可用的输入设备", "There is no input device"};
// The sound layer's error text follows the colon.
inline const Bilingual Failed{"测量失败：", "Measurement failed: "};
// Shown without a detail, since a stopped sound keeps nothing.
inline const Bilingual Stopped{"测量已停止，未保存任何结果",
                               "Measurement stopped; nothing was kept"};
inline const Bilingual Measuring{"正在测量…（按 Esc 停止）", "Measuring… (Esc stops)"};
// Followed by the new measurement's name.
inline const Bilingual Done{"测量完成：", "Measured: "};
inline const Bilingual LevelClipping{"削波：请降低电平或输入增益",
                                     "Clipping: lower the level or the input gain"};
inline const Bilingual LevelQuiet{"太小：请提高电平或输入增益",
                                  "Too quiet: raise the level or the input gain"};
inline const Bilingual LevelGood{"电平合适", "Level is good"};
inline const Bilingual CannotRead{"无法读取文件：", "Cannot read the file: "};
inline const Bilingual CannotWrite{"无法写入文件：", "Cannot write the file: "};

} // namespace kdsp::measure_texts
