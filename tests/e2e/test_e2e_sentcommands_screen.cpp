// The entries built by the program's own code reach their commands on an X server, with real
// clicks and keys (xdotool) and screenshots: the command window's Options... opens the options
// dialog, whose SAVETIME and crosshair size a restart keeps; the LWeight button's Settings...
// opens the lineweight dialog; the annotation popup's Scale list... adds a scale the popup then
// lists; Tools > Options... and OP open the options; Insert > Raster Image... attaches a picture
// where it is clicked; the Profiles page exports, imports, renames, deletes, resets and makes a
// profile current, which a restart keeps; its Reset takes the profile's variables back and its
// Export... suggests a file name a user can keep; a PNG dragged from another program and dropped on the drawing is attached
// where it was dropped; Insert > Block by Name... opens the insert dialog; Window > Tile Vertically
// shows two drawings side by side.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 2})
doc.modelspace().add_line((0, 10), (20, 10), dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }

class SentCommandsScreenTest : public ScreenRunTest
{
protected:
  void settle(int ms = 600) { m_program.waitForFinished(ms); }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    settle(400);
  }
  void type(const QString& text)
  {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    settle(300);
  }
  void clickAt(const QPoint& p, const char* button = "1")
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    settle(300);
    xdotool({QStringLiteral("click"), QString::fromLatin1(button)});
    settle(700);
  }
  // The program's window of that title, waited for (at most 15 s); empty when it did not show.
  QString waitForWindow(const QString& title)
  {
    for (int waited = 0; waited < 15000; waited += 250) {
      const QString id = xscreen::windowNamed(title);
      if (!id.isEmpty())
        return id;
      settle(250);
    }
    return QString();
  }
  bool windowGone(const QString& title)
  {
    for (int waited = 0; waited < 10000; waited += 250) {
      if (xscreen::windowNamed(title).isEmpty())
        return true;
      settle(250);
    }
    return false;
  }
  // The main window's rectangle on the screen, or that of the window given.
  QRect mainRect() { return rectOf(m_main); }
  QRect rectOf(const QString& window)
  {
    QProcess geometry;
    geometry.start(QStringLiteral("xdotool"),
                   {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    geometry.waitForFinished(5000);
    const QString out = QString::fromUtf8(geometry.readAllStandardOutput());
    const auto value = [&](const char* name) {
      return QRegularExpression(QStringLiteral("%1=(\\d+)").arg(QLatin1String(name)))
        .match(out)
        .captured(1)
        .toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
  }
  bool open()
  {
    makeDrawing(kDrawing, QStringLiteral("lines.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("lines.dxf")}))
      return false;
    const QImage shot = waitForShot(QStringLiteral("sent-open"),
                                    [](const QImage& s) { return boxOf(s, isYellow).width() > 40; });
    m_lines = boxOf(shot, isYellow);
    return m_lines.width() > 40;
  }
  // A batch run's answer to the LISP expression, printed as "ANSWER:value".
  QString answerOf(const QString& expression)
  {
    write(QStringLiteral("ask.scr"),
          QStringLiteral("(princ (strcat \"ANSWER:\" %1))\n_QUIT\n").arg(expression).toUtf8());
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("ask.scr"))}, options);
    const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^ANSWER:([^\"\\n]*)"), QRegularExpression::MultilineOption)
        .match(result.out);
    return m.hasMatch() ? m.captured(1) : result.out + result.err;
  }

  QRect m_lines;
};

// Where the status bar's buttons and the command window lie on the program's window of the
// screen the tests run on (1280 by 1024): their centres as fractions of the screen.
QPoint at(const QImage& shot, double x, double y)
{
  return QPoint(int(shot.width() * x), int(shot.height() * y));
}
constexpr double kCommandWindow[] = {0.33, 0.915};
constexpr double kLWeightButton[] = {0.53, 0.985};
constexpr double kAnnotationButton[] = {0.745, 0.985};

// The command window's right-click Options...: the options dialog. A SAVETIME of 700 is refused
// (the dialog stays), 5 and a crosshair size of 12 are taken by OK; a later start answers both.
TEST_F(SentCommandsScreenTest, TheCommandWindowsOptionsOpenTheOptionsWhoseValuesARestartKeeps)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-options-before"), [](const QImage&) { return true; });
  clickAt(at(shot, kCommandWindow[0], kCommandWindow[1]), "3");
  // The menu's last entries: "Options...", "Drafting Options...".
  key(QStringLiteral("Up"));
  key(QStringLiteral("Up"));
  key(QStringLiteral("Return"));
  const QString dialog = waitForWindow(QStringLiteral("Options"));
  ASSERT_FALSE(dialog.isEmpty()) << "no options dialog\n" << errors().toStdString();
  waitForShot(QStringLiteral("sent-options-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("alt+o"));
  key(QStringLiteral("alt+m"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("700"));
  key(QStringLiteral("Return"));
  settle(1000);
  EXPECT_FALSE(xscreen::windowNamed(QStringLiteral("Options")).isEmpty()) << "a SAVETIME of 700 was taken";
  waitForShot(QStringLiteral("sent-options-refused"), [](const QImage&) { return true; });
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("5"));
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("alt+h"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("12"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options"))) << "OK left the dialog open";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-options-quit"));
  EXPECT_EQ(answerOf(QStringLiteral("(itoa (getvar \"SAVETIME\")) \",\" (itoa (getvar \"CURSORSIZE\"))")),
            QStringLiteral("5,12"));
}

// The options' Profiles page, by keys and clicks: Export... writes the current profile's file,
// Import... reads it back twice under new names, Rename... and Delete change the list, Set Current
// makes the profile chosen by its name current and the pages then write into it. The next start
// is in that profile with its values, the renamed and deleted names are gone, and Reset takes the
// profile back to its backup copy.
TEST_F(SentCommandsScreenTest, TheProfilesPageManagesProfilesAndTheCurrentOneIsKeptAfterARestart)
{
  if (!screenReady())
    return;
  RunOptions options;
  options.timeoutMs = 30000;
  ASSERT_TRUE(open()) << errors().toStdString();
  typeLine(QStringLiteral("OP"));
  const QString dialog = waitForWindow(QStringLiteral("Options"));
  ASSERT_FALSE(dialog.isEmpty()) << "no options dialog\n" << errors().toStdString();
  const auto backToOptions = [&] {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    settle(300);
  };
  key(QStringLiteral("alt+f"));
  // A file of the dialog's own (Export... and the file half of Import...): its path typed.
  const auto answerFile = [&](const QString& title, const QString& path) {
    const QString box = waitForWindow(title);
    ASSERT_FALSE(box.isEmpty()) << "no " << title.toStdString() << " box";
    key(QStringLiteral("ctrl+a"));
    type(path);
    key(QStringLiteral("Return"));
  };
  const QString exported = file(QStringLiteral("mine.xml"));
  key(QStringLiteral("alt+x"));
  answerFile(QStringLiteral("Export Profile"), exported);
  for (int waited = 0; waited < 10000 && !QFile::exists(exported); waited += 250)
    settle(250);
  ASSERT_TRUE(QFile::exists(exported)) << "Export... wrote nothing";
  ASSERT_TRUE(windowGone(QStringLiteral("Export Profile")));
  backToOptions();
  // Import...: the file, then the name (a box of the same title).
  const auto import = [&](const QString& name) {
    key(QStringLiteral("alt+m"));
    const QString fileBox = waitForWindow(QStringLiteral("Import Profile"));
    ASSERT_FALSE(fileBox.isEmpty()) << "Import... opened nothing";
    answerFile(QStringLiteral("Import Profile"), exported);
    QString nameBox;
    for (int waited = 0; waited < 10000; waited += 250) {
      nameBox = xscreen::windowNamed(QStringLiteral("Import Profile"));
      if (!nameBox.isEmpty() && nameBox != fileBox)
        break;
      settle(250);
    }
    ASSERT_FALSE(nameBox.isEmpty() || nameBox == fileBox) << "no name asked for the import";
    key(QStringLiteral("ctrl+a"));
    type(name);
    key(QStringLiteral("Return"));
    ASSERT_TRUE(windowGone(QStringLiteral("Import Profile")));
    backToOptions();
  };
  import(QStringLiteral("Second"));
  import(QStringLiteral("Third"));
  waitForShot(QStringLiteral("sent-profiles-imported"), [](const QImage&) { return true; });
  // The list takes the keys once clicked (below its rows); a profile is chosen by typing its name.
  const QRect box = rectOf(dialog);
  ASSERT_GT(box.width(), 200);
  const auto choose = [&](const QString& name) {
    clickAt(QPoint(box.left() + box.width() / 3, box.top() + box.height() * 2 / 3));
    type(name);
    settle(600);
  };
  choose(QStringLiteral("Third"));
  key(QStringLiteral("alt+n"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Rename Profile")).isEmpty()) << "Rename... opened nothing";
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("Spare"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Rename Profile")));
  backToOptions();
  choose(QStringLiteral("Spare"));
  key(QStringLiteral("alt+e"));
  choose(QStringLiteral("Second"));
  key(QStringLiteral("alt+c"));
  // The pages show the profile made current; its crosshair and model background changed, then OK.
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("alt+h"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("20"));
  key(QStringLiteral("alt+b"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("#203040"));
  waitForShot(QStringLiteral("sent-profiles-current"), [](const QImage&) { return true; });
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options"))) << "OK left the dialog open";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-profiles-quit"));
  EXPECT_EQ(
    answerOf(QStringLiteral("(getvar \"CPROFILE\") \",\" (itoa (getvar \"CURSORSIZE\"))")).toStdString(),
    "Second,20");
  for (const char* name : {"Third", "Spare"}) {
    write(QStringLiteral("gone.scr"), QByteArray("-PROFILE\nSet\n") + name + "\n_QUIT\n");
    const RunResult gone =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("gone.scr"))}, options);
    EXPECT_TRUE(gone.out.contains(QStringLiteral("There is no profile %1.").arg(QLatin1String(name))))
      << gone.out.toStdString();
  }

  // Reset takes the current profile back to its backup copy (made from the imported file, with
  // the standard black background): its files exported before and after the reset say so.
  m_main.clear();
  ASSERT_TRUE(open()) << errors().toStdString();
  typeLine(QStringLiteral("OP"));
  const QString again = waitForWindow(QStringLiteral("Options"));
  ASSERT_FALSE(again.isEmpty());
  key(QStringLiteral("alt+f"));
  const QRect boxAgain = rectOf(again);
  clickAt(QPoint(boxAgain.left() + boxAgain.width() / 3, boxAgain.top() + boxAgain.height() * 2 / 3));
  type(QStringLiteral("Second"));
  settle(600);
  const auto exportAs = [&](const QString& name) {
    key(QStringLiteral("alt+x"));
    answerFile(QStringLiteral("Export Profile"), file(name));
    for (int waited = 0; waited < 10000 && !QFile::exists(file(name)); waited += 250)
      settle(250);
    ASSERT_TRUE(windowGone(QStringLiteral("Export Profile")));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), again});
    settle(300);
  };
  exportAs(QStringLiteral("before.xml"));
  key(QStringLiteral("alt+t"));
  exportAs(QStringLiteral("after.xml"));
  waitForShot(QStringLiteral("sent-profiles-reset"), [](const QImage&) { return true; });
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options"))) << "OK left the dialog open";
  // The model background an exported file holds (its attributes come in any order).
  const auto modelBackground = [&](const QString& name) {
    const QString element =
      QRegularExpression(QStringLiteral("<setting [^>]*name=\"graphicswinmodelbackgrndcolor\"[^>]*>"))
        .match(read(file(name)))
        .captured(0);
    const QRegularExpressionMatch value =
      QRegularExpression(QStringLiteral("value=\"(\\d+)\"")).match(element);
    return value.hasMatch() ? value.captured(1).toStdString() : "none in " + name.toStdString();
  };
  // The file keeps a colour blue first: #203040 is 0x403020 there.
  EXPECT_EQ(modelBackground(QStringLiteral("before.xml")), std::to_string(0x403020));
  EXPECT_EQ(modelBackground(QStringLiteral("after.xml")), "0");
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-profiles-quit-reset"));
}

// Reset on the Profiles page takes the profile back to what it was made with, its variables too:
// a crosshair size of 20 and a model background set through the options in the first session,
// which a restart keeps, are 5 and black again after the current profile's reset and OK (the
// Display page shows the reset values, which OK writes).
TEST_F(SentCommandsScreenTest, TheProfilesPagesResetTakesTheProfilesVariablesBack)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  typeLine(QStringLiteral("OP"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Options")).isEmpty()) << errors().toStdString();
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("alt+h"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("20"));
  key(QStringLiteral("alt+b"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("#203040"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options"))) << "OK left the dialog open";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-profilereset-quit"));
  // The model background the profile's file holds (a colour keeps blue first there).
  const auto modelBackground = [&] {
    QDirIterator found(file(QStringLiteral("appdata")), {QStringLiteral("profile.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    const QString element =
      QRegularExpression(QStringLiteral("<setting [^>]*name=\"graphicswinmodelbackgrndcolor\"[^>]*>"))
        .match(found.hasNext() ? read(found.next()) : QString())
        .captured(0);
    return QRegularExpression(QStringLiteral("value=\"(\\d+)\"")).match(element).captured(1);
  };
  ASSERT_EQ(modelBackground(), QString::number(0x403020));
  ASSERT_EQ(answerOf(QStringLiteral("(itoa (getvar \"CURSORSIZE\"))")), QStringLiteral("20"));

  m_main.clear();
  ASSERT_TRUE(open()) << errors().toStdString();
  typeLine(QStringLiteral("OP"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Options")).isEmpty());
  // The Profiles page lists the current profile chosen; Reset, then the Display page shows 5.
  key(QStringLiteral("alt+f"));
  key(QStringLiteral("alt+t"));
  key(QStringLiteral("alt+d"));
  waitForShot(QStringLiteral("sent-profilereset-display"), [](const QImage&) { return true; });
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options"))) << "OK left the dialog open";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-profilereset-quit2"));
  EXPECT_EQ(modelBackground(), QStringLiteral("0"));
  EXPECT_EQ(answerOf(QStringLiteral("(itoa (getvar \"CURSORSIZE\"))")), QStringLiteral("5"));
}

// Export... on the Profiles page suggests a file name that a user can keep: for the default
// profile "Unnamed profile.xml", not its placeholder name with the angle brackets.
TEST_F(SentCommandsScreenTest, TheProfilesPagesExportSuggestsAFileNameAUserCanKeep)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  typeLine(QStringLiteral("OP"));
  const QString dialog = waitForWindow(QStringLiteral("Options"));
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  key(QStringLiteral("alt+f"));
  key(QStringLiteral("alt+x"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Export Profile")).isEmpty()) << "Export... opened nothing";
  waitForShot(QStringLiteral("sent-profileexport-name"), [](const QImage&) { return true; });
  // The suggestion taken as it stands.
  key(QStringLiteral("Return"));
  const QString kept = file(QStringLiteral("Unnamed profile.xml"));
  for (int waited = 0; waited < 10000 && !QFile::exists(kept); waited += 250)
    settle(250);
  EXPECT_TRUE(QFile::exists(kept)) << "see screenshots/sent-profileexport-name.png";
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("<<unnamed profile>>.xml"))));
  ASSERT_TRUE(windowGone(QStringLiteral("Export Profile")));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
  key(QStringLiteral("Escape"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options")));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-profileexport-quit"));
}

// The LWeight button's right-click Settings...: the lineweight dialog, whose Display Lineweight
// (Alt+D) and OK set LWDISPLAY, which the saved drawing carries.
TEST_F(SentCommandsScreenTest, TheLineweightButtonsSettingsOpenTheLineweightDialog)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-lweight-before"), [](const QImage&) { return true; });
  clickAt(at(shot, kLWeightButton[0], kLWeightButton[1]), "3");
  key(QStringLiteral("Up"));
  key(QStringLiteral("Return"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Lineweight Settings")).isEmpty()) << "no lineweight dialog\n"
                                                                               << errors().toStdString();
  waitForShot(QStringLiteral("sent-lweight-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Lineweight Settings")));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  saveAs(QStringLiteral("lweight.dxf"));
  EXPECT_EQ(runEzdxf("import sys, ezdxf\nprint(ezdxf.readfile(sys.argv[1]).header.get('$LWDISPLAY'))\n",
                     {file(QStringLiteral("lweight.dxf"))}),
            QStringList{QStringLiteral("1")});
}

// The annotation popup's Scale list...: the scale list dialog; 1:25 added (Alt+A, its name, OK,
// OK) is in the drawing's list, and the popup opened again lists the scales (it grows by them).
TEST_F(SentCommandsScreenTest, TheAnnotationPopupsScaleListAddsAScaleThePopupLists)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-scales-before"), [](const QImage&) { return true; });
  const QPoint button = at(shot, kAnnotationButton[0], kAnnotationButton[1]);
  const auto popupHeight = [&] {
    for (int waited = 0; waited < 5000; waited += 250) {
      for (const QString& id : xscreen::windowsOfProcess(m_program.processId())) {
        if (id == m_main)
          continue;
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"),
                       {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        geometry.waitForFinished(5000);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("HEIGHT=(\\d+)"))
                                            .match(QString::fromUtf8(geometry.readAllStandardOutput()));
        if (m.hasMatch())
          return m.captured(1).toInt();
      }
      settle(250);
    }
    return 0;
  };
  clickAt(button);
  const int before = popupHeight();
  ASSERT_GT(before, 0) << "no annotation popup";
  // From the bottom: the three switches, Display reference scales, Scale list...
  for (int i = 0; i < 5; ++i)
    key(QStringLiteral("Up"));
  key(QStringLiteral("Return"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Edit Drawing Scales")).isEmpty()) << "no scale list dialog\n"
                                                                               << errors().toStdString();
  key(QStringLiteral("alt+a"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Add Scale")).isEmpty());
  type(QStringLiteral("1:25"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Add Scale")));
  waitForShot(QStringLiteral("sent-scales-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Edit Drawing Scales")));
  clickAt(button);
  const int after = popupHeight();
  waitForShot(QStringLiteral("sent-scales-popup"), [](const QImage&) { return true; });
  EXPECT_GT(after, before + 100) << "the popup lists no more scales than before";
  key(QStringLiteral("Escape"));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  saveAs(QStringLiteral("scales.dxf"));
  const QStringList scales =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "l = d.rootdict.get('ACAD_SCALELIST')\n"
             "names = [t.value for k, e in l.items() for s in e.xtags.subclasses for t in s "
             "if t.code == 300]\n"
             "print(' '.join(names))\n",
             {file(QStringLiteral("scales.dxf"))});
  ASSERT_EQ(scales.size(), 1) << scales.join('\n').toStdString();
  EXPECT_TRUE(scales[0].split(' ').contains(QStringLiteral("1:25"))) << scales[0].toStdString();
}

// Tools > Options... (Alt+T, O) and the alias OP open the options dialog too; Escape closes it.
TEST_F(SentCommandsScreenTest, ToolsOptionsAndTheAliasOpOpenTheOptions)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  key(QStringLiteral("alt+t"));
  key(QStringLiteral("o"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Options")).isEmpty()) << "Tools > Options... opened nothing";
  key(QStringLiteral("Escape"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options")));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  typeLine(QStringLiteral("OP"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Options")).isEmpty()) << "OP opened nothing";
  key(QStringLiteral("Escape"));
  EXPECT_TRUE(windowGone(QStringLiteral("Options")));
}

// Insert > Raster Image... asks for the picture's file on the command line; a click in the
// drawing and Enter twice place it there: ezdxf reads an IMAGE of its size with its IMAGEDEF.
TEST_F(SentCommandsScreenTest, InsertRasterImageAttachesThePictureWhereItIsClicked)
{
  if (!screenReady())
    return;
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(file(QStringLiteral("site.png"))));
  ASSERT_TRUE(open()) << errors().toStdString();
  key(QStringLiteral("alt+i"));
  key(QStringLiteral("r"));
  typeLine(file(QStringLiteral("site.png")));
  // The drawing's point (5, 5), between the two lines (y 0 and 10, x 0 to 20).
  const double perUnit = (m_lines.width() - 1) / 20.0;
  const QPoint target(m_lines.left() + int(5 * perUnit + 0.5), m_lines.bottom() - int(5 * perUnit + 0.5));
  clickAt(target);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  typeLine(QString());
  typeLine(QString());
  waitForShot(QStringLiteral("sent-image-placed"), [](const QImage&) { return true; });
  saveAs(QStringLiteral("image.dxf"));
  const QStringList images = runEzdxf("import sys, ezdxf, os\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "for e in d.modelspace().query('IMAGE'):\n"
                                      "    p, s = e.dxf.insert, e.dxf.image_size\n"
                                      "    print('%.2f %.2f %gx%g %s' % (p.x, p.y, s.x, s.y, "
                                      "os.path.basename(e.image_def.dxf.filename)))\n",
                                      {file(QStringLiteral("image.dxf"))});
  ASSERT_EQ(images.size(), 1) << images.join('\n').toStdString() << errors().toStdString();
  const QStringList v = images[0].split(' ');
  ASSERT_EQ(v.size(), 4) << images[0].toStdString();
  EXPECT_NEAR(v[0].toDouble(), 5.0, 2.0 / perUnit) << images[0].toStdString();
  EXPECT_NEAR(v[1].toDouble(), 5.0, 2.0 / perUnit) << images[0].toStdString();
  EXPECT_EQ(v[2], QStringLiteral("40x30"));
  EXPECT_EQ(v[3], QStringLiteral("site.png"));
}

// A PNG dragged from another program (a drag source that speaks the X drag protocol itself, as a
// file manager does) and dropped between the drawing's lines: the source hears at once that the
// drop is done, while the attach still asks (else it keeps the pointer and the keyboard); a click
// where it was dropped and Enter twice place the picture there, saved as an IMAGE with its
// IMAGEDEF (ezdxf).
TEST_F(SentCommandsScreenTest, APngDroppedFromAnotherProgramIsAttachedWhereItWasDropped)
{
  if (!screenReady())
    return;
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(file(QStringLiteral("dropped.png"))));
  ASSERT_TRUE(open()) << errors().toStdString();
  const double perUnit = (m_lines.width() - 1) / 20.0;
  const QPoint target(m_lines.left() + int(5 * perUnit + 0.5), m_lines.bottom() - int(5 * perUnit + 0.5));
  // The source's window lies on the palettes, right of the drawing.
  const QPoint from(m_lines.right() + 150, m_lines.top() + 40);
  QProcess source;
  source.start(testHelperDir() + QStringLiteral("/noru_drag_source"),
               {file(QStringLiteral("dropped.png")), QString::number(from.x() - 60),
                QString::number(from.y() - 40), QStringLiteral("10")});
  ASSERT_TRUE(source.waitForStarted(5000));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Drag Source")).isEmpty()) << "no drag source";
  xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
  settle(300);
  xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
  settle(300);
  for (int step = 1; step <= 6; ++step) {
    const QPoint p = from + (target - from) * step / 6;
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    settle(250);
  }
  xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
  ASSERT_TRUE(source.waitForFinished(20000)) << "the drag source did not end";
  const QString said = QString::fromUtf8(source.readAllStandardOutput());
  waitForShot(QStringLiteral("sent-drop-asks"), [](const QImage&) { return true; });
  ASSERT_EQ(source.exitCode(), 0) << said.toStdString() << errors().toStdString();
  EXPECT_TRUE(said.contains(QLatin1String("finished copy"))) << said.toStdString();
  clickAt(target);
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  typeLine(QString());
  typeLine(QString());
  waitForShot(QStringLiteral("sent-drop-placed"), [](const QImage&) { return true; });
  saveAs(QStringLiteral("dropped.dxf"));
  const QStringList images =
    runEzdxf("import sys, ezdxf, os\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "defs = [os.path.basename(e.dxf.filename) for e in d.objects.query('IMAGEDEF')]\n"
             "print('defs ' + ' '.join(defs))\n"
             "for e in d.modelspace().query('IMAGE'):\n"
             "    p, s = e.dxf.insert, e.dxf.image_size\n"
             "    print('%.2f %.2f %gx%g %s' % (p.x, p.y, s.x, s.y, "
             "os.path.basename(e.image_def.dxf.filename)))\n",
             {file(QStringLiteral("dropped.dxf"))});
  ASSERT_EQ(images.size(), 2) << images.join('\n').toStdString() << errors().toStdString();
  EXPECT_EQ(images[0], QStringLiteral("defs dropped.png"));
  const QStringList v = images[1].split(' ');
  ASSERT_EQ(v.size(), 4) << images[1].toStdString();
  EXPECT_NEAR(v[0].toDouble(), 5.0, 2.0 / perUnit) << images[1].toStdString();
  EXPECT_NEAR(v[1].toDouble(), 5.0, 2.0 / perUnit) << images[1].toStdString();
  EXPECT_EQ(v[2], QStringLiteral("8x6"));
  EXPECT_EQ(v[3], QStringLiteral("dropped.png"));
}

// Insert > Block by Name... opens the insert dialog; OK with its block and a click places one
// reference there, at scale 1 (ezdxf).
TEST_F(SentCommandsScreenTest, InsertBlockByNameOpensTheInsertDialog)
{
  if (!screenReady())
    return;
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 2})
doc.modelspace().add_line((0, 10), (20, 10), dxfattribs={'color': 2})
b = doc.blocks.new('FRAME')
b.add_line((0, 0), (2, 0))
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("frame.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("frame.dxf")}))
    << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-insert-open"),
                                  [](const QImage& s) { return boxOf(s, isYellow).width() > 40; });
  m_lines = boxOf(shot, isYellow);
  ASSERT_GT(m_lines.width(), 40);
  key(QStringLiteral("alt+i"));
  key(QStringLiteral("n"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Insert")).isEmpty()) << "no insert dialog\n"
                                                                  << errors().toStdString();
  waitForShot(QStringLiteral("sent-insert-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Insert")));
  const double perUnit = (m_lines.width() - 1) / 20.0;
  clickAt(QPoint(m_lines.left() + int(10 * perUnit + 0.5), m_lines.bottom() - int(5 * perUnit + 0.5)));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  saveAs(QStringLiteral("placed.dxf"));
  const QStringList placed =
    runEzdxf("import sys, ezdxf\n"
             "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT'):\n"
             "    p = e.dxf.insert\n"
             "    print('%s %.2f %.2f %g %g' % (e.dxf.name, p.x, p.y, e.dxf.xscale, e.dxf.yscale))\n",
             {file(QStringLiteral("placed.dxf"))});
  ASSERT_EQ(placed.size(), 1) << placed.join('\n').toStdString() << errors().toStdString();
  const QStringList v = placed[0].split(' ');
  ASSERT_EQ(v.size(), 5) << placed[0].toStdString();
  EXPECT_EQ(v[0], QStringLiteral("FRAME"));
  EXPECT_NEAR(v[1].toDouble(), 10.0, 2.0 / perUnit);
  EXPECT_NEAR(v[2].toDouble(), 5.0, 2.0 / perUnit);
  EXPECT_EQ(v[3] + ' ' + v[4], QStringLiteral("1 1"));
}

// Window > Tile Vertically with two drawings open: both are seen at once, side by side (the
// first's yellow lines on one half of the screen, the second's cyan ones on the other).
TEST_F(SentCommandsScreenTest, TileVerticallyShowsTwoDrawingsSideBySide)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 4})
doc.modelspace().add_line((0, 10), (20, 10), dxfattribs={'color': 4})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("cyan.dxf"));
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("FILEDIA"));
  typeLine(QStringLiteral("0"));
  typeLine(QStringLiteral("_OPEN"));
  typeLine(file(QStringLiteral("cyan.dxf")));
  const auto isCyan = [](QRgb p) { return qRed(p) < 80 && qGreen(p) > 200 && qBlue(p) > 200; };
  const QImage one = waitForShot(QStringLiteral("sent-tile-before"),
                                 [&](const QImage& s) { return boxOf(s, isCyan).width() > 40; });
  ASSERT_GT(boxOf(one, isCyan).width(), 40) << "the second drawing is not shown";
  EXPECT_TRUE(boxOf(one, isYellow).isEmpty()) << "the first drawing shows beside the second before tiling";
  key(QStringLiteral("alt+w"));
  key(QStringLiteral("t"));
  const QImage tiled = waitForShot(QStringLiteral("sent-tile-vertically"), [&](const QImage& s) {
    return !boxOf(s, isYellow).isEmpty() && !boxOf(s, isCyan).isEmpty();
  });
  const QRect yellow = boxOf(tiled, isYellow), cyan = boxOf(tiled, isCyan);
  ASSERT_FALSE(yellow.isEmpty()) << "screenshots/sent-tile-vertically.png";
  ASSERT_FALSE(cyan.isEmpty()) << "screenshots/sent-tile-vertically.png";
  EXPECT_TRUE(yellow.right() < cyan.left() || cyan.right() < yellow.left())
    << "not side by side: yellow " << yellow.x() << ".." << yellow.right() << ", cyan " << cyan.x() << ".."
    << cyan.right();
  quitWithoutSaving(QStringLiteral("sent-tile-quit"));
}
} // namespace
} // namespace noru::test
