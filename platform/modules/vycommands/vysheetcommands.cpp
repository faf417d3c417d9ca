/*
 * Runs the operations behind the sheet tabs and the switches between a sheet's own space and its
 * floating viewports. SheetControl reads an option and its arguments, looks names up in the
 * database, and leaves creating, deleting and activating to the layout manager. COPY then fills
 * the new layout through copySheet, and both COPY and TABORDER renumber the tabs through placeAt.
 * The viewport commands share floatingViewports, which searches the current sheet's block, and
 * they change nothing but CVPORT. An OdError thrown while SheetControl carries out an option is
 * caught there and told to the user.
 */
#include "vysheetcommands.h"

#include <map>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbPlotSettings.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "ResBuf.h"
#include "cvydatabase.h"
#include "cvylayoutcontrol.h"
#include "cvysheetgroupinterface.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }
OdString odText(const QString& value) { return OdString(value.toStdWString()); }

// The reply is trimmed, so blanks round a name do not reach a lookup. An empty reply comes back as
// an empty text, left to the caller to judge.
QString ask(OdEdUserIO* io, const wchar_t* prompt) { return text(io->getString(prompt, 1)).trimmed(); }

// The paper layouts in the order the tabs show them: by tab order, an order taken already giving
// way to the next free one.
std::vector<OdDbObjectId> paperLayouts(OdDbDatabase* db)
{
  // The map sorts by tab order as it fills. With orders 1, 1 and 2 read in that sequence, the
  // first layout keeps 1, the second moves to 2, and the third finds 2 taken and moves to 3.
  std::map<int, OdDbObjectId> byOrder;
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject());
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
    // The Model layout is told apart by its block, not by its name, and takes no part in the
    // numbering.
    if (!layout || layout->getBlockTableRecordId() == db->getModelSpaceId())
      continue;
    int order = layout->getTabOrder();
    while (byOrder.count(order))
      ++order;
    byOrder[order] = it->objectId();
  }
  std::vector<OdDbObjectId> ordered;
  for (const auto& entry : byOrder)
    ordered.push_back(entry.second);
  return ordered;
}

// Puts the layout at the tab position (1 the first sheet) and numbers the sheets 1, 2, 3 ...
void placeAt(OdDbDatabase* db, const OdDbObjectId& layoutId, int position)
{
  // Moving A to position 3 among A, B, C: A is taken out, which leaves B, C; at becomes min(2, 2)
  // = 2; A goes back in at the end, and the tabs are numbered B 1, C 2, A 3.
  std::vector<OdDbObjectId> ordered = paperLayouts(db);
  for (auto it = ordered.begin(); it != ordered.end(); ++it)
    if (*it == layoutId) {
      ordered.erase(it);
      break;
    }
  // Positions 0 and 1 both give the first place, and a position past the last sheet gives the
  // last. The size is read after the erase, so the index cannot pass the end.
  const int at = std::max(0, std::min(position - 1, static_cast<int>(ordered.size())));
  ordered.insert(ordered.begin() + at, layoutId);
  for (size_t i = 0; i < ordered.size(); ++i) {
    OdDbLayoutPtr layout = OdDbLayout::cast(ordered[i].openObject());
    // Only a layout whose number changes is opened for writing; the others stay unmodified.
    if (layout && layout->getTabOrder() != static_cast<int>(i) + 1)
      OdDbLayout::cast(ordered[i].safeOpenObject(OdDb::kForWrite))->setTabOrder(static_cast<int>(i) + 1);
  }
}

// Throws eNotApplicable where there is no manager instead of returning null, so callers use the
// result unchecked. They must stay inside SheetControl's try block, which turns the throw into a
// message.
OdDbLayoutManagerPtr layoutManager(OdDbDatabase* db)
{
  OdDbLayoutManagerPtr manager =
    db->appServices() ? db->appServices()->layoutManager() : OdDbLayoutManagerPtr();
  if (manager.isNull())
    throw OdError(eNotApplicable);
  return manager;
}

// The copy takes the sheet's page settings and limits, and copies of what its block holds
// (viewports among them) with their references among each other kept.
void copySheet(OdDbDatabase* db, const OdDbLayoutPtr& source, const OdDbObjectId& copyId,
               const OdDbObjectId& blockId)
{
  {
    // The settings go through a plain OdDbPlotSettings, which has no name, tab order or block of
    // its own, so the copy's are not replaced by the source's.
    OdDbPlotSettingsPtr page = OdDbPlotSettings::createObject();
    page->copyFrom(source.get());
    // This opening for write ends with the inner block, before anything is cloned; the copy is
    // opened again below for its viewports.
    OdDbLayoutPtr copy = OdDbLayout::cast(copyId.safeOpenObject(OdDb::kForWrite));
    copy->copyFrom(page.get());
    copy->setLimits(source->getLIMMIN(), source->getLIMMAX());
  }
  OdDbObjectIdArray ids;
  OdDbBlockTableRecordPtr from = OdDbBlockTableRecord::cast(source->getBlockTableRecordId().openObject());
  // Without a block on either side the copy keeps its page settings and limits but gets no
  // content.
  if (from.isNull() || blockId.isNull())
    return;
  // The ids are gathered first and cloned in one call, because references between entities are
  // translated through the one mapping that covers them all.
  for (OdDbObjectIteratorPtr it = from->newIterator(); !it->done(); it->step())
    ids.append(it->objectId());
  if (ids.isEmpty())
    return;
  OdStaticRxObject<OdDbIdMapping> map;
  db->deepCloneObjects(ids, blockId, map);
  // The copy's viewports are the copies of the sheet's, in the same order.
  OdDbLayoutPtr copy = OdDbLayout::cast(copyId.safeOpenObject(OdDb::kForWrite));
  // compute looks up the clone of the source's viewport. One that was not cloned is left out, so
  // the copy's list does not name viewports of the source.
  for (const OdDbObjectId& viewport : source->getViewportArray()) {
    OdDbIdPair pair(viewport);
    if (map.compute(pair) && pair.isCloned())
      copy->addViewport(pair.value());
  }
  // The active viewport is translated through the same mapping, and left unset when the source has
  // none or it was not cloned.
  OdDbIdPair active(source->activeViewportId());
  if (!source->activeViewportId().isNull() && map.compute(active) && active.isCloned())
    copy->setActiveViewportId(active.value());
}

// The value counts only when the result is true: "abc" leaves 0 in it and "-1" leaves -1.
bool position(const QString& typed, int& value)
{
  bool number = false;
  value = typed.toInt(&number);
  return number && value >= 0;
}

// Ignores case and one leading underscore, so "_copy" and "Copy" both match "COPY". The whole word
// must match; "C" does not.
bool is(const QString& option, const char* name)
{
  QString bare = option;
  if (bare.startsWith(QLatin1Char('_')))
    bare.remove(0, 1);
  return bare.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
// The current sheet's floating viewports that are on, in the order its block holds them
// (number 1 is the sheet's own view of paper space).
std::vector<OdDbViewportPtr> floatingViewports(OdDbDatabase* db)
{
  std::vector<OdDbViewportPtr> found;
  if (!db || db->getTILEMODE())
    return found;
  OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
  // The block is looked up for a paper layout only. For the Model layout it stays null and the
  // list comes back empty.
  OdDbBlockTableRecordPtr block = layout.isNull() || layout->modelType()
                                    ? OdDbBlockTableRecordPtr()
                                    : OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
  if (block.isNull())
    return found;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    // Asked of the class first: the sheet's other entities are passed over cheaply.
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || !entity->isKindOf(OdDbViewport::desc()))
      continue;
    OdDbViewportPtr viewport = OdDbViewport::cast(entity);
    // Callers write number() into CVPORT without further tests, so both conditions have to hold
    // here.
    if (viewport->number() > 1 && viewport->isOn())
      found.push_back(viewport);
  }
  return found;
}
} // namespace

OdDbViewportPtr CurrentFloatingViewport(OdDbDatabase* db)
{
  // CVPORT 1 is the sheet's own space, so there is no need to search the block.
  if (!db || db->getTILEMODE() || db->getCVPORT() == 1)
    return OdDbViewportPtr();
  // A CVPORT whose viewport is off finds no match and gives null, on which ModelSpaceInViewport
  // picks another.
  for (const OdDbViewportPtr& viewport : floatingViewports(db))
    if (viewport->number() == db->getCVPORT())
      return viewport;
  return OdDbViewportPtr();
}

int ModelSpaceInViewport(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  if (db->getTILEMODE()) {
    say(io, QStringLiteral("MSPACE works on a sheet only; the Model tab is model space already."));
    return RTNORM;
  }
  // Keeps the viewport already worked in; without this, a second MSPACE would jump back to the
  // first one.
  if (!CurrentFloatingViewport(db).isNull())
    return RTNORM;
  const std::vector<OdDbViewportPtr> viewports = floatingViewports(db);
  if (viewports.empty()) {
    say(io, QStringLiteral("This sheet has no viewport that is on to work in."));
    return RTNORM;
  }
  db->setCVPORT(viewports.front()->number());
  return RTNORM;
}

int ActivateViewport(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  // The number is read before TILEMODE is checked, so a scripted number is used up even when the
  // command is refused.
  const int number = io->getInt(L"Enter viewport number: ");
  if (db->getTILEMODE()) {
    say(io, QStringLiteral("Viewports are activated on a sheet only."));
    return RTERROR;
  }
  for (const OdDbViewportPtr& viewport : floatingViewports(db))
    if (viewport->number() == number) {
      if (db->getCVPORT() != number)
        db->setCVPORT(number);
      return RTNORM;
    }
  say(io, QStringLiteral("This sheet has no viewport %1 that is on.").arg(number));
  return RTERROR;
}

int SheetSpace(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  if (db->getTILEMODE()) {
    say(io, QStringLiteral("PSPACE works on a sheet only; switch to a layout tab first."));
    return RTNORM;
  }
  if (db->getCVPORT() != 1)
    db->setCVPORT(1);
  return RTNORM;
}

int SheetControl(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  const QString option =
    ask(io, L"Enter a sheet option [Activate/New/Template/Delete/Copy/WithCfgCopy/Taborder/Rename]: ");
  // Says the reason and yields RTERROR, so that a refusal is a single return statement.
  auto fail = [&](const QString& reason) {
    say(io, reason);
    return RTERROR;
  };
  // Serves both ways: to require a name that exists and to refuse one that is taken.
  auto existing = [&](const QString& name) { return db->findLayoutNamed(odText(name)); };
  try {
    if (is(option, "ACTIVATE")) {
      const QString name = ask(io, L"Enter the sheet to make current: ");
      if (existing(name).isNull())
        return fail(QStringLiteral("No sheet named \"%1\".").arg(name));
      layoutManager(db)->setCurrentLayout(odText(name), db);
      return RTNORM;
    }
    // TEMPLATE asks for a name alone and makes its layout exactly as NEW does.
    if (is(option, "NEW") || is(option, "TEMPLATE")) {
      const QString name = ask(io, L"Enter the name of the new sheet: ");
      if (!existing(name).isNull())
        return fail(QStringLiteral("A sheet named \"%1\" exists already.").arg(name));
      layoutManager(db)->createLayout(odText(name), db);
      return RTNORM;
    }
    if (is(option, "DELETE")) {
      const QString name = ask(io, L"Enter the sheet to delete: ");
      if (existing(name).isNull())
        return fail(QStringLiteral("No sheet named \"%1\".").arg(name));
      layoutManager(db)->deleteLayout(odText(name), db);
      return RTNORM;
    }
    if (is(option, "COPY") || is(option, "WITHCFGCOPY")) {
      // All three arguments are asked before any is checked, so a refused copy leaves no answers
      // behind to be read as the next command.
      const QString from = ask(io, L"Enter the sheet to copy: ");
      const QString to = ask(io, L"Enter the name of the copy: ");
      int at = 0;
      if (!position(ask(io, L"Enter the tab position of the copy: "), at))
        return fail(QStringLiteral("A tab position is a number from 0."));
      OdDbLayoutPtr source = OdDbLayout::cast(existing(from).openObject());
      // The Model layout gets the same refusal as an unknown name: only paper layouts are copied.
      if (!source || source->modelType())
        return fail(QStringLiteral("No sheet named \"%1\".").arg(from));
      if (!existing(to).isNull())
        return fail(QStringLiteral("A sheet named \"%1\" exists already.").arg(to));
      OdDbObjectId block;
      // createLayout also hands back the new layout's block, which copySheet needs as the owner of
      // the clones.
      const OdDbObjectId copy = layoutManager(db)->createLayout(odText(to), db, &block);
      copySheet(db, source, copy, block);
      placeAt(db, copy, at);
      return RTNORM;
    }
    if (is(option, "TABORDER")) {
      const QString name = ask(io, L"Enter the sheet to move: ");
      int at = 0;
      if (!position(ask(io, L"Enter its tab position: "), at))
        return fail(QStringLiteral("A tab position is a number from 0."));
      OdDbLayoutPtr layout = OdDbLayout::cast(existing(name).openObject());
      if (!layout || layout->modelType())
        return fail(QStringLiteral("No sheet named \"%1\".").arg(name));
      placeAt(db, existing(name), at);
      return RTNORM;
    }
    if (is(option, "RENAME")) {
      const QString from = ask(io, L"Enter the sheet to rename: ");
      const QString to = ask(io, L"Enter its new name: ");
      // The rename needs the CVyDatabase type; a database of another class ends the command here.
      auto* drawing = dynamic_cast<CVyDatabase*>(db);
      if (!drawing)
        return RTERROR;
      if (!CVyLayoutControl::Rename(drawing, CVyString(from), CVyString(to)))
        return RTERROR;
      // A sheet set whose sheet shows this layout follows the new name.
      if (CVySheetGroupInterface* sheetSets = GetVySheetSetInterface())
        sheetSets->UpdateForDatabase(OdSmartPtr<CVyDatabase>(drawing));
      return RTNORM;
    }
  } catch (const OdError& error) {
    return fail(QStringLiteral("The sheet operation failed: %1").arg(text(error.description())));
  }
  return fail(QStringLiteral("Unknown sheet option: %1").arg(option));
}
} // namespace vycommands
