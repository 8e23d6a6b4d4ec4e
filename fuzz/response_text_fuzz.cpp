// Response files from lines the fuzzer puts together: points of two or
// three values with every separator, comments of both kinds, blanks, line
// ends of both kinds, a byte-order mark and raw bytes. An accepted response
// must be well formed and read back the same after writing.
#include "measure/response_text.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string text = input.ConsumeBool() ? "\xEF\xBB\xBF" : "";
    while (input.remaining_bytes() > 0 && text.size() < 8192) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
            text += input.PickValueInArray({"* ", "# ", "*"}) +
                    input.ConsumeRandomLengthString(16) + '\n';
            break;
        case 1:
            text += input.PickValueInArray({"\n", "  \t\r\n", "\r\n", "\r"});
            break;
        case 2:
            text += input.ConsumeRandomLengthString(32);
            break;
        default: {
            const int values = input.ConsumeIntegralInRange(1, 4);
            for (int i = 0; i < values; ++i) {
                if (i > 0)
                    text += input.PickValueInArray({" ", "\t", ",", ", ", ";", " \t "});
                text += input.PickValueInArray({"", "+", "-"}) +
                        std::to_string(input.ConsumeIntegralInRange(0, 30000)) +
                        input.PickValueInArray({"", ".5", "e3", "e-400", "e400", ".", "x"});
            }
            text += input.PickValueInArray({"\n", "\r\n", " # c\n", "*\n"});
        }
        }
    }
    std::string error;
    const auto response = kdsp::measure::ParseResponseText(text, error);
    if (!response) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (!kdsp::measure::IsWellFormed(*response))
        std::abort();
    const auto back =
        kdsp::measure::ParseResponseText(kdsp::measure::FormatResponseText(*response), error);
    if (!back || back->hz != response->hz || back->db != response->db ||
        back->degrees != response->degrees)
        std::abort();
    return 0;
}
