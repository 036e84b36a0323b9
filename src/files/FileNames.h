// How a name the user gave becomes the file saved, and how a file is named in a message.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelluma {

// The default extension a save dialog's start text gives, with its dot (".qfo" of ".qfo" and of
// "/pictures/first.qfo"); empty when its name has none.
std::string DefaultExtensionOf(std::string_view dialogText);

// The file name to save under for the name typed: `extension` appended unless the name ends in it
// (in any case). Nothing for a name that is empty or only the extension: that is no name.
std::optional<std::string> SaveNameFor(std::string_view typed, std::string_view extension);

// A file as a message names it first: its name alone, quoted (a path without one, such as a
// folder's ending in a slash, whole).
std::string FileLabel(const std::filesystem::path& path);
// "LABEL: reason", the form of every message about a file.
std::string AboutFile(const std::filesystem::path& path, std::string_view reason);

}  // namespace pelluma
