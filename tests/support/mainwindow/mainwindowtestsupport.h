#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QStringList>
#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>

#include "StaticRxObject.h"
#include "cvydocumentmanager.h"
#include "fakesystemservices.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::mainwindow
{
// A document with a number and a window of its own.
class NumberedDocument : public documents::FakeDocument
{
public:
  short number = 0;
  QWidget* window = nullptr;
  short GetVyNumber() const override { return number; }
  QWidget* GetVyDocumentWindow() override { return window; }
};

// The open documents in order; opens and closes are recorded.
class RecordingDocumentManager : public documents::FakeDocumentManager
{
public:
  QStringList opened;
  std::vector<CVyDocument*> closed;
  int openMode = 0;
  bool refuseClose = false;

  CVyDocument* OpenDocument(const CVyString& path, OdCodePageId*, unsigned long modeOrArgs,
                            const OdString&) override;
  bool CloseDocument(CVyDocument* document) override;
  CVyDocumentIteratorPtr NewIterator() override;
};

// The hub with that manager; typed command lists arrive as their texts joined by blanks, a
// cancel written "^C".
class MainWindowHub : public FakeSystemServices
{
public:
  MainWindowHub() { hostServices = nullptr; }
  RecordingDocumentManager manager;
  QStringList sent;
  QStringList queued;
  std::vector<bool> hiddenAllowed;
  std::vector<int> exits;
  bool userBreakSet = false;

  CVyDocumentManager* GetVyDocumentManager() override { return &manager; }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override;
  void QueueExpr(const CVyExpressionParserData* data, int type, ...) override;
  void ExitApplication(int code) override { exits.push_back(code); }
  void SetUserBreak(bool requested) override { userBreakSet = requested; }
};

// A main window under a recording hub, with documents to add.
class MainWindowTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
  // A document numbered n with its own window; active when asked.
  NumberedDocument& addDocument(short number, bool active = false);

  MainWindowHub hub;
  std::unique_ptr<SystemServicesScope> hubScope;
  std::unique_ptr<CVyMainWindowImpl> window;
  std::vector<std::unique_ptr<OdStaticRxObject<NumberedDocument>>> documents;
  std::vector<std::unique_ptr<QWidget>> documentWindows;
};

// Records the types of the events that reach an object.
class EventTypeRecorder : public QObject
{
public:
  explicit EventTypeRecorder(QObject* watched) { watched->installEventFilter(this); }
  std::vector<int> types;
  bool eventFilter(QObject*, QEvent* event) override
  {
    types.push_back(static_cast<int>(event->type()));
    return false;
  }
  bool saw(int type) const;
};
} // namespace noru::test::mainwindow
