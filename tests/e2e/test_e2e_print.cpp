// Printing through the program in batch runs: -PRINT writes a one-page PDF of the layout's paper
// (pdfinfo reads its size) whose picture (pdftoppm) holds the drawing's lines where the print
// configuration puts the drawing's extents; the detailed questions print another paper, turned,
// fitted and centred; a device, a layout or a file that is not there ends the run with status 1
// and the reason, and writes nothing. PRINTSTAMP's stamp is the PDF's text in its corner (pdftotext);
// SSMPAGELAYOUT lists a page layout file's configurations.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;
constexpr double kDpi = 100.0;
constexpr double kPxPerMm = kDpi / 25.4;

// Anything off the white paper: thin coloured lines come out pale at this resolution.
bool isInk(QRgb p) { return std::min({qRed(p), qGreen(p), qBlue(p)}) < 230; }

const char* const kExtents = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
box = bbox.extents(doc.modelspace())
print('%.4f %.4f %.4f %.4f' % (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
for line in doc.modelspace().query('LINE[layer=="GRID"]'):
    print('%.4f %.4f %.4f %.4f' % (line.dxf.start.x, line.dxf.start.y, line.dxf.end.x, line.dxf.end.y))
)";

class PrintRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    for (const char* tool : {"pdfinfo", "pdftoppm"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        GTEST_SKIP() << "needs " << tool << " (poppler-utils)";
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
    QFile::remove(file(QStringLiteral("plan.dxf")));
    ASSERT_TRUE(
      QFile::copy(sourceDir() + QStringLiteral("/examples/plan.dxf"), file(QStringLiteral("plan.dxf"))));
    const QStringList ext = runEzdxf(kExtents, {file(QStringLiteral("plan.dxf"))});
    ASSERT_GE(ext.size(), 2) << ext.join('\n').toStdString();
    for (const QString& row : ext) {
      const QStringList v = row.split(' ');
      ASSERT_EQ(v.size(), 4);
      const QPointF a(v[0].toDouble(), v[1].toDouble()), b(v[2].toDouble(), v[3].toDouble());
      if (m_extents.isNull())
        m_extents = QRectF(a, b);
      else
        m_grid.append(QLineF(a, b));
    }
  }

  RunResult print(const QByteArray& answers)
  {
    write(QStringLiteral("print.scr"), "-PRINT\n" + answers + "_QUIT\n");
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("print.scr"),
                QStringLiteral("plan.dxf")},
               RunOptions{QString(), false, kBoundMs});
  }

  // pdfinfo's page count and page size in points.
  static void pdfInfo(const QString& pdf, int& pages, QSizeF& size)
  {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    const QRegularExpressionMatch p = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const QRegularExpressionMatch s =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(out);
    ASSERT_TRUE(p.hasMatch() && s.hasMatch()) << out.toStdString();
    pages = p.captured(1).toInt();
    size = QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
  }

  // The first page at kDpi, and the box of its inked pixels in millimetres from the top left.
  QRectF inkOf(const QString& pdf, QImage* page = nullptr)
  {
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, file(QStringLiteral("page"))});
    EXPECT_TRUE(raster.waitForFinished(30000));
    const QImage image(file(QStringLiteral("page.png")));
    EXPECT_FALSE(image.isNull());
    if (page)
      *page = image;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (isInk(image.pixel(x, y)))
          box |= QRect(x, y, 1, 1);
    return box.isEmpty() ? QRectF()
                         : QRectF(box.left() / kPxPerMm, box.top() / kPxPerMm, box.width() / kPxPerMm,
                                  box.height() / kPxPerMm);
  }

  QRectF m_extents;     // drawing units
  QList<QLineF> m_grid; // the drawing's grid lines
};
} // namespace

TEST_F(PrintRunTest, ABatchPrintWritesOnePageOfThePaperWithTheLinesWhereTheExtentsLie)
{
  const RunResult result = print("No\nModel\nPDF\nplan.pdf\nN\nY\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Detailed print configuration? [Yes/No] <No>:")));
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter an output device name or [?] <PDF>:")));
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter file name <plan-Model.pdf>:")));
  EXPECT_TRUE(result.out.contains(QStringLiteral("Proceed with the print [Yes/No] <Y>:")));
  const QString pdf = file(QStringLiteral("plan.pdf"));
  ASSERT_TRUE(QFileInfo::exists(pdf)) << result.out.toStdString();
  int pages = 0;
  QSizeF size;
  pdfInfo(pdf, pages, size);
  EXPECT_EQ(pages, 1);
  // The drawing's A3 paper (420 x 297 mm) turned a quarter: 297 mm wide, 420 mm high.
  EXPECT_NEAR(size.width(), 297.0 / 25.4 * 72.0, 2.0);
  EXPECT_NEAR(size.height(), 420.0 / 25.4 * 72.0, 2.0);

  // Model space has no sheet of its own: its layout area prints the extents fitted into the
  // printable area (the paper's margins, turned with it: 20 mm left and right, 7.5 mm top and
  // bottom) and centred there.
  QImage page;
  const QRectF ink = inkOf(pdf, &page);
  ASSERT_FALSE(ink.isEmpty()) << "the page is blank";
  const QRectF printable(20.0, 7.5, 297.0 - 40.0, 420.0 - 15.0);
  const double scale =
    std::min(printable.width() / m_extents.width(), printable.height() / m_extents.height());
  const QRectF expected(printable.center() -
                          QPointF(m_extents.width() * scale / 2, m_extents.height() * scale / 2),
                        m_extents.size() * scale);
  EXPECT_NEAR(ink.center().x(), expected.center().x(), 1.5) << "ink " << ink.left() << "," << ink.top();
  EXPECT_NEAR(ink.center().y(), expected.center().y(), 1.5);
  // Text and arcs reach a little past what ezdxf measures; nothing reaches past the margins.
  EXPECT_NEAR(ink.width(), expected.width(), 0.03 * expected.width());
  EXPECT_NEAR(ink.height(), expected.height(), 0.03 * expected.height());
  EXPECT_TRUE(printable.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink));
  // Each grid line of the drawing is inked where the fitted extents put it, along its length.
  // Text extents are the font's: the page may place the block a little higher or lower than
  // ezdxf's estimate of the text says, by what the ink's centre shows.
  const double dy = ink.center().y() - expected.center().y();
  auto toPage = [&](const QPointF& p) {
    return QPointF(expected.left() + (p.x() - m_extents.left()) * scale,
                   expected.bottom() + dy - (p.y() - m_extents.top()) * scale);
  };
  auto inkNear = [&](const QPointF& mm) {
    const int cx = int(mm.x() * kPxPerMm), cy = int(mm.y() * kPxPerMm);
    for (int y = cy - 6; y <= cy + 6; ++y)
      for (int x = cx - 6; x <= cx + 6; ++x)
        if (page.valid(x, y) && isInk(page.pixel(x, y)))
          return true;
    return false;
  };
  ASSERT_EQ(m_grid.size(), 8);
  for (const QLineF& line : m_grid)
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9})
      EXPECT_TRUE(inkNear(toPage(line.pointAt(t))))
        << "grid line " << line.x1() << "," << line.y1() << " at " << t;
  // Lines, not a filled block: most of the box is paper.
  int inked = 0, all = 0;
  for (int y = int(expected.top() * kPxPerMm); y < int(expected.bottom() * kPxPerMm); ++y)
    for (int x = int(expected.left() * kPxPerMm); x < int(expected.right() * kPxPerMm); ++x, ++all)
      inked += isInk(page.pixel(x, y)) ? 1 : 0;
  EXPECT_GT(inked, all / 200);
  EXPECT_LT(inked, all / 2);
}

TEST_F(PrintRunTest, TheDetailedQuestionsPrintAnotherPaperTurnedFittedAndCentred)
{
  const RunResult result = print("Yes\n\nPDF\nA4\nLandscape\nExtents\nFit\nCenter\n.\nN\nfitted.pdf\nN\nY\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString pdf = file(QStringLiteral("fitted.pdf"));
  int pages = 0;
  QSizeF size;
  pdfInfo(pdf, pages, size);
  EXPECT_EQ(pages, 1);
  EXPECT_NEAR(size.width(), 297.0 / 25.4 * 72.0, 2.0);
  EXPECT_NEAR(size.height(), 210.0 / 25.4 * 72.0, 2.0);
  // Fitted into the 5 mm margins and centred: the extents fill the printable height.
  const QRectF ink = inkOf(pdf);
  ASSERT_FALSE(ink.isEmpty());
  const double scale = std::min(287.0 / m_extents.width(), 200.0 / m_extents.height());
  EXPECT_NEAR(ink.center().x(), 297.0 / 2, 1.5);
  EXPECT_NEAR(ink.center().y(), 210.0 / 2, 1.5);
  // Text and arcs reach a little past what ezdxf measures.
  EXPECT_NEAR(ink.width(), m_extents.width() * scale, 0.03 * ink.width());
  EXPECT_NEAR(ink.height(), m_extents.height() * scale, 0.03 * ink.height());
}

TEST_F(PrintRunTest, WhatIsNotThereEndsTheRunWithItsReasonAndPrintsNothing)
{
  struct Case
  {
    const char* name;
    QByteArray answers;
    const char* reason;
  };
  const Case cases[] = {
    {"device", "No\nModel\nNoSuchPrinter\n", "there is no output device \"NoSuchPrinter\""},
    {"layout", "No\nNoSuchLayout\n", "the drawing has no layout \"NoSuchLayout\""},
    {"file", "No\nModel\nPDF\nmissing/folder/plan.pdf\nN\nY\n", "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = print(c.answers);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.reason))) << result.err.toStdString();
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
  }
}
} // namespace noru::test

namespace noru::test
{
namespace
{
// Two named print configurations in a page layout file, and a drawing with none.
const char* const kPageLayouts = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
d = doc.rootdict.get_required_dict('ACAD_PLOTSETTINGS')
for name in ('A3 PDF', 'A4 Fit'):
    d[name] = doc.objects.new_entity('PLOTSETTINGS', dxfattribs={'page_setup_name': name, 'owner': d.dxf.handle})
doc.saveas(sys.argv[1])
ezdxf.new('R2018').saveas(sys.argv[2])
print('made')
)";
} // namespace

// PRINTSTAMP switches the stamp on; the print then carries the drawing's and the layout's names
// in the bottom left corner, inset by the stamp's offsets (2.54 mm), as text of the PDF.
TEST_F(PrintRunTest, TheStampSwitchedOnPrintsTheNamesInTheBottomLeftCorner)
{
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "needs pdftotext";
  write(QStringLiteral("stamp.scr"), "_PRINTSTAMP\nY\n-PRINT\nNo\n\n\nstamped.pdf\nN\nY\n_QUIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("stamp.scr"),
                                QStringLiteral("plan.dxf")},
                               RunOptions{QString(), false, kBoundMs});
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  QProcess text;
  text.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-bbox"), file(QStringLiteral("stamped.pdf")), QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  const QRegularExpressionMatch first =
    QRegularExpression(
      QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">plan.dxf,<"))
      .match(words);
  ASSERT_TRUE(first.hasMatch()) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral(">Model<")));
  const double inset = 2.54 / 25.4 * 72.0;
  EXPECT_NEAR(first.captured(1).toDouble(), inset, 1.5);
  EXPECT_NEAR(first.captured(2).toDouble(), 420.0 / 25.4 * 72.0 - inset, 3.0);
}

// SSMPAGELAYOUT, as the sheet set palette sends it: the page layout file's named configurations
// are listed as the set's overrides; a file without any, or none at all, fails the run.
TEST_F(PrintRunTest, SsmPageLayoutListsThePageLayoutFilesConfigurations)
{
  ASSERT_EQ(runEzdxf(kPageLayouts, {file(QStringLiteral("setups.dxf")), file(QStringLiteral("bare.dxf"))}),
            QStringList{QStringLiteral("made")});
  struct Case
  {
    const char* file;
    int status;
    const char* said;
  };
  const Case cases[] = {
    {"setups.dxf", 0, "Page layout overrides of \"Set\": A3 PDF, A4 Fit"},
    {"bare.dxf", 1, "has no named print configurations"},
    {"missing.dxf", 1, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write(QStringLiteral("layouts.scr"), "_SSMPAGELAYOUT\n" + QByteArray(c.file) + "\nSet\n_QUIT\n");
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("layouts.scr")},
          RunOptions{QString(), false, kBoundMs});
    EXPECT_EQ(result.exitCode, c.status) << result.err.toStdString();
    EXPECT_TRUE((result.out + result.err).contains(QString::fromLatin1(c.said)))
      << result.out.toStdString() << result.err.toStdString();
  }
}
} // namespace noru::test
