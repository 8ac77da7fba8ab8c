// Writing and reading the request record.
#include "request/request_record.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/probes.h"
#include "platform/text_file.h"

namespace tavimor {

namespace {

void appendLine(std::string& out, std::string_view keyword, std::string_view value) {
  // An empty value still leaves the blank after the keyword, and parseRequestRecord reads such a
  // line back as an empty value.
  out.append(keyword).append(" ").append(value).append("\r\n");
}

// Sets the field of entry that a "keyword value" line names.
void readField(RecordedRequest& entry, std::string_view keyword, std::string_view value) {
  if (keyword == "aka") {
    // The value "1 2:2400/100.5" splits at index 1 into AKA 1 and the address. Without a blank the
    // whole value is taken as the number and the address is empty; a number that cannot be read
    // gives 0.
    std::size_t blank = value.find(' ');
    entry.aka = static_cast<int>(readUnsignedDecimal(value.substr(0, blank), 2).value_or(0));
    entry.origAddr = blank == std::string_view::npos ? "" : std::string(value.substr(blank + 1));
  } else if (keyword == "mode") {
    entry.fileScanMode = value == "FileScan";
  } else if (keyword == "robot") {
    entry.robot = value;
  } else if (keyword == "uplink") {
    entry.uplink = value;
  } else if (keyword == "message") {
    entry.message = value;
  } else if (keyword == "msgid") {
    entry.msgid = value;
  } else if (keyword == "sent") {
    // sent, defined and answered may repeat and collect in file order, while for the other
    // keywords a later line replaces an earlier one.
    entry.sent.emplace_back(value);
  } else if (keyword == "defined") {
    entry.defined.emplace_back(value);
  } else if (keyword == "answered") {
    entry.answered.emplace_back(value);
  }
}

// Shared by recordChange and recordPlace, so that the place reported for a pending file matches
// the names the change uses.
PendingNames pendingNames() { return PendingNames::fresh("TAVREQ", ".$$$"); }

}  // namespace

std::string formatRecordEntry(const RecordedRequest& r) {
  std::string out;
  appendLine(out, "request", r.when);
  appendLine(out, "aka", std::to_string(r.aka) + " " + r.origAddr);
  appendLine(out, "mode", r.fileScanMode ? "FileScan" : "AreaFix");
  appendLine(out, "robot", r.robot);
  appendLine(out, "uplink", r.uplink);
  appendLine(out, "message", r.message);
  appendLine(out, "msgid", r.msgid);
  for (const std::string& line : r.sent) appendLine(out, "sent", line);
  for (const std::string& area : r.defined) appendLine(out, "defined", area);
  for (const std::string& answer : r.answered) appendLine(out, "answered", answer);
  // The closing empty line separates entries, and withAnswerNoted looks for it to place a note.
  return out + "\r\n";
}

std::vector<RecordedRequest> parseRequestRecord(std::string_view content) {
  std::vector<RecordedRequest> entries;
  for (const std::string& line : splitLines(content, std::string::npos)) {
    std::size_t blank = line.find(' ');
    // Only the first blank splits the line, so "msgid 2:2400/100.5 6a1b2c3d" keeps the blank
    // inside its value. A line without a blank is all keyword, with an empty value.
    std::string_view keyword = std::string_view(line).substr(0, blank);
    std::string_view value =
        blank == std::string::npos ? std::string_view() : std::string_view(line).substr(blank + 1);
    if (keyword == "request") {
      entries.push_back(RecordedRequest{});
      entries.back().when = value;
    } else if (!entries.empty()) {
      // An empty line has no known keyword and changes nothing, so here an entry runs on until the
      // next "request" line, unlike in withAnswerNoted.
      readField(entries.back(), keyword, value);
    }
  }
  return entries;
}

std::string requestRecordOf(const Settings& settings) { return ownFile(settings, "tavimor.req"); }

std::vector<RecordedRequest> readRequestRecord(FileSystem& fs, const std::string& file) {
  if (!fileExists(fs, file)) return {};
  return parseRequestRecord(fs.readFile(file));
}

std::string readRecordContent(FileSystem& fs, const std::string& file) {
  return fileExists(fs, file) ? fs.readFile(file) : "";
}

std::string withRecordEntry(const std::string& record, const RecordedRequest& request) {
  // A Ctrl+Z ends the text for the reader; what follows it stays.
  std::size_t end = std::min(record.find('\x1a'), record.size());
  std::string text = record.substr(0, end);
  // A hand-edited "sent +A" without a line end gets one, or the new "request" would run on in that
  // line. A bare CR counts as a line end, and an empty record gets no leading empty line.
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
  return text + formatRecordEntry(request) + record.substr(end);
}

// The entry ends before the next one or at an empty line; the note goes
// last into it, every other byte of the record stays.
std::string withAnswerNoted(const std::string& record, const std::string& msgid,
                            const std::string& answer) {
  std::size_t end = std::min(record.find('\x1a'), record.size());
  std::size_t at = std::string::npos;
  bool found = false;
  for (std::size_t pos = 0; pos < end;) {
    std::size_t stop = std::min(record.find_first_of("\r\n", pos), end);
    std::string_view line = std::string_view(record).substr(pos, stop - pos);
    // Tested before the msgid comparison, so the note goes in front of the line that ends the
    // matched entry. Should two entries share a msgid, the first one gets the note.
    if (found && (line.empty() || line.starts_with("request "))) {
      at = pos;
      break;
    }
    if (line.starts_with("request ")) found = false;
    // The whole line must be equal, so a msgid that merely begins with the one sought does not
    // match.
    if (line == "msgid " + msgid) found = true;
    // Steps over CR LF as one line end, and over a lone CR or LF as one byte; counting CR LF as
    // two would show an empty line after every line and end the entry too early.
    pos = stop + (record.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
  }
  if (!found && at == std::string::npos) return record;
  std::string note = "answered " + answer + "\r\n";
  if (at == std::string::npos) {
    at = end;
    // The matched entry runs to the end of the text. If its last line is unfinished, the note
    // brings a line end first: "sent +A" becomes "sent +A", then the answered line.
    if (at > 0 && record[at - 1] != '\n' && record[at - 1] != '\r') note = "\r\n" + note;
  }
  return record.substr(0, at) + note + record.substr(at);
}

FileChange recordChange(std::string content, const std::string& file) {
  return replaceFile(file, PiecedText(std::move(content)), pendingNames());
}

PendingPlace recordPlace(const std::string& file) { return {file, pendingNames()}; }

std::uint32_t lastRecordedSerial(const std::vector<RecordedRequest>& requests) {
  std::uint32_t last = 0;
  for (const RecordedRequest& r : requests) {
    std::string_view msgid = r.msgid;
    std::size_t blank = msgid.find_last_of(' ');
    if (blank == std::string_view::npos) continue;
    // For "2:2400/100.5 6a1b2c3d" the part after the last blank gives 0x6a1b2c3d. An unreadable
    // serial counts as 0, and taking the maximum keeps the result independent of the order of
    // entries.
    last = std::max(last, readUnsignedHex32(msgid.substr(blank + 1)).value_or(0));
  }
  return last;
}

}  // namespace tavimor
