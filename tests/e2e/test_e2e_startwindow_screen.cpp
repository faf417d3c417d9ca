// The window a user starts with, on an X server with a fresh user-data folder and the shipped
// files as they are: the menu bar of the shipped customisation and toolbars with visible icons
// (read back by OCR and by the icons' colours), Draw > Hatch picked with the mouse starts HATCH,
// Modify > Array makes an array,
// a right click shows the default menu without a selection and the edit menu with one, File lists
// the drawing opened in the last run and opens it, Window lists the open drawings, and a toolbar
// floated by the user is where it was left at the next start.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kRunBoundMs = 30000;

// A word tesseract read and where it stands on the screen.
struct Word
{
  QString text;
  QRect box;
};

// The teal of the icons within the part of the screen.
int iconBlue(const QImage& shot, const QRect& part)
{
  int blue = 0;
  const QRect area = part.intersected(shot.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c(shot.pixel(x, y));
      blue += c.red() < 70 && c.green() > 110 && c.green() < 170 && c.blue() > 120 && c.blue() < 180;
    }
  return blue;
}

class StartWindowScreenTest : public ScreenRunTest
{
protected:
  void SetUp() override
  {
    ScreenRunTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
      GTEST_SKIP() << "needs tesseract to read the screen";
    if (!screenReady())
      return;
    m_ready = true;
  }

  // A new drawing with a circle at 110,0 and the Modify menu's entry clicked, the command line
  // given the keys back for the command's answers; false when the entry is not seen.
  bool clickModifyEntryOnACircle(const QString& entry, const QString& shot)
  {
    if (!startOnScreen({QStringLiteral("-nologo")})) {
      ADD_FAILURE() << errors().toStdString();
      return false;
    }
    m_program.waitForFinished(4000);
    for (const char* line : {"_CIRCLE", "110,0", "1"})
      typeLine(QString::fromLatin1(line));
    if (!openMenu(QStringLiteral("Modify"), shot)) {
      ADD_FAILURE() << "no Modify menu (screenshots/" << shot.toStdString() << ".png)";
      return false;
    }
    const QList<Word> entries = read(shot + QStringLiteral("-open"));
    const Word* found = find(entries, entry);
    if (!found) {
      ADD_FAILURE() << "no " << entry.toStdString() << " in " << texts(entries).join(' ').toStdString();
      return false;
    }
    click(found->box.center());
    m_program.waitForFinished(500);
    return focusCommandLine();
  }

  // The words on the screen now, read from a shot kept under the name.
  // Within the part of the screen when one is given (a menu that opened there).
  QList<Word> read(const QString& name, const QRect& part = QRect())
  {
    const QImage whole = xscreen::grab(m_shots, name);
    const QRect area = part.isNull() ? whole.rect() : part.intersected(whole.rect());
    // Three times the size, in grey: the menu font is small for OCR.
    const QString scaled = file(name + QStringLiteral("-ocr.png"));
    whole.copy(area)
      .convertToFormat(QImage::Format_Grayscale8)
      .scaled(area.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .save(scaled);
    QProcess ocr;
    ocr.start(QStringLiteral("tesseract"), {scaled, QStringLiteral("-"), QStringLiteral("tsv")});
    QList<Word> words;
    if (!ocr.waitForFinished(30000))
      return words;
    for (const QString& line : QString::fromUtf8(ocr.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const QStringList f = line.split(QLatin1Char('\t'));
      if (f.size() < 12 || f[0] != QLatin1String("5") || f[11].trimmed().isEmpty())
        continue;
      words.append({f[11].trimmed(), QRect(area.left() + f[6].toInt() / 3, area.top() + f[7].toInt() / 3,
                                           f[8].toInt() / 3, f[9].toInt() / 3)});
    }
    return words;
  }
  static QStringList texts(const QList<Word>& words)
  {
    QStringList out;
    for (const Word& w : words)
      out << w.text;
    return out;
  }
  // The first word that reads as the text (menu mnemonics are not read as letters).
  static const Word* find(const QList<Word>& words, const QString& text)
  {
    for (const Word& w : words)
      if (w.text.compare(text, Qt::CaseInsensitive) == 0 ||
          QString(w.text)
              .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")))
              .compare(text, Qt::CaseInsensitive) == 0)
        return &w;
    return nullptr;
  }
  void click(const QPoint& at, const char* button = "1")
  {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("click"), QLatin1String(button)});
    m_program.waitForFinished(1200);
  }
  // Opens the menu of the menu bar by clicking its title; false when the title is not seen.
  bool openMenu(const QString& title, const QString& shot)
  {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const QList<Word> words = read(shot + QStringLiteral("-bar"));
      if (const Word* word = find(words, title)) {
        click(word->box.center());
        return true;
      }
      m_program.waitForFinished(1500);
    }
    return false;
  }
  // Ends the run from the command line, the drawings left unsaved.
  void quit()
  {
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    m_program.waitForFinished(500);
    for (const char* line : {"FILEDIA", "0", "(command \"_QUIT\" \"_N\")"})
      typeLine(QString::fromLatin1(line));
    if (m_program.state() != QProcess::NotRunning)
      m_program.waitForFinished(kBoundMs);
  }
  void makeLineDrawing(const QString& name, int x)
  {
    const QByteArray script = QStringLiteral("import sys, ezdxf\n"
                                             "d = ezdxf.new('R2018')\n"
                                             "d.modelspace().add_line((%1, 0), (%1, 5))\n"
                                             "d.saveas(sys.argv[1])\n"
                                             "print('made')\n")
                                .arg(x)
                                .toUtf8();
    makeDrawing(script.constData(), name);
  }

  bool m_ready = false;
};

TEST_F(StartWindowScreenTest, TheMenusAndAToolbarWithVisibleIconsShowOnAFreshStart)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  const QList<Word> words = read(QStringLiteral("start-window"));
  for (const char* title : {"File", "Edit", "View", "Insert", "Draw", "Modify", "Tools", "Window", "Help"})
    EXPECT_NE(find(words, QLatin1String(title)), nullptr)
      << title << ": " << texts(words).join(' ').toStdString();

  // The toolbars below the menu bar draw the icons' teal.
  const Word* file = find(words, QStringLiteral("File"));
  ASSERT_NE(file, nullptr);
  const QImage shot(m_shots + QStringLiteral("/start-window.png"));
  const int blue = iconBlue(shot, QRect(0, file->box.bottom() + 2, shot.width(), 80));
  EXPECT_GT(blue, 200) << "see screenshots/start-window.png";
  quit();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
}

TEST_F(StartWindowScreenTest, DrawHatchPickedWithTheMouseStartsHatch)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  ASSERT_TRUE(openMenu(QStringLiteral("Draw"), QStringLiteral("draw-menu")));
  const QList<Word> entries = read(QStringLiteral("draw-menu-open"));
  const Word* hatch = find(entries, QStringLiteral("Hatch..."));
  if (!hatch)
    hatch = find(entries, QStringLiteral("Hatch"));
  ASSERT_NE(hatch, nullptr) << texts(entries).join(' ').toStdString();
  click(hatch->box.center());
  xscreen::grab(m_shots, QStringLiteral("draw-hatch-started"));
  quit();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  const QStringList history =
    ProgramRunTest::read(goodSession() + QStringLiteral("/history.txt")).split('\n');
  EXPECT_FALSE(history.filter(QRegularExpression(QStringLiteral("^_?HATCH$"))).isEmpty())
    << history.join('|').toStdString();
}

// Modify > Array picked with the mouse starts ARRAY on a typed circle; the polar array answered
// on the command line is in the saved drawing, one array of six circles (ezdxf).
TEST_F(StartWindowScreenTest, ModifyArrayPickedWithTheMouseMakesAnArray)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(clickModifyEntryOnACircle(QStringLiteral("Array"), QStringLiteral("modify-menu")));
  for (const char* line : {"L", "", "PO", "110,0", "100,0", "6", "360", "Y"})
    typeLine(QString::fromLatin1(line));
  saveAs(QStringLiteral("array.dxf"));
  quit();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  const QStringList read = runEzdxf(R"(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace().query('INSERT'):
    print('array %d' % len([c for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE']))
print('bodies %d' % len([o for o in d.objects if o.dxftype() == 'NORUASSOCARRAYACTIONBODY']))
)",
                                    {file(QStringLiteral("array.dxf"))});
  EXPECT_EQ(read, (QStringList{QStringLiteral("array 6"), QStringLiteral("bodies 1")}))
    << read.join('\n').toStdString() << "\nscreenshots/modify-menu-open.png";
}

// Modify > Move, clicked: the last object, a base point and a second point move it.
TEST_F(StartWindowScreenTest, TheModifyMenusMoveMovesTheObjectsChosen)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(clickModifyEntryOnACircle(QStringLiteral("Move"), QStringLiteral("modify-menu-move")));
  for (const char* line : {"L", "", "0,0", "10,5"})
    typeLine(QString::fromLatin1(line));
  saveAs(QStringLiteral("moved.dxf"));
  quit();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  const QStringList read = runEzdxf(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE'):
    print('circle %g,%g' % (e.dxf.center.x, e.dxf.center.y))
)",
                                    {file(QStringLiteral("moved.dxf"))});
  EXPECT_EQ(read, QStringList{QStringLiteral("circle 120,5")})
    << read.join('\n').toStdString() << "\nscreenshots/modify-menu-move-open.png";
}

TEST_F(StartWindowScreenTest, ARightClickShowsTheDefaultMenuAndWithASelectionTheEditMenu)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  // The middle of the drawing window: the black of the model space.
  const QImage shot = xscreen::grab(m_shots, QStringLiteral("context-before"));
  // (Looked for above the command window, whose text is black too.)
  const QRect drawing = boxOf(
    shot, [](QRgb c) { return qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8; },
    QRect(0, shot.height() / 10, shot.width() * 7 / 10, shot.height() * 6 / 10));
  ASSERT_GT(drawing.width(), 200) << "see screenshots/context-before.png";
  const QPoint middle = drawing.center();
  click(middle, "3");
  const QList<Word> plain = read(QStringLiteral("context-default"), QRect(middle, QSize(420, 420)));
  EXPECT_NE(find(plain, QStringLiteral("Zoom")), nullptr) << texts(plain).join(' ').toStdString();
  EXPECT_NE(find(plain, QStringLiteral("Close")), nullptr) << texts(plain).join(' ').toStdString();
  EXPECT_EQ(find(plain, QStringLiteral("Explode")), nullptr) << texts(plain).join(' ').toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(500);

  // A line across the view's middle, picked there.
  for (const char* line : {"_LINE", "0,0", "10,10", "", "_ZOOM", "_E"})
    typeLine(QString::fromLatin1(line));
  // The pointer out of the drawing, so that its crosshair is not taken for the line.
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  m_program.waitForFinished(800);
  const QImage drawn = xscreen::grab(m_shots, QStringLiteral("context-line"));
  const QRect row(drawing.left(), middle.y(), drawing.width(), 1);
  const QRect line = boxOf(
    drawn, [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) > 300; }, row);
  ASSERT_FALSE(line.isEmpty()) << "see screenshots/context-line.png";
  const QPoint onLine(line.center().x(), middle.y());
  click(onLine);
  click(onLine, "3");
  const QList<Word> edit = read(QStringLiteral("context-edit"), QRect(onLine, QSize(420, 420)));
  EXPECT_NE(find(edit, QStringLiteral("Erase")), nullptr) << texts(edit).join(' ').toStdString();
  EXPECT_NE(find(edit, QStringLiteral("Explode")), nullptr) << texts(edit).join(' ').toStdString();
  EXPECT_NE(find(edit, QStringLiteral("Move")), nullptr) << texts(edit).join(' ').toStdString();
  quit();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
}

TEST_F(StartWindowScreenTest, FileListsTheDrawingOfTheLastRunAndOpensIt)
{
  if (!m_ready)
    return;
  makeLineDrawing(QStringLiteral("remembered.dxf"), 7);
  write(QStringLiteral("quit.scr"), "_QUIT\n");
  const RunResult last = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("quit.scr"),
                              file(QStringLiteral("remembered.dxf"))},
                             RunOptions{QString(), false, kRunBoundMs});
  ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();

  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  ASSERT_TRUE(openMenu(QStringLiteral("File"), QStringLiteral("file-menu")));
  const QList<Word> entries = read(QStringLiteral("file-menu-open"));
  const Word* recent = nullptr;
  for (const Word& w : entries)
    if (w.text.contains(QStringLiteral("remembered"), Qt::CaseInsensitive))
      recent = &w;
  ASSERT_NE(recent, nullptr) << texts(entries).join(' ').toStdString();
  click(recent->box.center());
  m_program.waitForFinished(2000);
  for (const char* line : {"FILEDIA", "0", "_SAVEAS", "DXF", "2018", "again.dxf"})
    typeLine(QString::fromLatin1(line));
  m_program.waitForFinished(1000);
  quit();
  const QStringList facts = ezdxfFacts(file(QStringLiteral("again.dxf")));
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 7,0 7,5"))) << facts.join('|').toStdString();
}

// The Standard toolbar dragged by its handle to the middle of the screen floats there, and the
// next start after _QUIT shows it at that place again.
TEST_F(StartWindowScreenTest, AFloatedToolbarComesBackWhereItWasLeft)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  const QList<Word> words = read(QStringLiteral("toolbar-before"));
  const Word* file = find(words, QStringLiteral("File"));
  ASSERT_NE(file, nullptr) << texts(words).join(' ').toStdString();
  // The handle at the toolbar's left end, below the menu bar.
  const QPoint handle(4, file->box.bottom() + 18);
  const QRect middle(440, 380, 480, 260);
  xdotool({QStringLiteral("mousemove"), QString::number(handle.x()), QString::number(handle.y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
  for (int step = 1; step <= 10; ++step) {
    xdotool({QStringLiteral("mousemove"), QString::number(handle.x() + step * 60),
             QString::number(handle.y() + step * 45)});
    m_program.waitForFinished(80);
  }
  xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  m_program.waitForFinished(1500);
  const QImage moved = xscreen::grab(m_shots, QStringLiteral("toolbar-floated"));
  ASSERT_GT(iconBlue(moved, middle), 100) << "see screenshots/toolbar-floated.png";
  quit();
  ASSERT_EQ(m_program.exitCode(), 0) << errors().toStdString();

  m_main.clear();
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  m_program.waitForFinished(500);
  const QImage again = xscreen::grab(m_shots, QStringLiteral("toolbar-again"));
  EXPECT_GT(iconBlue(again, middle), 100) << "see screenshots/toolbar-again.png";
  quit();
}

// Tools > Workspaces > Save Current As... picked with the mouse asks for the name in the
// save-workspace dialog; the name typed there is the new workspace's file and the current one.
TEST_F(StartWindowScreenTest, ToolsWorkspacesSaveCurrentAsAsksForTheNameInTheDialog)
{
  if (!m_ready)
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  m_program.waitForFinished(4000);
  ASSERT_TRUE(openMenu(QStringLiteral("Tools"), QStringLiteral("tools-menu")));
  const QList<Word> entries = read(QStringLiteral("tools-menu-open"));
  const Word* workspaces = find(entries, QStringLiteral("Workspaces"));
  ASSERT_NE(workspaces, nullptr) << texts(entries).join(' ').toStdString();
  click(workspaces->box.center());
  const QList<Word> sub = read(QStringLiteral("workspaces-open"));
  const Word* saveAs = nullptr;
  for (int i = 0; i + 1 < sub.size() && !saveAs; ++i)
    if (sub[i].text.compare(QStringLiteral("Save"), Qt::CaseInsensitive) == 0 &&
        sub[i + 1].text.startsWith(QStringLiteral("Current"), Qt::CaseInsensitive))
      saveAs = &sub[i];
  ASSERT_NE(saveAs, nullptr) << texts(sub).join(' ').toStdString();
  click(saveAs->box.center());
  m_program.waitForFinished(1500);
  const QList<Word> dialog = read(QStringLiteral("save-workspace-dialog"));
  ASSERT_NE(find(dialog, QStringLiteral("Cancel")), nullptr) << texts(dialog).join(' ').toStdString();
  // The current workspace's name is proposed, all of it selected: typing replaces it.
  xdotool({QStringLiteral("type"), QStringLiteral("Screened")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(1500);
  quit();
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  QDirIterator files(file(QStringLiteral("appdata")), {QStringLiteral("Screened.xml")}, QDir::Files,
                     QDirIterator::Subdirectories);
  ASSERT_TRUE(files.hasNext()) << "no workspace file; see screenshots/save-workspace-dialog.png";
  EXPECT_TRUE(ProgramRunTest::read(files.next()).contains(QStringLiteral("workspace_name=\"Screened\"")));
  // The next start works in it.
  write(QStringLiteral("current.scr"), "(princ (strcat \"{\" (getvar \"WSCURRENT\") \"}\"))\n");
  const RunResult next =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("current.scr"))},
        RunOptions{QString(), false, kRunBoundMs});
  EXPECT_TRUE(next.out.contains(QStringLiteral("{Screened}"))) << next.out.toStdString();
}

TEST_F(StartWindowScreenTest, WindowListsTheOpenDrawings)
{
  if (!m_ready)
    return;
  makeLineDrawing(QStringLiteral("first.dxf"), 1);
  makeLineDrawing(QStringLiteral("second.dxf"), 2);
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), file(QStringLiteral("first.dxf")), file(QStringLiteral("second.dxf"))}))
    << errors().toStdString();
  m_program.waitForFinished(5000);
  ASSERT_TRUE(openMenu(QStringLiteral("Window"), QStringLiteral("window-menu")));
  const QStringList entries = texts(read(QStringLiteral("window-menu-open")));
  EXPECT_FALSE(
    entries.filter(QRegularExpression(QStringLiteral("first"), QRegularExpression::CaseInsensitiveOption))
      .isEmpty())
    << entries.join(' ').toStdString();
  EXPECT_FALSE(
    entries.filter(QRegularExpression(QStringLiteral("second"), QRegularExpression::CaseInsensitiveOption))
      .isEmpty())
    << entries.join(' ').toStdString();
  quit();
}
} // namespace
} // namespace noru::test
