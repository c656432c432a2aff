// Zandrel Tessaly - GPL-3.0-or-later
// The main program.
#include "app/mainframe/programmain.h"

int main(int argc, char** argv) { return mainframe::RunProgram(argc, argv); }
