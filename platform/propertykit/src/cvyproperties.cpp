/*
 * Lists the named properties of drawing objects and reads or writes the values behind them. A row
 * holds function pointers rather than values, so one row object can serve many entities; a
 * container gathers the rows for one object. Extensions attached to an OdRxClass form a chain
 * through m_predecessor: the one attached last is asked first and passes calls down, and
 * CVyEntityPE at the bottom makes the list. Registration must come before attaching or listing,
 * which do nothing without a class descriptor. Init and hold calls are counted and need matching
 * uninit and release calls.
 */
#include "cvyproperties.h"
#include "cvygeometryrows.h"

#include <cmath>
#include <mutex>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "OdError.h"
#include "RxClass.h"
#include "cvydraggingpreview.h"
#include "cvygrips.h"
#include "cvyprintobjectinfo.h"

// These ids differ in their last two digits only. findRow() returns the first row whose id
// matches, so a new id needs an ending of its own.
const wchar_t* const CVyPropertyType::kLineEditToolButtonGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A01}";
const wchar_t* const CVyPropertyType::kOrientGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A02}";
const wchar_t* const CVyPropertyType::kAngleGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A03}";
const wchar_t* const CVyPropertyType::kAngleTotalGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A04}";
const wchar_t* const CVyPropertyType::kWidthGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A05}";
const wchar_t* const CVyPropertyType::kHeightGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A06}";
const wchar_t* const CVyPropertyType::kVertexGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A07}";
const wchar_t* const CVyPropertyType::kVertexXGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A08}";
const wchar_t* const CVyPropertyType::kVertexYGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A09}";
const wchar_t* const CVyPropertyType::kCoordinateXGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A0A}";
const wchar_t* const CVyPropertyType::kCoordinateYGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A0B}";
const wchar_t* const CVyPropertyType::kCoordinateZGUID = L"{6C1E1B5A-4D2F-4B8E-9A51-0F3B7E2C1A0C}";

CVyPropertyType::~CVyPropertyType() = default;

CVyPropertyTypeImpl::CVyPropertyTypeImpl(int kind, const CVyString& guid) : m_kind(kind), m_guid(guid) {}

CVyPropertyDescription::~CVyPropertyDescription() = default;

namespace
{
// One slot serves every row, built on first use. A new reason replaces the one before it.
CVyString& refusalReason()
{
  static CVyString reason;
  return reason;
}
} // namespace

void CVyPropertyDescription::SetRefusalReason(const CVyString& reason) { refusalReason() = reason; }

// Taking the reason empties the slot, so the same reason is not reported again for a later refusal
// that gives none.
CVyString CVyPropertyDescription::TakeRefusalReason()
{
  CVyString reason = refusalReason();
  refusalReason() = CVyString();
  return reason;
}

CVyPropertyDescriptionImpl::CVyPropertyDescriptionImpl() = default;

CVyPropertyDescriptionImpl::CVyPropertyDescriptionImpl(const CVyString& name, const CVyString& category,
                                                       const CVyPropertyTypeImpl& type, CVyPropertyGetMethod get,
                                                       CVyPropertySetMethod set,
                                                       CVyPropertyIsReadOnlyMethod isReadOnly)
  : m_name(name), m_category(category), m_type(type), m_get(get), m_set(set), m_isReadOnly(isReadOnly)
{
}

// An empty variant stands for "no value", both for a row without a getter and for a null object.
CVyVariant CVyPropertyDescriptionImpl::GetValue(OdRxObject* object, const CVyVariant& extra) const
{
  if (!m_get || !object)
    return CVyVariant();
  return m_get(object, this, extra);
}

// A row without a setter is read-only whatever m_isReadOnly would say; a row with a setter but no
// such method can be written.
bool CVyPropertyDescriptionImpl::IsReadOnly(OdRxObject* object) const
{
  if (!m_set)
    return true;
  return m_isReadOnly ? m_isReadOnly(object, this) : false;
}

int CVyPropertyDescriptionImpl::SetValue(OdRxObject* object, const CVyVariant& value, const CVyVariant& extra) const
{
  // This test also guards the call below: IsReadOnly() is true when m_set is null, so m_set is
  // callable from here on.
  if (!object || IsReadOnly(object))
    return kVyPropertyRefused;
  // Anything but the taken status counts as refused: the row keeps showing the object's value.
  return m_set(object, this, value, extra) == kVyPropertyTaken ? kVyPropertyTaken : kVyPropertyRefused;
}

CVyPropertiesContainer::~CVyPropertiesContainer() = default;

// Letter case is ignored and the first match wins, so of two rows with the same name the one added
// earlier is found.
const CVyPropertyDescription* CVyPropertiesContainer::Find(const CVyString& name) const
{
  for (int i = 0; i < GetCount(); ++i) {
    const CVyPropertyDescription* row = GetAt(i);
    if (row && row->GetName().equalNoCase(name))
      return row;
  }
  return nullptr;
}

CVyPropertiesContainerImpl::CVyPropertiesContainerImpl() = default;
CVyPropertiesContainerImpl::~CVyPropertiesContainerImpl() = default;

// Shared rows are kept as bare pointers and must outlive the container. Null entries are skipped,
// so the count can grow by less than the one passed in.
void CVyPropertiesContainerImpl::Add(const CVyPropertyDescription* const* list, int count)
{
  if (!list)
    return;
  for (int i = 0; i < count; ++i) {
    if (list[i]) {
      m_rows.push_back(list[i]);
      m_static.push_back(list[i]);
    }
  }
}

void CVyPropertiesContainerImpl::Add(const std::vector<const CVyPropertyDescription*>& list)
{
  // An empty vector may give a null data(), which the overload above takes as nothing to add.
  Add(list.data(), static_cast<int>(list.size()));
}

void CVyPropertiesContainerImpl::Add(const std::vector<CVyPropertyDescription*>& list)
{
  for (CVyPropertyDescription* row : list)
    Add(&row, 1);
}

// A row made for this one object goes into m_owned instead of m_static. It also joins m_rows, so
// that GetAt() and Find() treat both kinds alike.
void CVyPropertiesContainerImpl::AddDynamic(CVyPropertyDescription* description)
{
  if (!description)
    return;
  m_owned.emplace_back(description);
  m_rows.push_back(description);
}

const CVyPropertyDescription* CVyPropertiesContainerImpl::GetAt(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  return m_rows[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------

ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyBase, OdRxObject)

CVyPropertyBasePtr CVyPropertyBase::GetPropertyPE(const OdRxObject* object)
{
  // An empty result means that no property extension could be found, which callers have to test
  // for.
  if (!object || !desc())
    return CVyPropertyBasePtr();
  CVyPropertyBasePtr pe = CVyPropertyBase::cast(object);
  // An extension may hand the object on to the one it replaced, which may hand it on again (a
  // plain reference past each module's extension of references, down to the entities' own).
  // A few steps at most: a ring of extensions naming each other ends too.
  constexpr int kMostHandOns = 8;
  for (int step = 0; !pe.isNull() && step < kMostHandOns; ++step) {
    CVyPropertyBase* other = pe->GetPropertyPEOverride(const_cast<OdRxObject*>(object));
    // Null or the extension itself means that there is no further hand-on. CVyPropertyPEImpl
    // returns itself, so by default the walk ends at the first step.
    if (!other || other == pe.get())
      break;
    pe = other;
  }
  return pe;
}

// Null means that there is no extension or that it gave no list, which differs from a list without
// rows. The caller owns the result.
std::unique_ptr<CVyPropertiesContainerImpl> CVyPropertyBase::ListProperties(OdRxObject* object, bool flag)
{
  CVyPropertyBasePtr pe = GetPropertyPE(object);
  if (pe.isNull())
    return nullptr;
  CVyPropertiesContainerImpl* container = nullptr;
  // The extension makes the container and hands it back through the reference. It is told its own
  // class, by which CVyGenericEntityPE decides whether to add the class's own rows.
  pe->GetPropertyNames(object, container, object->isA(), pe->isA(), flag);
  std::unique_ptr<CVyPropertiesContainerImpl> rows(container);
  // An extension whose listing already carried its dynamic rows is not asked for them again.
  bool listedDynamic = false;
  for (int i = 0; rows && i < rows->GetCount() && !listedDynamic; ++i)
    listedDynamic = rows->GetAt(i)->IsDynamic();
  if (!listedDynamic && pe->HasDynamicProperties(object)) {
    // Ownership leaves the unique_ptr for the call, because the extension gets the pointer by
    // reference and may put another container in its place.
    container = rows.release();
    if (!container)
      container = new CVyPropertiesContainerImpl;
    // A container is present even when the static listing gave none, so extensions can add rows
    // without making one.
    pe->GetPropertyNamesDynamic(object, container);
    rows.reset(container);
  }
  return rows;
}

// ---------------------------------------------------------------------------------------------

ODRX_CONS_DEFINE_MEMBERS(CVyPropertyPEImpl, CVyPropertyBase, NEWOBJ_CONSTR)

CVyPropertyPEImpl::CVyPropertyPEImpl() = default;
CVyPropertyPEImpl::~CVyPropertyPEImpl() = default;

void CVyPropertyPEImpl::addRef() { ++m_refs; }

void CVyPropertyPEImpl::release()
{
  if (--m_refs == 0)
    delete this;
}

long CVyPropertyPEImpl::numRefs() const { return m_refs; }

CVyString CVyPropertyPEImpl::GetClassName(OdRxObject* object)
{
  return m_predecessor.isNull() ? CVyString() : m_predecessor->GetClassName(object);
}

void CVyPropertyPEImpl::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                         OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // The class passed down is the predecessor's own, not the caller's. The generic extension
  // compares it with isA(), so it still adds the class's own rows when another extension sits on
  // top of it.
  if (!m_predecessor.isNull())
    m_predecessor->GetPropertyNames(object, container, objectClass, m_predecessor->isA(), flag);
  (void)extensionClass;
}

bool CVyPropertyPEImpl::HasDynamicProperties(OdRxObject* object)
{
  return !m_predecessor.isNull() && m_predecessor->HasDynamicProperties(object);
}

// Rows from further down the chain come first, then those this extension adds through
// GetPropertyNamesDynamicImpl(). A derived class overrides that hook and leaves the chaining to
// this method.
void CVyPropertyPEImpl::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  if (!m_predecessor.isNull() && m_predecessor->HasDynamicProperties(object))
    m_predecessor->GetPropertyNamesDynamic(object, container);
  GetPropertyNamesDynamicImpl(object, container, object ? object->isA() : nullptr, isA(), false);
}

void CVyPropertyPEImpl::GetPropertyNamesDynamicImpl(OdRxObject*, CVyPropertiesContainerImpl*&, OdRxClass*,
                                                    OdRxClass*, bool)
{
}

CVyPropertyBase* CVyPropertyPEImpl::GetPropertyPEOverride(OdRxObject*) { return this; }

bool CVyPropertyPEImpl::IsReadOnlyTrue(OdRxObject*, const CVyPropertyDescription*) { return true; }
bool CVyPropertyPEImpl::IsReadOnlyFalse(OdRxObject*, const CVyPropertyDescription*) { return false; }

// Lists the object's rows afresh and searches them by name or by GUID. The row returned may belong
// to the container in rows, so the caller must keep rows alive for as long as it uses the row.
const CVyPropertyDescription* CVyPropertyPEImpl::findRow(OdRxObject* object, const CVyString& key, bool byGuid,
                                                         std::unique_ptr<CVyPropertiesContainerImpl>& rows)
{
  if (!object)
    return nullptr;
  CVyPropertiesContainerImpl* container = nullptr;
  GetPropertyNames(object, container, object->isA(), isA(), true);
  rows.reset(container);
  if (HasDynamicProperties(object)) {
    container = rows.release();
    if (!container)
      container = new CVyPropertiesContainerImpl;
    // Dynamic rows are added after the static ones, so a static row wins when both have the name
    // searched for.
    GetPropertyNamesDynamic(object, container);
    rows.reset(container);
  }
  if (!rows)
    return nullptr;
  if (!byGuid)
    return rows->Find(key);
  for (int i = 0; i < rows->GetCount(); ++i) {
    const CVyPropertyDescription* row = rows->GetAt(i);
    // An empty key matches nothing; without this test it would find the first row that has no
    // GUID.
    if (row && !key.isEmpty() && row->GetType().GetGUID().equalNoCase(key))
      return row;
  }
  return nullptr;
}

// False means that there is no such row, and value is left as it was. A row that is found but has
// no value still gives true with an empty variant.
bool CVyPropertyPEImpl::GetPropertyByName(OdRxObject* object, const CVyString& name, CVyVariant& value)
{
  std::unique_ptr<CVyPropertiesContainerImpl> rows;
  const CVyPropertyDescription* row = findRow(object, name, false, rows);
  if (!row)
    return false;
  value = row->GetValue(object);
  return true;
}

bool CVyPropertyPEImpl::GetPropertyByGUID(OdRxObject* object, const CVyString& guid, CVyVariant& value)
{
  std::unique_ptr<CVyPropertiesContainerImpl> rows;
  const CVyPropertyDescription* row = findRow(object, guid, true, rows);
  if (!row)
    return false;
  value = row->GetValue(object);
  return true;
}

// False covers both an unknown name and a refused value. In the second case the setter may have
// left a reason for TakeRefusalReason().
bool CVyPropertyPEImpl::SetPropertyByName(OdRxObject* object, const CVyString& name, const CVyVariant& value)
{
  std::unique_ptr<CVyPropertiesContainerImpl> rows;
  const CVyPropertyDescription* row = findRow(object, name, false, rows);
  return row && row->SetValue(object, value) == kVyPropertyTaken;
}

bool CVyPropertyPEImpl::SetPropertyByGUID(OdRxObject* object, const CVyString& guid, const CVyVariant& value)
{
  std::unique_ptr<CVyPropertiesContainerImpl> rows;
  const CVyPropertyDescription* row = findRow(object, guid, true, rows);
  return row && row->SetValue(object, value) == kVyPropertyTaken;
}

void CVyPropertyPEImpl::AttachTo(OdRxClass* objectClass)
{
  if (!objectClass || !CVyPropertyBase::desc())
    return;
  // addX() puts this extension in the place of the current one and returns that one. Keeping it as
  // the predecessor is what links the chain, so that its rows are still listed.
  OdRxObjectPtr previous = objectClass->addX(CVyPropertyBase::desc(), this);
  m_predecessor = CVyPropertyBase::cast(previous.get());
}

// Takes this extension out of the chain wherever it sits, and leaves the extensions above and
// below it working.
void CVyPropertyPEImpl::DetachFrom(OdRxClass* objectClass)
{
  if (!objectClass || !CVyPropertyBase::desc())
    return;
  OdRxObjectPtr current = objectClass->getX(CVyPropertyBase::desc());
  // The local copy keeps the predecessor alive after m_predecessor lets go of it, until it is back
  // on the class or linked to the extension above.
  CVyPropertyBasePtr predecessor = m_predecessor;
  m_predecessor.release();
  if (current.get() == this) {
    if (predecessor.isNull())
      objectClass->delX(CVyPropertyBase::desc());
    else
      objectClass->addX(CVyPropertyBase::desc(), predecessor.get());
    return;
  }
  // A later extension sits on top: the link that names this one names its predecessor instead.
  for (auto* link = dynamic_cast<CVyPropertyPEImpl*>(current.get()); link;
       link = dynamic_cast<CVyPropertyPEImpl*>(link->m_predecessor.get())) {
    // With A attached first, then B, then C, detaching B finds C on the class; C names B as its
    // predecessor and is made to name A.
    if (link->m_predecessor.get() == this) {
      link->m_predecessor = predecessor;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------

ODRX_CONS_DEFINE_MEMBERS(CVyEntityPE, CVyPropertyPEImpl, NEWOBJ_CONSTR)

namespace
{
// Gives null for anything but an entity, and the getters and setters below rely on it in place of
// a cast of their own.
OdDbEntity* entityOf(OdRxObject* object)
{
  return object && OdDbEntity::desc() && object->isKindOf(OdDbEntity::desc()) ? static_cast<OdDbEntity*>(object)
                                                                                : nullptr;
}

CVyVariant getColor(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  return entity ? CVyVariant(entity->color()) : CVyVariant();
}

// Only a colour variant is taken; text such as a colour name is refused.
int setColor(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  if (!entity || value.GetType() != CVyVariant::kColor)
    return kVyPropertyRefused;
  entity->setColor(value.GetColor());
  return kVyPropertyTaken;
}

CVyVariant getLayer(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  return entity ? CVyVariant(CVyString(entity->layer())) : CVyVariant();
}

CVyVariant getLinetype(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  if (!entity)
    return CVyVariant();
  // An entity a file gave no linetype follows its layer, as one made in the session does: both
  // read the same, so that identical entities are never told apart by their origin.
  const OdString name = entity->linetype();
  return CVyVariant(CVyString(name.isEmpty() ? OdString(L"ByLayer") : name));
}

CVyVariant getLinetypeScale(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  return entity ? CVyVariant(entity->linetypeScale()) : CVyVariant();
}

int setLinetypeScale(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  // Whole numbers are taken as well as doubles. The comparison below is written as a negated
  // "greater than" so that it also refuses NaN, for which every comparison is false.
  const bool numeric = value.GetType() == CVyVariant::kDouble || value.GetType() == CVyVariant::kInt32;
  // A scale of zero or below would make the pattern vanish or run backwards.
  if (!entity || !numeric || !(value.GetDouble() > 0.0))
    return kVyPropertyRefused;
  entity->setLinetypeScale(value.GetDouble());
  return kVyPropertyTaken;
}

CVyVariant getLineweight(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  // The value is the number of the line weight enumeration, so negative numbers are possible for
  // its special values such as ByLayer.
  return entity ? CVyVariant(static_cast<int>(entity->lineWeight())) : CVyVariant();
}
// Transparency as the palette writes it: ByLayer, ByBlock, or a percentage from 0 (opaque) to 90.
constexpr int kMostTransparent = 90;

CVyVariant getTransparency(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  if (!entity)
    return CVyVariant();
  const OdCmTransparency t = entity->transparency();
  if (t.isByLayer())
    return CVyVariant(CVyString(L"ByLayer"));
  // What is neither by layer nor by alpha is shown as ByBlock.
  if (!t.isByAlpha())
    return CVyVariant(CVyString(L"ByBlock"));
  // Alpha runs the other way from transparency: 255 is opaque and gives 0, while 128 gives 100 -
  // 50.2 = 49.8, shown as 50.
  const int percent = static_cast<int>(std::lround(100.0 - t.alpha() * 100.0 / 255.0));
  return CVyVariant(CVyString(QString::number(percent)));
}

// Lets a setter record its reason and return the refused status in one statement.
int refuseWith(const QString& why)
{
  CVyPropertyDescription::SetRefusalReason(CVyString(why));
  return kVyPropertyRefused;
}

// Takes a number, or text holding a number or one of the two keywords in any letter case, so what
// getTransparency() returns can be written back.
int setTransparency(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  if (!entity)
    return kVyPropertyRefused;
  // Minus one marks "no usable number": other variant types and unreadable text keep it and fail
  // the range check below.
  double percent = -1;
  if (value.GetType() == CVyVariant::kDouble || value.GetType() == CVyVariant::kInt32) {
    percent = value.GetDouble();
  } else if (value.GetType() == CVyVariant::kString) {
    const QString typed = value.GetString().toQString().trimmed();
    if (typed.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0) {
      entity->setTransparency(OdCmTransparency(OdCmTransparency::kByLayer));
      return kVyPropertyTaken;
    }
    if (typed.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
      entity->setTransparency(OdCmTransparency(OdCmTransparency::kByBlock));
      return kVyPropertyTaken;
    }
    bool number = false;
    percent = typed.toDouble(&number);
    if (!number)
      percent = -1;
  }
  // isfinite() is needed because NaN would pass both comparisons. The range is checked before
  // rounding, so 90.4 is refused and not taken as 90.
  if (!std::isfinite(percent) || percent < 0 || percent > kMostTransparent)
    return refuseWith(QStringLiteral("Requires ByLayer, ByBlock or a value from 0 to 90."));
  // The percentage is made whole first, then turned into alpha: 50 gives 127.5, stored as 128, and
  // 90 gives 25.5, stored as 26. One percent is 2.55 steps of alpha, so the rounding is too small
  // to change the percentage read back.
  const double alpha = std::round(255.0 * (100.0 - std::round(percent)) / 100.0);
  entity->setTransparency(OdCmTransparency(static_cast<OdUInt8>(alpha)));
  return kVyPropertyTaken;
}

// A hyperlink is the entity's PE_URL extended data: the address first, as DWG files keep it.
constexpr const wchar_t* kUrlApp = L"PE_URL";
// One string of extended data holds no more.
constexpr int kLongestUrl = 255;

CVyVariant getHyperlink(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  if (!entity)
    return CVyVariant();
  OdResBufPtr data = entity->xData(kUrlApp);
  // The list starts with the application name (group 1001), which the test passes over; the first
  // string (group 1000) is the address.
  for (OdResBuf* rb = data.get(); rb; rb = rb->next().get())
    if (rb->restype() == 1000)
      return CVyVariant(CVyString(rb->getString()));
  // An entity without a link gives an empty text, not an empty variant, so the row still has a
  // value that can be edited.
  return CVyVariant(CVyString());
}

// Replaces the link with the trimmed text; text that is empty or only blanks removes it.
int setHyperlink(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbEntity* entity = entityOf(object);
  if (!entity || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  const QString url = value.GetString().toQString().trimmed();
  if (url.size() > kLongestUrl)
    return refuseWith(QStringLiteral("A hyperlink has at most 255 characters."));
  // The database is needed for its table of registered applications, so an entity not yet added to
  // a drawing cannot take a link.
  OdDbDatabase* db = entity->database();
  if (!db)
    return refuseWith(QStringLiteral("The object is in no drawing."));
  OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
  if (apps.isNull())
    return kVyPropertyRefused;
  // Extended data may only use an application name registered in the drawing, so the name is added
  // before setXData() is called.
  if (!apps->has(kUrlApp)) {
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(kUrlApp);
    apps->add(app);
  }
  // The application alone takes the link away.
  OdResBufPtr head = OdResBuf::newRb(1001);
  head->setString(kUrlApp);
  if (!url.isEmpty()) {
    OdResBufPtr address = OdResBuf::newRb(1000);
    address->setString(CVyString(url).toOdString());
    head->setNext(address);
  }
  try {
    // An OdError thrown here becomes a refusal with a reason and does not reach the caller of
    // SetValue().
    entity->setXData(head.get());
  } catch (const OdError&) {
    return refuseWith(QStringLiteral("The hyperlink cannot be kept with the object."));
  }
  return kVyPropertyTaken;
}
} // namespace

// The rows are made on the first call and live until the program ends, which lets containers keep
// bare pointers to them. Layer, linetype and lineweight have no setter and are therefore
// read-only.
const std::vector<const CVyPropertyDescription*>& CVyEntityPE::GenericRows()
{
  static const CVyPropertyDescriptionImpl color(L"Color", kGeneralCategory, CVyPropertyTypeImpl(CVyVariant::kColor),
                                                getColor, setColor);
  static const CVyPropertyDescriptionImpl layer(L"Layer", kGeneralCategory, CVyPropertyTypeImpl(CVyVariant::kString),
                                                getLayer);
  static const CVyPropertyDescriptionImpl linetype(L"Linetype", kGeneralCategory,
                                                   CVyPropertyTypeImpl(CVyVariant::kString), getLinetype);
  static const CVyPropertyDescriptionImpl linetypeScale(L"Linetype scale", kGeneralCategory,
                                                        CVyPropertyTypeImpl(CVyVariant::kDouble), getLinetypeScale,
                                                        setLinetypeScale);
  static const CVyPropertyDescriptionImpl lineweight(L"Lineweight", kGeneralCategory,
                                                     CVyPropertyTypeImpl(CVyVariant::kInt32), getLineweight);
  static const CVyPropertyDescriptionImpl transparency(L"Transparency", kGeneralCategory,
                                                       CVyPropertyTypeImpl(CVyVariant::kString), getTransparency,
                                                       setTransparency);
  static const CVyPropertyDescriptionImpl hyperlink(L"Hyperlink", kGeneralCategory,
                                                    CVyPropertyTypeImpl(CVyVariant::kString), getHyperlink,
                                                    setHyperlink);
  // This order is the order in which the rows are listed.
  static const std::vector<const CVyPropertyDescription*> rows{&color,      &layer,        &linetype, &linetypeScale,
                                                               &lineweight, &transparency, &hyperlink};
  return rows;
}

void CVyEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                                   OdRxClass* extensionClass, bool flag)
{
  // An extension with a predecessor adds no general rows, since the bottom of the chain has them
  // already and they would appear twice.
  if (GetPredecessor()) {
    CVyPropertyPEImpl::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    return;
  }
  // A container passed in is thrown away, so it must be null or come from new. For an object that
  // is not an entity the caller is left with null.
  delete container;
  container = nullptr;
  if (!entityOf(object))
    return;
  container = new CVyPropertiesContainerImpl;
  container->Add(GenericRows());
}

// ---------------------------------------------------------------------------------------------

namespace
{
// Guards both this count and the hold count further down. It is not recursive, so a function that
// holds it must not call vyPropertyKitInit() or vyPropertyKitUninit().
std::mutex g_initLock;
int g_initCount = 0;
} // namespace

void vyPropertyKitInit()
{
  std::lock_guard<std::mutex> lock(g_initLock);
  // Only the first call registers the classes; later ones just raise the count.
  if (g_initCount++ > 0)
    return;
  // A base class is registered before the classes derived from it, since their descriptors refer
  // to it.
  CVyPropertyBase::rxInit();
  CVyPropertyPEImpl::rxInit();
  CVyEntityPE::rxInit();
  CVyPrintObjectInfoPE::rxInit();
  CVyMultiModesGripPE::rxInit();
  CVyDraggingPreviewOverride::rxInit();
}

void vyPropertyKitUninit()
{
  std::lock_guard<std::mutex> lock(g_initLock);
  // Calls beyond the number of inits are ignored, so the count stays at zero or above. The classes
  // go when the last user leaves.
  if (g_initCount == 0 || --g_initCount > 0)
    return;
  // The reverse of the order in vyPropertyKitInit(), so derived classes go before their bases.
  CVyDraggingPreviewOverride::rxUninit();
  CVyMultiModesGripPE::rxUninit();
  CVyPrintObjectInfoPE::rxUninit();
  CVyEntityPE::rxUninit();
  CVyPropertyPEImpl::rxUninit();
  CVyPropertyBase::rxUninit();
}

namespace
{
// The generic extension of every entity, named by the entity's class.
class CVyGenericEntityPE : public CVyEntityPE
{
public:
  // A class of its own, so that a listing asked for it (one entity) differs from one asked for
  // a common extension class (a mixed selection), which has the general rows only.
  ODRX_DECLARE_MEMBERS(CVyGenericEntityPE);

  // The class's own rows follow the general ones; a listing for a mixed selection (asked for a
  // common extension class) has the general ones only.
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override
  {
    CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    // With a predecessor the call above has already been passed down the chain. A null container
    // means that the object is no entity. A null extensionClass counts as a request for this
    // class.
    if (GetPredecessor() || !container || (extensionClass && extensionClass != isA()))
      return;
    const std::vector<const CVyPropertyDescription*>& own = VyGeometryRowsOf(object);
    if (!own.empty())
      container->Add(own);
  }
  // A block reference's attributes, each a row of its tag.
  bool HasDynamicProperties(OdRxObject* object) override
  {
    // The extension at the bottom of the chain answers for the attributes; one with a predecessor
    // just passes the question down, so the rows are not added twice.
    return GetPredecessor() ? CVyEntityPE::HasDynamicProperties(object) : VyHasAttributeRows(object);
  }
  void GetPropertyNamesDynamicImpl(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass*,
                                   OdRxClass*, bool) override
  {
    if (!GetPredecessor() && container)
      VyAddAttributeRows(object, container);
  }
  CVyString GetClassName(OdRxObject* object) override
  {
    if (GetPredecessor())
      return GetPredecessor()->GetClassName(object);
    if (!object || !object->isA())
      return CVyString();
    // The class's name as the program shows it: "OdDbLine" is a "Line", "OdDbBlockReference" a
    // "Block Reference".
    QString name = QString::fromStdWString(std::wstring(object->isA()->name().c_str()));
    // Both prefixes have four letters, so one cut serves either.
    if (name.startsWith(QLatin1String("OdDb")) || name.startsWith(QLatin1String("AcDb")))
      name = name.mid(4);
    QString spaced;
    for (int i = 0; i < name.size(); ++i) {
      // A space goes in only where a capital follows a small letter: "BlockReference" becomes
      // "Block Reference" and "3dSolid" becomes "3d Solid", while "MText" stays whole.
      if (i > 0 && name[i].isUpper() && name[i - 1].isLower())
        spaced += QLatin1Char(' ');
      spaced += name[i];
    }
    name = spaced;
    return CVyString(name);
  }
};

// The number of holds, and the one extension they share. The pointer can be null while the count
// is above zero, when OdDbEntity had no descriptor at the first hold.
int g_entityHolds = 0;
CVyGenericEntityPE* g_entityRows = nullptr;
} // namespace

ODRX_CONS_DEFINE_MEMBERS(CVyGenericEntityPE, CVyEntityPE, NEWOBJ_CONSTR)

void vyEntityPropertiesHold()
{
  // Called before the lock is taken, because it takes the same mutex. It runs on every hold,
  // including those that return early below, and each counted release undoes it once.
  vyPropertyKitInit();
  std::lock_guard<std::mutex> lock(g_initLock);
  if (g_entityHolds++ > 0 || !OdDbEntity::desc())
    return;
  CVyGenericEntityPE::rxInit();
  // The pointer keeps the reference that comes with the new object, and
  // vyEntityPropertiesRelease() gives it back.
  g_entityRows = new CVyGenericEntityPE;
  g_entityRows->AttachTo(OdDbEntity::desc());
}

void vyEntityPropertiesRelease()
{
  {
    std::lock_guard<std::mutex> lock(g_initLock);
    // Leaves before the uninit call below, so a release without a hold does not use up an init
    // made by someone else.
    if (g_entityHolds == 0)
      return;
    // The pointer is tested as well, since the first hold may have ended without attaching
    // anything.
    if (--g_entityHolds == 0 && g_entityRows) {
      if (OdDbEntity::desc())
        g_entityRows->DetachFrom(OdDbEntity::desc());
      // Comes after DetachFrom(), which has to find this very object in the class's chain.
      g_entityRows->release();
      g_entityRows = nullptr;
      CVyGenericEntityPE::rxUninit();
    }
  }
  // The inner block has ended and freed the mutex by now; with the lock still held this call would
  // block on it.
  vyPropertyKitUninit();
}
