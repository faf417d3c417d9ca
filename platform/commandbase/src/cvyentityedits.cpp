/*
 * Moves or copies entities by a matrix and brings the attributes of block references in line with
 * the attribute definitions of their block. Objects are reached by id through openFor, which turns
 * a null id or a failed open into a null pointer, so the loops skip what they cannot open and
 * carry on. Attributes and definitions are matched by tagKey, so tags that differ only in case are
 * the same tag. PreAttDefHandling only adds what a single reference lacks, while
 * SynchronizeAttributes also resets and erases attributes.
 */
#include "cvyentityedits.h"

#include <map>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbDatabase.h"
#include "OdError.h"

namespace
{
OdDbObjectPtr openFor(const OdDbObjectId& id, OdDb::OpenMode mode)
{
  try {
    return id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

OdString tagKey(const OdString& tag)
{
  OdString key = tag;
  key.makeUpper();
  return key;
}

// The block's attribute definitions that references carry, by tag, in block order.
std::vector<OdDbAttributeDefinitionPtr> variableDefinitions(const OdDbBlockTableRecord* block)
{
  std::vector<OdDbAttributeDefinitionPtr> definitions;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(openFor(it->objectId(), OdDb::kForRead));
    if (!definition.isNull() && !definition->isConstant())
      definitions.push_back(definition);
  }
  return definitions;
}

// The reference must be open for write. The text is set last, after setAttributeFromBlock has
// placed the attribute through the reference's transform, so the new attribute ends up with the
// definition's default text.
void addAttribute(OdDbBlockReference* reference, const OdDbAttributeDefinition* definition)
{
  OdDbAttributePtr attribute = OdDbAttribute::createObject();
  attribute->setPropertiesFrom(reference);
  attribute->setAttributeFromBlock(definition, reference->blockTransform());
  attribute->setTextString(definition->textString());
  reference->appendAttribute(attribute.get());
}
} // namespace

// Returns how many entities were moved or copied. A null database lets ids of any drawing through;
// otherwise foreign ids are skipped. An id listed twice is handled twice, so in place it moves by
// the matrix two times.
int TransformSelectionSet(OdDbDatabase* database, const OdArray<OdDbObjectId>& ids, const OdGeMatrix3d& matrix,
                          bool copy)
{
  int done = 0;
  for (const OdDbObjectId& id : ids) {
    if (database && id.database() != database)
      continue;
    OdDbEntityPtr entity = OdDbEntity::cast(openFor(id, copy ? OdDb::kForRead : OdDb::kForWrite));
    if (entity.isNull())
      continue;
    try {
      if (!copy) {
        if (entity->transformBy(matrix) == eOk)
          ++done;
        continue;
      }
      // The twin is transformed before it joins the owner, so a transform that fails leaves no
      // stray copy in the drawing.
      OdDbEntityPtr twin = OdDbEntity::cast(entity->clone());
      OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(openFor(entity->ownerId(), OdDb::kForWrite));
      if (twin.isNull() || owner.isNull() || twin->transformBy(matrix) != eOk)
        continue;
      owner->appendOdDbEntity(twin.get());
      ++done;
    } catch (const OdError&) {
      // A locked layer or an entity that cannot be transformed stays as it is.
    }
  }
  return done;
}

int PreAttDefHandling(OdDbBlockTableRecordPtr block, OdDbBlockReferencePtr reference)
{
  if (block.isNull() || reference.isNull())
    return 0;
  std::map<OdString, bool> present;
  for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step())
    if (OdDbAttributePtr attribute = OdDbAttribute::cast(openFor(it->objectId(), OdDb::kForRead)))
      present[tagKey(attribute->tag())] = true;
  int added = 0;
  for (const OdDbAttributeDefinitionPtr& definition : variableDefinitions(block.get())) {
    // emplace fails for a tag already present, including one just added, so with definitions NO
    // and no only the first yields an attribute.
    if (!present.emplace(tagKey(definition->tag()), true).second)
      continue;
    addAttribute(reference.get(), definition.get());
    ++added;
  }
  return added;
}

void SynchronizeAttributes(const OdArray<OdDbObjectId>& blockIds)
{
  for (const OdDbObjectId& blockId : blockIds) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(openFor(blockId, OdDb::kForRead));
    if (block.isNull())
      continue;
    std::map<OdString, OdDbAttributeDefinitionPtr> byTag;
    const std::vector<OdDbAttributeDefinitionPtr> definitions = variableDefinitions(block.get());
    for (const OdDbAttributeDefinitionPtr& definition : definitions)
      byTag.emplace(tagKey(definition->tag()), definition);
    OdDbObjectIdArray referenceIds;
    block->getBlockReferenceIds(referenceIds);
    for (const OdDbObjectId& referenceId : referenceIds) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(openFor(referenceId, OdDb::kForWrite));
      if (reference.isNull())
        continue;
      std::map<OdString, bool> kept;
      for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
        OdDbAttributePtr attribute = OdDbAttribute::cast(openFor(it->objectId(), OdDb::kForWrite));
        if (attribute.isNull())
          continue;
        const OdString key = tagKey(attribute->tag());
        auto definition = byTag.find(key);
        // Erases an attribute whose tag has no definition, and a second one with the same tag.
        // With definitions A and B and attributes a=1, C=2, A=3, the first stays, the other two
        // go, and the loop below adds B.
        if (definition == byTag.end() || !kept.emplace(key, true).second) {
          attribute->erase(true);
          continue;
        }
        // setAttributeFromBlock rebuilds the attribute from the definition and may replace its
        // text, so the reference's own value is read first and put back after.
        const OdString text = attribute->textString();
        attribute->setAttributeFromBlock(definition->second.get(), reference->blockTransform());
        attribute->setTextString(text);
      }
      for (const OdDbAttributeDefinitionPtr& definition : definitions)
        if (kept.emplace(tagKey(definition->tag()), true).second)
          addAttribute(reference.get(), definition.get());
    }
  }
}
