// Replaces a file as a whole or not at all: the bytes go to a temporary file in the same folder,
// which is flushed to disk and renamed over the old one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace pelluma {

bool WriteFileAtomically(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, std::string& error);

}  // namespace pelluma
