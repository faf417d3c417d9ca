/*
 * Builds the same small source drawing before each test and offers static helpers that fill and
 * read drawings by id. SetUp goes from the bottom up, since later steps need earlier ids: the
 * layer, the block whose circle lies on it, then the line on that layer and the insert of that
 * block. The helpers let go of what they opened when they return, so a test can open the same
 * objects again in its own mode. The source's model space ends up with two entities, line first
 * and insert second, and the tests' counts rest on that.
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
#include "DbIdMapping.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "support/sdk/dbtestsupport.h"

namespace clonetest
{
// Two drawings per test: a source with a layer, a block with an attribute definition and
// entities in model space, and an empty destination.
class CloneTest : public noru::test::DbTest
{
protected:
  void SetUp() override
  {
    src = newDrawing();
    dest = newDrawing();
    walls = addLayer(src, L"WALLS", 3);
    door = addBlock(src, L"DOOR");
    {
      OdDbCirclePtr swing = OdDbCircle::createObject();
      swing->setRadius(1.0);
      swing->setLayer(walls);
      append(door, swing);
      OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
      def->setTag(L"MARK");
      def->setTextString(L"D?");
      def->setHeight(0.25);
      append(door, def);
    }
    line = addLine(src, walls);
    insert = addInsert(src, door, OdGePoint3d(5, 0, 0), L"D1");
  }

  static OdDbObjectId addLayer(OdDbDatabase* pDb, const OdChar* name, OdInt16 color)
  {
    OdDbLayerTablePtr layers = pDb->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    OdCmColor c;
    c.setColorIndex(color);
    layer->setColor(c);
    return layers->add(layer);
  }
  static OdDbObjectId addBlock(OdDbDatabase* pDb, const OdChar* name)
  {
    OdDbBlockTablePtr table = pDb->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
    btr->setName(name);
    return table->add(btr);
  }
  static OdDbObjectId append(const OdDbObjectId& blockId, OdDbEntity* ent)
  {
    OdDbBlockTableRecordPtr btr = blockId.safeOpenObject(OdDb::kForWrite);
    // An entity given no layer goes to layer 0 of the block's own drawing, as the attribute
    // definition in SetUp does; a layer set beforehand, like the circle's, is kept.
    if (ent->layerId().isNull())
      ent->setLayer(btr->database()->getLayerZeroId());
    return btr->appendOdDbEntity(ent);
  }
  static OdDbObjectId addLine(OdDbDatabase* pDb, const OdDbObjectId& layer)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(4, 0, 0));
    l->setLayer(layer);
    return append(pDb->getModelSpaceId(), l);
  }
  static OdDbObjectId addInsert(OdDbDatabase* pDb, const OdDbObjectId& block, const OdGePoint3d& at,
                                const OdChar* mark)
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setPosition(at);
    // The reference joins model space before it gets its attribute, so the attribute is appended
    // to an owner that already has an id and a drawing.
    const OdDbObjectId id = append(pDb->getModelSpaceId(), ref);
    OdDbAttributePtr attr = OdDbAttribute::createObject();
    attr->setTag(L"MARK");
    attr->setTextString(mark);
    ref->appendAttribute(attr);
    return id;
  }
  static OdDbObjectIdArray idsOf(std::initializer_list<OdDbObjectId> ids)
  {
    OdDbObjectIdArray out;
    for (const OdDbObjectId& id : ids)
      out.append(id);
    return out;
  }
  static OdDbIdPair pairOf(const OdDbIdMapping& map, const OdDbObjectId& key)
  {
    OdDbIdPair pair(key);
    // The result of compute is dropped on purpose of the callers: for a key the mapping does not
    // hold, the pair stays as built from the key alone, and isCloned() is false.
    map.compute(pair);
    return pair;
  }
  static std::vector<OdDbObjectId> entitiesOf(const OdDbObjectId& blockId)
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr btr = blockId.safeOpenObject();
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    return ids;
  }
  static int blockCount(OdDbDatabase* pDb)
  {
    // Model space is a record of this table too, so a new drawing does not count as zero; tests
    // compare with a count taken earlier.
    int n = 0;
    OdDbBlockTablePtr table = pDb->getBlockTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
      ++n;
    return n;
  }

  OdDbDatabasePtr src, dest;
  OdDbObjectId walls, door, line, insert;
};
} // namespace clonetest
