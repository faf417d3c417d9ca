/*
 * Lists the annotation scales of a drawing, an object or a viewport, looks scales up by name, and
 * reads or sets the annotative mark that an object carries in its extended data. The mark is
 * written by SetAnnotative as a fixed chain of groups that readAnnotative later finds by its
 * shape, so the two must change together. Scale names travel as QString and are converted at the
 * border to the drawing database. The listing methods treat a failed open or a missing database as
 * an empty or shorter answer, not as an error for the caller.
 */
#include "cvyobjectannotationcontext.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "OdError.h"
#include "ResBuf.h"

// Shared by all instances: while false, names containing "_XREF" are left out of the drawing's
// list and of an object's list. A viewport's own scale and GetByName do not look at it.
bool CVyObjectAnnotationContext::m_bXRefScales = false;

namespace
{
// Reading, registering and writing must use this same name, or a mark once written is not found
// again.
const wchar_t kAnnotativeApp[] = L"AcadAnnotative";

QString toQ(const OdString& text)
{
  return QString::fromWCharArray(text.c_str(), static_cast<int>(text.getLength()));
}

OdString toOd(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The match is case-sensitive and may be anywhere in the name: "1:2_XREF" is hidden, "1:2_xref" is
// listed.
bool listed(const QString& name)
{
  return CVyObjectAnnotationContext::m_bXRefScales || !name.contains(QLatin1String("_XREF"));
}

// Gives an empty name when the id does not open as a scale; callers take that as "no scale" and
// skip it.
QString scaleNameOf(const OdDbObjectId& scaleId)
{
  OdDbScalePtr scale = OdDbScale::cast(scaleId.openObject());
  return scale.isNull() ? QString() : toQ(scale->scaleName());
}

// The annotative mark in the object's extended data: group 1070 value 1 after "AnnotativeData".
bool readAnnotative(const OdDbObject* object)
{
  OdResBufPtr data = object->xData(kAnnotativeApp);
  // Takes the first two adjacent 1070 groups as data version and flag and answers the second,
  // which is how SetAnnotative lays them out. A lone 1070 is passed over, and an object without
  // this data gives false.
  for (OdResBufPtr rb = data; rb; rb = rb->next())
    if (rb->restype() == 1070 && rb->next() && rb->next()->restype() == 1070)
      return rb->next()->getInt16() != 0;
  return false;
}

OdResBufPtr textGroup(int type, const wchar_t* text)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(text);
  return rb;
}

OdResBufPtr shortGroup(OdInt16 value)
{
  OdResBufPtr rb = OdResBuf::newRb(1070);
  rb->setInt16(value);
  return rb;
}

// Extended data can only be attached under a registered application name. A name already in the
// table is left as it is, so this may be called before each write.
void registerApp(OdDbDatabase* database)
{
  OdDbSymbolTablePtr apps = database->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
  if (apps->has(kAnnotativeApp))
    return;
  OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
  app->setName(kAnnotativeApp);
  apps->add(app);
}
} // namespace

CVyObjectAnnotationContext::CVyObjectAnnotationContext(const OdDbObjectId& viewportId,
                                                       const OdDbObjectId& objectId)
  : m_viewportId(viewportId), m_objectId(objectId)
{}

QStringList CVyObjectAnnotationContext::GetScales(int filter) const
{
  QStringList names;
  // An object given to the constructor takes precedence; the viewport is the source only without
  // one.
  const OdDbObjectId source = m_objectId.isNull() ? m_viewportId : m_objectId;
  OdDbDatabase* database = source.database();
  if (!database)
    return names;
  try {
    // For the drawing's whole list the source id serves merely to find the database; the object
    // itself is not opened.
    if (filter != kObjectScales) {
      for (const OdString& name : OdDbObjectContextCollection(database).names())
        if (listed(toQ(name)))
          names << toQ(name);
      return names;
    }
    OdDbObjectPtr object = source.openObject();
    if (object.isNull())
      return names;
    // A viewport shows one scale: its own, or the drawing's current one when it has none set.
    if (OdDbViewportPtr viewport = OdDbViewport::cast(object)) {
      const QString name = viewport->annotationScaleId().isNull()
                             ? toQ(database->getCANNOSCALE())
                             : scaleNameOf(viewport->annotationScaleId());
      if (!name.isEmpty())
        names << name;
      return names;
    }
    if (!m_objectId.isNull()) {
      OdDbObjectContextInterfacePtr contexts = OdDbObjectContextInterface::of(object);
      OdDbObjectIdArray ids;
      // Objects that offer no context interface leave the id list empty and so give no names.
      if (contexts.get())
        contexts->contexts(object, ids);
      for (const OdDbObjectId& id : ids) {
        const QString name = scaleNameOf(id);
        if (!name.isEmpty() && listed(name))
          names << name;
      }
      return names;
    }
    // The model's viewport records show the current scale.
    names << toQ(database->getCANNOSCALE());
  } catch (const OdError&) {
  }
  // After an error this returns the names gathered up to that point.
  return names;
}

double CVyObjectAnnotationContext::GetScaleValue(OdDbDatabase* database, const QString& name)
{
  OdDbAnnotationScalePtr scale = GetByName(database, name);
  // 0.0 stands for an unknown name, so test the result before dividing by it.
  return scale.isNull() ? 0.0 : scale->getScale();
}

OdDbAnnotationScalePtr CVyObjectAnnotationContext::GetByName(OdDbDatabase* database, const QString& name)
{
  if (!database || name.isEmpty())
    return OdDbAnnotationScalePtr();
  try {
    OdDbObjectContextCollection scales(database);
    const OdDbObjectId id = scales.scaleId(toOd(name));
    if (id.isNull())
      return OdDbAnnotationScalePtr();
    // The context is fetched by the name stored in the scale record found above, not by the
    // caller's spelling.
    return scales.getContext(scaleNameOf(id).toStdWString().c_str());
  } catch (const OdError&) {
    return OdDbAnnotationScalePtr();
  }
}

bool CVyObjectAnnotationContext::IsAnnotative(const OdDbObjectId& id, bool* annotative)
{
  // Set first so that the caller's variable holds a value on the early return too.
  if (annotative)
    *annotative = false;
  OdDbObjectPtr object = id.openObject();
  if (object.isNull())
    return false;
  const bool is = readAnnotative(object);
  if (annotative)
    *annotative = is;
  return is;
}

bool CVyObjectAnnotationContext::SetAnnotative(const OdDbObjectId& id, bool annotative, bool addCurrentScale)
{
  OdDbDatabase* database = id.database();
  if (!database)
    return false;
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull())
      return false;
    // Has to come before setXData, which does not accept data of an unregistered application.
    registerApp(database);
    // Replaces the application's data; an application name alone removes it.
    OdResBufPtr data = textGroup(OdResBuf::kDxfRegAppName, kAnnotativeApp);
    if (annotative) {
      // data stays at the head of the chain for setXData while tail moves on with each appended
      // group.
      OdResBufPtr tail = data;
      const auto append = [&tail](OdResBufPtr next) {
        tail->setNext(next);
        tail = next;
      };
      append(textGroup(1000, L"AnnotativeData"));
      append(textGroup(1002, L"{"));
      append(shortGroup(1)); // data version
      append(shortGroup(1)); // annotative
      append(textGroup(1002, L"}"));
    }
    object->setXData(data);
    // The current scale is added only when contexts answers 0 for the object, so scales it already
    // carries are not added to. Clearing the mark removes none of them.
    if (annotative && addCurrentScale)
      if (OdDbObjectContextInterfacePtr contexts = OdDbObjectContextInterface::of(object)) {
        OdDbObjectIdArray carried;
        OdDbAnnotationScalePtr current = OdDbObjectContextCollection(database).currentContext();
        if (contexts->contexts(object, carried) == 0 && current.get())
          contexts->addContext(object, *current);
      }
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// Visits the viewports of every block record, not just those of the active layout, and keys the
// result by scale name.
std::map<QString, OdDbObjectId>
CVyObjectAnnotationContext::GetScalesUsedinVPCurrentScale(OdDbDatabase* database)
{
  std::map<QString, OdDbObjectId> used;
  if (!database)
    return used;
  try {
    OdDbSymbolTablePtr blocks = database->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
      if (block.isNull())
        continue;
      for (OdDbObjectIteratorPtr entities = block->newIterator(); !entities->done(); entities->step())
        if (OdDbViewportPtr viewport = OdDbViewport::cast(entities->objectId().openObject())) {
          const QString name = scaleNameOf(viewport->annotationScaleId());
          // emplace keeps the first entry: two viewports at "1:50" give one entry with the id met
          // first.
          if (!name.isEmpty())
            used.emplace(name, viewport->annotationScaleId());
        }
    }
  } catch (const OdError&) {
  }
  return used;
}
