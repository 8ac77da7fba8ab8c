// Time of reading a table's traffic from the disk: a husky node whose
// fidoconfig defines 3,000 linked areas, a third each in JAM bases, Squish
// bases and *.MSG folders of 40 messages, planned and read as the screen and
// the list command read them (the files in the disk's cache, as after a toss).
#include <benchmark/benchmark.h>

#include <map>

#include "arealist/modes.h"
#include "netmail/jam_base.h"
#include "netmail/squish_base.h"
#include "platform/posix_file_system.h"
#include "request/area_traffic.h"
#include "support/message_bytes.h"
#include "support/test_support.h"

namespace tavimor {
namespace {

// Builds a node on the real disk once, outside the timed loop, then measures planning and reading
// all its areas. Node makes one JAM and one Squish base in memory and writes copies of them for
// the areas, so setting up thousands of areas needs only 40 appends of each kind. Every area holds
// kMessages messages, which lets the benchmark check its total at the end and fail if some area
// was not read.
constexpr int kMessages = 40;

StoredMessage message(int i) {
  test::MessageFields f;
  // One digit varies in the day and one in the serial, which keeps both fields at their fixed
  // width: message 39 is dated 04 Mar and its serial ends in 9.
  f.dateTime = "0" + std::to_string(1 + i % 9) + " Mar 26  10:00:00";
  f.text =
      "\x01MSGID: 2:240/5 0000000" + std::to_string(i % 10) + "\rHello\r" + std::string(1, '\0');
  return parseStoredMessage(test::messageBytes(f)).value();
}

// The bytes of a base's files after change, by the extension of each file written.
void applyChange(std::map<std::string, std::string>& files, const BaseChange& change) {
  // The hidden writes go in before the reveal writes, the order in which the change lists them for
  // a reader's sake.
  for (const auto* writes : {&change.hidden, &change.reveal})
    for (const InPlaceWrite& w : *writes) {
      std::string& file = files[w.file.substr(w.file.rfind('.'))];
      // Grows the file with zero bytes first, as replace throws for an offset past the end.
      if (file.size() < w.offset + w.bytes.size()) file.resize(w.offset + w.bytes.size());
      file.replace(w.offset, w.bytes.size(), w.bytes);
    }
}

struct Node {
  test::TempDir dir;
  // Declared after dir and before session: each member is built from the one above it.
  PosixFileSystem files{dir.path()};
  Session session{files};

  Node(int areas) {
    JamFiles j = newJamBase(0);
    SquishFiles q = newSquishBase("b");
    std::map<std::string, std::string> jam{{".jhr", j.header}, {".jdt", j.text}, {".jdx", j.index}};
    std::map<std::string, std::string> squish{{".sqd", q.data}, {".sqi", q.index}};
    for (int i = 0; i < kMessages; ++i) {
      // An append is worked out from the bytes as they stand, so its change is applied before the
      // next message is added.
      applyChange(jam, appendToJam({jam[".jhr"], jam[".jdt"], jam[".jdx"]}, "b", message(i)));
      applyChange(squish, appendToSquish({squish[".sqd"], squish[".sqi"]}, "b", message(i)));
    }
    std::string config = "Address 2:240/5.7\nLink up\nAka 2:240/5\n", list;
    for (int i = 0; i < areas; ++i) {
      std::string tag = "AREA." + std::to_string(i), path = dir.path() + "/msg/" + tag;
      // The same i % 3 picks the kind in write below; the two must agree, or the configuration
      // would name a type the files do not have.
      const char* type = i % 3 == 0 ? "Jam" : i % 3 == 1 ? "Squish" : "Msg";
      config += "EchoArea " + tag + " " + path + " -b " + type + " -a 2:240/5.7 2:240/5\n";
      list += "*" + tag + " Area " + std::to_string(i) + "\r\n";
      write(i % 3, "msg/" + tag, jam, squish);
    }
    dir.write("config", config);
    dir.write("areas.lst", list);
    Settings& s = session.settings;
    s.FIDOCONFIG = "CONFIG";
    s.MSGBASE = "MSG";
    s.akaCount = 1;
    s.akas.assign(1, AkaSettings{});
    s.aka(1).ORIGADDR = "2:240/5.7";
    s.aka(1).AREAFIXLIST = "AREAS.LST";
    switchToAreaFixMode(session);
  }

  void write(int kind, const std::string& path, const std::map<std::string, std::string>& jam,
             const std::map<std::string, std::string>& squish) {
    if (kind < 2) {
      for (const auto& [extension, content] : kind == 0 ? jam : squish)
        dir.write(path + extension, content);
    } else {
      for (int m = 1; m <= kMessages; ++m)
        dir.write(path + "/" + std::to_string(m) + ".msg", test::messageBytes({}) + '\0');
    }
  }
};

// Argument: the areas.
void BM_ReadTraffic(benchmark::State& state) {
  Node node(static_cast<int>(state.range(0)));
  std::unique_ptr<PartReader> parts = hostPartReader(node.files);
  long messages = 0;
  for (auto _ : state) {
    // Planned anew in each iteration, since a plan keeps the figures it has read and a second pass
    // would find nothing left to do.
    TrafficPlan plan = planTraffic(node.session);
    while (plan.read() < plan.size()) readTraffic(*parts, plan);
    messages = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      std::optional<BaseFigure> figure = plan.at(i).figure;
      messages += figure ? figure->messages : 0;
    }
    benchmark::DoNotOptimize(messages);
  }
  // For 3,000 areas the sum must be 120,000; an area without a figure adds 0 and shows up here.
  if (messages != state.range(0) * kMessages) state.SkipWithError("the figures do not add up");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadTraffic)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavimor
