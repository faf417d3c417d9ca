// The properties palette of the program on an X server (xvfb-run, label gl), with real pointer
// input from xdotool: the program's own hosts, started as its entry starts them, open drawings
// made by ezdxf (and one converted by the program itself). A LINE clicked shows its General rows;
// Color chosen red in the palette is saved red, as ezdxf reads it, and U takes it back without
// the rows being made anew by a change of values; two LINEs on different layers show Layer "*VARIES*"
// until an entmod puts them on one. A customizable
// reference shows its parameters: a distance typed in the palette gives the saved reference an
// instance definition of its own whose lines are stretched to it, as ezdxf reads them back,
// and a text or a distance past the coordinate bound typed there is refused with the reason and
// leaves the distance. PROPERTIES typed
// brings the palette back after its close button closed it. A provider's groups follow the General
// one; its read-only row opens no editor; its refusal says the provider's reason. In a block-editing
// session a double-click on an authoring entity's grip opens the palette on that grip.
// A circle's Geometry rows follow LUPREC and take a typed Radius; a text's Rotation takes "45d".
// A circle's General rows take a Thickness, a Transparency and a Hyperlink that the saved
// drawing keeps. A block reference shows its block's name and its place; "90d" typed in its Rotation turns it
// with its attribute. A polyline's Vertex row picks the vertex whose Vertex Y is then typed; an
// ellipse's minor radius and a hatch's pattern scale typed in the palette are saved.
// A table activity's "Value Table" "..." opens "Property Value Table"; a state added there is in
// the saved drawing.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "RxDynamicLinker.h"
#include "DbEntity.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycustblockutils.h"
#include "cvyproperties.h"
#include "cvypropertieswindow.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "e2e/doorblock.h"
#include "userinput/cvymaintracker.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "support/paths.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

bool clickAt(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())}) &&
         xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// Two lines, 100 long, on the layers Walls and Doors; the second 50 above the first.
const char* const kTwoLines = R"(
import sys, ezdxf
d = ezdxf.new('R2018')
d.layers.add('Walls', color=3)
d.layers.add('Doors', color=5)
m = d.modelspace()
m.add_line((0, 0), (100, 0), dxfattribs={'layer': 'Walls'})
m.add_line((0, 50), (100, 50), dxfattribs={'layer': 'Doors'})
d.saveas(sys.argv[1])
print('made')
)";

// The colour of each LINE, in drawing order.
const char* const kLineColours = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace():
    if e.dxftype() == 'LINE':
        print('LINE %s %d' % (e.dxf.layer, e.dxf.color))
)";

// What each reference shows: its insertion point, then the spans in x and y of its block's lines.
const char* const kReferenceSpans = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace():
    if e.dxftype() == 'INSERT':
        xs, ys = [], []
        for l in d.blocks[e.dxf.name]:
            if l.dxftype() == 'LINE':
                xs += [l.dxf.start.x, l.dxf.end.x]
                ys += [l.dxf.start.y, l.dxf.end.y]
        if xs:
            print('at %g,%g span %g %g %s' % (e.dxf.insert.x, e.dxf.insert.y, max(xs) - min(xs), max(ys) - min(ys), e.dxf.name))
)";

// The lines of the block each reference at the point shows, as "line X1,Y1 X2,Y2 LENGTH" in the
// block's own coordinates, sorted.
const char* const kReferenceLines = R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
at = (float(sys.argv[2]), float(sys.argv[3]))
found = []
for e in d.modelspace():
    if e.dxftype() == 'INSERT' and abs(e.dxf.insert.x - at[0]) < 1e-9 and abs(e.dxf.insert.y - at[1]) < 1e-9:
        for l in d.blocks[e.dxf.name]:
            if l.dxftype() == 'LINE':
                s, t = l.dxf.start, l.dxf.end
                found.append('line %g,%g %g,%g %g' % (s.x, s.y, t.x, t.y, s.distance(t)))
for f in sorted(found):
    print(f)
)";

// The line of the reference at the point ("at X,Y span W H NAME"); empty when none is there.
QString referenceAt(const QStringList& references, const OdGePoint3d& at)
{
  const QString wanted = QStringLiteral("at %1,%2 span ").arg(at.x).arg(at.y);
  for (const QString& reference : references)
    if (reference.startsWith(wanted))
      return reference;
  return QString();
}


// A provider of LINEs, attached for one test: a read-only "Length" in Geometry and a "Tag" in
// Misc that refuses the text "bad" and says why.
std::map<OdUInt64, QString>& tags()
{
  static std::map<OdUInt64, QString> held;
  return held;
}

CVyVariant lineLength(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbLinePtr line = OdDbLine::cast(object);
  return line.isNull() ? CVyVariant() : CVyVariant(line->startPoint().distanceTo(line->endPoint()));
}

CVyVariant lineTag(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbLinePtr line = OdDbLine::cast(object);
  if (line.isNull())
    return CVyVariant();
  const auto it = tags().find(static_cast<OdUInt64>(line->objectId().getHandle()));
  return CVyVariant(CVyString(it == tags().end() ? QStringLiteral("none") : it->second));
}

int setLineTag(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  OdDbLinePtr line = OdDbLine::cast(object);
  if (line.isNull() || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  if (value.GetString().toQString() == QLatin1String("bad")) {
    CVyPropertyDescription::SetRefusalReason(CVyString(QStringLiteral("A tag cannot be bad.")));
    return kVyPropertyRefused;
  }
  tags()[static_cast<OdUInt64>(line->objectId().getHandle())] = value.GetString().toQString();
  return kVyPropertyTaken;
}

class LineRows : public CVyPropertyPEImpl
{
public:
  LineRows()
    : m_length(L"Length", L"Geometry", CVyPropertyTypeImpl(CVyVariant::kDouble), lineLength),
      m_tag(L"Tag", L"Misc", CVyPropertyTypeImpl(CVyVariant::kString), lineTag, setLineTag)
  {
  }
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override
  {
    CVyPropertyPEImpl::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    if (!container)
      container = new CVyPropertiesContainerImpl;
    const CVyPropertyDescription* rows[] = {&m_length, &m_tag};
    container->Add(rows, 2);
  }

private:
  CVyPropertyDescriptionImpl m_length;
  CVyPropertyDescriptionImpl m_tag;
};

class PropertiesPaletteScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs an X display and xdotool";
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  }

  void send(RunningProgram& program, const QString& text) { program.hub.SendStringToExecute(CVyString(text)); }

  // Opens the drawing in the running program, zoomed to its extents; false when it did not open.
  bool open(RunningProgram& program, const QString& path)
  {
    send(program, QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(path)));
    const bool opened = processUntil([&] {
      CVyDocument* document = program.activeDocument();
      return document && document->GetVyDatabase() &&
             QString::fromStdWString(document->GetVyDatabase()->getFilename().c_str()).endsWith(QFileInfo(path).fileName());
    });
    if (!opened)
      return false;
    send(program, QStringLiteral("_ZOOM\nE\n"));
    return processUntil([&] { return !program.commandsHost.IsPending(program.activeDocument()); });
  }

  // The program's window at the size the clicks expect, with the drawing open.
  void show(RunningProgram& program, const QString& drawing)
  {
    program.window->setGeometry(20, 20, 1400, 850);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    ASSERT_TRUE(open(program, drawing));
  }

  // The drawing shown with PROPERTIES typed: the palette, once it shows.
  void showWithPalette(RunningProgram& program, const QString& drawing, CVyPropertiesWindow*& palette)
  {
    ASSERT_TRUE(program.window);
    ASSERT_NO_FATAL_FAILURE(show(program, drawing));
    send(program, QStringLiteral("PROPERTIES\n"));
    palette = program.window->GetPropertiesWindow();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));
  }

  // The screen point of a drawing point in the active document's window.
  QPoint screenPoint(RunningProgram& program, const OdGePoint3d& point)
  {
    CVyDocument* document = program.activeDocument();
    auto* window = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
    QWidget* area = window ? window->GetOverallWindow() : nullptr;
    CVyView* view = document->GetActiveVyView();
    if (!area || !view)
      return QPoint();
    return area->mapToGlobal(view->WorldToDevice(point));
  }

  // The centre of a row's value cell on the screen.
  static QPoint valueCell(QTreeWidget* tree, QTreeWidgetItem* row)
  {
    tree->scrollToItem(row);
    const QRect rect = tree->visualItemRect(row);
    return tree->viewport()->mapToGlobal(QPoint(tree->columnViewportPosition(1) + 20, rect.center().y()));
  }

  static QString value(CVyPropertiesWindow* palette, const char* group, const char* name)
  {
    QTreeWidgetItem* row = palette->FindRow(QString::fromLatin1(group), QString::fromLatin1(name));
    return row ? row->text(1) : QStringLiteral("(no row)");
  }

  // The row editor that shows (one that closed may wait to be deleted).
  template <class Editor>
  static Editor* shownEditor(QTreeWidget* tree)
  {
    for (Editor* editor : tree->findChildren<Editor*>(QStringLiteral("PropertyValueEditor")))
      if (editor->isVisible())
        return editor;
    return nullptr;
  }

  // Chooses an entry of a row's list with two clicks: the cell opens the list's editor, the
  // editor's popup offers the entry.
  bool choose(CVyPropertiesWindow* palette, QTreeWidgetItem* row, const QString& entry)
  {
    QTreeWidget* tree = palette->GetPropertyList();
    if (!clickAt(valueCell(tree, row)))
      return false;
    QComboBox* editor = nullptr;
    if (!processUntil([&] {
          editor = shownEditor<QComboBox>(tree);
          return editor != nullptr;
        }))
      return false;
    if (!clickAt(editor->mapToGlobal(editor->rect().center())))
      return false;
    QAbstractItemView* list = editor->view();
    if (!processUntil([&] { return list->isVisible(); }))
      return false;
    const int index = editor->findText(entry);
    if (index < 0)
      return false;
    const QModelIndex at = list->model()->index(index, 0);
    list->scrollTo(at);
    return clickAt(list->viewport()->mapToGlobal(list->visualRect(at).center()));
  }

  // Types the text into a row's line editor, opened by a click on the cell, and Return.
  bool typeInto(CVyPropertiesWindow* palette, QTreeWidgetItem* row, const QString& text)
  {
    QTreeWidget* tree = palette->GetPropertyList();
    // A click soon after the last one on the same row would be its double-click, which opens no
    // editor: the interval passes first.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    if (!clickAt(valueCell(tree, row)))
      return false;
    QLineEdit* editor = nullptr;
    if (!processUntil([&] {
          editor = shownEditor<QLineEdit>(tree);
          return editor && editor->hasFocus();
        }))
      return false;
    return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"), text}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  // Types the text into the row of the group and waits until the row shows what it should; false
  // (with what the row shows) when it does not.
  ::testing::AssertionResult typeUntilShown(CVyPropertiesWindow* palette, const char* group, const char* name,
                                            const QString& text, const QString& shown)
  {
    if (!typeInto(palette, palette->FindRow(QString::fromLatin1(group), QString::fromLatin1(name)), text))
      return ::testing::AssertionFailure() << "no editor for " << name;
    if (!processUntil([&] { return value(palette, group, name) == shown; }))
      return ::testing::AssertionFailure() << name << " shows " << value(palette, group, name).toStdString();
    return ::testing::AssertionSuccess();
  }

  // Clears the selection, clicks the point and waits for the palette's caption.
  ::testing::AssertionResult pick(RunningProgram& program, CVyPropertiesWindow* palette, const OdGePoint3d& point,
                                  const char* caption)
  {
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    if (!clickAt(screenPoint(program, point)))
      return ::testing::AssertionFailure() << "no click";
    if (!processUntil([&] { return palette->GetCaption() == QLatin1String(caption); }))
      return ::testing::AssertionFailure() << "the palette shows " << palette->GetCaption().toStdString();
    return ::testing::AssertionSuccess();
  }

  // A real double-click of the left button there. The program runs in this process: between
  // the two clicks it takes the first (the pick), as it does while the user's finger goes up.
  static bool doubleClickAt(const QPoint& global)
  {
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())}) ||
        !xdotool({QStringLiteral("click"), QStringLiteral("1")}))
      return false;
    QTest::qWait(120);
    return xdotool({QStringLiteral("click"), QStringLiteral("1")});
  }

  // The dock the palette shows in.
  static QDockWidget* dockOf(QWidget* palette)
  {
    for (QWidget* up = palette->parentWidget(); up; up = up->parentWidget())
      if (auto* dock = qobject_cast<QDockWidget*>(up))
        return dock;
    return nullptr;
  }

  // A batch run of the script with the customizable-block test add-in, bounded.
  RunResult runWithTestBlocks(const QString& scriptName, const QByteArray& script, const QStringList& drawings = {})
  {
    write(scriptName, script);
    RunOptions batch;
    batch.timeoutMs = 60000;
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                           QStringLiteral("-b"), file(scriptName)} +
                 drawings,
               batch);
  }

  // The first entity of the active drawing's model space (the lower of kTwoLines); null when none.
  static OdDbObjectId firstModelEntity(RunningProgram& program)
  {
    OdDbBlockTableRecordPtr space = program.activeDocument()->GetVyDatabase()->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = space->newIterator();
    return it->done() ? OdDbObjectId() : it->objectId();
  }

  // Door of the given lines made by ezdxf, then made customizable in the program's block editor by
  // a batch run typing kDoorAuthoring, and the script's tail after it.
  void authorDoor(const QString& drawing, const char* lines, const QByteArray& tail)
  {
    const QString made = QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
door = doc.blocks.new('Door')
for a, b in (%1):
    door.add_line(a, b)
doc.saveas(sys.argv[1])
print('made')
)").arg(QString::fromLatin1(lines));
    ASSERT_EQ(runEzdxf(made.toUtf8().constData(), {drawing}), QStringList{QStringLiteral("made")});
    write(QStringLiteral("author.scr"), QByteArray(kDoorAuthoring) + "_CBSAVE\n_CBCLOSE\n" + tail + "_QSAVE\n_EXIT\n");
    RunOptions batch;
    batch.timeoutMs = 60000;
    const RunResult authored =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("author.scr")), drawing}, batch);
    ASSERT_EQ(authored.exitCode, 0) << authored.out.toStdString() << authored.err.toStdString();
  }

  bool saveAs(RunningProgram& program, const QString& path)
  {
    send(program, QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(path)));
    return processUntil([&] { return QFileInfo::exists(path) && !program.commandsHost.IsPending(program.activeDocument()); });
  }
};

TEST_F(PropertiesPaletteScreenTest, ALineShowsItsGeneralRowsTakesRedBackByUndoAndTwoLayersVary)
{
  const QString drawing = file(QStringLiteral("lines.dxf"));
  ASSERT_EQ(runEzdxf(kTwoLines, {drawing}), QStringList{QStringLiteral("made")});

  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));

  // A click on the lower line selects it: its General rows.
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Line"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("Walls"));
  EXPECT_EQ(value(palette, "General", "Color"), QStringLiteral("ByLayer"));
  EXPECT_EQ(value(palette, "General", "Linetype"), QStringLiteral("ByLayer"));
  EXPECT_EQ(value(palette, "General", "Lineweight"), QStringLiteral("ByLayer"));
  QTreeWidget* tree = palette->GetPropertyList();
  ASSERT_GE(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("General"));

  // Red chosen in the palette.
  QTreeWidgetItem* color = palette->FindRow(QStringLiteral("General"), QStringLiteral("Color"));
  ASSERT_NE(color, nullptr);
  ASSERT_TRUE(choose(palette, color, QStringLiteral("Red")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "General", "Color") == QLatin1String("Red"); }))
    << value(palette, "General", "Color").toStdString();

  // Another layer chosen changes values only: the rows stay the rows they were.
  const int built = palette->RowBuildCount();
  ASSERT_TRUE(choose(palette, palette->FindRow(QStringLiteral("General"), QStringLiteral("Layer")),
                     QStringLiteral("Doors")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "General", "Layer") == QLatin1String("Doors"); }))
    << value(palette, "General", "Layer").toStdString();
  EXPECT_EQ(palette->RowBuildCount(), built);
  EXPECT_EQ(palette->FindRow(QStringLiteral("General"), QStringLiteral("Color")), color);
  EXPECT_EQ(value(palette, "General", "Color"), QStringLiteral("Red"));

  // Each U takes one change back, the layer first (and ends the selection, as it does for a
  // command); the line holds what was undone, and the palette shows it once it is selected again.
  const OdDbObjectId lowerLine = firstModelEntity(program);
  ASSERT_FALSE(lowerLine.isNull());
  auto held = [&] {
    OdDbEntityPtr line = OdDbEntity::cast(lowerLine.openObject().get());
    return line.isNull() ? QString() : QString::fromStdWString(line->layer().c_str()) + QLatin1Char(' ') +
                                         QString::number(line->color().colorIndex());
  };
  EXPECT_EQ(held(), QStringLiteral("Doors 1"));
  send(program, QStringLiteral("_U\n"));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("No selection"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(held(), QStringLiteral("Walls 1"));
  send(program, QStringLiteral("_U\n"));
  ASSERT_TRUE(processUntil([&] { return held() == QLatin1String("Walls 256"); })) << held().toStdString();
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return value(palette, "General", "Color") == QLatin1String("ByLayer"); }))
    << value(palette, "General", "Color").toStdString();
  EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("Walls"));

  // Red again, saved: ezdxf reads a red line. (Saving ends the selection, as any command that
  // does not work on it does.)
  ASSERT_TRUE(choose(palette, palette->FindRow(QStringLiteral("General"), QStringLiteral("Color")),
                     QStringLiteral("Red")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "General", "Color") == QLatin1String("Red"); }));
  const QString red = file(QStringLiteral("red.dxf"));
  ASSERT_TRUE(saveAs(program, red));
  EXPECT_EQ(runEzdxf(kLineColours, {red}),
            (QStringList{QStringLiteral("LINE Walls 1"), QStringLiteral("LINE Doors 256")}));

  // Both lines clicked: two lines on two layers.
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Line"); }))
    << palette->GetCaption().toStdString();
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 50, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("All (2)"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("*VARIES*"));
  EXPECT_EQ(value(palette, "General", "Color"), QStringLiteral("*VARIES*"));
  EXPECT_EQ(value(palette, "General", "Linetype"), QStringLiteral("ByLayer"));
  xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("propertiespalette-varies"));

  // entmod puts the upper line on Walls as well: the layers agree, and the rows stay.
  const int shownRows = palette->RowBuildCount();
  send(program, QStringLiteral("(entmod (subst (cons 8 \"Walls\") (assoc 8 (entget (entlast))) (entget (entlast))))\n"));
  EXPECT_TRUE(processUntil([&] { return value(palette, "General", "Layer") == QLatin1String("Walls"); }))
    << value(palette, "General", "Layer").toStdString() << "\n"
    << CVyCommandWindow::GetDockedWindow()->OutputContent(program.activeDocument())->toPlainText().right(400).toStdString();
  EXPECT_EQ(palette->RowBuildCount(), shownRows);

  // The palette's own close button closes it; PROPERTIES typed brings it back.
  QDockWidget* dock = dockOf(palette);
  ASSERT_NE(dock, nullptr);
  // The title bar's one button that is no toggle (the other pins the palette).
  QAbstractButton* close = nullptr;
  if (dock->titleBarWidget())
    for (QAbstractButton* button : dock->titleBarWidget()->findChildren<QAbstractButton*>())
      if (!button->isCheckable())
        close = button;
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(processUntil([&] { return close->isVisible(); }));
  ASSERT_TRUE(clickAt(close->mapToGlobal(close->rect().center())));
  ASSERT_TRUE(processUntil([&] { return !palette->isVisible(); }));
  send(program, QStringLiteral("PROPERTIES\n"));
  EXPECT_TRUE(processUntil([&] { return palette->isVisible(); }));
}

// Two circles selected: their Area in square units (in square inches and feet under
// architectural units), and the Layer row set to another layer puts both on it, as ezdxf reads
// the saved drawing.
TEST_F(PropertiesPaletteScreenTest, TwoCirclesTakeTheLayerChosenInThePalette)
{
  const QString drawing = file(QStringLiteral("circles.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
d.layers.add('Walls', color=3)
m = d.modelspace()
m.add_circle((20, 20), 10)
m.add_circle((70, 20), 10)
m.add_line((0, 0), (100, 50), dxfattribs={'layer': 'Walls'})
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(30, 20, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Circle"); }))
    << palette->GetCaption().toStdString();
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(80, 20, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("All (2)"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("0"));
  EXPECT_EQ(value(palette, "Geometry", "Area"), QStringLiteral("314.1593"));
  // Under architectural units an area is in square inches and feet, no length.
  send(program, QStringLiteral("(setvar \"LUNITS\" 4)\n"));
  EXPECT_TRUE(processUntil([&] {
    return value(palette, "Geometry", "Area") == QLatin1String("314.1593 sq in (2 sq ft, 26.1593 sq in)");
  })) << value(palette, "Geometry", "Area").toStdString();
  ASSERT_TRUE(choose(palette, palette->FindRow(QStringLiteral("General"), QStringLiteral("Layer")),
                     QStringLiteral("Walls")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "General", "Layer") == QLatin1String("Walls"); }))
    << value(palette, "General", "Layer").toStdString();
  const QString saved = file(QStringLiteral("walls.dxf"));
  ASSERT_TRUE(saveAs(program, saved));
  EXPECT_EQ(runEzdxf(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE'):
    print('CIRCLE %s' % e.dxf.layer)
)",
                     {saved}),
            (QStringList{QStringLiteral("CIRCLE Walls"), QStringLiteral("CIRCLE Walls")}));
}

TEST_F(PropertiesPaletteScreenTest, ACustomizableReferenceTakesADistanceAndRefusesAText)
{
  // The drawing of a dynamic block converted by the program itself into a customizable one.
  const QString converted = file(QStringLiteral("door.dxf"));
  write(QStringLiteral("make.scr"), "NORUTESTDYNBLOCKNAMED\nDoor\n-CBCONVERT\nDoor\nReplace\n_SAVEAS\nDXF\n2018\n" +
                                      converted.toUtf8() + "\n");
  RunOptions batch;
  batch.timeoutMs = 60000;
  const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestDynBlockFactory.tx"),
                              QStringLiteral("-b"), file(QStringLiteral("make.scr"))},
                             batch);
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
  const QStringList before = runEzdxf(kReferenceSpans, {converted});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_NO_FATAL_FAILURE(show(program, converted));
  send(program, QStringLiteral("PROPERTIES\n"));
  CVyPropertiesWindow* palette = window.GetPropertiesWindow();
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));

  // A point on a line of the first reference's block, where the reference shows it.
  OdGePoint3d onReference;
  OdGePoint3d insertion;
  bool found = false;
  {
    OdDbBlockTableRecordPtr space = program.activeDocument()->GetVyDatabase()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done() && !found; it->step()) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject().get());
      if (reference.isNull())
        continue;
      OdDbBlockTableRecordPtr block = reference->blockTableRecord().safeOpenObject();
      for (OdDbObjectIteratorPtr in = block->newIterator(); !in->done() && !found; in->step()) {
        OdDbLinePtr line = OdDbLine::cast(in->objectId().openObject().get());
        if (line.isNull())
          continue;
        onReference = (line->startPoint() + (line->endPoint() - line->startPoint()) / 2.0)
                        .transformBy(reference->blockTransform());
        insertion = reference->position();
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  ASSERT_TRUE(clickAt(screenPoint(program, onReference)));
  ASSERT_TRUE(processUntil([&] { return palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1")); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "Custom", "Distance1"), QStringLiteral("10.0000"));
  EXPECT_NE(palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Visibility1")), nullptr);
  EXPECT_NE(palette->FindRow(QStringLiteral("General"), QStringLiteral("Layer")), nullptr);

  // 15 typed: the instance stretches.
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1")),
                       QStringLiteral("15")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "Custom", "Distance1") == QLatin1String("15.0000"); }))
    << value(palette, "Custom", "Distance1").toStdString() << " " << palette->GetMessage().toStdString();
  xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("propertiespalette-stretched"));

  // Distances past the coordinate bound either way are refused with the reason; the reference
  // keeps 15, on the palette and in the saved drawing below.
  for (const char* huge : {"1e300", "-1e300"}) {
    ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1")),
                         QString::fromLatin1(huge)));
    ASSERT_TRUE(processUntil([&] { return palette->GetMessage().contains(QLatin1String("coordinates within")); }))
      << huge << " " << palette->GetMessage().toStdString() << " " << value(palette, "Custom", "Distance1").toStdString();
    EXPECT_TRUE(palette->GetMessage().contains(QLatin1String("old value stays"))) << palette->GetMessage().toStdString();
    EXPECT_EQ(value(palette, "Custom", "Distance1"), QStringLiteral("15.0000")) << huge;
    // The same distance again is taken and clears the message for the next refusal.
    ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1")),
                         QStringLiteral("15")));
    ASSERT_TRUE(processUntil([&] { return palette->GetMessage().isEmpty(); })) << palette->GetMessage().toStdString();
  }

  // A text is refused: the distance stays and the palette says why.
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1")),
                       QStringLiteral("wide")));
  ASSERT_TRUE(processUntil([&] { return !palette->GetMessage().isEmpty(); }));
  EXPECT_TRUE(palette->GetMessage().contains(QLatin1String("Distance1"))) << palette->GetMessage().toStdString();
  EXPECT_TRUE(palette->GetMessage().contains(QLatin1String("wide"))) << palette->GetMessage().toStdString();
  EXPECT_EQ(value(palette, "Custom", "Distance1"), QStringLiteral("15.0000"));

  const QString stretched = file(QStringLiteral("stretched.dxf"));
  ASSERT_TRUE(saveAs(program, stretched));
  const QStringList after = runEzdxf(kReferenceSpans, {stretched});
  ASSERT_FALSE(referenceAt(before, insertion).isEmpty()) << before.join('\n').toStdString();
  ASSERT_FALSE(referenceAt(after, insertion).isEmpty()) << after.join('\n').toStdString();
  // The reference shows an instance definition of its own now, as after a grip drag; the
  // others still show the block.
  const QString wasBlock = referenceAt(before, insertion).section(' ', 5);
  const QString isBlock = referenceAt(after, insertion).section(' ', 5);
  EXPECT_EQ(wasBlock, QStringLiteral("Door")) << before.join('\n').toStdString();
  EXPECT_TRUE(isBlock.startsWith(QLatin1String("*U"))) << after.join('\n').toStdString();
  EXPECT_EQ(after.filter(QStringLiteral(" Door")).size(), before.filter(QStringLiteral(" Door")).size() - 1)
    << after.join('\n').toStdString();
  // Its frame is stretched to 15 at the right, as the stretch activity's frame holds the right
  // edge and the ends of the top and bottom edges there; the left edge stays.
  const QStringList at{QString::number(insertion.x, 'g', 17), QString::number(insertion.y, 'g', 17)};
  EXPECT_EQ(runEzdxf(kReferenceLines, QStringList{converted} + at),
            (QStringList{QStringLiteral("line 0,0 10,0 10"), QStringLiteral("line 0,5 0,0 5"),
                         QStringLiteral("line 10,0 10,5 5"), QStringLiteral("line 10,5 0,5 10")}));
  EXPECT_EQ(runEzdxf(kReferenceLines, QStringList{stretched} + at),
            (QStringList{QStringLiteral("line 0,0 15,0 15"), QStringLiteral("line 0,5 0,0 5"),
                         QStringLiteral("line 15,0 15,5 5"), QStringLiteral("line 15,5 0,5 15")}));
}
TEST_F(PropertiesPaletteScreenTest, AProvidersRowsFollowTheGeneralOnesReadOnlyAsTheySayAndRefusalsSayWhy)
{
  const QString drawing = file(QStringLiteral("lengths.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
m = d.modelspace()
m.add_line((0, 0), (100, 0))
m.add_line((0, 50), (80, 50))
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});

  RunningProgram program;
  ASSERT_TRUE(program.window);
  vyPropertyKitInit();
  OdSmartPtr<LineRows> rows(new LineRows, kOdRxObjAttach);
  rows->AttachTo(OdDbLine::desc());
  struct Detach
  {
    LineRows* rows;
    ~Detach()
    {
      rows->DetachFrom(OdDbLine::desc());
      vyPropertyKitUninit();
    }
  } detach{rows.get()};
  CVyMainWindowImpl& window = *program.window;
  ASSERT_NO_FATAL_FAILURE(show(program, drawing));
  send(program, QStringLiteral("PROPERTIES\n"));
  CVyPropertiesWindow* palette = window.GetPropertiesWindow();
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); }));

  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Tag")); }))
    << palette->GetCaption().toStdString();
  QTreeWidget* tree = palette->GetPropertyList();
  QStringList groups;
  for (int g = 0; g < tree->topLevelItemCount(); ++g)
    groups << tree->topLevelItem(g)->text(0);
  EXPECT_EQ(groups, (QStringList{QStringLiteral("General"), QStringLiteral("Geometry"), QStringLiteral("Misc")}));
  EXPECT_EQ(value(palette, "Geometry", "Length"), QStringLiteral("100.0000"));
  EXPECT_EQ(value(palette, "Misc", "Tag"), QStringLiteral("none"));

  // The read-only row shows so and opens no editor when clicked.
  QTreeWidgetItem* length = palette->FindRow(QStringLiteral("Geometry"), QStringLiteral("Length"));
  EXPECT_TRUE(palette->IsRowReadOnly(length));
  EXPECT_FALSE(length->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(length->foreground(1).color(), palette->palette().color(QPalette::Disabled, QPalette::Text));
  ASSERT_TRUE(clickAt(valueCell(tree, length)));
  program.window->repaint();
  QTest::qWait(300);
  EXPECT_EQ(shownEditor<QLineEdit>(tree), nullptr);
  EXPECT_EQ(shownEditor<QComboBox>(tree), nullptr);

  // A refused tag keeps the old one and tells the provider's reason; a good one is taken.
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Tag")), QStringLiteral("bad")));
  ASSERT_TRUE(processUntil([&] { return !palette->GetMessage().isEmpty(); }));
  EXPECT_EQ(palette->GetMessage(), QStringLiteral("A tag cannot be bad."));
  EXPECT_EQ(value(palette, "Misc", "Tag"), QStringLiteral("none"));
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(program.activeDocument());
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(QLatin1String("A tag cannot be bad.")); }));
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Tag")), QStringLiteral("door")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "Misc", "Tag") == QLatin1String("door"); }));
  EXPECT_TRUE(palette->GetMessage().isEmpty()) << palette->GetMessage().toStdString();

  // With the shorter line as well: lengths and tags differ.
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(40, 50, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("All (2)"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "Geometry", "Length"), QStringLiteral("*VARIES*"));
  EXPECT_EQ(value(palette, "Misc", "Tag"), QStringLiteral("*VARIES*"));
  EXPECT_EQ(value(palette, "General", "Layer"), QStringLiteral("0"));
}

TEST_F(PropertiesPaletteScreenTest, ADoubleClickOnAnAuthoringEntityRunsItsOwnCommandThePaletteOnAGrip)
{
  const QString drawing = file(QStringLiteral("grip.dxf"));
  const RunResult made = runWithTestBlocks(QStringLiteral("make.scr"),
                                           "NORUTESTGRIPBLOCK\nWindow\n_SAVEAS\nDXF\n2018\n" + drawing.toUtf8() + "\n");
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_NO_FATAL_FAILURE(show(program, drawing));
  CVyDocument* document = program.activeDocument();
  CVyPropertiesWindow* palette = window.GetPropertiesWindow();
  ASSERT_NE(palette, nullptr);
  if (QDockWidget* dock = dockOf(palette))
    dock->close();
  ASSERT_TRUE(processUntil([&] { return !palette->isVisible(); }));
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  const auto said = [&] { return output->toPlainText(); };
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);
  const auto deselect = [&] {
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    return processUntil([&] { return picked->IsEmpty() && !program.commandsHost.IsPending(document); });
  };

  send(program, QStringLiteral("_BEDIT\nWindow\n"));
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  ASSERT_NE(blocks, nullptr);
  ASSERT_TRUE(processUntil([&] { return blocks->IsBEDITActive(document); })) << said().toStdString();
  ASSERT_TRUE(deselect());

  // The session's reference shows the mirror element's grip at (10,5) over the element's line: a
  // double-click there is on the grip, whose command is the Properties palette, opened on it.
  ASSERT_TRUE(doubleClickAt(screenPoint(program, OdGePoint3d(10, 5, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->isVisible(); })) << said().toStdString();
  ASSERT_EQ(picked->Length(), 1);
  {
    OdDbObjectPtr grip = picked->GetAt(0).openObject();
    ASSERT_FALSE(grip.isNull());
    EXPECT_EQ(QString::fromStdWString(grip->isA()->name().c_str()), QStringLiteral("VyDbCustBlockFlipGripEntity"));
  }
  // The palette shows the grip's own rows, where the grip stands in the block.
  EXPECT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Mirror Grip Point"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "Geometry", "Base X"), QStringLiteral("10.0000"));
  EXPECT_EQ(value(palette, "Geometry", "Base Y"), QStringLiteral("5.0000"));
  EXPECT_NE(palette->FindRow(QStringLiteral("General"), QStringLiteral("Color")), nullptr);
  xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("propertiespalette-grip"));
}

// A circle and a text, as the drawing's units show them: LUPREC 2 gives the circle's Geometry
// rows two decimals, a Radius of 7 typed in the palette is the saved circle's radius (ezdxf), a
// word typed there is refused and the radius stays, and "45d" in the text's Rotation row is taken.
TEST_F(PropertiesPaletteScreenTest, ACirclesGeometryRowsFollowTheUnitsAndTakeARadiusATextTakes45d)
{
  const QString drawing = file(QStringLiteral("circle.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
d.header['$LUPREC'] = 2
d.header['$AUPREC'] = 0
m = d.modelspace()
m.add_circle((10, 20), 5)
m.add_text('Note', dxfattribs={'insert': (40, 0), 'height': 2})
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));

  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(15, 20, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Circle"); }))
    << palette->GetCaption().toStdString();
  const std::pair<const char*, const char*> shown[] = {{"Center X", "10.00"}, {"Center Y", "20.00"},
                                                       {"Center Z", "0.00"},  {"Radius", "5.00"},
                                                       {"Diameter", "10.00"}, {"Circumference", "31.42"},
                                                       {"Area", "78.54"}};
  for (const auto& row : shown)
    EXPECT_EQ(value(palette, "Geometry", row.first), QString::fromLatin1(row.second)) << row.first;

  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Geometry"), QStringLiteral("Radius")),
                       QStringLiteral("7")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "Geometry", "Radius") == QLatin1String("7.00"); }))
    << value(palette, "Geometry", "Radius").toStdString();
  EXPECT_EQ(value(palette, "Geometry", "Diameter"), QStringLiteral("14.00"));
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Geometry"), QStringLiteral("Radius")),
                       QStringLiteral("wide")));
  QTest::qWait(300);
  EXPECT_EQ(value(palette, "Geometry", "Radius"), QStringLiteral("7.00")) << "a word is no radius";

  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(41, 1, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Text"); }))
    << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "Text", "Contents"), QStringLiteral("Note"));
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Text"), QStringLiteral("Rotation")),
                       QStringLiteral("45d")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "Text", "Rotation") == QLatin1String("45"); }))
    << value(palette, "Text", "Rotation").toStdString();

  const QString saved = file(QStringLiteral("saved.dxf"));
  ASSERT_TRUE(saveAs(program, saved));
  const QStringList read = runEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace():
    if e.dxftype() == 'CIRCLE':
        print('circle %.4f %.4f %.4f' % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))
    if e.dxftype() == 'TEXT':
        print('text %.4f' % e.dxf.rotation)
)",
                                    {saved});
  EXPECT_EQ(read, QStringList({QStringLiteral("circle 10.0000 20.0000 7.0000"), QStringLiteral("text 45.0000")}))
    << read.join('\n').toStdString();
}

// A circle's Thickness "2.5", Transparency "40" and a Hyperlink typed in its General rows are in
// the saved drawing, as ezdxf reads it; a transparency past 90 is refused and 40 stays.
TEST_F(PropertiesPaletteScreenTest, ACirclesGeneralRowsTakeThicknessTransparencyAndAHyperlink)
{
  const QString drawing = file(QStringLiteral("general.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
d.modelspace().add_circle((10, 20), 5)
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));
  ASSERT_TRUE(pick(program, palette, OdGePoint3d(15, 20, 0), "Circle"));
  EXPECT_EQ(value(palette, "General", "Transparency"), QStringLiteral("ByLayer"));
  const struct
  {
    const char* row;
    const char* typed;
    const char* shown;
  } typed[] = {{"Thickness", "2.5", "2.5000"},
               {"Transparency", "40", "40"},
               {"Hyperlink", "https://noru.example/part", "https://noru.example/part"}};
  for (const auto& t : typed)
    EXPECT_TRUE(typeUntilShown(palette, "General", t.row, QString::fromLatin1(t.typed), QString::fromLatin1(t.shown)));
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("General"), QStringLiteral("Transparency")),
                       QStringLiteral("95")));
  QTest::qWait(300);
  EXPECT_EQ(value(palette, "General", "Transparency"), QStringLiteral("40")) << "95 is past the most there is";

  const QString saved = file(QStringLiteral("saved.dxf"));
  ASSERT_TRUE(saveAs(program, saved));
  const QStringList read = runEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace().query('CIRCLE'):
    print('%.4f %.2f %s' % (e.dxf.thickness, e.transparency, e.get_hyperlink()[0]))
)",
                                    {saved});
  EXPECT_EQ(read, QStringList({QStringLiteral("2.5000 0.40 https://noru.example/part")})) << read.join('\n').toStdString();
}

// A polyline (0,0) (10,0) (10,5): "3" in its Vertex row shows the third vertex, whose Vertex Y
// typed as 8 moves it alone; an ellipse's Minor radius and a hatch's Scale take what is typed;
// ezdxf reads the saved drawing.
TEST_F(PropertiesPaletteScreenTest, APolylinesVertexRowPicksTheVertexAndEllipseAndHatchRowsTakeTheirValues)
{
  const QString drawing = file(QStringLiteral("vertices.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
m = d.modelspace()
m.add_lwpolyline([(0, 0), (10, 0), (10, 5)])
m.add_ellipse((30, 0), major_axis=(6, 0), ratio=0.5)
h = m.add_hatch()
h.set_pattern_fill('ANSI31', scale=1.0)
h.paths.add_polyline_path([(50, -5), (60, -5), (60, 5), (50, 5)], is_closed=True)
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));

  ASSERT_TRUE(pick(program, palette, OdGePoint3d(5, 0, 0), "Polyline"));
  EXPECT_EQ(value(palette, "Geometry", "Vertex"), QStringLiteral("1"));
  ASSERT_TRUE(typeUntilShown(palette, "Geometry", "Vertex", QStringLiteral("3"), QStringLiteral("3")));
  EXPECT_EQ(value(palette, "Geometry", "Vertex X"), QStringLiteral("10.0000"));
  EXPECT_EQ(value(palette, "Geometry", "Vertex Y"), QStringLiteral("5.0000"));
  ASSERT_TRUE(typeUntilShown(palette, "Geometry", "Vertex Y", QStringLiteral("8"), QStringLiteral("8.0000")));

  ASSERT_TRUE(pick(program, palette, OdGePoint3d(36, 0, 0), "Ellipse"));
  EXPECT_EQ(value(palette, "Geometry", "Major radius"), QStringLiteral("6.0000"));
  ASSERT_TRUE(typeUntilShown(palette, "Geometry", "Minor radius", QStringLiteral("2"), QStringLiteral("2.0000")));

  ASSERT_TRUE(pick(program, palette, OdGePoint3d(60, 0, 0), "Hatch"));
  EXPECT_EQ(value(palette, "Pattern", "Pattern name"), QStringLiteral("ANSI31"));
  ASSERT_TRUE(typeUntilShown(palette, "Pattern", "Scale", QStringLiteral("2.5"), QStringLiteral("2.5000")));

  const QString saved = file(QStringLiteral("saved.dxf"));
  ASSERT_TRUE(saveAs(program, saved));
  const QStringList read = runEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace():
    if e.dxftype() == 'LWPOLYLINE':
        print('polyline ' + ' '.join('%.1f,%.1f' % (p[0], p[1]) for p in e.get_points('xy')))
    if e.dxftype() == 'ELLIPSE':
        print('ellipse %.4f' % e.dxf.ratio)
    if e.dxftype() == 'HATCH':
        print('hatch %.4f' % e.dxf.pattern_scale)
)",
                                    {saved});
  EXPECT_EQ(read, QStringList({QStringLiteral("polyline 0.0,0.0 10.0,0.0 10.0,8.0"), QStringLiteral("ellipse 0.3333"),
                               QStringLiteral("hatch 2.5000")}))
    << read.join('\n').toStdString();
}

// A hatch read from a file, a square with a round island (an edge loop of one full arc): its
// read-only Area is the square's less the island's, with LUPREC 2's two decimals.
TEST_F(PropertiesPaletteScreenTest, AHatchsAreaIsItsOuterLoopLessItsIslandInTheDrawingsUnits)
{
  const QString drawing = file(QStringLiteral("hatch.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
d.header['$LUPREC'] = 2
m = d.modelspace()
h = m.add_hatch()
h.set_pattern_fill('ANSI31', scale=1.0)
h.paths.add_polyline_path([(0, 0), (20, 0), (20, 20), (0, 20)], is_closed=True, flags=1)
h.paths.add_edge_path(flags=16).add_arc((10, 10), 2, 0, 360)
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));

  ASSERT_TRUE(pick(program, palette, OdGePoint3d(20, 10, 0), "Hatch"));
  EXPECT_EQ(value(palette, "Geometry", "Area"), QString::number(400 - 4 * M_PI, 'f', 2));
  QTreeWidgetItem* area = palette->FindRow(QStringLiteral("Geometry"), QStringLiteral("Area"));
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(palette->IsRowReadOnly(area));
}

// A reference of "FRAME" at (10,20) with an attribute 4 units right of it: its Geometry rows
// give the block's name and its place with two decimals (LUPREC 2); "90d" typed in Rotation turns
// the saved reference and takes the attribute round with it (ezdxf); a scale of 0 is refused; the
// attribute's row under "Attributes" takes a new value.
TEST_F(PropertiesPaletteScreenTest, AReferenceShowsItsNameAndPlaceAndTurnsWithItsAttributeBy90d)
{
  const QString drawing = file(QStringLiteral("reference.dxf"));
  ASSERT_EQ(runEzdxf(R"(
import sys, ezdxf
d = ezdxf.new('R2018')
d.header['$LUPREC'] = 2
d.header['$AUPREC'] = 0
b = d.blocks.new('FRAME')
for a, c in (((0, 0), (6, 0)), ((6, 0), (6, 6)), ((6, 6), (0, 6)), ((0, 6), (0, 0))):
    b.add_line(a, c)
r = d.modelspace().add_blockref('FRAME', (10, 20))
r.add_attrib('NO', '7', (14, 20), dxfattribs={'height': 1})
d.saveas(sys.argv[1])
print('made')
)",
                     {drawing}),
            QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));

  ASSERT_TRUE(pick(program, palette, OdGePoint3d(13, 20, 0), "Block Reference"));
  const std::pair<const char*, const char*> shown[] = {{"Name", "FRAME"},      {"Position X", "10.00"},
                                                       {"Position Y", "20.00"}, {"Scale X", "1.00"},
                                                       {"Rotation", "0"}};
  for (const auto& row : shown)
    EXPECT_EQ(value(palette, "Geometry", row.first), QString::fromLatin1(row.second)) << row.first;

  ASSERT_TRUE(typeUntilShown(palette, "Geometry", "Rotation", QStringLiteral("90d"), QStringLiteral("90")));
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Geometry"), QStringLiteral("Scale Y")),
                       QStringLiteral("0")));
  QTest::qWait(300);
  EXPECT_EQ(value(palette, "Geometry", "Scale Y"), QStringLiteral("1.00")) << "a scale of 0 would lose it";
  EXPECT_EQ(value(palette, "Attributes", "NO"), QStringLiteral("7"));
  ASSERT_TRUE(typeUntilShown(palette, "Attributes", "NO", QStringLiteral("12"), QStringLiteral("12")));

  const QString saved = file(QStringLiteral("saved.dxf"));
  ASSERT_TRUE(saveAs(program, saved));
  const QStringList read = runEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace().query('INSERT'):
    print('insert %.4f %.4f %.4f %.4f' % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.rotation, e.dxf.yscale))
    for a in e.attribs:
        print('attrib %.4f %.4f %s' % (a.dxf.insert.x, a.dxf.insert.y, a.dxf.text))
)",
                                    {saved});
  EXPECT_EQ(read, QStringList({QStringLiteral("insert 10.0000 20.0000 90.0000 1.0000"),
                               QStringLiteral("attrib 10.0000 24.0000 12")}))
    << read.join('\n').toStdString();
}

// In a block-editing session the table activity, clicked, shows its "Value Table" row; the row's
// "..." opens "Property Value Table" (a screenshot). A state added there with OK stays, the
// palette says nothing of it being unchanged, and a second run reads it from the saved drawing.
TEST_F(PropertiesPaletteScreenTest, AValueTableRowOpensTheTableDialogWhoseNewStateIsSaved)
{
  const QString drawing = file(QStringLiteral("table.dxf"));
  const RunResult made = runWithTestBlocks(QStringLiteral("make.scr"),
                                           "NORUTESTTABLEBLOCK\nTable\n_SAVEAS\nDXF\n2018\n" + drawing.toUtf8() + "\n");
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));
  // The palette at the right within the screen.
  program.window->setGeometry(10, 10, 1250, 950);
  QTest::qWait(300);
  CVyDocument* document = program.activeDocument();
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  const auto said = [&] { return output->toPlainText(); };
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);
  send(program, QStringLiteral("_BEDIT\nTable\n"));
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  ASSERT_NE(blocks, nullptr);
  ASSERT_TRUE(processUntil([&] { return blocks->IsBEDITActive(document); })) << said().toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(processUntil([&] { return picked->IsEmpty() && !program.commandsHost.IsPending(document); }));

  // The table element's action bar, as the test module tells it: its one icon is the table
  // activity, which a click selects.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"NoruTestCustBlocks.tx", false).isNull());
  send(program, QStringLiteral("NORUTESTACTIONBAR\n"));
  static const QRegularExpression barLine(QStringLiteral("bar \\d+ icons 1 at (-?[0-9.]+),(-?[0-9.]+)"));
  QRegularExpressionMatch bar;
  ASSERT_TRUE(processUntil([&] { return (bar = barLine.match(said())).hasMatch(); })) << said().toStdString();
  const OdGePoint3d corner(bar.captured(1).toDouble(), bar.captured(2).toDouble(), 0);
  const QPoint icon = screenPoint(program, corner) + QPoint(11, 11);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(icon.x() + 3),
           QString::number(icon.y() + 3)});
  QTest::qWait(200);
  ASSERT_TRUE(clickAt(icon));
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; })) << said().toStdString();
  QTreeWidgetItem* row = nullptr;
  ASSERT_TRUE(processUntil([&] { return (row = palette->FindRow(QStringLiteral("Misc"), QStringLiteral("Value Table"))); }))
    << palette->GetCaption().toStdString();

  // The dialog is modal: it is driven from a timer while its own loop runs; a box it shows is
  // noted and closed.
  program.dialogWatch.stop();
  const QString shots = binDir() + QStringLiteral("/../screenshots");
  QDir().mkpath(shots);
  QStringList boxes;
  QString opened;
  int step = 0;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes << box->text();
      box->reject();
      return;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog || dialog->windowTitle() != QLatin1String("Property Value Table"))
      return;
    const QString id = QString::number(dialog->winId());
    const auto keys = [&](const QString& sequence) {
      xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
      xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
              sequence.split(QLatin1Char(' ')));
    };
    const auto type = [&](const QString& text) {
      xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    };
    switch (step++) {
    case 0:
      opened = dialog->windowTitle();
      xscreen::grab(shots, QStringLiteral("propertiespalette-valuetable"));
      // The spare row under "Short" and "Long": a width, then the state's name.
      keys(QStringLiteral("Down Down F2"));
      break;
    case 1:
      type(QStringLiteral("30"));
      keys(QStringLiteral("Return"));
      break;
    case 2:
      keys(QStringLiteral("Right F2"));
      break;
    case 3:
      type(QStringLiteral("Huge"));
      keys(QStringLiteral("Return"));
      break;
    case 4:
      xscreen::grab(shots, QStringLiteral("propertiespalette-valuetable-added"));
      keys(QStringLiteral("Return"));
      break;
    default:
      // OK did not close it: give up rather than wait.
      if (step > 30)
        dialog->reject();
      break;
    }
  });
  driver.start(400);

  // A click on the cell opens its editor; the editor's button is the row's "...".
  QTreeWidget* tree = palette->GetPropertyList();
  ASSERT_TRUE(clickAt(valueCell(tree, row)));
  QToolButton* dots = nullptr;
  ASSERT_TRUE(processUntil([&] {
    if (QLineEdit* editor = shownEditor<QLineEdit>(tree))
      for (QToolButton* button : editor->findChildren<QToolButton*>())
        if (button->isVisible())
          dots = button;
    return dots != nullptr;
  }));
  // The button fades in; a click before it shows is lost.
  QTest::qWait(500);
  ASSERT_TRUE(clickAt(dots->mapToGlobal(dots->rect().center())));
  ASSERT_TRUE(processUntil([&] { return step > 4 && !QApplication::activeModalWidget(); }))
    << "opened: " << opened.toStdString() << " step " << step << " boxes: " << boxes.join('|').toStdString()
    << "\n" << said().toStdString();
  driver.stop();
  EXPECT_EQ(opened, QStringLiteral("Property Value Table"));
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
  EXPECT_FALSE(said().contains(QStringLiteral("Value Table was not changed."))) << said().toStdString();

  // Saved into the block, then the drawing; a second run tells the table.
  const QDateTime before = QFileInfo(drawing).lastModified();
  send(program, QStringLiteral("_CBSAVE\n_QSAVE\n"));
  ASSERT_TRUE(processUntil([&] {
    return QFileInfo(drawing).lastModified() != before && !program.commandsHost.IsPending(document);
  })) << said().toStdString();
  const RunResult again = runWithTestBlocks(QStringLiteral("tell.scr"), "NORUTESTTABLEINFO\n_EXIT\n", {drawing});
  ASSERT_FALSE(again.timedOut);
  EXPECT_TRUE((again.out + again.err).contains(QStringLiteral("states Short=10 Long=20 Huge=30 unmatched")))
    << again.out.toStdString() << again.err.toStdString();
}
// A palette change is a step of its own that a save does not end: red chosen, QSAVE, U takes the
// red back and the drawing is modified again; saved once more, ezdxf reads the line ByLayer.
TEST_F(PropertiesPaletteScreenTest, APaletteChangeIsUndoneAfterTheDrawingWasSaved)
{
  const QString drawing = file(QStringLiteral("saved.dxf"));
  ASSERT_EQ(runEzdxf(kTwoLines, {drawing}), QStringList{QStringLiteral("made")});
  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));
  CVyDocument* document = program.activeDocument();
  auto dbmod = [&] { return document->GetVyDatabase()->getDBMOD(); };
  auto said = [&] {
    return CVyCommandWindow::GetDockedWindow()->OutputContent(document)->toPlainText().right(600);
  };

  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return palette->GetCaption() == QLatin1String("Line"); }))
    << palette->GetCaption().toStdString();
  ASSERT_TRUE(choose(palette, palette->FindRow(QStringLiteral("General"), QStringLiteral("Color")),
                     QStringLiteral("Red")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "General", "Color") == QLatin1String("Red"); }));
  ASSERT_TRUE(processUntil([&] { return !program.commandsHost.IsPending(document); }));

  const QDateTime before = QFileInfo(drawing).lastModified();
  send(program, QStringLiteral("_QSAVE\n"));
  ASSERT_TRUE(processUntil([&] {
    return QFileInfo(drawing).lastModified() != before && !program.commandsHost.IsPending(document);
  })) << said().toStdString();
  EXPECT_EQ(runEzdxf(kLineColours, {drawing}),
            (QStringList{QStringLiteral("LINE Walls 1"), QStringLiteral("LINE Doors 256")}));
  EXPECT_EQ(dbmod(), 0);

  send(program, QStringLiteral("_U\n"));
  const OdDbObjectId lowerLine = firstModelEntity(program);
  ASSERT_FALSE(lowerLine.isNull());
  auto colour = [&] {
    OdDbEntityPtr line = OdDbEntity::cast(lowerLine.openObject().get());
    return line.isNull() ? -1 : int(line->color().colorIndex());
  };
  ASSERT_TRUE(processUntil([&] { return colour() == 256 && !program.commandsHost.IsPending(document); }))
    << colour() << "\n" << said().toStdString();
  EXPECT_NE(dbmod(), 0) << "the undone change is a change of the saved drawing";

  const QDateTime saved = QFileInfo(drawing).lastModified();
  send(program, QStringLiteral("_QSAVE\n"));
  ASSERT_TRUE(processUntil([&] {
    return QFileInfo(drawing).lastModified() != saved && !program.commandsHost.IsPending(document);
  })) << said().toStdString();
  EXPECT_EQ(runEzdxf(kLineColours, {drawing}),
            (QStringList{QStringLiteral("LINE Walls 256"), QStringLiteral("LINE Doors 256")}));
}
// The linear element of Door, authored by a batch run of the program (typed as a user does), is
// picked in the block editor by what it draws: a click on its dimension line (2 below the
// element's own points) or on its label shows the palette on the element; a click on Door's top
// line still picks the line.
TEST_F(PropertiesPaletteScreenTest, ALinearElementIsPickedByItsDimensionLineAndItsLabel)
{
  const QString drawing = file(QStringLiteral("door.dxf"));
  ASSERT_NO_FATAL_FAILURE(authorDoor(drawing, "((0, 0), (10, 0)), ((0, 5), (10, 5)), ((10, 0), (10, 5))", ""));

  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));
  CVyDocument* document = program.activeDocument();
  const auto said = [&] {
    return CVyCommandWindow::GetDockedWindow()->OutputContent(document)->toPlainText().right(600);
  };
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);
  send(program, QStringLiteral("_EDITBLOCK\nDoor\n_ZOOM\nE\n"));
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  ASSERT_NE(blocks, nullptr);
  ASSERT_TRUE(processUntil([&] { return blocks->IsBEDITActive(document) && !program.commandsHost.IsPending(document); }))
    << said().toStdString();
  const auto pickedClass = [&] {
    OdDbObjectPtr object = picked->IsEmpty() ? OdDbObjectPtr() : picked->GetAt(0).openObject();
    return object.isNull() ? QString() : QString::fromStdWString(object->isA()->name().c_str());
  };
  const struct
  {
    const char* what;
    OdGePoint3d at;
    const char* kind;
  } rows[] = {
    {"the dimension line", OdGePoint3d(2, -2, 0), "CVyDbCustBlockLinearParameterEntity"},
    {"the label", OdGePoint3d(5, -2, 0), "CVyDbCustBlockLinearParameterEntity"},
    {"Door's top line", OdGePoint3d(3, 5, 0), "OdDbLine"},
  };
  for (const auto& row : rows) {
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(processUntil([&] { return picked->IsEmpty() && !program.commandsHost.IsPending(document); }));
    ASSERT_TRUE(clickAt(screenPoint(program, row.at)));
    EXPECT_TRUE(processUntil([&] { return pickedClass() == QLatin1String(row.kind); }))
      << row.what << ": " << pickedClass().toStdString() << "\n" << said().toStdString();
    EXPECT_TRUE(processUntil([&] { return palette->GetCaption() != QLatin1String("No selection"); }))
      << row.what;
    if (QLatin1String(row.kind) == QLatin1String("CVyDbCustBlockLinearParameterEntity"))
      EXPECT_NE(palette->GetCaption(), QStringLiteral("Line")) << row.what;
  }
  xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("propertiespalette-linear-element"));
  send(program, QStringLiteral("_CBCLOSE\n"));
  EXPECT_TRUE(processUntil([&] { return !blocks->IsBEDITActive(document); })) << said().toStdString();
}
// The palette's distance row on a reference of a block the program made in its block editor
// (authored by typed input, as a user does): Door of four lines, all four taken into the stretch
// activity, whose frame holds the right edge and the right ends only, so the left edge is a
// selected entity outside the frame. 15 typed stretches the top and bottom edges at their right
// ends, and moves the right edge and the left edge (in the set, outside the frame) whole by 5;
// 1e300 is refused and the saved reference keeps 15 (ezdxf).
TEST_F(PropertiesPaletteScreenTest, APaletteDistanceOnABlockMadeInTheBlockEditorStretchesWhatTheFrameHoldsAndMovesTheRest)
{
  const QString drawing = file(QStringLiteral("authored.dxf"));
  ASSERT_NO_FATAL_FAILURE(
    authorDoor(drawing, "((0, 0), (10, 0)), ((0, 5), (10, 5)), ((10, 0), (10, 5)), ((0, 0), (0, 5))",
               "_-INSERT\nDoor\n50,0\n\n\n\n"));
  const QStringList at{QStringLiteral("50"), QStringLiteral("0")};
  ASSERT_EQ(runEzdxf(kReferenceLines, QStringList{drawing} + at),
            (QStringList{QStringLiteral("line 0,0 0,5 5"), QStringLiteral("line 0,0 10,0 10"),
                         QStringLiteral("line 0,5 10,5 10"), QStringLiteral("line 10,0 10,5 5")}))
    << "Door as authored";

  RunningProgram program;
  CVyPropertiesWindow* palette = nullptr;
  ASSERT_NO_FATAL_FAILURE(showWithPalette(program, drawing, palette));
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(50, 2.5, 0))));
  QTreeWidgetItem* distance = nullptr;
  ASSERT_TRUE(processUntil([&] {
    distance = palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1"));
    return distance != nullptr;
  })) << palette->GetCaption().toStdString();
  EXPECT_EQ(value(palette, "Custom", "Distance1"), QStringLiteral("10.0000"));

  ASSERT_TRUE(typeInto(palette, distance, QStringLiteral("15")));
  ASSERT_TRUE(processUntil([&] { return value(palette, "Custom", "Distance1") == QLatin1String("15.0000"); }))
    << value(palette, "Custom", "Distance1").toStdString() << " " << palette->GetMessage().toStdString();
  ASSERT_TRUE(typeInto(palette, palette->FindRow(QStringLiteral("Custom"), QStringLiteral("Distance1")),
                       QStringLiteral("1e300")));
  ASSERT_TRUE(processUntil([&] { return palette->GetMessage().contains(QLatin1String("coordinates within")); }))
    << palette->GetMessage().toStdString();
  EXPECT_EQ(value(palette, "Custom", "Distance1"), QStringLiteral("15.0000"));

  const QString stretched = file(QStringLiteral("authored-stretched.dxf"));
  ASSERT_TRUE(saveAs(program, stretched));
  EXPECT_EQ(runEzdxf(kReferenceLines, QStringList{stretched} + at),
            (QStringList{QStringLiteral("line 0,0 15,0 15"), QStringLiteral("line 0,5 15,5 15"),
                         QStringLiteral("line 15,0 15,5 5"), QStringLiteral("line 5,0 5,5 5")}));
}
} // namespace
