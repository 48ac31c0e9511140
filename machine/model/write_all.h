// Writing a whole buffer to a file descriptor, the one loop for it: a write
// cut short by a signal, or one that took only part of the bytes, goes on
// with the rest. It calls write(2) alone and keeps no state, so a signal
// handler may use it too.
#pragma once

#include <string_view>

namespace splane {

// 0 once every byte is written, else the error number of the failure (EIO
// for a write that took nothing).
int write_all(int fd, std::string_view bytes);

}  // namespace splane
