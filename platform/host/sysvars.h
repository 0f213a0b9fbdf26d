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
  // The variables keep their places, which the two below point to.
  SysVars(const SysVars&) = delete;
  SysVars& operator=(const SysVars&) = delete;
  // The variable (name in any case), or null.
  const SysVar* Find(const std::string& name) const;
  SysVar* FindMutable(const std::string& name);
  double Real(const std::string& name) const;
  int Short(const std::string& name) const;
  std::string Text(const std::string& name) const;
  void SetText(const std::string& name, const std::string& value);
  // TEXTSIZE and TEXTSTYLE, which every new text reads, without a lookup.
  double TextSize() const { return textSize_->real; }
  const std::string& TextStyle() const { return textStyle_->text; }

 private:
  // Hashed: drawing code reads variables for every entity it makes. No
  // variable is added or removed after construction, so pointers to them
  // stay valid.
  std::unordered_map<std::string, SysVar> vars_;
  const SysVar* textSize_;
  const SysVar* textStyle_;
};

std::string ToUpper(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_SYSVARS_H_
