// The UI manager's context menus, double-click actions, menu command strings and input check,
// on a drawing of the SDK with the kernel's array, constraint and customizable-block services
// standing in for the modules that publish them.
#include <QApplication>
#include <QMenu>
#include <QDomDocument>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDimension.h"
#include "DbLine.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "cassocpatternutils.h"
#include "cvycustblockutils.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuiruntimemenu.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "cvycommandtoken.h"
#include "documents/cvycommandshistoryimpl.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydocumentimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/fakesystemservices.h"

using namespace noru::test::documents;

namespace
{
// Drives one CVyUIImpl, filled from the group XML below, through its public calls and reads back
// result codes, entry names, built menus and the strings it sent. The fixture loads the group,
// places its first two menus in a workspace and makes that current, so command strings reach them
// as P1 and P2 while the third menu stays free for insertion. During a test MenuHub is the system
// services object, handing out the manager and the main window. The stub services each recognise
// one object id, set before class names are asked for. Contexts, frames and documents made inside
// a test are unhooked before it ends, because the fixture outlives them.
const char* const kGroup = R"(<ui><group name="MAIN" id="{g}">
<menus>
  <menu UID="m-file" name="&amp;File"><aliases><alias Alias="FILEMENU"/></aliases>
    <menu UID="e-new" name="New" definition_ref="ID_NEW"/>
    <menu UID="e-open" name="Open" definition_ref="ID_OPEN"/>
    <menu UID="e-save" name="!.Save" definition_ref="ID_SAVE"/>
  </menu>
  <menu UID="m-draw" name="&amp;Draw"><menu UID="e-line" name="Line" definition_ref="ID_LINE"/></menu>
  <menu UID="m-extra" name="Extra"><aliases><alias Alias="EXTRA"/></aliases>
    <menu UID="e-x" name="X" definition_ref="ID_LINE"/></menu>
</menus>
<context_menus>
  <menu UID="c-default" name="Default" type="2"><menu UID="c-d1" name="Line" definition_ref="ID_LINE" type="2"/></menu>
</context_menus>
<double_click_actions>
  <action uid="d-cloud" name="Cloud" class="CLOUD" definition_ref="ID_CLOUD"/>
  <action uid="d-insert" name="Insert" class="INSERT" definition_ref="ID_INSERT"/>
</double_click_actions>
<definitions>
  <definition id="ID_NEW" name="New" command="^C^C_NEW"/>
  <definition id="ID_OPEN" name="Open" command="^C^C_OPEN"/>
  <definition id="ID_SAVE" name="Save" command="^C^C_QSAVE"/>
  <definition id="ID_LINE" name="Line" command="^C^C_LINE"/>
  <definition id="ID_CLOUD" name="Cloud" command="^C^C_REVCLOUD"/>
  <definition id="ID_INSERT" name="Insert" command="^C^C_INSERT"/>
</definitions>
</group></ui>)";

// Hands the manager under test to code that asks the system services for it. The frame starts
// null, which the manager sees as having no main window.
class MenuHub : public DrawingTestHub
{
public:
  CVyUI* ui = nullptr;
  CVyMainFrame* frame = nullptr;
  // Strings the manager wanted executed, in order of sending; a test that expects no command
  // checks that this is empty.
  QStringList sent;
  CVyUI* GetVyUI() override { return ui; }
  CVyMainFrame* GetMainFrame() override { return frame; }
  // Records the text and returns an empty result buffer, so no command runs and the drawing under
  // test is not changed by one.
  OdResBufPtr SendStringToExecute(const CVyString& text, const CVyExpressionParserData*) override
  {
    sent << text.toQString();
    return OdResBufPtr();
  }
};

// The services the modules would publish, answering for the objects the test names.
class Patterns : public CAssocpatternUtils
{
public:
  // A default id is null, so until a test sets this no real object counts as an array. One id
  // answers both array questions, and the polar question gets false.
  OdDbObjectId rectangular;
  bool IsAssocArrayBlock(const OdDbObjectId& id) override { return id == rectangular; }
  bool IsRectangularAssocArrayBlock(const OdDbObjectId& id) override { return id == rectangular; }
  bool IsPolarAssocArrayBlock(const OdDbObjectId&) override { return false; }
};
// Reports one chosen dimension as constrained and none as derived. Unlike a fixture member it is
// created inside a test, which must register it and clear it again.
class Constraints : public CVyConstraintUtils
{
public:
  OdDbObjectId constrained;
  bool IsConstraintDimension(const OdDbObjectId& id) override { return id == constrained; }
  bool IsDerivedConstraintDimension(const OdDbObjectId&) override { return false; }
};
class CustomBlocks : public CVyCustBlockUtils
{
public:
  // Compared with the id the manager passes in, which in the class name test is the block
  // definition and not the reference inserted from it.
  OdDbObjectId custom;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument*, const CVyString&) override { return false; }
  bool IsCustomBlock(const OdDbObjectId& id, bool) override { return id == custom; }
};

// Every test gets its own manager, group, workspace and drawing, so marks and menus changed by
// command strings don't leak into the next test.
class ContextMenusTest : public DrawingTest
{
protected:
  // The order matters: the services must be in place before the group is loaded, the group's menus
  // must exist before the workspace takes them, and the workspace must be added before it is made
  // current.
  void SetUp() override
  {
    DrawingTest::SetUp();
    menuHub.host = host.get();
    menuHub.ui = &ui;
    SetVySystemServices(&menuHub);
    // The path is only a label here: the content is parsed from kGroup below and nothing is read
    // from that location.
    group = ui.CreateGroup(CVyString(L"MAIN"), CVyString(L"/nowhere/main.xml"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArray(kGroup)));
    ASSERT_TRUE(group->LoadXML(document.documentElement(), false));
    ASSERT_TRUE(ui.AddGroup(group));
    workspace = ui.CreateWorkspace(CVyString(L"Test"), CVyString());
    // Items 0 and 1 are File and Draw, giving P1 and P2. Item 2, Extra, is left out on purpose:
    // the insertion test needs a menu that the group knows and the workspace lacks.
    workspace->GetMenus()->Add(group->GetMenusImpl()->GetItemImpl(0));
    workspace->GetMenus()->Add(group->GetMenusImpl()->GetItemImpl(1));
    ASSERT_TRUE(ui.AddWorkspace(workspace));
    ui.SetCurrentWorkspace(workspace);
    drawing = newDrawing();
  }
  // Puts the base fixture's hub back first, since menuHub is a member that is destroyed with this
  // fixture and the global pointer must not be left on it while the base class cleans up.
  void TearDown() override
  {
    SetVySystemServices(&hub);
    DrawingTest::TearDown();
  }
  CVyString entryName(int menu, int entry)
  {
    auto* item = dynamic_cast<CVyUIMenuItemImpl*>(workspace->GetMenus()->GetItem(menu));
    CVyUIMenuItemImpl* child = item ? item->GetChildrenImpl()->GetItemImpl(entry) : nullptr;
    return child ? child->GetName() : CVyString(L"<none>");
  }
  // Extended data can only be attached under an application name registered in the drawing, so
  // this has to run before mark(). The id returned is null and the callers drop it.
  OdDbObjectId registerApps()
  {
    OdDbRegAppTablePtr apps = drawing->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    for (const OdChar* name : {L"PE_CLOUD", L"AcDbDynamicBlockGUID"}) {
      OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
      app->setName(name);
      apps->add(app);
    }
    return OdDbObjectId();
  }
  // Builds the shortest useful extended data chain: group code 1001 carries the application name
  // and 1000 one string under it. The object must be open for write.
  static void mark(OdDbObject* object, const OdChar* application)
  {
    OdResBufPtr xd = OdResBuf::newRb(1001);
    xd->setString(application);
    OdResBufPtr value = OdResBuf::newRb(1000);
    value->setString(L"x");
    xd->setNext(value);
    object->setXData(xd);
  }
  // The record is named and added to the block table before it is marked, so the extended data
  // goes on an object that already belongs to the drawing with the registered names.
  OdDbObjectId newBlock(const OdChar* name, const OdChar* application = nullptr)
  {
    OdDbBlockTablePtr blocks = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    const OdDbObjectId id = blocks->add(block);
    if (application)
      mark(block.get(), application);
    return id;
  }
  // Places a reference to the block in model space, optionally with one attribute and an
  // application mark. The mark goes on the reference itself, so two references to one block can
  // differ, as the double-click test needs.
  OdDbObjectId insert(const OdDbObjectId& block, bool attributed, const OdChar* application = nullptr)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block);
    // Appended first, so that the attribute and the extended data are added to an object already
    // in the database.
    const OdDbObjectId id = space->appendOdDbEntity(reference);
    if (attributed) {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setTag(L"TAG");
      reference->appendAttribute(attribute);
    }
    if (application)
      mark(reference.get(), application);
    return id;
  }
  // Opens the object to ask for its class, so the id must name an object that can be opened.
  static OdRxClass* classOf(const OdDbObjectId& id) { return id.openObject()->isA(); }
  // Asks for the class name of a selection holding just this object. The call is static; what
  // varies the answer is the object's data and the services currently available.
  static CVyString className(const OdDbObjectId& id)
  {
    OdArray<OdDbObjectId> ids;
    ids.push_back(id);
    return CVyUIImpl::EditModeClassName(ids, classOf(id));
  }

  MenuHub menuHub;
  CVyUIImpl ui;
  CVyUIGroupImpl* group = nullptr;
  CVyUIWorkspaceImpl* workspace = nullptr;
  CVyDatabaseImplPtr drawing;
};
} // namespace

TEST_F(ContextMenusTest, MenuCommandStringsQueryAndChangeTheMarksOfEntries)
{
  // One command string with the code and output it must give, and the entry to read afterwards.
  // The menu and entry fields count from 0.
  struct Case
  {
    const wchar_t* command;
    int result;
    const wchar_t* output;
    int menu, entry;
    const wchar_t* name;
  };
  // The rows run in order on the same menus, so each builds on those before it. Open goes from
  // "Open" to "~Open" to "~~Open", and the empty assignment then takes off a single mark, leaving
  // "~Open". A query with "?" returns the mark, and "#?" puts the address in front of it. The
  // lower-case "g" row changes nothing, whereas after a capital G blanks and letter case in the
  // rest are ignored.
  const Case cases[] = {
    {L"", 5100, L"", 0, 1, L"Open"},
    {L"gMAIN.ID_OPEN=~", 5000, L"", 0, 1, L"Open"},
    {L"P1.2=~", 5000, L"", 0, 1, L"~Open"},
    {L"P1.2=~", 5000, L"", 0, 1, L"~~Open"},
    {L"P1.2=", 5000, L"", 0, 1, L"~Open"},
    {L"P1.2=?", 5100, L"~", 0, 1, L"~Open"},
    {L"P1.3=?", 5100, L"!.", 0, 2, L"!.Save"},
    {L"P1.3=#?", 5100, L"P1.3=!.", 0, 2, L"!.Save"},
    {L"GMAIN.ID_NEW=!.", 5000, L"", 0, 0, L"!.New"},
    {L"G MAIN . id_new =", 5000, L"", 0, 0, L"New"},
    // Positions that name nothing change nothing.
    {L"P9.1=~", 5000, L"", 0, 0, L"New"},
    {L"P1.9=~", 5000, L"", 0, 0, L"New"},
    {L"Pabc.1=~", 5000, L"", 0, 0, L"New"},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so text left by an earlier query can't be mistaken for output of this
    // one.
    CVyString output;
    EXPECT_EQ(ui.Menucmd(CVyString(c.command), output), c.result) << QString::fromWCharArray(c.command).toStdString();
    EXPECT_EQ(output.toQString(), QString::fromWCharArray(c.output)) << QString::fromWCharArray(c.command).toStdString();
    EXPECT_EQ(entryName(c.menu, c.entry).toQString(), QString::fromWCharArray(c.name))
      << QString::fromWCharArray(c.command).toStdString();
  }
}

TEST_F(ContextMenusTest, InsertAndRemoveFormsChangeTheWorkspaceMenusOnce)
{
  CVyString output;
  // Refused: no menu number below 1, none that is no number.
  for (const wchar_t* refused : {L"P-1=+MAIN.EXTRA", L"Pabc=+MAIN.EXTRA", L"P=+MAIN.EXTRA"}) {
    // A refused position still returns 5000, the same code as a successful insertion, so only the
    // menu count shows that nothing happened.
    EXPECT_EQ(ui.Menucmd(CVyString(refused), output), 5000);
    EXPECT_EQ(workspace->GetMenus()->GetCount(), 2) << QString::fromWCharArray(refused).toStdString();
  }
  // With two menus present, position 3 is just past the end, so Extra is appended at index 2. It
  // is found by its alias, while the check below uses its UID.
  EXPECT_EQ(ui.Menucmd(CVyString(L"P3=+MAIN.EXTRA"), output), 5000);
  ASSERT_EQ(workspace->GetMenus()->GetCount(), 3);
  EXPECT_EQ(workspace->GetMenus()->GetItem(2)->GetUID(), CVyString(L"m-extra"));
  EXPECT_EQ(ui.Menucmd(CVyString(L"P3=+MAIN.EXTRA"), output), 5000);
  EXPECT_EQ(workspace->GetMenus()->GetCount(), 3) << "no second copy";
  // Inserted at the front, after it went.
  EXPECT_EQ(ui.Menucmd(CVyString(L"P3=-"), output), 5000);
  ASSERT_EQ(workspace->GetMenus()->GetCount(), 2);
  // The alias is declared as EXTRA, so this also shows that its case is ignored. Extra had to be
  // removed first, because a menu already present isn't inserted again.
  EXPECT_EQ(ui.Menucmd(CVyString(L"P1=+MAIN.extra"), output), 5000);
  ASSERT_EQ(workspace->GetMenus()->GetCount(), 3);
  EXPECT_EQ(workspace->GetMenus()->GetItem(0)->GetUID(), CVyString(L"m-extra"));
  EXPECT_EQ(ui.Menucmd(CVyString(L"P1=-"), output), 5000);
  EXPECT_EQ(workspace->GetMenus()->GetItem(0)->GetUID(), CVyString(L"m-file"));
  // Other first letters, lower case included, do nothing.
  EXPECT_EQ(ui.Menucmd(CVyString(L"p3=-"), output), 5000);
  EXPECT_EQ(ui.Menucmd(CVyString(L"X"), output), 5000);
  EXPECT_EQ(workspace->GetMenus()->GetCount(), 2);
}

TEST_F(ContextMenusTest, ImageMenuAndExpressionForms)
{
  CVyString output;
  // No image menu selected: "*" sends nothing; a missing one is no selection.
  EXPECT_EQ(ui.Menucmd(CVyString(L"I=*"), output), 5000);
  EXPECT_EQ(ui.Menucmd(CVyString(L"I=MAIN.missing"), output), 5000);
  EXPECT_EQ(ui.Menucmd(CVyString(L"I=*"), output), 5000);
  EXPECT_TRUE(menuHub.sent.isEmpty()) << menuHub.sent.join('|').toStdString();
  // The letter alone, with no "=" and nothing after it, must still end with a normal code.
  EXPECT_EQ(ui.Menucmd(CVyString(L"I"), output), 5000);

  // The expression is evaluated and its value returned as text: 1 + 2 gives "3" with code 5100.
  // Text that is no expression gives 5000.
  EXPECT_EQ(ui.Menucmd(CVyString(L"M=$(+,1,2)"), output), 5100);
  EXPECT_EQ(output.toQString(), QStringLiteral("3"));
  EXPECT_EQ(ui.Menucmd(CVyString(L"M=no expression"), output), 5000);
}

TEST_F(ContextMenusTest, ARightClickWithShortcutMenuZeroShowsNothing)
{
  // Lives only inside this test, so menuHub.frame has to be cleared again before the end.
  noru::test::FakeMainFrame frame;
  menuHub.frame = &frame;
  openDocument(drawing.get());
  host->setSHORTCUTMENU(0);
  EXPECT_FALSE(ui.DisplayContextMenu());
  EXPECT_EQ(ui.GetShownContextMenuCount(), 0);
  // The default menu of the group with the default mode on; six showings keep five menus.
  host->setSHORTCUTMENU(11);
  // One showing more than the number of menus kept, so the limit is passed and not just reached.
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(ui.DisplayContextMenu());
  EXPECT_EQ(ui.GetShownContextMenuCount(), 5);
  CVyMenuImpl* shown = ui.GetShownContextMenu(0);
  ASSERT_NE(shown, nullptr);
  // The entries are filled in when the menu is about to open, so the signal is emitted by hand
  // before its actions are read.
  emit shown->aboutToShow();
  ASSERT_FALSE(shown->actions().isEmpty());
  EXPECT_EQ(shown->actions().front()->text(), QStringLiteral("Line"));
  for (int i = 0; i < ui.GetShownContextMenuCount(); ++i)
    ui.GetShownContextMenu(i)->close();
  menuHub.frame = nullptr;
  EXPECT_FALSE(ui.DisplayContextMenu()) << "no main window";
}

TEST_F(ContextMenusTest, RegisteredContextsKeepTheirOrderAndOneEntryEach)
{
  // Counts how often the manager asks it to update, which shows both whether it is registered and
  // whether it is registered twice.
  struct Context : CVyUIContext
  {
    int updates = 0;
    void OnCommand(CVyUIItemDefinition*) override {}
    void OnUpdateMenu() override { ++updates; }
  } first, second;
  // The three spellings are one name. Adding first twice leaves one entry, so the creation below
  // raises its count to 1 and not 2, and second gets its own entry.
  ui.AddUserObjectContextMenu(CVyString(L"line"), &first);
  ui.AddUserObjectContextMenu(CVyString(L"LINE"), &first);
  ui.AddUserObjectContextMenu(CVyString(L"Line"), &second);
  // Every context of the name is asked once, whatever it answers.
  delete ui.CreateContextMenu(CVyUI::kObjectContextMenu, CVyString(L"LINE"), CVyString(), OdArray<OdDbObjectId>());
  EXPECT_EQ(first.updates, 1);
  EXPECT_EQ(second.updates, 1);
  // Here the context pointer selects the entry: first stays at 1 while second, still registered
  // under the same name, goes on to 2.
  ui.RemoveUserObjectContextMenu(CVyString(L"line"), &first);
  delete ui.CreateContextMenu(CVyUI::kObjectContextMenu, CVyString(L"LINE"), CVyString(), OdArray<OdDbObjectId>());
  EXPECT_EQ(first.updates, 1);
  EXPECT_EQ(second.updates, 2);
  ui.AddUserCommandContextMenu(CVyString(L"line"), &first);
  // For command contexts the name is enough: second was never registered for this command, yet the
  // call takes first out, so its count doesn't move below.
  ui.RemoveUserCommandContextMenu(CVyString(L"LINE"), &second);
  delete ui.CreateContextMenu(CVyUI::kCommandDefaultContextMenu, CVyString(), CVyString(L"LINE"), OdArray<OdDbObjectId>());
  EXPECT_EQ(first.updates, 1) << "removed with another context";
  // second is a local variable and the manager outlives it, so its remaining registration must go
  // before the test returns.
  ui.RemoveUserObjectContextMenu(CVyString(L"LINE"), &second);
}

TEST_F(ContextMenusTest, EditModeClassNamesComeFromTheServicesOfTheModules)
{
  registerApps();
  Patterns patterns;
  Constraints constraints;
  CustomBlocks customBlocks;
  SetConstraintUtils(&constraints);

  const OdDbObjectId plainBlock = newBlock(L"PLAIN");
  const OdDbObjectId dynamicBlock = newBlock(L"DYN", L"AcDbDynamicBlockGUID");
  // The custom block service is given the definition's id, whereas the array service further down
  // is given the reference's id.
  customBlocks.custom = dynamicBlock;
  const OdDbObjectId custom = insert(dynamicBlock, true);
  // Carries the dynamic block mark but isn't the id the custom block service knows, which
  // separates DYNBLOCK from the custom case.
  const OdDbObjectId dynamicPlain = insert(newBlock(L"DYN2", L"AcDbDynamicBlockGUID"), false);
  const OdDbObjectId attributed = insert(plainBlock, true);
  // Has an attribute as well as the cloud mark; CLOUD is expected, so the mark takes precedence
  // over ATTBLOCKREF.
  const OdDbObjectId cloud = insert(plainBlock, true, L"PE_CLOUD");
  const OdDbObjectId array = insert(plainBlock, false);
  patterns.rectangular = array;

  // Taken after the last insert(), which opens model space for write itself, so the two openings
  // don't overlap.
  OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbRotatedDimensionPtr dimension = OdDbRotatedDimension::createObject();
  const OdDbObjectId dimensionId = space->appendOdDbEntity(dimension);
  OdDbRotatedDimensionPtr other = OdDbRotatedDimension::createObject();
  const OdDbObjectId otherId = space->appendOdDbEntity(other);
  constraints.constrained = dimensionId;
  // Closes model space and both dimensions before className() opens the dimensions again to read
  // them.
  space.release();
  dimension.release();
  other.release();

  // This definition is dynamic and custom and the reference has an attribute, so the custom name
  // wins over DYNBLOCK and takes the ATT prefix.
  EXPECT_EQ(className(custom).toQString(), QStringLiteral("ATTCUSTBLOCK"));
  EXPECT_EQ(className(dynamicPlain).toQString(), QStringLiteral("DYNBLOCK"));
  EXPECT_EQ(className(attributed).toQString(), QStringLiteral("ATTBLOCKREF"));
  EXPECT_EQ(className(cloud).toQString(), QStringLiteral("CLOUD"));
  EXPECT_EQ(className(array).toQString(), QStringLiteral("LINEARPATTERN"));
  EXPECT_EQ(className(dimensionId).toQString(), QStringLiteral("DIMENSIONCONSTRAINED"));
  // A dimension the service doesn't claim falls back to the DXF name of its class.
  EXPECT_EQ(className(otherId).toQString(), QString::fromStdWString(std::wstring(classOf(otherId)->dxfName().c_str())));
  // Needed twice over: the next check wants the service absent, and constraints is a local whose
  // address must not stay registered.
  SetConstraintUtils(nullptr);
  // Without the services the plain names stay.
  EXPECT_EQ(className(dimensionId).toQString(), QString::fromStdWString(std::wstring(classOf(dimensionId)->dxfName().c_str())));
}

TEST_F(ContextMenusTest, ADoubleClickOnARevisionCloudRunsOnlyTheCloudAction)
{
  registerApps();
  const OdDbObjectId block = newBlock(L"B");
  // Both references use the same block and have the same class, so the extended data on this one
  // is the only thing that can lead to a different action.
  const OdDbObjectId cloud = insert(block, false, L"PE_CLOUD");
  const OdDbObjectId plain = insert(block, false);
  CVyUIDoubleClickAction* found = ui.FindDoubleClickAction(cloud, classOf(cloud), nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetDxfClassName(), CVyString(L"CLOUD"));
  found = ui.FindDoubleClickAction(plain, classOf(plain), nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetDxfClassName(), CVyString(L"INSERT"));
}

TEST_F(ContextMenusTest, CheckEventsSeesAMouseMoveThatTheApplicationFilterRecorded)
{
  QWidget widget;
  // Clears input recorded before the test, so that the first check starts from nothing.
  ui.ResetEvents();
  EXPECT_FALSE(ui.CheckEvents(true, true, true, true));
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the application's event filter has seen the move before the
  // next line. The widget needn't be shown.
  QApplication::sendEvent(&widget, &move);
  EXPECT_TRUE(ui.CheckEvents(true, false, false, false));
  // The move is still recorded but its flag, the first, is off, so the other three kinds of input
  // must not report it.
  EXPECT_FALSE(ui.CheckEvents(false, true, true, true));
  ui.ResetEvents();
  EXPECT_FALSE(ui.CheckEvents(true, false, false, false));
}

TEST_F(ContextMenusTest, AnOpenedContextMenuOffersTheRecentInputBeforeItsFirstSeparator)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  document->AttachDatabase(drawing);
  // The manager holds a plain pointer here, and the smart pointer above keeps the document alive
  // for the length of the test.
  hub.manager.active = document.get();
  CVyCommandsHistoryImpl& history = document->GetCommandsHistory();
  // An expression typed earlier is the drawing's recent input.
  const CVyCommandToken token(CVyString(L"(princ)"), nullptr);
  history.BeginTokenProcessing(&token);

  // Flattens a menu to its texts with "--" for a separator, so order and position can be compared
  // in one step.
  auto texts = [](QMenu& menu) {
    QStringList result;
    for (QAction* action : menu.actions())
      result << (action->isSeparator() ? QStringLiteral("--") : action->text());
    return result;
  };
  auto* item = new CVyUIMenuItemImpl(CVyUI::kDefaultContextMenu);
  // Copies the group's own "Line" entry, so each test menu has an entry backed by a loaded
  // definition without needing XML of its own.
  auto entry = [&](int type) {
    auto* child = new CVyUIMenuItemImpl(type);
    *child = *group->GetContextMenusImpl()->GetItemImpl(0)->GetChildrenImpl()->GetItemImpl(0);
    return child;
  };
  item->GetChildrenImpl()->Add(entry(CVyUI::kDefaultContextMenu));
  auto* separator = new CVyUIMenuItemImpl(CVyUI::kDefaultContextMenu);
  separator->SetToSeparator();
  item->GetChildrenImpl()->Add(separator);
  item->GetChildrenImpl()->Add(entry(CVyUI::kDefaultContextMenu));
  {
    CVyMenuImpl menu(item, nullptr, CVyUI::kDefaultContextMenu, true);
    emit menu.aboutToShow();
    ASSERT_EQ(texts(menu), (QStringList{"Line", "Recent Input", "--", "Line"}));
    // Index 1 is "Recent Input", between the first entry and the separator; its submenu holds the
    // one expression put in the history.
    QMenu* recent = menu.actions().at(1)->menu();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(texts(*recent), QStringList{"(princ)"});
    // Refilled on every opening, not added twice.
    emit menu.aboutToShow();
    EXPECT_EQ(texts(menu), (QStringList{"Line", "Recent Input", "--", "Line"}));
    // Only the history modes 1, 2 and 4 offer it.
    host->setINPUTHISTORYMODE(8);
    emit menu.aboutToShow();
    EXPECT_EQ(texts(menu), (QStringList{"Line", "--", "Line"}));
  }
  // A menu without separator gets it last; a main menu never.
  host->setINPUTHISTORYMODE(1);
  auto* plain = new CVyUIMenuItemImpl(CVyUI::kEditDefaultContextMenu);
  plain->GetChildrenImpl()->Add(entry(CVyUI::kEditDefaultContextMenu));
  {
    CVyMenuImpl menu(plain, nullptr, CVyUI::kEditDefaultContextMenu, true);
    emit menu.aboutToShow();
    EXPECT_EQ(texts(menu), (QStringList{"Line", "Recent Input"}));
  }
  auto* main = new CVyUIMenuItemImpl(CVyUI::kMainMenu);
  main->GetChildrenImpl()->Add(entry(CVyUI::kMainMenu));
  {
    CVyMenuImpl menu(main, nullptr, CVyUI::kMainMenu, true);
    emit menu.aboutToShow();
    EXPECT_EQ(texts(menu), QStringList{"Line"});
  }
  // The document is released when the test returns, so the manager must drop its pointer first.
  hub.manager.active = nullptr;
}

TEST_F(ContextMenusTest, AnyMenuCommandStringEndsWithAResultCode)
{
  // Menu command strings come from LISP and add-ins as they were written.
  std::mt19937 random(106);
  // Weighted towards the command letters, the operators, digits and the group and alias names, so
  // random strings often get past the first letter and into the parsing. The generator's fixed
  // seed gives the same strings on every run.
  const QString alphabet = QStringLiteral("GIMP0139.=+-~!?#*$() MAINEXTRAmain\t");
  for (int run = 0; run < 3000; ++run) {
    QString text;
    // 0 to 23 characters, so the empty string is tried too.
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i)
      text += alphabet.at(static_cast<int>(random() % static_cast<unsigned>(alphabet.size())));
    CVyString output;
    // The menus aren't reset between runs, so later strings meet whatever marks, insertions and
    // removals earlier ones left.
    const int result = ui.Menucmd(CVyString(text), output);
    EXPECT_TRUE(result == 5000 || result == 5100 || result == -5001) << text.toStdString();
    // The group has three menus and none is inserted twice, so no sequence of commands can bring
    // the workspace above three.
    ASSERT_LE(workspace->GetMenus()->GetCount(), 3) << text.toStdString();
  }
}

TEST_F(ContextMenusTest, AContextsEntriesComeBetweenSeparatorsOneByOneOrAsItsNamedMenu)
{
  // Supplies a two-entry menu, built anew on each call. The name field alone decides the form:
  // left empty, the entries are merged one by one; set, the menu appears as a single entry.
  struct Context : CVyUIContext
  {
    QString name;
    void OnCommand(CVyUIItemDefinition*) override {}
    void OnUpdateMenu() override {}
    CVyUIMenuItem* GetMenuContext(const CVyString&, const OdArray<OdDbObjectId>&) override
    {
      auto* menu = new CVyUIMenuItemImpl(CVyUI::kMenuItem);
      menu->SetName(CVyString(name));
      for (const char* text : {"one", "two"}) {
        auto* entry = new CVyUIMenuItemImpl(CVyUI::kMenuItem);
        entry->SetName(CVyString(QString::fromLatin1(text)));
        menu->GetChildrenImpl()->Add(entry);
      }
      return menu;
    }
  } unnamed, named;
  named.name = QStringLiteral("Tools");
  // Lists direct children only, so a named menu shows up as its name and not as the entries inside
  // it.
  auto names = [](CVyUIMenuItemImpl* menu) {
    QStringList result;
    for (CVyUIMenuItemImpl* child : menu->GetChildrenImpl()->Items())
      result << (child->IsSeparator() ? QStringLiteral("--") : child->GetName().toQString());
    return result;
  };
  ui.AddUserObjectContextMenu(CVyString(L"LINE"), &unnamed);
  // The caller owns the menu that CreateContextMenu returns.
  std::unique_ptr<CVyUIMenuItemImpl> menu(
    ui.CreateContextMenu(CVyUI::kObjectContextMenu, CVyString(L"LINE"), CVyString(), OdArray<OdDbObjectId>()));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(names(menu.get()), (QStringList{"--", "one", "two", "--"}));
  ui.RemoveUserObjectContextMenu(CVyString(L"LINE"), &unnamed);
  ui.AddUserCommandContextMenu(CVyString(L"line"), &named);
  menu.reset(ui.CreateContextMenu(CVyUI::kCommandDefaultContextMenu, CVyString(), CVyString(L"LINE"),
                                  OdArray<OdDbObjectId>()));
  ASSERT_NE(menu, nullptr);
  // Same entries as before, but "Tools" stands as one item between the separators, with "one" and
  // "two" nested below it.
  EXPECT_EQ(names(menu.get()), (QStringList{"--", "Tools", "--"}));
  // Leaves no context registered, which the last check depends on and which is needed anyway
  // before the local contexts go.
  ui.RemoveUserCommandContextMenu(CVyString(L"LINE"), &named);
  // Nothing registered and no group menu of the type: no menu.
  EXPECT_EQ(ui.CreateContextMenu(CVyUI::kCommandDefaultContextMenu, CVyString(), CVyString(L"LINE"),
                                 OdArray<OdDbObjectId>()),
            nullptr);
}
