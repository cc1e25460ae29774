#pragma once
// What the UI pass's geometry covers, measured on its draw list: the area of its triangles weighted
// by their vertices' mean alpha (a soft edge counts half), and the box of its vertices.
#include <algorithm>
#include <cmath>

#include "platform/render/UiDrawList.h"

namespace engine::ui::testing {

inline float Alpha(UiColor c) { return static_cast<float>(c >> 24) / 255.0f; }

inline float Coverage(const UiDrawList& list) {
  const auto& v = list.vertices();
  const auto& i = list.indices();
  float sum = 0;
  for (size_t k = 0; k + 2 < i.size(); k += 3) {
    const UiVertex &a = v[i[k]], &b = v[i[k + 1]], &c = v[i[k + 2]];
    const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    sum += area * (Alpha(a.color) + Alpha(b.color) + Alpha(c.color)) / 3.0f;
  }
  return sum;
}

struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
};

// The box of the vertices with any alpha (a soft edge's outer ring has none).
inline Box VisibleBox(const UiDrawList& list, bool includeClear = false) {
  Box b;
  for (const UiVertex& v : list.vertices()) {
    if (!includeClear && Alpha(v.color) == 0) continue;
    b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y), b.x1 = std::max(b.x1, v.x),
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

}  // namespace engine::ui::testing
