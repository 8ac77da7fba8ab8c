// Fuzz target: the Squish base. Input: the .sqd bytes, a "====" line, the .sqi
// bytes. Any files give messages or DamagedBase. A base read takes a message
// appended: after each write of the append, and after the first half of it,
// the base reads its old messages unchanged and the new one whole or not at
// all, or (between the writes that reveal it, which a journal finishes) is
// refused; marking a message received changes its mark and nothing else read.
#include "netmail/squish_base.h"

#include "fuzz_target.h"

namespace {

using namespace tavimor;

std::string describe(const BaseMessage& b) {
  const StoredMessage& m = b.message;
  return std::to_string(b.number) + "|" + m.fromUserName + "|" + m.toUserName + "|" + m.subject +
         "|" + m.dateTime + "|" + std::to_string(m.attribute) + "|" + formatNetAddress(m.from) +
         "|" + formatNetAddress(m.to) + "|" + m.text;
}

std::vector<std::string> describeAll(const std::vector<BaseMessage>& messages) {
  std::vector<std::string> all;
  for (const BaseMessage& m : messages) all.push_back(describe(m));
  return all;
}

void apply(SquishFiles& files, const InPlaceWrite& write, std::size_t keep) {
  std::string& file = write.file.ends_with(".sqd") ? files.data : files.index;
  std::string bytes = write.bytes.substr(0, keep);
  if (file.size() < write.offset + bytes.size()) file.resize(write.offset + bytes.size());
  file.replace(write.offset, bytes.size(), bytes);
}

StoredMessage request() {
  StoredMessage m;
  m.fromUserName = "Ivan Petrov";
  m.toUserName = "AreaFix";
  m.subject = "AfPass";
  m.dateTime = "19 Dec 26  10:11:12";
  m.attribute = 0x0181;
  m.kludgeLines = {"INTL 2:5020/100 2:5020/200", "MSGID: 2:5020/200 6b24c600"};
  m.bodyLines = {"+N5020.TECH", "---"};
  m.from = {2, 5020, 200, 0};
  m.to = {2, 5020, 100, 0};
  return m;
}

/// Reads files after a write cut to keep bytes: old, or old and the new
/// message; refused only once the reveal writes have begun.
void checkCut(const SquishFiles& files, const std::vector<std::string>& old,
              const std::vector<std::string>& whole, bool revealing) {
  std::vector<std::string> read;
  try {
    read = describeAll(readSquishBase(files));
  } catch (const DamagedBase& e) {
    FUZZ_CHECK(revealing, std::string("a hidden write damaged the base: ") + e.what());
    return;
  }
  FUZZ_CHECK(read == old || read == whole, "a cut append changed what the base reads");
}

void checkAppend(const SquishFiles& files, const std::vector<BaseMessage>& messages) {
  BaseChange change;
  try {
    change = appendToSquish(files, "b", request());
  } catch (const DamagedBase&) {
    return;  // the base has no room or message id left
  }
  std::vector<std::string> old = describeAll(messages);
  SquishFiles probe = files;
  for (const InPlaceWrite& w : change.hidden) apply(probe, w, std::string::npos);
  for (const InPlaceWrite& w : change.reveal) apply(probe, w, std::string::npos);
  std::vector<BaseMessage> appended = readSquishBase(probe);
  FUZZ_CHECK(!appended.empty() && appended.back().number == change.number, "new message missing");
  std::vector<std::string> whole = old;
  whole.push_back(describe(appended.back()));

  SquishFiles state = files;
  for (const std::vector<InPlaceWrite>* writes : {&change.hidden, &change.reveal})
    for (const InPlaceWrite& w : *writes) {
      bool revealing = writes == &change.reveal;
      SquishFiles cut = state;
      apply(cut, w, w.bytes.size() / 2);
      checkCut(cut, old, whole, revealing);
      apply(state, w, std::string::npos);
      checkCut(state, old, whole, revealing);
    }
  FUZZ_CHECK(describeAll(readSquishBase(state)) == whole, "the append did not read back");
}

void checkMark(const SquishFiles& files, const std::vector<BaseMessage>& messages) {
  if (messages.empty()) return;
  long number = messages.front().number;
  SquishFiles marked = files;
  for (const InPlaceWrite& w : markSquishReceived(files, "b", number).reveal)
    apply(marked, w, std::string::npos);
  std::vector<BaseMessage> read = readSquishBase(marked);
  FUZZ_CHECK(read.size() == messages.size(), "marking changed the messages read");
  FUZZ_CHECK(isReceived(read.front().message), "the mark did not read back");
  read.front().message.attribute = messages.front().message.attribute;
  FUZZ_CHECK(describeAll(read) == describeAll(messages), "marking changed more than the mark");
}

}  // namespace

TAVIMOR_FUZZ_TARGET(squish_base) {
  std::vector<std::string_view> parts = fuzz::splitParts(data, 2);
  SquishFiles files{std::string(parts[0]), std::string(parts[1])};
  std::vector<BaseMessage> messages;
  try {
    messages = readSquishBase(files);
  } catch (const DamagedBase& e) {
    FUZZ_CHECK(e.what()[0] != '\0', "no reason given");
    return;
  }
  for (std::size_t i = 1; i < messages.size(); ++i)
    FUZZ_CHECK(messages[i - 1].number < messages[i].number, "numbers out of order");
  for (const BaseMessage& m : messages)
    FUZZ_CHECK(m.message.text.size() <= kMaxMessageTextBytes, "text over the cap");
  checkMark(files, messages);
  checkAppend(files, messages);
}
