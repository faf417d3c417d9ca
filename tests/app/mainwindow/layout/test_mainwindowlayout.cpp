// The main window layout and the profile's settings store: the keyed form round-trips through a
// real store file (toolbar positions, dock records under lower-case names, the geometry), dock
// sizes are scaled for dense screens unless SAVEDPI is stored, an unknown version leaves the
// records alone, a keyed layout without a version is read and never written over, and the older
// form (a state blob made here by a real QMainWindow, and one blob per dock) is converted once,
// keeping the keyed records it finds; mutated blobs and keyed records never break the reader or
// the window; the frames are restored in tab order with the top and bottom ones last.
#include <climits>
#include <random>
#include <vector>

#include <QCoreApplication>
#include <QDataStream>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "docking/newcvydockwidgetwin.h"
#include "fakesystemservices.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "preferences/cvysettingsimpl.h"

namespace noru::test::mainwindow
{
namespace
{
using Layout = CVyMainWindowLayout;

// The current profile whose store holds SAVEDPI, when a test puts it there.
class StoreProfile : public CVyProfile
{
public:
  // Not owned. It stays null until a test calls makeCurrent, and has to be cleared before the
  // store it points to is destroyed.
  CVySettings* settings = nullptr;
  CVyString GetName() const override { return CVyString("test"); }
  CVySettings* GetSettings() override { return settings; }
  CVySystemFiles* GetSystemFiles() override { return nullptr; }
};

// Answers with the same profile for the current and the fixed one, so a lookup through either
// reaches the same store. Reactors are dropped, so nobody is told when a test exchanges that
// store.
class StoreProfiles : public CVyProfileManager
{
public:
  StoreProfile profile;
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(); }
};

class ProfileHub : public FakeSystemServices
{
public:
  StoreProfiles profiles;
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
};

// A global, because the layout takes its factor source as a plain function pointer, which cannot
// carry state of its own. Tests change it between saving and loading to act as a move to another
// screen.
double g_factor = 1.0;
double testFactor() { return g_factor; }

// Gives each test its own temporary folder for store files, a hub whose current profile starts
// without a store, and a DPI factor of 1. Tests write through store(), and use reread() when the
// data has to pass through the file.
class LayoutTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Without the folder no store file can be written, so a failure here ends the test before its
    // body runs.
    ASSERT_TRUE(m_folder.isValid());
    CVySettingsImpl::OnCreate();
    Layout::SetDpiFactorSource(&testFactor);
    g_factor = 1.0;
  }
  // The source is static and outlives the fixture, so it is taken off again; otherwise later tests
  // in the same process would go on reading g_factor.
  void TearDown() override { Layout::SetDpiFactorSource(nullptr); }

  CVyString path(const char* name) const { return CVyString(m_folder.filePath(QString::fromLatin1(name))); }
  // Opens the file of that name in the test's folder and loads it. The same name means the same
  // file, which is how reread() finds what was written.
  std::unique_ptr<CVySettingsImpl> store(const char* name)
  {
    auto result = std::make_unique<CVySettingsImpl>(QSettings::UserScope, path(name), false);
    EXPECT_TRUE(result->BeginLoad());
    return result;
  }
  // The store as the next run of the program finds it: written to its file and read back.
  std::unique_ptr<CVySettingsImpl> reread(std::unique_ptr<CVySettingsImpl> written, const char* name)
  {
    // The old object is saved and then destroyed before the file is opened again, so that what the
    // test reads afterwards comes from the file and not from memory.
    EXPECT_TRUE(written->EndSave());
    written.reset();
    return store(name);
  }
  void makeCurrent(CVySettingsImpl* settings) { hub.profiles.profile.settings = settings; }

  QTemporaryDir m_folder;
  ProfileHub hub;
  // Declared after the hub and therefore destroyed before it, so the scope never refers to a hub
  // that is gone.
  SystemServicesScope hubScope{&hub};
};

// Builds a docked record whose fields differ from one another, so that a mix-up shows: a width of
// 320 gives a content width of 296, and the heights are 480 and 470. Auto-hide is on only for tab
// 1, which lets a test cover both values by its choice of tab.
DockWidgetData dockRecord(int x, int w, int area, int tab, bool onTop)
{
  DockWidgetData data;
  data.left = x;
  data.top = -12;
  data.width = w;
  data.height = 480;
  data.contentWidth = w - 24;
  data.contentHeight = 470;
  data.visible = true;
  data.onTop = onTop;
  data.tabIndex = tab;
  data.dockArea = area;
  data.autoHide = tab == 1;
  return data;
}

TEST_F(LayoutTest, TheKeyedFormRoundTripsThroughTheStoreFile)
{
  // The maps are filled under lower-case names, the form in which the records come back from the
  // store; otherwise the comparison of whole maps below could not hold.
  Layout layout(Layout::DocumentLayout);
  layout.dockWidgetsState()[CVyString("propertywindow")] = dockRecord(900, 320, 2, 0, true);
  layout.dockWidgetsState()[CVyString("layers")] = dockRecord(5, 250, 1, 1, false);
  ToolBarData floating;
  floating.valid = true;
  floating.visible = true;
  floating.area = 4;
  floating.row = 1;
  floating.column = 2;
  floating.floating = true;
  // The negative part checks that the sign survives the text form of the position.
  floating.position = QPoint(12, -5);
  layout.toolBarsState()[CVyString("draw")] = floating;
  // Looked up only: never written.
  ASSERT_NE(layout.toolBarData(CVyString("Unregistered"), true), nullptr);
  const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03geometry", 14);
  {
    // The window lives only in this block, so the geometry that is saved later has to be the
    // layout's own copy.
    QMainWindow window;
    window.setGeometry(30, 40, 700, 500);
    layout.getFrom(&window, Layout::Geometry, Layout::DocumentLayout);
  }
  ASSERT_FALSE(layout.isGeometryEmpty());

  auto settings = store("profile.xml");
  layout.save(settings.get(), Layout::All);
  settings = reread(std::move(settings), "profile.xml");
  EXPECT_EQ(settings->Read<int>(CVyString("window"), CVyString("version")), 2);
  EXPECT_EQ(settings->Read<QString>(CVyString("window/toolbars/draw"), CVyString("position")),
            QStringLiteral("12;-5"));
  EXPECT_FALSE(settings->HasGroup(CVyString("window/toolbars/unregistered")));

  Layout loaded(Layout::DocumentLayout);
  loaded.load(settings.get(), Layout::All, CVyString());
  // Whole maps are compared, so a missing record or an extra one fails as well as a wrong field.
  EXPECT_EQ(loaded.dockWidgetsState(), layout.dockWidgetsState());
  ASSERT_EQ(loaded.toolBarsState().size(), 1u);
  EXPECT_EQ(loaded.toolBarsState().at(CVyString("draw")), floating);
  EXPECT_EQ(loaded.geometry(), layout.geometry());
  // One record whatever the case of the name.
  ASSERT_NE(loaded.dockWidgetData(CVyString("Layers")), nullptr);
  // Compares pointers, not contents: both spellings have to lead to the very same record.
  EXPECT_EQ(loaded.dockWidgetData(CVyString("LAYERS")), loaded.dockWidgetData(CVyString("layers")));
}

TEST_F(LayoutTest, StoredPositionsAreReadPartByPart)
{
  // A text with fewer than two parts gives the origin, so "12" does not even keep its x. With two
  // or more parts each number is read by itself: "x;7" loses only x and gives 0 and 7, and the
  // third part of "3;4;5" is ignored.
  const struct
  {
    const char* stored;
    QPoint expected;
  } cases[] = {{"12;-5", {12, -5}}, {"12", {0, 0}}, {"x;7", {0, 7}}, {"", {0, 0}}, {"3;4;5", {3, 4}}};
  auto settings = store("positions.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    settings->Write<int>(CVyString("window"), CVyString("version"), 2);
    // Written as "Draw" and looked up below as "draw", so the name has to be folded to lower case
    // when it is read.
    settings->Write<QString>(CVyString("window/toolbars/Draw"), CVyString("position"),
                             QString::fromLatin1(c.stored));
    Layout layout(Layout::DocumentLayout);
    layout.load(settings.get(), Layout::ToolBars, CVyString());
    const ToolBarData* data = layout.toolBarData(CVyString("draw"), false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->position, c.expected);
    // A position that cannot be read does not make the record invalid; it only falls back to
    // zeros.
    EXPECT_TRUE(data->valid);
  }
}

TEST_F(LayoutTest, DockSizesAreStoredUnscaledAndScaledForDenseScreensUnlessSavedDpiIsStored)
{
  // Saving divides the frame's size by the factor and loading multiplies it again. At 1.5 a width
  // of 301 gives 200.67, stored as 201, and 201 * 1.5 is 301.5, read as 301. Saved at 1 and read
  // at 2, 301 becomes 602 and the height 480 becomes 960. With SAVEDPI stored neither step scales,
  // so 301 stays 301 even at factor 2.
  const struct
  {
    const char* name;
    double savedAt, readAt;
    bool savedDpi;
    int frameWidth;
    int storedWidth, width, height;
  } cases[] = {{"saved and read at factor 2", 2.0, 2.0, false, 300, 150, 300, 480},
               {"saved and read at factor 1.5", 1.5, 1.5, false, 301, 201, 301, 480},
               {"saved at factor 1, read at 2", 1.0, 2.0, false, 301, 301, 602, 960},
               {"factor 2 with SAVEDPI", 2.0, 2.0, true, 301, 301, 301, 480},
               {"factor 1", 1.0, 1.0, false, 301, 301, 301, 480}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = store("dpi.xml");
    // SAVEDPI is looked up in the current profile's store, so this store is made current before
    // the layout saves or loads.
    makeCurrent(settings.get());
    // The file name is the same for all cases, so records and a SAVEDPI left by an earlier case
    // are removed first.
    settings->RemoveGroup(CVyString("window"));
    if (c.savedDpi)
      settings->Write<int>(CVyString("window"), CVyString("SAVEDPI"), 1);
    g_factor = c.savedAt;
    Layout stored(Layout::DocumentLayout);
    DockWidgetData record = dockRecord(33, 301, 2, -1, false);
    record.width = c.frameWidth;
    record.height = 480;
    stored.dockWidgetsState()[CVyString("propertywindow")] = record;
    stored.save(settings.get(), Layout::DockWidgets);
    EXPECT_EQ(settings->Read<int>(CVyString("window/dockwidgets/propertywindow"), CVyString("w")), c.storedWidth);
    EXPECT_FALSE(settings->HasKey(CVyString("window"), CVyString("SAVEDPI")) && !c.savedDpi)
      << "the layout never writes SAVEDPI";
    g_factor = c.readAt;
    // A fresh layout, so that the sizes checked below can come only from the store.
    Layout layout(Layout::DocumentLayout);
    layout.load(settings.get(), Layout::DockWidgets, CVyString());
    const DockWidgetData* data = layout.dockWidgetData(CVyString("PropertyWindow"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width, c.width);
    EXPECT_EQ(data->height, c.height);
    EXPECT_EQ(data->left, 33) << "positions stay as stored";
    EXPECT_EQ(data->contentWidth, 301 - 24) << "only the frame's size is scaled";
    // The store is destroyed at the end of this pass, and the profile must not keep a pointer to
    // it.
    makeCurrent(nullptr);
  }
}

TEST_F(LayoutTest, AnUnknownVersionLeavesTheRecordsAndAMissingOneWritesNothing)
{
  auto settings = store("versions.xml");
  Layout stored(Layout::DocumentLayout);
  stored.dockWidgetsState()[CVyString("propertywindow")] = dockRecord(1, 300, 2, -1, true);
  {
    QMainWindow window;
    window.resize(640, 480);
    stored.getFrom(&window, Layout::Geometry, Layout::DocumentLayout);
  }
  stored.save(settings.get(), Layout::All);

  // Version 3: the maps keep what they hold, the geometry is read.
  settings->Write<int>(CVyString("window"), CVyString("version"), 3);
  Layout layout(Layout::DocumentLayout);
  layout.dockWidgetsState()[CVyString("mine")] = dockRecord(7, 200, 1, -1, false);
  layout.load(settings.get(), Layout::All, CVyString());
  // The one record is the layout's own: the stored propertywindow record was not taken in, and
  // "mine" was not cleared away.
  EXPECT_EQ(layout.dockWidgetsState().size(), 1u);
  EXPECT_NE(layout.dockWidgetData(CVyString("mine")), nullptr);
  EXPECT_EQ(layout.geometry(), stored.geometry());

  // No version and nothing of the older form: the keyed records are read and stay in the store.
  settings->RemoveKey(CVyString("window"), CVyString("version"));
  Layout keyed(Layout::DocumentLayout);
  keyed.load(settings.get(), Layout::All, CVyString());
  EXPECT_EQ(keyed.dockWidgetsState(), stored.dockWidgetsState());
  EXPECT_EQ(keyed.geometry(), stored.geometry());
  EXPECT_TRUE(settings->HasGroup(CVyString("window/dockwidgets/propertywindow")));
  EXPECT_FALSE(settings->HasKey(CVyString("window"), CVyString("version"))) << "nothing was written";

  // A frame captured with no drawing open is taken only when it stays visible then; the
  // geometry only from the drawing layout.
  QMainWindow window;
  auto* frame = new NewCVyDockWidgetWin(&window);
  frame->SetObjectName(CVyString("LayerWindow"));
  window.addDockWidget(Qt::LeftDockWidgetArea, frame);
  // Asks for both parts in the layout for no drawing. The frame is not marked to stay visible then
  // and the geometry belongs to the drawing layout, so neither is taken.
  keyed.getFrom(&window, Layout::DockWidgets | Layout::Geometry, Layout::NoDocumentLayout);
  EXPECT_EQ(keyed.dockWidgetData(CVyString("layerwindow")), nullptr);
  EXPECT_EQ(keyed.geometry(), stored.geometry());
  frame->SetVisibleOnNoDocument(true);
  // The same capture now takes the frame, as only its mark has changed. Its name, set as
  // "LayerWindow", is found in lower case.
  keyed.getFrom(&window, Layout::DockWidgets, Layout::NoDocumentLayout);
  EXPECT_NE(keyed.dockWidgetData(CVyString("layerwindow")), nullptr);
  EXPECT_NE(keyed.dockWidgetData(CVyString("propertywindow")), nullptr) << "records of gone frames stay";
}

// The older form as Qt 5 wrote it: the main window's state with docks docked, tabbed and floating
// and two lines of toolbars.
struct OldForm
{
  QByteArray blob;
  // Read back from the dock after its events have run, since the window system may give it another
  // place or size than the one asked for.
  QRect floatingGeometry;
};

// Lets a real QMainWindow write the state, so the reader is tested against Qt's own bytes. The
// arrangement covers a tabbed pair on the right, single docks at the bottom and on the left, a
// floating dock, a hidden toolbar and a second toolbar line.
OldForm makeOldForm()
{
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("drawing")));
  window.resize(1000, 700);
  auto dock = [&](const char* name, Qt::DockWidgetArea area) {
    auto* frame = new QDockWidget(QString::fromLatin1(name), &window);
    // saveState identifies docks and toolbars by their object names, so each of them needs one.
    frame->setObjectName(QString::fromLatin1(name));
    frame->setWidget(new QLabel(QString::fromLatin1(name)));
    window.addDockWidget(area, frame);
    return frame;
  };
  QDockWidget* properties = dock("PropertyWindow", Qt::RightDockWidgetArea);
  QDockWidget* layers = dock("LayerWindow", Qt::RightDockWidgetArea);
  window.tabifyDockWidget(properties, layers);
  dock("CommandWindow", Qt::BottomDockWidgetArea);
  dock("MatrixToolbarWindow", Qt::LeftDockWidgetArea);
  QDockWidget* floating = dock("Recovery", Qt::LeftDockWidgetArea);
  auto toolbar = [&](const char* name) {
    auto* bar = new QToolBar(QString::fromLatin1(name), &window);
    bar->setObjectName(QString::fromLatin1(name));
    bar->addAction(QString::fromLatin1(name));
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
  };
  toolbar("Standard");
  // A hidden toolbar keeps its place in the line, so the conversion test expects it in row 0,
  // column 1, but not visible.
  toolbar("Draw")->hide();
  // The break starts a new line, which puts the next toolbar in row 1, column 0.
  window.addToolBarBreak(Qt::TopToolBarArea);
  toolbar("Modify");
  window.show();
  floating->setFloating(true);
  floating->setGeometry(120, 140, 300, 200);
  // Lets the changes of the floating dock take effect before its geometry and the window's state
  // are read.
  QCoreApplication::processEvents();
  OldForm form;
  form.floatingGeometry = floating->geometry();
  form.blob = window.saveState();
  return form;
}

// Writes the older record of one dock. The fields carry no names, so their order is the format:
// visible, floating, x, y, width, height, on top. Content size and tab place are not part of it.
QByteArray dockBlob(bool visible, bool floating, QRect rect, bool onTop)
{
  QByteArray blob;
  QDataStream stream(&blob, QIODevice::WriteOnly);
  stream << visible << floating << rect.x() << rect.y() << rect.width() << rect.height() << onTop;
  return blob;
}

TEST_F(LayoutTest, TheOlderFormIsConvertedOnceAndTheKeyedRecordsStay)
{
  const OldForm old = makeOldForm();
  auto settings = store("older.xml");
  const CVyString window("window");
  // A keyed record and a geometry the conversion finds already there.
  Layout kept(Layout::DocumentLayout);
  kept.dockWidgetsState()[CVyString("kept")] = dockRecord(3, 222, 1, -1, false);
  kept.save(settings.get(), Layout::DockWidgets);
  // Saving has just written version 2, with which the store would be read as the keyed form;
  // without a version the load goes on to look for the older one.
  settings->RemoveKey(window, CVyString("version"));
  // Plain text that no window would produce: the conversion has to leave stored bytes as they are,
  // whatever they hold.
  const QByteArray geometry("stored geometry");
  settings->Write<QByteArray>(window, CVyString("geometry"), geometry);
  settings->Write<QByteArray>(window, CVyString("layout"), old.blob);
  // Names two docks only. CommandWindow gets a blob of its own below but is not listed, so that
  // blob has to be neither read nor removed.
  settings->Write<QString>(window, CVyString("dockwidgets"), QStringLiteral("PropertyWindow||LayerWindow"));
  settings->Write<QByteArray>(window, CVyString("PropertyWindow"),
                              dockBlob(true, false, {0, 0, 310, 500}, true));
  settings->Write<QByteArray>(window, CVyString("LayerWindow"),
                              dockBlob(true, false, {0, 0, 305, 490}, false));
  settings->Write<QByteArray>(window, CVyString("CommandWindow"), dockBlob(true, true, {1, 2, 3, 4}, true));
  // Set only now, after the kept record was saved at factor 1. Its stored width of 222 is
  // therefore doubled once, to 444, when the converted layout is read.
  g_factor = 2.0;
  makeCurrent(settings.get());

  Layout layout(Layout::DocumentLayout);
  layout.load(settings.get(), Layout::All, CVyString("/menus/main.xml"));
  makeCurrent(nullptr);

  // The older keys are gone (a dock not listed keeps its key), the keyed form is in their place.
  EXPECT_EQ(settings->Read<int>(window, CVyString("version")), 2);
  for (const char* key : {"layout", "dockwidgets", "PropertyWindow", "LayerWindow"})
    EXPECT_FALSE(settings->HasKey(window, CVyString(key))) << key;
  EXPECT_TRUE(settings->HasKey(window, CVyString("CommandWindow")));
  EXPECT_EQ(settings->Read<QByteArray>(window, CVyString("geometry")), geometry);
  ASSERT_NE(layout.dockWidgetData(CVyString("kept")), nullptr) << "the keyed layout is not erased";
  EXPECT_EQ(layout.dockWidgetData(CVyString("kept"))->width, 444) << "scaled once, on the keyed read";

  // Listed docks take size and visibility from their own blobs: 310 and 305 become 620 and 610 at
  // factor 2. The others are known from the state blob alone, so they come out hidden and, when
  // docked, with width 0. For commandwindow this also shows that its unlisted blob, which says
  // visible, floating and 3 wide, was not used.
  const struct
  {
    const char* name;
    int area;
    bool floating;
    int width; // after the factor 2 of the keyed read
    bool visible, onTop;
  } docks[] = {{"propertywindow", Qt::RightDockWidgetArea, false, 620, true, true},
               {"layerwindow", Qt::RightDockWidgetArea, false, 610, true, false},
               {"commandwindow", Qt::BottomDockWidgetArea, false, 0, false, false},
               {"matrixtoolbarwindow", Qt::LeftDockWidgetArea, false, 0, false, false},
               {"recovery", 0, true, old.floatingGeometry.width() * 2, false, false}};
  for (const auto& d : docks) {
    SCOPED_TRACE(d.name);
    const DockWidgetData* data = layout.dockWidgetData(CVyString(d.name));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->dockArea, d.area);
    EXPECT_EQ(data->floating, d.floating);
    EXPECT_EQ(data->width, d.width);
    EXPECT_EQ(data->visible, d.visible);
    EXPECT_EQ(data->onTop, d.onTop);
    EXPECT_FALSE(data->autoHide);
    EXPECT_EQ(data->tabIndex, -1) << "tab places are not taken from the blob";
  }
  const DockWidgetData* floating = layout.dockWidgetData(CVyString("recovery"));
  // The position is taken over without the factor, unlike the width in the table above.
  EXPECT_EQ(QPoint(floating->left, floating->top), old.floatingGeometry.topLeft());

  // Rows count the toolbar lines and columns the places within a line, both from 0.
  const struct
  {
    const char* name;
    int row, column;
    bool visible;
  } bars[] = {{"standard", 0, 0, true}, {"draw", 0, 1, false}, {"modify", 1, 0, true}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.name);
    const ToolBarData* data = layout.toolBarData(CVyString(b.name), false);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->area, Qt::TopToolBarArea);
    EXPECT_EQ(data->row, b.row);
    EXPECT_EQ(data->column, b.column);
    EXPECT_EQ(data->visible, b.visible);
    EXPECT_FALSE(data->floating);
    EXPECT_EQ(data->position, QPoint(0, 0));
  }

  // The next read takes the keyed form directly.
  g_factor = 1.0;
  // Read through the file at factor 1, the width is 310 again. Had the doubled 620 been stored,
  // each further load on a dense screen would have enlarged the dock once more.
  settings = reread(std::move(settings), "older.xml");
  Layout again(Layout::DocumentLayout);
  again.load(settings.get(), Layout::All, CVyString());
  EXPECT_EQ(again.dockWidgetData(CVyString("propertywindow"))->width, 310) << "the store keeps them unscaled";
  EXPECT_EQ(again.toolBarsState().size(), 3u);
}

TEST_F(LayoutTest, ABrokenOlderFormKeepsWhatWasTakenAndIsStillReplaced)
{
  const OldForm old = makeOldForm();
  // The result and the records are judged apart: a blob cut 10 bytes before its end is reported as
  // failed, yet the docks read up to there are kept. A wrong header is refused before a single
  // dock is taken.
  const struct
  {
    const char* name;
    QByteArray blob;
    bool parses;
    bool takesDocks;
  } cases[] = {
    {"whole", old.blob, true, true},
    {"cut short", old.blob.left(old.blob.size() - 10), false, true},
    {"header version 1",
     [&] {
       QByteArray blob = old.blob;
       // QDataStream writes an int as four bytes with the highest first, so byte 7 is the lowest
       // byte of the second int, the version, and this changes it from 0 to 1.
       blob[7] = 1;
       return blob;
     }(),
     false, false},
    {"empty", QByteArray(), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray blob = c.blob;
    Layout parsed(Layout::DocumentLayout);
    EXPECT_EQ(parsed.loadOldLayout(blob), c.parses);
    EXPECT_EQ(parsed.dockWidgetData(CVyString("propertywindow")) != nullptr, c.takesDocks);

    auto settings = store("broken.xml");
    settings->RemoveGroup(CVyString("window"));
    // Version 1 leads to the conversion just as a missing version does.
    settings->Write<int>(CVyString("window"), CVyString("version"), 1);
    settings->Write<QByteArray>(CVyString("window"), CVyString("layout"), c.blob);
    settings->Write<QString>(CVyString("window"), CVyString("dockwidgets"), QStringLiteral("LayerWindow"));
    settings->Write<QByteArray>(CVyString("window"), CVyString("LayerWindow"),
                                dockBlob(true, false, {0, 0, 250, 400}, true));
    Layout layout(Layout::DocumentLayout);
    layout.load(settings.get(), Layout::All, CVyString());
    // Even a blob that does not parse is replaced by the keyed form and its key removed, so the
    // next load does not try it again.
    EXPECT_EQ(settings->Read<int>(CVyString("window"), CVyString("version")), 2);
    EXPECT_FALSE(settings->HasKey(CVyString("window"), CVyString("layout")));
    ASSERT_NE(layout.dockWidgetData(CVyString("layerwindow")), nullptr) << "the per-dock blobs are read";
    EXPECT_EQ(layout.dockWidgetData(CVyString("layerwindow"))->width, 250);
  }
}

TEST_F(LayoutTest, MutatedOlderBlobsNeverBreakTheReader)
{
  const OldForm old = makeOldForm();
  // A fixed seed, so that a failing round comes back on the next run.
  std::mt19937 random(73);
  for (int round = 0; round < 3000; ++round) {
    QByteArray blob = old.blob;
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const int at = static_cast<int>(random() % static_cast<unsigned>(blob.size()));
      switch (random() % 4) {
      case 0:
        blob[at] = static_cast<char>(random());
        break;
      case 1:
        blob.remove(at, 1 + static_cast<int>(random() % 16));
        break;
      case 2:
        // Copies up to 24 bytes from elsewhere in the blob, which puts well-formed pieces where
        // the reader expects something else.
        blob.insert(at, blob.mid(static_cast<int>(random() % static_cast<unsigned>(blob.size())), 24));
        break;
      default:
        // The same byte opens the nested levels of the deep blob below, so this can make the
        // reader see a level where there is none.
        blob[at] = static_cast<char>(0xFC);
        break;
      }
      // The next edit takes a remainder by the size, so an emptied blob is filled again first.
      if (blob.isEmpty())
        blob = old.blob;
    }
    Layout layout(Layout::DocumentLayout);
    // The result is not checked, as some mutations still parse; what counts is that the call
    // returns and that the records it leaves are sound.
    layout.loadOldLayout(blob);
    // An area has to be exactly one of Qt's four toolbar areas; a mix such as 3 must not get
    // through.
    for (const auto& entry : layout.toolBarsState())
      ASSERT_TRUE(entry.second.area == 1 || entry.second.area == 2 || entry.second.area == 4 ||
                  entry.second.area == 8);
  }
  // Nested deeper than Qt ever writes: refused, not followed down.
  QByteArray deep;
  QDataStream stream(&deep, QIODevice::WriteOnly);
  stream << 255 << 0 << quint8(0xFD) << 1 << 0 << QSize(10, 10);
  // Each pass opens one more level holding a single child, 100000 in all. A reader that called
  // itself for each of them without a limit could run out of stack.
  for (int i = 0; i < 100000; ++i)
    stream << quint8(0xFC) << quint8(1) << 1 << quint8(0xFC) << 0 << 0 << 0 << 0;
  Layout layout(Layout::DocumentLayout);
  EXPECT_FALSE(layout.loadOldLayout(deep));
}

TEST_F(LayoutTest, MutatedKeyedRecordsLoadAndApplyWithoutBreakingTheWindow)
{
  // One window serves all rounds, so every layout is applied on top of what the earlier ones left
  // behind.
  QMainWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("drawing")));
  window.resize(900, 600);
  window.show();
  const char* names[] = {"PropertyWindow", "LayerWindow", "CommandWindow"};
  for (const char* name : names) {
    auto* frame = new NewCVyDockWidgetWin(&window);
    frame->SetObjectName(CVyString(name));
    frame->setObjectName(QString::fromLatin1(name));
    frame->SetInternalWidget(new QLabel(QString::fromLatin1(name)));
    window.addDockWidget(Qt::RightDockWidgetArea, frame);
  }
  const char* keys[] = {"x",        "y",       "w",
                        "h",        "widW",    "widH",
                        "visible",  "ontop",   "docktabindex",
                        "floating", "dockpos", "isautohideenabled"};
  // Mixes plausible values with wrong types, negative numbers and the ends of the int range, where
  // adding to or scaling a size could overflow.
  const QVariant values[] = {QVariant(0),
                             QVariant(-1),
                             QVariant(INT_MAX),
                             QVariant(INT_MIN),
                             QVariant(1 << 20),
                             QVariant(7),
                             QVariant(true),
                             QVariant(QString("x")),
                             QVariant(QByteArray("\xff\0", 2)),
                             QVariant(3.5),
                             QVariant(8),
                             QVariant(QString("12;-5"))};
  auto settings = store("mutated.xml");
  std::mt19937 random(1073);
  for (int round = 0; round < 2000; ++round) {
    settings->RemoveGroup(CVyString("window"));
    // Every seventh round claims version 1 although no older keys are there, which sends the keyed
    // records through the conversion.
    settings->Write<int>(CVyString("window"), CVyString("version"), round % 7 == 0 ? 1 : 2);
    const int records = 1 + static_cast<int>(random() % 3);
    for (int r = 0; r < records; ++r) {
      const QString group = QStringLiteral("window/dockwidgets/") + QString::fromLatin1(names[random() % 3]);
      // Each key is left out about one time in three, so records with gaps are covered as well as
      // records with bad values.
      for (const char* key : keys)
        if (random() % 3 != 0)
          settings->Write<QVariant>(CVyString(group), CVyString(key), values[random() % 12]);
    }
    if (round % 5 == 0)
      settings->Write<QVariant>(CVyString("window/toolbars/draw"), CVyString("position"),
                                values[random() % 12]);
    if (round % 11 == 0)
      settings->Write<QVariant>(CVyString("window"), CVyString("geometry"), values[random() % 12]);
    Layout layout(Layout::DocumentLayout);
    layout.load(settings.get(), Layout::All, CVyString());
    // Applying has to succeed whatever was stored; bad records are no reason for it to report
    // failure.
    ASSERT_TRUE(layout.applyTo(&window, Layout::DockWidgets | Layout::Geometry));
    // Handling events only now and then lets changes of the layout pile up between the rounds, and
    // it keeps the test quick.
    if (round % 50 == 0)
      QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  // Stored widths go up to INT_MAX, and none of them may have stretched the window beyond 32768.
  EXPECT_LE(window.width(), 1 << 15);
}

// A frame that notes the order in which the layout restores it.
class NotingFrame : public NewCVyDockWidgetWin
{
public:
  NotingFrame(QMainWindow* window, const char* name, std::vector<std::string>& log)
    : NewCVyDockWidgetWin(window), m_log(log)
  {
    SetObjectName(CVyString(name));
    setObjectName(QString::fromLatin1(name));
    window->addDockWidget(Qt::LeftDockWidgetArea, this);
  }
  // Only notes the name and does not call the base class, so restoring moves and shows nothing
  // here; the order of the calls is all that is tested.
  void RestoreState(const DockWidgetData&) override
  {
    m_log.push_back(GetObjectName().toQString().toStdString());
  }

private:
  // Held by reference, so RestoreState must not run once the test's vector is gone.
  std::vector<std::string>& m_log;
};

TEST_F(LayoutTest, FramesAreRestoredInTabOrderWithTheTopAndBottomOnesLast)
{
  QMainWindow window;
  std::vector<std::string> log;
  auto* f1 = new NotingFrame(&window, "f1", log);
  auto* f2 = new NotingFrame(&window, "f2", log);
  auto* f3 = new NotingFrame(&window, "f3", log);
  auto* f4 = new NotingFrame(&window, "f4", log);
  window.show();
  // f4 gets no record below and is hidden first, so only this mark can make applyTo show it.
  f4->SetForceVisibleRestart(true);
  f4->hide();
  Layout layout(Layout::DocumentLayout);
  // f1 and f2 share the left area with tabs 2 and 0, so f2 comes first although f1 was added
  // earlier. f3 also has tab 0 but lies in area 8, the bottom, and therefore comes after both.
  layout.dockWidgetsState()[CVyString("f1")] = dockRecord(0, 200, 1, 2, true);
  layout.dockWidgetsState()[CVyString("f2")] = dockRecord(0, 200, 1, 0, true);
  layout.dockWidgetsState()[CVyString("f3")] = dockRecord(0, 200, 8, 0, false);
  layout.applyTo(&window, Layout::DockWidgets);
  EXPECT_EQ(log, (std::vector<std::string>{"f2", "f1", "f3"}));
  EXPECT_FALSE(f4->isHidden()) << "no record: shown when it must be at a restart";
  // Two front tabs on the left: the later one in that order is raised.
  const QObjectList children = window.children();
  // QWidget::raise moves a widget to the end of its parent's children. f1 was created before f2,
  // so it stands behind f2 only if it was raised later.
  EXPECT_GT(children.indexOf(f1), children.indexOf(f2));

  log.clear();
  // Given a frame, applyTo restores that one alone; the log was cleared so that the earlier calls
  // do not hide an extra one.
  layout.applyTo(&window, Layout::DockWidgets, f3);
  EXPECT_EQ(log, (std::vector<std::string>{"f3"}));
  (void)f1;
  (void)f2;
}
} // namespace
} // namespace noru::test::mainwindow
