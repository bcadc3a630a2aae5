// Widget benchmarks: laying out and dispatching pointers over an interface of about a hundred
// widgets (rows of buttons with labels in layout groups, a slider, a joystick), building its
// triangles, and a frame of tweens.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/animation/Tween.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/WidgetMesh.h"
#include "platform/widgets/WidgetSystem.h"

namespace {

// Built with append: GCC 12 at -O3 warns falsely about `"literal" + std::string`.
std::string Name(const char* prefix, int i) {
  std::string name(prefix);
  name.append(std::to_string(i));
  return name;
}

lc::RectTransform& Child(lc::GameObject& parent, const std::string& name, glm::vec2 size) {
  lc::GameObject& o = lc::GameObject::Create(name, &parent);
  auto& r = o.AddComponent<lc::RectTransform>();
  r.sizeDelta = size;
  return r;
}

// 8 rows of 5 buttons (image, button, label) in groups, a slider and a joystick: ~100 widgets.
void BuildInterface() {
  lc::GameObject& canvas = lc::GameObject::Create("Canvas");
  canvas.AddComponent<lc::Canvas>();
  canvas.AddComponent<lc::CanvasScaler>();
  auto& column = Child(canvas, "Column", {900, 640});
  auto& v = column.gameObject().AddComponent<lc::VerticalLayoutGroup>();
  v.spacing = 8;
  v.childControlWidth = v.childControlHeight = true;
  for (int row = 0; row < 8; ++row) {
    auto& r = Child(column.gameObject(), Name("Row", row), {0, 60});
    auto& h = r.gameObject().AddComponent<lc::HorizontalLayoutGroup>();
    h.spacing = 6;
    h.childControlWidth = true;
    for (int i = 0; i < 5; ++i) {
      auto& b = Child(r.gameObject(), Name("B", i), {0, 60});
      b.gameObject().AddComponent<lc::Image>();
      b.gameObject().AddComponent<lc::Button>().onClick.AddListener([] {});
      auto& label = Child(b.gameObject(), "Label", {0, 0});
      label.anchorMin = {0, 0};
      label.anchorMax = {1, 1};
      auto& t = label.gameObject().AddComponent<lc::Text>();
      t.text = row % 2 ? "开始游戏" : "Start game";
      t.fontSize = 22;
    }
  }
  auto& s = Child(canvas, "Slider", {300, 30});
  s.anchoredPosition = {400, -300};
  s.gameObject().AddComponent<lc::Image>();
  s.gameObject().AddComponent<lc::Slider>();
  auto& zone = Child(canvas, "Zone", {400, 400});
  zone.anchorMin = zone.anchorMax = zone.pivot = {0, 0};
  zone.gameObject().AddComponent<lc::Joystick>();
}

void BM_WidgetsLayout(benchmark::State& state) {
  std::string err;
  lc::Engine::Get().Init(nullptr, {}, err);
  BuildInterface();
  lc::Engine::Get().Frame(1 / 60.f);
  lc::WidgetSystem& widgets = lc::Engine::Get().System<lc::WidgetSystem>();
  lc::Input& input = lc::Input::Get();
  int n = 0;
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) {
      // A finger on the stick and taps on the buttons: layout, then each event raycast.
      input.BeginFrame();
      float x = 300 + float(n++ % 5) * 150;
      input.PushPointer({1, {100, 600}, n == 1 ? lc::PointerPhase::Down : lc::PointerPhase::Move});
      input.PushPointer({2, {x, 200}, lc::PointerPhase::Down});
      input.PushPointer({2, {x, 200}, lc::PointerPhase::Up});
      widgets.BeginFrame();
      benchmark::DoNotOptimize(widgets.drawLists().data());
    }
  }
  input.Reset();
  lc::Engine::Get().Shutdown();
}
BENCHMARK(BM_WidgetsLayout)->Name("Widgets/Layout");

void BM_WidgetsMesh(benchmark::State& state) {
  std::string err;
  lc::Engine::Get().Init(nullptr, {}, err);
  BuildInterface();
  lc::Engine::Get().Frame(1 / 60.f);
  lc::WidgetSystem& widgets = lc::Engine::Get().System<lc::WidgetSystem>();
  lc::WidgetMeshBuilder mesh;
  widgets.BuildMesh(mesh);  // glyphs rasterised, buffers grown
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) {
      widgets.BuildMesh(mesh);
      benchmark::DoNotOptimize(mesh.vertices.data());
    }
  }
  state.counters["vertices"] = double(mesh.vertices.size());
  lc::Engine::Get().Shutdown();
}
BENCHMARK(BM_WidgetsMesh)->Name("Widgets/Mesh");

void BM_TweensFrame(benchmark::State& state) {
  std::string err;
  lc::Engine::Get().Init(nullptr, {}, err);
  // 200 long moves and 50 sequences of a scale joined with a fade, running for the whole run.
  for (int i = 0; i < 200; ++i) {
    lc::Transform& t = lc::GameObject::Create("T").transform();
    lc::Tween::MoveLocal(t, {float(i), 1, 0}, 1e6f).SetEase(lc::Ease::OutBack);
  }
  for (int i = 0; i < 50; ++i) {
    lc::GameObject& o = lc::GameObject::Create("S");
    lc::Image& image = o.AddComponent<lc::Image>();
    lc::Tween::Sequence()
        .Append(lc::Tween::Scale(o.transform(), 10, 1e6f))
        .Join(lc::Tween::Fade(image, 0, 1e6f));
  }
  lc::Engine::Get().Frame(1 / 60.f);
  {
    lc::bench::AllocScope allocs(state);
    for (auto _ : state) lc::Engine::Get().Frame(1 / 60.f);
  }
  lc::Engine::Get().Shutdown();
}
BENCHMARK(BM_TweensFrame)->Name("Tween/Frame");

}  // namespace
