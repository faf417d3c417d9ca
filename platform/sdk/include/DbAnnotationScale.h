#pragma once

#include "DbObject.h"
#include "OdArray.h"

// A named scale of the drawing's scale list ("ACAD_SCALELIST"): paper units to drawing units,
// "1:50" being 1 paper unit to 50 drawing units.
class ODSDK_EXPORT OdDbScale : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbScale);

public:
  OdDbScale();

  OdString scaleName() const;
  // An empty name raises eInvalidInput.
  void setScaleName(const OdString& name);
  double paperUnits() const;
  double drawingUnits() const;
  // Units at or below zero raise eInvalidInput.
  void setPaperUnits(double units);
  void setDrawingUnits(double units);
  // Paper units per drawing unit.
  double scale() const;
  bool isTemporaryScale() const;
  void setIsTemporaryScale(bool temporary);
  bool isUnitScale() const;
  void setIsUnitScale(bool unit);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_name;
  double m_paper = 1.0;
  double m_drawing = 1.0;
  bool m_temporary = false;
  bool m_unit = false;
};
using OdDbScalePtr = OdSmartPtr<OdDbScale>;

// An annotation scale as the annotation-scale collection hands it out: a copy of a scale of the
// list, with the id of that scale.
class ODSDK_EXPORT OdDbAnnotationScale : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScale);

public:
  OdString getName() const { return m_name; }
  double getPaperUnits() const { return m_paper; }
  double getDrawingUnits() const { return m_drawing; }
  // Paper units per drawing unit.
  double getScale() const { return m_drawing > 0.0 ? m_paper / m_drawing : 1.0; }
  OdDbObjectId scaleId() const { return m_id; }
  bool getIsTemporaryScale() const { return m_temporary; }

  void set(const OdString& name, double paper, double drawing, const OdDbObjectId& id, bool temporary);

private:
  OdString m_name;
  double m_paper = 1.0;
  double m_drawing = 1.0;
  OdDbObjectId m_id;
  bool m_temporary = false;
};
using OdDbAnnotationScalePtr = OdSmartPtr<OdDbAnnotationScale>;

// The annotation scales of a drawing ("ACDB_ANNOTATIONSCALES"): the scale list with the current
// scale, CANNOSCALE.
class ODSDK_EXPORT OdDbObjectContextCollection
{
public:
  explicit OdDbObjectContextCollection(OdDbDatabase* pDb) : m_db(pDb) {}
  static OdString annotationScalesName() { return L"ACDB_ANNOTATIONSCALES"; }
  OdString name() const { return annotationScalesName(); }

  // The scale CANNOSCALE names; null when the list lacks it.
  OdDbAnnotationScalePtr currentContext() const;
  // A name the list lacks raises eKeyNotFound.
  void setCurrentContext(const OdString& name);
  bool hasContext(const OdString& name) const;
  OdDbAnnotationScalePtr getContext(const OdString& name) const;
  OdUInt32 count() const;
  OdArray<OdString> names() const;
  // A new scale of the list (eDuplicateKey for a name in use, eInvalidInput for bad units).
  OdDbObjectId addContext(const OdString& name, double paperUnits, double drawingUnits);
  // The current scale stays (eInvalidInput); eKeyNotFound for a name the list lacks.
  OdResult removeContext(const OdString& name);

  // The scale of the list of that name (case ignored), else null.
  OdDbObjectId scaleId(const OdString& name) const;

private:
  OdDbDatabase* m_db;
};

// The context collections of a drawing; annotation scales are the one it has.
class ODSDK_EXPORT OdDbObjectContextManager
{
public:
  explicit OdDbObjectContextManager(OdDbDatabase* pDb) : m_db(pDb) {}
  // eKeyNotFound for another collection's name.
  OdDbObjectContextCollection contextCollection(const OdString& name) const;

private:
  OdDbDatabase* m_db;
};

// The annotation scales an object carries (block references): in its extension dictionary, under
// "AcDbContextDataManager" and the collection's name, one entry a scale.
class ODSDK_EXPORT OdDbObjectContextInterface : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbObjectContextInterface);

public:
  virtual bool supportsCollection(const OdDbObject* pObject, const OdString& collectionName) const;
  virtual bool hasContext(const OdDbObject* pObject, const OdDbAnnotationScale& context) const;
  // The object opened for write, in a drawing; a scale not of the drawing's list: eInvalidInput.
  virtual OdResult addContext(OdDbObject* pObject, const OdDbAnnotationScale& context) const;
  virtual OdResult removeContext(OdDbObject* pObject, const OdDbAnnotationScale& context) const;
  // The scales (of the list) the object carries.
  virtual OdUInt32 contexts(const OdDbObject* pObject, OdDbObjectIdArray& scaleIds) const;

  // The extension of the object's class, null for classes without one.
  static OdSmartPtr<OdDbObjectContextInterface> of(const OdRxObject* pObject);
};
using OdDbObjectContextInterfacePtr = OdSmartPtr<OdDbObjectContextInterface>;
