// The automation helper's work on a drawing as an outside command module reaches it in a batch
// run: a test module loaded with "-ld" saves and reads back the UCS history, names the LISP
// function that calls it and the default save format, gives the empty paper layout a viewport,
// fills and synchronises a reference's attributes, makes a flat shot, moves the lines and
// measures offset distances; the saved drawing is read back by ezdxf.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbViewport.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

const char kFacts[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
msp = doc.modelspace()
for e in msp.query("LINE"):
    print("line %g,%g %g,%g" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
for e in msp.query("INSERT"):
    print("insert", e.dxf.name, " ".join("%s=%s" % (a.dxf.tag, a.dxf.text) for a in e.attribs))
for layout in doc.layouts:
    if layout.name != "Model":
        print("viewports", layout.name, len(layout.query("VIEWPORT")))
for block in doc.blocks:
    if block.name.upper().startswith("FLATSHOT"):
        print("flat", block.name, " ".join("%s:%g" % (e.dxftype(), e.dxf.end.z) for e in block if e.dxftype() == "LINE"))
)";

class DrawingHelpersRunTest : public DrawingRunTest
{
protected:
  static OdDbObjectId append(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId owner = OdDbObjectId())
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr space = (owner.isNull() ? db->getModelSpaceId() : owner).safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  static QString said(const RunResult& result) { return result.out + result.err; }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(QStringLiteral(text))) << (text) << " in\n" << said(result).toStdString()

TEST_F(DrawingHelpersRunTest, AModuleReachesTheHelpersWorkOnTheDrawing)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbLinePtr ground = OdDbLine::createObject();
  ground->setStartPoint(OdGePoint3d(0, 0, 0));
  ground->setEndPoint(OdGePoint3d(10, 0, 4));
  append(db, ground);
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr plate = OdDbBlockTableRecord::createObject();
  plate->setName(OdString(L"PLATE"));
  const OdDbObjectId plateId = blocks->add(plate);
  OdDbAttributeDefinitionPtr name = OdDbAttributeDefinition::createObject();
  name->setTag(OdString(L"NAME"));
  name->setTextString(OdString(L"unnamed"));
  name->setHeight(1.0);
  append(db, name, plateId);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(plateId);
  reference->setPosition(OdGePoint3d(20, 0, 0));
  append(db, reference);
  blocks.release();
  plate.release();
  save(db, QStringLiteral("drawing.dxf"));

  write(QStringLiteral("run.scr"), "_SETVAR\nSAVEFILTERINDEX\n7\nNORUTESTSAVEAS\n"
                                   "NORUTESTUCS\n"
                                   "(defun c:lispcaller () (command \"NORUTESTLISPNAME\") (princ))\n"
                                   "LISPCALLER\n"
                                   "NORUTESTOFFSET\nNORUTESTLAYOUTS\nNORUTESTATTRIBUTES\nNORUTESTATTRIBUTES\n"
                                   "NORUTESTFLATSHOT\nNORUTESTMOVE\nNORUTESTPANELS\n_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSolidHelper.tx"),
         QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("drawing.dxf"))},
        bounded());
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("no helper")));
  // SAVEFILTERINDEX 7 is DXF (type 1) 2018 (version 33).
  EXPECT_SAID(result, "save as 1 33");
  // A new drawing's history is empty; the world UCS comes back unnamed, with no matrix.
  EXPECT_SAID(result, "ucs before no");
  EXPECT_SAID(result, "ucs saved yes previous yes view 0 named no identity yes");
  EXPECT_SAID(result, "lisp function C:LISPCALLER");
  // Seen from above, (5,2) lies 2 left of the line; the distance to offset by has no sign.
  EXPECT_SAID(result, "offset 2 1.5");
  // The first call gives the reference its one attribute, the second finds nothing to add.
  EXPECT_SAID(result, "attributes 1");
  EXPECT_SAID(result, "attributes 0");
  EXPECT_SAID(result, "flat shot FLATSHOT");
  // Every dock panel of the main window is asked to show at the next start.
  const QRegularExpressionMatch panels =
    QRegularExpression(QStringLiteral("panels (\\d+) forced (\\d+)")).match(said(result));
  ASSERT_TRUE(panels.hasMatch()) << said(result).toStdString();
  EXPECT_GT(panels.captured(1).toInt(), 0);
  EXPECT_EQ(panels.captured(1), panels.captured(2));
  EXPECT_SAID(result, "tabs updated");

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kFacts, {file(QStringLiteral("drawing.dxf"))});
  const std::string all = facts.join('\n').toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << all;
  EXPECT_TRUE(facts.contains(QStringLiteral("line 5,0 15,0"))) << all;
  EXPECT_TRUE(facts.contains(QStringLiteral("insert PLATE NAME=unnamed"))) << all;
  EXPECT_TRUE(facts.contains(QStringLiteral("viewports Layout1 2"))) << all;
  bool flat = false;
  for (const QString& fact : facts)
    flat = flat || (fact.startsWith(QStringLiteral("flat FLATSHOT")) && fact.endsWith(QStringLiteral("LINE:0")));
  EXPECT_TRUE(flat) << all;
}

const char kColours[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
for layout in doc.layouts:
    for e in layout:
        if e.dxftype() in ("LINE", "CIRCLE"):
            print("colour", layout.name, e.dxftype(), e.dxf.color)
)";

// A sheet with a paper-space line and one viewport at twice the model's size: the nested pick of
// the helper looks through the viewport into model space when the sheet itself has nothing under
// the point, and a pick on the sheet's own line keeps that line.
TEST_F(DrawingHelpersRunTest, ANestedPickOnASheetLooksThroughItsViewport)
{
  OdDbDatabasePtr db = newDrawing();
  OdDbLinePtr ground = OdDbLine::createObject();
  ground->setStartPoint(OdGePoint3d(0, 0, 0));
  ground->setEndPoint(OdGePoint3d(10, 0, 0));
  append(db, ground);
  OdDbCirclePtr ring = OdDbCircle::createObject();
  ring->setCenter(OdGePoint3d(40, 30, 0));
  ring->setRadius(5.0);
  append(db, ring);
  OdDbLinePtr title = OdDbLine::createObject();
  title->setStartPoint(OdGePoint3d(10, 10, 0));
  title->setEndPoint(OdGePoint3d(60, 10, 0));
  append(db, title, db->getPaperSpaceId());
  // Sheet (150,100) shows model (20,20); 100 sheet units show 50 of the model.
  OdDbViewportPtr window = OdDbViewport::createObject();
  window->setCenterPoint(OdGePoint3d(150, 100, 0));
  window->setWidth(100.0);
  window->setHeight(100.0);
  window->setViewCenter(OdGePoint2d(20, 20));
  window->setViewHeight(50.0);
  window->setViewDirection(OdGeVector3d::kZAxis);
  window->setNumber(2);
  window->setOn();
  append(db, window, db->getPaperSpaceId());
  save(db, QStringLiteral("sheet.dxf"));

  // (120,60) on the sheet is the model's (5,0) on the line, (180,120) is (35,30) on the circle,
  // (150,140) is empty model inside the viewport, (30,10) the sheet's own line.
  // The sheet is entered inside its viewport; CVPORT 1 goes to the sheet's own space.
  write(QStringLiteral("run.scr"), "_SETVAR\nTILEMODE\n0\n_SETVAR\nCVPORT\n1\n"
                                   "NORUTESTSHEETPICK\n120,60\n"
                                   "NORUTESTSHEETPICKAT\n150,140\n"
                                   "NORUTESTSHEETPICKAT\n180,120\n"
                                   "NORUTESTSHEETPICK\n30,10\n"
                                   "_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSolidHelper.tx"),
         QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("sheet.dxf"))},
        bounded());
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("no helper")));
  const QRegularExpression line(QStringLiteral("sheet pick (-?\\d+) (\\d+) ?([A-Z ]*)"));
  QStringList picks;
  for (QRegularExpressionMatchIterator it = line.globalMatch(said(result)); it.hasNext();)
    picks << it.next().captured(0).trimmed();
  const QStringList expected = {QStringLiteral("sheet pick 5100 1 LINE"), QStringLiteral("sheet pick -5001 0"),
                                QStringLiteral("sheet pick 5100 1 CIRCLE"), QStringLiteral("sheet pick 5100 1 LINE")};
  EXPECT_EQ(picks, expected) << said(result).toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = runEzdxf(kColours, {file(QStringLiteral("sheet.dxf"))});
  const std::string all = facts.join('\n').toStdString();
  EXPECT_TRUE(facts.contains(QStringLiteral("errors 0"))) << all;
  // Each pick coloured what it took red: the model's line and circle through the viewport, the
  // sheet's line on the sheet.
  EXPECT_TRUE(facts.contains(QStringLiteral("colour Model LINE 1"))) << all;
  EXPECT_TRUE(facts.contains(QStringLiteral("colour Model CIRCLE 1"))) << all;
  EXPECT_TRUE(facts.contains(QStringLiteral("colour Layout1 LINE 1"))) << all;
}
} // namespace
