#include "documents/cvydatabaseimpl.h"

#include <algorithm>

#include "DbDatabaseReactor.h"
#include "DbFiler.h"
#include "DbMemoryFiler.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyeditedblock.h"
#include "cvydatabasehistoryimpl.h"
#include "documents/cvyrecentlyerasedimpl.h"
#include "cvydatabasereactor.h"
#include "cvydisplaydevicebase.h"
#include "cvydocument.h"
#include "documents/cvydocumentimpl.h"
#include "cvydocumentmanager.h"
#include "cvygsmodelimpl.h"
#include "cvysystemservices.h"
#include "sysvars/cvyvariableundo.h"
#include "cvyviewimpl.h"

ODRX_DEFINE_MEMBERS_EX(CVyDatabaseImpl, CVyDatabase, NEWOBJ_CONSTR, 0, 0, 0, "", "", 0)

namespace
{
// RTNORM.
constexpr int kNormal = 5100;
} // namespace

CVyDatabaseImpl::CVyDatabaseImpl()
  : m_fileData(CVyFileData::Create()), m_history(new CVyDatabaseHistoryImpl(this)),
    m_gsModel(new CVyGsModelImpl(this))
{
  m_recentlyErased.reset(new CVyRecentlyErasedImpl());
  m_recentlyErased->SetDatabase(this, this);
  CVyDrawingVariableImpl::SetVariablesDefault(this);
  const OdDbDate now(OdTimeStamp::kInitUniversalTime);
  odDbSetTDUSRTIMER(*this, now);
  m_userTimerStart = now;
  m_userTimerElapsed.setToZero();
}

CVyDatabaseImpl::~CVyDatabaseImpl()
{
  // Off the drawing's and the editor's reactor lists before the drawing goes.
  m_recentlyErased.reset();
  // A read-only drawing never took the lock, whatever the record says.
  if (m_fileData->IsLocked() && !m_fileData->IsReadOnly())
    m_fileData->Lock(false);
}

// Files --------------------------------------------------------------------------------------

OdString CVyDatabaseImpl::getFilename() const
{
  const CVyString name = m_fileData->GetFileName();
  return name.isEmpty() ? OdDbDatabase::getFilename() : name.toOdString();
}

bool CVyDatabaseImpl::SaveFile(const CVyFileData* target, bool noBackup)
{
  return SaveFileImpl(target, noBackup);
}

bool CVyDatabaseImpl::LockFile(bool lock) { return m_fileData->Lock(lock); }

CVyFileData* CVyDatabaseImpl::GetFileData() { return m_fileData.get(); }

void CVyDatabaseImpl::SetFileData(const CVyFileData& data) const
{
  const bool locked = m_fileData->IsLocked();
  m_fileData->Assign(data);
  if (locked && !m_fileData->GetFileName().isEmpty())
    m_fileData->Lock(true);
}

CVyUnitsFormatter* CVyDatabaseImpl::GetUnitsFormatter() { return nullptr; }

OdGsModel* CVyDatabaseImpl::GetVyGsModel() { return m_gsModel.get(); }

const OdGsModel* CVyDatabaseImpl::GetVyGsModel() const { return m_gsModel.get(); }

CVyDatabaseHistory* CVyDatabaseImpl::GetDatabaseHistory() { return m_history.get(); }

// Layouts ------------------------------------------------------------------------------------

// The space the drawing shows and draws into: a block-editing session's block stands for it.
OdDbObjectId CVyDatabaseImpl::GetActiveBlockId() { return VyEditedBlock::SpaceFor(this, getActiveLayoutBTRId()); }

bool CVyDatabaseImpl::IsModelLayoutActive() { return OdDbDatabase::getTILEMODE(); }

OdDbObjectId CVyDatabaseImpl::GetActiveViewportId() { return activeViewportId(); }

CVyViewImpl* CVyDatabaseImpl::GetGsView(const OdDbObjectId& viewportId) const
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  auto* document = manager ? dynamic_cast<CVyDocumentImpl*>(manager->GetVyDocument(this)) : nullptr;
  CVyDisplayDeviceBase* device = document ? document->GetVyDisplayDevice() : nullptr;
  if (!device)
    return nullptr;
  for (int i = 0; i < device->NumViews(); ++i) {
    CVyViewImpl* view = device->ViewAt(i);
    if (view->GetViewportObjectId() == viewportId)
      return view;
  }
  return nullptr;
}

// Reactors -----------------------------------------------------------------------------------

namespace
{
// The reactor as a kernel database reactor, or null (also while that class is not registered).
CVyDatabaseReactor* kernelReactor(OdDbDatabaseReactor* reactor)
{
  if (!reactor || !CVyDatabaseReactor::desc())
    return nullptr;
  OdRxObjectPtr queried(reactor->queryX(CVyDatabaseReactor::desc()), kOdRxObjAttach);
  // The list holds no reference: the reactor's owner keeps it alive while it is added.
  return static_cast<CVyDatabaseReactor*>(queried.get());
}
} // namespace

void CVyDatabaseImpl::addReactor(OdDbDatabaseReactor* reactor)
{
  OdDbDatabase::addReactor(reactor);
  if (CVyDatabaseReactor* vyReactor = kernelReactor(reactor))
    m_reactors.push_back(vyReactor);
}

void CVyDatabaseImpl::removeReactor(OdDbDatabaseReactor* reactor)
{
  OdDbDatabase::removeReactor(reactor);
  if (CVyDatabaseReactor* vyReactor = kernelReactor(reactor))
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), vyReactor), m_reactors.end());
}

// Purge --------------------------------------------------------------------------------------

int CVyDatabaseImpl::BlockPurge(const OdDbObjectId& id, bool block)
{
  if (block)
    m_purgeBlocked.insert(id);
  else
    m_purgeBlocked.erase(id);
  return kNormal;
}

const std::set<OdDbObjectId>& CVyDatabaseImpl::GetBlockedPurge() const { return m_purgeBlocked; }

// User timer ---------------------------------------------------------------------------------

bool CVyDatabaseImpl::isActiveDrawing() const
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document && document->GetVyDatabase() == this;
}

void CVyDatabaseImpl::ResetTime()
{
  if (!isActiveDrawing())
    return;
  const OdDbDate now(OdTimeStamp::kInitUniversalTime);
  odDbSetTDUSRTIMER(*this, now);
  m_userTimerStart = now;
  m_userTimerElapsed.setToZero();
}

const OdTimeStamp& CVyDatabaseImpl::getElapsedTime()
{
  if (getUSRTIMER())
    m_userTimerElapsed = OdTimeStamp(OdTimeStamp::kInitUniversalTime) - m_userTimerStart;
  return m_userTimerElapsed;
}

// Undo grouping ------------------------------------------------------------------------------

void CVyDatabaseImpl::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls)
{
  m_lastUndoCommand = CVyString();
  CVyVariableUndo::Apply(this, filer, cls);
}

void CVyDatabaseImpl::undo()
{
  CVyVariableUndo::StepReport report;
  OdDbDatabase::undo();
}

void CVyDatabaseImpl::redo()
{
  CVyVariableUndo::StepReport report;
  OdDbDatabase::redo();
}

namespace
{
// Every command start asks these: the names are made once.
const CVyString& zoomName()
{
  static const CVyString name(L"INTELLIZOOM");
  return name;
}
const CVyString& panName()
{
  static const CVyString name(L"PAN");
  return name;
}
const CVyString& mouseName()
{
  static const CVyString name(L"INTELLI3DMOUSE");
  return name;
}
} // namespace

bool IsZoomCommand(const CVyString& name) { return name.find(zoomName()) >= 0 || name.find(mouseName()) >= 0; }

bool IsPanCommand(const CVyString& name) { return name.find(panName()) >= 0 || name.find(mouseName()) >= 0; }

// Each name looked for once.
bool IsViewCommand(const CVyString& name)
{
  return name.find(panName()) >= 0 || name.find(zoomName()) >= 0 || name.find(mouseName()) >= 0;
}

bool IsLayerCommand(const CVyString& name)
{
  static const CVyString layers[] = {CVyString(L"LAYER"), CVyString(L"LAYERDIALOG"),
                                     CVyString(L"LAYERPALETTE")};
  // Case folding keeps the length: a name of another length is none of them, without folding.
  for (const CVyString& layer : layers) {
    if (name.length() == layer.length() && name.compareNoCase(layer) == 0)
      return true;
  }
  return false;
}

namespace
{
// What a command's name tells the undo grouping.
struct UndoKinds
{
  bool view = false;
  bool zoom = false;
  bool layer = false;
};

// The kinds follow from the name alone: the answer for the name asked last is kept (per thread),
// as a script starts the same command line after line.
const UndoKinds& undoKindsOf(const CVyString& name)
{
  thread_local CVyString lastName;
  thread_local UndoKinds lastKinds;
  thread_local bool known = false;
  if (!known || lastName.str() != name.str()) {
    lastKinds = UndoKinds{IsViewCommand(name), IsZoomCommand(name), IsLayerCommand(name)};
    lastName = name;
    known = true;
  }
  return lastKinds;
}
} // namespace

bool CVyDatabaseImpl::openUndoGroup(const CVyString& name)
{
  const short undoCtl = getUNDOCTL();
  const CVyString& last = m_lastUndoCommand;
  const UndoKinds kinds = undoKindsOf(name);
  bool joinsGroup = false;
  if ((undoCtl & 0x10) && kinds.view && IsViewCommand(last)) {
    // A zoom after a zoom is no step of its own at all.
    if (kinds.zoom && IsZoomCommand(last))
      return false;
    joinsGroup = true;
  } else if ((undoCtl & 0x20) && kinds.layer && IsLayerCommand(last)) {
    joinsGroup = true;
  }
  if (!joinsGroup)
    startUndoRecord();
  return true;
}

void CVyDatabaseImpl::writeCommandRecord(const CVyString& name)
{
  // A command's record is the same bytes every time it runs: they are encoded once, by a memory
  // filer as the undo group's own, and go into the group in one write. The undo reader reads them
  // item by item as ever. Kept for the last name only, as a script repeats one command.
  if (m_commandRecordBytes.empty() || m_commandRecordBytesName != name.str()) {
    OdSmartPtr<OdDbMemoryFiler> encoder = OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler, this);
    writeCommandRecordItems(encoder.get(), name);
    OdStreamBuf* stream = encoder->stream();
    std::vector<OdUInt8> bytes(static_cast<std::size_t>(stream->length()));
    stream->seek(0, OdDb::kSeekFromStart);
    if (!bytes.empty())
      stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    m_commandRecordBytes = std::move(bytes);
    m_commandRecordBytesName = name.str();
  }
  assertWriteEnabled(false, true);
  if (OdDbDwgFiler* filer = undoFiler())
    filer->wrBytes(m_commandRecordBytes.data(), static_cast<OdUInt32>(m_commandRecordBytes.size()));
}

void CVyDatabaseImpl::writeCommandRecordItems(OdDbDwgFiler* filer, const CVyString& name)
{
  filer->wrClassTag(OdDbDatabase::desc());
  filer->wrInt16(CVyVariableUndo::kCommandRecord);
  filer->wrString(name.toOdString());
  filer->wrBool(true);
}

void CVyDatabaseImpl::StartUndoRecord(const CVyString& name)
{
  if (!openUndoGroup(name))
    return;
  writeCommandRecord(name);
  // A script repeats one command: its name is there already.
  if (m_lastUndoCommand.str() != name.str())
    m_lastUndoCommand = name;
}
