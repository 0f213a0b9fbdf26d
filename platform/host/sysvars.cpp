#include "platform/host/sysvars.h"

#include "platform/host/store.h"

namespace zchost::detail {

std::string ToUpper(std::string text) {
  // The C locale's fold, a to z only, as EqualsNoCase compares.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  // Names of the drawing's tables and variables are folded the way the C
  // locale does it, only a to z; other bytes (UTF-8 letters among them)
  // must match as they are. Folding inline keeps the many lookups of a
  // large drawing free of a library call per character.
  auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(static_cast<unsigned char>(a[i])) != upper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

namespace {

SysVar MakeReal(double v) {
  SysVar s;
  s.type = SysVar::kReal;
  s.real = v;
  return s;
}
SysVar MakeShort(int v, int lo, int hi) {
  SysVar s;
  s.type = SysVar::kShort;
  s.shortValue = v;
  s.minShort = lo;
  s.maxShort = hi;
  return s;
}
SysVar MakeText(const char* v) {
  SysVar s;
  s.type = SysVar::kString;
  s.text = v;
  return s;
}
SysVar Point(double x, double y, double z, bool readOnly) {
  SysVar s;
  s.type = SysVar::kPoint;
  s.point = {x, y, z};
  s.readOnly = readOnly;
  return s;
}
SysVar ReadOnly(SysVar s) {
  s.readOnly = true;
  return s;
}

}  // namespace

// Defaults of a metric drawing.
SysVars::SysVars() {
  vars_ = {
      {"ANGBASE", MakeReal(0.0)},
      {"ANGDIR", MakeShort(0, 0, 1)},
      {"AUNITS", MakeShort(0, 0, 4)},
      {"AUPREC", MakeShort(0, 0, 8)},
      {"CECOLOR", MakeText("BYLAYER")},
      {"CELTSCALE", MakeReal(1.0)},
      {"CELTYPE", MakeText("BYLAYER")},
      {"CELWEIGHT", MakeShort(-1, -3, 211)},
      {"CLAYER", MakeText("0")},
      {"CMDECHO", MakeShort(1, 0, 1)},
      {"DIMASZ", MakeReal(2.5)},
      {"DIMEXE", MakeReal(1.25)},
      {"DIMEXO", MakeReal(0.625)},
      {"DIMGAP", MakeReal(0.625)},
      {"DIMSCALE", MakeReal(1.0)},
      {"DIMTXT", MakeReal(2.5)},
      {"DWGNAME", ReadOnly(MakeText("Drawing1.dwg"))},
      {"ELEVATION", MakeReal(0.0)},
      {"EXTMAX", Point(-1e20, -1e20, -1e20, true)},
      {"EXTMIN", Point(1e20, 1e20, 1e20, true)},
      {"FILEDIA", MakeShort(1, 0, 1)},
      {"GRIDMODE", MakeShort(0, 0, 1)},
      {"HPANG", MakeReal(0.0)},
      {"HPNAME", MakeText("ANSI31")},
      {"HPSCALE", MakeReal(1.0)},
      {"INSUNITS", MakeShort(4, 0, 20)},
      {"LIMMAX", Point(420.0, 297.0, 0.0, false)},
      {"LIMMIN", Point(0.0, 0.0, 0.0, false)},
      {"LTSCALE", MakeReal(1.0)},
      {"LUNITS", MakeShort(2, 1, 5)},
      {"LUPREC", MakeShort(4, 0, 8)},
      {"MEASUREMENT", MakeShort(1, 0, 1)},
      {"ORTHOMODE", MakeShort(0, 0, 1)},
      {"OSMODE", MakeShort(0, 0, 16383)},
      {"PDMODE", MakeShort(0, 0, 100)},
      {"PDSIZE", MakeReal(0.0)},
      {"PICKBOX", MakeShort(3, 0, 50)},
      {"SNAPMODE", MakeShort(0, 0, 1)},
      {"TEXTSIZE", MakeReal(2.5)},
      {"TEXTSTYLE", MakeText("Standard")},
      {"THICKNESS", MakeReal(0.0)},
      {"UCSORG", Point(0.0, 0.0, 0.0, true)},
      {"UCSXDIR", Point(1.0, 0.0, 0.0, true)},
      {"UCSYDIR", Point(0.0, 1.0, 0.0, true)},
      {"VIEWCTR", Point(210.0, 148.5, 0.0, true)},
      {"VIEWSIZE", ReadOnly(MakeReal(297.0))},
      {"WORLDUCS", ReadOnly(MakeShort(1, 0, 1))},
  };
  textSize_ = &vars_.at("TEXTSIZE");
  textStyle_ = &vars_.at("TEXTSTYLE");
}

const SysVar* SysVars::Find(const std::string& name) const {
  return const_cast<SysVars*>(this)->FindMutable(name);
}

SysVar* SysVars::FindMutable(const std::string& name) {
  // The host's own code names its variables in upper case, as they are
  // kept: found as given, the name is not folded first.
  auto it = vars_.find(name);
  if (it == vars_.end()) it = vars_.find(ToUpper(name));
  return it == vars_.end() ? nullptr : &it->second;
}

double SysVars::Real(const std::string& name) const {
  const SysVar* v = Find(name);
  return v != nullptr ? v->real : 0.0;
}
int SysVars::Short(const std::string& name) const {
  const SysVar* v = Find(name);
  return v != nullptr ? v->shortValue : 0;
}
std::string SysVars::Text(const std::string& name) const {
  const SysVar* v = Find(name);
  return v != nullptr ? v->text : std::string();
}
void SysVars::SetText(const std::string& name, const std::string& value) {
  if (SysVar* v = FindMutable(name)) {
    v->text = value;
    NoteDrawingWrite();
    NoteOtherWrite();
  }
}

}  // namespace zchost::detail
