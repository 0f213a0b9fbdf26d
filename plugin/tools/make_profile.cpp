// Writes the example chart profile of the installation folder.
//
// Usage: make_profile OUTPUT.swc
// The example is a default chart with auxiliary grids on every axis and one
// decimal on the tick labels, written by the model's own profile writer so
// that the file always matches the current layout.
#include <cstdio>
#include <exception>

#include "model/profile_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_profile OUTPUT.swc\n");
    return 2;
  }
  UIGraph model;
  model.drawAuxGridX = 1;
  model.drawAuxGridY = 1;
  model.drawAuxGridZ = 1;
  model.precisionX = 1;
  model.precisionY = 1;
  model.precisionZ = 1;
  try {
    SaveProfileFile(argv[1], model);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_profile: %s\n", e.what());
    return 1;
  }
  return 0;
}
