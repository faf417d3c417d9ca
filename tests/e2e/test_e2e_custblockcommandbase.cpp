// The block editor's command base and the rotation element's point input in batch runs of the
// program with its customizable-blocks module: a guarded command outside a session refuses with
// its name, the element-kind question takes keywords it does not show, and the rotation asks
// radius, default angle and, after its "Base angle" keyword, the base angle, with the scripted
// answers.
#include <gtest/gtest.h>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

class CustBlockCommandBaseRunTest : public CustBlocksModuleRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    OdDbDatabasePtr db = newDrawing();
    save(db, QStringLiteral("base.dxf"));
    return CustBlocksModuleRunTest::runScript(script, QStringLiteral("base.dxf"));
  }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" << said(result).toStdString()

TEST_F(CustBlockCommandBaseRunTest, GuardedCommandsOutsideASessionRefuseWithTheirName)
{
  const RunResult result = runScript("CBHIDE\nCBVALUETABLE\n-CBVISIBILITY\nNORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\n"
                                     "CBSHOW\n\n\n_BCLOSE\nCBSHOW\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  for (const char* name : {"CBHIDE", "CBVALUETABLE", "-CBVISIBILITY"})
    EXPECT_SAID(result, QStringLiteral("%1 command is active in block editor only").arg(QLatin1String(name)));
  // Inside the session the guard lets the command run (it asks its first question); after it the
  // refusal is back.
  const QString out = said(result);
  const int inside = out.indexOf(QStringLiteral("Specify affected visibility states"));
  const int after = out.indexOf(QStringLiteral("CBSHOW command is active in block editor only"));
  EXPECT_TRUE(inside >= 0 && after > inside) << out.toStdString();
}

TEST_F(CustBlockCommandBaseRunTest, InPlaceReferenceEditingRefusesGuardedCommandsInAndOutOfASession)
{
  const RunResult result = runScript("NORUTESTGRIPBLOCK\nWindow\nNORUTESTREFEDITNAME\nDoor\nCBHIDE\n_BEDIT\nWindow\n"
                                     "CBSHOW\n_BCLOSE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("REFEDITNAME Door"));
  EXPECT_SAID(result, QStringLiteral("*CBHIDE* command is not active during in-place reference editing"));
  EXPECT_SAID(result, QStringLiteral("*CBSHOW* command is not active during in-place reference editing"));
  EXPECT_FALSE(said(result).contains(QStringLiteral("is not available in this block editor")))
    << said(result).toStdString();
}

TEST_F(CustBlockCommandBaseRunTest, RotationInputAsksTheBaseAngleAfterItsKeyword)
{
  const struct
  {
    const char* answers;
    const char* said;
  } rows[] = {
    // Radius 2, default angle 90, Enter at the label: the label goes beside the circle on X.
    {"2\n90\n\n", "rotation 5100 p1 2.000,0.000 p2 0.000,2.000 label"},
    // "Base angle", then 45 for the base angle and 90 for the default angle: same radius.
    {"2\nBase\n45\n90\n5,5\n", "rotation 5100 p1 1.414,1.414 p2 0.000,2.000 label 5.000,5.000 fixed none"},
    // A zero radius is refused and asked again.
    {"0\n3\n0\n1,1\n", "rotation 5100 p1 3.000,0.000 p2 3.000,0.000 label 1.000,1.000"},
  };
  for (const auto& row : rows) {
    const RunResult result =
      runScript(QByteArray("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nNORUTESTROTATIONINPUT\n") + row.answers +
                "_BCLOSE\n_EXIT\n");
    ASSERT_FALSE(result.timedOut) << row.answers << said(result).toStdString();
    EXPECT_SAID(result, QString::fromLatin1(row.said));
  }
  // A batch run shows the engine's own questions without their prompts; its messages stay.
  const RunResult zero = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nNORUTESTROTATIONINPUT\n0\n3\n90\n\n"
                                   "_BCLOSE\n_EXIT\n");
  EXPECT_SAID(zero, QStringLiteral("Specify a value greater than zero."));
}

TEST_F(CustBlockCommandBaseRunTest, ElementKindQuestionTakesShownAndHiddenKeywords)
{
  const struct
  {
    const char* answers;
    const char* said;
  } rows[] = {
    {"Flip\n", "element kind CVyDbCustBlockFlipParameterEntity 5100"},
    {"looKup\n", "element kind CVyDbCustBlockLookupParameterEntity 5100"},
    {"Rotation\n", "element kind CVyDbCustBlockRotationParameterEntity 5100"},
    {"pOint\n", "element kind CVyDbCustBlockPointParameterEntity 5100"},
  };
  for (const auto& row : rows) {
    const RunResult result = runScript(QByteArray("NORUTESTELEMENTKIND\n") + row.answers + "_EXIT\n");
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_SAID(result, QString::fromLatin1(row.said));
    EXPECT_SAID(result, QStringLiteral("Specify element type [Alignment/Base/pOint/Linear/Polar/Xy/Rotation/mIrror/"
                                       "Visibility/Table]"));
    EXPECT_FALSE(said(result).contains(QStringLiteral("/Flip"))) << said(result).toStdString();
  }
}

TEST_F(CustBlockCommandBaseRunTest, ElementPickForAMoveRefusesOtherKindsAndAsksAgainAfterAnEmptyAnswer)
{
  // The mirror at (15,5) is no kind a Move acts on; the empty answer asks again; the script's end
  // cancels the pick.
  const RunResult result =
    runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nNORUTESTPICKELEMENT\n15,5\n\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  const QString refusal = QStringLiteral("Invalid selection. Activity requires Point, Linear, Polar or XY element.");
  EXPECT_GE(said(result).count(refusal), 2) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("picked none -5002"));
}

TEST_F(CustBlockCommandBaseRunTest, AlignmentTypeIsAskedWithItsKeywordWhileTheDirectionIsAsked)
{
  const struct
  {
    const char* answers;
    const char* said;
  } rows[] = {
    {"Type\nTangent\n3,0\n", "alignment 5100 p1 3.000,0.000 perpendicular no"},
    {"4,0\n", "alignment 5100 p1 4.000,0.000 perpendicular yes"},
    {"Type\n\n0,3\n", "alignment 5100 p1 0.000,3.000 perpendicular yes"},
  };
  for (const auto& row : rows) {
    const RunResult result = runScript(QByteArray("NORUTESTALIGNMENTINPUT\n") + row.answers + "_EXIT\n");
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_SAID(result, QString::fromLatin1(row.said));
  }
}
} // namespace
