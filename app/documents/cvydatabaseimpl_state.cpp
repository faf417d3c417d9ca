// The header values with rules of the program's own: the current layer, the tile mode, the
// drawing timers, the paper limits and the last point.

#include <QCoreApplication>

#include <cstring>

#include "DbBlockTableRecord.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "EdCommand.h"
#include "Ge/GePoint3dArray.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvycustblockutils.h"
#include "documents/cvydatabaseimpl.h"
#include "cvydocument.h"
#include "cvysystemservices.h"

namespace
{
// The limit values of a paper that has no outline.
constexpr double kNoPaper = 1e20;

OdTimeStamp now() { return OdTimeStamp(OdTimeStamp::kInitUniversalTime); }

// The paper outline of the drawing's paper-space layout; false when there is no paper-space block
// or layout to ask. The drawing library's layouts carry no paper of their own yet, so a usable
// layout answers an empty outline.
bool paperSpaceOutline(const OdDbDatabase& db, OdGePoint3dArray& outline)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db.getPaperSpaceId().openObject());
  if (block.isNull())
    return false;
  OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject());
  if (layout.isNull())
    return false;
  outline.clear();
  return true;
}

// The corner of the outline's box in the plane: lower left or upper right.
OdGePoint2d outlineCorner(const OdGePoint3dArray& outline, bool lowerLeft)
{
  OdGePoint2d corner(outline[0].x, outline[0].y);
  for (unsigned int i = 1; i < outline.size(); ++i) {
    const OdGePoint3d& p = outline[i];
    if (lowerLeft) {
      corner.x = std::min(corner.x, p.x);
      corner.y = std::min(corner.y, p.y);
    } else {
      corner.x = std::max(corner.x, p.x);
      corner.y = std::max(corner.y, p.y);
    }
  }
  return corner;
}

OdGePoint2d paperLimit(const OdDbDatabase& db, const OdGePoint2d& stored, bool lowerLeft)
{
  OdGePoint3dArray outline;
  if (!paperSpaceOutline(db, outline))
    return stored;
  if (outline.isEmpty())
    return lowerLeft ? OdGePoint2d(kNoPaper, kNoPaper) : OdGePoint2d(-kNoPaper, -kNoPaper);
  return outlineCorner(outline, lowerLeft);
}

void writeLine(const char* text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(QCoreApplication::translate("CVyDatabase", text)), nullptr, false);
}
} // namespace

CVyString CVyDatabaseImpl::activeCommandName()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  const CVyCommandToken* token = context ? context->GetActiveCommandToken() : nullptr;
  OdEdCommand* command = token ? token->GetCommand() : nullptr;
  return command ? CVyString(OdString(command->globalName())) : CVyString();
}

// Current layer ------------------------------------------------------------------------------

void CVyDatabaseImpl::setCLAYER(OdDbHardPointerId id)
{
  const OdDbObjectId current = OdDbDatabase::getCLAYER();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite));
  if (!layer.isNull()) {
    // Making a frozen layer current is a user's mistake while a command runs; isolating layers
    // undoes its own freezing and may.
    if (layer->isFrozen() && ACTIVE_DOCUMENT()) {
      if (!current.isNull() && activeCommandName().compare(L"_UNISOLATELAYER") != 0) {
        writeLine("Cannot set CLAYER to that value.");
        return;
      }
      layer->setIsFrozen(false);
    }
    OdDbDatabase::setCLAYER(id);
    return;
  }
  if (!current.isNull()) {
    OdDbDatabase::setCLAYER(id);
    return;
  }

  // A drawing being set up has no current layer yet: the first layer that is not frozen, or the
  // first layer thawed when all are. Without any layer it stays without one.
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(getLayerTableId().openObject());
  OdDbObjectId chosen;
  if (!table.isNull()) {
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done() && chosen.isNull(); it->step()) {
      OdDbLayerTableRecordPtr record =
        OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite));
      if (!record.isNull() && !record->isFrozen())
        chosen = it->getRecordId();
    }
    if (chosen.isNull()) {
      OdDbSymbolTableIteratorPtr it = table->newIterator();
      if (!it->done()) {
        OdDbLayerTableRecordPtr record =
          OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite));
        if (!record.isNull()) {
          record->setIsFrozen(false);
          chosen = it->getRecordId();
        }
      }
    }
  }
  if (!chosen.isNull())
    OdDbDatabase::setCLAYER(chosen);
}

// Tile mode ----------------------------------------------------------------------------------

void CVyDatabaseImpl::setTILEMODE(bool value)
{
  if (value == OdDbDatabase::getTILEMODE())
    return;
  // Inside the block editor the layouts stay as they are; the service tells the user why.
  if (CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get())
    if (blocks->AlertChangingVariableIsNotAllowedInsideEditor(ACTIVE_DOCUMENT(), CVyString(L"TILEMODE")))
      return;
  // The tile mode follows from the layout made current.
  OdDbBlockTableRecordPtr block =
    OdDbBlockTableRecord::cast((value ? getModelSpaceId() : getPaperSpaceId()).openObject());
  if (block.isNull())
    return;
  OdDbLayoutPtr layout = OdDbLayout::cast(block->getLayoutId().openObject());
  if (layout.isNull())
    return;
  setCurrentLayout(layout->getLayoutName());
}

// Timers -------------------------------------------------------------------------------------

void CVyDatabaseImpl::setUSRTIMER(bool value)
{
  if (value) {
    OdDbDatabase::setUSRTIMER(true);
    const OdTimeStamp start = now();
    odDbSetTDUSRTIMER(*this, OdDbDate(start));
    m_userTimerStart = start - m_userTimerElapsed;
  } else {
    OdDbDatabase::setUSRTIMER(false);
    m_userTimerElapsed = now() - m_userTimerStart;
  }
}

OdDbDate CVyDatabaseImpl::getTDUSRTIMER() const
{
  if (!isActiveDrawing())
    return OdDbDate();
  return OdDbDate(now() - OdDbDatabase::getTDUSRTIMER());
}

OdDbDate CVyDatabaseImpl::getTDINDWG() const
{
  if (!isActiveDrawing())
    return OdDbDate();
  const OdTimeStamp current = now();
  const OdTimeStamp lastSave = getTDUUPDATE();
  const OdTimeStamp countStart = lastSave > m_userTimerStart ? lastSave : m_userTimerStart;
  return OdDbDate((current - countStart) + OdDbDatabase::getTDINDWG());
}

// Paper limits -------------------------------------------------------------------------------

OdGePoint2d CVyDatabaseImpl::getPLIMMIN() const
{
  return paperLimit(*this, OdDbDatabase::getPLIMMIN(), true);
}

OdGePoint2d CVyDatabaseImpl::getPLIMMAX() const
{
  return paperLimit(*this, OdDbDatabase::getPLIMMAX(), false);
}

// Last point ---------------------------------------------------------------------------------

bool CVyDatabaseImpl::setLASTPOINTImpl(const OdGePoint3d& point)
{
  // A request sets the point it answered more than once: the same point again changes nothing,
  // whoever asked for it.
  // (Compared bit for bit: -0 is kept as it was given.)
  const OdGePoint3d& last = m_LASTPOINT.m_value;
  if (std::memcmp(&last.x, &point.x, sizeof(double)) == 0 &&
      std::memcmp(&last.y, &point.y, sizeof(double)) == 0 &&
      std::memcmp(&last.z, &point.z, sizeof(double)) == 0)
    return true;
  // A drawing no document attached is looked for among the manager's documents.
  CVyDocument* document = m_ownerDocument ? m_ownerDocument : CVyDrawingVariableImpl::DocumentOf(this);
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  const CVyCommandToken* token = context ? context->GetActiveCommandToken() : nullptr;
  // Points that LISP programs and add-ins ask for are theirs, not the drawing's last point.
  if (!token || token->IsVyARX() || token->IsLISP())
    return true;
  m_LASTPOINT.m_value = point;
  return true;
}
