/*
 * Brings up and tears down the fixture whose hub owns a real document manager, so that variables
 * depending on the active document can be tested; drawings become documents through open.
 */
#include "documentvarstestsupport.h"

#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "documents/cvydrawingvariableimpl.h"

namespace noru::test::sysvars
{
void DocumentVarsTest::SetUp()
{
  DrawingTest::SetUp();
  documents.host = host.get();
  SetVySystemServices(&documents);
  CVyDocumentManagerImpl::InstallActiveDocumentProviders();
  m_variablesScope = std::make_unique<CVyVariablesHostScope>(m_variablesHost);
  m_recorder = OdRxObjectImpl<hostservices::SysVarRecorder>::createObject();
  odedEditor()->addReactor(m_recorder.get());
}

void DocumentVarsTest::TearDown()
{
  odedEditor()->removeReactor(m_recorder.get());
  m_recorder.release();
  m_variablesScope.reset();
  // The providers outlive a single test, while the manager dies with the fixture, so they are
  // cleared here.
  SetActiveDocumentProvider(nullptr);
  SetActiveDocumentImplProvider(nullptr);
  DrawingTest::TearDown();
}

SpyDatabasePtr DocumentVarsTest::newSpyDrawing() { return sysvars::newSpyDrawing(host.get()); }

CVyDocumentImpl& DocumentVarsTest::open(CVyDatabaseImpl* drawing, bool active)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  document->AttachDatabase(drawing);
  documents.manager.AdoptDocument(document.get());
  // Adoption has to come first, since the manager ignores activation of a document it does not
  // hold.
  if (active)
    documents.manager.SetActiveDocument(document.get());
  return *document; // the manager holds it
}
} // namespace noru::test::sysvars
