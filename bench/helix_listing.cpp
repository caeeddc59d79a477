// helix-listing FILE: writes the listing of the benchmarks' helix (helix.h),
// for the benchmarks of programs that read it from a file of their own.

#include <iostream>

#include "bench/helix.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: helix-listing FILE\n";
    return 2;
  }
  bench::writeHelixListing(argv[1]);
  return 0;
}
