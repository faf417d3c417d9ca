#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "Ge/GePoint3d.h"
#include "RxObject.h"
#include "cvystring.h"
#include "propertykit_export.h"

// Where an object report writes its lines; this one keeps them as (label, value) pairs.
class PROPERTYKIT_EXPORT CVyPrintInfoContext
{
public:
  virtual ~CVyPrintInfoContext();

  virtual void PrintString(const CVyString& label, const CVyString& value);
  virtual void PrintPoint(const CVyString& label, const OdGePoint3d& point);
  virtual void PrintInt(const CVyString& label, int value);
  virtual void PrintDist(const CVyString& label, double value);
  // The angle in radians, shown in degrees.
  virtual void PrintAngle(const CVyString& label, double radians);
  virtual void PrintBool(const CVyString& label, bool value);

  using Line = std::pair<CVyString, CVyString>;
  const std::vector<Line>& GetLines() const { return m_lines; }
  // The lines as the LIST command shows them, one "label: value" a line.
  CVyString ToText() const;

private:
  std::vector<Line> m_lines;
};

// The protocol class of object reports (the LIST command).
class PROPERTYKIT_EXPORT CVyPrintObjectInfoPE : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(CVyPrintObjectInfoPE);

public:
  CVyPrintObjectInfoPE();
  ~CVyPrintObjectInfoPE() override;

  // The name the report gives the object; empty: the class's own name.
  virtual CVyString GetClassName(OdRxObject* object);
  // The header line: the name and the handle.
  virtual void PrintObjectHeader(OdRxObject* object, CVyPrintInfoContext& context);
  // The generic lines of an entity (layer, space, colour, linetype); reports of a class call it first.
  virtual void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context);

  // Header and lines of the object's report; false when its class has none.
  static bool Report(OdRxObject* object, CVyPrintInfoContext& context);

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  std::atomic<long> m_refs{1};
};
