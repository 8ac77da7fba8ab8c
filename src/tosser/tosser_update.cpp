// Chooses the tosser file to update: the Squish configuration or AREA.BBS.
#include "tosser/tosser_update.h"

#include "tosser/area_bbs.h"
#include "tosser/squish_config.h"

namespace tavimor {

void updateTosserConfig(Session& session) {
  if (!session.settings.SQUISHPATH.empty())
    updateSquishConfig(session);
  else if (!session.settings.AREABBS.empty())
    updateAreaBbs(session);
}

}  // namespace tavimor
