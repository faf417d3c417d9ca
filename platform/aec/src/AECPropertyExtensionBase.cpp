#include "AECPropertyExtensionBase.h"

#include "AECDbOpening.h"
#include "AECDbSlab.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"

ODRX_CONS_DEFINE_MEMBERS(AECPropertyExtensionBase, OdRxObject, RXIMPL_CONSTR)

AECVariant AECVariant::ofDouble(double value)
{
  AECVariant v;
  v.type = kDouble;
  v.number = value;
  return v;
}

AECVariant AECVariant::ofText(const OdString& value)
{
  AECVariant v;
  v.type = kText;
  v.text = value;
  return v;
}

namespace
{
struct Automatic
{
  const wchar_t* name;
  OdRxClass* (*cls)();
  AECVariant (*value)(const OdDbObject*);
};

template <class T>
const T* as(const OdDbObject* object)
{
  return static_cast<const T*>(object);
}

// In the order a schedule lists them: the common ones first, then each class's own.
const Automatic kAutomatic[] = {
  {L"Description", &AECDbEntity::desc,
   [](const OdDbObject* o) { return AECVariant::ofText(as<AECDbEntity>(o)->GetDescription()); }},
  {L"Length", &AECDbWall::desc, [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWall>(o)->GetLength()); }},
  {L"Width", &AECDbWall::desc, [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWall>(o)->GetWidth()); }},
  {L"BaseHeight", &AECDbWall::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWall>(o)->GetBaseHeight()); }},
  {L"Width", &AECDbStair::desc, [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbStair>(o)->GetWidth()); }},
  {L"Height", &AECDbStair::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetHeight()); }},
  {L"RiserCount", &AECDbStair::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetRiserCount());
   }},
  {L"RiserHeight", &AECDbStair::desc,
   [](const OdDbObject* o) {
     return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetRiserHeight());
   }},
  {L"TreadDepth", &AECDbStair::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbStair>(o)->GetCalculatorData()->GetTreadDepth()); }},
  {L"Thickness", &AECDbSlabBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbSlabBase>(o)->GetThickness()); }},
  {L"Area", &AECDbSlabBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbSlabBase>(o)->GetFace()->GetArea()); }},
  {L"Width", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpeningBase>(o)->GetWidth()); }},
  {L"Height", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpeningBase>(o)->GetHeight()); }},
  {L"Rise", &AECDbOpeningBase::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpeningBase>(o)->GetRise()); }},
  {L"OpenPercent", &AECDbOpenFiller::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbOpenFiller>(o)->GetOpenPercent()); }},
  {L"Width", &AECDbWindowAssembly::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWindowAssembly>(o)->GetWidth()); }},
  {L"Height", &AECDbWindowAssembly::desc,
   [](const OdDbObject* o) { return AECVariant::ofDouble(as<AECDbWindowAssembly>(o)->GetHeight()); }},
};

bool applies(const Automatic& row, const OdDbObject* object)
{
  OdRxClass* cls = row.cls();
  return object && cls && object->isKindOf(cls);
}
} // namespace

bool AECPropertyExtensionBase::GetAutomaticValue(const OdDbObject* object, const OdString& name,
                                                 AECVariant& value) const
{
  value = AECVariant();
  for (const Automatic& row : kAutomatic)
    if (name == row.name && applies(row, object)) {
      value = row.value(object);
      return true;
    }
  return false;
}

OdStringArray AECPropertyExtensionBase::GetAutomaticNames(const OdDbObject* object) const
{
  OdStringArray names;
  for (const Automatic& row : kAutomatic)
    if (applies(row, object))
      names.append(OdString(row.name));
  return names;
}

AECPropertyExtensionBasePtr AECPropertyExtensionBase::of(const OdDbObject* object)
{
  if (!object || !AECDbEntity::desc() || !object->isKindOf(AECDbEntity::desc()))
    return AECPropertyExtensionBasePtr();
  const OdRxObjectPtr extension(object->queryX(AECPropertyExtensionBase::desc()), kOdRxObjAttach);
  return AECPropertyExtensionBase::cast(extension.get());
}
