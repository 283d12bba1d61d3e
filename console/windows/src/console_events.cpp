/*
 * Gives the program compiled code for one template instance.
 */
#include "console/windows/console_events.hpp"

namespace console::windows {

// This explicit instantiation may be defined only once per program.
template class BasicRunEvents<std::mutex>;

}  // namespace console::windows
