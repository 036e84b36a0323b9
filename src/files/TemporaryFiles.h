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

// What a temporary of a target is: a save's file, or the hidden folder a film's frames are
// written into, which holds only "frame-*" files.
enum class TemporaryKind { File, FrameFolder };
inline constexpr const char* FrameFilePrefix = "frame-";

// Removes temporaries of `target` that a killed save or film left: only names of exactly our
// pattern, only of this user, only when their process is gone; a folder only with nothing in it
// but regular frame files. Returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& target, TemporaryKind kind = TemporaryKind::File);

}  // namespace pelluma
