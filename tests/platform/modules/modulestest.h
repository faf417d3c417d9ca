#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "DbDatabase.h"
#include "EdCommandStack.h"
#include "EdUserIO.h"
#include "StaticRxObject.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyscriptengine.h"
#include "fakesystemservices.h"
#include "stubcommandcontext.h"

namespace modtest
{
// A user who answers the prompts from a list: points as "x,y[,z]", keywords by name, an empty
// text for Enter. A prompt with no answer left cancels, so a command that asks more than
// expected ends instead of waiting.
class ScriptedIO : public OdEdUserIO
{
public:
  std::deque<QString> answers;
  // What the next object selection picks.
  std::vector<OdDbObjectId> selection;
  QStringList prompts;
  QStringList output;

  void answer(std::initializer_list<const char*> list)
  {
    for (const char* a : list)
      answers.emplace_back(QString::fromUtf8(a));
  }

  int getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex, int options,
                 OdEdInputTracker*) override;
  int getInt(const OdString& prompt, int options, int defaultValue, const OdString& keywords,
             OdEdInputTracker*) override;
  double getReal(const OdString& prompt, int, double defaultValue, const OdString&, OdEdInputTracker*) override;
  OdString getString(const OdString& prompt, int options, const OdString& defaultValue, const OdString& keywords,
                     OdEdInputTracker*) override;
  void putString(const OdString& text) override;
  std::shared_ptr<OdCmColor> getCmColor(const OdString&, int, const OdCmColor*, const OdString&,
                                        OdEdInputTracker*) override;
  OdString getFilePath(const OdString& prompt, int, const OdString&, const OdString&, const OdString&,
                       const OdString&, const OdString&, OdEdInputTracker*) override;
  OdGePoint3d getLASTPOINT() const override { return m_last; }
  void setLASTPOINT(const OdGePoint3d& point) override { m_last = point; }
  OdEdPointTrackerPtr createRubberBand(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdEdPointTrackerPtr createRectFrame(const OdGePoint3d&) override { return OdEdPointTrackerPtr(); }
  OdGePoint3d getPoint(const OdString& prompt, int options, const OdGePoint3d*, const OdString& keywords,
                       OdEdPointTracker*) override;
  double getAngle(const OdString& prompt, int, double defaultValue, const OdString&, OdEdInputTracker*) override;
  double getDist(const OdString& prompt, int, double defaultValue, const OdString&, OdEdInputTracker*) override;
  void setPickfirst(OdDbSelectionSet*) override {}
  OdSmartPtr<OdDbSelectionSet> pickfirst() override;
  OdCmColor getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*) override;
  OdSmartPtr<OdDbSelectionSet> select(const OdString&, int, const OdDbSelectionSet*, const OdString&,
                                      OdEdInputTracker*, OdGePoint3dArray*) override;

private:
  QString next(const OdString& prompt);
  // Throws OdEdKeyword when the answer names one of the keywords.
  void checkKeyword(const QString& answer, const OdString& keywords);
  OdGePoint3d m_last;
};

class FakeDocument : public CVyDocument
{
public:
  short number = 0;
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return number; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

// A command's context in a document: the scripted user, the drawing and the document.
class TestContext : public noru::test::StubCommandContext
{
public:
  OdStaticRxObject<ScriptedIO> io;
  OdDbDatabase* db = nullptr;

  TestContext() { script = true; }
  OdEdUserIO* userIO() override { return &io; }
  OdRxObject* baseDatabase() override { return db; }
};

// The document manager's calls as the commands make them. The second pass of an open answers
// the named document when the SDK reads the file; of a new drawing, the named document.
class RecordingManager : public CVyDocumentManager
{
public:
  struct OpenCall
  {
    QString path;
    bool haveCodePage = false;
    int codePage = 0;
    unsigned long modeOrArgs = 0;
    VyOpenDocumentArgs args; // when modeOrArgs was a block
    QString password;
  };
  struct NewCall
  {
    QString templateName;
    unsigned long modeOrArgs = 0;
    VyNewDocumentArgs args;
    QString text;
    QString drawingName;
  };
  std::vector<OpenCall> opens;
  std::vector<NewCall> news;
  std::vector<CVyDocument*> closed;
  std::vector<CVyDocument*> documents;
  CVyDocument* active = nullptr;
  // Documents that refuse to close.
  std::vector<CVyDocument*> keepOpen;
  // What a first pass answers.
  CVyDocument* firstPassResult = nullptr;

  CVyDocument* OpenDocument(const CVyString& path, OdCodePageId* codePage, unsigned long modeOrArgs,
                            const OdString& password) override;
  CVyDocument* NewDocument(const CVyString& templateName, unsigned long modeOrArgs, const OdString& text,
                           const CVyString& drawingName) override;
  CVyDocument* NewDocument(const CVyString&) override { return nullptr; }
  CVyDocument* OpenDocument(const CVyString&, OdCodePageId*, int, const CVyString&) override { return nullptr; }
  void SetActiveDocument(CVyDocument* document) override { active = document; }
  CVyDocument* GetActiveDocument() override { return active; }
  bool CloseDocument(CVyDocument* document) override;
  CVyDocument* GetVyDocument(const OdDbDatabase*) override { return nullptr; }
  int GetDocumentCount() const override { return int(documents.size()); }
  void AddReactor(CVyDocumentManagerReactor*) override {}
  void RemoveReactor(CVyDocumentManagerReactor*) override {}
  CVyDocumentIteratorPtr NewIterator() override;
};

class RecordingHub : public noru::test::FakeSystemServices
{
public:
  RecordingManager manager;
  int exitCalls = 0;
  bool exiting = false;

  CVyDocumentManager* GetVyDocumentManager() override { return &manager; }
  void ExitApplication(int) override
  {
    ++exitCalls;
    exiting = true;
  }
  bool IsApplicationExiting() const override { return exiting; }
};

class RecordingScriptEngine : public CVyScriptEngine
{
public:
  QStringList loaded;
  bool result = true;
  bool LoadScript(const CVyString& path) override
  {
    loaded << path.toQString();
    return result;
  }
  void PauseScript() override {}
  void ResumeScript() override {}
  void Restart() override {}
  bool IsActive() const override { return false; }
  void SetActive(bool) override {}
  void Stop() override {}
};

// The SDK started once with the module loaded; every test gets a fresh drawing, hub and context.
class CommandsTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Replaces the drawing with a new empty one.
  void newDrawing();
  // Runs the command of that name through the command stack with the answers given.
  void run(const char* name, std::initializer_list<const char*> answers = {});
  // Runs the command's Execute directly: its result code.
  int execute(const char* name, std::initializer_list<const char*> answers = {});
  // The lines of model space, each "x0,y0-x1,y1".
  QStringList lines() const;
  QString path(const QString& name) const { return m_dir.filePath(name); }

  OdDbDatabasePtr m_db;
  std::unique_ptr<RecordingHub> m_hub;
  std::unique_ptr<noru::test::SystemServicesScope> m_scope;
  OdStaticRxObject<TestContext> m_context;
  OdStaticRxObject<FakeDocument> m_document;
  QTemporaryDir m_dir;
};
} // namespace modtest
