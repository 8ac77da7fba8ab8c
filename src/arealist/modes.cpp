#include "arealist/modes.h"

#include <stdexcept>

namespace tavimor {

// Placeholder until the area list arrives.
void switchToAreaFixMode(Session&) { throw std::logic_error("not built yet"); }
void switchToFileScanMode(Session&) { throw std::logic_error("not built yet"); }
void switchToNextAka(Session&) { throw std::logic_error("not built yet"); }

}  // namespace tavimor
