// Writes an example chart profile of the installation folder.
//
// Usage: make_profile OUTPUT.swc [MAIN_UNIT AUX_UNIT]
// The example is a default chart with auxiliary grids on every axis and one
// decimal on the tick labels, written by the model's own profile writer so
// that the file always matches the current layout. The optional units set
// the main and auxiliary unit of all three axes (for charts of small values).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "model/profile_file.h"

namespace {

// A positive finite number, or 0 when the text is none.
double ParseUnit(const char* text) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  return end != text && *end == '\0' && v > 0 && v < 1e300 ? v : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: make_profile OUTPUT.swc [MAIN_UNIT AUX_UNIT]\n");
    return 2;
  }
  UIGraph model;
  model.drawAuxGridX = 1;
  model.drawAuxGridY = 1;
  model.drawAuxGridZ = 1;
  model.precisionX = 1;
  model.precisionY = 1;
  model.precisionZ = 1;
  if (argc == 4) {
    double main = ParseUnit(argv[2]), aux = ParseUnit(argv[3]);
    if (main == 0 || aux == 0) {
      std::fprintf(stderr, "make_profile: the units must be positive numbers\n");
      return 2;
    }
    model.mainUnitX = model.mainUnitY = model.mainUnitZ = main;
    model.auxUnitX = model.auxUnitY = model.auxUnitZ = aux;
  }
  try {
    SaveProfileFile(argv[1], model);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_profile: %s\n", e.what());
    return 1;
  }
  return 0;
}
