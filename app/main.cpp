#include <cstdio>
#include <exception>

#include "app/program.h"

int main(int argc, char** argv) {
  try {
    return km::program_main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "karmitas: %s\n", e.what());
    return 2;
  }
}
