// The fixed function keys of a window: help without a drawing, the drafting toggles with one.
#include <cstdarg>

#include <QWidget>

#include "cvysystemservices.h"
#include "mainwindow/cvypredefinedshortcut.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test::documents;

namespace
{
// The drawing hub with the typed command lists recorded, their texts joined by blanks.
class KeysHub : public DrawingTestHub
{
public:
  // The manager this hub hands out. The fixture points it at the base hub's manager, so documents
  // opened there are found while this hub is installed.
  CVyDocumentManager* shared = nullptr;
  QStringList sent;
  CVyDocumentManager* GetVyDocumentManager() override { return shared; }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    QStringList parts;
    // The list is a run of type codes ended by 5000. A wide string is read after 5005 or 1000;
    // another code is passed over without reading a value. So (5005, "A", 5005, "1", 5000) gives
    // "A 1".
    for (; type != 5000; type = va_arg(args, int))
      if (type == 5005 || type == 1000)
        parts << QString::fromWCharArray(va_arg(args, const wchar_t*));
    va_end(args);
    sent << parts.join(QLatin1Char(' '));
    return OdResBufPtr();
  }
};

class FunctionKeysTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    // The host and the manager come from the base fixture, so its SetUp has to run before these
    // lines.
    keys.host = host.get();
    keys.shared = &hub.manager;
    SetVySystemServices(&keys);
    CVyPredefinedShortcut::CreateMissing(&window);
  }
  void TearDown() override
  {
    // The base hub goes back first, so the base teardown runs with its own hub and not with the
    // recording one.
    SetVySystemServices(&hub);
    DrawingTest::TearDown();
  }
  // Presses the key as its shortcut does.
  void press(const char* key)
  {
    auto* shortcut = window.findChild<CVyPredefinedShortcut*>(QString::fromLatin1(key));
    // A failed assertion leaves this helper but not the calling test, which goes on with its next
    // line.
    ASSERT_NE(shortcut, nullptr) << key;
    // Emitting the signal needs no key event, focus or shown window.
    emit shortcut->activated();
  }

  KeysHub keys;
  QWidget window;
};
} // namespace

TEST_F(FunctionKeysTest, WithoutADrawingOnlyHelpWorks)
{
  press("F1");
  press("F7");
  press("F5");
  EXPECT_EQ(keys.sent, QStringList{QStringLiteral("'_HELP")});
  EXPECT_TRUE(keys.writtenLines.isEmpty());
}

TEST_F(FunctionKeysTest, F5CyclesTheIsometricPlaneAndNamesEachOne)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get());
  ASSERT_EQ(drawing->getSNAPISOPAIR(), 0);
  // The start value 0 is asserted above, so three presses run 0, 1, 2 and back to 0.
  const short expected[] = {1, 2, 0};
  for (short plane : expected) {
    press("F5");
    EXPECT_EQ(drawing->getSNAPISOPAIR(), plane);
  }
  // The command line shows HTML: the brackets go as entities, so that they show.
  EXPECT_EQ(keys.writtenLines, (QStringList{QStringLiteral(" &lt;IsometricPlane Right&gt;\r"),
                                            QStringLiteral(" &lt;IsometricPlane Left&gt;\r"),
                                            QStringLiteral(" &lt;IsometricPlane Top&gt;\r")}));
}

TEST_F(FunctionKeysTest, TheDraftingTogglesFlipTheirVariables)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get());
  // The start values are read, not assumed, so the test holds for whatever defaults a new drawing
  // has.
  const bool grid = drawing->getGRIDMODE();
  const bool ortho = drawing->getORTHOMODE();
  const bool snap = drawing->getSNAPMODE();
  press("F7");
  press("F8");
  press("F9");
  EXPECT_EQ(drawing->getGRIDMODE(), !grid);
  EXPECT_EQ(drawing->getORTHOMODE(), !ortho);
  EXPECT_EQ(drawing->getSNAPMODE(), !snap);

  const short tab = host->getTABMODE();
  press("F4");
  EXPECT_EQ(host->getTABMODE(), tab == 0 ? 1 : 0);
  const short dyn = host->getDYNMODE();
  press("F12");
  // Zero becomes 1 and another value changes its sign: 3 would become -3, which keeps the chosen
  // modes while they are off.
  EXPECT_EQ(host->getDYNMODE(), dyn == 0 ? 1 : -dyn);
}

TEST_F(FunctionKeysTest, F3WithoutAnyChosenSnapOpensTheDraftingOptions)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get());
  host->setOSMODE(0);
  press("F3");
  // With no snap chosen there is nothing to switch, so the key sends a command and leaves OSMODE
  // at 0.
  EXPECT_EQ(keys.sent, QStringList{QStringLiteral("^P'_+DRAFTINGOPTIONS 0")});
  EXPECT_EQ(host->getOSMODE(), 0);
  host->setOSMODE(37);
  press("F3");
  // The key adds the bit 16384 and keeps the chosen snaps: 37 becomes 16421.
  EXPECT_EQ(host->getOSMODE(), 37 | 16384);
}
