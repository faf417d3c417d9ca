#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbMText.h"
#include "DbText.h"
#include "DbObjectFields.h"
#include "OdError.h"

namespace
{
const OdChar* const kFieldDictionary = L"ACAD_FIELD";
} // namespace

OdDbObjectId odDbGetFieldDictionary(const OdDbObject* object)
{
  if (!object)
    return OdDbObjectId();
  const OdDbObjectId extension = object->extensionDictionary();
  if (extension.isNull() || extension.isErased())
    return OdDbObjectId();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(extension.openObject());
  return dict.isNull() ? OdDbObjectId() : dict->getAt(OdString(kFieldDictionary));
}

bool odDbHasFields(const OdDbObject* object)
{
  const OdDbObjectId fields = odDbGetFieldDictionary(object);
  if (fields.isNull() || fields.isErased())
    return false;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(fields.openObject());
  return !dict.isNull() && dict->numEntries() != 0;
}

OdDbObjectId odDbGetField(const OdDbObject* object, const OdString& key)
{
  const OdDbObjectId fields = odDbGetFieldDictionary(object);
  OdDbDictionaryPtr dict = fields.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(fields.openObject());
  return dict.isNull() ? OdDbObjectId() : dict->getAt(key);
}

OdDbObjectId odDbSetField(OdDbObject* object, const OdString& key, OdDbObject* pField)
{
  if (!object || !pField || key.isEmpty())
    throw OdError(eInvalidInput);
  object->assertWriteEnabled();
  object->createExtensionDictionary();
  OdDbDictionaryPtr extension =
    OdDbDictionary::cast(object->extensionDictionary().openObject(OdDb::kForWrite));
  if (extension.isNull())
    throw OdError(eNoDatabase);
  OdDbDictionaryPtr fields =
    OdDbDictionary::cast(extension->getAt(OdString(kFieldDictionary), OdDb::kForWrite));
  if (fields.isNull()) {
    fields = OdDbDictionary::createObject();
    fields->setTreatElementsAsHard(true);
    extension->setAt(OdString(kFieldDictionary), fields.get());
  }
  return fields->setAt(key, pField);
}

namespace
{
// Evaluates the fields of one object; its text follows its "TEXT" field when that succeeded.
int evaluateFieldsOf(OdDbObject* object, OdDbDatabase* db, int context)
{
  if (object->extensionDictionary().isNull() || !odDbHasFields(object))
    return 0;
  OdDbDictionaryPtr fields = OdDbDictionary::cast(odDbGetFieldDictionary(object).openObject());
  if (fields.isNull())
    return 0;
  int evaluated = 0;
  for (OdDbDictionaryIteratorPtr it = fields->newIterator(); !it->done(); it->next()) {
    OdDbFieldPtr field = OdDbField::cast(it->objectId().openObject(OdDb::kForWrite));
    if (field.isNull() || field->evaluate(context, db) != eOk)
      continue;
    ++evaluated;
    if (it->name() != OdString(L"TEXT") || field->evaluationStatus() != OdDbField::kSuccess)
      continue;
    const OdString value = field->getValue();
    if (OdDbMText* mtext = OdDbMText::cast(object).get()) {
      if (mtext->contents() != value) {
        mtext->upgradeOpen();
        mtext->setContents(value);
      }
    } else if (OdDbText* text = OdDbText::cast(object).get()) {
      if (text->textString() != value) {
        text->upgradeOpen();
        text->setTextString(value);
      }
    }
  }
  return evaluated;
}
} // namespace

int odDbEvaluateFieldsOf(OdDbObject* object, OdDbDatabase* db, int context)
{
  return object ? evaluateFieldsOf(object, db ? db : object->database(), context) : 0;
}

int odDbEvaluateFields(OdDbDatabase* db, int context)
{
  if (!db)
    return 0;
  int evaluated = 0;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  if (blocks.isNull())
    return 0;
  for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(b->getRecordId().openObject());
    if (block.isNull())
      continue;
    for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step()) {
      OdDbEntityPtr entity = OdDbEntity::cast(e->objectId().openObject());
      if (entity.isNull())
        continue;
      try {
        evaluated += evaluateFieldsOf(entity.get(), db, context);
        if (OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
          for (OdDbObjectIteratorPtr a = reference->attributeIterator(); !a->done(); a->step()) {
            OdDbObjectPtr attribute = a->objectId().openObject();
            if (!attribute.isNull())
              evaluated += evaluateFieldsOf(attribute.get(), db, context);
          }
        }
      } catch (const OdError&) {
        // An object that cannot be opened for write (locked layer, read-only drawing) keeps its
        // text; its fields keep their last values.
      }
    }
  }
  return evaluated;
}
