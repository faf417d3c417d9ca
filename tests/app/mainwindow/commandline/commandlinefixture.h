/*
 * Declares the shared ground for the command line tests: a hub that hands out a fake document
 * manager and an alias profile, and a test base that wires them to a real command window. Derived
 * fixtures call the base SetUp before they touch the window and the base TearDown after they have
 * undone their own additions.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include "StaticRxObject.h"
#include "cvyprofile.h"
#include "fakesystemservices.h"
#include "mainwindow/cvycommandwindow.h"
#include "services/cvysystemfilesimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/services/hubtestsupport.h"

namespace noru::test::commandline
{
class AliasProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"aliases"); }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return &files; }
  CVySystemFilesImpl files;
};

class AliasProfileManager : public services::ProfileManager
{
public:
  // Null until a test sets a profile. The pointer does not own it, so it has to be cleared before
  // that profile dies.
  CVyProfile* ProfileGetCurrent() override { return profile; }
  CVyProfile* ProfileGetFixed() override { return profile; }
  CVyProfile* profile = nullptr;
};

// Records what the command line hands to the command processor: "type:text" per entry.
class LineHub : public FakeSystemServices
{
public:
  LineHub() { hostServices = nullptr; }
  documents::FakeDocumentManager manager;
  AliasProfileManager profiles;
  QStringList executed;
  // One entry per variadic call, its numbers joined by blanks.
  QStringList cancels;

  CVyDocumentManager* GetVyDocumentManager() override { return &manager; }
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  OdResBufPtr SendStringToExecute(CVyDocument* document, const CVyExpressionParserData* data,
                                  const OdResBufPtr& chain) override;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override;
};

// A docked command window with one active, quiescent document.
class CommandLineTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
  // The output lines of the document, one per block.
  QStringList outputLines(const CVyDocument* document) const;
  QString lineText() const;
  void typeText(const QString& text);
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);

  // Members die in reverse order, so the window goes before the document it shows, and the scope
  // before the hub it points to.
  LineHub hub;
  std::unique_ptr<SystemServicesScope> hubScope;
  OdStaticRxObject<documents::FakeDocument> document;
  std::unique_ptr<CVyCommandWindow> window;
  // The flag is set through static calls and outlives the test, so its former value is kept here
  // for TearDown to put back.
  bool guiWas = false;
};
} // namespace noru::test::commandline
