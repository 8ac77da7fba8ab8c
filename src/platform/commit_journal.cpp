// The journal of a commit's second phase as text: a line a field group, the
// fields separated by TABs, backslash, TAB, CR and LF inside them escaped, the
// bytes of in-place writes in hexadecimal. Written whole under its name (a
// pending file renamed), so that a journal is there complete or not at all.
#include <charconv>

#include "platform/commit_steps.h"
#include "platform/pending_file.h"
#include "platform/runtime_error.h"

namespace tavimor::commit {

namespace {

// readJournal compares the whole first line with this text and refuses anything else before it
// reads a step, so changing it makes journals already on disk unreadable.
constexpr std::string_view kFirstLine = "tavimor commit journal 1";

// These words are part of the file format: kindNamed finds a kind by comparing with them.
// WriteInPlace leaves the switch for the last return, so every path returns a word.
const char* kindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Replace:
      return "replace";
    case ChangeKind::ReplaceKeepingBackup:
      return "replace-keeping-backup";
    case ChangeKind::MoveToFreeNumber:
      return "move-to-free-number";
    case ChangeKind::WriteInPlace:
      break;
  }
  return "write-in-place";
}

// The backslash has to be escaped too, or a name with a folder separator would change on reading:
// NETMAIL\temp is written as NETMAIL\\temp, otherwise its \t would come back as a TAB.
std::string escaped(std::string_view field) {
  std::string out;
  for (char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    // A backslash that ends the field has nothing after it to stand for, so it is kept as it is.
    if (c != '\\' || i + 1 == field.size()) {
      out += c;
      continue;
    }
    char next = field[++i];
    // Any other character after a backslash stands for itself, which is also how a doubled
    // backslash becomes one.
    out += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return out;
}

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative and index outside kDigits. As
    // unsigned, 0xfe gives 15 and 14, so "fe".
    auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

void line(std::string& out, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) out += '\t';
    // The first field is the key, a fixed word of this format that needs no escaping.
    out += first ? f : escaped(f);
    first = false;
  }
  out += '\n';
}

// The step line comes first because the reader opens a new step there and gives the lines after it
// to that step. Empty fields get no line and keep their defaults when read back.
void formatStep(std::string& out, const Step& s) {
  line(out, {"step", kindName(s.kind), s.name});
  if (!s.pending.empty()) line(out, {"pending", s.pending, s.pendingStem, s.pendingExtension});
  if (!s.target.empty()) line(out, {"target", s.target});
  if (!s.undo.empty()) line(out, {"undo", s.undo});
  if (!s.backupPending.empty()) line(out, {"backup", s.backupPending, s.backup});
  if (s.kind == ChangeKind::MoveToFreeNumber) {
    line(out, {"numbered", s.numbered.prefix, std::to_string(s.numbered.number), s.numbered.suffix,
               std::to_string(s.size), std::to_string(s.hash)});
  }
  for (const InPlaceWrite& w : s.writes)
    line(out, {"write", w.file, std::to_string(w.offset), hex(w.bytes)});
  // The order counts: undoWrites goes through these from last to first, so that bytes covered
  // twice end up as they were before the first write.
  for (const InPlaceWrite& w : s.before)
    line(out, {"before", w.file, std::to_string(w.offset), hex(w.bytes)});
  for (const FileSize& f : s.sizes) line(out, {"size", f.file, std::to_string(f.size)});
  if (!s.lockFile.empty()) line(out, {"lock", s.lockFile});
  if (s.names) line(out, {"names", std::to_string(s.names->change), s.names->planned});
}

// The journal's lines, each cut into its fields.
std::vector<std::vector<std::string>> fieldsOf(const std::string& text) {
  // The text is cut at LF and TAB before anything is unescaped; this works because escaped leaves
  // neither inside a field. Each line gives at least one field, if only an empty one, so f[0]
  // exists for the readers below.
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    std::size_t from = start;
    for (;;) {
      std::size_t tab = text.find('\t', from);
      // A TAB found past the end belongs to a later line, so this field is the last of its line.
      if (tab == std::string::npos || tab > end) tab = end;
      fields.push_back(unescaped(std::string_view(text).substr(from, tab - from)));
      if (tab == end) break;
      from = tab + 1;
    }
    lines.push_back(std::move(fields));
    start = end + 1;
  }
  return lines;
}

// A journal that cannot be read: the sysop must look at it.
class Unreadable : public std::exception {};

// The whole text must be one decimal number: an empty field, a sign, a value over 64 bits or
// trailing characters as in "12x" are refused.
std::uint64_t number(const std::string& text) {
  std::uint64_t n = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) throw Unreadable();
  return n;
}

std::string bytesOf(const std::string& text) {
  if (text.size() % 2 != 0) throw Unreadable();
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    // The end is checked as well because from_chars stops without an error at the first character
    // that is no hex digit: "3g" would otherwise pass as 3.
    if (error != std::errc() || end != text.data() + i + 2) throw Unreadable();
    out += static_cast<char>(value);
  }
  return out;
}

ChangeKind kindNamed(const std::string& name) {
  for (ChangeKind kind : {ChangeKind::Replace, ChangeKind::ReplaceKeepingBackup,
                          ChangeKind::MoveToFreeNumber, ChangeKind::WriteInPlace})
    if (name == kindName(kind)) return kind;
  throw Unreadable();
}

// One line of a step into the step.
void readStepLine(Step& s, const std::vector<std::string>& f) {
  // The count includes the key and must match exactly; it is checked before f[1] and later fields
  // are used.
  auto need = [&f](std::size_t n) {
    if (f.size() != n) throw Unreadable();
  };
  const std::string& key = f[0];
  if (key == "pending") {
    need(4);
    s.pending = f[1], s.pendingStem = f[2], s.pendingExtension = f[3];
  } else if (key == "target") {
    need(2);
    s.target = f[1];
  } else if (key == "undo") {
    need(2);
    s.undo = f[1];
  } else if (key == "backup") {
    need(3);
    s.backupPending = f[1], s.backup = f[2];
  } else if (key == "numbered") {
    need(6);
    s.numbered = {f[1], static_cast<long>(number(f[2])), f[3]};
    s.size = number(f[4]), s.hash = number(f[5]);
  } else if (key == "write" || key == "before") {
    need(4);
    (key == "write" ? s.writes : s.before).push_back({f[1], number(f[2]), bytesOf(f[3])});
  } else if (key == "size") {
    need(3);
    s.sizes.push_back({f[1], number(f[2])});
  } else if (key == "lock") {
    need(2);
    s.lockFile = f[1];
  } else if (key == "names") {
    need(3);
    s.names = NameReference{static_cast<std::size_t>(number(f[1])), f[2]};
  } else {
    throw Unreadable();
  }
}

// The order of lines is enforced: the note before any step, each detail after its step, "undoing"
// only after "end". What fits nowhere makes the whole journal unreadable, so no part of it is
// acted on.
Journal readJournal(const std::string& text) {
  std::vector<std::vector<std::string>> lines = fieldsOf(text);
  if (lines.empty() || lines[0].size() != 1 || lines[0][0] != kFirstLine) throw Unreadable();
  Journal j;
  bool ended = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string>& f = lines[i];
    if (f[0] == "note" && f.size() == 2 && j.steps.empty()) {
      j.note = f[1];
    } else if (f[0] == "step" && f.size() == 3 && !ended) {
      j.steps.push_back({});
      j.steps.back().kind = kindNamed(f[1]);
      j.steps.back().name = f[2];
    } else if (f[0] == "end" && f.size() == 1) {
      ended = true;
    } else if (f[0] == "undoing" && f.size() == 1 && ended) {
      j.undoing = true;
    } else if (!ended && !j.steps.empty()) {
      readStepLine(j.steps.back(), f);
    } else {
      throw Unreadable();
    }
  }
  // Checked only now because the number of steps is not known until all lines are read; doStep
  // uses this number as an index into the names taken.
  for (const Step& s : j.steps)
    if (s.names && s.names->change >= j.steps.size()) throw Unreadable();
  // Without "end" the text was cut short, and steps or details may be lacking even if every line
  // present reads well.
  if (!ended) throw Unreadable();
  return j;
}

}  // namespace

std::string formatJournal(const Journal& journal) {
  std::string out(kFirstLine);
  out += '\n';
  line(out, {"note", journal.note});
  for (const Step& s : journal.steps) formatStep(out, s);
  // "undoing" follows "end" so that markUndoing can add it by appending, without rewriting the
  // steps.
  out += "end\n";
  if (journal.undoing) out += "undoing\n";
  return out;
}

// The readers throw Unreadable without knowing which file they read; here it becomes an error that
// names the file.
Journal parseJournal(const std::string& text, const std::string& file) {
  try {
    return readJournal(text);
  } catch (const Unreadable&) {
    throw RuntimeError(kReadError, "cannot finish the commit that", file,
                       "describes: it is no journal of this program; look at it, then remove it");
  }
}

// The text goes into a fresh pending file beside the journal, which then takes the journal's name,
// so a stop while writing leaves no partial journal under that name.
void writeJournal(FileSystem& fs, const std::string& file, const Journal& journal) {
  PendingFile pending = PendingFile::fresh(fs, freshStemBeside(file, "TAVJNL"), ".$$$");
  pending.write(formatJournal(journal));
  pending.replace(file);
}

// Appends to a journal that ends in a full line, as formatJournal leaves it. The sync comes before
// the return, so the mark is written out before a caller goes on to put steps back. A second mark
// does no harm: the reader just sets undoing again.
void markUndoing(FileSystem& fs, const std::string& file) {
  std::unique_ptr<UpdateFile> journal = fs.openForUpdate(file);
  journal->writeAt(journal->size(), "undoing\n");
  journal->sync();
  journal->close();
}

}  // namespace tavimor::commit
