// "Pack and Go..." of the "Drawing Sheet List" tab on an X server (label gl), in the program's own
// hosts as its entry starts them, with xdotool's real clicks and the program's own pack-and-go
// command. The set's sheets lie in A.dxf (referencing X.dxf) and B.dxf (referencing X.dxf and the
// missing Y.dxf): "Set.zip" beside the ".dst" holds the sheet set, its template, both drawings,
// X.dxf, the font of A.dxf's text style found beside it, and the report (listed by python's
// zipfile); Y.dxf is named in the report as not read, a font this machine lacks is not.
#include "sheetlistscreen.h"

namespace
{
class SheetPackAndGoScreenTest : public SheetListScreenBase
{
protected:
  // M-01 becomes a sheet of B.dxf at its layout Plan; A.dxf references X.dxf, B.dxf X.dxf and Y.dxf.
  void makePackFiles()
  {
    makeFiles();
    ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                       "x = ezdxf.new('R2018')\n"
                       "x.modelspace().add_circle((0, 0), 5)\n"
                       "x.saveas(sys.argv[3])\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "d.add_xref_def('X.dxf', 'X')\n"
                       "d.styles.new('Title', dxfattribs={'font': 'TitleFont.ttf'})\n"
                       "d.saveas(sys.argv[1])\n"
                       "d.add_xref_def('Y.dxf', 'Y')\n"
                       "d.styles.new('Lost', dxfattribs={'font': 'nowhere.shx'})\n"
                       "d.saveas(sys.argv[2])\n"
                       "print('ok')\n",
                       {file("A.dxf"), file("B.dxf"), file("X.dxf")}),
              QStringList{"ok"});
    // The title style's font is on this machine, beside the drawing; nowhere.shx is not.
    QFile font(file("TitleFont.ttf"));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.write("font bytes");
    retargetMissing(file("B.dxf"), nullptr, L"Detail");
  }
};

TEST_F(SheetPackAndGoScreenTest, TheSetItsTemplateDrawingsAndTheirReferencesInOneZipWithAReport)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makePackFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  CVyDocument* document = program.activeDocument();
  const QStringList rows = rightClick(palette->sheetListView(), {"Set"}, "Pack and Go...");
  EXPECT_TRUE(rows.contains("Pack and Go...")) << rows.join('|').toStdString();

  const QString zip = file("Set.zip");
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(zip) && quiet(document); }))
    << program.dialogs.join('|').toStdString();
  EXPECT_FALSE(QFileInfo::exists(zip + ".part"));
  QProcess list;
  list.start("/usr/bin/python3", {"-c",
                                  "import sys, zipfile\n"
                                  "z = zipfile.ZipFile(sys.argv[1])\n"
                                  "for n in sorted(z.namelist()): print(n)\n"
                                  "print('---')\n"
                                  "print(z.read('Set - Pack and Go Report.txt').decode())\n",
                                  zip});
  ASSERT_TRUE(list.waitForFinished(10000));
  const QString out = QString::fromUtf8(list.readAllStandardOutput());
  const QStringList names = out.section("---", 0, 0).split('\n', QString::SkipEmptyParts);
  EXPECT_EQ(names, (QStringList{"A.dxf", "B.dxf", "Set - Pack and Go Report.txt", "Set.dst", "Template.dxf",
                                "TitleFont.ttf", "X.dxf"}))
    << out.toStdString() << QString::fromUtf8(list.readAllStandardError()).toStdString();
  const QString report = out.section("---", 1);
  EXPECT_TRUE(report.contains("Files that could not be read and are not in the package:\n  " +
                              QDir::toNativeSeparators(file("Y.dxf")) + " (not found)\n"))
    << report.toStdString();
  EXPECT_FALSE(report.contains("nowhere")) << "a font this machine lacks is substituted, not missed";
  EXPECT_FALSE(QFileInfo::exists(file("Set.dbl"))) << "the set's lock is given back";
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
