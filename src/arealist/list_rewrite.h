// Writes the uplink area list of the current AKA and mode anew from the marks.
#pragma once

#include "arealist/session.h"

namespace tavimor {

/// Rewrites the list (ordered and subscribed areas with '*'), keeping the
/// list as it was before its first rewrite under the backup name; strips the
/// trailing blanks of the area entries' names and descriptions in the table.
void rewriteUplinkList(Session& session);

}  // namespace tavimor
