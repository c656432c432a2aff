// Zandrel Tessaly - GPL-3.0-or-later
// The CUPS backend of the virtual printer queue.
#include "router/backend.h"

int main(int argc, char** argv) { return router::RunBackend(argc, argv); }
