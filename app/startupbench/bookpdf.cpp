// Zandrel Tessaly - GPL-3.0-or-later
// Writes the benchmarks' book as a PDF that carries its text: Letter pages
// of 30 lines of words each, as the file queue benchmark reads it.
//
//   zt_bookpdf PATH [PAGES]   (100 pages unless told)
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "outside/ocr/tests/testpictures.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s PATH [PAGES]\n", argv[0]);
    return 2;
  }
  const int pages = argc == 3 ? std::atoi(argv[2]) : 100;
  if (pages < 1) {
    std::fprintf(stderr, "%s: PAGES must be 1 or more\n", argv[0]);
    return 2;
  }
  try {
    zt::ocr::testing::WriteBookPdf(argv[1], pages);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
