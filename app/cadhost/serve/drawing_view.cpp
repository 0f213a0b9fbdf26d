#include "app/cadhost/serve/drawing_view.h"

#include <functional>

#include "app/cadhost/serve/json_text.h"
#include "app/cadhost/svg_writer.h"
#include "platform/host/session.h"
#include "platform/host/zcad.h"

namespace cadhost::serve {

std::string KeyedFragment(const std::string& handle, const std::string& svg) {
  // Top-level elements: an opening tag at depth 0 that is not a closing one.
  std::size_t top = 0, first = std::string::npos;
  int depth = 0;
  for (std::size_t i = svg.find('<'); i != std::string::npos; i = svg.find('<', i + 1)) {
    if (svg.compare(i, 2, "</") == 0) {
      --depth;
      continue;
    }
    // Only the first top-level tag's position is kept, since it is used just when there turns out
    // to be one.
    if (depth == 0 && top++ == 0) first = i;
    std::size_t end = svg.find('>', i);
    if (end == std::string::npos) break;
    // A tag ending in "/>" has no closing tag to lower the depth again, so it must not raise it.
    if (svg[end - 1] != '/') ++depth;
  }
  std::string key = " data-h=\"" + handle + "\"";
  if (top == 1) {
    std::string out = svg;
    // The key goes right after the element name: "<line x1" becomes "<line data-h=... x1".
    std::size_t name_end = out.find_first_of(" />", first + 1);
    out.insert(name_end, key);
    return out;
  }
  return "<g" + key + ">" + svg + "</g>";
}

void DrawingView::Update(ZcDbDatabase& db, bool full,
                         const std::function<void(std::string)>& send) {
  // Nothing written since the last update (a dialog action, a prompt
  // answered without a change): the page already shows the drawing, and
  // finding that out costs nothing, whatever the drawing's size.
  const std::uint64_t writes = zchost::DrawingWrites();
  if (!full && updated_ && writes == writes_) return;
  // Only the entities written since the last update are looked at, unless
  // what every entity looks like may have changed (a layer, a system
  // variable, a new drawing) or the page is drawn anew.
  const zchost::WrittenObjects written = zchost::TakeWrittenObjects();
  const bool only_written = !full && updated_ && !written.other;
  updated_ = true;
  writes_ = writes;
  if (full) shown_.clear();
  ++generation_;
  std::size_t sent = 0;
  std::string adds, dels;
  auto flush = [&](const std::string& extents, bool last) {
    bool reset = full && sent++ == 0;
    send(std::string("{\"t\":\"draw\",\"reset\":") + (reset ? "true" : "false") + ",\"add\":[" +
         adds + "],\"del\":[" + (last ? dels : std::string()) + "],\"ext\":" + extents +
         ",\"last\":" + (last ? "true" : "false") + "}");
    adds.clear();
  };
  auto show = [&](const std::string& handle, const std::string& svg, const ZcDbExtents& box) {
    std::size_t hash = std::hash<std::string>()(svg);
    auto [it, added] = shown_.try_emplace(handle);
    bool changed = added || it->second.hash != hash;
    it->second = {hash, generation_, box};
    if (!changed) return;
    if (!adds.empty()) adds += ',';
    adds += "[" + JsonString(handle) + "," + JsonString(KeyedFragment(handle, svg)) + "]";
    if (adds.size() >= kChunkBytes) flush("null", false);
  };
  auto remove = [&](const std::string& handle) {
    if (shown_.erase(handle) == 0) return;
    if (!dels.empty()) dels += ',';
    dels += JsonString(handle);
  };
  auto box_of = [](const ZcDbEntity& entity) {
    ZcDbExtents box;
    if (entity.getGeomExtents(box) != Zcad::eOk) box = ZcDbExtents();
    return box;
  };
  if (only_written) {
    std::vector<std::string> gone;
    for (const ZcDbObjectId& id : written.entities) {
      if (id.isErased()) gone.push_back(id.handle().asString());
    }
    for (const std::string& handle : gone) remove(handle);
    ForEachSvgFragmentOf(db, written.entities,
                         [&](const ZcDbEntity& entity, const std::string& svg) {
                           const std::string handle = entity.objectHandle().asString();
                           if (svg.empty()) {
                             remove(handle);  // on a layer turned off
                           } else {
                             show(handle, svg, box_of(entity));
                           }
                         });
  } else {
    ForEachSvgFragment(
        db,
        [&](const ZcDbEntity& entity, const std::string& svg) {
          show(entity.objectHandle().asString(), svg, box_of(entity));
        },
        nullptr,
        // What the drawing keeps as read and the picture shows, under a key
        // no handle has.
        [&](const std::string& svg, const ZcDbExtents& box) { show("kept", svg, box); });
    for (auto it = shown_.begin(); it != shown_.end();) {
      if (it->second.generation == generation_) {
        ++it;
        continue;
      }
      if (!dels.empty()) dels += ',';
      dels += JsonString(it->first);
      it = shown_.erase(it);
    }
  }
  if (!full && sent == 0 && adds.empty() && dels.empty()) return;
  // The drawing's extents: those of what the page shows.
  ZcDbExtents extents;
  for (const auto& [handle, shown] : shown_) {
    if (!shown.box.isEmpty()) extents.addExt(shown.box);
  }
  std::string ext = "null";
  if (!extents.isEmpty()) {
    ext = "[" + JsonNumber(extents.minPoint().x) + "," + JsonNumber(extents.minPoint().y) + "," +
          JsonNumber(extents.maxPoint().x) + "," + JsonNumber(extents.maxPoint().y) + "]";
  }
  flush(ext, true);
}

}  // namespace cadhost::serve
