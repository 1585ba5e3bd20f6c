#pragma once
// The whole of a file as the tests compare it: every byte, in the container the test
// compares with (std::string, a vector of bytes, QByteArray); empty when the file cannot
// be read.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>

template <typename Bytes = std::string>
Bytes ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if constexpr (std::is_constructible_v<Bytes, std::string::const_iterator, std::string::const_iterator>)
    return Bytes(all.begin(), all.end());
  else  // QByteArray: a pointer and a length
    return Bytes(all.data(), static_cast<std::ptrdiff_t>(all.size()));
}
