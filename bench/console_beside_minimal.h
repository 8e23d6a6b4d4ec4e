#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kdsp::bench {

// The programs a side-by-side bench compares: the console and the minimal
// window, each as given on the command line or else the ones built beside
// the bench.
inline std::vector<std::string> ConsoleBesideMinimal(std::vector<std::string> given) {
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    if (given.empty())
        given.push_back((here.parent_path() / "app" / "kdsp-console").string());
    if (given.size() < 2)
        given.push_back((here / "kdsp_minimal_window").string());
    return given;
}

} // namespace kdsp::bench
