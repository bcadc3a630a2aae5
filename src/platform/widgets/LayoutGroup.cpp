/*
 * Measures widgets and writes the rectangles of a group's children. Measuring goes down the tree:
 * a group's Preferred asks LayoutPreferredSize for the children it controls, which may call
 * Preferred on a nested group. Arranging starts from the group's own current rectangle, so that
 * must be settled first; Rebuild therefore fits, applies and arranges an object before it visits
 * the children. Place sets only RectTransform fields, and the child's own Apply carries them to
 * its Transform. Each group reuses its scratch list, so the result of LayoutChildren holds until
 * the next call on that same group.
 */
#include "platform/widgets/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetLookup.h"

namespace lc {

// The first source with an answer wins: an enabled LayoutElement's hint, an enabled group's need,
// the first enabled graphic with a non-negative size, then the current size. As the group comes
// before the graphics, a panel's background does not decide the size of a panel that lays out
// children.
float LayoutPreferredSize(RectTransform& rect, int axis, float otherSize) {
  GameObject& o = rect.gameObject();
  if (auto* e = FindWidgetComponent<LayoutElement>(o); e && e->enabled()) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    // Zero is a real hint and returns here; only a negative value falls through to the next
    // source.
    if (v >= 0) return v;
  }
  if (auto* g = FindWidgetComponent<LayoutGroup>(o); g && g->enabled())
    return g->Preferred(axis, otherSize);
  for (auto& c : o.components())
    if (auto* graphic = WidgetCast<Graphic>(c.get()); graphic && graphic->enabled()) {
      float v = axis == 0 ? graphic->PreferredWidth() : graphic->PreferredHeight(otherSize);
      if (v >= 0) return v;
    }
  return rect.rect().size[axis];
}

// The weight of a widget's share in surplus space; without a hint it is 0, so it takes none unless
// the group forces expansion.
float LayoutFlexibleSize(RectTransform& rect, int axis) {
  if (auto* e = FindWidgetComponent<LayoutElement>(rect.gameObject()); e && e->enabled()) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0;
}

// LayoutGroup -------------------------------------------------------------------------------

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
  // Clearing keeps the vector's capacity, so repeated layouts seldom allocate.
  scratch_.clear();
  for (auto& child : gameObject().children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rt = FindWidgetComponent<RectTransform>(*child);
    if (!rt) continue;
    // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
    if (auto* e = FindWidgetComponent<LayoutElement>(*child); e && e->enabled() && e->ignoreLayout)
      continue;
    scratch_.push_back(rt);
  }
  return scratch_;
}

// Both anchors go to the parent's top-left corner, so sizeDelta is the full size. Anchored y
// points up, hence the minus sign. For topLeft (10, 20), size (100, 50) and a centred pivot the
// anchored position is (60, -45).
void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  child.anchoredPosition = {topLeft.x + size.x * child.pivot.x,
                            -(topLeft.y + size.y * (1 - child.pivot.y))};
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
  // The enum's value is read as row * 3 + column: 5 gives column 2 and row 1, so (1, 0.5), the
  // right edge at half height.
  int a = int(childAlignment);
  return {float(a % 3) * 0.5f, float(a / 3) * 0.5f};  // x from the left, y from the top
}

// Horizontal and vertical -------------------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, int axis, float otherSize) {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  return control ? LayoutPreferredSize(child, axis, otherSize) : child.rect().size[axis];
}

float HorizontalOrVerticalLayoutGroup::Preferred(int axis, float otherSize) {
  const auto& children = LayoutChildren();
  int main = vertical_ ? 1 : 0;
  float pad = axis == 0 ? padding.x + padding.y : padding.z + padding.w;
  // Used only for axis 1, where otherSize is the group's width; for axis 0 it is a height and this
  // value is not read.
  float innerWidth = std::max(0.0f, otherSize - padding.x - padding.y);
  float total = 0;
  for (RectTransform* c : children) {
    // A height needs the child's width, as Arrange would give it (a text's width sets its height).
    float width = 0;
    if (axis == 1) {
      width = childControlWidth ? LayoutPreferredSize(*c, 0, 0) : c->rect().size.x;
      if (main == 1 && childControlWidth && childForceExpandWidth)
        width = innerWidth;
      else if (main == 1 && innerWidth > 0)
        width = std::min(width, innerWidth);
    }
    float s = ChildSize(*c, axis, width);
    // Sizes add up along the main axis; across it the largest child decides.
    total = axis == main ? total + s : std::max(total, s);
  }
  // The empty check matters because size() - 1 is unsigned and would wrap. An empty group needs
  // just its padding.
  if (axis == main && !children.empty()) total += spacing * float(children.size() - 1);
  return total + pad;
}

// Works in two passes: the first measures each child and sums sizes and weights, the second places
// them once the surplus is known.
void HorizontalOrVerticalLayoutGroup::Arrange() {
  RectTransform& self = RectTransform::Ensure(gameObject());
  glm::vec2 size = self.rect().size;
  glm::vec2 inner(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
  // Measuring a child group fills that group's scratch list, never ours.
  const std::vector<RectTransform*>& children = LayoutChildren();
  size_t n = children.size();
  if (n == 0) return;
  int main = vertical_ ? 1 : 0, cross = 1 - main;
  bool controlMain = main == 0 ? childControlWidth : childControlHeight;
  bool forceMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
  bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
  bool forceCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
  glm::vec2 align = AlignmentFraction();

  sizes_.assign(n * 3, 0);  // cross size, main size, flexible weight
  float total = spacing * float(n - 1), flexTotal = 0;
  for (size_t i = 0; i < n; ++i) {
    RectTransform& c = *children[i];
    // Across the main axis a controlled child fills the inner size when forced, else takes its
    // preferred size up to that limit. It comes first because the main size may depend on it, as a
    // text's height does on its width.
    float cs =
        controlCross
            ? (forceCross ? inner[cross] : std::min(LayoutPreferredSize(c, cross, 0), inner[cross]))
            : c.rect().size[cross];
    float ms = controlMain ? LayoutPreferredSize(c, main, cs) : c.rect().size[main];
    float flex = LayoutFlexibleSize(c, main);
    // Forcing raises the weight to at least 1, so a larger hint still earns a larger share.
    if (forceMain) flex = std::max(flex, 1.0f);
    sizes_[i * 3] = cs;
    sizes_[i * 3 + 1] = ms;
    sizes_[i * 3 + 2] = flex;
    total += ms;
    flexTotal += flex;
  }
  float surplus = inner[main] - total;
  float slotExtra = 0;
  if (surplus > 0 && flexTotal > 0) {
    if (controlMain) {
      // Surplus is split by weight. With 300 inside, spacing 10, sizes 50 and 100 and weights 1
      // and 3, the surplus is 140 and the sizes become 85 and 205, which with the spacing fill
      // 300.
      for (size_t i = 0; i < n; ++i) sizes_[i * 3 + 1] += surplus * sizes_[i * 3 + 2] / flexTotal;
    } else {
      slotExtra = surplus / float(n);  // children keep their size; their slots grow
    }
    // The surplus is now spent; left in place, it would also shift the whole block by the
    // alignment below.
    surplus = 0;
  }
  float alignMain = main == 0 ? align.x : align.y;
  float alignCross = cross == 0 ? align.x : align.y;
  // Children that overflow start at the padding and run past the far end, whatever the alignment.
  float at = std::max(0.0f, surplus) * alignMain;
  for (size_t i = 0; i < n; ++i) {
    float cs = sizes_[i * 3], ms = sizes_[i * 3 + 1];
    glm::vec2 topLeft(0), sz(0);
    float crossAt = (inner[cross] - cs) * alignCross;
    // A child that keeps its size is aligned within its widened slot: with 70 extra and centre
    // alignment it sits 35 in.
    float mainAt = at + slotExtra * alignMain;
    topLeft[main] = mainAt;
    topLeft[cross] = crossAt;
    sz[main] = ms;
    sz[cross] = cs;
    Place(*children[i], topLeft + glm::vec2(padding.x, padding.z), sz);
    at += ms + slotExtra + spacing;
  }
}

// Grid --------------------------------------------------------------------------------------

void GridLayoutGroup::Counts(int n, float width, int& columns, int& rows) const {
  int count = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = count;
  } else if (constraint == GridConstraint::FixedRowCount) {
    // Rounds up: 7 children in 2 rows need 4 columns.
    columns = std::max(1, (n + count - 1) / count);
  } else {
    float inner = width - padding.x - padding.y;
    // The last column has no spacing after it, so one spacing is added before dividing: 320 inside
    // with cells of 100 and spacing 10 gives 330 / 110, or 3 columns. The small term keeps an
    // exact fit from losing a column to rounding.
    columns = std::max(1, int(std::floor((inner + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
  }
  rows = std::max(1, (n + columns - 1) / columns);
}

float GridLayoutGroup::Preferred(int axis, float otherSize) {
  // An empty grid still asks for at least one cell plus padding.
  int n = int(LayoutChildren().size());
  int columns = 1, rows = 1;
  if (axis == 0) {
    if (constraint == GridConstraint::Flexible)
      columns = std::max(1, int(std::ceil(std::sqrt(float(n)))));
    else
      Counts(n, 1e9f, columns, rows);
    return padding.x + padding.y + float(columns) * cellSize.x + float(columns - 1) * spacing.x;
  }
  Counts(n, otherSize, columns, rows);
  return padding.z + padding.w + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange() {
  RectTransform& self = RectTransform::Ensure(gameObject());
  glm::vec2 size = self.rect().size;
  const auto& children = LayoutChildren();
  int n = int(children.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  Counts(n, size.x, columns, rows);
  glm::vec2 block(float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                  float(rows) * cellSize.y + float(rows - 1) * spacing.y);
  glm::vec2 inner(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
  // A block larger than the inner size is clamped to no offset, so it starts at the top-left
  // padding.
  glm::vec2 start =
      glm::max(inner - block, glm::vec2(0)) * AlignmentFraction() + glm::vec2(padding.x, padding.z);
  for (int i = 0; i < n; ++i) {
    // Fills row by row: with 3 columns, child 5 goes to column 2, row 1.
    glm::vec2 cell(float(i % columns), float(i / columns));
    Place(*children[size_t(i)], start + cell * (cellSize + spacing), cellSize);
  }
}

// Fitter and rebuild ------------------------------------------------------------------------

void ContentSizeFitter::Fit() {
  RectTransform& rt = RectTransform::Ensure(gameObject());
  glm::vec2 size = rt.rect().size;
  if (horizontalFit == FitMode::PreferredSize) size.x = LayoutPreferredSize(rt, 0, size.y);
  if (verticalFit == FitMode::PreferredSize) size.y = LayoutPreferredSize(rt, 1, size.x);
  rt.SetSizeWithCurrentAnchors(size);
}

namespace {
// The order matters: Fit sets this object's size, Apply writes its Transform, and Arrange divides
// that size among the children. Each child then repeats this with the rectangle it was just given.
// An inactive object ends the walk for its whole subtree.
void Rebuild(GameObject& o) {
  if (!o.activeInHierarchy()) return;
  if (auto* f = FindWidgetComponent<ContentSizeFitter>(o); f && f->enabled()) f->Fit();
  if (auto* rt = FindWidgetComponent<RectTransform>(o)) rt->Apply();
  if (auto* g = FindWidgetComponent<LayoutGroup>(o); g && g->enabled()) g->Arrange();
  for (size_t i = 0; i < o.children().size(); ++i) Rebuild(*o.children()[i]);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  Rebuild(root.gameObject());
}

}  // namespace lc

// The fields both linear groups share, listed once so their registered names stay alike. The grid
// cannot use it, because its spacing is a vector and it has no control or expand flags.
#define LC_HV_FIELDS(T)                                          \
  .Field("padding", &T::padding)                                 \
      .Field("childAlignment", &T::childAlignment)               \
      .Field("spacing", &T::spacing)                             \
      .Field("childControlWidth", &T::childControlWidth)         \
      .Field("childControlHeight", &T::childControlHeight)       \
      .Field("childForceExpandWidth", &T::childForceExpandWidth) \
      .Field("childForceExpandHeight", &T::childForceExpandHeight)

LC_REGISTER_COMPONENT(lc::VerticalLayoutGroup, "VerticalLayoutGroup",
                      LC_HV_FIELDS(lc::VerticalLayoutGroup))
LC_REGISTER_COMPONENT(lc::HorizontalLayoutGroup, "HorizontalLayoutGroup",
                      LC_HV_FIELDS(lc::HorizontalLayoutGroup))
LC_REGISTER_COMPONENT(lc::GridLayoutGroup, "GridLayoutGroup",
                      .Field("padding", &lc::GridLayoutGroup::padding)
                          .Field("childAlignment", &lc::GridLayoutGroup::childAlignment)
                          .Field("cellSize", &lc::GridLayoutGroup::cellSize)
                          .Field("spacing", &lc::GridLayoutGroup::spacing)
                          .Field("constraint", &lc::GridLayoutGroup::constraint)
                          .Field("constraintCount", &lc::GridLayoutGroup::constraintCount))
LC_REGISTER_COMPONENT(lc::LayoutElement, "LayoutElement",
                      .Field("ignoreLayout", &lc::LayoutElement::ignoreLayout)
                          .Field("preferredWidth", &lc::LayoutElement::preferredWidth)
                          .Field("preferredHeight", &lc::LayoutElement::preferredHeight)
                          .Field("flexibleWidth", &lc::LayoutElement::flexibleWidth)
                          .Field("flexibleHeight", &lc::LayoutElement::flexibleHeight))
LC_REGISTER_COMPONENT(lc::ContentSizeFitter, "ContentSizeFitter",
                      .Field("horizontalFit", &lc::ContentSizeFitter::horizontalFit)
                          .Field("verticalFit", &lc::ContentSizeFitter::verticalFit))
