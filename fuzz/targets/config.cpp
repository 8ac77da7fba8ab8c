// Fuzz target: tavimor.cfg with its checks, then what a usable configuration
// leads to: the first table read from the lists it names and a request for
// the first area. The files it may name exist on an in-memory disk. Every
// message of a failed check is one clear line; a configuration that passes
// has its AKAs, and a request's netmail holds its lines and its tear line
// before the byte 0 that ends the text.
#include "arealist/modes.h"
#include "config/config_reader.h"
#include "fuzz_target.h"
#include "list_checks.h"
#include "platform/runtime_error.h"
#include "request/request.h"
#include "support/fakes.h"
#include "support/memory_file_system.h"
#include "support/recording_progress.h"

namespace {

using namespace tavimor;

void layOutNode(test::MemoryFileSystem& fs) {
  fs.write("AREAS.LST", "FIDOTEST Test area\r\n*LOCAL.TALK Local talk\r\n");
  fs.write("FILES.LST", "NODEDIFF Nodelist differences\r\n");
  fs.write("MINE.LST", "LOCAL.TALK \r\n");
  fs.write("SQUISH.CFG", "EchoArea LOCAL.TALK C:\\SQUISH\\AR000001 -$ 2:240/5\r\n");
  fs.write("AREA.BBS", "Node ! Sysop\r\n$C:\\SQUISH\\AR000001 LOCAL.TALK 2:240/5\r\n");
  fs.write("FIDO.CFG", "Address 2:240/100.5\nLink Uplink\nAka 2:240/5\n");
  fs.write("CRASHMAIL.PREFS", "AKA 2:240/100.5\nNODE 2:240/5 \"\" \"\"\n");
  fs.mkdir("NETMAIL");
  fs.mkdir("MSGBASE");
  fs.makeSpecial("FIFO");
}

void checkSettings(const Settings& s) {
  FUZZ_CHECK(s.akaCount >= 1 && s.akaCount <= 50, std::to_string(s.akaCount));
  FUZZ_CHECK(s.akas.size() == static_cast<std::size_t>(s.akaCount), "AKA slots");
  FUZZ_CHECK(!s.aka(1).ORIGADDR.empty() && !s.aka(1).PASSWORD.empty(), "AKA 1 incomplete");
  for (const std::string* value : {&s.SYSOPNAME, &s.NETMAIL, &s.MSGBASE, &s.aka(1).ORIGADDR,
                                   &s.aka(1).DESTADDR, &s.aka(1).PASSWORD})
    FUZZ_CHECK(!fuzz::hasControlCharacter(*value), fuzz::printable(*value));
}

// The text of the netmail up to its byte 0 holds the request line and the tear line.
void checkNetmail(test::MemoryFileSystem& fs, const RequestResult& result) {
  std::string message = fs.read(result.record.message);
  std::string text = message.substr(std::min<std::size_t>(190, message.size()));
  text = text.substr(0, text.find('\0'));
  for (const std::string& line : result.record.sent)
    // The first line follows the MSGID kludge's CR LF, the others a CR.
    FUZZ_CHECK(text.find("\r" + line + "\r") != std::string::npos ||
                   text.find("\n" + line + "\r") != std::string::npos,
               fuzz::printable(line));
  FUZZ_CHECK(text.find("\r--- Tavimor") != std::string::npos, "no tear line");
}

void request(test::MemoryFileSystem& fs, Session& session) {
  if (session.table.entryCount() < session.firstAreaSlot()) return;
  session.table.setMark(session.firstAreaSlot(), '+');
  FakeClock clock;
  RecordingProgress progress;
  try {
    checkNetmail(fs, runRequest(session, clock, progress, AfterRequest::SameAka));
  } catch (const RuntimeError&) {
  } catch (const RequestRefused&) {
  }
}

}  // namespace

TAVIMOR_FUZZ_TARGET(config) {
  test::MemoryFileSystem fs;
  layOutNode(fs);
  fs.write("tavimor.cfg", std::string(data));
  Session session(fs);
  std::vector<std::string> messages = readConfiguration(fs, session.settings, kConfigFileName);
  for (const std::string& m : messages)
    FUZZ_CHECK(m.size() > 23 && m.compare(m.size() - 23, 23, "! Please reconfigure...") == 0,
               fuzz::printable(m));
  if (!messages.empty()) return;
  checkSettings(session.settings);
  try {
    static_cast<void>(loadFirstTable(session));
  } catch (const RuntimeError&) {
    return;
  }
  for (int i = session.firstAreaSlot(); i <= session.table.entryCount(); ++i)
    fuzz::checkEntry(session.table.at(i));
  request(fs, session);
}
