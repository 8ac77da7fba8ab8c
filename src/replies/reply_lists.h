// The lists a robot's reply gives: the areas of an area-list or linked-areas
// reply as a plain list, a list with the linked areas a reply names marked,
// and a list with withdrawn orders unmarked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "replies/waiting_replies.h"

namespace tavimor {

/// The plain list (marker, name, description a line, '*' for linked areas)
/// that an area-list or linked-areas reply gives, in the reply's code page.
std::string listOfReply(const WaitingReply& reply);
/// The same list as taken over for aka: in the AKA's code page where that
/// holds every character of it, else in the reply's, which the list's first
/// line then names (listPageLine), so that no character is lost.
std::string listTakenOver(const WaitingReply& reply, const AkaSettings& aka);

/// What marking the linked areas of a reply in a list did.
struct LinkedMarks {
  std::string list;                    // the list's new content
  std::size_t linked = 0;              // areas of the list the reply names, now marked '*'
  std::size_t unlinked = 0;            // areas of the list that lost their '*'
  std::vector<std::string> notInList;  // areas the reply names that the list does not have
};

/// list (a list's content) with the areas a linked-areas reply names marked
/// '*' and the others without it (not when the reply is a part of a split
/// one, which names only some); tags are compared case-blind, and the list
/// keeps its areas.
LinkedMarks markLinked(const std::string& list, const WaitingReply& reply);

/// list (a list's content, of file areas with fileScan) with the '*' of tags taken off.
std::string withoutStars(const std::string& list, bool fileScan,
                         const std::vector<std::string>& tags);

}  // namespace tavimor
