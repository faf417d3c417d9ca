#pragma once

#include "DbEntity.h"
#include "documents/cvydocumentimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::documents
{
// An entity of the class the drawing library files as "VIEWPORT".
class TestViewport : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(TestViewport);
};

// Drawings attached to program documents, which the hub's manager lists.
class DocumentTest : public DrawingTest
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void TearDown() override;

  // A document listed by the manager, with the drawing attached unless it is null.
  CVyDocumentImpl& openProgramDocument(CVyDatabaseImpl* drawing, bool active = true);

private:
  std::vector<OdSmartPtr<CVyDocumentImpl>> m_programDocuments;
};
} // namespace noru::test::documents
