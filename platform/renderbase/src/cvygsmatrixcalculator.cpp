/*
 * Keeps a stack of model transforms and derives the model-to-world, model-to-eye and
 * model-to-output matrices from it. Pushes, pops and the two setters leave those results as they
 * were until an Update call; UpdateModelToOutputMatrix runs the world and eye steps first. Clip
 * boundaries have their own stack and do not affect the matrices.
 */
#include "cvygsmatrixcalculator.h"

namespace
{
bool onlyMoves(const OdGeMatrix3d& m)
{
  // Compared exactly, leaving out the translation column: the identity passes, the slightest
  // rotation or scale does not.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (m[r][c] != (r == c ? 1.0 : 0.0))
        return false;
  return m[3][3] == 1.0;
}
} // namespace

CVyGsMatrixCalculator::CVyGsMatrixCalculator() = default;

void CVyGsMatrixCalculator::Reset()
{
  m_stack.clear();
  m_clips.clear();
  UpdateModelToOutputMatrix();
}

void CVyGsMatrixCalculator::SetWorldToEyeMatrix(const OdGeMatrix3d& worldToEye) { m_worldToEye = worldToEye; }

void CVyGsMatrixCalculator::SetEyeToOutputMatrix(const OdGeMatrix3d& eyeToOutput)
{
  m_eyeToOutput = eyeToOutput;
}

const OdGeMatrix3d& CVyGsMatrixCalculator::currentModelToWorld() const
{
  static const OdGeMatrix3d identity;
  return m_stack.empty() ? identity : m_stack.back().modelToWorld;
}

void CVyGsMatrixCalculator::PushModelTransform(const OdGeMatrix3d& transform)
{
  // Each entry stores the whole product, so a pop needs no inverse: pushing A then B keeps A and A
  // * B, and a point meets B first.
  m_stack.push_back(Entry{transform, currentModelToWorld() * transform, onlyMoves(transform)});
}

bool CVyGsMatrixCalculator::PopModelTransform()
{
  if (m_stack.empty())
    return false;
  m_stack.pop_back();
  return true;
}

bool CVyGsMatrixCalculator::IsLastTransformTranslation() const
{
  return !m_stack.empty() && m_stack.back().translation;
}

void CVyGsMatrixCalculator::UpdateModelToWorldMatrix() { m_modelToWorld = currentModelToWorld(); }

void CVyGsMatrixCalculator::UpdateModelToEyeMatrix()
{
  UpdateModelToWorldMatrix();
  m_modelToEye = m_worldToEye * m_modelToWorld;
}

void CVyGsMatrixCalculator::UpdateModelToOutputMatrix()
{
  UpdateModelToEyeMatrix();
  m_modelToOutput = m_eyeToOutput * m_modelToEye;
}

void CVyGsMatrixCalculator::PushClipBoundary(const CVyClipInfo& clip) { m_clips.push_back(clip); }

bool CVyGsMatrixCalculator::PopClipBoundary()
{
  if (m_clips.empty())
    return false;
  m_clips.pop_back();
  return true;
}
