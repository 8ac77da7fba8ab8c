// Reads and writes the running area number of the tosser updates.
#include "tosser/counter_file.h"

#include "platform/numbers.h"
#include "platform/pending_file.h"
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
  std::optional<std::uint16_t> value = readSignedModulo65536(word);
  if (!value) throw RuntimeError(kInvalidNumber, "cannot read", name, "invalid numeric format");
  return *value;
}

std::uint16_t readAreaCounter(FileSystem& fs, const std::string& name) {
  if (!fileExists(fs, name)) return 0;
  return parseAreaCounter(fs.readFile(name), name);
}

void writeAreaCounter(FileSystem& fs, const std::string& name, std::uint16_t counter) {
  PendingFile copy = PendingFile::named(fs, freeWorkingCopyName(fs, name, {}));
  copy.write(counterText(counter), name);
  copy.replace(name);
}

WorkingCopies writeWorkingCopies(FileSystem& fs, const std::vector<FileContent>& files,
                                 const std::string& counterName, std::uint16_t counter) {
  WorkingCopies result;
  // Files may lie beside each other: no two working copies may take the same name.
  std::vector<std::string>& taken = result.targets;
  for (const FileContent& file : files) taken.push_back(file.name);
  if (!counterName.empty()) taken.push_back(counterName);
  std::vector<PendingFile>& copies = result.copies;
  copies.reserve(files.size() + 1);
  for (std::size_t i = 0, targets = taken.size(); i < targets; ++i) {
    copies.push_back(PendingFile::named(fs, freeWorkingCopyName(fs, taken[i], taken)));
    taken.push_back(copies.back().name());
  }
  taken.resize(copies.size());  // the targets alone
  for (std::size_t i = 0; i < files.size(); ++i)
    copies[i].write(files[i].content.pieces(), files[i].name);
  if (!counterName.empty()) copies.back().write(counterText(counter), counterName);
  return result;
}

void WorkingCopies::replace() {
  for (std::size_t i = 0; i < copies.size(); ++i) copies[i].replace(targets[i]);
}

void replaceTosserFiles(FileSystem& fs, const std::vector<FileContent>& files,
                        const std::string& counterName, std::uint16_t counter) {
  writeWorkingCopies(fs, files, counterName, counter).replace();
}

}  // namespace tavimor
