// The process floor: a C++ program that starts, flushes its standard output
// and ends, built like the suite. Touching std::cout keeps the C++ runtime
// linked, which the linker would otherwise drop from an empty main, so the
// floor loads what every program of the suite loads before its first
// prompt: the dynamic loader, libstdc++, libm and the stream objects.
#include <iostream>

int main() {
  std::cout.flush();
  return 0;
}
