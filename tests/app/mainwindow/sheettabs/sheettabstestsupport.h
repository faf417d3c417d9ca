#pragma once

// A program document on a drawing whose sheets a test sets, behind a hub that keeps the sheet
// commands the tabs send and has a current profile (the tabs rebuild only with one).
#include <QList>
#include <QStringList>

#include "DbLayout.h"
#include "support/documents/documenttestsupport.h"
#include "cvyprofilemanager.h"
#include "preferences/cvyprofileimpl.h"

namespace noru::test::sheettabs
{
class OneProfile : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(L"R1"); }
  CVyProfileImpl profile{CVyString(L"sheets"), false};
};

class SheetHub : public documents::DrawingTestHub
{
public:
  OneProfile profiles;
  // Each chain after its two cancels: "_.SHEET_CONTROL" and its tokens.
  QList<QStringList> sent;
  QStringList macros;

  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData* data,
                                  const OdResBufPtr& chain) override;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override;
  // The sheet commands' tokens after "_.SHEET_CONTROL", one list per command.
  QList<QStringList> sheetCommands() const;
};

class SheetTabsTest : public documents::DocumentTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A drawing holding Model and paper layouts of the names and tab orders given.
  CVyDatabaseImpl* drawingWithSheets(const std::vector<std::pair<QString, int>>& sheets);
  OdDbObjectId layoutNamed(const QString& name) const;
  // The paper layouts in the order of their tab orders.
  QStringList sheetOrder() const;

  SheetHub sheetHub;
  CVyDatabaseImplPtr drawing;
  CVyDocumentImpl* document = nullptr;
};
} // namespace noru::test::sheettabs
