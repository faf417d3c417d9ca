// A user's customizable block under Xvfb, with real keys and clicks and no test module: the
// block-editor session on a plain block Door typed and closed with Save; Door placed at (50,0)
// by batch runs, then its reference's linear grip dragged so that its distance is 15; and the
// dynamic-block stand-in's stretch block converted by -CBCONVERT, its "Distance1" grip dragged
// to 15. Each saved drawing is read back by ezdxf: the master's graph, the reference's instance
// block with its stretched lines, no session copy and no stray reference in model space.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

#include "doorblock.h"
#include "support/paths.h"
#include "support/program/screenrun.h"

namespace
{
using namespace noru::test;

bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }

// Door of three lines (see doorblock.h) and a red frame round where its references go, from
// (-10,-15) to (80,20), by which the test finds drawing points on the screen.
const char* const kDoorDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
door = doc.blocks.new('Door')
for a, b in (((0, 0), (10, 0)), ((0, 5), (10, 5)), ((10, 0), (10, 5))):
    door.add_line(a, b)
msp = doc.modelspace()
for a, b in (((-10, -15), (80, -15)), ((80, -15), (80, 20)), ((80, 20), (-10, 20)), ((-10, 20), (-10, -15))):
    msp.add_line(a, b, dxfattribs={'color': 1})
doc.saveas(sys.argv[1])
print('made')
)";

// The lines of the blocks that model space's references show: "ref NAME x,y" per reference and
// "refline NAME x1,y1 x2,y2" per line of its block, in the block's own coordinates.
const char* const kReferenceLines = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    print('ref', ref.dxf.name, '%g,%g' % (ref.dxf.insert.x, ref.dxf.insert.y))
    for e in doc.blocks[ref.dxf.name]:
        if e.dxftype() == 'LINE':
            print('refline', ref.dxf.name, '%g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)";

struct Frame
{
  double left, bottom, right, top;
};

class BlockEditorScreenTest : public ScreenRunTest
{
protected:
  RunResult batch(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)}, options);
  }
  // Types the script's answers, one line each, as a user would.
  void typeScript(const char* script)
  {
    QStringList lines = QString::fromLatin1(script).split(QLatin1Char('\n'));
    lines.removeLast();
    for (const QString& line : lines)
      typeLine(line);
  }
  // Reads the drawing with the script until good holds (at most 15 s): the program saves it
  // while the test waits.
  QStringList readWhen(const char* script, const QString& name, const std::function<bool(const QStringList&)>& good)
  {
    QStringList read;
    for (int waited = 0; waited <= 15000; waited += 250) {
      if (QFile::exists(file(name))) {
        read = runEzdxf(script, {file(name)});
        if (good(read))
          break;
      }
      m_program.waitForFinished(250);
    }
    return read;
  }
  // Starts the program on the drawing and finds its red frame; false when it does not show.
  bool openOnScreen(const QString& name, const Frame& frame)
  {
    if (!startOnScreen({QStringLiteral("-nologo"), name}))
      return false;
    const QImage shot = waitForShot(QStringLiteral("blockeditor-") + QFileInfo(name).completeBaseName(),
                                    [](const QImage& s) { return boxOf(s, isRed).width() > 100; });
    m_box = boxOf(shot, isRed);
    if (m_box.width() <= 100)
      return false;
    m_frame = frame;
    m_unitsPerPixel = (frame.right - frame.left) / (m_box.width() - 1);
    return true;
  }
  QPoint at(double x, double y) const
  {
    return QPoint(m_box.left() + int((x - m_frame.left) / m_unitsPerPixel + 0.5),
                  m_box.bottom() - int((y - m_frame.bottom) / m_unitsPerPixel + 0.5));
  }
  void moveTo(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
  }
  void press()
  {
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  // With grid snap on a unit grid (typed, as a user sets it): selects the reference by a point
  // of its lines, picks its grip and drops it on the target, by way of a point half-way.
  void dragGrip(const QPointF& pick, const QPointF& grip, const QPointF& target)
  {
    typeLine(QStringLiteral("SNAPUNIT"));
    typeLine(QStringLiteral("1,1"));
    typeLine(QStringLiteral("SNAPMODE"));
    typeLine(QStringLiteral("1"));
    moveTo(at(pick.x(), pick.y()));
    press();
    moveTo(at(grip.x(), grip.y()));
    press();
    moveTo(at((grip.x() + target.x()) / 2, (grip.y() + target.y()) / 2));
    moveTo(at(target.x(), target.y()));
    press();
    moveTo(QPoint(2, 2));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    m_program.waitForFinished(300);
  }
  // The block a reference at the point shows, from the "ref" lines.
  static QString blockAt(const QStringList& read, const QString& where)
  {
    for (const QString& line : read)
      if (line.startsWith(QStringLiteral("ref ")) && line.endsWith(QLatin1Char(' ') + where))
        return line.section(QLatin1Char(' '), 1, 1);
    return QString();
  }
  static QStringList linesOf(const QStringList& read, const QString& block, const char* prefix)
  {
    QStringList lines;
    const QString head = QString::fromLatin1(prefix) + QLatin1Char(' ') + block + QLatin1Char(' ');
    for (const QString& line : read)
      if (line.startsWith(head))
        lines << line.mid(head.size());
    lines.sort();
    return lines;
  }

  QRect m_box;
  Frame m_frame{};
  double m_unitsPerPixel = 1.0;
};

#define TOLD(read) (read).join('\n').toStdString() << "\n" << errors().toStdString()

TEST_F(BlockEditorScreenTest, TheSessionTypedWithRealKeysAndClosedWithSaveMakesDoorCustomizable)
{
  if (!screenReady())
    return;
  makeDrawing(kDoorDrawing, QStringLiteral("door.dxf"));
  ASSERT_TRUE(openOnScreen(QStringLiteral("door.dxf"), {-10, -15, 80, 20}))
    << "the drawing is not shown (screenshots/blockeditor-door.png)\n" << errors().toStdString();
  typeScript(kDoorAuthoring);
  typeLine(QStringLiteral("_BCLOSE"));
  typeLine(QStringLiteral("Save"));
  typeLine(QStringLiteral("_QSAVE"));
  const QStringList read = readWhen(kDoorFacts, QStringLiteral("door.dxf"), [](const QStringList& r) {
    return r.contains(QString::fromLatin1(kDoorGraph));
  });
  waitForShot(QStringLiteral("blockeditor-typed"), [](const QImage&) { return true; });
  EXPECT_TRUE(read.contains(QString::fromLatin1(kDoorGraph))) << TOLD(read);
  EXPECT_TRUE(read.contains(QStringLiteral("block Door 3 LINE"))) << TOLD(read);
  EXPECT_TRUE(read.contains(QStringLiteral("line Door 10.000,0.000 10.000,5.000"))) << TOLD(read);
  for (const QString& line : read) {
    EXPECT_FALSE(line.startsWith(QStringLiteral("block *U"))) << "no session copy\n" << TOLD(read);
    EXPECT_FALSE(line.startsWith(QStringLiteral("insert "))) << "no reference in model space\n" << TOLD(read);
  }
}

TEST_F(BlockEditorScreenTest, DraggingTheReferencesLinearGripToFifteenStretchesItsInstance)
{
  if (!screenReady())
    return;
  makeDrawing(kDoorDrawing, QStringLiteral("door.dxf"));
  const RunResult made = batch(QByteArray(kDoorAuthoring) + "_CBSAVE\n_CBCLOSE\n_QSAVE\n_EXIT\n", QStringLiteral("door.dxf"));
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const RunResult placed = batch("_-INSERT\nDoor\n50,0\n\n\n\n_QSAVE\n_EXIT\n", QStringLiteral("door.dxf"));
  ASSERT_EQ(placed.exitCode, 0) << (placed.out + placed.err).toStdString();
  ASSERT_TRUE(runEzdxf(kDoorFacts, {file(QStringLiteral("door.dxf"))}).contains(QStringLiteral("insert Door 50.000,0.000")));

  ASSERT_TRUE(openOnScreen(QStringLiteral("door.dxf"), {-10, -15, 80, 20}))
    << "the drawing is not shown (screenshots/blockeditor-door.png)\n" << errors().toStdString();
  // The element's end grip at the end of Door's bottom line, (60,0), dropped at (65,0).
  dragGrip(QPointF(55, 5), QPointF(60, 0), QPointF(65, 0));
  waitForShot(QStringLiteral("blockeditor-dragged"), [](const QImage&) { return true; });
  typeLine(QStringLiteral("_QSAVE"));
  const QStringList stretched = {QStringLiteral("0,0 15,0"), QStringLiteral("0,5 15,5"), QStringLiteral("15,0 15,5")};
  const QStringList read = readWhen(kReferenceLines, QStringLiteral("door.dxf"), [&](const QStringList& r) {
    return linesOf(r, blockAt(r, QStringLiteral("50,0")), "refline") == stretched;
  });
  const QString instance = blockAt(read, QStringLiteral("50,0"));
  EXPECT_TRUE(instance.startsWith(QStringLiteral("*U"))) << "the reference shows an instance block of its own\n"
                                                         << TOLD(read);
  EXPECT_EQ(linesOf(read, instance, "refline"), stretched) << TOLD(read);
  EXPECT_EQ(read.filter(QRegularExpression(QStringLiteral("^ref "))).size(), 1) << "no stray reference\n" << TOLD(read);

  const QStringList facts = runEzdxf(kDoorFacts, {file(QStringLiteral("door.dxf"))});
  EXPECT_TRUE(facts.contains(QString::fromLatin1(kDoorGraph))) << TOLD(facts);
  EXPECT_TRUE(facts.contains(QStringLiteral("line Door 10.000,0.000 10.000,5.000"))) << "the master keeps 10\n"
                                                                                     << TOLD(facts);
  // The only anonymous block is the reference's instance, which holds no authoring entities.
  EXPECT_EQ(facts.filter(QRegularExpression(QStringLiteral("^block \\*U"))),
            QStringList{QStringLiteral("block %1 3 LINE").arg(instance)})
    << TOLD(facts);
}

// A point past the coordinate bound typed for the grip is refused: the reference keeps its values,
// and a drag to (65,0) afterwards still stretches it to 15.
TEST_F(BlockEditorScreenTest, AGripTypedPastTheCoordinateBoundIsRefusedAndTheReferenceKeepsItsValues)
{
  if (!screenReady())
    return;
  makeDrawing(kDoorDrawing, QStringLiteral("door.dxf"));
  const RunResult made =
    batch(QByteArray(kDoorAuthoring) + "_CBSAVE\n_CBCLOSE\n_-INSERT\nDoor\n50,0\n\n\n\n_QSAVE\n_EXIT\n",
          QStringLiteral("door.dxf"));
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  ASSERT_TRUE(openOnScreen(QStringLiteral("door.dxf"), {-10, -15, 80, 20}))
    << "the drawing is not shown (screenshots/blockeditor-door.png)\n" << errors().toStdString();
  moveTo(at(55, 5));
  press();
  moveTo(at(60, 0));
  press();
  typeLine(QStringLiteral("1e300,0"));
  m_program.waitForFinished(500);
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(300);
  dragGrip(QPointF(55, 5), QPointF(60, 0), QPointF(65, 0));
  typeLine(QStringLiteral("_QSAVE"));
  const QStringList stretched = {QStringLiteral("0,0 15,0"), QStringLiteral("0,5 15,5"), QStringLiteral("15,0 15,5")};
  const QStringList read = readWhen(kReferenceLines, QStringLiteral("door.dxf"), [&](const QStringList& r) {
    return linesOf(r, blockAt(r, QStringLiteral("50,0")), "refline") == stretched;
  });
  EXPECT_EQ(linesOf(read, blockAt(read, QStringLiteral("50,0")), "refline"), stretched) << TOLD(read);
}

// The fixture's stretch block converted in a batch run that also draws the red frame the test
// finds points by, from (-10,-50) to (40,30), round the fixture's references.
TEST_F(BlockEditorScreenTest, DraggingAConvertedStretchBlocksDistanceToFifteenChangesTheInstance)
{
  if (!screenReady())
    return;
  const QString name = QStringLiteral("blocks.dxf");
  ASSERT_TRUE(QFile::copy(dataDir() + QStringLiteral("/dynblocks/factoryblocks.dxf"), file(name)));
  QFile(file(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const RunResult converted = batch("-CBCONVERT\nDynDoor\nReplace\n"
                                    "SETVAR\nCECOLOR\n1\n_LINE\n-10,-50\n40,-50\n40,30\n-10,30\nC\n_QSAVE\n_EXIT\n",
                                    name);
  ASSERT_EQ(converted.exitCode, 0) << (converted.out + converted.err).toStdString();
  ASSERT_TRUE((converted.out + converted.err).contains(QStringLiteral("Converted elements: 6")))
    << (converted.out + converted.err).toStdString();

  ASSERT_TRUE(openOnScreen(name, {-10, -50, 40, 30}))
    << "the drawing is not shown (screenshots/blockeditor-blocks.png)\n" << errors().toStdString();
  // The first reference, at the origin: its "Distance1" end grip at (10,0) dropped at (15,0).
  dragGrip(QPointF(5, 5), QPointF(10, 0), QPointF(15, 0));
  waitForShot(QStringLiteral("blockeditor-converted-dragged"), [](const QImage&) { return true; });
  typeLine(QStringLiteral("_QSAVE"));
  const QStringList stretched = {QStringLiteral("0,0 15,0"), QStringLiteral("0,5 0,0"), QStringLiteral("15,0 15,5"),
                                 QStringLiteral("15,5 0,5")};
  const QStringList read = readWhen(kReferenceLines, name, [&](const QStringList& r) {
    return linesOf(r, blockAt(r, QStringLiteral("0,0")), "refline") == stretched;
  });
  EXPECT_EQ(linesOf(read, blockAt(read, QStringLiteral("0,0")), "refline"), stretched) << TOLD(read);
  // The second reference keeps the block's own 10.
  EXPECT_EQ(linesOf(read, blockAt(read, QStringLiteral("20,0")), "refline"),
            (QStringList{QStringLiteral("0,0 10,0"), QStringLiteral("0,5 0,0"), QStringLiteral("10,0 10,5"),
                         QStringLiteral("10,5 0,5")}))
    << TOLD(read);
}
} // namespace
