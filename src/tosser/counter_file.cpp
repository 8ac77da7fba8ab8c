// Reads and writes the running area number of the tosser updates.
#include "tosser/counter_file.h"

#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "tosser/tosser_file.h"

namespace tavimor {

namespace {

bool isSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

// The digits alone: no sign, no leading zero, no line end.
std::string counterText(std::uint16_t counter) { return std::to_string(counter); }

}  // namespace

std::uint16_t parseAreaCounter(std::string_view content, const std::string& name) {
  content = content.substr(0, content.find('\x1a'));
  std::size_t start = 0;
  while (start < content.size() && isSpace(content[start])) ++start;
  std::size_t end = start;
  while (end < content.size() && !isSpace(content[end])) ++end;
  std::string_view word = content.substr(start, end - start);
  if (word.empty()) return 0;
  bool negative = word[0] == '-';
  if (word[0] == '-' || word[0] == '+') word.remove_prefix(1);
  if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos)
    throw RuntimeError(kInvalidNumber, "cannot read", name, "invalid numeric format");
  unsigned value = 0;
  for (char c : word) value = (value * 10 + static_cast<unsigned>(c - '0')) % 65536;
  return static_cast<std::uint16_t>(negative ? (65536 - value) % 65536 : value);
}

std::uint16_t readAreaCounter(FileSystem& fs, const std::string& name) {
  if (!fileExists(fs, name)) return 0;
  return parseAreaCounter(fs.readFile(name), name);
}

void writeAreaCounter(FileSystem& fs, const std::string& name, std::uint16_t counter) {
  WorkingCopy copy(fs, name, freeWorkingCopyName(fs, name, {}));
  copy.write(counterText(counter));
  copy.commit();
}

void replaceTosserFiles(FileSystem& fs, const std::string& path, const std::string& content,
                        const std::string& counterName, std::uint16_t counter) {
  // The counter file may lie beside the tosser file: its copy must not take the same name.
  WorkingCopy config(fs, path, freeWorkingCopyName(fs, path, {}));
  WorkingCopy counterCopy(fs, counterName,
                          freeWorkingCopyName(fs, counterName, {path, config.name()}));
  config.write(content);
  counterCopy.write(counterText(counter));
  config.commit();
  counterCopy.commit();
}

}  // namespace tavimor
