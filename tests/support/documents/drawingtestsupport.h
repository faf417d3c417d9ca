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
#include "stubcommandcontext.h"

namespace noru::test::documents
{
// A document's command context as the drawing variables ask it.
using FakeCommandContext = noru::test::StubCommandContext;

// An open document holding one drawing.
class FakeDocument : public CVyDocument
{
public:
  CVyDatabase* database = nullptr;
  CVySelectionSet* mainSelection = nullptr;
  OdStaticRxObject<FakeCommandContext> context;

  FakeDocument() { context.document = this; }
  CVyDatabase* GetVyDatabase() override { return database; }
  CVyCommandContext* GetCommandContext() override { return &context; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return mainSelection; }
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
