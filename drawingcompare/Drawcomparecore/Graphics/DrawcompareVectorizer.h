#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include <set>

#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiContext.h"
#include "StaticRxObject.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"

// The drawing engine of a comparison: the SDK draws each entity and the engine records what
// comes out. A vectorizer keeps the thread's object tree in step with the drawables it draws
// (each one, at any depth, a node of its own), leaves out the classes that cannot be compared
// and, on request, hatches, and draws entities on layers that are off or frozen like any other.
namespace Drawcompare
{
// The fixed view: the world from above.
class DRAWCOMPARECORE_EXPORT Viewport : public OdGiDummyViewport
{
public:
  OdGePoint3d getCameraLocation() const override { return m_cameraLocation; }
  OdGePoint3d getCameraTarget() const override { return m_cameraTarget; }
  OdGeVector3d getCameraUpVector() const override { return m_cameraUpVector; }
  OdUInt32 viewportId() const override { return static_cast<OdUInt32>(-1); }

private:
  OdGePoint3d m_cameraLocation = OdGePoint3d::kOrigin;
  OdGePoint3d m_cameraTarget = OdGePoint3d::kOrigin + OdGeVector3d::kZAxis;
  OdGeVector3d m_cameraUpVector = OdGeVector3d::kYAxis;
};

// The drawing context each vectorizer draws with: filled areas as outlines except while a hatch
// draws, TrueType text as outlines. A run-time class of the engine ("rxInit" of the facade).
class DRAWCOMPARECORE_EXPORT GiContextForDbDatabase : public OdGiContextForDbDatabase
{
  ODRX_DECLARE_MEMBERS(GiContextForDbDatabase);

public:
  bool fillTtf() const override { return false; }
  bool fillMode() const override { return m_bFillMode; }
  void setFillMode(bool on) { m_bFillMode = on; }

private:
  bool m_bFillMode = false;
};
using GiContextForDbDatabasePtr = OdSmartPtr<GiContextForDbDatabase>;

class DRAWCOMPARECORE_EXPORT Vectorizer : public OdGiBaseVectorizer, public Contextable
{
public:
  Vectorizer();

  OdGiViewport& viewport() const override;
  void SetIgnoreHatch(bool ignore) { m_bIgnoreHatch = ignore; }
  // The set must outlive the vectorizer's use; null ignores nothing.
  void SetIgnoredEntities(const std::set<OdRxClass*>* classes) { m_pIgnoredEntities = classes; }

  using OdGiBaseVectorizer::doDraw;
  // Every drawable, top-level and nested: leaves out ignored classes (and hatches when asked),
  // pushes a node for the rest and pops it afterwards. An SDK error while the drawable draws
  // ends its drawing (what it drew before stays) and counts as drawn.
  bool doDraw(OdUInt32 drawableFlags, const OdGiDrawable* drawable) override;

private:
  mutable Viewport m_viewport;
  bool m_bIgnoreHatch = false;
  const std::set<OdRxClass*>* m_pIgnoredEntities = nullptr;
};
} // namespace Drawcompare
