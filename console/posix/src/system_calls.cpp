#include "console/posix/system_calls.hpp"

#include <unistd.h>

namespace console::posix {

constinit SystemCalls system_calls{::read, ::write, ::poll, ::tcflush, ::tcsetattr};

}  // namespace console::posix
