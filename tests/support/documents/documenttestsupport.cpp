#include "support/documents/documenttestsupport.h"

namespace noru::test::documents
{
ODRX_DXF_DEFINE_MEMBERS(TestViewport, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "VIEWPORT", "")

void DocumentTest::SetUpTestSuite()
{
  DrawingTest::SetUpTestSuite();
  TestViewport::rxInit();
}

void DocumentTest::TearDownTestSuite()
{
  TestViewport::rxUninit();
  DrawingTest::TearDownTestSuite();
}

void DocumentTest::TearDown()
{
  hub.manager.active = nullptr;
  hub.manager.documents.clear();
  m_programDocuments.clear();
  DrawingTest::TearDown();
}

CVyDocumentImpl& DocumentTest::openProgramDocument(CVyDatabaseImpl* drawing, bool active)
{
  m_programDocuments.push_back(OdRxObjectImpl<CVyDocumentImpl>::createObject());
  CVyDocumentImpl& document = *m_programDocuments.back();
  hub.manager.documents.push_back(&document);
  if (active)
    hub.manager.active = &document;
  if (drawing)
    document.AttachDatabase(drawing);
  return document;
}
} // namespace noru::test::documents
