#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "documents/cvydatabaseimpl.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::documents
{
// A document's command context as the drawing variables ask it: the running tokens (innermost
// last) and the states set by the test.
class FakeCommandContext : public CVyCommandContext
{
public:
  std::vector<CVyCommandToken> tokens;
  bool quiescent = true;
  bool transparent = false;
  bool script = false;
  bool lisp = false;
  CVyDocument* document = nullptr;

  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return nullptr; }
  CVyDocument* GetVyDocument() override { return document; }
  const CVyDocument* GetVyDocument() const override { return document; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyString GetActiveCommandName() const override;
  const CVyString& GetTopGroupName() const override { return m_group; }
  void SetTopGroupName(const CVyString& name) override { m_group = name; }
  bool IsQuiescent() const override { return quiescent; }
  bool IsSetVarActive() const override { return false; }
  bool IsCommandActive() const override { return !tokens.empty(); }
  bool IsLISPActive() const override { return lisp; }
  bool IsTransparentCommandActive() const override { return transparent; }
  bool IsScriptActive() const override { return script; }
  bool IsMultipleActive() const override { return false; }
  unsigned int GetCommandStackDepth() const override { return static_cast<unsigned int>(tokens.size()); }
  const CVyCommandToken* GetActiveCommandToken() const override;
  const CVyCommandToken* GetCommandToken(unsigned int index) const override;
  int GetInitdia() const override { return 0; }
  void SetExpressionToExecute(const OdResBufPtr&) override {}
  void PushToken(const CVyCommandToken& token) override { tokens.push_back(token); }
  void PopToken() override { tokens.pop_back(); }

private:
  CVyString m_group;
};

// An open document holding one drawing.
class FakeDocument : public CVyDocument
{
public:
  CVyDatabase* database = nullptr;
  OdStaticRxObject<FakeCommandContext> context;

  FakeDocument() { context.document = this; }
  CVyDatabase* GetVyDatabase() override { return database; }
  CVyCommandContext* GetCommandContext() override { return &context; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

// The open documents; the active one is also what ACTIVE_DOCUMENT() answers.
class FakeDocumentManager : public CVyDocumentManager
{
public:
  std::vector<CVyDocument*> documents;
  CVyDocument* active = nullptr;

  CVyDocument* NewDocument(const CVyString&) override { return nullptr; }
  CVyDocument* OpenDocument(const CVyString&, OdCodePageId*, int, const CVyString&) override
  {
    return nullptr;
  }
  void SetActiveDocument(CVyDocument* document) override { active = document; }
  CVyDocument* GetActiveDocument() override { return active; }
  bool CloseDocument(CVyDocument*) override { return false; }
  CVyDocument* GetVyDocument(const OdDbDatabase* database) override;
  int GetDocumentCount() const override { return static_cast<int>(documents.size()); }
  void AddReactor(CVyDocumentManagerReactor*) override {}
  void RemoveReactor(CVyDocumentManagerReactor*) override {}
  CVyDocumentIteratorPtr NewIterator() override { return CVyDocumentIteratorPtr(); }
};

// The hub with a document manager and a command line that keeps what was written to it.
class DrawingTestHub : public hostservices::VarTestHub
{
public:
  FakeDocumentManager manager;
  std::vector<CVyString> lines;

  CVyDocumentManager* GetVyDocumentManager() override { return &manager; }
  void WriteLine(const CVyString& text, CVyDocument*, bool) override { lines.push_back(text); }
};

// Starts the SDK, registers the drawing database's classes and every system variable, as the
// program's start-up does; each test gets fresh host services behind a fresh hub.
class DrawingTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A drawing with default contents of the measurement system, its variables set to the defaults
  // of that system.
  CVyDatabaseImplPtr newDrawing(OdDb::MeasurementValue measurement = OdDb::kMetric);
  // Opens a document for the drawing; active makes it the active document.
  FakeDocument& openDocument(CVyDatabaseImpl* drawing, bool active = true);

  OdSmartPtr<CVyHostAppServicesImpl> host;
  DrawingTestHub hub;

private:
  std::vector<std::unique_ptr<OdStaticRxObject<FakeDocument>>> m_documents;
};
} // namespace noru::test::documents
