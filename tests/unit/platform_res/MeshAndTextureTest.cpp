#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ResFixture.h"
#include "platform/core/Log.h"
#include "platform/res/PrimitiveMesh.h"
#include "platform/res/Texture2D.h"

namespace restest {
namespace {

using engine::PrimitiveShape;
using engine::Vector3;

// Every primitive is convex, so each triangle must face away from a point inside it
// (Cross(b - a, c - a) outward), the vertices must span the requested size, and every solid is
// closed: each edge between two corner positions is run once each way.
TEST(PrimitiveMeshTest, ShapesAreClosedOutwardAndSized) {
  struct Case {
    PrimitiveShape shape;
    engine::PrimitiveParams params;
    Vector3 extent;  // expected max - min
    Vector3 inside;  // a point inside the solid
  };
  engine::PrimitiveParams box;
  box.size = {2, 1, 4};
  engine::PrimitiveParams round;
  round.radius = 0.5f;
  round.height = 3.0f;
  round.segments = 12;
  engine::PrimitiveParams bevelled = box;
  bevelled.bevel = 0.15f;
  engine::PrimitiveParams cabin = bevelled;
  cabin.taper = {0.7f, 0.6f};
  engine::PrimitiveParams tyre = round;
  tyre.bevel = 0.1f;
  engine::PrimitiveParams oversized = box;
  oversized.bevel = 5;  // clamped below half the height
  const Case cases[] = {
      {PrimitiveShape::Box, box, {2, 1, 4}, {}},
      {PrimitiveShape::Box, bevelled, {2, 1, 4}, {}},
      {PrimitiveShape::Box, cabin, {2, 1, 4}, {}},
      {PrimitiveShape::Box, oversized, {2, 1, 4}, {}},
      {PrimitiveShape::Cylinder, tyre, {1, 3, 1}, {}},
      {PrimitiveShape::Wedge, box, {2, 1, 4}, {0, -0.25f, 1}},  // below the slope y = z / 4
      {PrimitiveShape::Plane, box, {2, 0, 4}, {}},
      {PrimitiveShape::Sphere, round, {1, 1, 1}, {}},
      {PrimitiveShape::Cylinder, round, {1, 3, 1}, {}},
      {PrimitiveShape::Capsule, round, {1, 3, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    engine::PrimitiveMesh mesh;
    mesh.Build(c.shape, c.params);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.closed(), c.shape != PrimitiveShape::Plane);
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const Vector3& v : mesh.vertices) {
      lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
      hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    EXPECT_NEAR(hi.x - lo.x, c.extent.x, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, c.extent.y, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, c.extent.z, 1e-4f);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
      const Vector3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                    d = mesh.vertices[mesh.indices[i + 2]];
      const Vector3 outward =
          c.shape == PrimitiveShape::Plane ? Vector3::up : (a + b + d) * (1.0f / 3) - c.inside;
      ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), outward), 0.0f) << "triangle " << i / 3;
    }
    if (c.shape == PrimitiveShape::Plane) continue;
    // Closed: positions rounded to 1/1000, every directed edge met by its reverse.
    const auto key = [](const Vector3& v) {
      return std::to_string(std::lround(v.x * 1000)) + "," + std::to_string(std::lround(v.y * 1000)) + "," +
             std::to_string(std::lround(v.z * 1000));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        const std::string from = key(mesh.vertices[mesh.indices[i + e]]);
        const std::string to = key(mesh.vertices[mesh.indices[i + (e + 1) % 3]]);
        if (from != to) ++edges[{from, to}];
      }
    for (const auto& [edge, count] : edges)
      EXPECT_EQ(edges.count({edge.second, edge.first}) ? edges.at({edge.second, edge.first}) : 0, count)
          << "edge " << edge.first << " -> " << edge.second;
  }
  engine::PrimitiveMesh edited;  // arrays changed by hand may have holes
  edited.Build(PrimitiveShape::Box, box);
  edited.MarkArraysChanged();
  EXPECT_FALSE(edited.closed());
}

// A minimal PNG writer (stored deflate blocks) so the tests decode real files without fixtures.
std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgbaTopRowFirst) {
  auto crc = [](const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<uint8_t>(v >> s));
  };
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    be32(out, crc(body.data(), body.size()));
  };
  std::vector<uint8_t> ihdr;
  be32(ihdr, w);
  be32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgbaTopRowFirst.begin() + y * w * 4, rgbaTopRowFirst.begin() + (y + 1) * w * 4);
  }
  std::vector<uint8_t> z = {0x78,
                            0x01,
                            0x01,
                            static_cast<uint8_t>(raw.size()),
                            static_cast<uint8_t>(raw.size() >> 8),
                            static_cast<uint8_t>(~raw.size()),
                            static_cast<uint8_t>(~raw.size() >> 8)};
  z.insert(z.end(), raw.begin(), raw.end());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);
  chunk("IDAT", z);
  chunk("IEND", {});
  return out;
}

// 2×2, top row red | green, bottom row blue | white (alpha 255).
std::vector<uint8_t> TinyPng() {
  return EncodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

void ExpectColor(const engine::Color& got, float r, float g, float b) {
  EXPECT_NEAR(got.r, r, 1e-4f);
  EXPECT_NEAR(got.g, g, 1e-4f);
  EXPECT_NEAR(got.b, b, 1e-4f);
}

TEST_F(ResTest, TextureLoadsWithBottomRowFirstAndIsShared) {
  const auto png = TinyPng();
  Write("Tex/Tiny.png", std::string(png.begin(), png.end()));
  auto tex = engine::Resources::LoadTexture("Tex/Tiny");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->height(), 2);
  EXPECT_EQ(tex->pixels().size(), 16u);
  ExpectColor(tex->GetPixel(0, 0), 0, 0, 1);  // bottom left: blue
  ExpectColor(tex->GetPixel(1, 1), 0, 1, 0);  // top right: green
  EXPECT_EQ(engine::Resources::LoadTexture("Tex/Tiny"), tex);
  // Beside the prefabs wins over the content root.
  const auto dot = EncodePng(1, 1, {9, 9, 9, 255});
  Write("Tex/Both.png", std::string(png.begin(), png.end()));
  Write("res/Tex/Both.png", std::string(dot.begin(), dot.end()));
  ASSERT_NE(engine::Resources::LoadTexture("Tex/Both.png"), nullptr);
  EXPECT_EQ(engine::Resources::LoadTexture("Tex/Both.png")->width(), 1);

  Write("Tex/Junk.png", "not an image");
  engine::LogCapture cap;
  EXPECT_EQ(engine::Resources::LoadTexture("Tex/Junk"), nullptr);
  EXPECT_TRUE(cap.Contains("Junk.png is not a readable image"));
  EXPECT_EQ(engine::Resources::LoadTexture("Tex/Missing"), nullptr);
}

// A chunk that claims more bytes than the file holds would make the decoder reserve that much before
// reading; such files, and files cut short before their end chunk, are refused up front.
TEST(TextureTest, PngWhoseChunksRunPastTheFileIsRefused) {
  const auto png = TinyPng();
  ASSERT_NE(engine::Texture2D::Decode(png), nullptr);
  auto huge = png;
  const size_t firstChunkAfterHeader = 8 + 12 + 13;  // signature, IHDR (length, type, 13 bytes, CRC)
  huge[firstChunkAfterHeader] = 0x7F;                // the next chunk now declares ~2 GiB
  auto truncated = png;
  truncated.resize(png.size() - 12);  // the end chunk is gone
  for (const auto& bytes : {huge, truncated}) {
    engine::LogCapture cap;
    EXPECT_EQ(engine::Texture2D::Decode(bytes, "bad"), nullptr);
    EXPECT_TRUE(cap.Contains("texture bad refused: not a complete PNG file"));
  }
}

TEST(TextureTest, BilinearSamplingFollowsTheWrapMode) {
  const auto png = TinyPng();
  auto tex = engine::Texture2D::Decode(png);
  ASSERT_NE(tex, nullptr);
  // Pixel centres hit exactly; the middle is the mean of all four.
  ExpectColor(tex->GetPixelBilinear(0.25f, 0.25f), 0, 0, 1);
  ExpectColor(tex->GetPixelBilinear(0.75f, 0.75f), 0, 1, 0);
  ExpectColor(tex->GetPixelBilinear(0.5f, 0.5f), 0.5f, 0.5f, 0.5f);
  ExpectColor(tex->GetPixelBilinear(0.5f, 0.25f), 0.5f, 0.5f, 1);  // between blue and white

  // At u = 0 on the bottom row, repeat blends the left edge with the right one (white), clamp does not.
  tex->SetWrapMode(engine::TextureWrapMode::Repeat);
  ExpectColor(tex->GetPixelBilinear(0.0f, 0.25f), 0.5f, 0.5f, 1);
  ExpectColor(tex->GetPixelBilinear(1.25f, -0.75f), 0, 0, 1);  // one whole period away
  tex->SetWrapMode(engine::TextureWrapMode::Clamp);
  ExpectColor(tex->GetPixelBilinear(0.0f, 0.25f), 0, 0, 1);
  ExpectColor(tex->GetPixelBilinear(-3.0f, 7.0f), 1, 0, 0);  // top left corner
  ExpectColor(tex->GetPixelBilinear(NAN, 0.5f), 0, 0, 0);
}

}  // namespace
}  // namespace restest
