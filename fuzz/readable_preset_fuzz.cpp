// The readable preset reader on TOML built from the fuzzer's choices:
// parameter names spelt in every TOML form (tables, dotted, quoted and
// inline keys), values as texts, numbers or raw numbers, the header keys,
// and now and then raw bytes between them, so the library's corners and the
// guard in front of it are reached with files that mostly parse. Whatever
// the reader accepts must survive its own writer unchanged.
#include "model/parameter_catalogue.h"
#include "presets/readable_preset.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using namespace kdsp;

const Parameter& pickParameter(FuzzedDataProvider& input) {
    const auto all = Parameters().all();
    return all[input.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)];
}

std::string valueText(FuzzedDataProvider& input, const Parameter& p) {
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return '"' + FormatParameter(p, input.ConsumeIntegralInRange(p.lower - 2, p.upper + 2)) +
               '"';
    case 1:
        return std::to_string(input.ConsumeIntegralInRange(-100000, 100000));
    case 2:
        return std::to_string(input.ConsumeFloatingPoint<double>());
    case 3:
        return input.PickValueInArray({"true", "[1, 2]", "{ a = 1 }", "1979-05-27T07:32:00Z",
                                       "\"\"\"a\\\n  b\"\"\"", "'x'", "inf", "nan"});
    default:
        return '"' + input.ConsumeRandomLengthString(24) + '"';
    }
}

// One line naming `p` in one of the TOML forms.
std::string entry(FuzzedDataProvider& input, const Parameter& p) {
    const std::string& name = p.name;
    const auto dot = name.find('.');
    const std::string value = valueText(input, p);
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return name + " = " + value + '\n';
    case 1:
        return '"' + name + "\" = " + value + '\n';
    case 2:
        return '[' + name.substr(0, dot) + "]\n" + name.substr(dot + 1) + " = " + value + '\n';
    case 3: {
        const auto last = name.rfind('.');
        return '[' + name.substr(0, last) + "]\n" + name.substr(last + 1) + " = " + value + '\n';
    }
    case 4:
        return "[raw]\n\"" +
               (input.ConsumeBool()
                    ? name
                    : std::to_string(p.tag / 256) + ':' + std::to_string(p.tag % 256)) +
               "\" = " + std::to_string(input.ConsumeIntegralInRange(-2, 70000)) + '\n';
    default: {
        const auto last = name.rfind('.');
        return name.substr(0, last) + " = { " + name.substr(last + 1) + " = " + value + " }\n";
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string text;
    if (input.ConsumeBool())
        text += input.PickValueInArray({"kind = \"whole setup\"\n", "kind = \"hint equaliser\"\n",
                                        "program = \"kdsp\"\ndate = 2026-12-13T10:00:00Z\n"});
    while (input.remaining_bytes() > 0 && text.size() < 4096) {
        if (input.ConsumeIntegralInRange(0, 9) == 0)
            text += input.ConsumeRandomLengthString(16);
        else
            text += entry(input, pickParameter(input));
    }
    const ReadablePresetResult parsed = ParseReadablePreset(text);
    if (!parsed.preset)
        return 0;
    const PresetKind kind = KindOfReadablePreset(*parsed.preset);
    const std::string again = FormatReadablePreset(kind, parsed.preset->values, {"kdsp", ""});
    const ReadablePresetResult reread = ParseReadablePreset(again);
    if (!reread.preset || reread.preset->values != parsed.preset->values)
        std::abort();
    return 0;
}
