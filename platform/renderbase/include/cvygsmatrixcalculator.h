#pragma once

#include <vector>

#include "Ge/GeMatrix3d.h"
#include "cvyclipinfo.h"
#include "renderbase_export.h"

// The matrices of a drawing pass: world to eye and eye to output come from the view, model to
// world from the stack of model transforms that nested blocks and modifiers push. The combined
// model matrices are computed on request (Update*) so that a deep stack costs nothing until a
// primitive needs them; read them after the matching update.
class RENDERBASE_EXPORT CVyGsMatrixCalculator
{
public:
  CVyGsMatrixCalculator();

  // Clears the model stack and the clip boundaries; the view matrices stay.
  void Reset();

  void SetWorldToEyeMatrix(const OdGeMatrix3d& worldToEye);
  void SetEyeToOutputMatrix(const OdGeMatrix3d& eyeToOutput);
  const OdGeMatrix3d& GetWorldToEyeMatrix() const { return m_worldToEye; }
  const OdGeMatrix3d& GetEyeToOutputMatrix() const { return m_eyeToOutput; }
  OdGeMatrix3d GetWorldToOutputMatrix() const { return m_eyeToOutput * m_worldToEye; }

  // The new model-to-world matrix is the current one times the transform.
  void PushModelTransform(const OdGeMatrix3d& transform);
  // False, with nothing changed, when no transform is left to pop.
  bool PopModelTransform();
  int GetModelTransformDepth() const { return static_cast<int>(m_stack.size()); }
  // Whether the transform on top of the stack only moves (false on an empty stack).
  bool IsLastTransformTranslation() const;

  void UpdateModelToWorldMatrix();
  void UpdateModelToEyeMatrix();
  void UpdateModelToOutputMatrix();
  const OdGeMatrix3d& GetModelToWorldMatrix() const { return m_modelToWorld; }
  const OdGeMatrix3d& GetModelToEyeMatrix() const { return m_modelToEye; }
  const OdGeMatrix3d& GetModelToOutputMatrix() const { return m_modelToOutput; }

  // Clip boundaries nest like model transforms.
  void PushClipBoundary(const CVyClipInfo& clip);
  bool PopClipBoundary();
  int GetClipBoundaryDepth() const { return static_cast<int>(m_clips.size()); }
  const CVyClipInfo* GetCurrentClipBoundary() const { return m_clips.empty() ? nullptr : &m_clips.back(); }
  // Whether geometry is clipped by a boundary of the drawing (a clipped block or image).
  bool IsODAClipped() const { return !m_clips.empty(); }

private:
  struct Entry
  {
    OdGeMatrix3d transform;
    OdGeMatrix3d modelToWorld;
    bool translation;
  };
  const OdGeMatrix3d& currentModelToWorld() const;

  OdGeMatrix3d m_worldToEye;
  OdGeMatrix3d m_eyeToOutput;
  OdGeMatrix3d m_modelToWorld;
  OdGeMatrix3d m_modelToEye;
  OdGeMatrix3d m_modelToOutput;
  std::vector<Entry> m_stack;
  std::vector<CVyClipInfo> m_clips;
};
