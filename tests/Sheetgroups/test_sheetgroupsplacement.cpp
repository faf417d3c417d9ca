// Placing on sheets: a label block's sheet set fields pointed at a sheet view's sheet (or the view)
// and read again; a view of the sheet drawing itself placed with its viewport, records and a
// unique name; the sheet set's callout list and model view locations; the service's rename
// re-pointing a copied sheet set, its walk over nested subsets and its import of a drawing's
// layouts in sorted order.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbLayout.h"
#include "DbObjectFields.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "MemoryStream.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvydatabase.h"
#include "fakepalette.h"
#include "support/sdk/dbtestsupport.h"

// Exercises sheet placement and the sheet set service on in-memory drawings and on sheet sets kept
// in a temporary folder. The fixture gives the controller a maker of fake palettes, and tests
// reach that palette through the controller to list open sheet sets or read recorded calls. Most
// sheet sets come from the manager shared through CSheetgroupsHelper, which is closed after a
// test, while the rename test uses managers of its own so that it reads files and not open
// objects. The static placement calls hand back results partly through out parameters, which are
// then checked against the drawing.
FakePalette* FakePalette::s_last = nullptr;

using namespace dst;

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.c_str()); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }

// Sheet set support is started once for the suite, whereas the controller, the palette and the
// temporary folder are new for each test, so a test may swap the palette maker without affecting
// the next one.
class PlacementTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // Open sheet sets are closed while sheet set support is still running, and the base class goes
    // last, so teardown mirrors the order of the setup.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // The maker is set before the first Get() because the controller gets its widget from it; set
    // later, it would not affect a controller that already exists.
    CVyPaletteSheetGroup::SetMaker([] { return new FakePalette(); });
    CVySheetGroupController::Get();
  }
  void TearDown() override
  {
    // The controller goes before its maker is cleared. A test that has replaced the controller and
    // maker is cleaned up by the same three steps, so it needs no cleanup of its own.
    CVySheetGroupController::Destroy();
    CVyPaletteSheetGroup::SetMaker({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  // The unchecked cast holds as long as the maker yields FakePalette or a class derived from it.
  // With an empty maker the widget is null and so is the result.
  FakePalette* palette() { return static_cast<FakePalette*>(CVySheetGroupController::Get()->GetWidget()); }
  // Builds a path with forward slashes and creates nothing, so a subfolder such as "p" must be
  // made before a file is saved there.
  QString at(const char* name) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(name)); }

  QTemporaryDir m_dir;
};

// An attribute whose text field has one child of that code.
OdDbAttributePtr attributeWith(OdDbDatabase* db, OdDbBlockReference* reference, const wchar_t* code)
{
  OdDbAttributePtr attribute = OdDbAttribute::createObject();
  attribute->setTag(L"T");
  // The dash is a marker: an attribute that still reads "-" afterwards has not had its text
  // replaced by a field's value.
  attribute->setTextString(L"-");
  reference->appendAttribute(attribute.get());
  OdDbFieldPtr top = OdDbField::createObject();
  top->setFieldCode(L"%<\\_FldIdx 0>%");
  // The top field is attached before the child is made because the child is added with
  // top->objectId() as its owner, and that id exists only once the top field is in the database.
  odDbSetField(attribute.get(), OdString(L"TEXT"), top.get());
  OdDbFieldPtr child = OdDbField::createObject();
  child->setFieldCode(code);
  OdDbObjectIdArray children;
  children.append(db->addOdDbObject(child.get(), top->objectId()));
  // Index 0 in the top field's code refers to the first entry of this array, so the top field
  // shows whatever the child evaluates to.
  top->setChildren(children);
  return attribute;
}

// Reads the child's code back through the database and not from a pointer kept by the test, so it
// sees what was stored. The attribute must have a field with at least one child, as attributeWith
// makes it; neither is checked.
QString childCode(const OdDbAttribute* attribute)
{
  OdDbFieldPtr top = OdDbField::cast(odDbGetField(attribute).openObject());
  OdDbFieldPtr child = OdDbField::cast(top->getChild(0).openObject());
  return qs(child->getFieldCode(OdDbField::kFieldCode));
}

TEST_F(PlacementTest, LabelFieldsPointAtTheSheetOrTheViewAndReadTheSheet)
{
  CVySheetGroupInterfaceImpl service; // publishes the sheet set field evaluator
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(at("Site.dst")));
  palette()->dbs = {db};
  // The strings are, in order, the drawing file, the layout, the title and the number; the
  // expected codes and texts below depend on these values. The drawing need not exist, since only
  // its path is written into the links.
  OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
    db, db->getSheetSet(), CVyString(QStringLiteral("/p/sheet.dwg")), CVyString(QStringLiteral("Layout1")),
    CVyString(QStringLiteral("Site plan")), CVyString(QStringLiteral("A-7")),
    CVyString(QStringLiteral("22")));
  OdSmSheetViewPtr view = OdSmSheetView::createObject();
  view->initNew(sheet->getSheetViews().get());
  OdSmDbViewReferencePtr named = OdSmDbViewReference::createObject();
  named->initNew(view.get());
  named->setFileName(L"/p/sheet.dwg");
  named->setName(L"North");
  // This handle is the key the placement call searches by: "2A" finds this sheet view, and "2B"
  // further down finds none.
  named->setAcDbHandle(L"2A");
  view->setNamedView(named.get());
  sheet->getSheetViews()->add(view.get());

  OdDbDatabasePtr drawing = newDrawing();
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  space->appendOdDbEntity(reference.get());
  // In the wanted text %1 is the sheet set file, %2 the sheet set id, %3 the sheet id and %4 the
  // sheet view id. A link placeholder becomes file#view,layout: the sheet's link leaves the view
  // empty ("#,Layout1"), the view's link names it ("#North,Layout1"). A link is rewritten only
  // together with a ?Sheet or ?View placeholder, as the sixth case shows.
  struct Case
  {
    const wchar_t* code;
    QString want;
  } cases[] = {
    {L"%<\\AcSm ?Sheet.Number>%",
     QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Component(\"%3\").Number>%")},
    {L"%<\\AcSm ?Sheet.Title \\href \"?href###0\">%",
     QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Component(\"%3\").Title \\href "
                    "\"/p/sheet.dwg#,Layout1##1\">%")},
    // Both placeholders: the sheet's, and the view's stays.
    {L"%<\\AcSm ?Sheet.Number ?View.Number>%",
     QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Component(\"%3\").Number ?View.Number>%")},
    {L"%<\\AcSm ?View.Title \\href \"?href###0\">%",
     QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Component(\"%4\").Title \\href "
                    "\"/p/sheet.dwg#North,Layout1##1\">%")},
    {L"%<\\AcSm ?View.Number>%",
     QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Component(\"%4\").Number>%")},
    // Neither placeholder, or not a sheet set field: untouched.
    {L"%<\\AcSm Sheet.Number \\href \"?href###0\">%",
     QStringLiteral("%<\\AcSm Sheet.Number \\href \"?href###0\">%")},
    {L"%<\\AcVar ?Sheet.Number>%", QStringLiteral("%<\\AcVar ?Sheet.Number>%")},
  };
  std::vector<OdDbAttributePtr> attributes;
  // The attributes all hang on one block reference, so the single call below has to deal with each
  // code by itself and leave the last two alone.
  for (const Case& c : cases)
    attributes.push_back(attributeWith(drawing, reference.get(), c.code));
  ASSERT_TRUE(
    CSheetgroupsPlacement::setBlockAttributeExpressions(OdString(L"2A"), reference.get(), db.get()));
  // The wanted text is copied first because replace() changes the string in place. replace() also
  // accepts a marker that does not occur, which matters as a case uses %3 or %4 but not both.
  for (std::size_t i = 0; i < attributes.size(); ++i)
    EXPECT_EQ(childCode(attributes[i].get()), QString(cases[i].want)
                                                .replace("%1", at("Site.dst"))
                                                .replace("%2", qs(db->getSheetSet()->getObjectId()))
                                                .replace("%3", qs(sheet->getObjectId()))
                                                .replace("%4", qs(view->getObjectId())))
      << i;
  // The texts show that the fields were evaluated after being pointed at the sheet: number and
  // title come from the sheet, and the \AcVar attribute keeps its dash.
  EXPECT_EQ(qs(attributes[0]->textString()), QStringLiteral("A-7"));
  EXPECT_EQ(qs(attributes[1]->textString()), QStringLiteral("Site plan"));
  EXPECT_EQ(qs(attributes[6]->textString()), QStringLiteral("-"));

  // No sheet view of that handle: false, and nothing changes.
  OdDbBlockReferencePtr other = OdDbBlockReference::createObject();
  space->appendOdDbEntity(other.get());
  OdDbAttributePtr kept = attributeWith(drawing, other.get(), L"%<\\AcSm ?Sheet.Number>%");
  EXPECT_FALSE(CSheetgroupsPlacement::setBlockAttributeExpressions(OdString(L"2B"), other.get(), db.get()));
  EXPECT_EQ(childCode(kept.get()), QStringLiteral("%<\\AcSm ?Sheet.Number>%"));
  // The pending sheet view is taken once.
  CSheetgroupsPlacement::pendingSheetView = CSheetgroupsPlacement::PendingSheetView{at("Site.dst"), "2A"};
  // This overload takes no handle or database and gets both from the pending value. The reference
  // is the one refused above, whose placeholder is still in place, so it can now be resolved.
  EXPECT_TRUE(CSheetgroupsPlacement::setBlockAttributeExpressions(other.get()));
  // The pending value is static, so one left behind would be applied to the next block placed,
  // even in a later test.
  EXPECT_FALSE(CSheetgroupsPlacement::pendingSheetView.has_value());
  EXPECT_FALSE(CSheetgroupsPlacement::setBlockAttributeExpressions(other.get()));
}

// The drawing's own view on its own sheet: no reference, a unique name, the viewport's record and
// the view's scale record.
TEST_F(PlacementTest, AViewOfTheSheetDrawingItselfGetsAViewportAndAUniqueName)
{
  OdDbDatabasePtr sheet = newDrawing();
  OdDbViewTablePtr views = OdDbViewTable::cast(sheet->getViewTableId().openObject(OdDb::kForWrite));
  OdDbViewTableRecordPtr north = OdDbViewTableRecord::createObject();
  north->setName(L"North");
  north->setWidth(40);
  north->setHeight(30);
  north->setCenterPoint(OdGePoint2d(20, 15));
  // The source view sits in the same view table the placed view will go into, which is why the
  // plain name "North" is already taken.
  views->add(north.get());
  // With TILEMODE off a paper space layout is current, so the viewport is placed on the sheet and
  // not in model space.
  sheet->setTILEMODE(false);
  OdDbObjectContextCollection(sheet).addContext(L"1:50", 1, 50);
  OdDbAnnotationScalePtr scale = OdDbObjectContextCollection(sheet).getContext(L"1:50");
  ASSERT_FALSE(scale.isNull());
  // The tracker works out the size on paper from the view and the scale: 40 by 30 at 1:50 gives
  // 0.8 by 0.6.
  CVyMVPlaceOnSheetTracker tracker(sheet, north.get(), scale);
  // The name goes in as the wish and comes back as the name in fact used, so callers must read it
  // again after the call.
  CVyString name(QStringLiteral("North"));
  OdString handle;
  OdDbObjectId reference, viewport;
  int suffix = 0;
  // The empty QFileInfo goes with a view of the sheet drawing itself, where there is no other file
  // to attach. The handle, both ids and the suffix are filled in by the call.
  ASSERT_EQ(CSheetgroupsPlacement::addModelView(sheet, north.get(), name, QFileInfo(QString()), false,
                                                OdGePoint3d(10, 10, 0), tracker, OdGeVector3d::kZAxis, handle,
                                                reference, viewport, suffix),
            5100);
  // "North" is in use, so numbering starts at 2, and the same number is returned in suffix.
  EXPECT_EQ(name.toQString(), QStringLiteral("North (2)"));
  EXPECT_EQ(suffix, 2);
  EXPECT_TRUE(reference.isNull());
  OdDbViewportPtr vp = OdDbViewport::cast(viewport.openObject());
  ASSERT_FALSE(vp.isNull());
  EXPECT_DOUBLE_EQ(tracker.width(), 40.0 / 50);
  EXPECT_DOUBLE_EQ(vp->width(), tracker.width());
  // The insertion point is the viewport's left edge, not its centre: 10 + 0.8 / 2 = 10.4.
  EXPECT_DOUBLE_EQ(vp->centerPoint().x, 10 + tracker.width() / 2);
  OdDbDictionaryPtr extension = OdDbDictionary::cast(vp->extensionDictionary().openObject());
  OdDbXrecordPtr record = OdDbXrecord::cast(extension->getAt(OdString(L"ASDK_XREC_VIEWS"), OdDb::kForRead));
  ASSERT_FALSE(record.isNull());
  std::vector<int> codes;
  // Only the group codes are collected, because their order is part of the record's layout: three
  // booleans (290 to 292), then two object pointers (330 and 331).
  for (OdResBufPtr rb = record->rbChain(); !rb.isNull(); rb = rb->next())
    codes.push_back(rb->restype());
  EXPECT_EQ(codes, (std::vector<int>{290, 291, 292, 330, 331}));
  EXPECT_TRUE(record->rbChain()->getBool());
  OdDbViewTableRecordPtr placed =
    OdDbViewTableRecord::cast(views->getAt(OdString(L"North (2)")).openObject());
  ASSERT_FALSE(placed.isNull());
  // The handle handed out belongs to the new view and not to the viewport or the source view.
  EXPECT_EQ(placed->objectId().getHandle().ascii(), handle);
  EXPECT_TRUE(placed->isPaperspaceView());
  // The viewport is a persistent reactor of the view, so it is notified when the view changes.
  EXPECT_TRUE(placed->hasPersistentReactor(viewport));
  OdDbDictionaryPtr viewExtension = OdDbDictionary::cast(placed->extensionDictionary().openObject());
  // Without an extension dictionary this stays null, so the test fails at the assertion below
  // instead of calling through a null pointer.
  OdDbXrecordPtr scaleRecord =
    viewExtension.isNull()
      ? OdDbXrecordPtr()
      : OdDbXrecord::cast(viewExtension->getAt(OdString(L"ADSK_XREC_VTR_ANNOSCALE_DATA"), OdDb::kForRead));
  ASSERT_FALSE(scaleRecord.isNull());
  // Group code 340 is a hard pointer, so the record refers to the scale object itself and does not
  // just keep its name or ratio.
  EXPECT_EQ(scaleRecord->rbChain()->restype(), 340);
}

// A standard scale the tracker offered beside the sheet's list joins it with the placed view, and
// the viewport takes the list's own scale.
TEST_F(PlacementTest, AStandardScaleJoinsTheSheetsListWithThePlacedView)
{
  OdDbDatabasePtr sheet = newDrawing();
  OdDbViewTableRecordPtr north = OdDbViewTableRecord::createObject();
  north->setName(L"North");
  // 960 units at 1:48 come to exactly 20 on paper, the width checked at the end.
  north->setWidth(960);
  north->setHeight(480);
  OdDbViewTable::cast(sheet->getViewTableId().openObject(OdDb::kForWrite))->add(north.get());
  sheet->setTILEMODE(false);
  const OdString quarter(L"1/4\" = 1'-0\"");
  // The test proves something only if the sheet does not know this scale beforehand.
  ASSERT_FALSE(OdDbObjectContextCollection(sheet).hasContext(quarter));
  OdDbAnnotationScalePtr offered = OdDbAnnotationScale::createObject();
  // The scale is made with a null id and belongs to no drawing, so it cannot itself be what the
  // viewport refers to.
  offered->set(quarter, 1, 48, OdDbObjectId(), false);
  CVyMVPlaceOnSheetTracker tracker(sheet, north.get(), offered);
  CVyString name(QStringLiteral("North"));
  OdString handle;
  OdDbObjectId reference, viewport;
  int suffix = 0;
  ASSERT_EQ(CSheetgroupsPlacement::addModelView(sheet, north.get(), name, QFileInfo(QString()), false,
                                                OdGePoint3d(10, 10, 0), tracker, OdGeVector3d::kZAxis, handle,
                                                reference, viewport, suffix),
            5100);
  OdDbAnnotationScalePtr listed = OdDbObjectContextCollection(sheet).getContext(quarter);
  ASSERT_FALSE(listed.isNull()) << "the scale is in the sheet's list";
  EXPECT_DOUBLE_EQ(listed->getScale(), 1.0 / 48);
  // The offered scale had a null id; a real one here shows that the list holds an object of its
  // own.
  EXPECT_FALSE(listed->scaleId().isNull());
  OdDbViewportPtr vp = OdDbViewport::cast(viewport.openObject());
  ASSERT_FALSE(vp.isNull());
  EXPECT_DOUBLE_EQ(vp->width(), 20);
}

TEST_F(PlacementTest, CalloutBlocksAndModelViewLocationsAreListedOnce)
{
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(at("C.dst")));
  OdSmSheetSetPtr set = db->getSheetSet();
  const CSheetgroupsPlacement::CalloutEntry a{"/b/callouts.dwg", "Arrow", "1A"};
  OdSmDbBlockRecordReferencePtr first = CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), a);
  // Comparing pointers shows that a duplicate returns the entry already there, not an equal copy.
  EXPECT_EQ(CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), a).get(), first.get());
  // Name and handle match the first entry and only the file differs, so the file counts when
  // entries are compared. Three additions therefore leave two entries.
  CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), {"/b/other.dwg", "Arrow", "1A"});
  EXPECT_EQ(set->getCalloutBlocks()->getEnumerator().count(), 2u);
  CSheetgroupsPlacement::removeFromSheetSetCalloutBlocks(set.get(), nullptr, {a});
  EXPECT_EQ(set->getCalloutBlocks()->getEnumerator().count(), 1u);
  // An empty list means remove everything, not remove nothing. A caller that filters its list must
  // not pass an empty result on by accident, or the remaining callouts go too.
  CSheetgroupsPlacement::removeFromSheetSetCalloutBlocks(set.get(), nullptr, {});
  EXPECT_EQ(set->getCalloutBlocks()->getEnumerator().count(), 0u);
  EXPECT_TRUE(CSheetgroupsPlacement::addToSheetSetCalloutBlocks(nullptr, a).isNull());

  // The result says whether the location was added: true the first time, false for the same folder
  // again and false without a resources list.
  EXPECT_TRUE(CSheetgroupsPlacement::addModelViewFileReference(set->getResources().get(),
                                                               CVyString(QStringLiteral("/m"))));
  EXPECT_FALSE(CSheetgroupsPlacement::addModelViewFileReference(set->getResources().get(),
                                                                CVyString(QStringLiteral("/m"))));
  EXPECT_FALSE(CSheetgroupsPlacement::addModelViewFileReference(nullptr, CVyString(QStringLiteral("/m"))));
}

TEST_F(PlacementTest, RenameRepointsTheSheetsOfTheOldDrawingOnly)
{
  CVySheetGroupInterfaceImpl service;
  QDir().mkpath(at("p"));
  QDir().mkpath(at("q"));
  // Native separators are used for the drawing paths because they are compared as plain text when
  // the sheets are read back.
  const QString aDwg = QDir::toNativeSeparators(at("p/A.dwg"));
  const QString cDwg = QDir::toNativeSeparators(at("p/C.dwg"));
  {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(at("p/A.dst")));
    db->getSheetSet()->setName(L"A");
    // The nested subset holds a sheet of the renamed drawing, so a walk over the top level alone
    // would miss it.
    OdSmSubsetPtr inner = db->getSheetSet()->createSubset(L"Inner", L"");
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, db->getSheetSet(), CVyString(aDwg), CVyString(QStringLiteral("L1")),
      CVyString(QStringLiteral("A - Plan")), CVyString(QStringLiteral("1")), CVyString(QStringLiteral("20")));
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, inner, CVyString(aDwg), CVyString(QStringLiteral("L2")), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("2")), CVyString(QStringLiteral("21")));
    // This sheet has the title prefix of the old sheet set but another drawing. It must keep both,
    // which shows that the drawing decides and not the title.
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, inner, CVyString(cDwg), CVyString(QStringLiteral("L1")), CVyString(QStringLiteral("A - Plan")),
      CVyString(QStringLiteral("3")), CVyString(QStringLiteral("22")));
    // Saved and closed before the copy, as QFile::copy takes only what is on disk.
    db->save();
    manager->closeDatabase(db);
  }
  ASSERT_TRUE(QFile::copy(at("p/A.dst"), at("q/B.dst")));
  OdDbDatabasePtr drawing = newDrawing();
  CSheetgroupsHelper::createSheetSetDataDictionary(drawing);
  // The drawing's own record starts with the old names, so the checks at the end see a real
  // change.
  CSheetgroupsHelper::updateFilenamesInSheetSetDataDict(drawing, CVyString(aDwg), CVyString(at("p/A.dst")));
  // Old and new sheet set file come first, then the old and new folder. The drawing names follow
  // from the sheet set files: p/A.dst stands for p/A.dwg and q/B.dst for q/B.dwg.
  service.Rename(drawing, CVyString(at("p/A.dst")), CVyString(at("q/B.dst")), CVyString(at("p")),
                 CVyString(at("q")));

  // A new manager opens the copy from disk, so the checks cover what Rename saved and not what it
  // had in memory.
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr moved = manager->openDatabase(od(at("q/B.dst")));
  ASSERT_FALSE(moved.isNull());
  EXPECT_EQ(qs(moved->getSheetSet()->getName()), QStringLiteral("B"));
  EXPECT_EQ(qs(moved->getSheetSet()->getNewSheetLocation()->getFileName()), at("q"));
  QStringList sheets;
  CVySheetGroupInterfaceImpl::EnumSheets(moved->getSheetSet()->getSheetEnumerator(), [&](OdSmSheetPtr sheet) {
    sheets << qs(sheet->getTitle()) + "|" + qs(sheet->getLayout()->getFileName());
  });
  const QString bDwg = QDir::toNativeSeparators(at("q/B.dwg"));
  // Sorting makes the comparison independent of the order in which the walk visits subsets and
  // sheets.
  sheets.sort();
  // "A - Plan" of the old drawing gets the new prefix and file; "Plan" has no prefix, so only its
  // file changes; the sheet of C.dwg keeps its title and file.
  EXPECT_EQ(sheets, (QStringList{"A - Plan|" + cDwg, "B - Plan|" + bDwg, "Plan|" + bDwg}));
  OdDbDictionaryPtr record =
    OdDbDictionary::cast(CSheetgroupsHelper::getSheetSetDataDictionary(drawing).openObject());
  EXPECT_EQ(
    CSheetgroupsHelper::getFromSheetSetDataDict(record.get(), CVyString(L"ShSetFileName")).toQString(),
    at("q/B.dst"));
  EXPECT_EQ(CSheetgroupsHelper::getFromSheetSetDataDict(record.get(), CVyString(L"SheetDwgName")).toQString(),
            bDwg);
  // The original stays as it was.
  OdSmDatabasePtr original = manager->openDatabase(od(at("p/A.dst")));
  EXPECT_EQ(qs(original->getSheetSet()->getName()), QStringLiteral("A"));
}

TEST_F(PlacementTest, AnEmptyWalkFunctionThrowsAtTheFirstSheet)
{
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(at("E.dst")));
  // One sheet is needed: std::bad_function_call comes from calling an empty std::function, so the
  // walk must have something to call it for.
  CSheetgroupsHelper::addSheetToOdSmDatabase(db, db->getSheetSet(), CVyString(QStringLiteral("/p/x.dwg")),
                                             CVyString(QStringLiteral("L")), CVyString(QStringLiteral("T")),
                                             CVyString(QStringLiteral("1")), CVyString(QStringLiteral("2")));
  EXPECT_THROW(CVySheetGroupInterfaceImpl::EnumSheets(db->getSheetSet()->getSheetEnumerator(), {}),
               std::bad_function_call);
}
} // namespace

namespace
{
class FieldValueObserver : public CVySheetGroupInterfaceReactor
{
public:
  // The field is ignored, so the observer also answers for the null field the test passes; the
  // reply goes back through the value reference.
  void OnFieldEvaluted(const OdSmartPtr<OdDbField>&, OdString& value) override { value = m_value; }
  OdString m_value;
};
} // namespace

TEST_F(PlacementTest, TheServiceKeepsCalloutAndLabelBlocksAndNumbersTheLabelledView)
{
  CVySheetGroupInterfaceImpl service;
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(at("S.dst")));
  db->save();
  palette()->dbs = {db};
  const CVyString path(at("S.dst"));
  // A sheet set that is not open in the palette is left alone.
  service.SetLabelBlock(CVyString(at("other.dst")), CVyString(L"/b/l.dwg"), CVyString(L"L"), CVyString(L"1"));
  EXPECT_TRUE(db->getSheetSet()->getDefLabelBlk().isNull());
  service.SetLabelBlock(path, CVyString(L"/b/l.dwg"), CVyString(L"L"), CVyString(L"1"));
  // A sheet set has a single default label block, so the second call replaces the first, and the
  // joined text below reads file, name and handle of the second.
  service.SetLabelBlock(path, CVyString(L"/b/m.dwg"), CVyString(L"M"), CVyString(L"2"));
  OdSmDbBlockRecordReferencePtr label = db->getSheetSet()->getDefLabelBlk();
  ASSERT_FALSE(label.isNull());
  EXPECT_EQ(qs(label->getFileName()) + qs(label->getName()) + qs(label->getAcDbHandle()),
            QStringLiteral("/b/m.dwgM2"));

  // The repeated pair counts once, which gives two entries. The next call adds to them: the same
  // name and handle from another file makes three.
  service.SetCalloutBlocks(path, CVyString(L"/b/c.dwg"),
                           {{L"Arrow", L"1A"}, {L"Arrow", L"1A"}, {L"Dot", L"1B"}});
  service.SetCalloutBlocks(path, CVyString(L"/b/d.dwg"), {{L"Arrow", L"1A"}});
  EXPECT_EQ(db->getSheetSet()->getCalloutBlocks()->getEnumerator().count(), 3u);

  OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
    db, db->getSheetSet(), CVyString(L"/p/s.dwg"), CVyString(L"L1"), CVyString(L"T"), CVyString(L"1"),
    CVyString(L"2"));
  OdSmSheetViewPtr views[2];
  // Both views carry the handle 3C on purpose, to show which of them gets the number when the
  // handle is ambiguous.
  for (OdSmSheetViewPtr& view : views) {
    view = OdSmSheetView::createObject();
    view->initNew(sheet->getSheetViews().get());
    OdSmDbViewReferencePtr named = OdSmDbViewReference::createObject();
    named->initNew(view.get());
    named->setAcDbHandle(L"3C");
    view->setNamedView(named.get());
    sheet->getSheetViews()->add(view.get());
  }
  int number = 7;
  service.calculateLabelBlockAttributes(db, number, CVyString(), OdString(L"3C"));
  EXPECT_EQ(qs(views[0]->getNumber()), QStringLiteral("7"));
  EXPECT_TRUE(views[1]->getNumber().isEmpty()) << "only the first of the same view";
  // Nothing is asserted here; the call with a null database only has to return.
  service.calculateLabelBlockAttributes(dst::OdSmDatabasePtr(), number, CVyString(), OdString(L"3C"));

  EXPECT_TRUE(service.GetCustomFieldValue(OdDbFieldPtr()).isEmpty()) << "nobody answers";
  FieldValueObserver observer;
  observer.m_value = L"custom";
  service.AddReactor(&observer);
  EXPECT_EQ(qs(service.GetCustomFieldValue(OdDbFieldPtr())), QStringLiteral("custom"));
  // The service was given the address of a local object that is destroyed before the service is,
  // so it has to be taken out again first.
  service.RemoveReactor(&observer);
}

namespace
{
// Records what the service passes on, in order.
class ForwardingPalette : public FakePalette
{
public:
  static QString text(const CVyString& s) { return s.toQString(); }
  static QString text(const OdString& s) { return QString::fromStdWString(s.c_str()); }
  // A null pointer is written as "null", which keeps "no value given" apart from an empty string
  // in the recorded line.
  static QString text(const OdString* s) { return s ? text(*s) : QStringLiteral("null"); }
  void addSheet(const CVyString& d, const CVyString& l, const CVyString& h) override
  {
    calls << QStringLiteral("addSheet %1|%2|%3").arg(text(d), text(l), text(h));
  }
  void removeSheet(const CVyString& d, const CVyString& l, const CVyString& h, bool ask) override
  {
    // The flag has its own arg() call because the overload with several arguments takes strings
    // only; a bool is written as 0 or 1.
    calls << QStringLiteral("removeSheet %1|%2|%3|%4").arg(text(d), text(l), text(h)).arg(ask);
  }
  void renameSheet(const CVyString& a, const CVyString& b, const CVyString& c, const CVyString& d,
                   const CVyString& e) override
  {
    calls << QStringLiteral("renameSheet %1|%2|%3|%4|%5").arg(text(a), text(b), text(c), text(d), text(e));
  }
  void renameRenumberSV(const OdString& h) override { calls << QStringLiteral("renameSV %1").arg(text(h)); }
  void renameRenumberSV(const OdString& h, const OdString* n, const OdString* t, bool flag) override
  {
    calls << QStringLiteral("renameSV %1|%2|%3|%4").arg(text(h), text(n), text(t)).arg(flag);
  }
  void updateForDatabase(OdSmartPtr<CVyDatabase> db) override
  {
    calls << QStringLiteral("updateForDatabase %1").arg(db.isNull() ? "null" : "drawing");
  }
  void selectTreeItems() override { calls << QStringLiteral("selectTreeItems"); }
  std::shared_ptr<QMenu> createPublishSubmenues(bool noDocument, short mode, QWidget* parent) override
  {
    calls << QStringLiteral("publish %1|%2|%3").arg(noDocument).arg(mode).arg(parent ? "parent" : "none");
    // The returned pointer shares its owner with the member although get() is null, so a test can
    // tell this menu from an empty pointer without creating widgets.
    return menu;
  }
  QStringList calls;
  // A menu stand-in without widgets: an owner with no object.
  std::shared_ptr<QMenu> menu{std::make_shared<int>(0), static_cast<QMenu*>(nullptr)};
};
} // namespace

TEST_F(PlacementTest, SheetAndSheetViewChangesArePassedToThePaletteAsTheyCame)
{
  // SetUp has already built a controller with a plain fake palette. It must go before Get() is
  // called again, or the new maker would not be used and the cast below would be wrong.
  CVySheetGroupController::Destroy();
  CVyPaletteSheetGroup::SetMaker([] { return new ForwardingPalette(); });
  auto* forwarding = static_cast<ForwardingPalette*>(CVySheetGroupController::Get()->GetWidget());
  ASSERT_NE(forwarding, nullptr);
  CVySheetGroupInterfaceImpl service;
  const CVyString drawing(QStringLiteral("/p/A.dwg")), plan(QStringLiteral("Plan")),
    handle(QStringLiteral("2F"));
  service.AddSheet(drawing, plan, handle);
  service.RemoveSheet(drawing, plan, handle);
  service.RenameSheet(drawing, plan, handle, CVyString(QStringLiteral("Old")),
                      CVyString(QStringLiteral("New")));
  service.RenameSheetView(OdString(L"A1"));
  const OdString number(L"3");
  // Number and title are separate optional pointers: here the number is given and the title is
  // not, which gives "3|null".
  service.RenameSheetView(OdString(L"A1"), &number, nullptr, true);
  service.UpdateForDatabase(OdSmartPtr<CVyDatabase>());
  const std::shared_ptr<QMenu> menu = service.PublishMenu();
  // The whole list is compared, so order and count matter too. RemoveSheet has no flag of its own
  // and passes false, written as 0; PublishMenu selects the tree items before it asks for the
  // menu.
  EXPECT_EQ(forwarding->calls,
            (QStringList{
              QStringLiteral("addSheet /p/A.dwg|Plan|2F"), QStringLiteral("removeSheet /p/A.dwg|Plan|2F|0"),
              QStringLiteral("renameSheet /p/A.dwg|Plan|2F|Old|New"), QStringLiteral("renameSV A1"),
              QStringLiteral("renameSV A1|3|null|1"), QStringLiteral("updateForDatabase null"),
              QStringLiteral("selectTreeItems"), QStringLiteral("publish 1|1|none")}));
  // Neither pointer ordering before the other means that both share one owner. Comparing them with
  // == would prove nothing, since both hold null and an empty pointer would compare equal as well.
  EXPECT_FALSE(menu.owner_before(forwarding->menu) || forwarding->menu.owner_before(menu))
    << "the palette's menu is handed out, shared";
}

TEST_F(PlacementTest, WithoutAPaletteTheForwardersDoNothingAndThereIsNoPublishMenu)
{
  CVySheetGroupController::Destroy();
  CVyPaletteSheetGroup::SetMaker({});
  // Confirms that an empty maker leaves the controller without a widget; otherwise the calls below
  // would not test the case at all.
  ASSERT_EQ(CVySheetGroupController::Get()->GetWidget(), nullptr);
  CVySheetGroupInterfaceImpl service;
  const CVyString any(QStringLiteral("x"));
  // The calls up to PublishMenu have no result to check; they pass by returning without using the
  // missing palette.
  service.AddSheet(any, any, any);
  service.RemoveSheet(any, any, any);
  service.RenameSheet(any, any, any, any, any);
  service.RenameSheetView(OdString(L"A1"));
  service.RenameSheetView(OdString(L"A1"), nullptr, nullptr, false);
  service.UpdateForDatabase(OdSmartPtr<CVyDatabase>());
  const std::shared_ptr<QMenu> menu = service.PublishMenu();
  EXPECT_FALSE(menu);
  // The use count tells a truly empty pointer from one that is null but still has an owner, like
  // the menu of the recording palette.
  EXPECT_EQ(menu.use_count(), 0);
}
