#include "HandOff.h"

namespace sys {

std::atomic<unsigned> HandOff::s_edge{0};

} // namespace sys
