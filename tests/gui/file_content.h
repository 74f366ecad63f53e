// Reading and writing a whole file as bytes, for the window tests of files.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline std::string contentOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put(const std::string& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}
