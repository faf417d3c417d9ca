#pragma once

// The converter's service to the rest of the program: whether a block needs converting, the
// conversion in place without questions, and the removal of a block's dynamic-block data.
// Constructing it makes it the one CVyCustBlockConverterUtils::Get() answers; destroying it ends that.
#include <map>

#include "DbObjectId.h"
#include "OdArray.h"
#include "VyElementConverter.h"
#include "cvycustblockutils.h"
#include "cvystring.h"

class CVyCommandContext;
class CVyDocument;

class BLOCKCONVERT_EXPORT CVyCustBlockConverterUtilsImpl : public CVyCustBlockConverterUtils
{
public:
  CVyCustBlockConverterUtilsImpl() = default;
  ~CVyCustBlockConverterUtilsImpl() override = default;

  static CVyCustBlockConverterUtilsImpl* Get();

  bool NeedConversion(const OdDbObjectId& blockId) override;
  void FastConvertion(CVyDocument* document, const OdDbObjectId& blockId) override;
  // The conversion in place; answers the number of rejected elements.
  unsigned FastConvert(CVyDocument* document, const OdDbObjectId& blockId);
  // Drops the dynamic-block data of a definition (with all its representations) or of one
  // representation, and points their references at the definition.
  void ResetDynBlockAndRemoveCustomization(const OdDbObjectId& blockId);

  // The dynamic block definition behind an id (a representation answers its definition), or
  // null; name, when given, is emptied and filled only when an id is answered.
  OdDbObjectId CheckBlockId(const OdDbObjectId& blockId, CVyString* name, bool allowAnonymous,
                            bool allowCustomized) const;
  // The dynamic block definition a block reference shows, or null.
  OdDbObjectId CheckBlockRefId(const OdDbObjectId& objectId, CVyString* name) const;
  // Name to id of every non-anonymous, non-layout block (all) or of the convertible ones.
  std::map<CVyString, OdDbObjectId> CollectBlocks(OdDbDatabase* database, bool allBlocks) const;
  // The references of the representations first, then those of the definition.
  OdArray<OdDbObjectId> GetBlockRefIds(const OdDbObjectId& blockId) const;
};
