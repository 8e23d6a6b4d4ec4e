// Typed values for every value kind: numbers with and without units,
// thousands, signs and blanks, list items in any case, and raw text. The
// parser must answer every text without fault.
#include "model/value_kind.h"
#include "model/value_text.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        const auto kind = static_cast<kdsp::ValueKind>(input.ConsumeIntegralInRange(0, 28));
        std::string text;
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            text = input.PickValueInArray({"", " ", "-", "+"}) +
                   std::to_string(input.ConsumeFloatingPoint<double>()) +
                   input.PickValueInArray({"", "k", "dB", "Hz", "kHz", "ms", "%", " db ", "K"});
            break;
        case 1:
            text = input.PickValueInArray({"12dB Butterworth", "ON", "off", "Atk x 4", "bypss",
                                           "PEQ", "1e308", "-0", "0x10", "..", "1..2"});
            break;
        default:
            text = input.ConsumeRandomLengthString(32);
        }
        (void)kdsp::ParseValueText(kind, text);
    }
    return 0;
}
