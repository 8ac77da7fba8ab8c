// Fuzz target: the request record reader. The entries read are written and
// read again unchanged; an entry appended to any record reads back after
// the entries that were there, and the highest serial never goes down.
#include "request/request_record.h"

#include "fuzz_target.h"
#include "support/memory_file_system.h"
#include "support/oracles.h"

namespace {

using tavimor::RecordedRequest;

// Both the round trip and the append check rely on this comparison, so a field missing here could
// change without either noticing.
bool same(const RecordedRequest& a, const RecordedRequest& b) {
  return a.when == b.when && a.aka == b.aka && a.origAddr == b.origAddr &&
         a.fileScanMode == b.fileScanMode && a.robot == b.robot && a.uplink == b.uplink &&
         a.message == b.message && a.msgid == b.msgid && a.sent == b.sent && a.defined == b.defined;
}

// Called once to append and again to compare, so it must return the same values each time. The
// msgid ends in ffffffff, the largest 32-bit serial, which no serial in the input can exceed.
RecordedRequest anEntry() {
  RecordedRequest r;
  r.when = "2026-12-16 17:34:56";
  r.aka = 1;
  r.origAddr = "2:2400/100.5";
  r.robot = "AreaFix";
  r.uplink = "2:2400/100";
  r.message = "NETMAIL\\2.msg";
  r.msgid = "2:2400/100.5 ffffffff";
  r.sent = {"+FIDOTEST", "%QUERY"};
  r.defined = {"FIDOTEST"};
  return r;
}

}  // namespace

TAVIMOR_FUZZ_TARGET(request_record) {
  using namespace tavimor;
  std::vector<RecordedRequest> entries = parseRequestRecord(data);
  for (const RecordedRequest& entry : entries) {
    // Each entry is formatted alone, so exactly one must come back; the size test runs first and
    // keeps again[0] off an empty result.
    std::vector<RecordedRequest> again = parseRequestRecord(formatRecordEntry(entry));
    FUZZ_CHECK(again.size() == 1 && same(again[0], entry), fuzz::printable(entry.when));
  }
  std::uint32_t last = lastRecordedSerial(entries);
  test::MemoryFileSystem fs;
  // The raw input is stored, not the parsed entries written anew, so the append also meets
  // malformed text and a last line without an end.
  fs.write(kRequestRecord, std::string(data));
  appendToRequestRecord(fs, anEntry());
  std::vector<RecordedRequest> after = readRequestRecord(fs);
  FUZZ_CHECK(after.size() == entries.size() + 1, "the appended entry was not read back");
  FUZZ_CHECK(same(after.back(), anEntry()), "the appended entry reads differently");
  // Old entries keep their indexes because the new one comes last.
  for (std::size_t i = 0; i < entries.size(); ++i)
    FUZZ_CHECK(same(after[i], entries[i]), "an entry changed on appending");
  FUZZ_CHECK(lastRecordedSerial(after) == 0xffffffffu && last <= 0xffffffffu, "serial");
  FUZZ_CHECK(fs.files() == std::vector<std::string>{"tavimor.req"}, "a temporary file was left");
}
