#include "app/cadhost/dxf_scan.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace cadhost {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {
    // A byte-order mark in front of the first group code is harmless.
    if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }
  bool Next(std::string_view* line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

double Number(std::string_view value) {
  double result = 0.0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (ec == std::errc() && end == value.data() + value.size()) return result;
  // What from_chars does not take ("+1.5", "1.5 " with odd spacing) reads
  // as strtod reads it.
  return std::strtod(std::string(value).c_str(), nullptr);
}

int Integer(std::string_view value) {
  int result = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (ec == std::errc() && end == value.data() + value.size()) return result;
  return static_cast<int>(Number(value));
}

// Gathers the facts of the entities of the ENTITIES section, group by group,
// and reads the simple ones.
class EntityCollector {
 public:
  explicit EntityCollector(DxfFacts& facts) : facts_(facts) {
    facts_.names.emplace_back();
    name_index_.emplace(std::string(), 0);
  }

  // Starts the record of `type`; true when it is a simple entity, read here.
  bool Start(std::string_view type) {
    End();
    simple_ = IsSimpleEntity(type);
    entity_ = !simple_ && IsReadEntity(type);
    if (simple_) {
      DxfFacts::Simple& e = facts_.simple.emplace_back();
      e.kind = type == "LINE"     ? DxfFacts::Simple::kLine
               : type == "POINT"  ? DxfFacts::Simple::kPoint
               : type == "CIRCLE" ? DxfFacts::Simple::kCircle
               : type == "ARC"    ? DxfFacts::Simple::kArc
                                  : DxfFacts::Simple::kLightPolyline;
      e.before = facts_.entities.size();
      constant_width_ = 0.0;
      return true;
    }
    if (entity_) facts_.entities.push_back({std::string(type), "", 0.0, false, {}});
    has_angle_ = has_direction_ = false;
    direction_x_ = direction_y_ = 0.0;
    sources_left_ = 0;
    return false;
  }

  void Group(int code, std::string_view value) {
    if (simple_) {
      Simple(code, value);
      return;
    }
    if (!entity_) return;
    DxfFacts::Entity& e = facts_.entities.back();
    if (code == 5) e.handle = std::string(value);
    if (e.type == "MTEXT") {
      if (code == 50) {
        has_angle_ = true;
        e.rotation = Number(value) * std::numbers::pi / 180.0;
      }
      if (code == 11) direction_x_ = Number(value), has_direction_ = true;
      if (code == 21) direction_y_ = Number(value), has_direction_ = true;
    } else if (e.type == "HATCH") {
      if (code == 71) e.associative = Number(value) != 0.0;
      if (code == 97) {
        sources_left_ = static_cast<int>(Number(value));
        e.sources.emplace_back();
      }
      if (code == 330 && sources_left_ > 0) {
        e.sources.back().push_back(std::string(value));
        --sources_left_;
      }
    }
  }

  void End() {
    if (entity_ && facts_.entities.back().type == "MTEXT" && !has_angle_ && has_direction_) {
      facts_.entities.back().rotation = std::atan2(direction_y_, direction_x_);
    }
    entity_ = simple_ = false;
  }

 private:
  std::size_t Name(std::string_view name) {
    auto found = name_index_.find(name);
    if (found != name_index_.end()) return found->second;
    facts_.names.emplace_back(name);
    name_index_.emplace(std::string(name), facts_.names.size() - 1);
    return facts_.names.size() - 1;
  }

  // The groups of a simple entity: the common properties, then its
  // geometry (values[] slots by group code).
  void Simple(int code, std::string_view value) {
    DxfFacts::Simple& e = facts_.simple.back();
    switch (code) {
      case 5:
        e.handle = value;
        return;
      case 8:
        e.layer = Name(value);
        return;
      case 6:
        e.linetype = Name(value);
        return;
      case 62:
        e.color = Integer(value);
        return;
      case 420:
        e.color24 = Integer(value);
        return;
      case 370:
        e.lineweight = Integer(value);
        return;
      case 48:
        e.linetype_scale = Number(value);
        return;
      case 67:
        e.paper_space = Integer(value) == 1;
        return;
      default:
        break;
    }
    if (e.kind == DxfFacts::Simple::kLightPolyline) {
      LightPolyline(e, code, value);
      return;
    }
    int slot = -1;
    switch (code) {
      case 10:
        slot = 0;
        break;
      case 20:
        slot = 1;
        break;
      case 30:
        slot = 2;
        break;
      case 11:
        slot = 3;
        break;
      case 21:
        slot = 4;
        break;
      case 31:
        slot = 5;
        break;
      default:
        break;
    }
    if (e.kind == DxfFacts::Simple::kCircle || e.kind == DxfFacts::Simple::kArc) {
      if (code == 40) slot = 3;
      if (code == 50) slot = 4;
      if (code == 51) slot = 5;
      if (code == 11 || code == 21 || code == 31) slot = -1;
    }
    if (e.kind == DxfFacts::Simple::kPoint && slot > 2) slot = -1;
    if (slot >= 0) e.values[slot] = Number(value);
  }

  void LightPolyline(DxfFacts::Simple& e, int code, std::string_view value) {
    auto& vertices = e.vertices;
    switch (code) {
      case 70:
        e.flags = Integer(value);
        break;
      case 38:
        e.elevation = Number(value);
        break;
      case 90: {
        int count = Integer(value);
        // The count only sizes the list; a wrong one changes nothing.
        if (count > 0 && count < (1 << 24)) vertices.reserve(static_cast<std::size_t>(count));
        break;
      }
      case 43:
        constant_width_ = Number(value);
        break;
      case 10:
        vertices.push_back({Number(value), 0.0, constant_width_, constant_width_, 0.0});
        break;
      case 20:
        if (!vertices.empty()) vertices.back().y = Number(value);
        break;
      case 40:
        if (!vertices.empty()) vertices.back().start_width = Number(value);
        break;
      case 41:
        if (!vertices.empty()) vertices.back().end_width = Number(value);
        break;
      case 42:
        if (!vertices.empty()) vertices.back().bulge = Number(value);
        break;
      default:
        break;
    }
  }

  DxfFacts& facts_;
  std::map<std::string, std::size_t, std::less<>> name_index_;
  bool simple_ = false, entity_ = false;
  double constant_width_ = 0.0;
  bool has_angle_ = false, has_direction_ = false;
  double direction_x_ = 0.0, direction_y_ = 0.0;
  int sources_left_ = 0;
};

}  // namespace

bool IsSimpleEntity(std::string_view type) {
  return type == "LINE" || type == "POINT" || type == "CIRCLE" || type == "ARC" ||
         type == "LWPOLYLINE";
}

bool IsReadEntity(std::string_view type) {
  for (std::string_view kind : {"LINE", "ARC", "CIRCLE", "POINT", "LWPOLYLINE", "POLYLINE", "MTEXT",
                                "TEXT", "HATCH", "LEADER"}) {
    if (type == kind) return true;
  }
  return false;
}

bool ScanDxf(std::string_view text, const std::string& name, DxfFacts* facts, std::string* error) {
  auto fail = [&](int line, const std::string& what) {
    *error = name + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  if (text.starts_with("AutoCAD Binary DXF")) {
    return fail(1, "binary DXF is not supported; save the drawing as ASCII DXF");
  }
  if (text.empty()) return fail(1, "the file is empty, not a DXF drawing");
  LineReader lines(text);
  DxfFacts result;
  // The entity records CAD programs write take about a hundred bytes or
  // more; room for one per 128 bytes of file spares most moves of the
  // growing list (it still grows for smaller records, and room never used
  // is never touched).
  result.simple.reserve(text.size() / 128);
  bool in_section = false, seen_section = false, seen_eof = false;
  bool expect_section_name = false, in_entities = false;
  EntityCollector collector(result);
  std::size_t keep_from = 0;
  bool cutting = false;
  std::string_view previous_variable;
  std::string_view code_line, value;
  while (lines.Next(&code_line)) {
    int line = lines.number();
    std::string_view code_text = Trim(code_line);
    int code = 0;
    auto [end, ec] = std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
    if (code_text.empty() || ec != std::errc() || end != code_text.data() + code_text.size()) {
      if (line == 1) return fail(1, "not a DXF drawing (no group code on the first line)");
      return fail(line, "group code expected, got '" + std::string(code_text.substr(0, 40)) + "'");
    }
    if (seen_eof) return fail(line, "data after the end of file group (0 EOF)");
    if (!lines.Next(&value))
      return fail(line, "file ends after group code " + std::to_string(code));
    value = Trim(value);
    if (expect_section_name && code == 2) in_entities = value == "ENTITIES";
    expect_section_name = false;
    if (in_entities) {
      if (code == 0) {
        // A simple entity's record is left out of the library's text: from
        // its "0" group up to the next one.
        std::size_t at = static_cast<std::size_t>(code_line.data() - text.data());
        if (cutting) keep_from = at;
        cutting = collector.Start(value);
        if (cutting) result.library_text.append(text.substr(keep_from, at - keep_from));
        if (value != "ENDSEC") {
          auto found = result.entity_counts.find(value);
          if (found == result.entity_counts.end()) {
            result.entity_counts.emplace(std::string(value), 1);
          } else {
            ++found->second;
          }
        }
      } else {
        collector.Group(code, value);
      }
    }
    if (code == 0) {
      if (value == "SECTION") {
        expect_section_name = true;
        if (in_section) return fail(line, "section opened inside a section");
        in_section = seen_section = true;
      } else if (value == "ENDSEC") {
        if (!in_section) return fail(line, "ENDSEC without a section");
        in_section = in_entities = false;
      } else if (value == "EOF") {
        if (in_section) return fail(line, "file ends inside a section");
        seen_eof = true;
      } else if (!in_section) {
        return fail(line, "'" + std::string(value.substr(0, 40)) + "' outside any section");
      }
    } else if (code == 9) {
      previous_variable = value;
      continue;
    } else if (previous_variable == "$ACADVER" && code == 1) {
      result.version = std::string(value);
    } else if (previous_variable == "$DWGCODEPAGE" && code == 3) {
      result.code_page = CodePageFromName(value);
    }
    previous_variable = {};
  }
  collector.End();
  result.library_text.append(text.substr(keep_from));
  if (!seen_section) return fail(lines.number(), "not a DXF drawing (no section)");
  if (in_section) return fail(lines.number(), "file ends inside a section");
  if (!seen_eof) return fail(lines.number(), "file ends without the end of file group (0 EOF)");
  // From version 2007 on, text is UTF-8 whatever the code page says.
  if (result.version >= "AC1021") result.code_page = DxfCodePage::kUtf8;
  *facts = std::move(result);
  return true;
}

}  // namespace cadhost
