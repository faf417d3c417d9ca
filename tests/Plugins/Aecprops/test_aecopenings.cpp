// Openings, windows and window assemblies: their rows and reports, the refusals the palette
// meets, and the window assembly's grid processor (cell lookup, cell sizes, conversion of
// repeated cells and the fitting of a cell).
#include <QStringList>

#include <gtest/gtest.h>

#include "AECDbGridAssemblyStyle.h"
#include "AECDbOpening.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "Aecprops/Module/CAecpropsModule.h"
#include "Aecprops/Properties/VyOpeningPE.h"
#include "Aecprops/Properties/VyWindowAssemblyPE.h"
#include "Aecprops/Properties/VyWindowPE.h"
#include "Aecprops/Properties/VyWindowAssemblyProcessor.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "RxObjectImpl.h"
#include "support/sdk/dbtestsupport.h"

namespace noru::test
{
namespace
{
// Concrete module that lets the fixture call initApp, registerProperties and uninitApp itself. The
// fixture holds it by value in an OdStaticRxObject, so deleteModule has nothing to free.
class TestModule : public CAecpropsModule
{
public:
  OdString moduleName() const override { return OdString(L"Aecprops"); }
  void* sysData() override { return nullptr; }
  void deleteModule() override {}
};

// Builds what a setter receives when a list entry is picked. The value is left empty, so a row
// that accepts it must be going by the tag.
CVyVariant chosen(int tag) { return CVyVariant(CVyVariantCollectionElement(CVyVariant(), tag)); }
// Carries the number as value and as tag, because the cell number rows do not settle for a
// matching tag: an entry with the text "two" and tag 2 is refused below.
CVyVariant cellNumber(int n) { return CVyVariant(CVyVariantCollectionElement(CVyVariant(n), n)); }

// A repeat division whose cells are given, as the SDK lays them out.
class GivenCells : public AECGeNestedGridDivisionRepeat
{
public:
  // Returned as they stand whatever length is asked for, so the expected edges in the tests follow
  // from these numbers alone.
  std::vector<double> sizes;
  std::vector<double> GetCellSizes(double) const override { return sizes; }
};

// Offsets are edge positions, not cell sizes: {100, 250, 400} gives cells of 100, 150 and 150.
// firstOrigin applies to the first edge alone, where 0 measures from the start and 2 from the end;
// the other edges always get 0.
AECGeNestedGridDivisionManualPtr manualDivision(std::initializer_list<double> offsets, int firstOrigin = 0)
{
  AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::createObject();
  bool first = true;
  for (double offset : offsets) {
    AECGeNestedGridDivisionManualEdgeDefPtr edge = AECGeNestedGridDivisionManualEdgeDef::createObject();
    edge->SetOffset(offset);
    edge->SetOffsetOrigin(first ? firstOrigin : 0);
    first = false;
    division->GetManualEdgeDefinitions().Insert(edge);
  }
  return division;
}

// Gives an empty list for a division that is not manual, so comparing it with expected edges also
// fails when a conversion did not happen. The raw pointer stays valid because the caller's smart
// pointer keeps the division alive.
std::vector<double> offsets(const AECGeNestedGridDivisionPtr& division)
{
  std::vector<double> out;
  const AECGeNestedGridDivisionManual* manual = AECGeNestedGridDivisionManual::cast(division.get()).get();
  for (int i = 0; manual && i < manual->GetManualEdgeDefinitionCount(); ++i)
    out.push_back(manual->GetManualEdgeDefinitionIndex(i)->GetOffset());
  return out;
}

class OpeningsTest : public DbTest
{
protected:
  // The AEC classes must be registered before the module attaches its property extensions to them,
  // and both before a drawing is made.
  void SetUp() override
  {
    aecInit();
    module.initApp();
    module.registerProperties(2);
    m_db = newDrawing();
    // The selected cell is static and outlives a test, so it goes back to cell 1 here; otherwise a
    // test that picks another cell would change what the next one reads.
    CVyWindowAssemblyPE::m_SelectedCellX = 1;
    CVyWindowAssemblyPE::m_SelectedCellZ = 1;
  }
  // Undoes SetUp in reverse. The rows and the drawing go first because they hold objects whose
  // classes and property code disappear with the module and the AEC libraries.
  void TearDown() override
  {
    m_rows.reset();
    m_db.release();
    module.uninitApp();
    aecUninit();
  }
  OdDbObjectId add(const OdDbEntityPtr& entity)
  {
    OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  // Stores the object in the named objects dictionary, which makes it database resident and gives
  // it the id that styles and anchors are referred to by. Reusing a name replaces the entry, so
  // objects needed side by side want different names.
  OdDbObjectId named(const wchar_t* name, const OdDbObjectPtr& object)
  {
    OdDbDictionaryPtr dict = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    return dict->setAt(OdString(name), object);
  }
  OdDbObjectId makeWall()
  {
    AECDbWallPtr wall = AECDbWall::createObject();
    wall->SetBaseline(OdGePoint3d(0, 0, 0), OdGePoint3d(5000, 0, 0));
    wall->SetWidth(300);
    return add(wall);
  }
  // Puts the opening on a new wall of its own, 1200 along it; y is the offset across the wall. The
  // opening must be open for write.
  void anchor(AECDbOpeningBase* opening, double y)
  {
    AECDbAnchorEntToCurvePtr a = opening->AnchorToCurve(makeWall());
    a->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX, 1200);
    a->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, y);
  }
  // Lists the rows afresh on each call, so that a row appearing, vanishing or turning read-only
  // after a change is noticed. The result points into m_rows and must be used before the next call
  // to find, names, choices, number or set, since each of them replaces the list.
  const CVyPropertyDescription* find(OdRxObject* object, const char* name)
  {
    m_rows = CVyPropertyBase::ListProperties(object, false);
    return m_rows ? m_rows->Find(CVyString(QString::fromLatin1(name))) : nullptr;
  }
  QStringList names(OdRxObject* object)
  {
    QStringList out;
    m_rows = CVyPropertyBase::ListProperties(object, false);
    for (int i = 0; m_rows && i < m_rows->GetCount(); ++i)
      out << m_rows->GetAt(i)->GetName().toQString();
    return out;
  }
  // Gives the texts offered by a list row, with integers written in decimal. The variant v has to
  // outlive the loop because the collection is reached through it. When the row is missing or
  // holds no list, current becomes -2, which cannot be mistaken for a position in the list.
  QStringList choices(OdRxObject* object, const char* name, int* current = nullptr)
  {
    QStringList out;
    const CVyPropertyDescription* d = find(object, name);
    const CVyVariant v = d ? d->GetValue(object) : CVyVariant();
    const CVyVariantCollection* list = v.GetCollection();
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const CVyVariant& item = list->GetAt(i)->GetValue();
      out << (item.GetType() == CVyVariant::kInt32 ? QString::number(item.GetInt32())
                                                   : item.GetString().toQString());
    }
    if (current)
      *current = list ? list->GetCurrentIndex() : -2;
    return out;
  }
  // A missing row gives -12345, a value no test expects, so it shows up as a failure instead of
  // passing for 0.
  double number(OdRxObject* object, const char* name)
  {
    const CVyPropertyDescription* d = find(object, name);
    return d ? d->GetValue(object).GetDouble() : -12345.0;
  }
  // Goes through the row's own SetValue, as the palette would, and hands back its verdict; -1
  // stands for a row that is not listed.
  int set(OdRxObject* object, const char* name, const CVyVariant& value)
  {
    const CVyPropertyDescription* d = find(object, name);
    return d ? d->SetValue(object, value) : -1;
  }
  // Keeps just the labels, in printed order, since the tests check which rows are reported and not
  // their values.
  QStringList report(OdRxObject* object)
  {
    CVyPrintInfoContext context;
    CVyPrintObjectInfoPE::Report(object, context);
    QStringList labels;
    for (const CVyPrintInfoContext::Line& l : context.GetLines())
      labels << l.first.toQString();
    return labels;
  }

  // A window assembly 450 wide and 1000 high whose style's main grid is divided manually at
  // 100, 250 and 400, with frame depth 100, mullion depth 60 and a panel 20 thick; every column
  // holds a nested grid of rows ending at 300, 600 and 1000.
  OdDbObjectId makeAssembly(AECGeNestedGridDivisionPtr mainDivision = AECGeNestedGridDivisionPtr(),
                            AECGeNestedGridDivisionPtr rows = AECGeNestedGridDivisionPtr())
  {
    AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::createObject();
    AECGaComponentSetPtr set = style->GetComponentSet();
    AECGeNestedGridEdgeDefPtr frame = AECGeNestedGridEdgeDef::createObject();
    frame->SetWidth(50);
    frame->SetDepth(100);
    set->GetFrameComponents().Insert(frame);
    AECGeNestedGridEdgeDefPtr mullion = AECGeNestedGridEdgeDef::createObject();
    mullion->SetWidth(40);
    mullion->SetDepth(60);
    set->GetMullionComponents().Insert(mullion);
    AECGeNestedGridInfillArchPtr panel = AECGeNestedGridInfillArch::createObject();
    panel->SetPanelThickness(20);
    set->GetInfills().Insert(panel);
    if (mainDivision.isNull())
      mainDivision = manualDivision({100, 250, 400});
    set->GetDivisions().Insert(mainDivision);
    AECGeNestedGridDefPtr grid = style->GetGridDefinition();
    // Grids refer to a division by its index in the component set, so the division is inserted
    // before its index is read.
    grid->SetDivision(OdUInt16(mainDivision->GetIndex()));
    if (rows.isNull())
      rows = manualDivision({300, 600, 1000});
    set->GetDivisions().Insert(rows);
    // The nested grid hangs on the default cell assignment, so columns without an assignment of
    // their own share these rows. A change meant for one column must therefore first give that
    // column its own assignment.
    grid->GetDefaultCellAssignment()->CreateGridDefinition()->SetDivision(OdUInt16(rows->GetIndex()));
    m_style = named(L"Assembly style", style);
    AECDbWindowAssemblyPtr assembly = AECDbWindowAssembly::createObject();
    assembly->SetWidth(450);
    assembly->SetHeight(1000);
    assembly->SetStyle(m_style);
    return add(assembly);
  }
  AECDbWindowAssemblyStylePtr style() { return m_style.safeOpenObject(); }
  // Follows the grid's current division index on every call, because converting a repeated grid
  // points the grid at a different division object and a pointer kept from before would show the
  // old one.
  AECGeNestedGridDivisionPtr mainDivision()
  {
    AECDbWindowAssemblyStylePtr s = style();
    return s->GetComponentSet()->GetDivisionByInternalIndex(s->GetGridDefinition()->GetDivisionIndex());
  }

  OdStaticRxObject<TestModule> module;
  OdDbDatabasePtr m_db;
  OdDbObjectId m_style;
  std::unique_ptr<CVyPropertiesContainerImpl> m_rows;
};

// Walks an opening through its free-standing and its anchored state, because the anchor rows
// change their answers between the two.
TEST_F(OpeningsTest, AnOpeningsShapeSizesAndAnchorRowsWriteWhatTheyMayAndRefuseTheRest)
{
  AECDbOpeningPtr made = AECDbOpening::createObject();
  made->SetWidth(1000);
  made->SetHeight(1200);
  const OdDbObjectId id = add(made);
  OdDbObjectPtr opening = id.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(CVyPropertyBase::GetPropertyPE(opening)->GetClassName(opening).toQString(),
            QStringLiteral("Opening"));
  const QStringList rows = names(opening);
  const int comment = rows.indexOf(QStringLiteral("Comment"));
  // The opening's own rows start right after the generic entity rows, so the index of Comment
  // equals the number of generic ones.
  ASSERT_EQ(comment, int(CVyEntityPE::GenericRows().size())) << rows.join('|').toStdString();
  EXPECT_EQ(rows.mid(comment, 8), (QStringList{"Comment", "Width", "Height", "Sill Height", "Shape",
                                               "Distance X", "Distance Y", "Rise"}));
  const QStringList shapes = choices(opening, "Shape");
  // Thirteen shapes take tags 0 to 12, so 12 is the last one accepted and 13 the first refused; a
  // refused pick must leave shape 12 in place.
  ASSERT_EQ(shapes.size(), 13);
  EXPECT_EQ(shapes.indexOf(QStringLiteral("Hexagon")), 12);
  EXPECT_EQ(set(opening, "Shape", chosen(12)), kVyPropertyTaken);
  EXPECT_EQ(AECDbOpening::cast(opening)->GetShapeType(), 12);
  EXPECT_EQ(set(opening, "Shape", chosen(13)), kVyPropertyRefused);
  EXPECT_EQ(AECDbOpening::cast(opening)->GetShapeType(), 12);
  // Zero, a negative number and text are all refused; the text "7" is not converted to a number.
  for (const char* name : {"Width", "Height", "Rise", "Sill Height"})
    for (const CVyVariant& v : {CVyVariant(0.0), CVyVariant(-5.0), CVyVariant(CVyString(L"7"))})
      EXPECT_EQ(set(opening, name, v), kVyPropertyRefused) << name;
  EXPECT_DOUBLE_EQ(number(opening, "Width"), 1000);
  // Not on a wall: the anchor rows read 0 and take nothing.
  EXPECT_DOUBLE_EQ(number(opening, "Sill Height"), 0);
  for (const char* name : {"Sill Height", "Distance X", "Distance Y"})
    EXPECT_EQ(set(opening, name, CVyVariant(10.0)), kVyPropertyRefused) << name;
  // Rise: editable for the arched shapes only.
  for (int shape : {8, 7}) {
    AECDbOpening::cast(opening)->SetShapeType(shape);
    EXPECT_EQ(find(opening, "Rise")->IsReadOnly(opening), shape == 8) << shape;
  }
  // From here the opening has an anchor, so the same rows that refused a value above now take one.
  // Distance Y may be negative, as the offset can go to either side.
  anchor(AECDbOpening::cast(opening).get(), 0);
  EXPECT_EQ(set(opening, "Sill Height", CVyVariant(900.0)), kVyPropertyTaken);
  EXPECT_EQ(set(opening, "Distance Y", CVyVariant(-20.0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(number(opening, "Distance Y"), -20);
  // The report is narrower than the palette: Shape, Distance X and Distance Y are listed as rows
  // but not printed.
  EXPECT_EQ(report(opening).mid(report(opening).indexOf(QStringLiteral("Width"))),
            (QStringList{"Width", "Height", "Sill Height", "Rise"}));
}

// The window's style rows are written through the window but land in the shared style, so results
// are checked on the style itself and not just on the row.
TEST_F(OpeningsTest, AWindowsStyleRowsChangeTheStyleAndAFrameFollowingTheWallCentresIt)
{
  AECDbWindowStylePtr made = AECDbWindowStyle::createObject();
  made->SetWindowType(15);
  const OdDbObjectId styleId = named(L"Window style", made);
  AECDbWindowPtr window = AECDbWindow::createObject();
  window->SetWidth(1200);
  window->SetHeight(1400);
  window->SetStyle(styleId);
  const OdDbObjectId id = add(window);
  anchor(window.get(), 0.5);
  // Lets go of the window so that it can be opened again by id, the way the palette reaches it.
  window.release();
  OdDbObjectPtr w = id.safeOpenObject(OdDb::kForWrite);
  auto windowStyle = [&] { return AECDbWindowStylePtr(styleId.safeOpenObject()); };
  EXPECT_EQ(choices(w, "Shape").size(), 13);
  const QStringList types = choices(w, "Type");
  // Types are numbered from 1, unlike shapes: tags 1 to 15 are valid and 0 is refused below. Type
  // 15, the last, is the one set on the style at the start.
  ASSERT_EQ(types.size(), 15);
  EXPECT_EQ(types.first(), QStringLiteral("Picture"));
  EXPECT_EQ(types.last(), QStringLiteral("Uneven Double Hung"));
  EXPECT_FALSE(find(w, "Bottom Sash Height")->IsReadOnly(w)); // type 15
  EXPECT_EQ(set(w, "Type", chosen(13)), kVyPropertyTaken);
  EXPECT_TRUE(find(w, "Bottom Sash Height")->IsReadOnly(w));
  EXPECT_EQ(set(w, "Type", chosen(0)), kVyPropertyRefused);
  EXPECT_EQ(set(w, "Shape", chosen(5)), kVyPropertyTaken);
  EXPECT_EQ(windowStyle()->GetWindowShape(), 5);
  EXPECT_FALSE(find(w, "Rise")->IsReadOnly(w));
  EXPECT_EQ(set(w, "Shape", chosen(9)), kVyPropertyTaken);
  EXPECT_TRUE(find(w, "Rise")->IsReadOnly(w));
  EXPECT_EQ(set(w, "Measure To", chosen(2)), kVyPropertyRefused);
  EXPECT_EQ(set(w, "Frame Width", CVyVariant(-1.0)), kVyPropertyRefused);
  EXPECT_EQ(set(w, "Frame Width", CVyVariant(70.0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(windowStyle()->GetFrameWidth(), 70);
  EXPECT_EQ(set(w, "Width", CVyVariant(0.0)), kVyPropertyRefused);
  // Unlike the sizes, the opening percentage accepts a negative number.
  EXPECT_EQ(set(w, "Opening Percent", CVyVariant(-5.0)), kVyPropertyTaken);
  // "Yes" takes the 0.5 across the wall away; "No" leaves the offset alone.
  EXPECT_EQ(set(w, "Adjust To Wall Thickness", chosen(1)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(number(w, "Distance Y"), 0.0);
  EXPECT_TRUE(windowStyle()->GetAutoAdjustToWidthOfWall());
  // Once the frame follows the wall, its thickness is no longer the user's to edit.
  EXPECT_TRUE(find(w, "Frame Thickness")->IsReadOnly(w));
  // An offset this small already counts as centred, so "Yes" leaves it untouched. The check can
  // tell 1e-11 from 0 because EXPECT_DOUBLE_EQ allows a few units in the last place, not a fixed
  // tolerance.
  EXPECT_EQ(set(w, "Distance Y", CVyVariant(1e-11)), kVyPropertyTaken);
  EXPECT_EQ(set(w, "Adjust To Wall Thickness", chosen(1)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(number(w, "Distance Y"), 1e-11);
  EXPECT_EQ(set(w, "Distance Y", CVyVariant(0.5)), kVyPropertyTaken);
  EXPECT_EQ(set(w, "Adjust To Wall Thickness", chosen(0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(number(w, "Distance Y"), 0.5);
  const QStringList labels = report(w);
  EXPECT_TRUE(labels.contains(QStringLiteral("Glass Distance")));
  // The type is 13 by now, which makes this row read-only, yet the report still prints it.
  EXPECT_TRUE(labels.contains(QStringLiteral("Bottom Sash Height")));
}

// Follows one assembly from read-only access through picking cells to resizing them. The steps
// build on each other: the picked cell decides which cell the width and height rows act on.
TEST_F(OpeningsTest, AWindowAssemblyListsItsCellsAndPickingOneLeavesTheDrawingUnchanged)
{
  const OdDbObjectId id = makeAssembly();
  OdDbObjectPtr assembly = id.safeOpenObject(OdDb::kForRead);
  EXPECT_EQ(CVyPropertyBase::GetPropertyPE(assembly)->GetClassName(assembly).toQString(),
            QStringLiteral("Window Assembly"));
  const QStringList rows = names(assembly);
  for (const char* name : {"Frame Width", "Mullion Thickness", "Panel alignment", "X Cell number",
                           "Cell width", "Z Cell number", "Cell height", "Rise"})
    EXPECT_TRUE(rows.contains(QString::fromLatin1(name))) << name;
  int current = -2;
  EXPECT_EQ(choices(assembly, "X Cell number", &current), (QStringList{"1", "2", "3"}));
  // Position 0 in the list is cell 1, the selection made in SetUp; positions count from 0 while
  // cell numbers count from 1.
  EXPECT_EQ(current, 0);
  // The report is the kernel's header alone.
  CVyPrintInfoContext header;
  OdSmartPtr<CVyPrintObjectInfoPE> info = CVyPrintObjectInfoPE::cast(assembly);
  ASSERT_FALSE(info.isNull());
  info->PrintObjectHeader(assembly, header);
  EXPECT_EQ(report(assembly).size(), int(header.GetLines().size()));
  EXPECT_FALSE(report(assembly).contains(QStringLiteral("Comment")));
  // Open for read: nothing is taken.
  EXPECT_EQ(set(assembly, "X Cell number", cellNumber(2)), kVyPropertyRefused);
  EXPECT_EQ(set(assembly, "Cell width", CVyVariant(200.0)), kVyPropertyRefused);
  assembly.release();

  OdDbObjectPtr writable = id.safeOpenObject(OdDb::kForWrite);
  // The main grid has three columns, so 4 is out of range. The next pick has a valid tag, 2, but a
  // text where a number is needed.
  EXPECT_EQ(set(writable, "X Cell number", cellNumber(4)), kVyPropertyRefused);
  EXPECT_EQ(set(writable, "X Cell number", CVyVariant(CVyVariantCollectionElement(CVyVariant(L"two"), 2))),
            kVyPropertyRefused);
  EXPECT_EQ(set(writable, "X Cell number", cellNumber(2)), kVyPropertyTaken);
  // The pick is remembered in the static selection, not in the drawing.
  EXPECT_EQ(CVyWindowAssemblyPE::m_SelectedCellX, 2u);
  // Column 2 runs from 100 to 250. Setting it to 200 moves its far edge to 100 + 200 = 300 while
  // the edge at 400 stays, so column 3 shrinks from 150 to 100.
  EXPECT_DOUBLE_EQ(number(writable, "Cell width"), 150);
  EXPECT_EQ(set(writable, "Cell width", CVyVariant(CVyString(L"x"))), kVyPropertyRefused);
  EXPECT_EQ(set(writable, "Cell width", CVyVariant(200.0)), kVyPropertyTaken);
  EXPECT_EQ(offsets(mainDivision()), (std::vector<double>{100, 300, 400}));
  // Row 3 of column 2 is bound by the assembly's height, and only column 2 gets its own rows.
  EXPECT_EQ(set(writable, "Z Cell number", cellNumber(3)), kVyPropertyTaken);
  // The value is taken but limited: row 3 starts at 600 and the assembly is 1000 high, which
  // leaves 400.
  EXPECT_EQ(set(writable, "Cell height", CVyVariant(5000.0)), kVyPropertyTaken);
  EXPECT_DOUBLE_EQ(number(writable, "Cell height"), 400);
  EXPECT_EQ(set(writable, "Cell height", CVyVariant(100.0)), kVyPropertyTaken);
  writable.release();
  VyWindowAssemblyProcessor processor(AECDbWindowAssemblyPtr(id.safeOpenObject()));
  // Column 1 still uses the shared rows, where row 3 measures 1000 - 600 = 400, while column 2 has
  // its own copy with the new height of 100.
  EXPECT_DOUBLE_EQ(processor.getNestedGridCellWidth(1, 3), 400);
  EXPECT_DOUBLE_EQ(processor.getNestedGridCellWidth(2, 3), 100);
  // Two height changes to the same column leave a single assignment: the second reuses the
  // column's own one.
  EXPECT_EQ(style()->GetGridDefinition()->GetCellAssignmentCount(), 1);
}

// Tags 1 and 2 push the infill and the mullions to opposite sides by equal amounts, and 0 centres
// both. The mullion offset of 20 equals (100 - 60) / 2 for the frame and mullion depths set in
// makeAssembly.
TEST_F(OpeningsTest, ThePanelAlignmentPlacesTheInfillAndMullionsAndOnlyOfferedTagsAreTaken)
{
  OdDbObjectPtr assembly = makeAssembly().safeOpenObject(OdDb::kForWrite);
  auto offsetsNow = [&] {
    AECDbWindowAssemblyStylePtr s = style();
    return std::make_pair(s->GetComponentSet()->GetInfillComponentByInternalIndex(0)->GetOffset(),
                          s->GetComponentSet()->GetMullionComponentByInternalIndex(0)->GetYOffset());
  };
  struct Case
  {
    int tag;
    double infill, mullion;
  } cases[] = {{1, 30, 20}, {2, -30, -20}, {0, 0, 0}};
  // Tag 0 comes last so that its zeros follow non-zero offsets and prove that the row really
  // resets them.
  for (const Case& c : cases) {
    EXPECT_EQ(set(assembly, "Panel alignment", chosen(c.tag)), kVyPropertyTaken) << c.tag;
    EXPECT_DOUBLE_EQ(offsetsNow().first, c.infill) << c.tag;
    EXPECT_DOUBLE_EQ(offsetsNow().second, c.mullion) << c.tag;
  }
  EXPECT_EQ(set(assembly, "Panel alignment", chosen(5)), kVyPropertyRefused);
  EXPECT_EQ(set(assembly, "Shape", chosen(13)), kVyPropertyRefused);
  EXPECT_EQ(set(assembly, "Width", CVyVariant(0.0)), kVyPropertyRefused);
  // A thickness of 0 is allowed, whereas the assembly's width must be above 0.
  for (const char* name : {"Frame Thickness", "Mullion Thickness", "Panel Thickness"})
    EXPECT_EQ(set(assembly, name, CVyVariant(0.0)), kVyPropertyTaken) << name;
  EXPECT_EQ(set(assembly, "Sill Height", CVyVariant(900.0)), kVyPropertyRefused); // not anchored
}

// Cell numbers count from 1, and each manual edge is the far end of its cell.
TEST_F(OpeningsTest, CellsUnderAPositionAndCellWidthsFollowTheEdges)
{
  const OdDbObjectId id = makeAssembly();
  VyWindowAssemblyProcessor processor(AECDbWindowAssemblyPtr(id.safeOpenObject()));
  const AECGeNestedGridDefPtr grid = style()->GetGridDefinition();
  struct
  {
    double position;
    OdUInt32 cell;
  } at[] = {{50, 1}, {100, 2}, {399, 3}, {1000, 3}};
  // A position exactly on an edge belongs to the next cell, so 100 gives cell 2. One beyond the
  // grid, such as 1000, gives the last cell and not an error.
  for (const auto& c : at)
    EXPECT_EQ(processor.getCellIndex(grid, c.position, 400), c.cell) << c.position;
  double width = 0;
  EXPECT_TRUE(processor.getManualGridCellWidth(grid, 1, width));
  EXPECT_DOUBLE_EQ(width, 100);
  EXPECT_FALSE(processor.getManualGridCellWidth(grid, 0, width));
  EXPECT_FALSE(processor.getManualGridCellWidth(grid, 4, width));
  struct
  {
    OdUInt32 cell;
    double width;
    std::vector<double> edges;
  } sizes[] = {{2, 200, {100, 300, 400}}, {2, 500, {100, 400, 400}}, {2, -5, {100, 100, 400}},
               {3, 300, {100, 250, 450}}, {0, 50, {100, 250, 400}},  {4, 50, {100, 250, 400}}};
  // Only the cell's far edge moves, and it stays between its neighbours. For cell 2, 100 + 500 =
  // 600 stops at the next edge, 400, and a width of -5 counts as 0, leaving the edge at 100. For
  // the last cell, 250 + 300 = 550 stops at the assembly's width, 450. Cells 0 and 4 do not exist
  // and change nothing.
  for (const auto& c : sizes) {
    AECGeNestedGridDivisionManualPtr division = AECGeNestedGridDivisionManual::cast(mainDivision().get());
    // The processor writes to the style itself, so the edges are put back before each case.
    for (int i = 0; i < 3; ++i)
      division->GetManualEdgeDefinitionIndex(i)->SetOffset(
        std::vector<double>{100, 250, 400}[std::size_t(i)]);
    processor.setMainGridCellWidth(c.cell, c.width);
    EXPECT_EQ(offsets(mainDivision()), c.edges) << c.cell << " " << c.width;
  }
}

TEST_F(OpeningsTest, ACellMeasuredFromTheEndAndAnEmptyDivisionFindTheRightCell)
{
  const OdDbObjectId id = makeAssembly(manualDivision({100, 250, 400}, 2));
  VyWindowAssemblyProcessor processor(AECDbWindowAssemblyPtr(id.safeOpenObject()));
  // The first edge lies 100 from the end, at 400 - 100 = 300, and cell 1 runs from there to the
  // end, so 350 is in cell 1. Measured from the start, the same position would fall in cell 3.
  EXPECT_EQ(processor.getCellIndex(style()->GetGridDefinition(), 350, 400), 1u);
  const OdDbObjectId empty = makeAssembly(manualDivision({}));
  VyWindowAssemblyProcessor none(AECDbWindowAssemblyPtr(empty.safeOpenObject()));
  // With no edges there is no cell, which is reported as 0, outside the numbering from 1. For the
  // same reason no assignment can be made and the result is null.
  EXPECT_EQ(none.getCellIndex(style()->GetGridDefinition(), 10, 400), 0u);
  EXPECT_TRUE(none.newCellAssignmentByIndex(style()->GetGridDefinition(), 1).isNull());
}

// Converting turns cell sizes into running totals. From the start, 30, 40 and 50 give 30, 70 and
// 120; from the end the sizes are added in reverse order and give 50, 90 and 120.
TEST_F(OpeningsTest, RepeatedCellsBecomeManualEdgesFromTheStartOrTheEnd)
{
  for (bool fromStart : {true, false}) {
    OdSmartPtr<GivenCells> repeat = OdRxObjectImpl<GivenCells>::createObject();
    repeat->sizes = {30, 40, 50};
    repeat->SetName(L"Bays");
    repeat->SetAdjustEndCells(fromStart);
    const OdDbObjectId id = makeAssembly(repeat);
    OdDbObjectPtr assembly = id.safeOpenObject(OdDb::kForWrite);
    // Repeated: no cell list, the repeated size instead.
    EXPECT_FALSE(names(assembly).contains(QStringLiteral("X Cell number")));
    VyWindowAssemblyProcessor processor{AECDbWindowAssemblyPtr(AECDbWindowAssembly::cast(assembly))};
    processor.convertMainGridToManual();
    const AECGeNestedGridDivisionPtr division = mainDivision();
    ASSERT_FALSE(AECGeNestedGridDivisionManual::cast(division.get()).isNull());
    EXPECT_EQ(offsets(division),
              fromStart ? (std::vector<double>{30, 70, 120}) : (std::vector<double>{50, 90, 120}));
    EXPECT_EQ(
      AECGeNestedGridDivisionManual::cast(division.get())->GetManualEdgeDefinitionIndex(0)->GetOffsetOrigin(),
      fromStart ? 0 : 2);
    EXPECT_EQ(division->GetName(), OdString(L"Bays"));
    // Conversion adds a manual division and leaves the repeated one in the set at its old index,
    // so another grid that refers to it is not affected.
    EXPECT_EQ(style()->GetComponentSet()->GetDivisionByInternalIndex(repeat->GetIndex()).get(), repeat.get());
  }
}

// Cell 4 lies between 220 and 300 and is to span 150 to 350. The edge at 180 moves to 150, the one
// at 300 to 350, and 220, now inside the cell, is removed.
TEST_F(OpeningsTest, FittingACellMovesTheNearestEdgesRemovesTheOthersAndRenumbersTheCellsAfter)
{
  const OdDbObjectId id = makeAssembly(manualDivision({100, 180, 220, 300, 400}));
  OdDbObjectPtr opened = id.safeOpenObject(OdDb::kForWrite);
  VyWindowAssemblyProcessor processor{AECDbWindowAssemblyPtr(AECDbWindowAssembly::cast(opened))};
  const AECGeNestedGridDefPtr grid = style()->GetGridDefinition();
  AECGeNgCellAssignmentPtr fifth = processor.newCellAssignmentByIndex(grid, 5);
  ASSERT_FALSE(fifth.isNull());
  EXPECT_EQ(fifth->GetName(), OdString(L"SmCellAssignment_5"));
  // Asking again for the same cell gives back the existing assignment instead of adding a second
  // one.
  EXPECT_EQ(processor.newCellAssignmentByIndex(grid, 5).get(), fifth.get());
  OdUInt32 cell = 4;
  processor.adjustCell(grid, 400, cell, 350, 150);
  EXPECT_EQ(offsets(mainDivision()), (std::vector<double>{100, 150, 350, 400}));
  // One edge before the cell is gone, so the caller's number is updated from 4 to 3 through the
  // reference.
  EXPECT_EQ(cell, 3u);
  // Assignments store cell indices from 0, so this 3 means cell 4: the former cell 5 moved down by
  // one, and its assignment must move along or it would apply to another cell.
  EXPECT_EQ(AECIndexSpecifierExplicit::cast(fifth->GetIndexSpecifier().get())->GetIndexByIndex(0), 3);
}
TEST_F(OpeningsTest, RepeatedCellsAreFoundFromTheStartOffsetAndTheFirstNamingAssignmentWins)
{
  OdSmartPtr<GivenCells> repeat = OdRxObjectImpl<GivenCells>::createObject();
  repeat->sizes = {30, 40};
  repeat->SetOffsets(10, 0);
  const OdDbObjectId id = makeAssembly(repeat);
  VyWindowAssemblyProcessor processor(AECDbWindowAssemblyPtr(id.safeOpenObject()));
  const AECGeNestedGridDefPtr grid = style()->GetGridDefinition();
  // The cells begin at the start offset of 10, so cell 1 ends at 10 + 30 = 40 and 40 itself is in
  // cell 2. Positions before the offset or past the last cell go to the nearest cell.
  for (const auto& c : {std::make_pair(5.0, 1u), {39.9, 1u}, {40.0, 2u}, {500.0, 2u}})
    EXPECT_EQ(processor.getCellIndex(grid, c.first, 450), c.second) << c.first;
  // Two assignments name cell 4; one names nothing.
  AECGeNgCellAssignmentPtr bare = AECGeNgCellAssignment::createObject();
  // It has no index specifier, so the lookup has to step over it to reach the two that follow.
  grid->GetCellAssignments().Insert(bare);
  AECGeNgCellAssignmentPtr first = AECGeNgCellAssignment::createObject(),
                           second = AECGeNgCellAssignment::createObject();
  for (const AECGeNgCellAssignmentPtr& a : {first, second}) {
    AECIndexSpecifierPtr entries = a->CreateIndexSpecifier(AECIndexSpecifier::kExplicit);
    // Index 3 counts from 0 and names cell 4.
    AECIndexSpecifierExplicit::cast(entries.get())->SetIndexByIndex(0, 3);
    grid->GetCellAssignments().Insert(a);
  }
  OdUInt32 mapped = 0;
  EXPECT_EQ(processor.getCellAssignmentByIndex(grid, 4, mapped).get(), first.get());
  // A cell no assignment names falls back to the default one, and so does 0, which is not a cell
  // number.
  EXPECT_EQ(processor.getCellAssignmentByIndex(grid, 2, mapped).get(),
            grid->GetDefaultCellAssignment().get());
  EXPECT_EQ(processor.getCellAssignmentByIndex(grid, 0, mapped).get(),
            grid->GetDefaultCellAssignment().get());
}

// The mapped number comes back through the last argument. Cell 2 ends at the edge measured from
// the end and maps to 5, the last of the five cells; cell 3 has an ordinary edge and keeps its own
// number.
TEST_F(OpeningsTest, ACellWhoseEdgeIsMeasuredFromTheEndCountsFromTheOtherEnd)
{
  AECGeNestedGridDivisionManualPtr division = manualDivision({50, 100, 150, 200, 250});
  division->GetManualEdgeDefinitionIndex(1)->SetOffsetOrigin(AECGeNestedGridDivisionManualEdgeDef::kFromEnd);
  const OdDbObjectId id = makeAssembly(division);
  VyWindowAssemblyProcessor processor(AECDbWindowAssemblyPtr(id.safeOpenObject()));
  OdUInt32 mapped = 0;
  processor.getCellAssignmentByIndex(style()->GetGridDefinition(), 2, mapped);
  EXPECT_EQ(mapped, 5u);
  processor.getCellAssignmentByIndex(style()->GetGridDefinition(), 3, mapped);
  EXPECT_EQ(mapped, 3u);
}

// Runs once for each side the offset can be measured from. The expected shift is (150 - 100) / 2 =
// 25, half of what the assembly's depth exceeds the frame thickness by, with its sign reversed for
// origin 2.
TEST_F(OpeningsTest, ANewFrameThicknessCentresAnAnchoredAssemblyAcrossItsDepth)
{
  for (int to : {0, 2}) {
    const OdDbObjectId id = makeAssembly();
    OdDbObjectPtr opened = id.safeOpenObject(OdDb::kForWrite);
    AECDbWindowAssembly* assembly = AECDbWindowAssembly::cast(opened).get();
    assembly->SetWidth(1500); // 150 deep in plan
    AECDbAnchorEntToCurvePtr made = AECDbAnchorEntToCurve::createObject();
    made->SetCurve(makeWall());
    made->SetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY, 0, to);
    // Both passes share one drawing, so each anchor gets its own name and the second does not
    // replace the first.
    const OdDbObjectId anchorId = named(to == 2 ? L"Anchor far" : L"Anchor near", made);
    made.release();
    assembly->SetAnchor(anchorId);
    EXPECT_EQ(set(opened, "Frame Thickness", CVyVariant(100.0)), kVyPropertyTaken);
    AECDbAnchorEntToCurvePtr read = anchorId.safeOpenObject();
    EXPECT_DOUBLE_EQ(read->GetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveY), to == 2 ? -25 : 25) << to;
  }
}
// Fits one cell in a grid where columns and rows both repeat, which needs every step at once:
// converting the main grid, moving its edges and separating the column's rows from the shared
// ones.
TEST_F(OpeningsTest, FittingACellOfRepeatedGridsMakesBothManualAndGivesTheColumnItsOwnRows)
{
  OdSmartPtr<GivenCells> columns = OdRxObjectImpl<GivenCells>::createObject();
  columns->sizes = {150, 150, 150};
  AECGeNestedGridDivisionRepeatPtr rows = AECGeNestedGridDivisionRepeat::createObject();
  rows->SetCellDimension(250);
  const OdDbObjectId id = makeAssembly(columns, rows);
  OdDbObjectPtr opened = id.safeOpenObject(OdDb::kForWrite);
  VyWindowAssemblyProcessor processor{AECDbWindowAssemblyPtr(AECDbWindowAssembly::cast(opened))};
  OdUInt32 column = 2, row = 2;
  // The point is the centre of the cell, with x along the width and z up the height. For the
  // column, 225 - 50 = 175 and 225 + 50 = 275 replace the edges at 150 and 300. For the rows, the
  // lower edge is 500 - 100 = 400. Column and row are passed as variables because fitting may
  // renumber them.
  processor.setCellDimensions(column, row, OdGePoint3d(225, 0, 500), 100, 200);
  EXPECT_EQ(offsets(mainDivision()), (std::vector<double>{175, 275, 450}));
  EXPECT_EQ(column, 2u);
  const AECGeNestedGridDefPtr grid = style()->GetGridDefinition();
  ASSERT_EQ(grid->GetCellAssignmentCount(), 1);
  AECGeNgCellAssignmentPtr own = grid->GetCellAssignmentByIndex(0);
  EXPECT_EQ(own->GetName(), OdString(L"SmCellAssignment_2"));
  AECGeNestedGridDivisionPtr ownRows =
    style()->GetComponentSet()->GetDivisionByInternalIndex(own->GetGridDefinition()->GetDivisionIndex());
  ASSERT_FALSE(AECGeNestedGridDivisionManual::cast(ownRows.get()).isNull());
  EXPECT_EQ(ownRows->GetName(), OdString(L"SmDivision_2"));
  // Being the first edge, 400 also shows that no edge is left below the fitted cell, although the
  // repeated rows had one at 250.
  EXPECT_EQ(offsets(ownRows).front(), 400);
  // The other columns keep the repeated rows.
  const AECGeNestedGridDivisionPtr shared = style()->GetComponentSet()->GetDivisionByInternalIndex(
    grid->GetDefaultCellAssignment()->GetGridDefinition()->GetDivisionIndex());
  // Compares the objects themselves: the default assignment must still use the very division
  // passed in, not a converted copy.
  EXPECT_EQ(shared.get(), rows.get());
}
} // namespace
} // namespace noru::test
