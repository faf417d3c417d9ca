/*
 * Records what the sheet tabs send to the command line and builds drawings whose paper sheets have
 * chosen names and tab orders. SetUp puts the hub in place of the system services, so a sent
 * command ends up in a list and runs nothing: the drawing changes only through direct calls.
 * drawingWithSheets must come before the lookups, which read the drawing it stores. TearDown hands
 * the services back before the base fixture ends.
 */
#include "sheettabstestsupport.h"

#include <algorithm>
#include <cstdarg>
#include <map>

#include "DbDictionary.h"
#include "DbLayoutManager.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"

namespace noru::test::sheettabs
{
OdResBufPtr SheetHub::SendStringToExecute(CVyDocument*, const CVyExpressionParserData* data,
                                          const OdResBufPtr& chain)
{
  QStringList tokens;
  int cancels = 0;
  for (OdResBuf* rb = chain.get(); rb; rb = rb->next().get()) {
    // Cancels are counted wherever they stand in the chain; a chain with any number but two is
    // kept with "malformed" in front, so a comparison with the expected command fails.
    if (rb->restype() == RTCAN)
      ++cancels;
    else
      tokens << QString::fromStdWString(rb->getString().c_str());
  }
  // The tabs send through a command parser that allows hidden commands and keeps blanks.
  if (cancels == 2 && data && data->hiddenCommandAllowed && data->ignoreWhiteSpace)
    sent << tokens;
  else
    sent << (QStringList{QStringLiteral("malformed")} + tokens);
  return OdResBufPtr();
}

OdResBufPtr SheetHub::SendStringToExecute(const CVyExpressionParserData* data, int type, ...)
{
  va_list args;
  va_start(args, type);
  // The argument is read only for type 1000, because va_arg with a type other than the one passed
  // is undefined.
  if (type == 1000 && data && !data->ignoreMacroSymbols)
    macros << QString::fromWCharArray(va_arg(args, const wchar_t*));
  va_end(args);
  return OdResBufPtr();
}

QList<QStringList> SheetHub::sheetCommands() const
{
  QList<QStringList> commands;
  // Taken by value, so dropping the first token leaves the recorded list as it was.
  for (QStringList tokens : sent) {
    if (!tokens.isEmpty() && tokens.front() == QLatin1String("_.SHEET_CONTROL"))
      tokens.removeFirst();
    commands << tokens;
  }
  return commands;
}

void SheetTabsTest::SetUp()
{
  DocumentTest::SetUp();
  sheetHub.host = host.get();
  SetVySystemServices(&sheetHub);
  CVyTestUtils::SetGUIEnabled(true);
  CVyScriptedAnswers::Clear();
}

void SheetTabsTest::TearDown()
{
  // An answer no dialog took fails the test, and is then cleared so that it can't reach the next
  // one.
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty())
    << CVyScriptedAnswers::Leftovers().join(',').toStdString();
  CVyScriptedAnswers::Clear();
  SetVySystemServices(&hub);
  sheetHub.manager.active = nullptr;
  sheetHub.manager.documents.clear();
  DocumentTest::TearDown();
}

CVyDatabaseImpl* SheetTabsTest::drawingWithSheets(const std::vector<std::pair<QString, int>>& sheets)
{
  drawing = newDrawing();
  OdDbLayoutManagerPtr manager = host->layoutManager();
  // The new drawing's own sheets make way for the test's.
  std::vector<OdString> former;
  OdDbDictionaryPtr layouts = drawing->getLayoutDictionaryId(true).safeOpenObject();
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    // Names are gathered first and renamed after the loop, so the dictionary doesn't change under
    // its iterator.
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
    if (layout && !layout->modelType())
      former.push_back(layout->getLayoutName());
  }
  // Out of the way of the test's names first.
  for (size_t i = 0; i < former.size(); ++i) {
    OdString parked;
    parked.format(L"~former%d", int(i));
    manager->renameLayout(former[i], parked, drawing.get());
    former[i] = parked;
  }
  for (const auto& [name, order] : sheets) {
    const OdDbObjectId id = manager->createLayout(OdString(name.toStdWString()), drawing.get());
    OdDbLayout::cast(id.safeOpenObject(OdDb::kForWrite))->setTabOrder(order);
  }
  // Deleted last, when the new sheets exist; with an empty list the former sheets stay, under
  // their parked names.
  for (const OdString& name : former)
    if (!sheets.empty())
      manager->deleteLayout(name, drawing.get());
  document = &openProgramDocument(drawing.get());
  sheetHub.manager.documents.push_back(document);
  sheetHub.manager.active = document;
  return drawing.get();
}

OdDbObjectId SheetTabsTest::layoutNamed(const QString& name) const
{
  return drawing->findLayoutNamed(OdString(name.toStdWString()));
}

QStringList SheetTabsTest::sheetOrder() const
{
  // A multimap keeps sheets that share a tab order, in the order the dictionary gives them.
  std::multimap<int, QString> byOrder;
  OdDbDictionaryPtr layouts = drawing->getLayoutDictionaryId(true).safeOpenObject();
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
    if (layout && !layout->modelType())
      byOrder.emplace(layout->getTabOrder(), QString::fromStdWString(layout->getLayoutName().c_str()));
  }
  QStringList names;
  for (const auto& entry : byOrder)
    names << entry.second;
  return names;
}
} // namespace noru::test::sheettabs
