// Writes an example chart profile of the installation folder.
//
// Usage: make_profile OUTPUT.swc [MAIN_UNIT AUX_UNIT | FIELD=VALUE...]
// The example is a default chart with auxiliary grids on every axis and one
// decimal on the tick labels, written by the model's own profile writer so
// that the file always matches the current layout. The optional units set
// the main and auxiliary unit of all three axes (for charts of small values);
// FIELD=VALUE pairs set single settings instead (units, switches, precisions,
// the drawing scales and the text height, the Auto switches, by their model
// names).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "model/drawing_scale.h"
#include "model/profile_file.h"

namespace {

// A finite number, or false when the text is none.
bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value > -1e300 && value < 1e300;
}

// A positive finite number, or 0 when the text is none.
double ParseUnit(const char* text) {
  double v = 0;
  return ParseNumber(text, v) && v > 0 ? v : 0.0;
}

// Sets one FIELD=VALUE; false for an unknown field or a bad value.
bool SetField(UIGraph& m, const std::string& name, double value) {
  struct Real {
    const char* name;
    double* field;
  };
  struct Flag {
    const char* name;
    std::int32_t* field;
  };
  const Real units[] = {{"mainUnitX", &m.mainUnitX}, {"auxUnitX", &m.auxUnitX},
                        {"mainUnitY", &m.mainUnitY}, {"auxUnitY", &m.auxUnitY},
                        {"mainUnitZ", &m.mainUnitZ}, {"auxUnitZ", &m.auxUnitZ}};
  const Flag flags[] = {
      {"drawAxisX", &m.drawAxisX},           {"drawAxisY", &m.drawAxisY},
      {"drawAxisZ", &m.drawAxisZ},           {"drawAxisNameX", &m.drawAxisNameX},
      {"drawAxisNameY", &m.drawAxisNameY},   {"drawAxisNameZ", &m.drawAxisNameZ},
      {"drawMainGridX", &m.drawMainGridX},   {"drawAuxGridX", &m.drawAuxGridX},
      {"drawMainGridY", &m.drawMainGridY},   {"drawAuxGridY", &m.drawAuxGridY},
      {"drawMainGridZ", &m.drawMainGridZ},   {"drawAuxGridZ", &m.drawAuxGridZ},
      {"precisionX", &m.precisionX},         {"precisionY", &m.precisionY},
      {"precisionZ", &m.precisionZ},         {"autoScaleX", &m.autoScaleX},
      {"autoScaleY", &m.autoScaleY},         {"autoScaleZ", &m.autoScaleZ},
      {"autoMainUnitX", &m.autoMainUnitX},   {"autoAuxUnitX", &m.autoAuxUnitX},
      {"autoMainUnitY", &m.autoMainUnitY},   {"autoAuxUnitY", &m.autoAuxUnitY},
      {"autoMainUnitZ", &m.autoMainUnitZ},   {"autoAuxUnitZ", &m.autoAuxUnitZ},
      {"autoPrecisionX", &m.autoPrecisionX}, {"autoPrecisionY", &m.autoPrecisionY},
      {"autoPrecisionZ", &m.autoPrecisionZ}};
  for (const Real& r : units) {
    if (name == r.name) {
      *r.field = value;
      return value > 0;
    }
  }
  for (const Flag& f : flags) {
    if (name == f.name) {
      *f.field = static_cast<std::int32_t>(value);
      return value >= 0 && value <= 5 && value == static_cast<std::int32_t>(value);
    }
  }
  const char* const scales[] = {"scaleX", "scaleY", "scaleZ"};
  for (int axis = 0; axis < 3; ++axis) {
    if (name == scales[axis]) return SetDrawingScale(m, axis, value);
  }
  if (name == "chartTextHeight") return SetChartTextHeight(m, value);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_profile OUTPUT.swc [MAIN_UNIT AUX_UNIT | FIELD=VALUE...]\n");
    return 2;
  }
  UIGraph model;
  model.drawAuxGridX = 1;
  model.drawAuxGridY = 1;
  model.drawAuxGridZ = 1;
  model.precisionX = 1;
  model.precisionY = 1;
  model.precisionZ = 1;
  const bool pairs = argc > 2 && std::strchr(argv[2], '=') != nullptr;
  if (pairs) {
    for (int i = 2; i < argc; ++i) {
      const char* eq = std::strchr(argv[i], '=');
      double value = 0;
      if (eq == nullptr || !ParseNumber(eq + 1, value) ||
          !SetField(model, std::string(argv[i], static_cast<std::size_t>(eq - argv[i])), value)) {
        std::fprintf(stderr, "make_profile: bad setting %s\n", argv[i]);
        return 2;
      }
    }
  } else if (argc == 4) {
    double main = ParseUnit(argv[2]), aux = ParseUnit(argv[3]);
    if (main == 0 || aux == 0) {
      std::fprintf(stderr, "make_profile: the units must be positive numbers\n");
      return 2;
    }
    model.mainUnitX = model.mainUnitY = model.mainUnitZ = main;
    model.auxUnitX = model.auxUnitY = model.auxUnitZ = aux;
  } else if (argc != 2) {
    std::fprintf(stderr, "usage: make_profile OUTPUT.swc [MAIN_UNIT AUX_UNIT | FIELD=VALUE...]\n");
    return 2;
  }
  try {
    SaveProfileFile(argv[1], model);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_profile: %s\n", e.what());
    return 1;
  }
  return 0;
}
