// Rewriting the uplink area list from the marks, with a one-time backup: the
// list as it stood is kept under the backup name before the new content takes
// the list's name, both whole before they take their names.
#include "arealist/list_rewrite.h"

#include "arealist/uplink_list.h"
#include "platform/memory.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

std::string_view markerFor(std::string_view mark) {
  if (mark == "+" || mark == "*") return "*";
  if (mark == "-" || mark == " ") return "";
  return mark;  // '#' and '~' are the uplink's own status and stay
}

PendingNames pendingNames() { return PendingNames::fresh("TAVLST", ".$$$"); }

// The list's line of entry: marker, name, blank, description, CR LF.
void appendLine(std::string& out, std::string_view mark, std::string_view name,
                std::string_view description) {
  out += markerFor(mark);
  out += trimRightBlanks(name);
  out += ' ';
  out += trimRightBlanks(writtenDescription(description));
  out += "\r\n";
}

}  // namespace

std::string backupName(const std::string& listName) {
  if (listName.find('.') == std::string::npos) return listName + ".old";
  std::size_t keep = listName.size() >= 3 ? listName.size() - 3 : 0;
  return listName.substr(0, keep) + "old";
}

std::string formatUplinkList(const EntryTable& table, int firstAreaSlot, std::string_view head) {
  std::string out;
  // Sized first (a marker is never longer than its mark), so the text is laid out once.
  std::size_t size = head.size();
  for (int i = firstAreaSlot; i <= table.entryCount(); ++i) {
    EntryView entry = table.at(i);
    size += entry.mark.size() + entry.name.size() + entry.description.size() + 3;
  }
  reserveLarge(out, size);
  out += head;
  for (int i = firstAreaSlot; i <= table.entryCount(); ++i) {
    EntryView entry = table.at(i);
    appendLine(out, entry.mark, entry.name, entry.description);
  }
  return out;
}

std::string formatUplinkList(std::span<const Entry> areas, std::string_view head) {
  std::string out(head);
  for (const Entry& entry : areas) appendLine(out, entry.mark, entry.name, entry.description);
  return out;
}

std::string backupName(const std::string& listName, const Settings& settings) {
  std::string usual = backupName(listName);
  for (const AkaSettings& aka : settings.akas) {
    for (const std::string* other : {&aka.AREAFIXLIST, &aka.FILESCANLIST}) {
      if (!other->empty() && !equalsIgnoreCase(*other, listName) &&
          equalsIgnoreCase(backupName(*other), usual))
        return listName + ".old";
    }
  }
  return usual;
}

FileChange uplinkListChange(const std::string& list, const std::string& backup,
                            std::shared_ptr<const std::string> content,
                            std::shared_ptr<const std::string> oldContent) {
  if (equalsIgnoreCase(backup, list)) {
    throw RuntimeError(kAccessDenied, "cannot rewrite", list,
                       "its backup name would be the list's own name");
  }
  return replaceKeepingBackup(list, PiecedText::whole(std::move(content)), pendingNames(), backup,
                              std::move(oldContent));
}

FileChange newListChange(const std::string& list, std::shared_ptr<const std::string> content) {
  return replaceFile(list, PiecedText::whole(std::move(content)), pendingNames());
}

PendingPlace uplinkListPlace(const std::string& list) { return {list, pendingNames()}; }

}  // namespace tavimor
