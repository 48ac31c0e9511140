/*
 * Works byte by byte, so "a/b.c" gives "a_b_c" and a two-byte UTF-8 letter gives two underscores.
 */
#include "machine/file_stem.h"

namespace splane {

std::string snapshot_file_stem(std::string_view program) {
  std::string stem;
  for (const char c : program) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    stem.push_back(plain ? c : '_');
  }
  return stem.empty() ? "screen" : stem;
}

}  // namespace splane
