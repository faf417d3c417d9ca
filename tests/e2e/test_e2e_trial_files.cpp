// Drawings as other programs write them, opened by a batch run, saved in place and under a new
// name, and read back by ezdxf: what the program does not model comes back as it was.
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

QByteArray fixtureBytes(const QString& name)
{
  QFile in(QStringLiteral(NORU_DXF_DATA "/") + name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Every attribute and definition: tag, kind and the text it shows, the embedded one where it has it.
const char* const kAttributes = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print("errors", len(audit.errors), "fixes", len(audit.fixes))
def show(a):
    text = a.virtual_mtext_entity().text if a.has_embedded_mtext_entity else a.dxf.text
    return "%s %s %s %r" % (a.dxftype(), a.dxf.tag, a.dxf.get("attribute_type", 1), text)
for line in sorted(show(e) for e in doc.entitydb.values() if e.dxftype() in ("ATTRIB", "ATTDEF")):
    print(line)
)";

class TrialFilesTest : public ProgramRunTest
{};

// A multi-line attribute and definition (2018 form) keep their lines through a save in place
// and a save as 2018.
TEST_F(TrialFilesTest, MultiLineAttributesKeepTheirLinesThroughQsaveAndSaveAs)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QByteArray bytes = fixtureBytes(QStringLiteral("all_r2018.dxf"));
  const QByteArray single = "  2\nTAG\n 70\n0\n 71\n1\n 72\n0\n";
  const QByteArray embedded = " 72\n0\n 11\n0.0\n 21\n0.0\n 31\n0.0\n101\nEmbedded Object\n 10\n20.0\n 20\n1.0\n"
                              " 30\n0.0\n 40\n0.25\n 41\n0.0\n 46\n0.0\n 71\n1\n 72\n5\n  1\nfirst\\Psecond \xc3\x9c\n";
  ASSERT_EQ(bytes.count(single), 2);
  bytes.replace(bytes.indexOf(single + "  0\nENDBLK"), single.size(), "  2\nTAG\n 70\n0\n 71\n4\n" + embedded);
  bytes.replace(bytes.indexOf(single + "  0\nSEQEND"), single.size(), "  2\nTAG\n 70\n0\n 71\n2\n" + embedded);
  write(QStringLiteral("tags.dxf"), bytes);
  const QString drawing = file(QStringLiteral("tags.dxf"));
  const QStringList before = runEzdxf(kAttributes, {drawing});
  ASSERT_EQ(before.join(QLatin1Char('\n')).toStdString(),
            "errors 0 fixes 0\nATTDEF TAG 4 'first\\\\Psecond Ü'\nATTRIB TAG 2 'first\\\\Psecond Ü'");
  write(QStringLiteral("save.scr"), "LINE\n30,30\n31,31\n\n_QSAVE\n_SAVEAS\nDXF\n2018\ncopy.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"), drawing});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const QString& saved : {drawing, file(QStringLiteral("copy.dxf"))}) {
    SCOPED_TRACE(saved.toStdString());
    EXPECT_EQ(runEzdxf(kAttributes, {saved}).join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
  }
}
} // namespace
