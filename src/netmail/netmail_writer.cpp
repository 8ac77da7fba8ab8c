#include "netmail/netmail_writer.h"

#include <stdexcept>

namespace tavimor {

std::string writeRequestNetmail(Session&, Clock&, std::uint32_t&) {
  throw std::logic_error("not built yet");
}

}  // namespace tavimor
