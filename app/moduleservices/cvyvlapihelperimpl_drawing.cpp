// The automation helper's work on a drawing's UCS history, layouts, save formats, panels, entity
// sets and attributes, its flat shots and offset distances, and its nested picks on sheets.
#include "moduleservices/cvyvlapihelperimpl.h"

#include <QWidget>

#include "AbstractViewPE.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyccsinfo.h"
#include "cvydatabase.h"
#include "cvydatabasehistory.h"
#include "cvydockframe.h"
#include "cvydocument.h"
#include "cvydocumentwindow.h"
#include "cvyentityedits.h"
#include "cvyhostappservices.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyinsertcommands.h"
#include "cvylayoutcontrol.h"
#include "cvylisp.h"
#include "cvymainframe.h"
#include "cvysaveformats.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "startup/cvyapplication.h"
#include "userinput/cvyuserioimpl.h"
#include "vygeometryhelpers.h"

namespace
{
CVyHistoryStack* ucsHistory(CVyDatabase* database)
{
  CVyDatabaseHistory* history = database ? database->GetDatabaseHistory() : nullptr;
  return history ? history->Get(CVyString(L"CCS")) : nullptr;
}
} // namespace

bool CVyVLAPIHelperImpl::SaveCurrentUCS(OdSmartPtr<CVyDatabase> database)
{
  CVyHistoryStack* history = ucsHistory(database.get());
  if (!history)
    return false;
  CVyCCSInfo info;
  info.Init(database.get());
  history->Push(info);
  return true;
}

bool CVyVLAPIHelperImpl::GetPreviousUCS(OdSmartPtr<CVyDatabase> database, OdGeMatrix3d& matrix,
                                        OdDbObjectId& namedUcs, OdDb::OrthographicView& view)
{
  CVyHistoryStack* history = ucsHistory(database.get());
  if (!history || history->IsEmpty())
    return false;
  auto* top = dynamic_cast<const CVyCCSInfo*>(history->Top());
  if (!top)
    return false;
  namedUcs = top->GetNamedCCS();
  view = top->GetOrthoCCS();
  matrix = view != OdDb::kNonOrthoView && !namedUcs.isNull() ? top->GetMatrix() : OdGeMatrix3d::kIdentity;
  return true;
}

void CVyVLAPIHelperImpl::GetLISPFuncName(CVyDocument* document, QString& name)
{
  CVyLISPKernel* kernel = document ? document->GetLISPProcessor() : nullptr;
  if (CVyLISP* lisp = kernel ? kernel->GetVyLisp() : nullptr)
    name = lisp->GetLispFunctionName().toQString();
}

void CVyVLAPIHelperImpl::FixEmptyLayouts(OdArray<OdDbObjectId> layoutIds, CVyDatabase* database)
{
  for (const OdDbObjectId& layoutId : layoutIds) {
    OdDbLayoutPtr layout;
    try {
      layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
    } catch (const OdError&) {
      continue;
    }
    if (layout.isNull())
      continue;
    const OdDbObjectId viewportId =
      CVyLayoutControl::FixEmptyLayout(CVyString(layout->getLayoutName()), database, false, nullptr);
    if (viewportId.isNull())
      continue;
    OdDbViewportPtr viewport = OdDbViewport::cast(viewportId.openObject(OdDb::kForWrite));
    if (OdAbstractViewPEPtr view = viewport.isNull() ? OdAbstractViewPEPtr() : OdAbstractViewPE::of(viewport.get()))
      view->zoomExtents(viewport.get(), nullptr, 1.02);
  }
}

void CVyVLAPIHelperImpl::GetDefaultSaveAsData(CVyFileData::FileType& type, OdDb::DwgVersion& version)
{
  CVyFileDataPtr fileData = CVyFileData::Create(CVyString());
  fileData->SetFileType(CVyFileData::kDWG);
  int index = 0;
  if (CVySystemServices* hub = GetVySystemServices())
    if (auto* services = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()))
      index = services->getSAVEFILTERINDEX();
  CVySaveFormats(0, -1).GetFileData(index, fileData.get());
  type = static_cast<CVyFileData::FileType>(fileData->GetFileType());
  version = fileData->GetDwgVersion();
}

void CVyVLAPIHelperImpl::SetVisibleOnStartup(QWidget* widget)
{
  if (auto* frame = dynamic_cast<CVyDockFrame*>(widget))
    frame->SetForceVisibleRestart(true);
}

void CVyVLAPIHelperImpl::UpdateLayoutTabs(CVyDocument* document)
{
  if (!document)
    return;
  if (auto* window = dynamic_cast<CVyDocumentWindow*>(document->GetVyDocumentWindow()))
    window->UpdateLayoutTabs();
  if (CVyApplication* app = GetApp(); app && app->IsActiveX())
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  if (CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
    bar->UpdateButtons(document);
}

void CVyVLAPIHelperImpl::TransformSelectionSetObjectArray(CVyDatabase* database, const OdArray<OdDbObjectId> ids,
                                                          const OdGeMatrix3d& matrix)
{
  TransformSelectionSet(database, ids, matrix, false);
}

int CVyVLAPIHelperImpl::PrehandleAttributeDefinitions(OdSmartPtr<OdDbBlockTableRecord> block,
                                                      OdSmartPtr<OdDbBlockReference> reference)
{
  return PreAttDefHandling(block, reference);
}

void CVyVLAPIHelperImpl::SynchronizeBlockAttributes(const OdArray<OdDbObjectId> blockIds)
{
  SynchronizeAttributes(blockIds);
}

OdDbObjectId CVyVLAPIHelperImpl::FlatShotEntities(OdSmartPtr<OdDbBlockTableRecord> block,
                                                  OdSmartPtr<CVyDocument> document,
                                                  OdArray<OdSmartPtr<OdDbEntity>>& entities)
{
  return CVyInsertCommands::FlatShot(nullptr, block.get(), document.get(), OdString(), entities);
}

double CVyVLAPIHelperImpl::GetOffsetDistanceByObjectType(const OdDbObject* object, double distance)
{
  return VyCurvesHelper::GetOffsetDistanceByObjectType(object, distance);
}

int CVyVLAPIHelperImpl::GetSignedDistance(const OdGePoint3d& point, const OdDbCurve* curve,
                                          const OdGeVector3d& direction, double& distance)
{
  return VyCurvesHelper::GetSignedDistance(point, curve, direction, distance);
}

int CVyVLAPIHelperImpl::DoPaperSpaceSelection(std::unique_ptr<CVySelectionSet>& set, CVyString& prompt,
                                              const qpx_resbufW* filter, OdArray<OdGePoint3d>& points,
                                              std::vector<CVyTracker*>* trackers, const int& flags)
{
  constexpr int kNormal = 5100;
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* engine = document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
  if (!engine)
    return kNormal;
  // The engine picks into the render base's sets only; anything else cannot take a pick.
  auto* target = dynamic_cast<CVySelectionSetImplPrivate*>(set.get());
  if (!target)
    return -5001;
  CVyUserIOImpl::SelectionFilter passes;
  if (CVyAPI* api = filter ? document->GetVyAPI() : nullptr)
    passes = [api, filter](const OdDbEntity* entity) {
      qpx_name name = {0, 0};
      return CVyAPI::GetEntityName(entity->objectId(), name) == kNormal && api->CheckFilter(name, filter);
    };
  OdGePoint3d pick = points.isEmpty() ? OdGePoint3d::kOrigin : points[0];
  OdGeMatrix3d transform;
  OdArray<OdDbObjectId> containers;
  const int result = engine->DoNentsel(prompt, target, passes ? &passes : nullptr, pick, points.isEmpty() ? 0 : 1,
                                       transform, containers, 0, flags, trackers);
  if (target->GetTotal() != 0)
    return result;
  for (const CVySelectionSetImplPrivate::PaperSpaceResult& through : target->GetPaperSpaceResults())
    if (through.set && through.set->GetTotal() != 0) {
      // Clearing the set drops its paper-space results, this one among them.
      const std::vector<OdDbObjectId> ids = through.set->GetIds();
      target->Clear();
      target->SetIdArray(ids);
      return kNormal;
    }
  return result;
}
