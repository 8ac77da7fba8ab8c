#include "tosser/tosser_update.h"

#include <stdexcept>

namespace tavimor {

void updateTosserConfig(Session&) { throw std::logic_error("not built yet"); }

}  // namespace tavimor
