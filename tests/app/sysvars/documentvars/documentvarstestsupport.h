#pragma once

#include <memory>
#include <vector>

#include "support/sysvars/changetestsupport.h"
#include "documents/cvydocumentimpl.h"
#include "cvydocumentmanagerimpl.h"
#include "program/cvyprogramvariableshost.h"

namespace noru::test::sysvars
{
// The hub with the program's document manager and a command line that keeps every line.
class DocumentsHub : public hostservices::VarTestHub
{
public:
  CVyDocumentManagerImpl manager;
  std::vector<CVyString> lines;

  CVyDocumentManager* GetVyDocumentManager() override { return &manager; }
  void WriteLine(const CVyString& text, CVyDocument*, bool) override { lines.push_back(text); }
};

// The drawing tests' start-up with the program's documents: ACTIVE_DOCUMENT() is the active
// document of the hub's manager, and the editor's announcements are recorded.
class DocumentVarsTest : public documents::DrawingTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A drawing with default contents and an empty undo history.
  SpyDatabasePtr newSpyDrawing();
  // Opens a document for the drawing (numbered by the manager); active makes it the active one.
  CVyDocumentImpl& open(CVyDatabaseImpl* drawing, bool active = true);
  hostservices::SysVarRecorder& recorder() { return *m_recorder; }

  DocumentsHub documents;

private:
  OdSmartPtr<hostservices::SysVarRecorder> m_recorder;
  // The variables read the documents as the program lets them.
  CVyProgramVariablesHost m_variablesHost;
  std::unique_ptr<CVyVariablesHostScope> m_variablesScope;
};
} // namespace noru::test::sysvars
