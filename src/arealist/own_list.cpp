#include "arealist/own_list.h"

#include <stdexcept>

namespace tavimor {

void applyOwnList(Session&) { throw std::logic_error("not built yet"); }

}  // namespace tavimor
