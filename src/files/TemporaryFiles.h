// The hidden temporary files a save writes beside its target: ".NAME.tmp-PID-SERIAL", with
// NAME cut short where needed so that the temporary name fits wherever the target's name fits.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace pelluma {

// The longest name the folder takes (NAME_MAX, 255 on the usual file systems).
std::size_t LongestNameIn(const std::filesystem::path& folder);

// The part of every temporary name of `target` before the process number.
std::string TemporaryPrefix(const std::string& targetName, std::size_t longestName);

std::string TemporaryName(const std::string& targetName, std::size_t longestName, long pid, unsigned serial);

// Removes temporary files of `target` that a killed save left: only names of exactly our
// pattern, only regular files of this user, only when their process is gone. Returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace pelluma
