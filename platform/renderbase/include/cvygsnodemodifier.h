#pragma once

#include <vector>

#include "Ge/GeMatrix3d.h"
#include "renderbase_export.h"

// How a node is placed and ordered: a transform (a block insert, a moved selection) and a shift
// of its draw order.
class RENDERBASE_EXPORT CVyGsNodeModifier
{
public:
  CVyGsNodeModifier() = default;
  // Transforming unless the matrix is the identity (within the default tolerance).
  explicit CVyGsNodeModifier(const OdGeMatrix3d& transform, float drawOrderShift = 0.0f);

  const OdGeMatrix3d& GetTransform() const { return m_transform; }
  bool IsTransforming() const { return m_transforming; }
  float GetDrawOrderShift() const { return m_drawOrderShift; }

private:
  OdGeMatrix3d m_transform;
  bool m_transforming = false;
  float m_drawOrderShift = 0.0f;
};

// The modifiers that apply to data drawn inside nested nodes, innermost last, between the
// matrices outside and inside them: the matrix entering the data is outer × modifiers × inner.
class RENDERBASE_EXPORT CVyModifierTransformations
{
public:
  using MODIFIER_LIST = std::vector<const CVyGsNodeModifier*>;

  CVyModifierTransformations() = default;
  CVyModifierTransformations(const MODIFIER_LIST& modifiers,
                             const OdGeMatrix3d& outer = OdGeMatrix3d::kIdentity,
                             const OdGeMatrix3d& inner = OdGeMatrix3d::kIdentity)
    : m_outer(outer), m_inner(inner), m_modifiers(modifiers)
  {}

  OdGeMatrix3d m_outer;
  OdGeMatrix3d m_inner;
  MODIFIER_LIST m_modifiers;

  OdGeMatrix3d GetEntryMatrix() const;
  // Whether any modifier moves the data (null modifiers count as none).
  bool IsTransforming() const;
};

// Adds the draw-order shifts of the modifiers to the orders of the data they apply to.
class RENDERBASE_EXPORT CVyModifiersDrawOrderApplier
{
public:
  explicit CVyModifiersDrawOrderApplier(const CVyModifierTransformations* modifiers);
  float Apply(float order) const { return order + m_shift; }
  std::vector<float> Apply(const float* orders, size_t count) const;

private:
  float m_shift = 0.0f;
};
