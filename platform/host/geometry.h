// Value types of the host's geometry: 2D and 3D points and vectors, a 4x4
// transformation matrix and an axis-aligned extents box. They are plain values
// with no ownership; every operation is exact double arithmetic.
#ifndef RIRUDIR_PLATFORM_HOST_GEOMETRY_H_
#define RIRUDIR_PLATFORM_HOST_GEOMETRY_H_

#include <cmath>

namespace zchost::detail {
// The length of (x, y). The plain square root is used while the squares can
// neither overflow nor lose precision to underflow; outside that range
// std::hypot keeps the result exact to the last bit or so.
inline double Length2d(double x, double y) {
  double s = x * x + y * y;
  if (s > 1e-290 && s < 1e290) return std::sqrt(s);
  return std::hypot(x, y);
}
}  // namespace zchost::detail

struct ZcGeVector2d {
  double x = 0.0, y = 0.0;
  ZcGeVector2d() = default;
  ZcGeVector2d(double x_, double y_) : x(x_), y(y_) {}
  double length() const { return zchost::detail::Length2d(x, y); }
  double dotProduct(const ZcGeVector2d& v) const { return x * v.x + y * v.y; }
  double angle() const;         // in [0, 2*pi)
  ZcGeVector2d normal() const;  // unit vector; a zero vector stays zero
  ZcGeVector2d operator+(const ZcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  ZcGeVector2d operator-(const ZcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  ZcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  ZcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  ZcGeVector2d operator-() const { return {-x, -y}; }
};

struct ZcGePoint2d {
  double x = 0.0, y = 0.0;
  ZcGePoint2d() = default;
  ZcGePoint2d(double x_, double y_) : x(x_), y(y_) {}
  double distanceTo(const ZcGePoint2d& p) const {
    return zchost::detail::Length2d(x - p.x, y - p.y);
  }
  bool isEqualTo(const ZcGePoint2d& p, double tol = 1e-10) const { return distanceTo(p) <= tol; }
  ZcGePoint2d operator+(const ZcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  ZcGePoint2d operator-(const ZcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  ZcGeVector2d operator-(const ZcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  bool operator==(const ZcGePoint2d& p) const { return x == p.x && y == p.y; }
};

struct ZcGeVector3d {
  double x = 0.0, y = 0.0, z = 0.0;
  ZcGeVector3d() = default;
  ZcGeVector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  static const ZcGeVector3d kXAxis, kYAxis, kZAxis;
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double dotProduct(const ZcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  ZcGeVector3d crossProduct(const ZcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  ZcGeVector3d normal() const;  // unit vector; a zero vector stays zero
  ZcGeVector3d operator+(const ZcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ZcGeVector3d operator-(const ZcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ZcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  ZcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  ZcGeVector3d operator-() const { return {-x, -y, -z}; }
  bool operator==(const ZcGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
};

struct ZcGePoint3d {
  double x = 0.0, y = 0.0, z = 0.0;
  ZcGePoint3d() = default;
  ZcGePoint3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  static const ZcGePoint3d kOrigin;
  double distanceTo(const ZcGePoint3d& p) const { return (*this - p).length(); }
  bool isEqualTo(const ZcGePoint3d& p, double tol = 1e-10) const { return distanceTo(p) <= tol; }
  ZcGePoint2d convert2d() const { return {x, y}; }
  ZcGePoint3d operator+(const ZcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  ZcGePoint3d operator-(const ZcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  ZcGeVector3d operator-(const ZcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  bool operator==(const ZcGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
  ZcGePoint3d& transformBy(const struct ZcGeMatrix3d& m);
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

// A 4x4 affine transformation, row-major, acting on column vectors.
struct ZcGeMatrix3d {
  double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static ZcGeMatrix3d translation(const ZcGeVector3d& v);
  // Rotation by `angle` radians (counter-clockwise looking down `axis`)
  // about the line through `center` along `axis`.
  static ZcGeMatrix3d rotation(double angle, const ZcGeVector3d& axis,
                               const ZcGePoint3d& center = ZcGePoint3d::kOrigin);
  static ZcGeMatrix3d scaling(double factor, const ZcGePoint3d& center = ZcGePoint3d::kOrigin);
  ZcGeMatrix3d operator*(const ZcGeMatrix3d& m) const;  // this after m
  ZcGePoint3d apply(const ZcGePoint3d& p) const;
  ZcGeVector3d apply(const ZcGeVector3d& v) const;  // ignores the translation
};

// Axis-aligned box. A new box is empty: it contains nothing, and adding a
// point or a box to it yields that point or box.
class ZcDbExtents {
 public:
  ZcDbExtents() = default;
  ZcDbExtents(const ZcGePoint3d& a, const ZcGePoint3d& b) { set(a, b); }
  const ZcGePoint3d& minPoint() const { return min_; }
  const ZcGePoint3d& maxPoint() const { return max_; }
  bool isEmpty() const { return empty_; }
  // Sets the box to the one spanned by the two points, in either order.
  void set(const ZcGePoint3d& a, const ZcGePoint3d& b);
  void addPoint(const ZcGePoint3d& p) {
    if (empty_) {
      min_ = max_ = p;
      empty_ = false;
      return;
    }
    if (p.x < min_.x) min_.x = p.x;
    if (p.y < min_.y) min_.y = p.y;
    if (p.z < min_.z) min_.z = p.z;
    if (max_.x < p.x) max_.x = p.x;
    if (max_.y < p.y) max_.y = p.y;
    if (max_.z < p.z) max_.z = p.z;
  }
  void addExt(const ZcDbExtents& e);

 private:
  ZcGePoint3d min_, max_;
  bool empty_ = true;
};

#endif  // RIRUDIR_PLATFORM_HOST_GEOMETRY_H_
