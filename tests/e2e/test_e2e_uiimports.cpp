// Customisation files of other formats as the profile's menu file: a batch run imports a CUI
// file, a CUIX package or a legacy MNU file at its start and writes the group file beside it at
// exit, with the menu-bar and context menus, toolbars and image menus; a damaged file or a
// package whose entries reach outside their folder imports nothing and writes nothing outside.
// On an X server the imported menu is in the window's menu bar and its entry runs its command.
#include <QBuffer>
#include <QDateTime>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <private/qzipwriter_p.h>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
constexpr int kRunBoundMs = 60000;

const QByteArray kCui =
  "<CustSection><MenuGroup Name=\"CUSTOM\"><MacroGroup>"
  "<MenuMacro UID=\"ID_Line\"><Macro><Name>Line</Name><Command>^C^C_LINE</Command></Macro></MenuMacro>"
  "<MenuMacro UID=\"ID_Circle\"><Macro><Name>Circle</Name><Command>^C^C_CIRCLE</Command></Macro></MenuMacro>"
  "</MacroGroup><MenuRoot><PopMenuRoot>"
  "<PopMenu UID=\"PM_Draw\"><Alias>POP3</Alias><Name>&amp;Draw</Name>"
  "<PopMenuItem UID=\"PI_Line\"><NameRef>&amp;Line</NameRef><MacroRef MenuMacroID=\"ID_Line\"/></PopMenuItem>"
  "<PopMenuRef UID=\"R1\" pUID=\"PM_More\"/></PopMenu>"
  "<PopMenu UID=\"PM_More\"><Name>More</Name>"
  "<PopMenuItem UID=\"PI_Circle\"><NameRef>Circle</NameRef><MacroRef MenuMacroID=\"ID_Circle\"/></PopMenuItem>"
  "</PopMenu>"
  "<PopMenu UID=\"PM_Snap\"><Alias>POP0</Alias><Name>Snap</Name>"
  "<PopMenuItem UID=\"PI_Again\"><NameRef>Again</NameRef><MacroRef MenuMacroID=\"ID_Line\"/></PopMenuItem>"
  "</PopMenu></PopMenuRoot>"
  "<ToolbarRoot><Toolbar UID=\"TB_Draw\"><Alias>TB_DRAW</Alias><Name>Draw</Name>"
  "<ToolbarButton UID=\"B1\"><Name>Line</Name><MenuItem><MacroRef MenuMacroID=\"ID_Line\"/></MenuItem>"
  "</ToolbarButton></Toolbar></ToolbarRoot></MenuRoot></MenuGroup></CustSection>";

const QByteArray kMnu = "***MENUGROUP=LEGACY\n"
                        "***POP3\n"
                        "**DRAW\n"
                        "ID_MnDraw [&Draw]\n"
                        "ID_Line   [&Line\\tCtrl+Shift+L]^C^C_LINE\n"
                        "ID_Poly   [Polygons...]$I=legacy.image_poly $I=*\n"
                        "***POP0\n"
                        "**SNAP\n"
                        "[Snap]\n"
                        "ID_End [Endpoint]_END\n"
                        "***TOOLBARS\n"
                        "**TB_DRAW\n"
                        "ID_TbDraw [_Toolbar(\"Draw\", _Top, _Show, 0, 0, 1)]\n"
                        "ID_TbLine [_Button(\"Line\", \"ICON_16_LINE\", \"ICON_32_LINE\")]^C^C_LINE\n"
                        "***IMAGE\n"
                        "**image_poly\n"
                        "[Polygons]\n"
                        "[acad(pm-quad,Quadric Fit Mesh)]^C^Csurftype 5";

[[maybe_unused]] QByteArray zip(const QList<QPair<QString, QByteArray>>& entries, const QStringList& links = {})
{
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QZipWriter writer(&buffer);
  for (const auto& entry : entries)
    writer.addFile(entry.first, entry.second);
  for (const QString& link : links)
    writer.addSymLink(link, QStringLiteral("/etc/passwd"));
  writer.close();
  return buffer.data();
}

class ImportRunTest : public ScreenRunTest
{
protected:
  RunResult runScript(const QByteArray& script = "(princ)\n")
  {
    write(QStringLiteral("quiet.scr"), script);
    RunOptions options;
    options.timeoutMs = kRunBoundMs;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("quiet.scr"))}, options);
  }
  // A first run makes the profile; its menu file then names the file.
  void useMenuFile(const QString& path)
  {
    const RunResult first = runScript();
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    setMenuFile(path);
  }
  // The profile's files (and their copies) name the file as menu file.
  void setMenuFile(const QString& path)
  {
    QDirIterator found(file(QStringLiteral("appdata")), {QStringLiteral("profile*.xml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int changed = 0;
    // The attributes come in any order.
    const QRegularExpression setting(QStringLiteral("<setting [^>]*name=\"menu_file\"[^>]*/>"));
    while (found.hasNext()) {
      const QString profile = found.next();
      QString text = read(profile);
      if (!text.contains(setting))
        continue;
      text.replace(setting, QStringLiteral("<setting type=\"QString\" value=\"%1\" name=\"menu_file\"/>").arg(path));
      QFile out(profile);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(text.toUtf8());
      ++changed;
    }
    ASSERT_GT(changed, 0);
  }
  void put(const QString& relative, const QByteArray& data)
  {
    QDir().mkpath(QFileInfo(file(relative)).absolutePath());
    QFile out(file(relative));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(data);
  }
  // The group's section of the written file, or a null element.
  QDomElement section(const QString& relative, const char* name)
  {
    m_document = QDomDocument();
    QFile in(file(relative));
    if (!in.open(QIODevice::ReadOnly) || !m_document.setContent(&in))
      return QDomElement();
    return m_document.documentElement().firstChildElement(QStringLiteral("group")).firstChildElement(QLatin1String(name));
  }
  // The "alias" values of each item of the section, one list per item.
  static QStringList aliases(const QDomElement& section)
  {
    QStringList out;
    for (QDomElement item = section.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
      QStringList values;
      const QDomNodeList found = item.firstChildElement(QStringLiteral("aliases")).elementsByTagName(QStringLiteral("alias"));
      for (int i = 0; i < found.count(); ++i)
        values << found.at(i).toElement().attribute(QStringLiteral("Alias"));
      out << item.attribute(QStringLiteral("name")) + QLatin1Char(':') + values.join(QLatin1Char(','));
    }
    return out;
  }
  static QStringList names(const QDomElement& section)
  {
    QStringList out;
    for (QDomElement item = section.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
      if (item.tagName() != QLatin1String("aliases"))
        out << item.attribute(QStringLiteral("name"));
    }
    return out;
  }
  QStringList filesNamed(const QString& folder, const QString& name)
  {
    QStringList found;
    QDirIterator it(folder, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
      found << it.next();
    return found;
  }
  QDomDocument m_document;
};
} // namespace

// The batch runs need no display; the window's run is a target of its own, on an X server.
#ifndef NORU_UIIMPORTS_SCREEN
TEST_F(ImportRunTest, CuiMenuFileIsImportedAtStartAndWrittenBesideAsAGroupFile)
{
  put(QStringLiteral("menus/Custom.cui"), kCui);
  useMenuFile(file(QStringLiteral("menus/Custom.cui")));
  const RunResult run = runScript();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  const QString saved = QStringLiteral("menus/Custom.xml");
  ASSERT_TRUE(QFileInfo::exists(file(saved)));
  EXPECT_EQ(aliases(section(saved, "menus")), (QStringList{QStringLiteral("&Draw:POP3")}));
  EXPECT_EQ(names(section(saved, "menus").firstChildElement()), (QStringList{"&Line", "More"}));
  EXPECT_EQ(aliases(section(saved, "context_menus")), (QStringList{QStringLiteral("Snap:POP0")}));
  EXPECT_EQ(names(section(saved, "toolbars")), (QStringList{QStringLiteral("Draw")}));
  // The source stays as it was.
  EXPECT_EQ(read(file(QStringLiteral("menus/Custom.cui"))).toUtf8(), kCui);
}

TEST_F(ImportRunTest, CuixPackageImportsItsCuiAndItsBitmapsLeavingNoEntryFileBehind)
{
  put(QStringLiteral("pkg/Custom.cuix"), zip({{QStringLiteral("Custom.cui"), kCui},
                                               {QStringLiteral("line16.bmp"), "BM line"},
                                               {QStringLiteral("line32.bmp"), "BM big line"}}));
  useMenuFile(file(QStringLiteral("pkg/Custom.cuix")));
  const RunResult run = runScript();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(aliases(section(QStringLiteral("pkg/Custom.xml"), "menus")), (QStringList{QStringLiteral("&Draw:POP3")}));
  EXPECT_EQ(aliases(section(QStringLiteral("pkg/Custom.xml"), "context_menus")),
            (QStringList{QStringLiteral("Snap:POP0")}));
  // The bitmaps went to the custom icon folder (the user-data folder here) and nowhere else, and
  // the package's CUI file was never written.
  EXPECT_EQ(filesNamed(folder(), QStringLiteral("line16.bmp")), QStringList{file(QStringLiteral("appdata/line16.bmp"))});
  EXPECT_EQ(filesNamed(folder(), QStringLiteral("line32.bmp")), QStringList{file(QStringLiteral("appdata/line32.bmp"))});
  EXPECT_EQ(read(file(QStringLiteral("appdata/line32.bmp"))), QStringLiteral("BM big line"));
  EXPECT_TRUE(filesNamed(folder(), QStringLiteral("Custom.cui")).isEmpty());
}

TEST_F(ImportRunTest, MnuMenuFileGivesMenusContextMenusToolbarsAndImageMenus)
{
  put(QStringLiteral("legacy/acad.mnu"), kMnu);
  useMenuFile(file(QStringLiteral("legacy/acad.mnu")));
  const RunResult run = runScript();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QString saved = QStringLiteral("legacy/acad.xml");
  EXPECT_EQ(aliases(section(saved, "menus")), (QStringList{QStringLiteral("&Draw:POP3,DRAW")}));
  EXPECT_EQ(aliases(section(saved, "context_menus")), (QStringList{QStringLiteral("Snap:POP0,SNAP")}));
  EXPECT_EQ(names(section(saved, "toolbars")), (QStringList{QStringLiteral("Draw")}));
  const QDomElement images = section(saved, "imagemenus");
  EXPECT_EQ(names(images), (QStringList{QStringLiteral("image_poly")}));
  EXPECT_EQ(images.firstChildElement().attribute(QStringLiteral("dialog_title_name")), QStringLiteral("Polygons"));
  EXPECT_EQ(images.firstChildElement().firstChildElement().attribute(QStringLiteral("imagelib")),
            QStringLiteral("acad.slb"));
  QStringList commands;
  const QDomElement definitions = section(saved, "definitions");
  for (QDomElement d = definitions.firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
    commands << d.attribute(QStringLiteral("command"));
  EXPECT_TRUE(commands.contains(QStringLiteral("^C^C_IMAGEMENU;LEGACY;IMAGE_POLY;"))) << commands.join('|').toStdString();
  EXPECT_FALSE(section(saved, "shortcut_keys").firstChildElement().isNull());
}

// A legacy menu of 100,000 entries imports within the run's bound and is imported once: the next
// start reads its group file, where the user's change stays, until the menu file changes. A file
// past the size bound is refused with a message, and the run goes on.
TEST_F(ImportRunTest, ALargeMnuIsImportedOnceUntilItChangesAndAnOversizedOneIsRefused)
{
  const auto big = [](const char* label) {
    QByteArray text = "***MENUGROUP=BIG\n***POP1\n**BIG\nID_Big [&Big]\n";
    text.reserve(4 * 1024 * 1024);
    for (int i = 0; i < 100000; ++i)
      text += "ID_I" + QByteArray::number(i) + " [" + label + " " + QByteArray::number(i) + "]^C^C_LINE\n";
    return text + "***POP2\n**END\n[End]\n";
  };
  put(QStringLiteral("legacy/big.mnu"), big("Item"));
  useMenuFile(file(QStringLiteral("legacy/big.mnu")));
  const QString saved = file(QStringLiteral("legacy/big.xml"));
  const auto quickRun = [this] {
    write(QStringLiteral("quiet.scr"), "(princ)\n");
    RunOptions options;
    options.timeoutMs = 30000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("quiet.scr"))}, options);
  };
  RunResult first = quickRun();
  ASSERT_FALSE(first.timedOut);
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  ASSERT_TRUE(QFileInfo::exists(saved));
  EXPECT_EQ(names(section(QStringLiteral("legacy/big.xml"), "menus").firstChildElement()).size(), 100000);

  // The user's change to the group file is what the next start reads.
  QString text = read(saved);
  ASSERT_TRUE(text.contains(QStringLiteral("name=\"Item 7\"")));
  text.replace(QStringLiteral("name=\"Item 7\""), QStringLiteral("name=\"Mine 7\""));
  {
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
  }
  const RunResult second = quickRun();
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_TRUE(read(saved).contains(QStringLiteral("name=\"Mine 7\"")));

  // A changed menu file is imported again.
  put(QStringLiteral("legacy/big.mnu"), big("Entry"));
  const RunResult third = quickRun();
  ASSERT_FALSE(third.timedOut);
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  const QString again = read(saved);
  EXPECT_FALSE(again.contains(QStringLiteral("name=\"Mine 7\"")));
  EXPECT_TRUE(again.contains(QStringLiteral("name=\"Entry 7\"")));

  // Past the bound: said, nothing imported, the run ends normally.
  QByteArray huge = "***MENUGROUP=HUGE\n***POP1\n**HUGE\n[Huge]\n";
  huge += QByteArray(40 * 1024 * 1024, ' ') + "\n";
  put(QStringLiteral("legacy/huge.mnu"), huge);
  setMenuFile(file(QStringLiteral("legacy/huge.mnu")));
  const RunResult refused = quickRun();
  ASSERT_FALSE(refused.timedOut);
  EXPECT_EQ(refused.exitCode, 0) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("is too large to import"))) << refused.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("legacy/huge.xml"))));
}

// CUILOAD loads a legacy menu and a package into the current customisation: each is imported into
// a group file beside it, the main customisation lists it as a partial file, the next start loads
// it again (a second load of the same group is refused), and a file of another kind is refused.
TEST_F(ImportRunTest, CuiloadLoadsAnMnuAndACuixIntoTheCurrentCustomisation)
{
  put(QStringLiteral("legacy/acad.mnu"), kMnu);
  put(QStringLiteral("pkg/Custom.cuix"), zip({{QStringLiteral("Custom.cui"), kCui}}));
  put(QStringLiteral("notes.txt"), "no menu");
  const QString mnu = file(QStringLiteral("legacy/acad.mnu"));
  const QString cuix = file(QStringLiteral("pkg/Custom.cuix"));
  const RunResult load = runScript(("_CUILOAD\n" + mnu + "\n_CUILOAD\n" + cuix + "\n(princ)\n").toUtf8());
  ASSERT_FALSE(load.timedOut);
  EXPECT_EQ(load.exitCode, 0) << load.err.toStdString();
  EXPECT_TRUE(load.out.contains(QStringLiteral("Customization group \"LEGACY\" loaded from ") + mnu)) << load.out.toStdString();
  EXPECT_TRUE(load.out.contains(QStringLiteral("Customization group \"CUSTOM\" loaded from ") + cuix)) << load.out.toStdString();
  EXPECT_EQ(aliases(section(QStringLiteral("legacy/acad.xml"), "menus")), (QStringList{QStringLiteral("&Draw:POP3,DRAW")}));
  EXPECT_EQ(names(section(QStringLiteral("pkg/Custom.xml"), "toolbars")), (QStringList{QStringLiteral("Draw")}));
  // The main customisation names both group files, so that the next start loads them.
  const QStringList mains = filesNamed(file(QStringLiteral("appdata")), QStringLiteral("application.xml"));
  ASSERT_EQ(mains.size(), 1);
  const QString main = read(mains.first());
  EXPECT_TRUE(main.contains(QStringLiteral("file_name=\"") + file(QStringLiteral("legacy/acad.xml")))) << main.left(400).toStdString();
  EXPECT_TRUE(main.contains(QStringLiteral("file_name=\"") + file(QStringLiteral("pkg/Custom.xml")))) << main.left(400).toStdString();

  // Loaded at the next start: a second load is refused, and so is a file of another kind; the
  // script stops at the refusal, which it names.
  for (const QString& refused : {mnu, file(QStringLiteral("notes.txt"))}) {
    const RunResult again = runScript(("_CUILOAD\n" + refused + "\n(princ)\n").toUtf8());
    ASSERT_FALSE(again.timedOut);
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("_CUILOAD failed: ")) && again.err.contains(refused))
      << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(refused.endsWith(QLatin1String(".txt"))
                                     ? QStringLiteral("is not a customization file")
                                     : QStringLiteral("a customization group of its name is loaded already")))
      << again.err.toStdString();
  }
}

// A large legacy menu loaded with CUILOAD: later starts read its group file one item at a time
// instead of holding the whole file as a tree (about 0.85 GB above a start without it), and a
// start that changes nothing leaves the file as it was, its time and bytes.
TEST_F(ImportRunTest, ALargeMenuLoadedWithCuiloadKeepsLaterStartsSmallAndItsFileUntouched)
{
  if (!QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable())
    GTEST_SKIP() << "GNU time is not installed";
  constexpr int kItems = 100000;
  QByteArray text = "***MENUGROUP=BIG\n***POP1\n**BIG\nID_Big [&Big]\n";
  text.reserve(4 * 1024 * 1024);
  for (int i = 0; i < kItems; ++i)
    text += "ID_I" + QByteArray::number(i) + " [Item " + QByteArray::number(i) + "]^C^C_LINE\n";
  put(QStringLiteral("legacy/big.mnu"), text + "***POP2\n**END\n[End]\n");
  text.clear();
  const QString mnu = file(QStringLiteral("legacy/big.mnu"));
  const QString saved = file(QStringLiteral("legacy/big.xml"));
  // The peak resident size of a start, in kilobytes (0 when it could not be measured).
  const auto peakOf = [this](const char* script) -> qint64 {
    write(QStringLiteral("quiet.scr"), script);
    const QString measured = file(QStringLiteral("peak.txt"));
    QFile::remove(measured);
    RunOptions options;
    options.program = QStringLiteral("/usr/bin/time");
    options.timeoutMs = kRunBoundMs;
    const RunResult run =
      this->run({QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), measured,
                 noru::test::binDir() + QStringLiteral("/noru"), QStringLiteral("-nologo"), QStringLiteral("-b"),
                 file(QStringLiteral("quiet.scr"))},
                options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile peak(measured);
    return peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().split('\n').last().toLongLong() : 0;
  };
  const auto bytesOf = [](const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  };

  // A start without it, once the first start has made the profile.
  ASSERT_EQ(runScript().exitCode, 0);
  const qint64 without = peakOf("(princ)\n");
  ASSERT_GT(without, 0);

  const RunResult load = runScript(("_CUILOAD\n" + mnu + "\n(princ)\n").toUtf8());
  ASSERT_FALSE(load.timedOut);
  ASSERT_EQ(load.exitCode, 0) << load.err.toStdString();
  ASSERT_TRUE(load.out.contains(QStringLiteral("Customization group \"BIG\" loaded from ") + mnu)) << load.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(saved));
  const QDateTime writtenAt = QFileInfo(saved).lastModified();
  const QByteArray written = bytesOf(saved);
  EXPECT_EQ(written.count("<menu "), kItems + 2);
  EXPECT_EQ(written.count("<definition "), kItems);

  const qint64 with = peakOf("(princ)\n");
  ASSERT_GT(with, 0);
  // Measured: about 80 MB above the start without it (the 200,000 items, their texts kept as
  // UTF-8), against about 130 MB with wide strings and 850 MB with the file held whole.
  EXPECT_LT(with - without, 100 * 1024) << "peak " << with / 1024 << " MB against " << without / 1024 << " MB";
  EXPECT_EQ(QFileInfo(saved).lastModified(), writtenAt);
  EXPECT_TRUE(bytesOf(saved) == written) << "a start that changed nothing wrote the group file";

  QFile::remove(mnu);
  QFile::remove(saved);
}

TEST_F(ImportRunTest, DamagedAndEscapingFilesImportNothingAndWriteNothingOutside)
{
  // The escaping names point at a folder of their own, which must stay empty.
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  const QString absolute = outside.path() + QStringLiteral("/absolute.bmp");
  const struct
  {
    const char* name;
    QByteArray data;
  } cases[] = {
    {"bad/Broken.cui", "<CustSection><MenuGroup Name=\"X\">"},
    {"bad/Broken.cuix", "PK\x03\x04 this is no package"},
    {"bad/a/b/Slip.cuix",
     zip({{QStringLiteral("../../escaped.bmp"), "BM"},
          {absolute, "BM"},
          {QStringLiteral("sub/inner.cui"), kCui},
          {QStringLiteral("..\\back.cui"), kCui}},
         {QStringLiteral("link.cui")})},
  };
  bool first = true;
  for (const auto& c : cases) {
    put(QLatin1String(c.name), c.data);
    if (first)
      useMenuFile(file(QLatin1String(c.name)));
    else
      setMenuFile(file(QLatin1String(c.name)));
    first = false;
    const RunResult run = runScript();
    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.exitCode, 0) << c.name << run.err.toStdString();
    // The user is told; the run goes on without the menus.
    EXPECT_TRUE(run.err.contains(QStringLiteral("noru:"))) << c.name << run.err.toStdString();
    const QFileInfo source(file(QLatin1String(c.name)));
    const QString saved = source.absolutePath() + QLatin1Char('/') + source.baseName() + QStringLiteral(".xml");
    EXPECT_FALSE(QFileInfo::exists(saved)) << c.name;
  }
  EXPECT_TRUE(filesNamed(folder(), QStringLiteral("escaped.bmp")).isEmpty());
  EXPECT_TRUE(filesNamed(folder(), QStringLiteral("back.cui")).isEmpty());
  EXPECT_TRUE(filesNamed(folder(), QStringLiteral("inner.cui")).isEmpty());
  EXPECT_TRUE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

#else
// The imported menu in the window: Alt+D opens it, L picks its entry, whose macro starts LINE.
TEST_F(ImportRunTest, ImportedMenuShowsInTheMenuBarAndItsEntryRunsTheCommand)
{
  if (!screenReady())
    return;
  put(QStringLiteral("menus/Custom.cui"), kCui);
  useMenuFile(file(QStringLiteral("menus/Custom.cui")));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  // The new drawing and its command line take a moment after the window shows; a busy machine
  // draws the menu late.
  m_program.waitForFinished(3000);
  xdotool({QStringLiteral("key"), QStringLiteral("alt+d")});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("imported-menu-open"));
  xdotool({QStringLiteral("key"), QStringLiteral("l")});
  m_program.waitForFinished(1500);
  for (const char* line : {"0,0", "10,0", "", "FILEDIA", "0", "_SAVEAS", "DXF", "2018", "out.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << errors().toStdString();
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_EQ(facts.filter(QRegularExpression(QStringLiteral("^LINE "))), (QStringList{QStringLiteral("LINE 0,0 10,0")}))
    << facts.join('|').toStdString();
}
#endif
} // namespace noru::test
