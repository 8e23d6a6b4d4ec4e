/*
 * Turns slot indices into display text and typed numbers back into indices, kind by kind, and
 * keeps indices within range. The Kinds table gives each ValueKind its range, step flag and unit,
 * either a format function or an item table, and a parse rule where typed numbers need one.
 * DescriptorOf finds a row through an index built on first use, and FormatValue, LimitValue,
 * StepValue and ParseValue all read from it. The frequency texts and values come from one computed
 * table of tenths of a hertz. ValueContextFor reads from the view values what a range depends on
 * beyond the kind.
 */
#include "model/value_scales.h"

#include "model/address_resolution.h"
#include "model/kind_descriptor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kdsp {

namespace {

using namespace std::string_view_literals;

constexpr std::array QTable = {
    "0.40"sv,   "0.42"sv,   "0.45"sv,   "0.47"sv,   "0.50"sv,   "0.53"sv,  "0.56"sv,  "0.59"sv,
    "0.63"sv,   "0.67"sv,   "0.71"sv,   "0.75"sv,   "0.79"sv,   "0.84"sv,  "0.89"sv,  "0.94"sv,
    "1.00"sv,   "1.06"sv,   "1.12"sv,   "1.19"sv,   "1.26"sv,   "1.30"sv,  "1.40"sv,  "1.50"sv,
    "1.60"sv,   "1.70"sv,   "1.80"sv,   "1.90"sv,   "2.00"sv,   "2.10"sv,  "2.20"sv,  "2.40"sv,
    "2.50"sv,   "2.70"sv,   "2.80"sv,   "3.00"sv,   "3.20"sv,   "3.40"sv,  "3.60"sv,  "3.80"sv,
    "4.00"sv,   "4.20"sv,   "4.50"sv,   "4.80"sv,   "5.00"sv,   "5.30"sv,  "5.70"sv,  "6.00"sv,
    "6.30"sv,   "6.70"sv,   "7.10"sv,   "7.60"sv,   "8.00"sv,   "8.50"sv,  "9.00"sv,  "9.50"sv,
    "10.10"sv,  "10.70"sv,  "11.30"sv,  "12.00"sv,  "12.70"sv,  "13.50"sv, "14.00"sv, "15.00"sv,
    "16.00"sv,  "17.00"sv,  "18.00"sv,  "19.00"sv,  "20.00"sv,  "21.00"sv, "23.00"sv, "24.00"sv,
    "25.00"sv,  "27.00"sv,  "29.00"sv,  "30.00"sv,  "32.00"sv,  "34.00"sv, "36.00"sv, "38.00"sv,
    "40.00"sv,  "43.00"sv,  "45.00"sv,  "48.00"sv,  "51.00"sv,  "54.00"sv, "57.00"sv, "60.00"sv,
    "64.00"sv,  "68.00"sv,  "72.00"sv,  "76.00"sv,  "81.00"sv,  "85.00"sv, "91.00"sv, "96.00"sv,
    "102.00"sv, "108.00"sv, "114.00"sv, "121.00"sv, "128.00"sv,
};
// parseQ returns QCount, one past the last index, so the table must hold exactly QCount texts.
static_assert(QTable.size() == QCount);

constexpr std::array RatioTable = {
    "1.0"sv, "1.2"sv, "1.4"sv, "1.6"sv, "1.8"sv, "2.0"sv, "2.4"sv,  "2.8"sv,  "3.2"sv,
    "3.6"sv, "4.0"sv, "4.4"sv, "4.8"sv, "5.2"sv, "5.6"sv, "6.0"sv,  "6.4"sv,  "6.8"sv,
    "7.2"sv, "7.6"sv, "8.0"sv, "8.4"sv, "9.0"sv, "9.6"sv, "10.2"sv, "10.8"sv, "11.4"sv,
    "12"sv,  "13"sv,  "14"sv,  "15"sv,  "16"sv,  "17"sv,  "18"sv,   "19"sv,   "20"sv,
    "22"sv,  "24"sv,  "26"sv,  "30"sv,  "100"sv,
};
// 41 texts for Ratio's range 0..40; ReleaseTable's eight and AttackTable's twenty likewise match
// the uppers 7 and 19.
static_assert(RatioTable.size() == 41);

constexpr std::array ReleaseTable = {
    "Atk x 2"sv,  "Atk x 4"sv,  "Atk x 6"sv,  "Atk x 8"sv,
    "Atk x 12"sv, "Atk x 16"sv, "Atk x 24"sv, "Atk x 32"sv,
};

constexpr std::array AttackTable = {
    "0.5"sv, "0.7"sv, "1.0"sv, "1.4"sv, "2.0"sv, "2.8"sv, "4.0"sv, "5.7"sv, "8.0"sv, "11"sv,
    "16"sv,  "23"sv,  "32"sv,  "45"sv,  "64"sv,  "90"sv,  "100"sv, "120"sv, "150"sv, "400"sv,
};
static_assert(AttackTable.size() == 20);

// Only the first item differs; BandTypeItems picks the spelling, while the Kinds row for BandType
// uses the standard one.
constexpr std::array BandTypeStandard = {"BYPSS"sv, "PEQ"sv, "LSEQ"sv, "HSEQ"sv};
constexpr std::array BandTypeMusicBand12 = {"Bypass"sv, "PEQ"sv, "LSEQ"sv, "HSEQ"sv};
constexpr std::array BandTypeDynamicEq = {"BYpass"sv, "PEQ"sv, "LSEQ"sv, "HSEQ"sv};

constexpr std::array TriggerTable = {"Off"sv, "Below"sv, "Above"sv};

constexpr std::array CrossoverTable = {
    "Bypass"sv,           "6dB 1st "sv,        "12dB Besse"sv,       "12dB Butterworth"sv,
    "12dB Link-Riley"sv,  "18dB Bessel"sv,     "18dB Butterworth"sv, "24dB Bessel"sv,
    "24dB Butterworth"sv, "24dB Link-Riley"sv, "36dB Bessel"sv,      "36dB Butterworth"sv,
    "36dB Link-Riley"sv,
};
static_assert(CrossoverTable.size() == 13);

constexpr std::array AuxGainStepTable = {"0.2"sv, "0.4"sv, "0.6"sv, "0.8"sv, "1.0"sv};

constexpr std::array SwitchTable = {"off"sv, "on"sv};
constexpr std::array PhaseTable = {"normal"sv, "inverted"sv};
constexpr std::array OutputModeTable = {"sing"sv, "disco"sv};
constexpr std::array EqResetTable = {"-"sv, "reset"sv};

// Index 0 is AUTO; the English names become the InputSource items, one per index 0..5.
constexpr std::array<InputSourceText, 6> InputSourceTable = {{
    {"自动", "AUTO", "模拟1音量", "RCA1 Vol"},
    {"模拟1", "RCA1", "模拟1音量", "RCA1 Vol"},
    {"模拟2", "RCA2", "模拟2音量", "RCA2 Vol"},
    {"光纤", "OPTI", "光纤音量", "OPTI Vol"},
    {"蓝牙", "BLUE", "蓝牙音量", "BLUE Vol"},
    {"USB", "USB", "USB音量", "USB Vol"},
}};

// Frequencies in tenths of a hertz. Entry i is 1000 Hz * 2^((i - 204) / 36)
// kept to three significant digits, halves upwards; four entries near 96 Hz
// hold rounder numbers than the rule gives.
std::array<long long, FrequencyCount> buildFrequencyTenths() {
    std::array<long long, FrequencyCount> tenths{};
    for (std::size_t i = 0; i < tenths.size(); ++i) {
        // For example, i = 204 gives exactly 1000 Hz, i = 0 about 19.685 Hz and i = 360 about
        // 20159 Hz.
        const double hz = 1000.0 * std::exp2((static_cast<double>(i) - 204.0) / 36.0);
        // Scale into 100..1000 by exact operations, so that 31.25 Hz stays a
        // true half and rounds up.
        double mantissa = hz;
        long long unitTenths = 10;
        // Below 100 Hz the mantissa is hz * 10 and counts single tenths, so 19.685 becomes 197,
        // that is 19.7 Hz; 100..999 Hz counts whole hertz, 1000..9999 Hz counts tens of hertz, and
        // from 10000 Hz it counts hundreds, so 20159 Hz becomes 202 * 1000 tenths, 20200 Hz.
        if (hz < 100.0) {
            mantissa = hz * 10.0;
            unitTenths = 1;
        } else if (hz >= 10000.0) {
            mantissa = hz / 100.0;
            unitTenths = 1000;
        } else if (hz >= 1000.0) {
            mantissa = hz / 10.0;
            unitTenths = 100;
        }
        // Adding 0.5 before floor rounds halves up: i = 24 gives exactly 31.25 Hz, a mantissa of
        // 312.5, stored as 313 tenths and shown as 31.3.
        tenths[i] = static_cast<long long>(std::floor(mantissa + 0.5)) * unitTenths;
    }
    tenths[81] = 940;
    tenths[82] = 950;
    tenths[83] = 970;
    tenths[84] = 990;
    return tenths;
}

const std::array<long long, FrequencyCount>& frequencyTenths() {
    // Built once on the first call and shared by FrequencyText and FrequencyValue.
    static const auto table = buildFrequencyTenths();
    return table;
}

// "#0.0" of a value held in tenths; never "-0.0".
std::string tenthsText(long long tenths) {
    // Splits the magnitude into whole and tenth digits: 1234 gives "123.4", -7 gives "-0.7", and 0
    // gives "0.0".
    const long long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(magnitude / 10);
    text += '.';
    text += std::to_string(magnitude % 10);
    return text;
}

// numerator / denominator (denominator > 0) to the nearest integer, halves
// away from zero: the rounding of the "#0" texts.
long long roundedQuotient(long long numerator, long long denominator) {
    // Doubling the magnitude and adding the denominator before dividing rounds halves up: 375/2
    // gives (750 + 2)/4 = 188, and -375/2 gives -188.
    const long long magnitude =
        ((numerator < 0 ? -numerator : numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

std::string integerText(long long value) {
    return std::to_string(value);
}

std::string tableText(std::span<const std::string_view> table, int index) {
    // An index outside the table gives an empty text, which withUnit leaves without a unit.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return {};
    return std::string(table[static_cast<std::size_t>(index)]);
}

std::string frequencyText(int index) {
    // An out-of-range index gives an empty text, as in tableText.
    if (index < 0 || index >= FrequencyCount)
        return {};
    return FrequencyText()[static_cast<std::size_t>(index)];
}

// A table text with its unit; no unit on a missing text.
std::string withUnit(const std::string& text, std::string_view unit) {
    return text.empty() ? text : text + std::string(unit);
}

// Clamps to the int range before narrowing.
int saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// Saturating conversion, truncating towards zero; NaN gives 0.
int saturate(double value) {
    // Truncates towards zero before clamping: 2.9 gives 2, -2.9 gives -2, and anything beyond the
    // int range sticks at that end.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lowest, highest));
}

// Nearest integer, halves to even, independent of the floating-point
// rounding mode.
double roundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    // On an exact half the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0 because
    // fmod(-1, 2) is -1.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

int parseFrequency(double hz) {
    constexpr int highestTypable = 360;
    const auto values = FrequencyValue();
    // Scans entries 0..359 for the first one at or above hz and returns it, or the entry below it
    // when hz lies at least as close to that one, so an exact tie goes down. A number above entry
    // 359 gives 360 without a comparison, and NaN fails every comparison and also gives 360.
    for (int i = 0; i < highestTypable; ++i) {
        const double here = values[static_cast<std::size_t>(i)];
        if (!(hz <= here))
            continue;
        if (i > 0) {
            const double below = values[static_cast<std::size_t>(i - 1)];
            if (here - hz >= hz - below)
                return i - 1;
        }
        return i;
    }
    return highestTypable;
}

// The Q texts as numbers. Comparing against the parsed texts, not scaled
// integers, keeps a typed "0.59" equal to its entry.
const std::array<double, QCount>& qNumbers() {
    // Each Q text is parsed once into a double with from_chars, on the first call.
    static const auto table = [] {
        std::array<double, QCount> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i)
            std::from_chars(QTable[i].data(), QTable[i].data() + QTable[i].size(), numbers[i]);
        return numbers;
    }();
    return table;
}

int parseQ(double q) {
    const auto& numbers = qNumbers();
    // Rounds upwards to the first entry at or above q, not to the nearest: 0.41 gives 1 ("0.42").
    // Anything above 128, and NaN, gives QCount, one past the last index.
    for (int i = 0; i < QCount; ++i) {
        if (q <= numbers[static_cast<std::size_t>(i)])
            return i;
    }
    return QCount;
}

// Takes the English name column, so the InputSource items read AUTO, RCA1 and so on up to USB.
constexpr auto InputSourceNames = [] {
    std::array<std::string_view, InputSourceTable.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = InputSourceTable[i].englishName;
    return names;
}();

std::string plain(int index) {
    return integerText(index);
}

std::string gainText(int index) {
    // 0.2 dB per index from -24 dB: index 0 gives "-24.0", 120 gives "0.0", and 180 gives "12.0".
    return tenthsText(2LL * index - 240);
}

int parseGain(double dB) {
    // The inverse of gainText, with halves rounded to even: 0.5 dB gives 24.5 * 5 = 122.5, rounded
    // to 122, which shows as "0.4".
    return saturate(roundHalfEven((dB + 24.0) * 5.0));
}

std::string inputGainText(int index) {
    // 0.5 dB per index from -10 dB: 0 gives "-10.0", 20 gives "0.0", and 40 gives "10.0".
    return tenthsText(5LL * index - 100);
}

int parseInputGain(double dB) {
    // The inverse of inputGainText: 1 dB gives 22.
    return saturate(roundHalfEven((dB + 10.0) * 2.0));
}

std::string micGainText(int index) {
    // Index 20 gives "0", 0 gives "-10", 21 gives "0.5", and 1 gives "-9.5".
    const long long i = index;
    // Odd steps are the half decibels between the whole ones.
    return i % 2 == 0 ? integerText((i - 20) / 2) : tenthsText(5 * i - 100);
}

// The upper end of ModeIndex and the bound its format lambda checks.
constexpr int LastModeIndex = 15;

using enum ValueKind;

// The kinds in the order of their numbers.
const KindDescriptor Kinds[] = {
    {.kind = None, .name = "none", .typed = TypedForm::Nothing},
    {.kind = BandType, .name = "band-type", .ranged = true, .upper = 3, .items = BandTypeStandard},
    {.kind = Frequency,
     .name = "frequency",
     .ranged = true,
     .upper = 360,
     .steps = true,
     .unit = "Hz",
     .stepText = "1/36 octave",
     .format = frequencyText,
     .parse = parseFrequency,
     .typed = TypedForm::Frequency},
    {.kind = Gain,
     .name = "gain",
     .ranged = true,
     .upper = 180,
     .steps = true,
     .unit = "dB",
     .stepText = "0.2dB",
     .format = gainText,
     .parse = parseGain,
     .typed = TypedForm::Scale},
    // Shelving bands narrower, by context.
    {.kind = ValueKind::Q,
     .name = "q",
     .ranged = true,
     .upper = 100,
     .steps = true,
     .stepText = "one Q entry",
     .format = [](int index) { return tableText(QTable, index); },
     .parse = parseQ,
     .typed = TypedForm::Q},
    {.kind = InputGain,
     .name = "input-gain",
     .ranged = true,
     .upper = 40,
     .steps = true,
     .unit = "dB",
     .stepText = "0.5dB",
     .format = inputGainText,
     .parse = parseInputGain,
     .typed = TypedForm::Scale},
    {.kind = CrossoverFrequency,
     .name = "crossover-frequency",
     .ranged = true,
     .upper = 360,
     .unit = "Hz",
     .format = frequencyText,
     .typed = TypedForm::Frequency},
    {.kind = EffectLevel,
     .name = "effect-level",
     .ranged = true,
     .upper = 100,
     .unit = "%",
     .format = plain},
    {.kind = MixLevel,
     .name = "mix-level",
     .ranged = true,
     .upper = 200,
     .unit = "%",
     .format = plain},
    {.kind = EchoRightTime,
     .name = "echo-right-time",
     .ranged = true,
     .upper = 100,
     .unit = "%",
     .format = [](int index) { return integerText(index - 50LL); },
     .toIndex = [](double x) { return x + 50.0; }},
    {.kind = EchoTime,
     .name = "echo-time",
     .ranged = true,
     .upper = 250,
     .unit = "ms",
     .format = [](int index) { return integerText(2LL * index); },
     .toIndex = [](double x) { return x / 2.0; }},
    {.kind = ReverbTime,
     .name = "reverb-time",
     .ranged = true,
     .upper = 80,
     .unit = "ms",
     .format = [](int index) { return integerText(roundedQuotient(125LL * index, 2)); },
     .toIndex = [](double x) { return x / 62.5; }},
    {.kind = OutputThreshold,
     .name = "output-threshold",
     .ranged = true,
     .upper = 34,
     .unit = "dBu",
     .format = [](int index) { return integerText(index - 34LL); },
     .toIndex = [](double x) { return x + 34.0; }},
    {.kind = Ratio, .name = "ratio", .ranged = true, .upper = 40, .items = RatioTable},
    {.kind = Release, .name = "release", .ranged = true, .upper = 7, .items = ReleaseTable},
    {.kind = Attack,
     .name = "attack",
     .ranged = true,
     .upper = 19,
     .unit = "ms",
     .items = AttackTable},
    {.kind = OutputDelay,
     .name = "output-delay",
     .ranged = true,
     .upper = 500,
     .unit = "ms",
     .format = [](int index) { return tenthsText(index); },
     .toIndex = [](double x) { return x * 10.0; }},
    {.kind = DeqThreshold,
     .name = "deq-threshold",
     .ranged = true,
     .upper = 60,
     .unit = "dBu",
     .format = [](int index) { return integerText(index - 60LL); },
     .toIndex = [](double x) { return x + 60.0; }},
    {.kind = Pitch,
     .name = "pitch",
     .ranged = true,
     .upper = 14,
     .format = [](int index) { return integerText(index - 7LL); },
     .toIndex = [](double x) { return x + 7.0; }},
    {.kind = MicGain,
     .name = "mic-gain",
     .ranged = true,
     .upper = 40,
     .unit = "dB",
     .format = micGainText,
     .toIndex = [](double x) { return (x + 10.0) * 2.0; }},
    {.kind = Feedback, .name = "feedback", .ranged = true, .upper = 4, .format = plain},
    {.kind = GateThreshold,
     .name = "gate-threshold",
     .ranged = true,
     .upper = 60,
     .unit = "dB",
     .format = [](int index) { return integerText(index - 90LL); },
     .toIndex = [](double x) { return x + 90.0; }},
    {.kind = MicThreshold,
     .name = "mic-threshold",
     .ranged = true,
     .upper = 34,
     .unit = "dB",
     .format = [](int index) { return integerText(index - 34LL); },
     .toIndex = [](double x) { return x + 34.0; }},
    {.kind = EchoPreDelay,
     .name = "echo-pre-delay",
     .ranged = true,
     .upper = 250,
     .unit = "ms",
     .format = [](int index) { return integerText(index - 100LL); },
     .toIndex = [](double x) { return x + 100.0; }},
    {.kind = AuxUpperLimit,
     .name = "aux-upper-limit",
     .ranged = true,
     .lower = 120,
     .upper = 180,
     .steps = true,
     .unit = "dB",
     .stepText = "0.2dB",
     .format = gainText,
     .parse = parseGain,
     .typed = TypedForm::Scale},
    {.kind = AuxLowerLimit,
     .name = "aux-lower-limit",
     .ranged = true,
     .lower = 60,
     .upper = 120,
     .steps = true,
     .unit = "dB",
     .stepText = "0.2dB",
     .format = gainText,
     .parse = parseGain,
     .typed = TypedForm::Scale},
    {.kind = DeqTrigger, .name = "deq-trigger", .ranged = true, .upper = 2, .items = TriggerTable},
    {.kind = CrossoverType,
     .name = "crossover-type",
     .ranged = true,
     .upper = 12,
     .items = CrossoverTable},
    {.kind = Switch, .name = "switch", .ranged = true, .upper = 1, .items = SwitchTable},
    {.kind = Phase, .name = "phase", .ranged = true, .upper = 1, .items = PhaseTable},
    {.kind = InputSource,
     .name = "input-source",
     .ranged = true,
     .upper = 5,
     .items = InputSourceNames},
    {.kind = AuxGainStep,
     .name = "aux-gain-step",
     .ranged = true,
     .upper = 4,
     .unit = "dB",
     .items = AuxGainStepTable},
    {.kind = OutputMode,
     .name = "output-mode",
     .ranged = true,
     .upper = 1,
     .items = OutputModeTable},
    {.kind = Volume, .name = "volume", .ranged = true, .upper = 84, .format = plain},
    {.kind = ModeIndex,
     .name = "mode",
     .ranged = true,
     .upper = LastModeIndex,
     .format =
         [](int index) {
             // An index outside 0..15 gives an empty text, so FormatValue adds nothing to it.
             return index >= 0 && index <= LastModeIndex ? integerText(index + 1LL) : std::string();
         },
     .toIndex = [](double x) { return x - 1.0; }},
    {.kind = EqReset, .name = "eq-reset", .ranged = true, .upper = 1, .items = EqResetTable},
};

// The aux page slot that holds the selected AuxGainStep item.
constexpr int AuxGainStepSlot = 0;
// Limit pairs start here, two slots per point: the upper limit at 31 + 2p and the lower limit
// right after it.
constexpr int AuxFirstLimitSlot = 31;

} // namespace

std::span<const std::string> FrequencyText() {
    static const auto table = [] {
        std::array<std::string, FrequencyCount> texts;
        const auto& tenths = frequencyTenths();
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = tenths[i] < 10000 ? tenthsText(tenths[i]) : integerText(tenths[i] / 10);
        return texts;
    }();
    return table;
}

std::span<const float> FrequencyValue() {
    static const auto table = [] {
        std::array<float, FrequencyCount> values{};
        const auto& tenths = frequencyTenths();
        // Hertz as float, the scale parseFrequency compares typed numbers against.
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(static_cast<double>(tenths[i]) / 10.0);
        return values;
    }();
    return table;
}

std::span<const std::string_view> QText() {
    return QTable;
}
std::span<const std::string_view> RatioText() {
    return RatioTable;
}
std::span<const std::string_view> ReleaseText() {
    return ReleaseTable;
}
std::span<const std::string_view> AttackText() {
    return AttackTable;
}

std::span<const std::string_view> BandTypeItems(BandTypeSpelling spelling) {
    // Standard, and any value not listed here, falls through to the standard spelling.
    switch (spelling) {
    case BandTypeSpelling::MusicBand12:
        return BandTypeMusicBand12;
    case BandTypeSpelling::DynamicEq:
        return BandTypeDynamicEq;
    case BandTypeSpelling::Standard:
        break;
    }
    return BandTypeStandard;
}

std::span<const std::string_view> TriggerItems() {
    return TriggerTable;
}
std::span<const std::string_view> CrossoverTypeItems() {
    return CrossoverTable;
}
std::span<const std::string_view> AuxGainStepItems() {
    return AuxGainStepTable;
}
std::span<const InputSourceText> InputSources() {
    return InputSourceTable;
}

// Kinds below 100 sit at their own number; kinds from 100 on follow the first HintKindCount slots,
// DeqTrigger at HintKindCount and EqReset nine further. Numbers without a row, such as 7, 13 and
// 19, and any slot past the table fall back to the first row, None.
const KindDescriptor& DescriptorOf(ValueKind kind) {
    static const auto byNumber = [] {
        // Numbers 0..28, then 100 on.
        std::array<const KindDescriptor*, HintKindCount + std::size(Kinds)> table{};
        for (const KindDescriptor& row : Kinds) {
            const auto number = static_cast<std::size_t>(row.kind);
            table[number < 100 ? number : HintKindCount + number - 100] = &row;
        }
        return table;
    }();
    const auto number = static_cast<std::size_t>(kind);
    const std::size_t slot = number < 100 ? number : HintKindCount + number - 100;
    if (slot < byNumber.size() && byNumber[slot] != nullptr)
        return *byNumber[slot];
    return Kinds[0];
}

ValueKind KindOfHint(int hint) {
    // Numbers outside the hint range skip the lookup; inside it, an unlisted number still comes
    // back as None through DescriptorOf's fallback.
    if (hint < 0 || hint >= HintKindCount)
        return ValueKind::None;
    return DescriptorOf(static_cast<ValueKind>(hint)).kind;
}

std::string_view KindName(ValueKind kind) {
    return DescriptorOf(kind).name;
}

std::span<const std::string_view> ItemsOf(ValueKind kind) {
    return DescriptorOf(kind).items;
}

std::string FormatValue(ValueKind kind, int index) {
    const KindDescriptor& d = DescriptorOf(kind);
    // A format function takes precedence over the item table, and the unit follows without a
    // space: Gain 120 gives "0.0dB", Attack 2 gives "1.0ms", and Switch 1 gives "on".
    const std::string text = d.format != nullptr ? d.format(index) : tableText(d.items, index);
    return withUnit(text, d.unit);
}

ValueContext ValueContextFor(Tag viewTag, const ViewValues& view, int currentViewPage) {
    ValueContext context;
    // An address outside the table gets the default context.
    if (!ViewValues::contains(viewTag))
        return context;

    const BandPoint band = BandOfTag(viewTag);
    const int position = band.position;
    // Both Q slots read the band type from the slot at position 0 of the band; LimitValue narrows
    // Q when that type is 2 or more.
    if (position == BandQPeaking || position == BandQShelf)
        context.bandType = view.value(viewTag - position);

    // The floor of 60 applies only while the dynamic-equaliser page is the one shown and the
    // address is on that page.
    if (currentViewPage == PageDeq && pageOf(viewTag) == PageDeq)
        context.gainLower = 60;

    if (currentViewPage == PageAux) {
        // The step item is clamped to 0..4 and counted in index units: item 2 ("0.6") gives a step
        // of 3, three indices of 0.2 dB.
        const int item = std::clamp(view.value(PageAux, AuxGainStepSlot), 0,
                                    static_cast<int>(AuxGainStepTable.size()) - 1);
        context.gainStep = item + 1;

        if (pageOf(viewTag) == PageAux && position == BandGain) {
            // A limit pair is itself kept within its own scale, so a pair not
            // yet received from the box cannot pin the gain outside 60..180.
            const int upperSlot = AuxFirstLimitSlot + 2 * band.point;
            context.gainUpper =
                LimitValue(ValueKind::AuxUpperLimit, view.value(PageAux, upperSlot), {});
            context.gainLower =
                LimitValue(ValueKind::AuxLowerLimit, view.value(PageAux, upperSlot + 1), {});
        }
    }
    return context;
}

int LimitValue(ValueKind kind, int index, const ValueContext& context) {
    const KindDescriptor& range = DescriptorOf(kind);
    // Unranged kinds pass through untouched.
    if (!range.ranged)
        return index;
    int upper = range.upper;
    // Band types 2 and up, LSEQ and HSEQ in the item tables, cap Q at ShelvingQLimit instead of
    // 100.
    if (kind == ValueKind::Q && context.bandType >= 2)
        upper = ShelvingQLimit;
    int limited = std::clamp(index, range.lower, upper);
    // The context bounds apply after the kind's range, with the lower one last, so it wins when
    // the pair crosses; with an upper of 150 and a lower of 90, index 170 becomes 150.
    if (kind == ValueKind::Gain)
        limited = std::max(std::min(limited, context.gainUpper), context.gainLower);
    return limited;
}

int StepValue(ValueKind kind, int index, EditAction action, const ValueContext& context) {
    // Stepping in long long and saturating keeps INT_MAX plus a step from wrapping before the
    // clamp; kinds without steps are only limited. With a gain step of 5, gain 179 stepped up
    // becomes 184 and is then limited to 180.
    long long stepped = index;
    if (DescriptorOf(kind).steps) {
        const int step = kind == ValueKind::Gain ? context.gainStep : 1;
        if (action == EditAction::StepUp)
            stepped += step;
        else if (action == EditAction::StepDown)
            stepped -= step;
    }
    return LimitValue(kind, saturate(stepped), context);
}

int ParseValue(ValueKind kind, double number) {
    const KindDescriptor& d = DescriptorOf(kind);
    // Kinds without a parse rule truncate: EffectLevel typed as 55.9 gives 55.
    return d.parse != nullptr ? d.parse(number) : saturate(number);
}

} // namespace kdsp
