// Lists made from robot replies.
#include "replies/reply_lists.h"

#include <set>

#include "arealist/list_code_page.h"
#include "arealist/list_rewrite.h"
#include "arealist/uplink_list.h"
#include "netmail/reply_markers.h"
#include "platform/text.h"

namespace tavimor {

namespace {

bool containsTag(const std::vector<std::string>& tags, std::string_view tag) {
  for (const std::string& t : tags)
    if (equalsIgnoreCase(t, tag)) return true;
  return false;
}

// The areas of an area-list or linked-areas reply, as the robot marked them;
// the markers between the parts of a split answer are none.
std::vector<Entry> areasOfReply(const WaitingReply& reply) {
  std::string content;
  for (const std::string& line : reply.reply.answerLines)
    if (!saysContinuedInNext(line) && !saysContinuedFromPrevious(line))
      content.append(line).append("\r");
  return readUplinkAreas(content, reply.fileScan);
}

// True when page holds every character of text, written in from.
bool holds(CodePage page, std::string_view text, CodePage from) {
  std::u32string characters = decodeText(text, from);
  return decodeText(encodeText(characters, page), page) == characters;
}

std::string listIn(std::vector<Entry> areas, const WaitingReply& reply, CodePage page,
                   std::string_view head) {
  for (Entry& e : areas) {
    if (reply.reply.kind == ReplyKind::LinkedAreas) e.mark = "*";
    e.name = recodeText(e.name, reply.codePage, page);
    e.description = recodeText(e.description, reply.codePage, page);
  }
  return formatUplinkList(areas, head);
}

}  // namespace

std::string listOfReply(const WaitingReply& reply) {
  return listIn(areasOfReply(reply), reply, reply.codePage, "");
}

std::string listTakenOver(const WaitingReply& reply, const AkaSettings& aka) {
  std::vector<Entry> areas = areasOfReply(reply);
  CodePage page = codePageOf(aka);
  if (page == reply.codePage) return listIn(std::move(areas), reply, page, "");
  for (const Entry& e : areas)
    if (!holds(page, e.name, reply.codePage) || !holds(page, e.description, reply.codePage))
      return listIn(std::move(areas), reply, reply.codePage, listPageLine(reply.codePage));
  return listIn(std::move(areas), reply, page, "");
}

LinkedMarks markLinked(const std::string& list, const WaitingReply& reply) {
  LinkedMarks marks;
  std::vector<std::string> named;  // each tag once, as the robot wrote it
  std::set<std::string> namedUpper, found;
  for (const Entry& e : areasOfReply(reply))
    if (namedUpper.insert(upperAscii(e.name)).second) named.push_back(e.name);
  // A part of a split reply leaves out what the other parts name.
  bool wholeReply = !reply.reply.continuedInNext && !reply.reply.continuedFromPrevious;
  std::vector<Entry> areas = readUplinkAreas(list, reply.fileScan);
  for (Entry& e : areas) {
    std::string tag = upperAscii(e.name);
    if (namedUpper.count(tag)) {
      e.mark = "*";
      found.insert(tag);
    } else if (e.mark == "*" && wholeReply) {
      e.mark = " ";
      ++marks.unlinked;
    }
  }
  marks.linked = found.size();
  for (const std::string& tag : named)
    if (!found.count(upperAscii(tag))) marks.notInList.push_back(tag);
  marks.list = formatUplinkList(areas, pageLineOf(list));
  return marks;
}

std::string withoutStars(const std::string& list, bool fileScan,
                         const std::vector<std::string>& tags) {
  std::vector<Entry> areas = readUplinkAreas(list, fileScan);
  for (Entry& e : areas)
    if (e.mark == "*" && containsTag(tags, e.name)) e.mark = " ";
  return formatUplinkList(areas, pageLineOf(list));
}

}  // namespace tavimor
