// Rewriting the uplink area list from the marks, with a one-time backup. No
// step ever leaves the list missing or half written under its name: both the
// backup and the new list are pending files until they are whole.
#include "arealist/list_rewrite.h"

#include "arealist/uplink_list.h"
#include "platform/memory.h"
#include "platform/pending_file.h"
#include "platform/probes.h"
#include "platform/runtime_error.h"
#include "platform/text.h"

namespace tavimor {

namespace {

std::string_view markerFor(const std::string& mark) {
  if (mark == "+" || mark == "*") return "*";
  if (mark == "-" || mark == " ") return "";
  return mark;  // '#' and '~' are the uplink's own status and stay
}

// The directory part of a DOS name, separator (or drive colon) included.
std::string directoryOf(const std::string& name) {
  std::size_t end = name.find_last_of("\\/");
  if (end == std::string::npos && name.size() >= 2 && name[1] == ':') end = 1;
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

// A fresh pending file beside target, written with the permissions of permsFrom.
PendingFile writeBeside(FileSystem& fs, const std::string& target, const std::string& content,
                        const std::string& permsFrom) {
  PendingFile file = PendingFile::fresh(fs, directoryOf(target) + "TAVLST", ".$$$");
  file.write(content, permsFrom);
  return file;
}

// The first rewrite keeps the list as it is under the backup name: as a
// second name of the same file where the file system has hard links (the
// rewrite then gives the list's name to a new file), else as a copy, which
// takes that name only once it is complete. Neither replaces anything.
void keepBackup(FileSystem& fs, const std::string& list, const std::string& backup,
                const std::string* onDisk) {
  if (fs.linkNoReplace(list, backup)) return;
  PendingFile copy = writeBeside(fs, backup, onDisk ? *onDisk : fs.readFile(list), list);
  if (!copy.moveTo(backup)) {
    throw RuntimeError(kAccessDenied, "cannot create backup", backup,
                       "a file of that name exists but cannot be read");
  }
}

}  // namespace

std::string backupName(const std::string& listName) {
  if (listName.find('.') == std::string::npos) return listName + ".old";
  std::size_t keep = listName.size() >= 3 ? listName.size() - 3 : 0;
  return listName.substr(0, keep) + "old";
}

std::string formatUplinkList(const EntryTable& table, int firstAreaSlot) {
  std::string out;
  // Sized first (a marker is never longer than its mark), so the text is laid out once.
  std::size_t size = 0;
  for (int i = firstAreaSlot; i <= table.entryCount(); ++i)
    size += table.at(i).mark.size() + table.at(i).name.size() + table.at(i).description.size() + 3;
  reserveLarge(out, size);
  for (int i = firstAreaSlot; i <= table.entryCount(); ++i) {
    const Entry& entry = table.at(i);
    out += markerFor(entry.mark);
    out += trimRightBlanks(entry.name);
    out += ' ';
    out += trimRightBlanks(entry.description);
    out += "\r\n";
  }
  return out;
}

PendingFile writeBesideList(FileSystem& fs, const std::string& list, const std::string& content) {
  return writeBeside(fs, list, content, list);
}

void replaceUplinkList(FileSystem& fs, const std::string& list,
                       const std::function<PendingFile()>& written, const std::string* onDisk) {
  const std::string backup = backupName(list);
  if (equalsIgnoreCase(backup, list)) {
    throw RuntimeError(kAccessDenied, "cannot rewrite", list,
                       "its backup name would be the list's own name");
  }
  if (!fileExists(fs, backup)) keepBackup(fs, list, backup, onDisk);
  written().replace(list);
}

void replaceUplinkList(FileSystem& fs, const std::string& list, const std::string& content,
                       const std::string* onDisk) {
  replaceUplinkList(
      fs, list, [&] { return writeBesideList(fs, list, content); }, onDisk);
}

std::string rewriteUplinkList(const Session& session) {
  const std::string& list = uplinkListName(session);
  replaceUplinkList(session.fs, list, formatUplinkList(session.table, session.firstAreaSlot()));
  return list;
}

}  // namespace tavimor
