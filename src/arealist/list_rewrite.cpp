#include "arealist/list_rewrite.h"

#include <stdexcept>

namespace tavimor {

void rewriteUplinkList(Session&) { throw std::logic_error("not built yet"); }

}  // namespace tavimor
