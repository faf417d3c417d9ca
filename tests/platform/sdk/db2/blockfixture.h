/*
 * Builds small drawings for the tests and reads them back as plain values. Each test starts from a
 * fresh database in db, and the block ids from addBlock are what the other helpers take as owner
 * or as block to insert. Lines, definitions and references enter a block through append.
 * addReference makes attributes from the definitions the block holds at that moment, so
 * definitions have to be added before the references that should carry them.
 */
#pragma once

#include <string>
#include <vector>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "support/sdk/dbtestsupport.h"

namespace blocktest
{
// A drawing per test with helpers that make blocks, definitions and references.
class BlockTest : public noru::test::DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  OdDbObjectId addBlock(const OdString& name, const OdGePoint3d& origin = OdGePoint3d())
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
    btr->setName(name);
    btr->setOrigin(origin);
    return table->add(btr);
  }
  static OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* ent)
  {
    OdDbBlockTableRecordPtr btr = blockId.safeOpenObject(OdDb::kForWrite);
    // The entity has no database yet and this function is static, so layer zero comes from the
    // block's own database. A layer the caller has already set is kept.
    if (ent->layerId().isNull())
      ent->setLayer(btr->database()->getLayerZeroId());
    return btr->appendOdDbEntity(ent);
  }
  OdDbObjectId addLine(const OdDbObjectId& blockId, double x0, double y0, double x1, double y1)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x0, y0, 0));
    line->setEndPoint(OdGePoint3d(x1, y1, 0));
    return append(blockId, line);
  }
  OdDbObjectId addAttDef(const OdDbObjectId& blockId, const OdString& tag, const OdString& text,
                         const OdGePoint3d& at, bool constant = false)
  {
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(tag);
    def->setTextString(text);
    def->setPrompt(OdString(L"Enter ") + tag);
    def->setPosition(at);
    def->setHeight(0.5);
    def->setConstant(constant);
    return append(blockId, def);
  }
  // A reference with one attribute from each definition that is not constant.
  OdDbObjectId addReference(const OdDbObjectId& ownerId, const OdDbObjectId& blockId, const OdGePoint3d& at,
                            double rotation = 0.0, double scale = 1.0)
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blockId);
    ref->setPosition(at);
    ref->setRotation(rotation);
    ref->setScaleFactors(OdGeScale3d(scale));
    // The reference joins its owner before the loop below, so it already has an id and a database
    // when attributes are appended to it.
    const OdDbObjectId refId = append(ownerId, ref);
    OdDbBlockTableRecordPtr btr = blockId.safeOpenObject();
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step()) {
      OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::cast(it->entity());
      // The cast is null for lines and other entities, which are skipped along with constant
      // definitions.
      if (!def || def->isConstant())
        continue;
      OdDbAttributePtr attr = OdDbAttribute::createObject();
      // The transform carries the definition from block coordinates to those of the owner: with
      // position (10,10,0) and scale 2, a definition at (1,0,0) gives an attribute at (12,10,0).
      attr->setAttributeFromBlock(def, ref->blockTransform());
      ref->appendAttribute(attr);
    }
    return refId;
  }
  static std::vector<std::string> attributesOf(const OdDbObjectId& refId)
  {
    std::vector<std::string> out;
    OdDbBlockReferencePtr ref = refId.safeOpenObject();
    for (OdDbObjectIteratorPtr it = ref->attributeIterator(); !it->done(); it->step()) {
      OdDbAttributePtr attr = OdDbAttribute::cast(it->entity());
      out.push_back(attr->tag().toUtf8() + "=" + attr->textString().toUtf8());
    }
    return out;
  }
  static std::vector<OdDbObjectId> entitiesOf(const OdDbObjectId& blockId, bool sorted = false)
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr btr = blockId.safeOpenObject();
    // The last argument switches from the order of insertion to the draw order; erased entities
    // are skipped in both.
    for (OdDbObjectIteratorPtr it = btr->newIterator(true, true, sorted); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  static std::string nameOf(const OdDbObjectId& blockId)
  {
    // The second argument lets an erased record be opened too.
    OdDbBlockTableRecordPtr btr = blockId.safeOpenObject(OdDb::kForRead, true);
    return btr->getName().toUtf8();
  }

  OdDbDatabasePtr db;
};
} // namespace blocktest
