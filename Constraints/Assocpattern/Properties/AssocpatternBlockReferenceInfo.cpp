/*
 * Puts an array-aware LIST report on the block reference class and takes it off again. Init keeps
 * two things: the report a lookup finds, which may be inherited and answers for references that
 * are not reported as arrays, and the one the class held itself, which Uninit puts back. The class
 * name and the printed values go through the same test, so they switch together when in-place
 * editing begins or ends.
 */
#include "AssocpatternBlockReferenceInfo.h"

#include <QCoreApplication>

#include "DbBlockReference.h"
#include "RxClass.h"
#include "cassocpatternutils.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

namespace
{
CVyString tr(const char* context, const char* text)
{
  return CVyString(QCoreApplication::translate(context, text));
}

// Qt looks a text up by context and source text together, so a label moved to another of these
// contexts can lose its translation and show the source text.
const char kInfo[] = "CAssocpatternBlockReferenceInfo";
const char kPE[] = "CAssocpatternBlockReferencePE";
const char kTypes[] = "property_types";

bool editingInPlace()
{
  // Without a hub, or with a host of another type, the answer is that nothing is being edited.
  CVySystemServices* hub = GetVySystemServices();
  auto* app = dynamic_cast<CVyHostAppServices*>(hub ? hub->GetHostAppServices() : nullptr);
  return app && (!app->getREFEDITNAME().isEmpty() || !app->getBEDITNAME().isEmpty());
}
} // namespace

CAssocpatternBlockReferenceInfo::CAssocpatternBlockReferenceInfo() = default;

CAssocpatternBlockReferenceInfo::~CAssocpatternBlockReferenceInfo() = default;

void CAssocpatternBlockReferenceInfo::Init()
{
  OdRxClass* references = OdDbBlockReference::desc();
  OdRxClass* reports = CVyPrintObjectInfoPE::desc();
  // A second Init would find this very object as the original, and the fallback calls would then
  // call themselves without end.
  if (m_attached || !references || !reports)
    return;
  // The lookup has to come before addX, as afterwards it would find this object. It also searches
  // the parent classes, so the original may be set while m_replaced stays null.
  SetOriginal(CVyPrintObjectInfoPE::cast(references->getX(reports)).get());
  m_replaced = references->addX(reports, this);
  m_attached = true;
}

void CAssocpatternBlockReferenceInfo::Uninit()
{
  if (!m_attached)
    return;
  OdRxClass* references = OdDbBlockReference::desc();
  OdRxClass* reports = CVyPrintObjectInfoPE::desc();
  if (references && reports) {
    references->delX(reports);
    // With nothing to put back, removing this report is enough: lookups reach the parent class
    // again.
    if (!m_replaced.isNull())
      references->addX(reports, m_replaced.get());
  }
  m_replaced.release();
  SetOriginal(nullptr);
  m_attached = false;
}

void CAssocpatternBlockReferenceInfo::SetOriginal(CVyPrintObjectInfoPE* original)
{
  if (m_original.get() == original)
    return;
  m_original = original;
}

OdSmartPtr<CVyPrintObjectInfoPE> CAssocpatternBlockReferenceInfo::GetOriginal() const { return m_original; }

bool CAssocpatternBlockReferenceInfo::reportsAsArray(OdRxObject* object) const
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  // The kind test has to precede the static_cast, which checks nothing itself.
  return service && object && object->isKindOf(OdDbObject::desc()) &&
         service->IsAssocArrayBlock(static_cast<OdDbObject*>(object)) && !editingInPlace();
}

CVyString CAssocpatternBlockReferenceInfo::GetClassName(OdRxObject* object)
{
  if (reportsAsArray(object))
    return tr("CVyDlgArray", "Pattern");
  return m_original.isNull() ? CVyPrintObjectInfoPE::GetClassName(object) : m_original->GetClassName(object);
}

void CAssocpatternBlockReferenceInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyPrintObjectInfoPE::PrintObjectInfo(object, context);
  if (!reportsAsArray(object)) {
    if (!m_original.isNull())
      m_original->PrintObjectInfo(object, context);
    return;
  }
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  auto* array = static_cast<OdDbObject*>(object);
  const OdDbObjectId id = array->objectId();
  int levels = 0, rows = 0;
  double levelSpacing = 0, rowSpacing = 0, elevation = 0;
  // Levels, level spacing and elevation come from this call for both branches below; the
  // rectangular call writes rows and row spacing a second time, along with its own values.
  service->getCommonParamValues(id, levels, levelSpacing, rows, rowSpacing, elevation);
  if (service->IsRectangularAssocArrayBlock(array)) {
    int columns = 0;
    double columnSpacing = 0, angle = 0;
    OdGePoint3d base;
    service->getRectParamValues(id, rows, rowSpacing, columns, columnSpacing, angle, base);
    context.PrintString(tr(kInfo, "Pattern type"), tr(kInfo, "Linear"));
    context.PrintPoint(tr(kTypes, "Base point"), base);
    context.PrintInt(tr(kTypes, "Horizontal axis"), columns);
    context.PrintDist(tr(kTypes, "Horizontal axis spacing"), columnSpacing);
    context.PrintInt(tr(kTypes, "Vertical axis"), rows);
    context.PrintDist(tr(kTypes, "Vertical axis spacing"), rowSpacing);
    context.PrintDist(tr(kTypes, "Row elevation increment"), elevation);
    context.PrintInt(tr(kTypes, "Levels"), levels);
    context.PrintDist(tr(kTypes, "Level spacing"), levelSpacing);
    context.PrintAngle(tr(kTypes, "Pattern angle"), angle);
  } else if (service->IsPolarAssocArrayBlock(array)) {
    bool rotate = false, clockwise = false;
    double between = 0, fill = 0;
    int items = 0;
    OdGePoint3d unusedBase, unusedCentre, centre, base;
    service->getPolarParamValues(id, rotate);
    // The two points of this overload are dropped; centre and base are taken from
    // getPolarCentrePoint.
    service->getPolarParamValues(id, clockwise, between, fill, items, unusedBase, unusedCentre);
    service->getPolarCentrePoint(id, centre, base);
    context.PrintString(tr(kInfo, "Pattern type"), tr(kInfo, "Circular"));
    context.PrintPoint(tr(kTypes, "Base point"), base);
    context.PrintPoint(tr(kTypes, "Center point"), centre);
    // The radius is worked out, not read: a centre of (0, 0, 0) and a base of (3, 4, 0) give 5.
    context.PrintDist(tr(kTypes, "Radius"), centre.distanceTo(base));
    context.PrintString(tr(kPE, "Direction"),
                        clockwise ? tr(kPE, "Clockwise") : tr(kTypes, "Counter-clockwise"));
    context.PrintInt(tr(kTypes, "Total number"), items);
    context.PrintAngle(tr(kTypes, "Angle between"), between);
    context.PrintAngle(tr(kTypes, "Fill angle"), fill);
    context.PrintInt(tr(kTypes, "Rows"), rows);
    context.PrintDist(tr(kTypes, "Row spacing"), rowSpacing);
    context.PrintDist(tr(kTypes, "Row elevation increment"), elevation);
    context.PrintInt(tr(kTypes, "Levels"), levels);
    context.PrintDist(tr(kTypes, "Level spacing"), levelSpacing);
    context.PrintString(tr(kPE, "Orient element"), rotate ? tr(kPE, "Yes") : tr(kTypes, "No"));
  } else if (service->IsPathAssocArrayBlock(array)) {
    context.PrintString(tr(kInfo, "Pattern type"), tr(kInfo, "Path"));
  }
}
