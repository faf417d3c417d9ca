#pragma once

#include "Ge/GeExtents3d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiGeometrySimplifier.h"

class OdDbEntity;

// Works out the world extents of drawables by drawing them: curves count with their chords
// (fine enough at the default deviation), texts with the corners of their box.
class ODSDK_EXPORT OdGiFastExtCalc : public OdGiBaseVectorizer
{
public:
  OdGiFastExtCalc();
  ~OdGiFastExtCalc() override;

  // Adds what the drawable draws to the extents.
  void addDrawable(const OdGiDrawable* drawable);
  const OdGeExtents3d& extents() const { return m_extents; }
  // The entity's geometric extents, or where it has none of its own (paragraph text) those of
  // what it draws; false when neither gives a box.
  static bool entityExtents(const OdDbEntity* entity, OdGeExtents3d& extents);
  void resetExtents() { m_extents = OdGeExtents3d(); }

private:
  class Output : public OdGiGeometrySimplifier
  {
  public:
    explicit Output(OdGeExtents3d& extents) : m_ext(extents) {}
    void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
    void polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal) override;
    // Endless lines have no extents: a fit shows the drawing, not their reach.
    void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second) override;
    void rayProc(const OdGePoint3d& base, const OdGePoint3d& through) override;
    void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                  const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override;

  private:
    OdGeExtents3d& m_ext;
  };
  OdGeExtents3d m_extents;
  Output m_output;
};
