// The fleet's hosts file from lines the fuzzer puts together: names,
// addresses of every form, comments (whole-line and trailing), blanks, a
// byte-order mark and raw bytes. Every accepted box must have a name and
// names must be distinct.
#include "cli/fleet_hosts.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string text = input.ConsumeBool() ? "\xEF\xBB\xBF" : "";
    while (input.remaining_bytes() > 0 && text.size() < 4096) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
            text += "# " + input.ConsumeRandomLengthString(16) + '\n';
            break;
        case 1:
            text += input.PickValueInArray({"\n", "  \t\r\n", "\r\n"});
            break;
        case 2:
            text += input.ConsumeRandomLengthString(32);
            break;
        default:
            text += input.PickValueInArray({"room", "Room", "bar", ".x", "a_b-c.d", ""}) +
                    std::to_string(input.ConsumeIntegralInRange(0, 3)) +
                    input.PickValueInArray({" ", "\t", "  "}) +
                    input.PickValueInArray(
                        {"127.0.0.1:", "tcp:10.0.0.1:", "serial:/dev/x", "usb", "host:", ":"}) +
                    std::to_string(input.ConsumeIntegralInRange(-1, 70000)) +
                    input.PickValueInArray({"", " # note", " extra", "#"}) + '\n';
        }
    }
    std::string error;
    const auto hosts = kdsp::cli::ParseHostsFile(text, error);
    if (!hosts)
        return 0;
    std::set<std::string> names;
    for (const auto& host : *hosts)
        if (host.name.empty() || !names.insert(host.name).second)
            std::abort();
    return 0;
}
