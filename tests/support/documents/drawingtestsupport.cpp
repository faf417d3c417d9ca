#include "support/documents/drawingtestsupport.h"

#include "DbSysVarDict.h"
#include "RxInit.h"
#include "cvyaccessors.h"
#include "cvydatabasereactor.h"
#include "documents/cvydrawingvariableimpl.h"
#include "sysvars/cvyvariableimpl.h"

namespace noru::test::documents
{
namespace
{
OdStaticRxObject<OdRxSystemServices> g_services;
DrawingTestHub* g_hub = nullptr;

CVyDocument* activeDocument() { return g_hub ? g_hub->manager.active : nullptr; }
} // namespace

CVyDocument* FakeDocumentManager::GetVyDocument(const OdDbDatabase* database)
{
  for (CVyDocument* document : documents) {
    if (document->GetVyDatabase() == database)
      return document;
  }
  return nullptr;
}

void DrawingTest::SetUpTestSuite()
{
  odInitialize(&g_services);
  CVyDatabaseReactor::rxInit();
  CVyDatabaseImpl::rxInit();
  CVyVariableImpl::Initialize();
  // Registering again changes nothing, so this holds whether or not Initialize registers the
  // drawing variables itself; CTAB then gets its layout mapping as at the end of Initialize.
  OdSysVarInfoPtr holder;
  CVyDrawingVariableImpl::Register(odDbSysVarDictionary(), holder);
  holder = OdSysVarInfo::cast(odDbSysVarDictionary()->getAt(L"CTAB"));
  holder->m_mapTypeFn = &CVyVariableImpl::MapTypeFn_LayoutId;
  SetActiveDocumentProvider(&activeDocument);
}

void DrawingTest::TearDownTestSuite()
{
  SetActiveDocumentProvider(nullptr);
  CVyDatabaseImpl::rxUninit();
  CVyDatabaseReactor::rxUninit();
  odUninitialize();
}

void DrawingTest::SetUp()
{
  host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  hub.host = host.get();
  g_hub = &hub;
  SetVySystemServices(&hub);
}

void DrawingTest::TearDown()
{
  hub.manager.active = nullptr;
  hub.manager.documents.clear();
  m_documents.clear();
  SetVySystemServices(nullptr);
  g_hub = nullptr;
}

CVyDatabaseImplPtr DrawingTest::newDrawing(OdDb::MeasurementValue measurement)
{
  CVyDatabaseImplPtr drawing = CVyDatabaseImpl::createObject();
  drawing->setAppServices(host.get());
  drawing->initialize(measurement);
  CVyDrawingVariableImpl::SetVariablesDefault(drawing.get());
  return drawing;
}

FakeDocument& DrawingTest::openDocument(CVyDatabaseImpl* drawing, bool active)
{
  m_documents.push_back(std::make_unique<OdStaticRxObject<FakeDocument>>());
  FakeDocument& document = *m_documents.back();
  document.database = drawing;
  hub.manager.documents.push_back(&document);
  if (active)
    hub.manager.active = &document;
  return document;
}
} // namespace noru::test::documents
