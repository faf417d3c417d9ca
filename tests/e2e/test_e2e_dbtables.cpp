// Drawings with tables, fields, data links, external references, annotation scales, a sheet's
// viewport and a page setup, through the program as a user runs it: opened and saved by a batch
// script, read back by ezdxf with nothing lost; CANNOSCALE set by the script is the saved current
// scale; a reference whose file is missing is reported once and kept.
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fstream>

#include "DbAnnotationScale.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbField.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbPlotSettings.h"
#include "DbViewport.h"
#include "DbTable.h"
#include "DbXrefGraph.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

// Each test builds plan.dxf with makePlan, runs the program on it with a script, then compares
// lines printed by a Python checker. The drawing is made through the database API and checked by
// ezdxf, so the program's own reader is not the only judge of what was saved.
class DbTablesRunTest : public DrawingRunTest
{
protected:
  // Makes both halves of an external reference: the block definition that holds the path, and an
  // insert of it in model space. The file at the path is not needed here, which lets the
  // missing-file test use the same helper.
  static void reference(OdDbDatabase* db, const QString& path, const wchar_t* name)
  {
    // The final false attaches the drawing rather than overlaying it.
    const OdDbObjectId block =
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(path.toUtf8().constData()), name, false);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setLayer(db->getLayerZeroId());
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(ref);
  }
  // A drawing with a table whose title row is merged, a field, a data link, two annotation scales
  // and a reference to the drawing of the given name (written beside it when it should exist).
  void makePlan(const QString& xrefName, bool xrefExists)
  {
    // The part must be on disk before the program opens the plan; with xrefExists false the path
    // is still stored but nothing is written there.
    if (xrefExists) {
      OdDbDatabasePtr part = newDrawing();
      save(part, xrefName);
    }
    OdDbDatabasePtr db = newDrawing();
    // This collection is used again further down, where the viewport looks up its 1:50 scale, so
    // both scales must be added first.
    OdDbObjectContextCollection scales(db);
    scales.addContext(L"1:1", 1, 1);
    scales.addContext(L"1:50", 1, 50);
    db->setCANNOSCALE(L"1:1");
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(L"Layer %<\\AcVar CLAYER>%");
    const OdDbObjectId fieldId = db->addOdDbObject(field);
    // A new drawing's current layer is 0, so the code evaluates to "Layer 0", the text expected
    // later in the table cell.
    field->evaluate(OdDbField::kOnDemand, db);
    field.release();
    // Only the link's record matters here: makePlan writes no prices.xlsx, so the checks look at
    // its name, connection string and target count, not at imported values.
    const OdDbObjectId link =
      OdDbDataLinkManager(db).createDataLink(L"AcExcel", L"Prices", L"", L"prices.xlsx!Sheet1!A1:B2");
    OdDbTablePtr table = OdDbTable::createObject();
    table->setSize(3, 4);
    // The arguments are first row, last row, first column, last column: row 0 across columns 0 to
    // 3, read back as "merge 0 columns 4".
    table->mergeCells(0, 0, 0, 3);
    table->setTextString(0, 0, L"Parts");
    table->setTextString(1, 0, L"Name");
    table->setTextString(2, 0, L"Bolt");
    // Row 2, column 1 shows the field; in a table of 4 columns that is cell 2 * 4 + 1 = 9.
    table->setFieldId(2, 1, fieldId);
    table->setLayer(db->getLayerZeroId());
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(table);
    // Model space is closed here because reference() opens it for writing again below.
    ms.release();
    // The range is top row, left column, bottom row, right column, so the link covers the last two
    // cells of row 2 and leaves the field's cell alone.
    table->setDataLink(OdCellRange(2, 2, 2, 3), link, true);
    // The layout comes last, once the merge, texts, field and link are all in place.
    table->generateLayout();
    table.release();
    reference(db, file(xrefName), L"Part");
    // A sheet's viewport at 1:50 with a layer frozen in it, and a page setup.
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(L"Walls");
    OdDbObjectIdArray frozen;
    // add() returns the new layer's id, which the viewport needs for its frozen list.
    frozen.append(layers->add(walls));
    layers.release();
    walls.release();
    OdDbViewportPtr vp = OdDbViewport::createObject();
    vp->setCenterPoint(OdGePoint3d(5, 4, 0));
    vp->setWidth(8);
    vp->setHeight(6);
    vp->setLayer(db->getLayerZeroId());
    OdDbBlockTableRecordPtr sheet = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    sheet->appendOdDbEntity(vp);
    sheet.release();
    // Number 1 belongs to the sheet's own overall viewport, so the first one placed on it is 2.
    vp->setNumber(2);
    // At 1:50 a viewport 6 high shows 6 * 50 = 300 drawing units, the 300 in the expected viewport
    // line.
    vp->setAnnotationScale(scales.getContext(L"1:50"));
    vp->freezeLayersInViewport(frozen);
    vp.release();
    // The true creates the page setup dictionary if the drawing has none yet.
    OdDbDictionaryPtr setups = db->getPlotSettingsDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbPlotSettingsPtr setup = OdDbPlotSettings::createObject();
    setup->setPlotSettingsName(L"A3 PDF");
    OdDbPlotSettingsValidator* validator = OdDbPlotSettingsValidator::instance();
    validator->setPlotCfgName(setup, L"DWG To PDF.pc3", L"ISO_A3_(297.00_x_420.00_MM)");
    validator->setPlotRotation(setup, OdDbPlotSettings::k90degrees);
    setups->setAt(L"A3 PDF", setup);
    setups.release();
    setup.release();
    save(db, QStringLiteral("plan.dxf"));
  }
  // Returns the checker's output as one fact per line. A timeout or a failed script gives a single
  // "ezdxf failed" line instead, so the expected facts are not found and the test's message shows
  // Python's error.
  QStringList facts(const QString& path, const char* checker = NORU_TABLES_CHECKER)
  {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QString::fromUtf8(checker), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
      return {QStringLiteral("ezdxf failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  static const char* missingMessage()
  {
    return "One or more externally referenced documents could not be loaded.";
  }
};

TEST_F(DbTablesRunTest, TablesFieldsLinksReferencesAndScalesSurviveOpenAndSave)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  makePlan(QStringLiteral("part.dxf"), true);
  // A copy left by an earlier run could otherwise be read as this run's result.
  QFile::remove(file(QStringLiteral("copy.dxf")));
  // QSAVE rewrites plan.dxf in place before SAVEAS writes copy.dxf, so both ways of saving are
  // checked below.
  write(QStringLiteral("save.scr"), "_QSAVE\n_SAVEAS\nDXF\n2018\ncopy.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"),
                                file(QStringLiteral("plan.dxf"))},
                               bounded());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_FALSE(result.err.contains(QLatin1String(missingMessage()))) << result.err.toStdString();
  // Each entry must match a whole output line, in any order. Cells are numbered row * 4 + column,
  // so "Bolt" in row 2, column 0 is cell 8.
  const QStringList expected = {
    QStringLiteral("errors 0"),
    QStringLiteral("fixes 0"),
    QStringLiteral("merge 0 columns 4"),
    QStringLiteral("cell 0 Parts"),
    QStringLiteral("cell 4 Name"),
    QStringLiteral("cell 8 Bolt"),
    QStringLiteral("cell 9 Layer 0"),
    QStringLiteral("cellfield 9"),
    QStringLiteral("tablelink"),
    QStringLiteral("field Layer %<\\AcVar CLAYER>% = Layer 0"),
    QStringLiteral("datalink Prices prices.xlsx!Sheet1!A1:B2 targets 1"),
    QStringLiteral("scale 1:1"),
    QStringLiteral("scale 1:50"),
    QStringLiteral("cannoscale 1:1"),
    QStringLiteral("xref Part ") + file(QStringLiteral("part.dxf")),
    QStringLiteral("insert Part"),
  };
  for (const QString& saved : {file(QStringLiteral("plan.dxf")), file(QStringLiteral("copy.dxf"))}) {
    SCOPED_TRACE(saved.toStdString());
    const QStringList got = facts(saved);
    for (const QString& f : expected)
      EXPECT_TRUE(got.contains(f)) << f.toStdString() << " in\n" << got.join(QLatin1Char('\n')).toStdString();
    // The number after *T is not fixed, so a pattern is used; exactly one table may match.
    EXPECT_TRUE(got.filter(QRegExp(QStringLiteral("^table 3 4 \\*T"))).size() == 1)
      << got.join(QLatin1Char('\n')).toStdString();
    const QStringList sheet = facts(saved, NORU_VIEWS_CHECKER);
    for (const QString& f :
         {QStringLiteral("errors 0"), QStringLiteral("viewport 2 8 6 300 Walls"),
          QStringLiteral("plotsettings A3 PDF|DWG To PDF.pc3|ISO_A3_(297.00_x_420.00_MM)||1")})
      EXPECT_TRUE(sheet.contains(f)) << f.toStdString() << " in\n"
                                     << sheet.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(DbTablesRunTest, SetvarCannoscaleInAScriptIsTheSavedCurrentScale)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  makePlan(QStringLiteral("part.dxf"), true);
  // The lines after SETVAR answer its prompts for name and value; QSAVE must follow, as the check
  // reads the file.
  write(QStringLiteral("scale.scr"), "SETVAR\nCANNOSCALE\n1:50\n_QSAVE\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("scale.scr"),
                                file(QStringLiteral("plan.dxf"))},
                               bounded());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList got = facts(file(QStringLiteral("plan.dxf")));
  EXPECT_TRUE(got.contains(QStringLiteral("cannoscale 1:50"))) << got.join(QLatin1Char('\n')).toStdString();
  // makePlan saved 1:1 as current, so this shows that the script's value replaced it.
  EXPECT_FALSE(got.contains(QStringLiteral("cannoscale 1:1"))) << got.join(QLatin1Char('\n')).toStdString();
  // The program reads it back as the current scale.
  write(QStringLiteral("show.scr"), "SETVAR\nCANNOSCALE\n\n_EXIT\n");
  // A second run starts from the saved file alone. The empty script line accepts the current
  // value, which the prompt shows in angle brackets.
  const RunResult shown = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("show.scr"),
                               file(QStringLiteral("plan.dxf"))},
                              bounded());
  EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
  EXPECT_TRUE(shown.out.contains(QStringLiteral("<1:50>"))) << shown.out.toStdString();
}

TEST_F(DbTablesRunTest, AMissingReferenceIsReportedOnceAndKept)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  makePlan(QStringLiteral("gone.dxf"), false);
  write(QStringLiteral("save.scr"), "_QSAVE\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"),
                                file(QStringLiteral("plan.dxf"))},
                               bounded());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Counting occurrences fails both when the message is absent and when it is repeated.
  EXPECT_EQ(result.err.count(QLatin1String(missingMessage())), 1) << result.err.toStdString();
  const QStringList got = facts(file(QStringLiteral("plan.dxf")));
  // Both the definition with its path and the insert must survive the save, and the table's title
  // shows that the rest of the drawing did too.
  for (const QString& f :
       {QStringLiteral("errors 0"), QStringLiteral("xref Part ") + file(QStringLiteral("gone.dxf")),
        QStringLiteral("insert Part"), QStringLiteral("cell 0 Parts")})
    EXPECT_TRUE(got.contains(f)) << f.toStdString() << " in\n" << got.join(QLatin1Char('\n')).toStdString();
}
} // namespace
