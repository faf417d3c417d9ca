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
#include "DbLine.h"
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
} // namespace
