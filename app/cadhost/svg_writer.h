// Drawing a drawing as an SVG picture: the plan view (XY) of model space's
// extents with a margin, on white. Entities keep their colour (by layer
// resolved; colour 7 drawn black), their linetype's dash pattern scaled by
// the linetype scales, polyline widths and lineweights. Multiline texts are
// placed by the host's text metric model with their attachment, rotation and
// formatting codes; hatches show their pattern lines (solid ones are
// filled); leaders get their arrowheads; points a dot; ellipses and splines
// the drawing keeps as read are drawn as fine paths in their colour (the
// picture file only). Entities on layers
// that are off or frozen are not drawn. A comment after the svg element
// names the drawing point at the top left corner and the pixels per drawing
// unit, so that a tool can crop the picture to a part of the drawing (none
// when that corner is beyond the range of doubles).
#ifndef RIRUDIR_APP_CADHOST_SVG_WRITER_H_
#define RIRUDIR_APP_CADHOST_SVG_WRITER_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/host/zcad.h"

namespace cadhost {

// Writes the picture of `db` to `path` (under a temporary name, renamed when
// complete). Returns true, or false with "path: what" in *error.
bool WriteSvg(ZcDbDatabase& db, const std::string& path, std::string* error);

// The picture as text.
std::string SvgPicture(ZcDbDatabase& db);

// The picture entity by entity, for a view that places and scales it
// itself (the browser host): `visit` gets each entity of model space that
// is drawn, in creation order, with its SVG elements in drawing units, x to
// the right and y down (the drawing's y negated). Strokes with no width of
// their own carry no stroke-width and points are a zero-length path of class
// "pt", so that the view gives both their width in pixels. The extents of
// the drawn entities are added to *extents when it is not null. `kept`
// (unless null) gets, last, the elements of what the drawing keeps as read
// that the picture shows (kept_shapes.h), all in one, with their extents,
// when there is any.
using SvgFragmentVisitor = std::function<void(const ZcDbEntity&, const std::string&)>;
void ForEachSvgFragment(
    ZcDbDatabase& db, const SvgFragmentVisitor& visit, ZcDbExtents* extents,
    const std::function<void(const std::string&, const ZcDbExtents&)>& kept = nullptr);

// The same for the entities `ids` alone (those that are no entity of model
// space left out): an entity that is not drawn, its layer being off or
// frozen, gets empty elements.
void ForEachSvgFragmentOf(ZcDbDatabase& db, const std::vector<ZcDbObjectId>& ids,
                          const SvgFragmentVisitor& visit);

// `text` made safe as XML character data: &, <, >, " escaped, invalid UTF-8
// bytes replaced by U+FFFD, control characters other than tab dropped.
std::string XmlText(std::string_view text);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_SVG_WRITER_H_
