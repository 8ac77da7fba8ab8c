// Reads and writes the running area number of the tosser updates.
#include "tosser/counter_file.h"

#include "platform/numbers.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

// Turns the counter file into a 16-bit number and back. A missing file, or one without a word,
// counts as 0, so numbering starts at 1, while a first word that is no number throws.
bool isSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::uint16_t parseAreaCounter(std::string_view content, const std::string& name) {
  // Nothing from the first 0x1A byte on is read, so a file that begins with it counts as empty.
  content = content.substr(0, content.find('\x1a'));
  std::size_t start = 0;
  while (start < content.size() && isSpace(content[start])) ++start;
  std::size_t end = start;
  while (end < content.size() && !isSpace(content[end])) ++end;
  // Only the first word counts; text after it is ignored.
  std::string_view word = content.substr(start, end - start);
  if (word.empty()) return 0;
  std::optional<std::uint16_t> value = readSignedModulo65536(word);
  if (!value) throw RuntimeError(kInvalidNumber, "cannot read", name, "invalid numeric format");
  return *value;
}

std::uint16_t readAreaCounter(FileSystem& fs, const std::string& name) {
  if (!fileExists(fs, name)) return 0;
  return parseAreaCounter(fs.readFile(name), name);
}

std::string counterText(std::uint16_t counter) { return std::to_string(counter); }

}  // namespace tavimor
