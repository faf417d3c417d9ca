#include "DbDictionary.h"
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
