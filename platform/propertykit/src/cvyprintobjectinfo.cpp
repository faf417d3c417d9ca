/*
 * Collects labelled lines about an object and joins them into a text report. Report() finds the
 * CVyPrintObjectInfoPE attached to the object's class and runs its header step, then its info
 * step; both write through the Print methods of one CVyPrintInfoContext. Numbers and points become
 * text on entry, and ToText() joins the collected lines in the order they came.
 */
#include "cvyprintobjectinfo.h"

#include <cmath>

#include <QString>

#include "DbEntity.h"
#include "RxClass.h"

namespace
{
CVyString number(double value)
{
  return QString::number(value, 'f', 4);
}
} // namespace

CVyPrintInfoContext::~CVyPrintInfoContext() = default;

void CVyPrintInfoContext::PrintString(const CVyString& label, const CVyString& value)
{
  m_lines.emplace_back(label, value);
}

void CVyPrintInfoContext::PrintPoint(const CVyString& label, const OdGePoint3d& point)
{
  // Passing the three texts to one arg() call fills the places in a single pass, giving for
  // example "X=1.5000  Y=0.0000  Z=-2.0000".
  PrintString(label, QStringLiteral("X=%1  Y=%2  Z=%3")
                       .arg(QString::number(point.x, 'f', 4), QString::number(point.y, 'f', 4),
                            QString::number(point.z, 'f', 4)));
}

void CVyPrintInfoContext::PrintInt(const CVyString& label, int value) { PrintString(label, QString::number(value)); }

void CVyPrintInfoContext::PrintDist(const CVyString& label, double value) { PrintString(label, number(value)); }

void CVyPrintInfoContext::PrintAngle(const CVyString& label, double radians)
{
  // Half a turn, about 3.14159 radians, prints as 180.0000.
  PrintString(label, number(radians * 180.0 / M_PI));
}

void CVyPrintInfoContext::PrintBool(const CVyString& label, bool value)
{
  PrintString(label, value ? L"Yes" : L"No");
}

CVyString CVyPrintInfoContext::ToText() const
{
  QString text;
  // Each entry ends with a line break, the last one included; no entries give an empty text.
  for (const Line& line : m_lines)
    text += line.first.toQString() + QStringLiteral(": ") + line.second.toQString() + QLatin1Char('\n');
  return text;
}

ODRX_CONS_DEFINE_MEMBERS(CVyPrintObjectInfoPE, OdRxObject, NEWOBJ_CONSTR)

CVyPrintObjectInfoPE::CVyPrintObjectInfoPE() = default;
CVyPrintObjectInfoPE::~CVyPrintObjectInfoPE() = default;

void CVyPrintObjectInfoPE::addRef() { ++m_refs; }

void CVyPrintObjectInfoPE::release()
{
  if (--m_refs == 0)
    delete this;
}

long CVyPrintObjectInfoPE::numRefs() const { return m_refs; }

namespace
{
// A colour as the colour choosers show it: BYLAYER, BYBLOCK, an index, or red, green and blue.
CVyString colorText(const OdCmColor& color)
{
  if (color.isByLayer())
    return CVyString(L"BYLAYER");
  if (color.isByBlock())
    return CVyString(L"BYBLOCK");
  if (color.isByColor())
    return CVyString(QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue()));
  return CVyString(QString::number(color.colorIndex()));
}
} // namespace

// The empty name makes PrintObjectHeader() fall back on the names kept by the object's class.
CVyString CVyPrintObjectInfoPE::GetClassName(OdRxObject*) { return CVyString(); }

void CVyPrintObjectInfoPE::PrintObjectHeader(OdRxObject* object, CVyPrintInfoContext& context)
{
  if (!object)
    return;
  CVyString name = GetClassName(object);
  // Without a name of its own an object is called as the drawing file calls it (CIRCLE).
  if (name.isEmpty() && object->isA()) {
    // The DXF name is preferred; a class without one gives its class name.
    const OdString dxfName = object->isA()->dxfName();
    name = CVyString(dxfName.isEmpty() ? object->isA()->name() : dxfName);
  }
  context.PrintString(L"Object", name);
  // Handles belong to database objects, so the cast below depends on this test.
  if (object->isKindOf(OdDbObject::desc()))
    context.PrintString(L"Handle", CVyString(static_cast<OdDbObject*>(object)->handle().ascii()));
}

void CVyPrintObjectInfoPE::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  if (!object || !OdDbEntity::desc() || !object->isKindOf(OdDbEntity::desc()))
    return;
  auto* entity = static_cast<OdDbEntity*>(object);
  context.PrintString(L"Layer", CVyString(entity->layer()));
  context.PrintString(L"Linetype", CVyString(entity->linetype()));
  context.PrintDist(L"Linetype scale", entity->linetypeScale());
  context.PrintString(L"Color", colorText(entity->color()));
}

// False means that nothing was written to the context: the object is null, the class is not
// registered or no extension is attached.
bool CVyPrintObjectInfoPE::Report(OdRxObject* object, CVyPrintInfoContext& context)
{
  if (!object || !desc())
    return false;
  OdSmartPtr<CVyPrintObjectInfoPE> report = CVyPrintObjectInfoPE::cast(object);
  if (report.isNull())
    return false;
  report->PrintObjectHeader(object, context);
  report->PrintObjectInfo(object, context);
  return true;
}
