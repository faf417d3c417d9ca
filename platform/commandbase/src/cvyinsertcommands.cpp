/*
 * Brings block definitions into a drawing, places references to them and builds a new block from
 * flattened entities. CopyFrom yields the id of a block in the target drawing, and DoInsert places
 * a reference to a block that must already belong to the drawing of the command context. DoInsert
 * asks for everything it needs first and changes the drawing only afterwards. FlatShot makes a
 * block definition but places no reference to it. CopyFrom and DoInsert report with the result
 * codes below, FlatShot with a null id when it makes no block.
 */
#include "cvyinsertcommands.h"

#include <cmath>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbField.h"
#include "DbObjectFields.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "Ge/GeMatrix3d.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyeditedblock.h"

namespace
{
constexpr int kNormal = 5100;
constexpr int kError = -5001;
constexpr int kCancel = -5002;

OdDbObjectId blockNamed(OdDbDatabase* db, const OdString& name)
{
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  return blocks.isNull() ? OdDbObjectId() : blocks->getAt(name);
}

// The block new entities go to: the drawing's active space, or the block a session edits.
OdDbObjectId currentSpace(OdDbDatabase* db)
{
  const OdDbObjectId active = db->getActiveLayoutBTRId();
  return VyEditedBlock::SpaceFor(db, active.isNull() ? db->getModelSpaceId() : active);
}

// The value of one attribute as the user gives it: Enter keeps the default.
bool askValue(OdEdUserIO* io, const OdDbAttributeDefinition* definition, OdString& value)
{
  // An attribute with no prompt, tag NO and default 1 is asked as "NO <1>: ".
  const OdString prompt = definition->prompt().isEmpty() ? definition->tag() : definition->prompt();
  const OdString fallback = definition->textString();
  OdString text = prompt;
  if (!fallback.isEmpty())
    text += OdString(L" <") + fallback + OdString(L">");
  text += OdString(L": ");
  try {
    // Bit 1: blanks belong to an attribute's value.
    value = io->getString(text, 1, fallback);
  } catch (const OdEdEmptyInput&) {
    value = fallback;
  }
  if (value.isEmpty())
    value = fallback;
  return true;
}
// Whether a curve's plane is the world's XY plane (or faces it from below).
bool inPlan(const OdGeVector3d& normal) { return std::fabs(std::fabs(normal.z) - 1.0) <= 1e-9; }

// An arc or circle moved down onto the XY plane.
template <class Curve>
void flatCentred(const Curve* curve, std::vector<OdDbEntityPtr>& flat)
{
  // A tilted circle or arc would look like an ellipse from above, or like a line, so it is left
  // out.
  if (!inPlan(curve->normal()))
    return;
  OdSmartPtr<Curve> copy = Curve::cast(curve->clone());
  OdGePoint3d centre = curve->center();
  centre.z = 0.0;
  copy->setCenter(centre);
  flat.push_back(copy);
}
// A field's code and options, not yet in a drawing.
OdDbFieldPtr copyField(const OdDbField* source)
{
  OdDbFieldPtr copy = OdDbField::createObject();
  copy->setFieldCode(source->getFieldCode(OdDbField::kFieldCode));
  copy->setEvaluationOption(source->evaluationOption());
  copy->setFormat(source->getFormat());
  return copy;
}

// Copies the field tree below source, depth first. The target must already be in the database,
// because its id becomes the owner of each copied child; for the same reason a child is added
// before its own children are copied.
void copyChildren(OdDbDatabase* db, const OdDbField* source, OdDbField* target)
{
  OdDbObjectIdArray children;
  for (OdUInt32 i = 0; i < source->childCount(); ++i) {
    OdDbFieldPtr child = OdDbField::cast(source->getChild(i).openObject());
    if (child.isNull())
      continue;
    OdDbFieldPtr copy = copyField(child.get());
    children.append(db->addOdDbObject(copy.get(), target->objectId()));
    copyChildren(db, child.get(), copy.get());
  }
  if (!children.isEmpty())
    target->setChildren(children);
}

// The definition's text field goes with the attribute made from it (a label's sheet set fields).
void copyTextField(const OdDbAttributeDefinition* definition, OdDbAttribute* attribute)
{
  OdDbFieldPtr field = OdDbField::cast(odDbGetField(definition).openObject());
  if (field.isNull())
    return;
  OdDbFieldPtr copy = copyField(field.get());
  // odDbSetField comes first because copyChildren needs the copied field to have an id. The
  // attribute must also be in a drawing by now, since its database receives the children.
  odDbSetField(attribute, OdString(L"TEXT"), copy.get());
  copyChildren(attribute->database(), field.get(), copy.get());
}
} // namespace

int CVyInsertCommands::CopyFrom(OdDbDatabase* target, OdDbDatabase* source, const OdString& sourceName,
                                const OdString& targetName, OdDbObjectId& blockId)
{
  blockId = OdDbObjectId();
  if (!target || !source || sourceName.isEmpty())
    return kError;
  // The name looked up in the target is DOOR for source DOOR with no target name, and GATE for
  // source DOOR with target name GATE. A block already there under that name is returned as it is,
  // with no comparison or overwrite, and counts as success.
  const OdString name = targetName.isEmpty() ? sourceName : targetName;
  const OdDbObjectId existing = blockNamed(target, name);
  if (!existing.isNull()) {
    blockId = existing;
    return kNormal;
  }
  try {
    if (targetName.isEmpty()) {
      blockId = target->insert(sourceName, source);
    } else {
      const OdDbObjectId sourceBlock = blockNamed(source, sourceName);
      if (sourceBlock.isNull())
        return kError;
      // The one block as a drawing of its own, then in under its new name.
      OdDbDatabasePtr single = source->wblock(sourceBlock);
      if (single.isNull())
        return kError;
      blockId = target->insert(targetName, single.get());
    }
  } catch (const OdError&) {
    blockId = OdDbObjectId();
    return kError;
  }
  return blockId.isNull() ? kError : kNormal;
}

// On every return but success reference is null. A null spaceId means the space that currentSpace
// finds. Without a userIO nothing is asked, and the passed point, scales and rotation are used.
int CVyInsertCommands::DoInsert(CVyCommandContext* context, OdDbBlockReferencePtr& reference,
                                const OdDbObjectId& blockId, bool explode, bool place, bool askScale,
                                bool askRotation, bool uniformScale, bool repeat, bool keepLayer,
                                const OdGePoint3d& point, double scaleX, double scaleY, double scaleZ,
                                double unitFactor, double rotation, bool useDefaults, bool undoStep,
                                const OdDbObjectId& spaceId)
{
  (void)explode;
  (void)repeat;
  (void)keepLayer;
  reference = OdDbBlockReferencePtr();
  OdDbDatabase* db = context ? context->database() : nullptr;
  if (!db && context)
    db = OdDbDatabase::cast(context->baseDatabase()).get();
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!db || blockId.isNull() || blockId.database() != db)
    return kError;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
  if (block.isNull() || block->isLayout())
    return kError;
  const OdDbObjectId target = spaceId.isNull() ? currentSpace(db) : spaceId;
  // A block-editing session's block cannot take a reference that would make its block hold itself.
  if (target == VyEditedBlock::Of(db) && VyEditedBlock::WouldHoldItself(blockId)) {
    if (io)
      io->putString(OdString(L"A block cannot hold a reference of itself."));
    return kError;
  }
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(target.openObject(OdDb::kForWrite));
  if (space.isNull())
    return kError;

  OdGePoint3d at = point;
  // The unit factor multiplies the passed scales: scaleX 2 with factor 25.4 gives 50.8. That
  // product is also the default handed to the X question, while a typed scale is used as typed.
  double sx = scaleX * unitFactor, sy = scaleY * unitFactor, sz = scaleZ * unitFactor;
  double angle = rotation;
  // What the attributes are given, asked before anything is added so that a cancel leaves the
  // drawing as it was.
  std::vector<std::pair<OdDbObjectId, OdString>> values;
  try {
    if (place && io)
      at = io->getPoint(OdString(L"Specify insertion point: "));
    if (askScale && io) {
      sx = io->getReal(OdString(L"Enter X scale factor <1>: "), 0, sx);
      // X sets all three scales and Y can then differ: answers 2 and 3 give 2, 3, 2.
      sy = sz = sx;
      if (!uniformScale)
        sy = io->getReal(OdString(L"Enter Y scale factor <use X scale factor>: "), 0, sx);
    }
    if (askRotation && io)
      angle = io->getAngle(OdString(L"Specify rotation angle <0>: "), 0, angle);
    // Values are asked only if the caller does not want defaults and ATTREQ is on. Otherwise, and
    // for preset definitions, the entry holds the default text, so each non-constant definition
    // still yields an attribute.
    const bool ask = !useDefaults && io && db->appServices() && db->appServices()->getATTREQ();
    OdDbObjectIteratorPtr it = block->newIterator();
    for (; !it.isNull() && !it->done(); it->step()) {
      OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(it->objectId().openObject());
      if (definition.isNull() || definition->isConstant())
        continue;
      OdString value = definition->textString();
      if (ask && !definition->isPreset())
        askValue(io, definition.get(), value);
      values.emplace_back(it->objectId(), value);
    }
  } catch (const OdEdCancel&) {
    return kCancel;
  } catch (const OdError&) {
    return kError;
  }
  // A zero scale would flatten the block and leave a transform with no inverse, and infinite or
  // NaN values would spoil its geometry. The check comes before the undo record, so a refused
  // insert changes nothing.
  if (sx == 0.0 || sy == 0.0 || sz == 0.0 || !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz))
    return kError;

  if (undoStep)
    db->startUndoRecord();
  OdDbBlockReferencePtr placed = OdDbBlockReference::createObject();
  placed->setDatabaseDefaults(db);
  placed->setBlockTableRecord(blockId);
  placed->setPosition(at);
  placed->setScaleFactors(OdGeScale3d(sx, sy, sz));
  placed->setRotation(angle);
  // The reference joins the space before it gets attributes, so that they enter the drawing as
  // they are appended.
  space->appendOdDbEntity(placed.get());
  // Read after position, scale and rotation are set, as it carries all three to the attributes.
  const OdGeMatrix3d xform = placed->blockTransform();
  for (const auto& entry : values) {
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entry.first.openObject());
    if (definition.isNull())
      continue;
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setPropertiesFrom(placed.get());
    attribute->setAttributeFromBlock(definition.get(), xform);
    attribute->setTextString(entry.second);
    placed->appendAttribute(attribute.get());
    // Must follow appendAttribute, because copyTextField reads the attribute's database.
    if (odDbHasFields(definition.get()))
      copyTextField(definition.get(), attribute.get());
  }
  reference = placed;
  return kNormal;
}

// Flattens lines, arcs, circles, polylines and points to Z 0 in a new block and leaves the
// originals unchanged. Other kinds, and tilted arcs, circles and polylines, are dropped. The block
// argument only supplies the database, with the document's as fallback.
OdDbObjectId CVyInsertCommands::FlatShot(CVyCommandContext*, OdDbBlockTableRecord* block, CVyDocument* document,
                                         const OdString& name, const OdArray<OdSmartPtr<OdDbEntity>>& entities)
{
  OdDbDatabase* db = block ? block->database() : nullptr;
  if (!db && document && document->GetVyDatabase())
    db = document->GetVyDatabase();
  if (!db)
    return OdDbObjectId();
  std::vector<OdDbEntityPtr> flat;
  for (const OdSmartPtr<OdDbEntity>& entity : entities) {
    if (entity.isNull())
      continue;
    auto down = [](OdGePoint3d p) { p.z = 0.0; return p; };
    // The raw pointer stays valid after the temporary smart pointer is gone, because the entities
    // array still holds the object.
    if (OdDbLine* line = OdDbLine::cast(entity.get()).get()) {
      OdDbLinePtr copy = OdDbLine::createObject();
      copy->setPropertiesFrom(line);
      copy->setStartPoint(down(line->startPoint()));
      copy->setEndPoint(down(line->endPoint()));
      // A line straight up, from (1,1,0) to (1,1,5), shrinks to a point and is left out.
      if (copy->startPoint() != copy->endPoint())
        flat.push_back(copy);
    } else if (const OdDbArc* arc = OdDbArc::cast(entity.get()).get()) {
      flatCentred(arc, flat);
    } else if (const OdDbCircle* circle = OdDbCircle::cast(entity.get()).get()) {
      flatCentred(circle, flat);
    } else if (OdDbPolyline* polyline = OdDbPolyline::cast(entity.get()).get()) {
      if (!inPlan(polyline->normal()))
        continue;
      OdDbPolylinePtr copy = OdDbPolyline::cast(polyline->clone());
      // Elevation is measured along the polyline's normal, which inPlan has shown to be parallel
      // to Z, so 0 puts it on the XY plane.
      copy->setElevation(0.0);
      flat.push_back(copy);
    } else if (OdDbPoint* pt = OdDbPoint::cast(entity.get()).get()) {
      OdDbPointPtr copy = OdDbPoint::createObject();
      copy->setPropertiesFrom(pt);
      copy->setPosition(down(pt->position()));
      flat.push_back(copy);
    }
  }
  if (flat.empty())
    return OdDbObjectId();
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  if (blocks.isNull())
    return OdDbObjectId();
  OdString blockName = name;
  // A free name is kept; an empty or taken one becomes the first free FLATSHOTn, so with FLATSHOT1
  // in use the block is FLATSHOT2.
  for (int n = 1; blockName.isEmpty() || blocks->has(blockName); ++n)
    blockName = OdString(L"FLATSHOT") + OdString(std::to_wstring(n).c_str());
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(blockName);
  const OdDbObjectId id = blocks->add(record.get());
  for (const OdDbEntityPtr& entity : flat)
    record->appendOdDbEntity(entity.get());
  return id;
}
