// The bare process floor: an empty main, which links the C library alone.
// Beside the C++ floor it shows what the C++ runtime costs at start-up.
int main() { return 0; }
