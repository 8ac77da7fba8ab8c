// Working copy names, the whole-line reader and the helpers of the tosser formats.
#include "tosser/tosser_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/memory.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace tavimor {

namespace {

// The address with point 0 where it has none, without its domain.
std::string fullAddress(std::string_view address) {
  std::string full = upperAscii(address.substr(0, address.find('@')));
  if (full.find('.') == std::string::npos) full += '.';
  if (full.back() == '.') full += '0';
  return full;
}

}  // namespace

namespace {

// Lines ended by LF or CR LF only: a bare CR is part of its line (real
// AREA.BBS files hold one inside a quoted description), so an unchanged line
// is copied byte for byte. content ends before any Ctrl+Z; long lines stay
// whole. The lines are appended to lines.
void splitTosserLines(std::string_view content, std::vector<std::string_view>& lines) {
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t lf = content.find('\n', pos);
    std::size_t stop = lf == std::string_view::npos ? content.size() : lf;
    std::size_t end =
        stop > pos && lf != std::string_view::npos && content[stop - 1] == '\r' ? stop - 1 : stop;
    lines.emplace_back(content.substr(pos, end - pos));
    pos = stop + 1;
  }
}

// Reads a tosser file's parts into runs of whole lines, keeping only the
// line across a part's end; what follows the first Ctrl+Z is the tail.
class PartsReader {
 public:
  explicit PartsReader(const std::function<void(const TosserLines&)>& take) : take_(take) {}

  void add(std::string_view part) {
    noteLineEnd(part);
    if (inTail_) {
      result_.tail.append(part);
      return;
    }
    std::size_t ctrlZ = part.find('\x1a');
    buffer_.append(part.substr(0, ctrlZ));
    if (ctrlZ != std::string_view::npos) {
      result_.tail.assign(part.substr(ctrlZ));
      inTail_ = true;
      handOver(buffer_.size());
    } else if (std::size_t lf = buffer_.rfind('\n'); lf != std::string::npos) {
      handOver(lf + 1);
    }
  }

  TosserPartsRead finish(FileAsRead file) {
    handOver(buffer_.size());
    result_.file = std::move(file);
    result_.lineEnd = lineEnd();
    result_.textEnd = at_;
    return std::move(result_);
  }

 private:
  // As usesBareLineFeeds: the first LF of the file decides.
  void noteLineEnd(std::string_view part) {
    if (lfSeen_) return;
    std::size_t lf = part.find('\n');
    crBeforeLf_ = crBeforeLf_ || part.substr(0, lf).find('\r') != std::string_view::npos;
    lfSeen_ = lf != std::string_view::npos;
  }
  std::string_view lineEnd() const { return lfSeen_ && !crBeforeLf_ ? "\n" : "\r\n"; }

  // The first size bytes of the buffer, whole lines, handed over.
  void handOver(std::size_t size) {
    if (size == 0) return;
    run_.lines.clear();
    run_.bytes = std::string_view(buffer_).substr(0, size);
    splitTosserLines(run_.bytes, run_.lines);
    run_.at = at_;
    run_.lineEnd = lfSeen_ ? lineEnd() : "";
    take_(run_);
    buffer_.erase(0, size);
    at_ += size;
  }

  const std::function<void(const TosserLines&)>& take_;
  TosserPartsRead result_;
  TosserLines run_;     // its room used again
  std::string buffer_;  // from at_: the lines not handed over yet
  std::uint64_t at_ = 0;
  bool inTail_ = false;
  bool lfSeen_ = false;
  bool crBeforeLf_ = false;
};

}  // namespace

std::uint64_t TosserLines::startOf(std::size_t i) const {
  return at + static_cast<std::uint64_t>(lines[i].data() - bytes.data());
}

std::string_view TosserLines::endOf(std::size_t i) const {
  const char* end = lines[i].data() + lines[i].size();
  const char* next = i + 1 < lines.size() ? lines[i + 1].data() : bytes.data() + bytes.size();
  return {end, static_cast<std::size_t>(next - end)};
}

TosserPartsRead readTosserParts(FileSystem& fs, const std::string& path,
                                const std::function<void(const TosserLines&)>& take) {
  PartsReader reader(take);
  FileAsRead file = readAsParts(fs, path, [&](std::string_view part) { reader.add(part); });
  return reader.finish(std::move(file));
}

TosserText readTosserText(FileSystem& fs, const std::string& path) {
  TosserText text;
  text.content = std::make_shared<const std::string>(fs.readFile(path));
  std::string_view content = *text.content;
  std::size_t end = std::min(content.find('\x1a'), content.size());
  text.tail = content.substr(end);
  // Room for lines of 32 bytes on average, without a pass to count them: a
  // file of shorter lines only makes the room grow.
  reserveLarge(text.lines, end / 32 + 1);
  splitTosserLines(content.substr(0, end), text.lines);
  text.lineEnd = usesBareLineFeeds(content) ? "\n" : "\r\n";
  return text;
}

std::string_view TosserText::endOf(std::string_view line) const {
  return !line.empty() && line.back() == '\r' ? std::string_view("\r\n") : lineEnd;
}

std::string_view wordAt(std::string_view line, int n) {
  std::size_t pos = 0;
  for (int i = 1;; ++i) {
    while (pos < line.size() && isBlankOrTab(line[pos])) ++pos;
    std::size_t end = pos;
    while (end < line.size() && !isBlankOrTab(line[end])) ++end;
    if (i == n || end == pos) return line.substr(pos, end - pos);
    pos = end;
  }
}

NumberedBaseFolder numberedBaseFolder(FileSystem& fs, const Settings& settings) {
  std::string base = settings.MSGBASE;
  while (base.size() > 1 && (base.back() == '/' || base.back() == '\\')) base.pop_back();
  bool host = base.find('/') != std::string::npos;
  NumberedBaseFolder folder;
  folder.stem = base + (host ? "/AR" : "\\AR");
  folder.hostDir = fs.hostPath(".");
  folder.place = placeOf(base, folder.hostDir);
  return folder;
}

std::string placeOf(std::string_view path, std::string_view hostDir) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  // A drive letter stands for the root, as it does for the file system.
  if (p.size() >= 2 && p[1] == ':') p = p[2] == '/' ? p.substr(2) : "/" + p.substr(2);
  if (p.empty() || p[0] != '/') p = std::string(hostDir) + "/" + p;
  std::string place = std::filesystem::path(p).lexically_normal().string();
  while (place.size() > 1 && place.back() == '/') place.pop_back();
  return upperAscii(place);
}

std::string sixDigits(std::uint16_t n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06u", static_cast<unsigned>(n));
  return buf;
}

std::optional<std::uint16_t> BaseNumbers::of(std::string_view path) {
  constexpr std::size_t kName = 8;  // "AR" and six digits
  std::size_t slash = path.find_last_of("/\\:");
  std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  if (name.size() != kName || (name[0] | 0x20) != 'a' || (name[1] | 0x20) != 'r')
    return std::nullopt;
  unsigned long n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned long>(c - '0');
  }
  if (n > 0xFFFF) return std::nullopt;
  std::string_view folder = path.substr(0, path.size() - kName);
  if (folder != lastFolder_) {
    lastFolder_ = folder;
    std::string_view dir = folder;
    if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.remove_suffix(1);
    lastInPlace_ = placeOf(dir.empty() ? "." : dir, folder_.hostDir) == folder_.place;
  }
  if (!lastInPlace_) return std::nullopt;
  return static_cast<std::uint16_t>(n);
}

bool plainWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (c == ' ' || c == ';' || isControlCharacter(c)) return false;
  return true;
}

std::string nameBeside(FileSystem& fs, const std::string& file, const std::string& name) {
  bool drive = name.size() >= 2 && name[1] == ':';
  if (name.empty() || name[0] == '/' || name[0] == '\\' || drive) return name;
  std::string host = fs.hostPath(file);
  // "./husky.lck" beside /n/config is /n/husky.lck, said so.
  std::string_view rest(name);
  while (rest.starts_with("./") || rest.starts_with(".\\")) rest.remove_prefix(2);
  return host.substr(0, host.find_last_of('/') + 1) + std::string(rest);
}

bool sameAddress(std::string_view a, std::string_view b) {
  return fullAddress(a) == fullAddress(b);
}

}  // namespace tavimor
