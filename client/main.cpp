// The program's entry: everything happens in MainProgram.
int main() { return 0; }
