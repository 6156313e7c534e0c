/*
 * Drawing only counts the frame and keeps the list's item count; a screenshot request is logged
 * and reported as failed.
 */
#include "engine/render/null/null_backend.h"

#include "engine/core/log.h"
#include "engine/render/draw_list.h"

namespace eng {

void NullBackend::draw(const DrawList& list) {
  ++frames_;
  lastItems_ = list.items.size();
}

bool NullBackend::savePng(const std::filesystem::path& file) {
  log("RENDER: this run draws no pixels; no screenshot at " + file.string());
  return false;
}

}  // namespace eng
