// Host internals: the system variables of one drawing, with the host's
// defaults. Names are kept in upper case; values are typed.
#ifndef RIRUDIR_PLATFORM_HOST_SYSVARS_H_
#define RIRUDIR_PLATFORM_HOST_SYSVARS_H_

#include <unordered_map>
#include <string>

#include "platform/host/geometry.h"

namespace zchost::detail {

struct SysVar {
  enum Type { kReal, kShort, kString, kPoint } type = kReal;
  double real = 0.0;
  int shortValue = 0;
  std::string text;
  ZcGePoint3d point;
  bool readOnly = false;
  int minShort = -32768, maxShort = 32767;
};

class SysVars {
 public:
  SysVars();  // the defaults
  // The variable (name in any case), or null.
  const SysVar* Find(const std::string& name) const;
  SysVar* FindMutable(const std::string& name);
  double Real(const std::string& name) const;
  int Short(const std::string& name) const;
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, const std::string& value);

 private:
  // Hashed: drawing code reads variables for every entity it makes.
  std::unordered_map<std::string, SysVar> vars_;
};

std::string ToUpper(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_SYSVARS_H_
