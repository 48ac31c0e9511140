// The process floor: a C++ program that starts, flushes its standard output
// and ends, built like the suite. Touching std::cout keeps the C++ runtime
// linked, which the linker would otherwise drop from an empty main, so the
// floor loads what every program of the suite loads before its first
// prompt: the dynamic loader, the C library and libm (linked in even though
// the floor calls nothing of it), and the C++ runtime with its stream
// objects, linked into the program as the suite's are.
#include <iostream>

int main() {
  std::cout.flush();
  return 0;
}
