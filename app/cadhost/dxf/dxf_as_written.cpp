#include "app/cadhost/dxf/dxf_as_written.h"

#include <array>
#include <iterator>
#include <span>
#include <string_view>

namespace cadhost {

bool WrittenAsRead(const DxfRecord& record, DxfSimple::Kind kind) {
  struct Expected {
    int code;
    std::string_view marker;  // a subclass marker's text (group 100)
    bool always = false;      // the writer always writes it
  };
  constexpr bool A = true;
  // clang-format off
  static constexpr Expected kCommon[] = {
      {5, {}, A}, {100, "AcDbEntity", A}, {8, {}, A}, {62, {}}, {420, {}}, {6, {}, A},
      {48, {}}, {370, {}}};
  static constexpr Expected kLine[] = {
      {100, "AcDbLine", A}, {10, {}, A}, {20, {}, A}, {30, {}, A}, {11, {}, A}, {21, {}, A},
      {31, {}, A}};
  static constexpr Expected kPoint[] = {
      {100, "AcDbPoint", A}, {10, {}, A}, {20, {}, A}, {30, {}, A}};
  static constexpr Expected kCircle[] = {
      {100, "AcDbCircle", A}, {10, {}, A}, {20, {}, A}, {30, {}, A}, {40, {}, A},
      {210, {}}, {220, {}}, {230, {}}};
  static constexpr Expected kArc[] = {
      {100, "AcDbCircle", A}, {10, {}, A}, {20, {}, A}, {30, {}, A}, {40, {}, A},
      {210, {}}, {220, {}}, {230, {}}, {100, "AcDbArc", A}, {50, {}, A}, {51, {}, A}};
  static constexpr Expected kPolyline[] = {
      {100, "AcDbPolyline", A}, {90, {}, A}, {70, {}, A}, {43, {}}, {38, {}},
      {10, {}}, {20, {}}, {40, {}}, {41, {}}, {42, {}},
      {210, {}}, {220, {}}, {230, {}}};
  // clang-format on
  // Each kind's groups in one table, counted once.
  struct Table {
    Expected groups[24];
    std::size_t size = 0, always = 0, vertex_start = 0;
  };
  static const auto kTables = [&] {
    std::array<Table, 5> tables;
    auto make = [&](Table& t, std::span<const Expected> own) {
      for (const Expected& e : kCommon) t.groups[t.size++] = e;
      for (const Expected& e : own) t.groups[t.size++] = e;
      for (std::size_t q = 0; q < t.size; ++q) t.always += t.groups[q].always ? 1 : 0;
      t.vertex_start = std::size(kCommon) + 5;  // a polyline's 10
    };
    make(tables[DxfSimple::kLine], kLine);
    make(tables[DxfSimple::kPoint], kPoint);
    make(tables[DxfSimple::kCircle], kCircle);
    make(tables[DxfSimple::kArc], kArc);
    make(tables[DxfSimple::kLightPolyline], kPolyline);
    return tables;
  }();
  const Table& table = kTables[kind];
  const std::size_t total = table.size;
  std::size_t next = 0;
  // What the writer always writes and the record has, as it is matched.
  std::size_t always_seen = 0;
  for (std::size_t i = 1; i < record.size(); ++i) {
    const int code = record.code(i);
    std::string_view value = record.value(i);
    if (code == 100 && !value.empty() && (value.back() == ' ' || value.back() == '\r'))
      value = TrimDxfLine(value);
    std::size_t q = next;
    while (q < total &&
           (table.groups[q].code != code || (code == 100 && value != table.groups[q].marker)))
      ++q;
    if (q == total && kind == DxfSimple::kLightPolyline && code == 10 &&
        next > table.vertex_start) {
      q = table.vertex_start;  // the next vertex
    }
    if (q == total) return false;
    if (table.groups[q].always) ++always_seen;
    next = q + 1;
    double real = 0.0;
    long long n = 0;
    if (code == 40 && kind != DxfSimple::kLightPolyline && !(record.Real(i, &real) && real > 0.0)) {
      return false;
    }
    if ((code == 210 || code == 220) && !(record.Real(i, &real) && real == 0.0)) return false;
    if (code == 230 && !(record.Real(i, &real) && (real == 1.0 || real == -1.0))) return false;
    if (code == 70 && !(record.Integer(i, &n) && (n == 0 || n == 1))) return false;
    if (code == 62 && !(record.Integer(i, &n) && n >= 0 && n <= 256)) return false;
  }
  // A group the writer always writes but the record leaves out (a
  // default spelt out) would change the record on the way back, and so
  // would a polyline's vertex count that is not its vertices'.
  if (kind == DxfSimple::kLightPolyline) {
    long long count = -1, vertices = 0;
    for (std::size_t i = 1; i < record.size(); ++i) {
      if (record.code(i) == 10) ++vertices;
      if (record.code(i) == 90 && !record.Integer(i, &count)) return false;
    }
    if (count != vertices) return false;
  }
  return always_seen == table.always;
}

}  // namespace cadhost
