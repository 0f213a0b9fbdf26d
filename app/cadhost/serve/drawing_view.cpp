#include "app/cadhost/serve/drawing_view.h"

#include <functional>

#include "app/cadhost/serve/json_text.h"
#include "app/cadhost/svg_writer.h"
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
    if (depth == 0 && top++ == 0) first = i;
    std::size_t end = svg.find('>', i);
    if (end == std::string::npos) break;
    if (svg[end - 1] != '/') ++depth;
  }
  std::string key = " data-h=\"" + handle + "\"";
  if (top == 1) {
    std::string out = svg;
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
  updated_ = true;
  writes_ = writes;
  if (full) shown_.clear();
  ++generation_;
  std::size_t sent = 0;
  std::string adds;
  auto flush = [&](const std::string& dels, const std::string& extents, bool last) {
    bool reset = full && sent++ == 0;
    send(std::string("{\"t\":\"draw\",\"reset\":") + (reset ? "true" : "false") + ",\"add\":[" +
         adds + "],\"del\":[" + dels + "],\"ext\":" + extents +
         ",\"last\":" + (last ? "true" : "false") + "}");
    adds.clear();
  };
  ZcDbExtents extents;
  auto show = [&](const std::string& handle, const std::string& svg) {
    std::size_t hash = std::hash<std::string>()(svg);
    auto [it, added] = shown_.try_emplace(handle);
    bool changed = added || it->second.hash != hash;
    it->second = {hash, generation_};
    if (!changed) return;
    if (!adds.empty()) adds += ',';
    adds += "[" + JsonString(handle) + "," + JsonString(KeyedFragment(handle, svg)) + "]";
    if (adds.size() >= kChunkBytes) flush("", "null", false);
  };
  ForEachSvgFragment(
      db,
      [&](const ZcDbEntity& entity, const std::string& svg) {
        show(entity.objectHandle().asString(), svg);
      },
      &extents,
      // What the drawing keeps as read and the picture shows, under a key
      // no handle has.
      [&](const std::string& svg) { show("kept", svg); });
  std::string dels;
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (it->second.generation == generation_) {
      ++it;
      continue;
    }
    if (!dels.empty()) dels += ',';
    dels += JsonString(it->first);
    it = shown_.erase(it);
  }
  if (!full && sent == 0 && adds.empty() && dels.empty()) return;
  std::string ext = "null";
  if (!extents.isEmpty()) {
    ext = "[" + JsonNumber(extents.minPoint().x) + "," + JsonNumber(extents.minPoint().y) + "," +
          JsonNumber(extents.maxPoint().x) + "," + JsonNumber(extents.maxPoint().y) + "]";
  }
  flush(dels, ext, true);
}

}  // namespace cadhost::serve
