/*
 * Edits the bookmark list as text, without an XML parser, so whatever lies outside the one entry
 * concerned stays byte for byte as it was. AddToRecentlyUsed reads the list whole, passes it to
 * WithRecentlyUsed and writes the result back through the atomic writer. WithRecentlyUsed works on
 * strings alone: it cuts out an entry with the same URI and inserts a fresh one before the closing
 * tag. An unreadable, oversized or damaged list ends in a failure before anything is written.
 */
#include "files/DesktopRecentlyUsed.h"

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "files/AtomicWrite.h"
#include "files/FileReason.h"
#include "files/ReadOnlyFile.h"
#include "files/XdgFolders.h"

namespace pelluma {
namespace {

constexpr std::size_t LargestList = 16 << 20;  // a bigger one is not ours to rewrite
constexpr std::string_view ListName = "recently-used.xbel";
constexpr std::string_view ListEnd = "</xbel>";

// Each input character is replaced once, so the ampersands of the entities produced here are not
// escaped again.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A time of 0 gives "1970-01-01T00:00:00Z": 20 characters and the terminator, well within the
// buffer.
std::string UtcTime(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string Bookmark(const RecentlyUsedEntry& e, const std::string& uri) {
  const std::string when = UtcTime(e.when);
  // A renewed entry is built from scratch, so its three times are equal and its count starts at 1
  // again.
  return "  <bookmark href=\"" + XmlEscaped(uri) + "\" added=\"" + when + "\" modified=\"" + when + "\" visited=\"" +
         when +
         "\">\n"
         "    <info>\n"
         "      <metadata owner=\"http://freedesktop.org\">\n"
         "        <mime:mime-type type=\"" +
         XmlEscaped(e.mimeType) +
         "\"/>\n"
         "        <bookmark:applications>\n"
         "          <bookmark:application name=\"" +
         XmlEscaped(e.application) + "\" exec=\"" + XmlEscaped("'" + e.exec + "'") + "\" modified=\"" + when +
         "\" count=\"1\"/>\n"
         "        </bookmark:applications>\n"
         "      </metadata>\n"
         "    </info>\n"
         "  </bookmark>\n";
}

}  // namespace

std::string FileUri(const std::filesystem::path& file) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The bytes must be unsigned: a negative char would index Hex out of range. A space (0x20)
  // becomes "%20", and a two-byte UTF-8 letter becomes two escapes, such as "%C3%A9".
  for (unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("/-._~").find(char(c)) != std::string_view::npos;
    if (plain) {
      uri += char(c);
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 15];
    }
  }
  return uri;
}

Expected<std::string> WithRecentlyUsed(std::string_view existing, const RecentlyUsedEntry& entry) {
  const std::string uri = FileUri(entry.file);
  std::string list;
  if (existing.empty()) {
    list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\"\n"
        "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
        "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
        ">\n</xbel>\n";
  } else {
    list = existing;
  }
  // The file's old entry goes; the new one comes last, where the newest entries stand.
  const std::string href = "href=\"" + XmlEscaped(uri) + "\"";
  if (const std::size_t at = list.find(href); at != std::string::npos) {
    // The space after the tag name keeps the search from stopping at "<bookmark:applications>" or
    // "<bookmark:application".
    const std::size_t begin = list.rfind("<bookmark ", at);
    const std::size_t close = list.find("</bookmark>", at);
    if (begin == std::string::npos || close == std::string::npos)
      return Status::Failure("The list of recently used files is damaged.");
    std::size_t end = close + std::string_view("</bookmark>").size();
    if (end < list.size() && list[end] == '\n') ++end;
    // The entry's indentation goes with it: in "\n  <bookmark " the erasure starts at the first
    // space, and the newline before it stays.
    const std::size_t lineStart = list.find_last_not_of(' ', begin - 1) + 1;
    list.erase(lineStart, end - lineStart);
  }
  const std::size_t end = list.rfind(ListEnd);
  if (end == std::string::npos) return Status::Failure("The list of recently used files is damaged.");
  list.insert(end, Bookmark(entry, uri));
  return list;
}

Status AddToRecentlyUsed(const RecentlyUsedEntry& entry, std::filesystem::path folder) {
  if (folder.empty()) folder = DataFolder();
  if (folder.empty()) return Status::Failure("There is no data folder.");
  const std::filesystem::path path = folder / ListName;
  std::vector<std::uint8_t> bytes;
  ReadOnlyFile file(path);
  if (file.OpenStatus().Ok()) {
    // One byte more than the limit is asked for, so that a list of exactly the limit can be told
    // from a longer one.
    if (Status read = file.ReadUpTo(bytes, LargestList + 1); !read.Ok()) return read;
    if (bytes.size() > LargestList) return Status::Failure("The list of recently used files is too large.");
  } else if (std::error_code ec; std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    return file.OpenStatus();  // there, but not a file we can read: left alone
  }
  // With no list there, `bytes` is still empty, which makes WithRecentlyUsed start a new one.
  const auto list =
      WithRecentlyUsed(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), entry);
  if (!list.Ok()) return Status::Failure(list.Error());
  std::error_code ec;
  // The error is not examined: if the folder is still missing, the write below fails and reports
  // it.
  std::filesystem::create_directories(folder, ec);
  const std::string& text = *list;
  return WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace pelluma
