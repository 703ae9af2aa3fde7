// The program's entry: everything happens in MainProgram, which ends the process itself.
#include "client/main_program.h"

int main() { MainProgram(); }
