#pragma once

#include "DbBlockReference.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "commandbase_export.h"

class CVyCommandContext;
class CVyDocument;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbEntity;
class OdEdUserIO;

// Block insertion as the commands share it: a block copied in from another drawing, and a
// reference placed with its attributes asked from the user.
class COMMANDBASE_EXPORT CVyInsertCommands
{
public:
  // Copies a block of source into target. An empty target name copies the whole source drawing
  // as one block named sourceName; otherwise the source's block sourceName is copied as
  // targetName. A block of that name in the target is used as it is (nothing is replaced).
  // 5100 with the block's id, -5001 when the source has no such block or the copy fails.
  static int CopyFrom(OdDbDatabase* target, OdDbDatabase* source, const OdString& sourceName,
                      const OdString& targetName, OdDbObjectId& blockId);

  // Places a reference to blockId: its switches in order are explode, ask the insertion point
  // (the place switch), ask the scale, ask the rotation, uniform scale, repeat and keep the
  // current layer; then the point, the scale factors, the unit factor (multiplies the scales)
  // and the rotation in radians; then whether the attributes take their defaults without
  // asking, whether to open an undo step, and the space (null: the current space).
  // Each attribute definition that is not constant is asked on the user IO of the context
  // ("Enter attribute value <TAG> <default>:"), unless ATTREQ is 0 or the defaults were asked
  // for. 5100 with the new reference, -5002 when the user cancelled (nothing is added), -5001
  // without a drawing, an unknown block or a block that is not one to insert (a layout).
  static int DoInsert(CVyCommandContext* context, OdDbBlockReferencePtr& reference, const OdDbObjectId& blockId,
                      bool explode, bool place, bool askScale, bool askRotation, bool uniformScale, bool repeat,
                      bool keepLayer, const OdGePoint3d& point, double scaleX, double scaleY, double scaleZ,
                      double unitFactor, double rotation, bool useDefaults, bool undoStep,
                      const OdDbObjectId& spaceId);

  // A flat projection of the entities onto the XY plane of the world, as a new block of the
  // document's drawing (an empty name gets a "FLATSHOT" name of its own); the block's id, null
  // when nothing could be projected. Curves keep their shape; other entities are left out.
  static OdDbObjectId FlatShot(CVyCommandContext* context, OdDbBlockTableRecord* block, CVyDocument* document,
                               const OdString& name, const OdArray<OdSmartPtr<OdDbEntity>>& entities);
};
