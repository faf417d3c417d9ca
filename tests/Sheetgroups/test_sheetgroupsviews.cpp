// Sheet views follow the named views of a drawing: a sheet of the drawing's layout (found by the
// layout's handle, or by its name when the handle differs) gets a sheet view per named view on
// that layout and loses those of views that left it; a sheet of a path that differs only in case
// is not touched. The service trims its field caches by the list status and tells every observer
// of each kind of event in the order they came.
#include <map>

#include <QDir>
#include <QDataStream>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbField.h"
#include "DbMText.h"
#include "DbObjectFields.h"
#include "OdStreamBuf.h"
#include "RxSystemServices.h"
#include "cvydatabase.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewport.h"
#include "ResBuf.h"
#include "AbstractViewPE.h"
#include "cvyview.h"
#include "cvyfieldsheetsettreeitem.h"
#include <memory>
#include "cvyscriptedanswers.h"
#include <QMessageBox>
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "fakepalette.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"

// Runs the sheet set helpers, the views refresh and the field service against drawings and sheet
// sets built in the tests, with a fake palette where the window would be. The fixtures build on
// one another: the first starts the sheet set library, the second puts the fake palette in, and
// the third adds a drawing, a sheet set and a sheet that agree on path and layout name. Tests that
// need the service construct it as a local, since its lifetime connects and disconnects it. The
// sheet set manager, the palette controller, the service's static maps and the helper's drawing
// access outlive a single test, so what a test puts there has to be cleared again.
FakePalette* FakePalette::s_last = nullptr;

using namespace dst;

namespace
{
// Used with od() below to cross between the two string types; the assertions compare QString
// values, so lists can be written as plain literals.
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// The derived fixtures inherit the static suite functions, so the library is started and stopped
// once for each fixture's suite, not once for the whole program.
class SheetViewsTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    // The drawing support comes up first because the sheet set library is built on it; the
    // tear-down goes through the same steps backwards.
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // Sheet sets still open are closed while the library is up; stopping it first would leave the
    // manager with objects of a library that is gone.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  // The manager is shared between tests, so a sheet set left open here could be found by the next
  // one. Derived fixtures call this last, after dropping their own references to sheet sets.
  void TearDown() override { CSheetgroupsHelper::getSheetSetMgr()->closeAll(); }

  // Walks the layout dictionary and returns the first layout whose block is not the model space,
  // or null when there is none. First means the dictionary's order. The mode applies to each
  // layout visited, so a caller that wants to add a viewport has to ask for write.
  static OdDbLayoutPtr firstPaperLayout(OdDbDatabase* drawing, OdDb::OpenMode mode = OdDb::kForRead)
  {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(drawing->getLayoutDictionaryId().openObject().get());
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(mode).get());
      if (!layout.isNull() && layout->getBlockTableRecordId() != drawing->getModelSpaceId())
        return layout;
    }
    return OdDbLayoutPtr();
  }

  // A named view on the layout; its handle text.
  static OdString addView(OdDbDatabase* drawing, const OdDbObjectId& layout, const wchar_t* name)
  {
    OdDbViewTablePtr table = OdDbViewTable::cast(drawing->getViewTableId().openObject(OdDb::kForWrite));
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(OdString(name));
    // The view gets its handle on joining the table, so the text returned below is taken from this
    // id. The layout is set only afterwards, on a record that already belongs to the drawing.
    const OdDbObjectId id = table->add(view);
    // A null layout leaves the view without one; tests use that for a view that must not turn up
    // on any sheet.
    if (!layout.isNull())
      view->setLayout(layout);
    return id.getHandle().ascii();
  }

  QTemporaryDir m_dir;
};

QStringList viewsOf(OdSmSheet* sheet)
{
  // Each entry is title@handle in the enumerator's order, so one comparison covers the title, the
  // link to the drawing's view and the order. A sheet view without a named view must not be passed
  // through here.
  QStringList out;
  OdSmEnum<OdSmSheetView> it = sheet->getSheetViews()->getEnumerator();
  for (OdSmSheetViewPtr view = it.next(); !view.isNull(); view = it.next())
    out << qs(view->getTitle()) + "@" + qs(view->getNamedView()->getAcDbHandle());
  return out;
}

TEST_F(SheetViewsTest, ASheetOfTheLayoutTakesTheNamedViewsOnIt)
{
  OdDbDatabasePtr drawing = newDrawing();
  // Opened for write because the viewport is added to it just below.
  OdDbLayoutPtr layout = firstPaperLayout(drawing, OdDb::kForWrite);
  ASSERT_FALSE(layout.isNull());
  // A layout counts once it has a viewport.
  layout->addViewport(drawing->getModelSpaceId());
  const OdDbObjectId layoutId = layout->objectId();
  const OdString layoutHandle = layout->handle().ascii();
  const OdString layoutName = layout->getLayoutName();
  // Lets go of the layout opened for write before the views and the refresh open it themselves.
  // The id, handle and name copied above stay usable.
  layout = nullptr;
  const OdString north = addView(drawing, layoutId, L"North");
  const OdString south = addView(drawing, layoutId, L"South");
  // The control view: it is in the same drawing but on no layout, so the expected lists below hold
  // two entries, not three.
  addView(drawing, OdDbObjectId(), L"Elsewhere");

  // Just a path for matching. The drawing is handed to the refresh as an object and no file is
  // written under this name.
  const QString dwg = QDir(m_dir.path()).filePath("A-101.dxf");
  OdSmDatabasePtr db =
    CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(QDir(m_dir.path()).filePath("T.dst")));
  // FFFF stands for a handle that does not match, which leaves the decision to the name. In the
  // third case handle and name would both match, but a-101.dxf is not A-101.dxf, so the path is
  // compared exactly and decides before the other two.
  struct Case
  {
    const char* what;
    QString path;
    QString handle;
    QString name;
    bool found;
  } cases[] = {{"by handle", dwg, qs(layoutHandle), QStringLiteral("Other"), true},
               {"by name only", dwg, QStringLiteral("FFFF"), qs(layoutName), true},
               {"path differs in case", QDir(m_dir.path()).filePath("a-101.dxf"), qs(layoutHandle),
                qs(layoutName), false},
               {"neither handle nor name", dwg, QStringLiteral("FFFF"), QStringLiteral("Other"), false}};
  for (const Case& c : cases) {
    OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, db->getSheetSet(), CVyString(c.path), CVyString(c.name), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("A-1")), CVyString(c.handle));
    ASSERT_FALSE(sheet.isNull()) << c.what;
    // Fresh for each case, so a count of 1 belongs to this sheet alone. The second refresh passes
    // the same collection, and only the number of sheet views is looked at after it.
    CVySheetViewsRefresh::Changed changed;
    CVySheetViewsRefresh::refreshSheetViews(drawing, CVyString(dwg), {db}, changed);
    if (c.found) {
      EXPECT_EQ(viewsOf(sheet), (QStringList{"North@" + qs(north), "South@" + qs(south)})) << c.what;
      EXPECT_EQ(changed.size(), 1u) << c.what;
      // Again: nothing doubles.
      CVySheetViewsRefresh::refreshSheetViews(drawing, CVyString(dwg), {db}, changed);
      EXPECT_EQ(viewsOf(sheet).size(), 2) << c.what;
    } else {
      EXPECT_TRUE(viewsOf(sheet).isEmpty()) << c.what;
      EXPECT_TRUE(changed.empty()) << c.what;
    }
    // Without this the sheet of an earlier case would stay in the sheet set, match the path and
    // handle again and could add its own entry to the next case's changes.
    db->getSheetSet()->removeComponent(sheet);
  }

  // A view that leaves the layout takes its sheet view along; no view left empties the sheet.
  OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
    db, db->getSheetSet(), CVyString(dwg), CVyString(qs(layoutName)), CVyString(QStringLiteral("Plan")),
    CVyString(QStringLiteral("A-1")), CVyString(qs(layoutHandle)));
  // The map goes from view handle to name and is the complete list wanted, not a change to it: the
  // next call names South alone, which is how North is dropped while South keeps its place.
  CVySheetViewsRefresh::updateSheetViews(sheet, CVyString(dwg),
                                         {{north, OdString(L"North")}, {south, OdString(L"South")}});
  CVySheetViewsRefresh::updateSheetViews(sheet, CVyString(dwg), {{south, OdString(L"South")}});
  EXPECT_EQ(viewsOf(sheet), QStringList{"South@" + qs(south)});
  // The path given to the update is stored in the sheet view's reference, where a later lookup of
  // the view's drawing starts.
  EXPECT_EQ(qs(sheet->getSheetViews()->getEnumerator().next()->getNamedView()->getFileName()), dwg);
  CVySheetViewsRefresh::updateSheetViews(sheet, CVyString(dwg), {});
  EXPECT_TRUE(viewsOf(sheet).isEmpty());
}

class ServiceTest : public SheetViewsTest
{
protected:
  void SetUp() override
  {
    // Must come before the first GetWidget() below, which makes the palette; a maker set later
    // would not be asked for it.
    CVyPaletteSheetGroup::SetMaker([] { return new FakePalette(); });
    // The palette made now, as a user's first use of it would.
    CVySheetGroupController::Get()->GetWidget();
  }
  void TearDown() override
  {
    // The palette goes first, while its maker is still in place, then the maker is reset. The two
    // static maps hold pointers to sheet sets, so they are emptied before the base closes those
    // sheet sets.
    CVySheetGroupController::Destroy();
    CVyPaletteSheetGroup::SetMaker({});
    CVySheetGroupInterfaceImpl::VisibleSheetSets().clear();
    CVySheetGroupInterfaceImpl::HiddenSheetSets().clear();
    SheetViewsTest::TearDown();
  }
};

TEST_F(ServiceTest, TheListStatusTrimsTheFieldCaches)
{
  OdSmSheetSetMgrPtr mgr = CSheetgroupsHelper::getSheetSetMgr();
  OdSmDatabasePtr a = mgr->createDatabase(OdString(L"/p/A.dst"));
  OdSmDatabasePtr b = mgr->createDatabase(OdString(L"/p/B.dst"));
  // Puts three entries into each map: one of the sheet set the update is about, one of another
  // sheet set and one with a null sheet set.
  auto fill = [&] {
    for (auto* map :
         {&CVySheetGroupInterfaceImpl::VisibleSheetSets(), &CVySheetGroupInterfaceImpl::HiddenSheetSets()}) {
      map->clear();
      (*map)[OdString(L"a#1")] = a;
      (*map)[OdString(L"b#1")] = b;
      (*map)[OdString(L"none")] = OdSmDatabasePtr();
    }
  };
  // The counts are out of three: 3 means the map is untouched, 1 that two entries went, 0 that it
  // was emptied. Status 0 trims the hidden map only (3 and 1), status 1 the visible one only (1
  // and 3), 5 empties both, and 6 and 7 leave both alone. The counts do not tell which entry
  // stays.
  struct Case
  {
    int status;
    size_t visible, hidden;
  } cases[] = {{0, 3, 1}, {1, 1, 3}, {2, 3, 1}, {3, 1, 3}, {4, 1, 3}, {5, 0, 0}, {6, 3, 3}, {7, 3, 3}};
  for (const Case& c : cases) {
    // The previous case trimmed the maps, so they are filled anew; otherwise a count would depend
    // on the order of the table.
    fill();
    CVySheetGroupInterfaceImpl::OnSheetSetListUpdate(a, c.status);
    EXPECT_EQ(CVySheetGroupInterfaceImpl::VisibleSheetSets().size(), c.visible) << c.status;
    EXPECT_EQ(CVySheetGroupInterfaceImpl::HiddenSheetSets().size(), c.hidden) << c.status;
  }
  // The service listens to its palette's list.
  CVySheetGroupInterfaceImpl service;
  // The update above is static and needs no instance. Constructing a service is what registers
  // with the palette, and it must do so exactly once.
  EXPECT_EQ(FakePalette::s_last->listeners, 1);
}

// Writes a line per event, led by the observer's name, into a log shared by two observers, so the
// log shows who was told and in which order. Two of the handlers also change the argument they get
// by reference, which shows whether the next observer sees the change.
class AllEvents : public CVySheetGroupInterfaceReactor
{
public:
  AllEvents(QStringList& log, const char* name) : m_log(log), m_name(name) {}
  void OnMVPlaceOnSheet(const OdSmartPtr<CVyDatabase>&, const CVyString& mv, const CVyString& sv,
                        OdDbObjectId&, OdDbObjectId&, OdDbObjectId&) override
  {
    m_log << m_name + ":place:" + mv.toQString() + ">" + sv.toQString();
  }
  void OnLabelBlockSettings(OdDbDatabase*) override { m_log << m_name + ":label settings"; }
  void OnCalloutAdded(OdDbHandle&, OdDbHandle&, const OdDbObjectId&) override
  {
    m_log << m_name + ":callout";
  }
  void OnViewNameChanged(std::map<OdString, std::pair<OdString, OdString>>& names) override
  {
    m_log << m_name + ":names:" + QString::number(names.size());
  }
  void OnLabelBlockAdded(const OdSmartPtr<CVyDatabase>&, const OdSmartPtr<dst::OdSmDatabase>&, int& number,
                         const CVyString&, const OdString&) override
  {
    // Logs the number as received and raises it afterwards, so a second observer logs one more
    // than the first.
    m_log << m_name + ":label:" + QString::number(number++);
  }
  void OnFieldEvaluted(const OdSmartPtr<OdDbField>&, OdString& value) override
  {
    m_log << m_name + ":field:" + qs(value);
    // Replaced only after logging, so the log holds what the previous observer left behind and not
    // this one's own text.
    value = OdString(L"set by ") + od(m_name);
  }
  // A reference to the test's own list: the list has to outlive the observer, and clearing it
  // there clears it for both observers.
  QStringList& m_log;
  QString m_name;
};

TEST_F(ServiceTest, EveryEventReachesTheObserversInOrderAndChangesPassOn)
{
  CVySheetGroupInterfaceImpl service;
  QStringList log;
  AllEvents a(log, "a"), b(log, "b");
  // The order of these two calls is the order expected in the log.
  service.AddReactor(&a);
  service.AddReactor(&b);
  OdDbObjectId x, y, z;
  service.Fire_OnMVPlaceOnSheet(OdSmartPtr<CVyDatabase>(), CVyString(L"MV"), CVyString(L"SV"), x, y, z);
  service.Fire_OnLabelBlockSettings(nullptr);
  OdDbHandle h1, h2;
  service.Fire_OnCalloutAdded(h1, h2, OdDbObjectId());
  std::map<OdString, std::pair<OdString, OdString>> names{
    {OdString(L"1A"), {OdString(L"1"), OdString(L"T")}}};
  service.Fire_OnViewNameChanged(names);
  int number = 7;
  // The null sheet set is the point of this call: it must end before any observer is reached. Had
  // they been told, 7 would have become 9 and two more lines would stand in the log.
  service.Fire_OnLabelBlockAdded(OdSmartPtr<CVyDatabase>(), OdSmDatabasePtr(), number, CVyString(L"L"),
                                 OdString());
  EXPECT_EQ(number, 7) << "nobody is told without a sheet set";
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(OdString(L"/p/L.dst"));
  service.Fire_OnLabelBlockAdded(OdSmartPtr<CVyDatabase>(), db, number, CVyString(L"L"), OdString());
  OdString value(L"start");
  service.Fire_OnFieldEvaluted(OdSmartPtr<OdDbField>(), value);
  // The label call with a sheet set passes 7 to a, which raises it, so b gets 8. The field call
  // passes "start" to a, and b then gets "set by a". The earlier label call without a sheet set
  // leaves no line here.
  EXPECT_EQ(log, (QStringList{"a:place:MV>SV", "b:place:MV>SV", "a:label settings", "b:label settings",
                              "a:callout", "b:callout", "a:names:1", "b:names:1", "a:label:7", "b:label:8",
                              "a:field:start", "b:field:set by a"}));
  EXPECT_EQ(qs(value), "set by b");
  service.RemoveReactor(&a);
  log.clear();
  service.Fire_OnLabelBlockSettings(nullptr);
  EXPECT_EQ(log, QStringList{"b:label settings"});
}
} // namespace

namespace
{
// Sheet set fields as the service evaluates them: the drawing-bound kinds find the sheet of the
// field's layout, the component kinds the object named by the field's data; failures set status 1
// or 64 with the answers 4 and 5, and a miss hands back the field's own text. The table is written
// from the property list, not from the service.
class FieldTest : public ServiceTest
{
protected:
  void SetUp() override
  {
    ServiceTest::SetUp();
    drawing = newDrawing();
    dwg = QDir(m_dir.path()).filePath("Plan.dxf");
    // Fields of this drawing find their sheet by path, so the name must equal the path given to
    // the sheet below. Setting it writes no file; the tests that read the drawing back write it
    // themselves.
    drawing->setFilename(od(dwg));
    OdDbLayoutPtr layout = firstPaperLayout(drawing, OdDb::kForWrite);
    layout->addViewport(drawing->getModelSpaceId());
    layoutName = layout->getLayoutName();
    // Kept as the owner for fields that are to lie on the paper layout; the service gets from a
    // field to its layout through the owner.
    paperBlock = layout->getBlockTableRecordId();
    layout = nullptr;

    sheetSet =
      CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(QDir(m_dir.path()).filePath("Tower.dst")));
    OdSmSheetSetPtr set = sheetSet->getSheetSet();
    set->setName(L"Tower");
    set->setProjectNumber(L"P-7");
    OdSmCustomPropertyValuePtr client = OdSmCustomPropertyValue::createObject();
    // The flag marks a property of the sheet set itself; properties belonging to a sheet carry 2.
    client->setFlags(1);
    client->setValue(OdVariant(OdString(L"City")));
    // Stored in lower case on purpose, since a case below asks for "Client" and must still find
    // it.
    set->getCustomPropertyBag()->setProperty(L"client", client);
    // Two levels of subsets, with the sheet in the inner one, so that the tests can tell the
    // outermost subset from the sheet's direct owner.
    OdSmSubsetPtr building = set->createSubset(L"Building", L"");
    OdSmSubsetPtr floors = building->createSubset(L"Floors", L"");
    sheet =
      CSheetgroupsHelper::addSheetToOdSmDatabase(sheetSet, floors, CVyString(dwg), CVyString(qs(layoutName)),
                                                 CVyString(L"Plan"), CVyString(L"A-01"), CVyString(L"FFFF"));
    sheet->setRevisionNumber(L"3");
    sheetSet->save();
    // A field bound to the drawing names no sheet set file, so the sheet set is offered through
    // the palette's list, as an open one would be.
    static_cast<FakePalette*>(CVySheetGroupController::Get()->GetWidget())->dbs = {sheetSet};
  }

  // A paragraph text in the block showing its "TEXT" field, which is returned.
  static OdDbFieldPtr addFieldText(OdDbDatabase* db, const OdDbObjectId& block, const OdChar* contents)
  {
    // Opened for write because the text is appended to it below.
    OdDbBlockTableRecordPtr space = block.safeOpenObject(OdDb::kForWrite);
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setDatabaseDefaults(db);
    text->setContents(contents);
    // The text joins the drawing before the field is attached, so the field hangs on an object
    // that already has an id there.
    space->appendOdDbEntity(text);
    OdDbFieldPtr field = OdDbField::createObject();
    odDbSetField(text.get(), OdString(L"TEXT"), field.get());
    return field;
  }
  static void writeDxf(OdDbDatabase* db, const QString& path)
  {
    // An existing file of that name is replaced. The stream is a temporary that this statement
    // lets go at its end, so the tests can read the path straight afterwards.
    db->writeFile(odrxSystemServices()->createFile(od(path), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways),
                  OdDb::kDxf, OdDb::vAC32);
  }

  // A field of the paper layout (or of the model space) holding the text "old".
  OdDbFieldPtr fieldOn(bool paper)
  {
    // The field is added to the drawing with a block as its owner, which is all that ties it to a
    // layout. Its text "old" is what the service hands back when a property is not found, so "old"
    // in a result means a miss and not a failure.
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(OdString(L"old"));
    drawing->addOdDbObject(field, paper ? paperBlock : drawing->getModelSpaceId());
    return field;
  }

  OdDbDatabasePtr drawing;
  QString dwg;
  OdString layoutName;
  OdDbObjectId paperBlock;
  OdSmDatabasePtr sheetSet;
  OdSmSheetPtr sheet;
};

TEST_F(FieldTest, DrawingBoundAndComponentFieldsAnswerFromTheSheetSet)
{
  CVySheetGroupInterfaceImpl service;
  // Three outcomes are told apart. A hit answers 0 with the value; an unknown property also
  // answers 0, but with the field's own "old"; an unknown type answers 4 with status 1, and a
  // field on the model space 5 with status 64. The sheet lies in Floors inside Building, yet
  // Subset.Name gives Building: the outermost subset counts.
  struct Case
  {
    const wchar_t* type;
    const wchar_t* property;
    bool paper;
    int context;
    int answer;
    QString text;
    int status; // the result's status after a failure, 0: untouched
  } cases[] = {
    {L"Sheet", L"NumberAndTitle", true, 16, 0, "A-01 - Plan", 0},
    {L"Sheet", L"Number", true, 16, 0, "A-01", 0},
    {L"Sheet", L"RevisionNumber", true, 16, 0, "3", 0},
    {L"Sheet", L"number", true, 16, 0, "old", 0}, // not a fixed name, and no such custom property
    {L"Subset", L"Name", true, 16, 0, "Building", 0},
    {L"Subset", L"Title", true, 16, 0, "Building", 0},
    {L"SheetSet", L"Name", true, 16, 0, "Tower", 0},
    {L"SheetSet", L"ProjectNumber", true, 16, 0, "P-7", 0},
    {L"SheetSet", L"Client", true, 16, 0, "City", 0}, // custom, found ignoring case
    {L"SheetSet", L"Nothing", true, 16, 0, "old", 0},
    {L"Other", L"Name", true, 16, 4, "", 1},
    {L"Sheet", L"Number", false, 16, 5, "", 64}, // on the model space
  };
  for (const Case& c : cases) {
    OdDbFieldPtr field = fieldOn(c.paper);
    OdFdFieldResult result;
    // Set beforehand so that a 0 after the call means the service left the status alone, as the
    // table expects for hits and misses.
    result.setEvaluationStatus(0);
    OdVariant value;
    const int answer =
      service.evaluate(field, c.context, drawing, &result, OdString(c.type), OdString(c.property), value);
    const QString what = QString::fromWCharArray(c.type) + "." + QString::fromWCharArray(c.property);
    EXPECT_EQ(answer, c.answer) << what.toStdString();
    // After a failure the value is not looked at; only the answer and the status are fixed then.
    if (c.answer == 0)
      EXPECT_EQ(qs(value.getString()), c.text) << what.toStdString();
    EXPECT_EQ(result.evaluationStatus(), c.status) << what.toStdString();
  }

  // Component fields name their object by the field's data.
  OdSmSubsetPtr floors = OdSmSubset::cast(sheet->getOwner());
  // The sheet set's id is settled before the component's: a wrong or absent sheet set id gives 5
  // and 64, a component id not found in a good sheet set gives 4 and 1. Leaving the component out
  // fails for the type Component but not for TmpCSheetSet, which then means the sheet set itself.
  // Asked by its own id, Floors answers with its own name, not with Building.
  struct Data
  {
    QString file, id, component;
    const wchar_t* type;
    const wchar_t* property;
    int answer;
    QString text;
    int status;
  } data[] = {
    {qs(sheetSet->getFileName()), qs(sheetSet->getSheetSet()->getObjectId()), qs(sheet->getObjectId()),
     L"Component", L"Title", 0, "Plan", 0},
    {qs(sheetSet->getFileName()), qs(sheetSet->getSheetSet()->getObjectId()), qs(floors->getObjectId()),
     L"Component", L"Name", 0, "Floors", 0},
    {qs(sheetSet->getFileName()), qs(sheetSet->getSheetSet()->getObjectId()), QString(), L"TmpCSheetSet",
     L"Name", 0, "Tower", 0},
    {qs(sheetSet->getFileName()), qs(sheetSet->getSheetSet()->getObjectId()), "9999", L"Component", L"Title",
     4, "", 1},
    {qs(sheetSet->getFileName()), "9999", qs(sheet->getObjectId()), L"Component", L"Title", 5, "", 64},
    {qs(sheetSet->getFileName()), QString(), qs(sheet->getObjectId()), L"Component", L"Title", 5, "", 64},
    {qs(sheetSet->getFileName()), qs(sheetSet->getSheetSet()->getObjectId()), QString(), L"Component",
     L"Title", 5, "", 64},
  };
  for (const Data& d : data) {
    OdDbFieldPtr field = fieldOn(true);
    // An empty string in the table means that the key is not set at all, which is different from a
    // key holding an empty text.
    if (!d.file.isEmpty())
      field->setData(OdString(L"SheetSetFile"), od(d.file));
    if (!d.id.isEmpty())
      field->setData(OdString(L"SheetSetId"), od(d.id));
    if (!d.component.isEmpty())
      field->setData(OdString(L"SheetSetCompId"), od(d.component));
    OdFdFieldResult result;
    result.setEvaluationStatus(0);
    OdVariant value;
    const int answer =
      service.evaluate(field, 16, drawing, &result, OdString(d.type), OdString(d.property), value);
    const QString what =
      QString::fromWCharArray(d.type) + "." + QString::fromWCharArray(d.property) + " " + d.component;
    EXPECT_EQ(answer, d.answer) << what.toStdString();
    if (d.answer == 0)
      EXPECT_EQ(qs(value.getString()), d.text) << what.toStdString();
    EXPECT_EQ(result.evaluationStatus(), d.status) << what.toStdString();
  }
}

// The field engine hands "\AcSm" codes to the service while one is published: a sheet field on
// the layout reads the sheet's number and title.
TEST_F(FieldTest, TheFieldEngineReachesTheServiceWhileItIsPublished)
{
  OdDbFieldPtr field = fieldOn(true);
  field->setFieldCode(OdString(L"%<\\AcSm Sheet.NumberAndTitle>%"));
  {
    // The inner block limits the service's life: it is published on construction and withdrawn at
    // the closing brace, which the last check depends on.
    CVySheetGroupInterfaceImpl service;
    field->evaluate(OdDbField::kOnRegen, drawing);
    EXPECT_EQ(qs(field->getValue()), "A-01 - Plan");
    EXPECT_EQ(field->evaluationStatus(), int(OdDbField::kSuccess));
    // Changed in memory only, without saving. The second evaluation must read the open sheet set
    // again and not repeat its first result.
    sheet->setTitle(L"Ground");
    field->evaluate(OdDbField::kOnRegen, drawing);
    EXPECT_EQ(qs(field->getValue()), "A-01 - Ground");
  }
  EXPECT_TRUE(OdFdFieldEngine::instance().findEvaluator(OdString(L"AcSm")).isNull())
    << "gone with the service";
}

// A field naming its sheet set by file reads it from a folder whose name holds a blank, and a
// link after the property is not read.
TEST_F(FieldTest, ASheetSetInAFolderWithABlankAnswersItsField)
{
  const QString folder = QDir(m_dir.path()).filePath("My Sets");
  // The folder has to exist before the sheet set is saved into it.
  ASSERT_TRUE(QDir().mkpath(folder));
  OdSmDatabasePtr other = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(folder + "/Site.dst"));
  other->getSheetSet()->setName(L"Site");
  other->save();
  // Read while the sheet set is still open, since the field code below needs the id after it is
  // closed.
  const QString id = qs(other->getSheetSet()->getObjectId());
  // Closed, and the last pointer dropped below, so the field cannot be answered from an open sheet
  // set and has to load the file by the path in its code.
  CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(other.get());
  other = OdSmDatabasePtr();
  CVySheetGroupInterfaceImpl service;
  // The second tail adds a link after the property name. It must not end up in the name: "Name"
  // followed by the link would be an unknown property and the result would not be "Site".
  for (const QString& tail : {QString(), QStringLiteral(" \\href \"x#,y#Site#1\"")}) {
    OdDbFieldPtr field = fieldOn(true);
    field->setFieldCode(
      od(QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Name%3>%").arg(folder + "/Site.dst", id, tail)));
    field->evaluate(OdDbField::kOnRegen, drawing);
    EXPECT_EQ(qs(field->getValue()), "Site") << tail.toStdString();
    EXPECT_EQ(field->evaluationStatus(), int(OdDbField::kSuccess)) << tail.toStdString();
    // Evaluating the code also fills the field's data. The file entry has to hold the whole path,
    // blank included, or the lookup would break off at "My".
    EXPECT_EQ(qs(field->getData(OdString(L"SheetSetFile"))), folder + "/Site.dst");
  }
}

// A text whose field (a child of its text field, as files hold it) is met while its drawing is
// read shows the sheet's number at once and is queued; asked again for the document, the text
// follows a renumbered sheet and the queue is emptied. A field on the model space is not queued.
TEST_F(FieldTest, AFieldMetWhileItsDrawingIsReadIsAskedAgainForTheDocument)
{
  // Has to exist before the file is read, because the field is evaluated during the reading.
  CVySheetGroupInterfaceImpl service;
  // Builds the pair as a file holds it: the parent belongs to the text and its code points to
  // child 0, the child carries the sheet code. "####" is the text shown until an evaluation
  // replaces it.
  auto addText = [&](const OdDbObjectId& block) {
    OdDbFieldPtr parent = addFieldText(drawing, block, L"####");
    OdDbFieldPtr child = OdDbField::createObject();
    child->setFieldCode(OdString(L"%<\\AcSm Sheet.Number>%"));
    OdDbObjectIdArray children;
    // The child is owned by the parent field and not by the block, so the service has to climb
    // from field to field to reach the layout.
    children.append(drawing->addOdDbObject(child, parent->objectId()));
    parent->setChildren(children);
    parent->setFieldCode(OdString(L"%<\\_FldIdx 0>%"));
  };
  addText(paperBlock);
  addText(drawing->getModelSpaceId());
  // Written to the very path the sheet refers to, so that the drawing read back is matched with
  // the fixture's sheet.
  writeDxf(drawing, dwg);
  OdDbDatabasePtr read = host().readFile(od(dwg));
  auto textsOf = [](OdDbDatabase* db, const OdDbObjectId& block) {
    QStringList texts;
    OdDbBlockTableRecordPtr space = block.safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (OdDbMTextPtr text = OdDbMText::cast(it->objectId().openObject()); !text.isNull())
        texts << qs(text->contents());
    return texts;
  };
  const OdDbObjectId paper = firstPaperLayout(read, OdDb::kForRead)->getBlockTableRecordId();
  // The paper text already shows the number although nothing has been asked for since the reading;
  // the model space text keeps its placeholder, as no sheet belongs to that space.
  EXPECT_EQ(textsOf(read, paper), QStringList{"A-01"});
  EXPECT_EQ(textsOf(read, read->getModelSpaceId()), QStringList{"####"});
  // Counted before the map is indexed, since indexing adds an entry for a missing key. The key is
  // the address of the drawing read, not of the one written.
  ASSERT_EQ(CVySheetGroupInterfaceImpl::QueuedFields().count(read.get()), 1u);
  EXPECT_EQ(CVySheetGroupInterfaceImpl::QueuedFields()[read.get()].size(), 1u);
  sheet->setNumber(L"A-05");
  // Emptied so that the second evaluation has to find the sheet set again and cannot lean on what
  // the reading left in the map.
  CVySheetGroupInterfaceImpl::VisibleSheetSets().clear();
  service.evaluate(read.get());
  EXPECT_EQ(textsOf(read, paper), QStringList{"A-05"});
  // The drawing's entry itself must be gone, not just be empty: the key is an address, and a later
  // drawing could come to lie at the same one.
  EXPECT_EQ(CVySheetGroupInterfaceImpl::QueuedFields().count(read.get()), 0u);
}

// Two drawings whose texts show the viewport scale of a view in the other: reading one evaluates
// its field while it loads, which reads no other drawing (that one would read this one again,
// without end).
TEST_F(FieldTest, AViewportScaleFieldReadsNoOtherDrawingWhileItsOwnLoads)
{
  // The hub gives the host services the other drawing would be read with.
  noru::test::FakeSystemServices hub;
  // Locals are destroyed in reverse order, so the service goes first, then the scope, and the hub
  // last, after nothing refers to it any more.
  noru::test::SystemServicesScope scope(&hub);
  CVySheetGroupInterfaceImpl service;
  const QString other = QDir(m_dir.path()).filePath("Other.dxf");
  // Hides the fixture's function of the same name: this one adds a sheet view to the sheet, with a
  // reference to a view in the given file, and returns the sheet view's id. No drawing needs to
  // hold a view with that handle for the test to work.
  auto addView = [&](const wchar_t* title, const QString& file) {
    OdSmSheetViewPtr view = OdSmSheetView::createObject();
    view->initNew(sheet->getSheetViews());
    OdSmDbViewReferencePtr named = OdSmDbViewReference::createObject();
    named->initNew(view);
    named->setAcDbHandle(OdString(L"FFF0"));
    named->setFileName(od(file));
    named->setName(OdString(title));
    view->setNamedView(named);
    view->setTitle(OdString(title));
    sheet->getSheetViews()->add(view);
    return qs(view->getObjectId());
  };
  const QString here = addView(L"Here", dwg), there = addView(L"There", other);
  // The fields below name the sheet set by its file, so the new sheet views have to be in that
  // file as well.
  sheetSet->save();
  auto write = [&](OdDbDatabase* db, const OdDbObjectId& block, const QString& view, const QString& path) {
    OdDbFieldPtr field = addFieldText(db, block, L"1:50");
    field->setFieldCode(od(QStringLiteral("%<\\AcSm Database(\"%1\").SheetSet(\"%2\").Component(\"%3\").ViewportScale>%")
                             .arg(qs(sheetSet->getFileName()), qs(sheetSet->getSheetSet()->getObjectId()), view)));
    // The last pointer to the field is dropped before its drawing is written.
    field = OdDbFieldPtr();
    writeDxf(db, path);
  };
  // This closes the circle: the first drawing's text asks for the view There, which lies in
  // Other.dxf, and the text of the second drawing, written below, asks for Here, which lies in the
  // first.
  write(drawing, paperBlock, there, dwg);
  OdDbDatabasePtr second = newDrawing();
  write(second, firstPaperLayout(second)->getBlockTableRecordId(), here, other);
  second = OdDbDatabasePtr();
  // The reading under test. If evaluating the field opened Other.dxf, that drawing's field would
  // open this one again, and so on.
  OdDbDatabasePtr read = host().readFile(od(dwg));
  ASSERT_FALSE(read.isNull());
  OdDbBlockTableRecordPtr paper = firstPaperLayout(read)->getBlockTableRecordId().safeOpenObject();
  QStringList texts;
  for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step())
    if (OdDbMTextPtr text = OdDbMText::cast(it->objectId().openObject()); !text.isNull())
      texts << qs(text->contents());
  // Read once, not again and again until the stack ends; the never evaluated field hands back
  // what it holds.
  ASSERT_EQ(texts.size(), 1);
  // The field's own code is what it hands back when the scale is not worked out, so finding the
  // property name in the text shows that no other drawing supplied a value.
  EXPECT_TRUE(texts.front().contains(QStringLiteral("ViewportScale"))) << texts.front().toStdString();
}
} // namespace

namespace
{
// The icon table: values that share a picture, the theme folder, the single-variant entries and
// nothing above 46. Written from the table of pictures, not from the helper.
TEST(SheetgroupsIcons, EachValueNamesItsPictureInTheThemesFolder)
{
  struct Row
  {
    int value;
    const char* light;
  } rows[] = {{5, ":/sheetgroupmanagerimages/icons/light/sheet_group.svg"},
              {33, ":/sheetgroupmanagerimages/icons/light/sheet_group.svg"},
              {37, ":/sheetgroupmanagerimages/icons/light/sheet_group.svg"},
              {6, ":/sheetgroupmanagerimages/icons/light/sheet_subgroup.svg"},
              {13, ":/sheetgroupmanagerimages/icons/light/sheet.svg"},
              {32, ":/sheetgroupmanagerimages/icons/light/sheet.svg"},
              {39, ":/sheetgroupmanagerimages/icons/light/sheet_missing.svg"},
              {31, ":/sheetgroupmanagerimages/icons/light/class.svg"},
              {34, ":/sheetgroupmanagerimages/icons/light/class.svg"},
              {40, ":/sheetgroupmanagerimages/icons/light/sheet_view.svg"},
              {41, ":/sheetgroupmanagerimages/icons/light/sheet_view_missing.svg"},
              {19, ":/sheetgroupmanagerimages/icons/light/sheet_selection-16.svg"},
              {46, ":/sheetgroupmanagerimages/icons/light/rename-20.svg"},
              {18, ":/images/svg_icons/light/command/print.svg"}};
  for (const Row& row : rows) {
    const QString light = QString::fromLatin1(row.light);
    EXPECT_EQ(CSheetgroupsHelper::iconResource(row.value, false), light) << row.value;
    // The dark path is not listed but derived: it must equal the light one with only the folder
    // changed.
    EXPECT_EQ(CSheetgroupsHelper::iconResource(row.value, true), QString(light).replace("/light/", "/dark/"))
      << row.value;
  }
  // These values have one picture for both themes, so asking for the dark one must give the same
  // path as the light one.
  for (int single : {0, 43, 45})
    EXPECT_EQ(CSheetgroupsHelper::iconResource(single, true),
              CSheetgroupsHelper::iconResource(single, false));
  EXPECT_EQ(CSheetgroupsHelper::iconResource(45, true), ":/sheetgroupmanagerimages/icons/light/delete.png");
  // 47 is the first value past the table. It gives an empty path, and the icon made from it is
  // null instead of some fallback picture.
  EXPECT_TRUE(CSheetgroupsHelper::iconResource(47, false).isEmpty());
  EXPECT_TRUE(CSheetgroupsHelper::getIcon(47, false).isNull());
  EXPECT_TRUE(CSheetgroupsHelper::iconResource(21, false).isEmpty()) << "the kernel's own icon";
  // The module's own pictures are in its resources, in both variants.
  for (int value = 0; value <= 46; ++value)
    for (bool dark : {false, true}) {
      const QString path = CSheetgroupsHelper::iconResource(value, dark);
      // Only paths under the module's own prefix are checked. Others, such as the print picture of
      // value 18, lie elsewhere, and values without a path fail the prefix test and are passed
      // over as well.
      if (path.startsWith(QLatin1String(":/sheetgroupmanagerimages/")))
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
}
} // namespace

namespace
{
TEST(SheetgroupsTreeIcons, KindAndStateChooseThePicture)
{
  // The same state can give different pictures for different kinds: state 8 is 5, 30 or 15 for
  // kinds 1, 2 and 4, while state 22 gives 20 for both 2 and 4. A pair not in the table, such as 4
  // with 3 or the kind 8, gives -1.
  struct Case
  {
    int kind, state, value;
  } cases[] = {{1, 8, 5},  {2, 22, 20}, {2, 8, 30},  {2, 2, 6},  {2, 1, 6}, {4, 1, 13},
               {4, 2, 14}, {4, 8, 15},  {4, 22, 20}, {4, 3, -1}, {8, 1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CSheetgroupsHelper::treeItemIconValue(c.kind, c.state), c.value) << c.kind << "/" << c.state;
  // The -1 of the pair 4 and 3 has to arrive as a null icon here, not as a lookup with a negative
  // value.
  EXPECT_TRUE(CSheetgroupsHelper::getSSMTreeItemIcon(4, 3, false).isNull());
  // An empty first part must not leave a leading blank before the parenthesis.
  EXPECT_EQ(CSheetgroupsHelper::addParenthesis(QString(), "Label"), "(Label)");
  EXPECT_EQ(CSheetgroupsHelper::addParenthesis("Blocks", "Label"), "Blocks (Label)");
}
} // namespace

namespace
{
// The custom property lists: the sheet set's own (flags 1) and those of the sheet of the current
// layout (flags 2), that sheet matched by this drawing's file and the layout's handle.
TEST_F(FieldTest, CustomPropertyListsOfTheSheetSetAndOfTheCurrentSheet)
{
  CVySheetGroupInterfaceImpl service;
  OdDbObjectId layoutId;
  OdString handle;
  {
    OdDbLayoutPtr layout = firstPaperLayout(drawing);
    layoutId = layout->objectId();
    handle = layout->handle().ascii();
  }
  // The sheet's list depends on the layout current in the drawing, so the paper layout is made
  // current first. The layout object opened above is already released by then.
  drawing->setCurrentLayout(layoutId);
  auto reviewer = [](const wchar_t* who) {
    OdSmCustomPropertyValuePtr value = OdSmCustomPropertyValue::createObject();
    value->setFlags(2);
    value->setValue(OdVariant(OdString(who)));
    return value;
  };
  // The fixture's sheet has the same file and layout name but the handle FFFF and no properties.
  // This one carries the real handle, so getting its properties shows that the handle picks the
  // sheet.
  OdSmSheetPtr mine = CSheetgroupsHelper::addSheetToOdSmDatabase(
    sheetSet, sheetSet->getSheetSet(), CVyString(dwg), CVyString(qs(layoutName)), CVyString(L"Mine"),
    CVyString(L"A-02"), CVyString(qs(handle)));
  mine->getCustomPropertyBag()->setProperty(L"Reviewer", reviewer(L"Jo"));
  OdSmCustomPropertyValuePtr count = OdSmCustomPropertyValue::createObject();
  count->setFlags(2);
  // A number on purpose: a value that is not text stays in the list, with an empty text beside its
  // name.
  count->setValue(OdVariant(std::int32_t(4)));
  mine->getCustomPropertyBag()->setProperty(L"Count", count);
  // The same handle in another drawing (a copy of one template) is not this sheet.
  OdSmSheetPtr other = CSheetgroupsHelper::addSheetToOdSmDatabase(
    sheetSet, sheetSet->getSheetSet(), CVyString(QDir(m_dir.path()).filePath("Other.dxf")),
    CVyString(qs(layoutName)), CVyString(L"Other"), CVyString(L"B-01"), CVyString(qs(handle)));
  // If the drawing's path were ignored, "Al" could appear in place of "Jo".
  other->getCustomPropertyBag()->setProperty(L"Reviewer", reviewer(L"Al"));

  auto text = [](const std::vector<std::pair<CVyString, CVyString>>& list) {
    QStringList out;
    for (const auto& entry : list)
      out << entry.first.toQString() + "=" + entry.second.toQString();
    return out;
  };
  EXPECT_EQ(text(service.GetCustomPropertyList(drawing, true)), QStringList{"client=City"});
  EXPECT_EQ(text(service.GetCustomPropertyList(drawing, false)), (QStringList{"Reviewer=Jo", "Count="}));
  // Without a drawing even the sheet set's own list is empty, although the sheet set is still in
  // the palette's list.
  EXPECT_TRUE(service.GetCustomPropertyList(nullptr, true).empty());
}

// A drop of "sheetset/modelview" data places a model view only when the palette knows the
// dragged value; the value is never used as an address.
TEST_F(ServiceTest, AModelViewDropIsTakenOnlyWhenThePaletteKnowsIt)
{
  CVySheetGroupInterfaceImpl service;
  QMimeData plain;
  plain.setText(QStringLiteral("text"));
  EXPECT_FALSE(service.HasModelViewSheetSetData(&plain, false));
  // Null data is refused also when the second argument asks for the drop to be carried out.
  EXPECT_FALSE(service.HasModelViewSheetSetData(nullptr, true));
  QByteArray bytes;
  // The stream is a temporary, so the eight bytes of the number are in the array when the
  // statement ends.
  QDataStream(&bytes, QIODevice::WriteOnly) << qint64(0x1234);
  QMimeData dragged;
  dragged.setData(QStringLiteral("sheetset/modelview"), bytes);
  // With false the call only reports whether the data is of the right kind; the value inside is
  // not judged yet.
  EXPECT_TRUE(service.HasModelViewSheetSetData(&dragged, false));
  // Set by hand so that the check after the call speaks of this call alone. The drop still returns
  // true, because the format fits, but no placing starts for a value the palette does not know.
  CSheetgroupsHelper::isCommandMode = false;
  EXPECT_TRUE(service.HasModelViewSheetSetData(&dragged, true));
  EXPECT_FALSE(CSheetgroupsHelper::isCommandMode) << "the fake palette has no model view of that value";
}
} // namespace

namespace
{
// Code 290 holds a truth value and is printed as a word; the other entries are read as strings, so
// a chain passed here must not hold other types.
QStringList chainText(OdResBufPtr chain)
{
  QStringList out;
  for (; !chain.isNull(); chain = chain->next())
    out << (chain->restype() == 290
              ? QStringLiteral("290 %1").arg(chain->getBool() ? "true" : "false")
              : QStringLiteral("%1 %2").arg(chain->restype()).arg(qs(chain->getString())));
  return out;
}

// Builds the linked chain front to back, keeping the first link for the caller and the last to
// append to. An empty list gives a null chain. For 290 the text "true" is true and anything else
// false.
OdResBufPtr chainOf(std::initializer_list<std::pair<int, const wchar_t*>> items)
{
  OdResBufPtr head, last;
  for (const auto& item : items) {
    OdResBufPtr rb = OdResBuf::newRb(item.first);
    if (item.first == 290)
      rb->setBool(QString::fromWCharArray(item.second) == "true");
    else
      rb->setString(OdString(item.second));
    if (last.isNull())
      head = rb;
    else
      last->setNext(rb);
    last = rb;
  }
  return head;
}

// A view's category in its record: "None" drops the name and keeps or adds 290 false in front; a
// name drops 290 and rewrites or adds 300 in front; the other entries stay where they are.
TEST(SheetViewCategory, TheFourChains)
{
  // In the second case the 290 goes and a new 300 is put in front. In the third the 300 is already
  // there and is rewritten where it stands. In the fourth the 300 goes, while the existing 290
  // keeps its place behind "1 x" and turns from true to false; only the first case has to add one
  // in front.
  struct Case
  {
    OdResBufPtr chain;
    const wchar_t* category;
    QStringList expected;
  } cases[] = {
    {chainOf({{1, L"x"}, {300, L"Office"}}), L"None", {"290 false", "1 x"}},
    {chainOf({{290, L"false"}, {1, L"x"}}), L"Office", {"300 Office", "1 x"}},
    {chainOf({{300, L"Office"}, {1, L"x"}}), L"Office", {"300 Office", "1 x"}},
    {chainOf({{1, L"x"}, {290, L"true"}, {300, L"Old"}}), L"None", {"1 x", "290 false"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chainText(CVySheetViewsRefresh::applyCategory(c.chain, OdString(c.category))), c.expected)
      << QString::fromWCharArray(c.category).toStdString();
  EXPECT_TRUE(CVySheetViewsRefresh::removeResBufGC(OdResBufPtr(), 300).isNull());
  // Only the first entry with the code is taken out: "b" goes and the second 300 with "c" stays.
  EXPECT_EQ(
    chainText(CVySheetViewsRefresh::removeResBufGC(chainOf({{1, L"a"}, {300, L"b"}, {300, L"c"}}), 300)),
    (QStringList{"1 a", "300 c"}));
}
} // namespace

namespace
{
// Opening a sheet's drawing: one open in the mode asked for is reused; a drawing another user
// holds asks first and opens read-only only on Yes (reusing a read-only document of it); opening
// read-only never asks. The write check is put in, since the tests may run as root.
TEST(SheetDrawingOpen, ALockedDrawingAsksAndOpensReadOnly)
{
  // Only the addresses of these integers are used, as three different document pointers that are
  // not null. They are compared and never followed.
  int editingDoc = 0, readOnlyDoc = 0, openedDoc = 0;
  CVyDocument* const editing = reinterpret_cast<CVyDocument*>(&editingDoc);
  CVyDocument* const readOnly = reinterpret_cast<CVyDocument*>(&readOnlyDoc);
  CVyDocument* const opened = reinterpret_cast<CVyDocument*>(&openedDoc);
  // The fields writable, openForEditing and openReadOnly set the scene for one call. An already
  // open editing document is returned before the write check matters, as the second case shows
  // with writable false. A document open read-only does not serve a request for editing, so the
  // third case opens a second one.
  struct Case
  {
    const char* name;
    bool askReadOnly, writable, openForEditing, openReadOnly;
    int answer; // 0: no question expected
    CVyDocument* expected;
    const char* opens; // "" none, "rw" for editing, "ro" read-only
  } cases[] = {
    {"writable", false, true, false, false, 0, opened, "rw"},
    {"already open for editing", false, false, true, false, 0, editing, ""},
    {"read-only document not reused for editing", false, true, false, true, 0, opened, "rw"},
    {"locked, declined", false, false, false, false, QMessageBox::No, nullptr, ""},
    {"locked, agreed", false, false, false, false, QMessageBox::Yes, opened, "ro"},
    {"locked, agreed, read-only one open", false, false, false, true, QMessageBox::Yes, readOnly, ""},
    {"read-only never asks", true, false, false, false, 0, opened, "ro"},
  };
  for (const Case& c : cases) {
    // Answers and recorded questions are shared state, so both are emptied or one case would be
    // blamed for another's.
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    QStringList opens;
    int writeChecks = 0;
    CSheetgroupsHelper::DrawingAccess access;
    access.canWrite = [&](const CVyString&) {
      ++writeChecks;
      return c.writable;
    };
    // Whether a document is open depends on the mode asked for, so a case can have one open for
    // reading and none for editing.
    access.findOpen = [&](const CVyString&, bool ro) -> CVyDocument* {
      if (ro)
        return c.openReadOnly ? readOnly : nullptr;
      return c.openForEditing ? editing : nullptr;
    };
    access.open = [&](const CVyString&, bool ro) {
      opens << (ro ? "ro" : "rw");
      return opened;
    };
    // Installed anew for each case, since the functions refer to this turn's counters and table
    // row.
    CSheetgroupsHelper::setDrawingAccess(access);
    // An answer is queued only when a question is expected. One left in the queue means nobody
    // asked, and a question answered by default means one was asked that should not have been.
    if (c.answer)
      CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, c.answer);
    EXPECT_EQ(CSheetgroupsHelper::openDrawingFileInMode(CVyString(L"/sheets/A-01.dwg"), c.askReadOnly),
              c.expected)
      << c.name;
    EXPECT_EQ(opens.join(","), QString(c.opens)) << c.name;
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty()) << c.name << ": the question was not asked";
    EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty()) << c.name << ": an unexpected question";
    // Opening read-only must not even look whether the file can be written; just not asking the
    // user would not be enough.
    if (c.askReadOnly)
      EXPECT_EQ(writeChecks, 0) << c.name;
  }
  // A failed open says so and gives nothing.
  CSheetgroupsHelper::DrawingAccess failing;
  failing.canWrite = [](const CVyString&) { return true; };
  failing.findOpen = [](const CVyString&, bool) -> CVyDocument* { return nullptr; };
  failing.open = [](const CVyString&, bool) -> CVyDocument* { return nullptr; };
  CSheetgroupsHelper::setDrawingAccess(failing);
  // The failure is reported in a message box, so one answer is queued; the empty queue afterwards
  // proves that the box was shown.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  EXPECT_EQ(CSheetgroupsHelper::openDrawingFileInMode(CVyString(L"/sheets/bad.dwg"), false), nullptr);
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  // Puts an empty access back, as the functions set above are shared by the process and would
  // otherwise serve later tests.
  CSheetgroupsHelper::setDrawingAccess(CSheetgroupsHelper::DrawingAccess());
  CVyScriptedAnswers::Clear();
}
} // namespace

namespace
{
// A new sheet set takes a sheet view for each named view on its sheets' layouts, one view
// category per name (an empty one too); a drawing is read once while among the last five read.
TEST_F(SheetViewsTest, ANewSheetSetTakesTheViewsOfItsSheetsDrawings)
{
  struct Drawing
  {
    OdDbDatabasePtr db;
    OdString layoutHandle, layoutName;
  };
  std::map<QString, Drawing> drawings;
  std::map<QString, int> loads;
  // Makes a drawing in memory and files it under the path, where the loader below looks it up. It
  // takes the layout's handle and name along, because the sheets need both to refer to the layout.
  auto makeDrawing = [&](const QString& path, std::vector<std::pair<const wchar_t*, const wchar_t*>> views) {
    Drawing d;
    d.db = newDrawing();
    OdDbLayoutPtr layout = firstPaperLayout(d.db);
    d.layoutHandle = layout->handle().ascii();
    d.layoutName = layout->getLayoutName();
    for (const auto& v : views) {
      OdDbViewTablePtr table = OdDbViewTable::cast(d.db->getViewTableId().openObject(OdDb::kForWrite));
      OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
      view->setName(OdString(v.first));
      table->add(view);
      view->setLayout(layout->objectId());
      view->setCategoryName(OdString(v.second));
    }
    // A view on no layout in each drawing, which must not show up in any of the counts below.
    addView(d.db, OdDbObjectId(), L"ModelOnly");
    drawings[path] = d;
  };
  const QDir dir(m_dir.path());
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir.filePath("N.dst")));
  OdSmSubsetPtr subset = db->getSheetSet()->createSubset(OdString(L"Elevations"), OdString());
  std::vector<QString> order;
  // The first drawing has three views in two categories, one of them with an empty name; the six
  // others have one view each and share the category Details.
  for (int i = 1; i <= 7; ++i) {
    const QString path = dir.filePath(QStringLiteral("D%1.dwg").arg(i));
    if (i == 1)
      makeDrawing(path, {{L"North", L"Elevations"}, {L"South", L"Elevations"}, {L"Key", L""}});
    else
      makeDrawing(path, {{L"Detail", L"Details"}});
    order.push_back(path);
  }
  order.push_back(order.front()); // seven others later, the first is read again
  order.push_back(dir.filePath("missing.dwg"));
  std::vector<OdSmSheetPtr> sheets;
  // Seven sheets of their own drawings, then a subset with the first drawing again and a missing one.
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The subset joins the sheet set only after the seven sheets, so its sheets are visited last.
    // It must be in place before sheets are added to it.
    if (i == 7)
      db->getSheetSet()->insertComponent(subset);
    // For missing.dwg the indexing adds an entry with a null drawing, which is why the layout's
    // name and handle are replaced by made-up ones below; the loader then returns null for that
    // path.
    const Drawing& d = drawings[order[i]];
    OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, i >= 7 ? subset.get() : db->getSheetSet().get(), CVyString(order[i]),
      CVyString(d.db.isNull() ? QStringLiteral("Layout1") : qs(d.layoutName)), CVyString(QStringLiteral("S")),
      CVyString(QString::number(i)), CVyString(d.db.isNull() ? QStringLiteral("1") : qs(d.layoutHandle)));
    ASSERT_FALSE(sheet.isNull());
    sheets.push_back(sheet);
  }
  // A sheet without a layout reference takes nothing.
  OdSmSheetPtr bare = OdSmSheet::createObject();
  bare->initNew(db->getSheetSet());
  db->getSheetSet()->insertComponent(bare);

  // The loader counts calls per path, which is how the reuse of drawings is measured.
  CVySheetViewsRefresh::addSheetViews(db->getSheetSet(), [&](const CVyString& path) {
    ++loads[path.toQString()];
    auto it = drawings.find(path.toQString());
    return it == drawings.end() ? OdDbDatabasePtr() : it->second.db;
  });

  // After D1 to D7 the last five read are D3 to D7. The subset's sheet asks for D1 again, which is
  // no longer among them, so D1 is loaded twice; the others are asked for once and loaded once.
  EXPECT_EQ(loads[order.front()], 2);
  for (int i = 2; i <= 7; ++i)
    EXPECT_EQ(loads[dir.filePath(QStringLiteral("D%1.dwg").arg(i))], 1) << i;
  // A missing category and one with an empty name are both possible and must be told apart; the
  // view Key is expected to have the second kind.
  auto categoryOf = [](const OdSmSheetViewPtr& view) {
    OdSmViewCategoryPtr category = view->getCategory();
    return category.isNull() ? QStringLiteral("<null>") : qs(category->getName());
  };
  QStringList first;
  OdSmEnum<OdSmSheetView> it = sheets.front()->getSheetViews()->getEnumerator();
  for (OdSmSheetViewPtr view = it.next(); !view.isNull(); view = it.next()) {
    first << qs(view->getTitle()) + ":" + categoryOf(view) + ":" + qs(view->getNamedView()->getName()) + ":" +
               qs(view->getNamedView()->getFileName());
    EXPECT_TRUE(view->getNumber().isEmpty());
  }
  EXPECT_EQ(first, (QStringList{"North:Elevations:North:" + order.front(),
                                "South:Elevations:South:" + order.front(), "Key::Key:" + order.front()}));
  EXPECT_EQ(viewsOf(sheets[1]).size(), 1);
  EXPECT_EQ(viewsOf(sheets[7]).size(), 3); // in the subset
  // The last sheet in the list is the one whose drawing could not be loaded: it stays without
  // views and does not stop the run.
  EXPECT_TRUE(viewsOf(sheets.back()).isEmpty());
  QStringList categories;
  OdSmEnum<OdSmViewCategory> cats = db->getSheetSet()->getViewCategories()->getEnumerator();
  for (OdSmViewCategoryPtr category = cats.next(); !category.isNull(); category = cats.next())
    categories << qs(category->getName());
  // Categories stand in the order in which they were first met. Details comes up in six drawings
  // but is made once, and the empty name counts as a category of its own.
  EXPECT_EQ(categories, (QStringList{"Elevations", "", "Details"}));
}
} // namespace

namespace
{
// Prints the tree depth first, a line per item and two blanks per level: type, text, drawing,
// layout, view and the viewport mark, then the properties as name=value. Empty parts keep their
// bars, so a value in the wrong column shows up.
QString dump(const CVyFieldSheetSetTreeItem* item, int depth = 0)
{
  QString out = QString(depth * 2, ' ') + QStringLiteral("%1|%2|%3|%4|%5|%6")
                                            .arg(item->type())
                                            .arg(item->text().toQString(), item->drawingFile().toQString(),
                                                 item->layoutName().toQString(), item->viewName().toQString(),
                                                 item->isViewAssociatedToViewport() ? "vp" : "");
  for (const auto& p : item->properties())
    out += QStringLiteral("|%1=%2").arg(p.first.toQString(), p.second.toQString());
  out += "\n";
  for (int i = 0; i < item->childCount(); ++i)
    out += dump(item->child(i), depth + 1);
  return out;
}

// The field dialog's two trees: subsets and sheets in the sheet set's order with their own
// properties; categories (none for an unnamed one) and sheet views sorted, each view with its
// drawing, its sheet's layout, its named view and whether a viewport shows it.
TEST_F(FieldTest, TheNavigationTreesOfASheetSet)
{
  CVySheetGroupInterfaceImpl service;
  OdSmSheetSetPtr set = sheetSet->getSheetSet();
  OdSmCustomPropertyValuePtr reviewer = OdSmCustomPropertyValue::createObject();
  reviewer->setFlags(2);
  reviewer->setValue(OdVariant(OdString(L"Jo")));
  sheet->getCustomPropertyBag()->setProperty(L"Reviewer", reviewer);
  // A sheet without number, layout or properties. Its text must be the title alone, whereas the
  // other sheet shows number and title joined.
  OdSmSheetPtr bare = OdSmSheet::createObject();
  bare->initNew(set);
  bare->setTitle(L"Cover");
  set->insertComponent(bare);

  OdDbObjectId layoutId = firstPaperLayout(drawing)->objectId();
  const OdString shown = addView(drawing, layoutId, L"West");
  {
    // A viewport watching the named view.
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    drawing->addOdDbObject(viewport, paperBlock);
    OdDbDatabase* db = drawing.get();
    OdDbObjectPtr view = db->getOdDbObjectId(OdDbHandle(shown)).openObject(OdDb::kForWrite);
    // The link is recorded on the view: the viewport's id among its persistent reactors is what
    // marks it as shown in a viewport.
    view->addPersistentReactor(viewport->objectId());
  }
  OdSmViewCategoryPtr elevations = set->getViewCategories()->createViewCategory(L"Elevations", L"");
  OdSmViewCategoryPtr unnamed = set->getViewCategories()->createViewCategory(L"", L"");
  // Adds a sheet view to the fixture's sheet. A null category leaves it without one, which must
  // place it in the tree just like a category with an empty name.
  auto addSheetView = [&](const wchar_t* title, const wchar_t* number, OdSmViewCategory* category,
                          const OdString& handle, const QString& file) {
    OdSmSheetViewPtr view = OdSmSheetView::createObject();
    view->initNew(sheet->getSheetViews());
    OdSmDbViewReferencePtr named = OdSmDbViewReference::createObject();
    named->initNew(view);
    named->setAcDbHandle(handle);
    named->setFileName(od(file));
    named->setName(OdString(title));
    view->setNamedView(named);
    view->setTitle(OdString(title));
    view->setNumber(OdString(number));
    if (category)
      view->setCategory(category);
    sheet->getSheetViews()->add(view);
  };
  // Added in the order West, East, Alpha, so that the sorted result differs from the order of
  // adding. The last one names a drawing that does not exist and has to be listed all the same.
  addSheetView(L"West", L"1", elevations, shown, dwg);
  addSheetView(L"East", L"", unnamed, OdString(L"FFFE"), dwg);
  addSheetView(L"Alpha", L"", nullptr, OdString(L"FFFD"), QDir(m_dir.path()).filePath("gone.dxf"));

  const auto [sheets, views] = service.GenerateSheetNavigationTree(CVyString(), CVyString(), drawing);
  ASSERT_NE(sheets, nullptr);
  ASSERT_NE(views, nullptr);
  // The caller owns both trees and a root owns its children, so deleting the two roots frees
  // everything. The raw pointers stay in use below while these are alive.
  const std::unique_ptr<CVyFieldSheetSetTreeItem> keepSheets(sheets), keepViews(views);
  EXPECT_EQ(dump(sheets), "1|Tower||||"
                          "|client=City\n"
                          "  2|Building||||\n"
                          "    2|Floors||||\n"
                          "      3|A-01 - Plan|" +
                            dwg + "|" + qs(layoutName) +
                            "|||Reviewer=Jo\n"
                            "  3|Cover||||\n");
  // West has a named category and a number, so it stands under Elevations as "1 - West" with the
  // viewport mark. Alpha and East hang directly on the root and are sorted together with the
  // category: Alpha, East, Elevations. The view whose drawing is gone keeps its sheet's layout
  // name.
  EXPECT_EQ(dump(views), "1|Tower||||"
                         "|client=City\n"
                         "  5|Alpha|" +
                           QDir(m_dir.path()).filePath("gone.dxf") + "|" + qs(layoutName) +
                           "|Alpha|\n"
                           "  5|East|" +
                           dwg + "|" + qs(layoutName) +
                           "|East|\n"
                           "  4|Elevations||||\n"
                           "    5|1 - West|" +
                           dwg + "|" + qs(layoutName) + "|West|vp\n");
  EXPECT_EQ(sheets->id().toQString(), qs(set->getObjectId()));
  EXPECT_EQ(sheets->child(0)->child(0)->child(0)->id().toQString(), qs(sheet->getObjectId()));

  // By the file, without a drawing: the same sheet tree.
  sheetSet->save();
  const auto byFile =
    service.GenerateSheetNavigationTree(CVyString(qs(sheetSet->getFileName())), CVyString(), nullptr);
  // Taken over before the first assertion that can leave the test, so the trees are freed on that
  // way out too.
  const std::unique_ptr<CVyFieldSheetSetTreeItem> a(byFile.first), b(byFile.second);
  ASSERT_NE(byFile.first, nullptr);
  EXPECT_EQ(byFile.first->childCount(), 2);

  // With neither a file nor a drawing there is nothing to find a sheet set by, and both trees come
  // back null.
  const auto none = service.GenerateSheetNavigationTree(CVyString(), CVyString(), nullptr);
  EXPECT_EQ(none.first, nullptr);
  EXPECT_EQ(none.second, nullptr);
}
} // namespace

namespace
{
// Showing a named view: found by its name in any letter case, copied into the active viewport and
// the window's view; with the layout switch, a view of another layout makes that layout current
// first. Ids that name no named view change nothing.
TEST_F(SheetViewsTest, ANamedViewIsShownInTheActiveViewport)
{
  OdDbDatabasePtr drawing = newDrawing();
  OdDbObjectId modelView;
  {
    OdDbViewTablePtr table = OdDbViewTable::cast(drawing->getViewTableId().openObject(OdDb::kForWrite));
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(OdString(L"North"));
    modelView = table->add(view);
    // Values chosen away from the defaults, so that a view that was not copied cannot pass for one
    // that was.
    view->setTarget(OdGePoint3d(40, 25, 0));
    view->setHeight(12.0);
    view->setWidth(12.0);
  }
  EXPECT_EQ(CVySheetGroupInterfaceImpl::NamedViewByName(drawing, CVyString(L"nORTH")), modelView);
  EXPECT_TRUE(CVySheetGroupInterfaceImpl::NamedViewByName(drawing, CVyString(L"South")).isNull());
  EXPECT_TRUE(CVySheetGroupInterfaceImpl::NamedViewByName(drawing, CVyString()).isNull());

  CVyView window;
  EXPECT_EQ(CSheetgroupsHelper::showNamedView(drawing, &window, OdDbObjectId(), true), -1);
  // A valid id is not enough: the model space block is an object of the drawing but no named view,
  // so the answer is -1, as for a null id, and the window keeps its target.
  EXPECT_EQ(CSheetgroupsHelper::showNamedView(drawing, &window, drawing->getModelSpaceId(), true), -1);
  EXPECT_EQ(window.target(), OdGePoint3d());

  EXPECT_EQ(CSheetgroupsHelper::showNamedView(drawing, &window, modelView, true), 0);
  OdDbObjectPtr active = drawing->activeViewportId().openObject();
  ASSERT_FALSE(active.isNull());
  // The active viewport can be an object of one class or another depending on the space, so it is
  // read through the protocol extension that serves them alike.
  OdAbstractViewPEPtr pe = OdAbstractViewPE::of(active);
  EXPECT_TRUE(pe->target(active).isEqualTo(OdGePoint3d(40, 25, 0)));
  EXPECT_TRUE(window.target().isEqualTo(OdGePoint3d(40, 25, 0)));
  // Compared with the viewport's height and not with the 12 given to the view; what matters is
  // that window and viewport agree.
  EXPECT_NEAR(window.fieldHeight(), pe->fieldHeight(active), 1e-9);

  // A view of a paper layout: that layout becomes current.
  OdDbLayoutPtr layout = firstPaperLayout(drawing, OdDb::kForWrite);
  layout->addViewport(drawing->getModelSpaceId());
  const OdDbObjectId layoutId = layout->objectId();
  // Released before the layout is opened again by the view and by the switch.
  layout = nullptr;
  const OdString paperHandle = addView(drawing, layoutId, L"Sheet");
  const OdDbObjectId paperView = CVySheetGroupInterfaceImpl::NamedViewByName(drawing, CVyString(L"sheet"));
  ASSERT_EQ(paperView.getHandle().ascii(), paperHandle);
  // Without the switch the view is still shown, with answer 0, but the current layout stays. The
  // next call asks for the switch: it answers 1 and the layout is current, and a repeat answers 0
  // again because nothing is left to change.
  EXPECT_EQ(CSheetgroupsHelper::showNamedView(drawing, &window, paperView, false), 0);
  EXPECT_NE(drawing->currentLayoutId(), layoutId);
  EXPECT_EQ(CSheetgroupsHelper::showNamedView(drawing, &window, paperView, true), 1);
  EXPECT_EQ(drawing->currentLayoutId(), layoutId);
  // Already there: no switch.
  EXPECT_EQ(CSheetgroupsHelper::showNamedView(drawing, &window, paperView, true), 0);
}
} // namespace

namespace
{
// Pack-and-go asks the service, which hands the palette's record on with the mode unchanged.
TEST_F(ServiceTest, PackAndGoInfoComesFromThePalette)
{
  CVySheetGroupInterfaceImpl service;
  auto* fake = static_cast<FakePalette*>(CVySheetGroupController::Get()->GetWidget());
  // Its address serves as a record that can only be recognised, not read: the service has to pass
  // the pointer through without looking inside.
  int record = 0;
  fake->packAndGo = reinterpret_cast<CVyPackAndGoSSMInfo*>(&record);
  EXPECT_EQ(service.getSSMInfoForPnG(1), fake->packAndGo);
  EXPECT_EQ(service.getSSMInfoForPnG(7), fake->packAndGo);
  // 7 is there beside 1 to show that the mode goes through as it is, without being checked or
  // mapped on the way.
  EXPECT_EQ(fake->packAndGoModes, (std::vector<int>{1, 7}));
  // The pointer leads to a local of this test, so the palette, which is destroyed only in the
  // tear-down, must not keep it.
  fake->packAndGo = nullptr;
}
} // namespace
