// Feeds arbitrary bytes to the preset reader as either kind of file.
#include "fuzz/preset_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kdsp::fuzz::CheckPresetReader(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
