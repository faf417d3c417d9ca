// The status bar: drafting toggles over real drawings and host services, the status-line macro,
// messages shortened in pixels and the progress meter.
#include <cstdarg>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QThread>
#include <QToolButton>

#include "DbAnnotationScale.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/fakesystemservices.h"

using namespace noru::test::documents;

namespace
{
// The drawing hub with the typed command lists recorded, their texts joined by blanks, and a
// main window of a known width.
class BarHub : public DrawingTestHub
{
public:
  // One entry per SendStringToExecute call, easy to compare when blanks inside an argument don't
  // matter.
  QStringList sent;
  // The same calls as in sent, but with each argument kept apart. An argument that itself holds a
  // blank, such as "A B", can then be told from two arguments.
  QList<QStringList> tokens;
  noru::test::FakeMainFrame frame;
  CVyMainFrame* GetMainFrame() override { return &frame; }
  void Write(const CVyString& text, CVyDocument*) override { written << text.toQString(); }
  QStringList written;
  // Walks the type-tagged argument list and records its strings and integers as one command. It
  // runs nothing, so a variable that the command would have changed keeps its old value in the
  // tests.
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    QStringList parts;
    // The named parameter is the first type code; after it, values and further codes alternate
    // until 5000 ends the list. For example 5005, L"X", 5010, 4, 5000 records "X" and "4". A code
    // outside the two branches is taken to carry no value, so the next int read is the next code.
    for (; type != 5000; type = va_arg(args, int)) {
      if (type == 5005 || type == 1000)
        parts << QString::fromWCharArray(va_arg(args, const wchar_t*));
      else if (type == 5010)
        parts << QString::number(va_arg(args, int));
    }
    va_end(args);
    sent << parts.join(QLatin1Char(' '));
    tokens << parts;
    return OdResBufPtr();
  }
};

// Fixture that puts a BarHub in place of the base fixture's hub and builds a fresh status bar on
// it for each test. No drawing is handed to that hub until a test calls open().
class StatusBarTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    // The base runs first, because host is taken over from it on the next line.
    DrawingTest::SetUp();
    bar_hub.host = host.get();
    bar_hub.manager.documents.clear();
    SetVySystemServices(&bar_hub);
    // Built last, so that the bar already finds the recording hub and its frame installed while it
    // is constructed.
    bar = std::make_unique<CVyStatusBarImpl>();
  }
  void TearDown() override
  {
    // The bar goes while bar_hub is still installed. Only then are the services pointed back to
    // the base's hub, which the base's own TearDown then finds in place. The global pointer must
    // not outlive bar_hub, which dies with the fixture.
    bar.reset();
    SetVySystemServices(&hub);
    DrawingTest::TearDown();
  }
  // Opens a document for the drawing and makes it visible to the bar. The returned document is the
  // one whose mainSelection the selection tests set.
  FakeDocument& open(CVyDatabaseImpl* drawing)
  {
    FakeDocument& document = openDocument(drawing);
    // openDocument registers the document with the base's hub, while the bar asks bar_hub. Both
    // the list and the active document have to be copied, or the bar would go on without a
    // drawing.
    bar_hub.manager.documents = hub.manager.documents;
    bar_hub.manager.active = hub.manager.active;
    return document;
  }
  // Finds a toggle by its object name and gives null when there is none, which the tests also use
  // to prove that a button is absent.
  QToolButton* button(const char* name) const
  {
    return bar->findChild<QToolButton*>(QString::fromLatin1(name));
  }

  // Declared before bar and therefore destroyed after it.
  BarHub bar_hub;
  std::unique_ptr<CVyStatusBarImpl> bar;
};
} // namespace

TEST_F(StatusBarTest, TheDrawingTogglesSetTheirVariableAndConfirmIt)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  // One row per toggle: the button, the getter that proves the drawing was changed, and the two
  // confirmations. Null texts mark a toggle that changes its variable silently, as LWT does.
  struct Case
  {
    const char* button;
    bool (CVyDatabaseImpl::*get)() const;
    const char* on;
    const char* off;
  } cases[] = {
    {"SNAP", &CVyDatabaseImpl::getSNAPMODE, "&lt;Snap On&gt;", "&lt;Snap Off&gt;"},
    {"GRID", &CVyDatabaseImpl::getGRIDMODE, "&lt;Grid On&gt;", "&lt;Grid Off&gt;"},
    {"ORTHO", &CVyDatabaseImpl::getORTHOMODE, "&lt;Ortho On&gt;", "&lt;Ortho Off&gt;"},
    {"LWT", &CVyDatabaseImpl::getLWDISPLAY, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QToolButton* toggle = button(c.button);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isCheckable());
    // Clicking a toggle must not take the keyboard focus away from wherever the user is typing.
    EXPECT_EQ(toggle->focusPolicy(), Qt::NoFocus);
    bar_hub.written.clear();
    toggle->setChecked(true);
    EXPECT_TRUE((drawing.get()->*c.get)());
    toggle->setChecked(false);
    EXPECT_FALSE((drawing.get()->*c.get)());
    if (c.on)
      EXPECT_EQ(bar_hub.written, (QStringList{c.on, c.off}));
    else
      EXPECT_TRUE(bar_hub.written.isEmpty());
  }
}

TEST_F(StatusBarTest, WithoutADrawingTheDrawingTogglesNeitherSetNorConfirm)
{
  // open() is not called here, so the hub has no document and the click has nothing to write to.
  for (const char* name : {"SNAP", "GRID", "ORTHO", "LWT"})
    button(name)->setChecked(true);
  EXPECT_TRUE(bar_hub.written.isEmpty()) << bar_hub.written.join('|').toStdString();
}

TEST_F(StatusBarTest, QuickInputAndCyclingKeepTheModeInTheSign)
{
  // The size of the number is the chosen mode and its sign says whether it is on. Switching off 2
  // gives -2 and switching on gives 2 again, so the choice survives. Zero holds no mode: switching
  // it on takes the third argument, and switching it off leaves 0. A value that is already
  // negative stays as it is when switched off again.
  EXPECT_EQ(CVyStatusBarImpl::SignRule(2, false, 3), -2);
  EXPECT_EQ(CVyStatusBarImpl::SignRule(-2, true, 3), 2);
  EXPECT_EQ(CVyStatusBarImpl::SignRule(0, true, 3), 3);
  EXPECT_EQ(CVyStatusBarImpl::SignRule(0, false, 3), 0);
  EXPECT_EQ(CVyStatusBarImpl::SignRule(-1, false, 2), -1);
  EXPECT_EQ(CVyStatusBarImpl::SignRule(0, true, 2), 2);

  host->setDYNMODE(2);
  // Checks the button without writing a confirmation. Without it the setChecked(false) below might
  // be no change at all, and a Qt button signals only real changes.
  bar->OnDYNChanged(true);
  button("QINPUT")->setChecked(false);
  EXPECT_EQ(host->getDYNMODE(), -2);
  button("QINPUT")->setChecked(true);
  EXPECT_EQ(host->getDYNMODE(), 2);
  EXPECT_EQ(bar_hub.written, (QStringList{"&lt;QInput Off&gt;", "&lt;QInput On&gt;"}));
}

// Each button owns one bit and must leave the others alone. POLAR is 0x8 and ETRACK 0x10, so both
// together give 0x18, and switching POLAR off leaves 0x10.
TEST_F(StatusBarTest, HostToggleBitsFollowTheClicks)
{
  host->setDYNASNAP(0);
  button("POLAR")->setChecked(true);
  EXPECT_EQ(host->getDYNASNAP(), 0x8);
  button("ETRACK")->setChecked(true);
  EXPECT_EQ(host->getDYNASNAP(), 0x18);
  button("POLAR")->setChecked(false);
  EXPECT_EQ(host->getDYNASNAP(), 0x10);

  // In OSMODE the bit 0x4000 works the other way round: it is set while snapping is off. The low
  // bits 0x3 are the chosen snaps and have to survive both clicks.
  host->setOSMODE(0x4003);
  button("ESNAP")->setChecked(true);
  EXPECT_EQ(host->getOSMODE(), 0x3);
  button("ESNAP")->setChecked(false);
  EXPECT_EQ(host->getOSMODE(), 0x4003);
  EXPECT_EQ(bar_hub.written, (QStringList{"&lt;Polar On&gt;", "&lt;ETrack On&gt;", "&lt;Polar Off&gt;",
                                          "&lt;ESnaps On&gt;", "&lt;ESnaps Off&gt;"}));
}

TEST_F(StatusBarTest, ESnapWithoutAChosenSnapOpensTheDraftingSettings)
{
  // Neither value has a snap chosen: 0 has no bits at all and 0x4000 has only the off bit.
  // Switching on would have no effect, so the dialog is opened instead.
  for (int osmode : {0, 0x4000}) {
    SCOPED_TRACE(osmode);
    host->setOSMODE(static_cast<OdInt16>(osmode));
    bar_hub.sent.clear();
    button("ESNAP")->setChecked(true);
    EXPECT_EQ(bar_hub.sent, QStringList{QStringLiteral("^P'_+DRAFTINGOPTIONS 3")});
    // The button springs back, since snapping is still off, and that return neither changes OSMODE
    // nor writes a confirmation.
    EXPECT_FALSE(button("ESNAP")->isChecked());
    EXPECT_EQ(host->getOSMODE(), osmode);
  }
  EXPECT_TRUE(bar_hub.written.isEmpty());
}

TEST_F(StatusBarTest, ReflectionsShowTheStateWithoutWritingAnything)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  // These calls go the opposite way to a click: the variable has changed elsewhere and the button
  // only has to show it. If they ran the click handler, the drawing's SNAPMODE would be set and a
  // confirmation written.
  bar->OnSNAPChanged(true);
  bar->OnOSNAPChanged(true);
  bar->OnDYNChanged(true);
  EXPECT_TRUE(button("SNAP")->isChecked());
  EXPECT_TRUE(button("ESNAP")->isChecked());
  EXPECT_FALSE(drawing->getSNAPMODE());
  EXPECT_TRUE(bar_hub.written.isEmpty());
  // Optional buttons without their DEBUGMODE2 bits do not exist, and their reflections do nothing.
  EXPECT_EQ(button("CYCLINGSELECTION"), nullptr);
  EXPECT_EQ(button("3DESNAP"), nullptr);
  bar->OnSELCYCChanged(true);

  drawing->setORTHOMODE(true);
  drawing->setGRIDMODE(true);
  // With its signals blocked the button looks checked without its handler having run. That leaves
  // a stale state which UpdateButtons has to correct.
  button("POLAR")->blockSignals(true);
  button("POLAR")->setChecked(true);
  button("POLAR")->blockSignals(false);
  bar->UpdateButtons(hub.manager.active);
  EXPECT_TRUE(button("ORTHO")->isChecked());
  EXPECT_TRUE(button("GRID")->isChecked());
  EXPECT_FALSE(button("POLAR")->isChecked()) << "ortho excludes polar";
  EXPECT_TRUE(button("MODEL")->isChecked());
  EXPECT_EQ(button("MODEL")->text(), QStringLiteral("MODEL"));
}

// On a sheet the space button says SHEET; inside one of its viewports (CVPORT naming it, as MSPACE
// and ACTIVATEVIEWPORT leave it) the work is in model space and it says MODEL, following CVPORT. A
// CVPORT that names no viewport of the sheet is the sheet's own space.
TEST_F(StatusBarTest, TheSpaceButtonFollowsWorkInsideASheetsViewport)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  drawing->setTILEMODE(false);
  // The test passes the notification on itself, naming the changed variable, and the bar reads the
  // new value from the drawing.
  bar->sysVarChanged(drawing.get(), OdString(L"TILEMODE"));
  EXPECT_EQ(button("MODEL")->text(), QStringLiteral("SHEET"));
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setCenterPoint(OdGePoint3d(100, 100, 0));
  viewport->setWidth(100);
  viewport->setHeight(80);
  // This number is what ties the viewport to the CVPORT value of 2 set below.
  viewport->setNumber(2);
  {
    // The inner block releases the write access to the sheet before the bar looks up its
    // viewports.
    OdDbBlockTableRecordPtr sheet = drawing->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
    sheet->appendOdDbEntity(viewport);
  }
  drawing->setCVPORT(2);
  bar->sysVarChanged(drawing.get(), OdString(L"CVPORT"));
  EXPECT_EQ(button("MODEL")->text(), QStringLiteral("MODEL"));
  // A full refresh must reach the same answer as the single notification did.
  bar->UpdateButtons(hub.manager.active);
  EXPECT_EQ(button("MODEL")->text(), QStringLiteral("MODEL"));
  // 1 stands for the sheet itself, so the button goes back although the viewport still exists.
  drawing->setCVPORT(1);
  bar->sysVarChanged(drawing.get(), OdString(L"CVPORT"));
  EXPECT_EQ(button("MODEL")->text(), QStringLiteral("SHEET"));
}

TEST_F(StatusBarTest, TheStatusLineMacroIsEvaluatedAfterEveryChange)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  // Only the $(...) part is evaluated and the text around it is kept: $(+,1,2) becomes 3, giving
  // "Sum 3".
  host->setMODEMACRO(OdString(L"Sum $(+,1,2)"));
  // CLAYER has nothing to do with the macro. It stands for an arbitrary variable of the active
  // drawing, whose change is enough for a new evaluation.
  bar->sysVarChanged(drawing.get(), OdString(L"CLAYER"));
  EXPECT_EQ(bar->MessageLabel()->text(), QStringLiteral("Sum 3"));
  // An empty message shows the macro's result again.
  bar->SetText(CVyString(L"Something else"), true);
  bar->SetText(CVyString(), true);
  EXPECT_EQ(bar->MessageLabel()->text(), QStringLiteral("Sum 3"));
  // A change in another drawing does not touch it.
  CVyDatabaseImplPtr other = newDrawing();
  // If the other drawing's change were followed, the label would now read 4. The old text shows
  // that the new macro was not evaluated.
  host->setMODEMACRO(OdString(L"$(+,2,2)"));
  bar->sysVarChanged(other.get(), OdString(L"CLAYER"));
  EXPECT_EQ(bar->MessageLabel()->text(), QStringLiteral("Sum 3"));
}

TEST_F(StatusBarTest, LongMessagesAreShortenedInPixels)
{
  // The frame's width is the limit for the message. 400 letters in 2400 pixels leave 6 pixels for
  // each, so the text overflows as soon as a W is wider than that.
  bar_hub.frame.GetVyWidget()->resize(2400, 100);
  bar->show();
  const QString text(400, QLatin1Char('W'));
  bar->SetText(CVyString(text), true);
  const QString shown = bar->MessageLabel()->text();
  EXPECT_LT(shown.size(), text.size());
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  // Measured in the label's own font, with the ellipsis included, since a count of characters says
  // nothing about the width.
  EXPECT_LE(QFontMetrics(bar->MessageLabel()->font()).horizontalAdvance(shown), 2400);
  bar->SetText(CVyString(L"short"), true);
  EXPECT_EQ(bar->MessageLabel()->text(), QStringLiteral("short"));
}

TEST_F(StatusBarTest, TheProgressMeterShowsWholePercentagesInPlaceOfTheCoordinates)
{
  // A child widget counts as visible only when its parents are shown too, so without this the
  // isVisible checks would fail.
  bar->show();
  bar->StartProgressor(CVyString(L"Loading"));
  EXPECT_TRUE(bar->ProgressBar()->isVisible());
  EXPECT_FALSE(bar->CoordinateLabel()->isVisible());
  EXPECT_EQ(bar->MessageLabel()->text(), QStringLiteral("Loading"));
  // The fraction is cut off, not rounded: 42.9 shows as 42, not 43.
  bar->MeterProgress(42.9);
  EXPECT_EQ(bar->ProgressBar()->value(), 42);
  // Values outside the range and NaN are dropped, not clamped. The meter stays at 42 and doesn't
  // jump to 100 or 0.
  bar->MeterProgress(150.0);
  bar->MeterProgress(std::nan(""));
  EXPECT_EQ(bar->ProgressBar()->value(), 42);

  // Only the bar's own thread drives it.
  QThread* worker = QThread::create([this] { bar->MeterProgress(80.0); });
  worker->start();
  // Waiting ends the worker before the value is read, so a call that did get through would be seen
  // as 80.
  worker->wait();
  delete worker;
  EXPECT_EQ(bar->ProgressBar()->value(), 42);

  bar->StopProgressor();
  EXPECT_FALSE(bar->ProgressBar()->isVisible());
  EXPECT_TRUE(bar->CoordinateLabel()->isVisible());
  // After the meter both labels hold a single blank, not an empty string and not the text shown
  // before.
  EXPECT_EQ(bar->MessageLabel()->text(), QStringLiteral(" "));
  EXPECT_EQ(bar->CoordinateLabel()->text(), QStringLiteral(" "));
}

TEST_F(StatusBarTest, ABusyBarShowsItsFormatWithoutPlaceholders)
{
  CVyQtProgressBar busy;
  // A range of 0 to 0 is Qt's busy state. There is no percentage then, so a plain format is shown
  // as it is and one made of placeholders gives no text.
  busy.setRange(0, 0);
  busy.setFormat(QStringLiteral("Working"));
  EXPECT_EQ(busy.text(), QStringLiteral("Working"));
  busy.setFormat(QStringLiteral("%p%"));
  EXPECT_TRUE(busy.text().isEmpty());
}

TEST_F(StatusBarTest, CoordinatesFollowThePointAndOnlyWiden)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  // With 2 and a base point the coordinates are relative and start with @. From (1,1) to (4,5) the
  // offset is 3 and 4, or a length of 5 at about 53 degrees, so a "3" appears in either notation.
  host->setCOORDS(2);
  const OdGePoint3d base(1, 1, 0);
  bar->RefreshCoords(OdGePoint3d(4, 5, 0), true, &base);
  const QString relative = bar->CoordinateLabel()->text();
  EXPECT_TRUE(relative.startsWith(QLatin1Char('@'))) << relative.toStdString();
  EXPECT_TRUE(relative.contains(QLatin1String("3"))) << relative.toStdString();
  // The same point and base with 1 give absolute coordinates, so it is the variable that decides
  // and not the presence of a base.
  host->setCOORDS(1);
  bar->RefreshCoords(OdGePoint3d(4, 5, 0), true, &base);
  EXPECT_FALSE(bar->CoordinateLabel()->text().startsWith(QLatin1Char('@')));
  const int wide = bar->CoordinateLabel()->minimumWidth();
  // The second argument picks the label: false writes to the coordinates, true to the message.
  bar->SetText(CVyString(QString(80, QLatin1Char('8'))), false);
  EXPECT_GT(bar->CoordinateLabel()->minimumWidth(), wide);
  const int wider = bar->CoordinateLabel()->minimumWidth();
  // The short text keeps the width reached by the long one, so the labels beside it don't jump
  // while the numbers change length.
  bar->SetText(CVyString(L"1"), false);
  EXPECT_EQ(bar->CoordinateLabel()->minimumWidth(), wider);
  EXPECT_EQ(bar->GetSubControl(CVyStatusBar::kCoordinates), bar->CoordinateLabel());
  EXPECT_EQ(bar->GetSubControl(static_cast<CVyStatusBar::SubElementId>(2)), nullptr);
}

namespace
{
// Adds an 8 by 6 viewport to the drawing's paper space and returns its id; the object itself is
// released on return. Every such viewport carries the annotation scale 1:2, whatever customScale
// is, so tests can vary the two apart.
OdDbObjectId addViewport(CVyDatabaseImpl* db, double customScale)
{
  OdDbObjectContextCollection scales(db);
  // The scale is added only when the drawing lacks it, since several viewports are added to the
  // same drawing.
  if (!scales.getContext(L"1:2"))
    scales.addContext(L"1:2", 1, 2);
  OdDbViewportPtr vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(5, 4, 0));
  vp->setWidth(8);
  vp->setHeight(6);
  vp->setLayer(db->getLayerZeroId());
  OdDbBlockTableRecordPtr sheet = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
  sheet->appendOdDbEntity(vp);
  vp->setAnnotationScale(scales.getContext(L"1:2"));
  // Set after the annotation scale, so that the caller's value is the one that remains.
  vp->setCustomScale(customScale);
  return vp->objectId();
}
} // namespace

TEST_F(StatusBarTest, TheAnnotationScaleIsTheDrawingsOrThatOfTheSelectedViewports)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  FakeDocument& document = open(drawing.get());
  EXPECT_EQ(bar->getUpdatedScaleValue().toQString(), CVyString(drawing->getCANNOSCALE()).toQString());
  bar->UpdateButtons(&document);
  EXPECT_EQ(bar->ScaleLabel()->text(),
            QStringLiteral("(") + CVyString(drawing->getCANNOSCALE()).toQString() + QStringLiteral(")"));

  drawing->setTILEMODE(false);
  // The work has to be in the sheet itself. Inside a viewport it would be in model space, where
  // the selected viewports don't decide the scale.
  drawing->setCVPORT(1);
  ASSERT_FALSE(drawing->IsModelLayoutActive());
  CVySelectionSetImplPrivate selection(&document, true);
  document.mainSelection = &selection;
  const OdDbObjectId half = addViewport(drawing.get(), 0.5);
  // Differs from 0.5 by a ten-millionth only. Selected together with half it still has to count as
  // the same scale and give "1:2", not "*VARIES*".
  const OdDbObjectId almost = addViewport(drawing.get(), 0.5000001);
  const OdDbObjectId quarter = addViewport(drawing.get(), 0.25);
  // A third fits no named scale, so it is shown as a decimal number with LUPREC digits, for
  // example 0.3333 with four.
  const OdDbObjectId third = addViewport(drawing.get(), 1.0 / 3.0);
  struct Case
  {
    std::vector<OdDbObjectId> selected;
    QString shown;
  } cases[] = {
    {{half, quarter}, QStringLiteral("*VARIES*")},
    {{half, almost}, QStringLiteral("1:2")},
    {{third}, QString::number(1.0 / 3.0, 'f', drawing->getLUPREC())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    selection.Clear();
    for (const OdDbObjectId& id : c.selected)
      selection.Add(id);
    EXPECT_EQ(bar->getUpdatedScaleValue().toQString(), c.shown);
  }
  selection.Clear();
  selection.Add(half);
  selection.Add(quarter);
  bar->UpdateButtons(&document);
  EXPECT_EQ(bar->ScaleLabel()->text(), QStringLiteral("(*VARIES*)"));
  // The document keeps a plain pointer to the local selection, so it is cleared before the
  // selection goes out of scope.
  document.mainSelection = nullptr;
}

TEST_F(StatusBarTest, TheSheetMenuListsSheetsByNameAndActivatesOneAsOneValue)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  OdDbDictionaryPtr layouts = drawing->getLayoutDictionaryId(true).safeOpenObject();
  // Rename the default sheet to "B" and add "A B" and "A", so name order differs from tab order.
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = it->objectId().safeOpenObject(OdDb::kForWrite);
    // The model layout is in the same dictionary and is recognised by its block record, not by its
    // name. It has to keep its name, as it is expected to be missing from the menu.
    if (layout->getBlockTableRecordId() != drawing->getModelSpaceId())
      layout->setLayoutName(OdString(L"B"));
  }
  OdDbLayoutManagerPtr manager = drawing->appServices()->layoutManager();
  manager->createLayout(L"A B", drawing.get());
  manager->createLayout(L"A", drawing.get());
  bar->CreateLayoutsPopupMenu(bar.get());
  ASSERT_NE(bar->SheetMenu(), nullptr);
  QStringList names;
  for (QAction* action : bar->SheetMenu()->actions())
    names << action->text();
  EXPECT_EQ(names.first(), QStringLiteral("A"));
  // The sheets were made in the order B, "A B", A, and the menu has to show A, "A B", B.
  EXPECT_LT(names.indexOf(QStringLiteral("A B")), names.indexOf(QStringLiteral("B")));
  EXPECT_FALSE(names.contains(QStringLiteral("Model")));
  for (QAction* action : bar->SheetMenu()->actions())
    EXPECT_FALSE(action->isChecked()) << "the model layout is active";

  bar_hub.sent.clear();
  bar_hub.tokens.clear();
  bar->SheetMenu()->actions().at(names.indexOf(QStringLiteral("A B")))->trigger();
  ASSERT_EQ(bar_hub.tokens.size(), 1);
  // Compared through tokens, because the joined text "_.SHEET_CONTROL _ACTIVATE A B" would look
  // the same if the sheet's name had been split in two.
  EXPECT_EQ(bar_hub.tokens.front(), (QStringList{"_.SHEET_CONTROL", "_ACTIVATE", "A B"}));
  // Rebuilt at every opening, not added to.
  bar->CreateLayoutsPopupMenu(bar.get());
  EXPECT_EQ(bar->SheetMenu()->actions().size(), names.size());
}

namespace
{
// The menu's texts without separators. An entry whose data is 0, or that has none, stands for the
// embedded scale list and is given as "<list>", as it has no text worth comparing.
QStringList entries(const QMenu* menu)
{
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator())
      texts << (action->data().toInt() == 0 ? QStringLiteral("<list>") : action->text());
  return texts;
}

// A few scales of the usual list, for drawings made here without one.
void addScales(CVyDatabaseImpl* db)
{
  // Scales that the drawing already has are left alone; the missing ones are added as one paper
  // unit to 1, 2 or 4 drawing units.
  OdDbObjectContextCollection scales(db);
  for (const auto& scale :
       {std::make_pair(L"1:1", 1.0), std::make_pair(L"1:2", 2.0), std::make_pair(L"1:4", 4.0)})
    if (!scales.getContext(scale.first))
      scales.addContext(scale.first, 1, scale.second);
}

// Finds an entry by the number in its data, which does not depend on its text or position. Null
// means that the menu doesn't offer it.
QAction* entry(const QMenu* menu, int data)
{
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->data().toInt() == data)
      return action;
  return nullptr;
}
} // namespace

TEST_F(StatusBarTest, TheAnnotationMenuOffersTheScaleListWhereItAppliesAndTheSwitchesAlways)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  addScales(drawing.get());
  FakeDocument& document = open(drawing.get());
  CVySelectionSetImplPrivate selection(&document, true);
  document.mainSelection = &selection;
  const OdDbObjectId viewport = addViewport(drawing.get(), 0.5);

  bar->addAnnotationScaleListMenu();
  EXPECT_EQ(entries(bar->AnnotationMenu()),
            (QStringList{"<list>", "Scale list...", "Display reference scales",
                         "Show all annotation representations for selected entity",
                         "Show annotation entities for current scale only",
                         "Automatically add scale to annotative entities"}));
  CVyQtWidgetAnnotationScaleList* list = bar->AnnotationScaleList();
  ASSERT_NE(list, nullptr);
  // The model layout: scale names only, the current one chosen.
  ASSERT_GT(list->listWidget()->count(), 1);
  EXPECT_NE(list->listWidget()->item(0)->text(), QStringLiteral("Scale to fit"));
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), CVyString(drawing->getCANNOSCALE()).toQString());

  // Sheet space with nothing selected: no list, no reference scales.
  drawing->setTILEMODE(false);
  drawing->setCVPORT(1);
  bar->addAnnotationScaleListMenu();
  EXPECT_EQ(bar->AnnotationScaleList(), nullptr);
  // Number 5 is the entry for the reference scales, which goes together with the list, while the
  // switch with number 2 stays.
  EXPECT_EQ(entry(bar->AnnotationMenu(), 5), nullptr);
  EXPECT_NE(entry(bar->AnnotationMenu(), 2), nullptr);
  // A selected viewport brings the list back, "Scale to fit" first; a locked one does not.
  selection.Add(viewport);
  bar->addAnnotationScaleListMenu();
  ASSERT_NE(bar->AnnotationScaleList(), nullptr);
  EXPECT_EQ(bar->AnnotationScaleList()->listWidget()->item(0)->text(), QStringLiteral("Scale to fit"));
  {
    // The block closes the viewport again, so the lock is in place before the menu is rebuilt from
    // it.
    OdDbViewportPtr vp = viewport.safeOpenObject(OdDb::kForWrite);
    vp->setLocked(true);
  }
  bar->addAnnotationScaleListMenu();
  EXPECT_EQ(bar->AnnotationScaleList(), nullptr);
  document.mainSelection = nullptr;
}

TEST_F(StatusBarTest, AChosenScaleGoesToTheDrawingByCommandOrToTheSelectedViewports)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  FakeDocument& document = open(drawing.get());
  CVySelectionSetImplPrivate selection(&document, true);
  document.mainSelection = &selection;
  // Neither viewport starts at 0.5, so finding 0.5 in both later proves that the choice reached
  // them. addViewport also puts 1:2 into the drawing's scales, which is why the list has it
  // without addScales.
  const OdDbObjectId first = addViewport(drawing.get(), 1.0);
  const OdDbObjectId second = addViewport(drawing.get(), 0.25);

  // The model layout: CANNOSCALE through the annotation command, the label follows.
  bar->addAnnotationScaleListMenu();
  CVyQtWidgetAnnotationScaleList* list = bar->AnnotationScaleList();
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> half = list->listWidget()->findItems(QStringLiteral("1:2"), Qt::MatchExactly);
  ASSERT_EQ(half.size(), 1);
  bar_hub.tokens.clear();
  list->slot_itemClicked(half.front());
  ASSERT_EQ(bar_hub.tokens.size(), 1);
  EXPECT_EQ(bar_hub.tokens.front(), (QStringList{"_ANNOTATIVEINTERNAL", "CANNOSCALE", "1:2"}));
  // The hub only records the command and CANNOSCALE is not changed by it, so the label takes its
  // text from the choice itself.
  EXPECT_EQ(bar->ScaleLabel()->text(), QStringLiteral("(1:2)"));

  // Two selected viewports in sheet space take the scale themselves; no command is sent.
  drawing->setTILEMODE(false);
  drawing->setCVPORT(1);
  selection.Add(first);
  selection.Add(second);
  bar->addAnnotationScaleListMenu();
  // Fetched again because the menu has been rebuilt, and the earlier pointer may belong to a list
  // that is gone.
  list = bar->AnnotationScaleList();
  ASSERT_NE(list, nullptr);
  bar_hub.tokens.clear();
  list->slot_itemClicked(list->listWidget()->findItems(QStringLiteral("1:2"), Qt::MatchExactly).front());
  EXPECT_TRUE(bar_hub.tokens.isEmpty());
  for (const OdDbObjectId& id : {first, second}) {
    OdDbViewportPtr vp = id.safeOpenObject();
    EXPECT_DOUBLE_EQ(vp->customScale(), 0.5);
  }
  // "Scale to fit" in sheet space sets the viewports to fit and reports no new scale.
  bar->onUpdateScaleValue(QStringLiteral("1:2"));
  list->slot_itemClicked(list->listWidget()->item(0));
  for (const OdDbObjectId& id : {first, second}) {
    OdDbViewportPtr vp = id.safeOpenObject();
    EXPECT_EQ(vp->standardScale(), OdDbViewport::kScaleToFit);
  }
  EXPECT_EQ(bar->ScaleLabel()->text(), QStringLiteral("(1:2)"));
  document.mainSelection = nullptr;
}

TEST_F(StatusBarTest, TheAnnotationSwitchesSendTheirNewValues)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  open(drawing.get());
  // Without a profile ANNOAUTOSCALE keeps its default, off at -4: the entry turns it on as 4.
  ASSERT_EQ(host->getANNOAUTOSCALE(), -4);
  bar->addAnnotationScaleListMenu();
  QAction* autoScale = entry(bar->AnnotationMenu(), 4);
  ASSERT_NE(autoScale, nullptr);
  EXPECT_FALSE(autoScale->isChecked());
  bar_hub.tokens.clear();
  // The handler is called directly, without opening the menu. It sends the negated value, so -4
  // becomes 4 and the number behind the sign is kept.
  bar->OnAnnotationActionClicked(autoScale);
  ASSERT_EQ(bar_hub.tokens.size(), 1);
  EXPECT_EQ(bar_hub.tokens.front(), (QStringList{"_ANNOTATIVEINTERNAL", "ANNOAUTOSCALE", "4"}));
  bar_hub.tokens.clear();
  bar->OnAnnotationActionClicked(entry(bar->AnnotationMenu(), 3));
  ASSERT_EQ(bar_hub.tokens.size(), 1);
  // This switch goes between 1 and 0 and not by sign; 0 is sent because it was on.
  EXPECT_EQ(bar_hub.tokens.front(), (QStringList{"_ANNOTATIVEINTERNAL", "ANNOALLVISIBLE", "0"}));
  bar_hub.tokens.clear();
  bar->OnAnnotationActionClicked(entry(bar->AnnotationMenu(), 1));
  // value(0) gives an empty list if nothing was sent, so the check fails without reading past the
  // end.
  EXPECT_EQ(bar_hub.tokens.value(0), (QStringList{"_EDITSCALELIST"}));
}

TEST_F(StatusBarTest, TheKeyboardMovesBetweenTheMenuAndTheScaleList)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  addScales(drawing.get());
  open(drawing.get());
  bar->addAnnotationScaleListMenu();
  CVyQtWidgetAnnotationScaleList* list = bar->AnnotationScaleList();
  ASSERT_NE(list, nullptr);
  QList<int> told;
  QObject::connect(list, &CVyQtWidgetAnnotationScaleList::signal_actionWidgetHoverd,
                   [&](CVyQtWidgetAnnotationScaleList::AnnotationMenuActionType type) { told << type; });
  QListWidget* items = list->listWidget();
  items->clearSelection();
  // Nothing selected: Down starts at the first entry, Up at the last.
  EXPECT_FALSE(list->moveSelectionBelow());
  EXPECT_EQ(list->currentItem(), items->item(0));
  EXPECT_TRUE(list->moveSelectionAbove()) << "up from the first entry leaves the list";
  // The list tells the menu which entry comes next. Up from the top wraps round to 4, the
  // automatic scale switch at the end of the menu; Down from the bottom goes to 1, "Scale
  // list...", right below the list.
  EXPECT_EQ(told.last(), 4);
  items->clearSelection();
  EXPECT_FALSE(list->moveSelectionAbove());
  EXPECT_EQ(list->currentItem(), items->item(items->count() - 1));
  EXPECT_TRUE(list->moveSelectionBelow()) << "down from the last entry leaves the list";
  EXPECT_EQ(told.last(), 1);
  // Return applies the entry the keyboard chose.
  items->clearSelection();
  list->moveSelectionBelow();
  bar_hub.tokens.clear();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Sent straight to the list, so the test needs neither a visible window nor the keyboard focus.
  QCoreApplication::sendEvent(list, &enter);
  ASSERT_EQ(bar_hub.tokens.size(), 1);
  // In the model layout the command is _ANNOTATIVEINTERNAL, CANNOSCALE and the name, so the third
  // value is the chosen scale.
  EXPECT_EQ(bar_hub.tokens.front().value(2), items->item(0)->text());
}
