// LayoutGroup: places the active children of a widget in a column (VerticalLayoutGroup), a row
// (HorizontalLayoutGroup) or a grid (GridLayoutGroup), in sibling order, inside the padding,
// with spacing and an alignment of the block. A group that controls its children's size gives
// them their preferred sizes (LayoutElement, a text's measured size, a nested group's), and
// stretches them when forced to expand. Groups lay out every frame and on demand through
// LayoutRebuilder::ForceRebuildLayoutImmediate.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/widgets/Text.h"

namespace lc {

class RectTransform;

class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0};  ///< left, right, top, bottom; units
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The size the group needs on `axis` (0 x, 1 y), given its size on the other axis.
  virtual float Preferred(int axis, float otherSize) = 0;
  /// Sets the rectangles of the children inside the group's current rectangle.
  virtual void Arrange() = 0;

 protected:
  /// Active children that take part in layout, in sibling order (a scratch list).
  const std::vector<RectTransform*>& LayoutChildren();
  /// Places a child's rectangle with its top-left corner at `topLeft` (from the group's
  /// top-left, y down) and size `size`.
  void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
  glm::vec2 AlignmentFraction() const;

 private:
  std::vector<RectTransform*> scratch_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  float Preferred(int axis, float otherSize) override;
  void Arrange() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  float ChildSize(RectTransform& child, int axis, float otherSize);
  bool vertical_;
  std::vector<float> sizes_;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(GridConstraint,
                             {{GridConstraint::Flexible, "Flexible"},
                              {GridConstraint::FixedColumnCount, "FixedColumnCount"},
                              {GridConstraint::FixedRowCount, "FixedRowCount"}})

/// Cells of one size, filled row by row from the top-left.
class GridLayoutGroup final : public LayoutGroup {
 public:
  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  float Preferred(int axis, float otherSize) override;
  void Arrange() override;

 private:
  void Counts(int n, float width, int& columns, int& rows) const;
};

/// Overrides what a layout group reads of a child; negative values leave a hint unset.
class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(FitMode, {{FitMode::Unconstrained, "Unconstrained"},
                                       {FitMode::PreferredSize, "PreferredSize"}})

/// Sizes its own rectangle to its content's preferred size (a text panel that grows with its
/// text, a group that grows with its children).
class ContentSizeFitter final : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
  void Fit();
};

/// Preferred size of a widget on `axis` given its size on the other axis (canvas units).
float LayoutPreferredSize(RectTransform& rect, int axis, float otherSize);
float LayoutFlexibleSize(RectTransform& rect, int axis);

class LayoutRebuilder {
 public:
  /// Fits and arranges `root`'s subtree now: size fitters, then groups, top-down, and writes
  /// the Transforms, so positions and sizes read right after are final.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace lc
