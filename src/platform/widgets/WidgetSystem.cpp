/*
 * Lays out the canvases, turns pointer input into handler calls and feeds the mesh builder.
 * UpdateLayout walks the tree of each active root canvas and fills the first drawCount_ entries of
 * draws_ with the graphics to draw and the components a pointer can hit. BuildMesh reads these
 * lists forwards and Raycast backwards, so what is drawn last is hit first. The lists hold plain
 * pointers, so BeginFrame rebuilds them when LayoutStale reports a change or input is waiting, and
 * LateFrame rebuilds them after the frame's work.
 */
#include "platform/widgets/WidgetSystem.h"

#include <algorithm>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLookup.h"
#include "platform/widgets/WidgetMesh.h"

namespace lc {

namespace {
// Null in gives null out, so callers can pass an empty hover or press slot straight in.
PointerHandler* AsHandler(Component* c) { return WidgetCast<PointerHandler>(c); }

// The first enabled pointer handler on `object` or above it, up to its canvas.
Component* HandlerFrom(GameObject* object) {
  // A press on a button's label climbs to the button this way. A null object skips the loop, which
  // HandlerAt relies on when the ray hits nothing. The root canvas's own components are tried
  // before the climb stops.
  for (GameObject* o = object; o; o = o->parent()) {
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && !c->IsDestroying() && AsHandler(c.get())) return c.get();
    if (auto* canvas = FindWidgetComponent<Canvas>(*o); canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}

// An object counts as under itself; a null object is under nothing.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

void WidgetSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
  // Goes up even when the canvas was already listed; a changed count makes the layout stale.
  ++canvasesChanged_;
}

void WidgetSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  ++canvasesChanged_;
}

void WidgetSystem::SetExpandedDropdown(Dropdown* dropdown) { expanded_ = dropdown; }

void WidgetSystem::UpdateLayout() {
  // Only the count is reset, so the lists inside draws_ keep their storage between passes. Entries
  // from drawCount_ on are leftovers and must not be read.
  drawCount_ = 0;
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    canvas->FitToScreen();
    RectTransform& rt = RectTransform::Ensure(canvas->gameObject());
    if (drawCount_ == draws_.size()) draws_.emplace_back();
    size_t index = drawCount_++;
    draws_[index].canvas = canvas;
    draws_[index].graphics.clear();
    draws_[index].targets.clear();
    LayoutSubtree(canvas->gameObject(), rt.sizeDelta, rt.pivot, index, true);
  }
  // Insertion sort: stable, in place (no buffer to allocate) and there are only a few.
  for (size_t i = 1; i < drawCount_; ++i)
    for (size_t j = i; j > 0 && draws_[j].canvas->SortOrder() < draws_[j - 1].canvas->SortOrder();
         --j)
      std::swap(draws_[j], draws_[j - 1]);
  // Stamped after the walk, so churn caused by laying out does not make the result look stale.
  laidOut_ = {Object::Churn(), Screen::width(), Screen::height(), canvasesChanged_};
}

bool WidgetSystem::LayoutStale() const {
  return laidOut_.churn != Object::Churn() || laidOut_.width != Screen::width() ||
         laidOut_.height != Screen::height() || laidOut_.canvasesChanged != canvasesChanged_;
}

// Sizes flow from parent to child: the object fits its content, takes its rectangle from the
// parent, arranges its children, and only then are the children visited. Changing that order would
// place children by an old size.
void WidgetSystem::LayoutSubtree(GameObject& object, glm::vec2 parentSize, glm::vec2 parentPivot,
                                 size_t drawIndex, bool blocks) {
  // An inactive object ends the walk here, so its whole subtree is neither drawn nor hit.
  if (!object.activeInHierarchy()) return;
  // draws_ may grow below (nested canvases), so draw lists are named by index, not address.
  if (auto* canvas = FindWidgetComponent<Canvas>(object);
      canvas && canvas != draws_[drawIndex].canvas && canvas->overrideSorting &&
      canvas->enabled()) {
    // A nested canvas that overrides sorting gets a draw list of its own, which the rest of its
    // subtree goes into and the sort in UpdateLayout can move. The root's own canvas is ruled out
    // by the comparison with the current list's canvas.
    drawIndex = drawCount_;
    if (drawCount_ == draws_.size()) draws_.emplace_back();
    ++drawCount_;
    draws_[drawIndex].canvas = canvas;
    draws_[drawIndex].graphics.clear();
    draws_[drawIndex].targets.clear();
  }
  RectTransform* rt = FindWidgetComponent<RectTransform>(object);
  if (auto* fitter = FindWidgetComponent<ContentSizeFitter>(object); fitter && fitter->enabled())
    fitter->Fit();
  if (rt && object.parent() && FindWidgetComponent<RectTransform>(*object.parent()))
    rt->ApplyWithParentSize(parentSize, parentPivot);
  if (auto* group = FindWidgetComponent<LayoutGroup>(object); group && group->enabled())
    group->Arrange();
  // One group that does not block turns off its whole subtree, unless a group below ignores its
  // parents: (false || true) && true makes that branch hittable again.
  if (auto* g = FindWidgetComponent<CanvasGroup>(object); g && g->enabled())
    blocks = (blocks || g->ignoreParentGroups) && g->blocksRaycasts;
  for (auto& c : object.components()) {
    if (!c->enabled() || c->IsDestroying()) continue;
    // A graphic is listed for drawing whether or not it takes raycasts. One that is also a handler
    // goes through this branch, so raycastTarget decides for it.
    if (auto* graphic = WidgetCast<Graphic>(c.get())) {
      draws_[drawIndex].graphics.push_back(graphic);
      if (graphic->raycastTarget && blocks) draws_[drawIndex].targets.push_back(graphic);
    } else if (auto* h = AsHandler(c.get()); h && h->RaycastsOwnRect() && blocks) {
      draws_[drawIndex].targets.push_back(c.get());
    }
  }
  glm::vec2 size = rt ? rt->rect().size : parentSize;
  glm::vec2 pivot = rt ? rt->pivot : parentPivot;
  for (size_t i = 0; i < object.children().size(); ++i)
    LayoutSubtree(*object.children()[i], size, pivot, drawIndex, blocks);
}

GameObject* WidgetSystem::Raycast(glm::vec2 p) {
  // The topmost canvas is tried first, and within it the component drawn last.
  for (size_t d = drawCount_; d-- > 0;) {
    const CanvasDraw& draw = draws_[d];
    for (size_t i = draw.targets.size(); i-- > 0;) {
      Component* c = draw.targets[i];
      // The component may have been switched off since the lists were built.
      if (!c->isActiveAndEnabled()) continue;
      if (auto* g = WidgetCast<Graphic>(c)) {
        if (g->Raycast(p)) return &c->gameObject();
      } else if (auto* rt = FindWidgetComponent<RectTransform>(c->gameObject());
                 rt && rt->ContainsScreenPoint(p)) {
        return &c->gameObject();
      }
    }
  }
  return nullptr;
}

Component* WidgetSystem::HandlerAt(glm::vec2 p) { return HandlerFrom(Raycast(p)); }

WidgetSystem::PointerState& WidgetSystem::State(int id) {
  for (auto& s : pointers_)
    if (s.id == id) return s;
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

// Handles one pointer event with `p` in y-up screen pixels, using the lists of the latest layout.
// Press and hover are remembered per pointer id, so several fingers do not disturb each other.
void WidgetSystem::Dispatch(int id, int phase, glm::vec2 p) {
  PointerState& st = State(id);
  PointerEventData e;
  e.pointerId = id;
  e.position = p;
  e.delta = p - st.last;
  e.pressPosition = st.down ? st.pressPosition : p;
  Component* under = HandlerAt(p);
  // Does nothing while the pointer stays on the same handler; otherwise the old one hears of the
  // exit before the new one hears of the enter.
  auto hover = [&](Component* now) {
    Component* before = st.hover.Get();
    if (before == now) return;
    if (auto* h = AsHandler(before)) h->OnPointerExit(e);
    st.hover = now;
    if (auto* h = AsHandler(now)) h->OnPointerEnter(e);
  };

  if (phase == int(PointerPhase::Down)) {
    if (Dropdown* open = expanded_.Get(); open && open->IsExpanded()) {
      GameObject* hit = Raycast(p);
      GameObject* list = open->gameObject().transform().Find("Dropdown List")
                             ? &open->gameObject().transform().Find("Dropdown List")->gameObject()
                             : nullptr;
      // Returning here leaves st.down and st.press unset, so the release that follows clicks
      // nothing. A press inside the list goes on as an ordinary one.
      if (!hit || !list || !IsUnder(hit, list)) {
        open->Hide();  // the press only closes the list
        st.last = p;
        return;
      }
    }
    hover(under);
    st.down = true;
    st.pressPosition = p;
    e.pressPosition = p;
    st.press = under;
    if (auto* h = AsHandler(under)) h->OnPointerDown(e);
  } else if (phase == int(PointerPhase::Move)) {
    // Drags go to the widget that was pressed, wherever the pointer is now, so a slider keeps
    // following outside its own rectangle.
    if (st.down) {
      if (auto* h = AsHandler(st.press.Get())) h->OnDrag(e);
    }
    // While held, pointer 0 still updates its hover; other pointers keep theirs until release.
    if (!st.down || id == 0) hover(under);
  } else {
    Component* pressed = st.press.Get();
    // The press is cleared before the handlers run. Pressing A and releasing over B gives A an
    // OnPointerUp but no click.
    st.down = false;
    st.press.Reset();
    if (auto* h = AsHandler(pressed)) {
      h->OnPointerUp(e);
      // Checked again because OnPointerUp may have disabled the widget.
      if (pressed == under && pressed->isActiveAndEnabled()) h->OnPointerClick(e);
    }
    if (id != 0) hover(nullptr);  // a lifted finger hovers nothing
  }
  st.last = p;
}

// "Canvas/UI/Play" looks for a root named "Canvas", then "UI/Play" below it. A root of that name
// without the rest does not end the search; the first full match wins, with the persistent scene
// tried last.
GameObject* WidgetSystem::FindPath(const std::string& path) {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  GameObject* found = nullptr;
  auto search = [&](const Scene& scene) {
    for (auto& root : scene.roots()) {
      if (found || root->name() != first) continue;
      if (rest.empty()) {
        found = root.get();
      } else if (Transform* t = root->transform().Find(rest)) {
        found = &t->gameObject();
      }
    }
  };
  for (auto& scene : World::Get().scenes()) search(*scene);
  search(World::Get().persistentScene());
  return found;
}

bool WidgetSystem::Click(const std::string& path) {
  GameObject* found = FindPath(path);
  if (!found || !Press(*found)) {
    Log::Error("no widget to click at \"" + path + "\"");
    return false;
  }
  return true;
}

// Presses without a raycast, so a widget covered by another still responds. The stored pointer
// states are not touched, and the handler may sit on an object above `widget`.
bool WidgetSystem::Press(GameObject& widget) {
  GameObject* found = &widget;
  Component* handler = found->activeInHierarchy() ? HandlerFrom(found) : nullptr;
  if (!handler) return false;
  PointerEventData e;
  e.pointerId = -1;
  // The position is the centre of the named widget, even when an ancestor handles the press.
  if (auto* rt = FindWidgetComponent<RectTransform>(*found)) e.position = rt->ScreenRect().center();
  e.pressPosition = e.position;
  auto* h = AsHandler(handler);
  h->OnPointerDown(e);
  h->OnPointerUp(e);
  if (handler->isActiveAndEnabled()) h->OnPointerClick(e);
  return true;
}

void WidgetSystem::BeginFrame() {
  const Input& input = Input::Get();
  float height = float(Screen::height());
  const auto& events = input.pointerEvents();
  // Last frame's late pass laid out what the frame's work did. Since then only a scene load,
  // destruction or a new screen size can have moved anything, and pointers need the layout
  // they are aimed at; otherwise that pass stands, so a frame lays out once.
  if (LayoutStale() || !events.empty() || !input.clicks().empty()) UpdateLayout();
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0) UpdateLayout();  // the last event may have opened or moved widgets
    const PointerEvent& ev = events[i];
    // Input counts y from the top, the widgets from the bottom: at height 720, y = 20 becomes 700.
    Dispatch(ev.id, int(ev.phase), {ev.position.x, height - ev.position.y});
  }
  if (!input.clicks().empty()) {
    for (const std::string& path : input.clicks()) {
      // The click before may have opened or moved widgets, so each path is pressed on a fresh
      // layout.
      UpdateLayout();
      Click(path);
    }
  }
}

// Runs unconditionally, because LayoutStale does not notice a widget whose text or size was merely
// changed.
void WidgetSystem::LateFrame(float, float) { UpdateLayout(); }

void WidgetSystem::BuildMesh(WidgetMeshBuilder& out) {
  out.Clear();
  for (size_t d = 0; d < drawCount_; ++d)
    for (Graphic* g : draws_[d].graphics) {
      // Skips what was disabled after the layout pass.
      if (!g->isActiveAndEnabled()) continue;
      // Must come before the graphic builds, since the builder transforms the local points it is
      // given by this matrix.
      out.SetMatrix(g->transform().localToWorldMatrix());
      g->BuildMesh(out);
    }
}

}  // namespace lc
