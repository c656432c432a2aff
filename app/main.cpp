// Zandrel Tessaly - GPL-3.0-or-later
// The main program.
#include "app/program/program.h"

int main(int argc, char** argv) { return program::RunProgram(argc, argv); }
