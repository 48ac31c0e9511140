// How the process ends when something no one expected stops it: an
// exception no handler catches (std::terminate, on any thread) or SIGABRT
// (abort, a failed check in a library, a kill from outside). The terminal,
// where the program holds one, is given back first by the bytes prepared
// for the ending signals; then one line naming the program goes to standard
// error, and the process exits with 128 + SIGABRT, the status of an abort.
// Nothing of the program runs after it: no destructor, no flush, so a
// failure that came from a lack of memory cannot strike again on the way out.
#pragma once

#include <string_view>

namespace splane {

// 128 + SIGABRT.
inline constexpr int kAbnormalEndStatus = 134;

// Takes the end described above for the rest of the process; `program`
// names it in the line ("timeresp: stopped by an unexpected error:
// std::bad_alloc").
void end_abnormally_as(std::string_view program);

}  // namespace splane
