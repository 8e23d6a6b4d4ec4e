/*
 * Small file helpers for tests: read a whole file as bytes, write a string as a file's entire
 * content, and list a folder's entry names in sorted order.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kdsp {

inline std::string contentOf(const std::filesystem::path& file) {
    // Binary mode avoids newline translation; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& content) {
    // The content replaces whatever the file held.
    std::ofstream(file, std::ios::binary) << content;
}

// The names in `folder`, sorted.
inline std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    // Sorting makes comparisons independent of the order in which the directory is walked.
    std::ranges::sort(entries);
    return entries;
}

} // namespace kdsp
