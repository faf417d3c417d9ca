#pragma once

#include <map>
#include <string>

#include "DbAbstractViewTableRecord.h"
#include "Ge/GeVector2d.h"

// A model-space viewport of the tiled configuration; the current one is named "*ACTIVE".
class ODSDK_EXPORT OdDbViewportTableRecord : public OdDbAbstractViewTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);

public:
  OdDbViewportTableRecord();

  OdGePoint2d lowerLeftCorner() const;
  void setLowerLeftCorner(const OdGePoint2d& point);
  OdGePoint2d upperRightCorner() const;
  void setUpperRightCorner(const OdGePoint2d& point);
  OdGePoint2d snapBase() const;
  void setSnapBase(const OdGePoint2d& point);
  OdGeVector2d snapIncrements() const;
  void setSnapIncrements(const OdGeVector2d& increments);
  OdGeVector2d gridIncrements() const;
  void setGridIncrements(const OdGeVector2d& increments);
  double snapAngle() const;
  void setSnapAngle(double angle);
  bool ucsFollowMode() const;
  void setUcsFollowMode(bool follow);
  OdUInt16 circleSides() const;
  void setCircleSides(OdUInt16 sides);
  bool fastZoomsEnabled() const;
  void setFastZoomsEnabled(bool enabled);
  bool iconEnabled() const;
  void setIconEnabled(bool enabled);
  bool isometricSnapEnabled() const;
  void setIsometricSnapEnabled(bool enabled);
  OdInt16 snapPair() const;
  void setSnapPair(OdInt16 plane);
  bool isUcsSavedWithViewport() const;
  void setUcsPerViewport(bool saved);
  // The current viewport ("*Active") shows the drawing's own snap and grid switches.
  bool isSnapEnabled() const;
  bool isGridEnabled() const;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdGePoint2d m_lowerLeft;
  OdGePoint2d m_upperRight;
  OdGePoint2d m_snapBase;
  OdGeVector2d m_snapIncrements;
  OdGeVector2d m_gridIncrements;
  double m_snapAngle = 0.0;
  bool m_ucsFollow = false;
  OdUInt16 m_circleSides = 1000;
  bool m_fastZooms = true;
  bool m_icon = true;
  bool m_isoSnap = false;
  OdInt16 m_snapPair = 0;
  bool m_ucsSaved = true;
  bool m_snapOn = false;
  bool m_gridOn = false;
  // The optional groups the record was read with from a file, with their values as read: the
  // file's own groups go back unchanged (in the file's order) while the value stays the same.
  std::map<int, std::string> m_dxfGroups;
  std::map<int, std::string> optionalGroupTexts() const;
};

using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;
