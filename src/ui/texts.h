// The screen texts of one language, kept together as data: what the key bar
// and the help window say of the keys, the AKA line's labels, the questions
// and the keys that answer them, the search field, the notices. Another
// language is one more table.
//
// The texts are 8-bit, a byte a column, in the table's code page: code page
// 437 for German and English, 866 for Russian (the console is told which,
// and the box-drawing bytes are the same in both).
#pragma once

#include <span>
#include <string_view>

#include "platform/code_pages.h"

namespace tavimor {

/// A key's line in the help window: the key's name and what it does; indent:
/// how many columns past its half's text column this language starts it.
struct HelpLine {
  const char* key = nullptr;
  const char* does = nullptr;
  int indent = 0;
};

/// A key's item on the key bar: its names (a '/' between two, "INS/+") and
/// what it does.
struct BarItem {
  const char* keys = nullptr;
  const char* does = nullptr;
};

/// What the help window and the key bar say of a key; a part without texts
/// is not shown.
struct KeyText {
  HelpLine line = {};
  BarItem bar = {};
};

/// The texts of the key table's keys (ui/main_loop.cpp), by what they do.
struct KeyTexts {
  KeyText help;      // F1
  KeyText order;     // Ins, +
  KeyText cancel;    // Del, -
  KeyText undo;      // Space
  KeyText fileScan;  // F
  KeyText areaFix;   // A
  KeyText preview;   // P
  KeyText nextAka;   // Ctrl+A
  KeyText search;    // S
  KeyText netmail;   // F10
  KeyText quit;      // ESC
  KeyText replies;   // R
  KeyText traffic;   // T
  KeyText suspend;   // Ctrl+Z
};

/// What the traffic column says of an area, and the help's line of the
/// colour of silent areas.
struct TrafficTexts {
  const char* messages[2];  // %s: how many; one message, more
  const char* files[2];     // the same of a file area's files
  const char* last;         // after the count; %s: the day the newest was written
  char thousands;           // between the groups of three digits of a count
  const char* empty;
  const char* passthrough;
  const char* notDefined;  // a linked area the tosser's configuration does not define
  const char* unread;      // a kind of base the program does not read
  // Why a base gives no figure, by FigureProblem: no base, not a file,
  // unreadable, damaged, too many files, no message (%s: the file).
  const char* problems[6];
  const char* waiting;       // %s: the day it was ordered
  const char* legendSample;  // a word in the colour of silent areas
  const char* legend;        // what the colour says; %d: SILENTDAYS, %d: WAITDAYS
};

/// Where a language's help window has its right half and its last line.
struct HelpColumns {
  int rightKeys;   // the right half's keys
  int rightTexts;  // what they do
  int footer;      // the last line
};

/// A letter of the language's keyboard layout on the key of a Latin command
/// letter (Russian: the key of F gives U+0430), so that the letter keys work
/// in that layout too.
struct LayoutLetter {
  char32_t letter;
  char latin;  // the command letter, lower case
};

struct ScreenTexts {
  CodePage page;                   // of every text below
  KeyTexts keys;                   // on the key bar (the last row) and in the help window
  HelpColumns helpColumns;         // the help window's
  const char* helpFooter;          // the help window's last line: any key closes it
  const char* akaLabel;            // row 2, before the own address
  const char* destLabel;           // row 2, before the uplink's address
  const char* confirmNetmail;      // F10
  const char* confirmDiscard;      // ESC with changes pending
  const char* confirmAkaSwitch;    // Ctrl+A with changes pending
  char32_t yes, no;                // the answers, upper case
  char32_t yesToo = 0, noToo = 0;  // keys that answer the same (0: none)
  const char* searchPrompt;        // row 23, column 8
  const char* searchNotFound;      // after a search text no name holds
  std::span<const LayoutLetter> layoutLetters = {};  // none: the Latin letters only
  // Notices after a request: areas the tosser configuration did not take, and
  // why (by SkipReason), and a tosser that held its lock all the while.
  const char* alreadyDefined;
  const char* notEntered;
  const char* skipReasons[4];  // unsafe tag, unsafe path, unknown uplink, unknown AKA
  const char* tosserBusy;      // %s: the lock file
  // A request refused before it touched a file: another request running on
  // the node, or the uplink list changed on disk since it was read.
  const char* anotherRequest;
  const char* listChanged;     // %s: the list
  const char* noRequestLock;   // %s: the lock file, which cannot be made
  const char* nothingToSend;   // F10 with no entry marked
  const char* listUnreadable;  // %s: the list a mode or AKA switch cannot read
  // Row 24 after a request: %s the netmail, then the lines sent, the areas
  // the tosser got and lost; of a netmail of one line, and of more.
  const char* requestWrittenOne;
  const char* requestWritten;
  // A request waiting for a lock: %s the lock file, %d the seconds left.
  const char* waitingForTosser;
  const char* waitingForRequest;
  // The robot's replies: the line on row 24, the window, what each reply is,
  // the outcome of a request by group, and the questions.
  const char* repliesWaiting;   // %d: how many
  const char* repliesTooLarge;  // %s: the replies' names; they are not read
  const char* repliesTitle;
  const char* repliesHint;
  const char* replyKinds[5];  // area list, linked, unlinked, outcome, refusal
  const char* takeListQuestion;
  const char* noListFile;
  const char* outcomeTitle;
  const char* outcomeHint;
  const char* outcomeGroups[6];  // done, no change, refused, failed, forwarded, unknown
  const char* noAnswer;
  const char* noRequestOnRecord;
  const char* withdrawQuestion;
  const char* notAnswered;  // the group of areas a reply does not mention
  // Taking a linked-areas reply over: the question, what it did, and a list
  // file that is not there.
  const char* markLinkedQuestion;
  const char* linkedMarked;  // %d: areas marked linked, %d: areas no longer marked
  const char* notInList;     // %d: named areas the list lacks; their names follow
  const char* listMissing;   // %s: the list
  // A split answer not all of whose parts are here: after its kind in the
  // window, and the question (%s: the parts missing).
  const char* partialReply;
  const char* partsMissingQuestion;
  // A reply that answers no request of the record: %s its sender.
  const char* foreignReplyQuestion;
  // After the first request of a run where CrashMail II keeps netmail in a JAM base.
  const char* crashmailJamNetmail;
  // After a FileScan request: the tosser carries no file areas.
  const char* noFileAreas;
  // The preview of a request: its title, the netmail's heading (%s the
  // message, %s the robot, %s its address), the tosser's (%s the file), the
  // heading of the files that change.
  const char* previewTitle;
  const char* previewNetmail;
  const char* previewTosser;
  const char* previewFiles;
  // A change that a run stopped while its files took their new content,
  // finished or put back by this one: %s the files.
  const char* stoppedFinished;
  const char* stoppedUndone;
  // Row 23's label of each mode.
  const char* areaFixMode;
  const char* fileScanMode;
  // In place of the screen on a terminal below 80x25: %s its size (60x20).
  const char* tooSmall;
  TrafficTexts traffic;
};

/// The texts of a LANGUAGE setting: "EN" English, "RU" Russian, anything
/// else German.
const ScreenTexts& screenTexts(std::string_view language);
/// True when language names a table: "", "DE", "EN", "RU" ("" counts as German).
bool knownLanguage(std::string_view language);

}  // namespace tavimor
