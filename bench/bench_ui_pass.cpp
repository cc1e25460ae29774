// The UI pass's CPU work per frame (walking the stage and building the draw list; the GPU
// submission is one upload and a draw call per command), for the race HUD and for the busiest
// popup of package "Main" (the window item that shows the most objects), with the real content and
// fonts. Counters: draw calls (commands), vertices, heap allocations and glyphs rasterised per frame
// in steady state. A changing HUD re-lays out its distance text every frame, as a race does.
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/render/GlyphAtlas.h"
#include "platform/res/Resources.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/UIStage.h"
#include "platform/ui/draw/UIRenderPass.h"
#include "platform/ui/text/TextMetricsFactory.h"
#include "support/AllocCounter.h"

namespace {

using namespace engine;
using namespace engine::ui;

int Shown(const UIObject& o) {
  if (!o.visible() || !o.active()) return 0;
  int n = 1;
  if (const auto* c = dynamic_cast<const UIComponent*>(&o))
    for (const auto& child : c->children()) n += Shown(*child);
  return n;
}

struct Scene {
  GlyphAtlas* atlas = nullptr;
  std::shared_ptr<UIObject> window;
};

Scene Open(const std::string& item) {
  static bool started = false;
  if (!started) {
    Resources::SetContentRoot(ROADBRAWL_CONTENT_DIR);
    SetTextMetrics(CreateTextMetrics());
    UIPackage::AddPackage("UI/Base");
    UIPackage::AddPackage("UI/Main");
    UIStage::Instance().SetDesignSize(540, 960);
    started = true;
  }
  static GlyphAtlas atlas;
  UIStage::Instance().root().RemoveChildren(0, -1, true);
  UIStage::Instance().SetScreenSize(540, 960);
  Scene s{&atlas, UIPackage::CreateObject("Main", item)};
  if (s.window) UIStage::Instance().root().AddChild(s.window);
  return s;
}

// The window item of "Main" (540 x 960, not the HUD or the home screen) with the most shown objects.
std::string BusiestPopup() {
  std::string best;
  int most = 0;
  for (const auto& item : UIPackage::GetByName("Main")->items()) {
    const std::string& name = item->name;
    if (item->width != 540 || item->height != 960 || name == "BattleWindow" || name == "MainWindow") continue;
    auto object = UIPackage::CreateObject("Main", name);
    const int n = object ? Shown(*object) : 0;
    if (n > most) most = n, best = name;
  }
  return best;
}

void Run(benchmark::State& state, const std::string& item,
         const std::function<void(UIObject&, int)>& perFrame = {}) {
  Scene s = Open(item);
  if (!s.window) {
    state.SkipWithError(("no item " + item).c_str());
    return;
  }
  UIRenderPass pass;
  const Vector2 screen = UIStage::Instance().screenSize();
  int frame = 0;
  auto one = [&] {
    s.atlas->BeginFrame();
    if (perFrame) perFrame(*s.window, frame++);
    benchmark::DoNotOptimize(pass.Build(*s.atlas, screen).vertices().data());
  };
  for (int i = 0; i < 50; ++i) one();  // buffers grown, glyphs in the atlas
  const uint64_t allocations = alloccount::Total(), glyphs = s.atlas->glyphsRasterised();
  const uint64_t rebuilds = pass.texts().rebuilds();
  for (auto _ : state) one();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(pass.list().commands().size());
  state.counters["vertices"] = static_cast<double>(pass.list().vertices().size());
  state.counters["objects"] = Shown(*s.window);
  state.counters["allocs_per_frame"] = static_cast<double>(alloccount::Total() - allocations) / frames;
  state.counters["glyphs_per_frame"] = static_cast<double>(s.atlas->glyphsRasterised() - glyphs) / frames;
  state.counters["text_layouts_per_frame"] = static_cast<double>(pass.texts().rebuilds() - rebuilds) / frames;
  state.SetLabel(item);
}

void BM_UiPassRaceHud(benchmark::State& state) { Run(state, "BattleWindow"); }
BENCHMARK(BM_UiPassRaceHud)->Unit(benchmark::kMicrosecond);

// The distance readout changes every frame (a new percentage every few frames in a race).
void BM_UiPassRaceHudChanging(benchmark::State& state) {
  Run(state, "BattleWindow", [](UIObject& window, int frame) {
    auto* pane = dynamic_cast<UIComponent*>(&window);
    if (UIObject* text = pane ? pane->GetChildByPath("selfMileage.rankTxt") : nullptr)
      text->SetText(std::to_string(frame % 100) + "%");
  });
}
BENCHMARK(BM_UiPassRaceHudChanging)->Unit(benchmark::kMicrosecond);

void BM_UiPassBusiestPopup(benchmark::State& state) {
  Open("BattleWindow");
  Run(state, BusiestPopup());
}
BENCHMARK(BM_UiPassBusiestPopup)->Unit(benchmark::kMicrosecond);

}  // namespace
