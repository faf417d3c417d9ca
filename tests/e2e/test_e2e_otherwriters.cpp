// Drawings in the forms other writers give them, opened by name in batch runs and saved as DXF
// 2018: R12's dimension style naming its arrow blocks in groups 5, 6 and 7 (and its dimensions
// without subclass markers), a dimension style naming its text style in 340 where a handle
// belongs, dxflib's common groups ahead of the AcDbEntity marker, a file of an ENTITIES section
// alone and a drawing without layouts. Each opens without recovery and saves every entity and
// layer, as ezdxf reads them with nothing to fix; a reference that names nothing is left out with
// a line and no refusal. Two inputs the round-trip fuzz target found save valid and the same
// twice. A recovery's summary and its audit report quote a NUL of the file as every message does.
#include <QFile>
#include <QFileInfo>

#include "support/paths.h"
#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
// What ezdxf reads of a drawing: its audit, its layers, its model space entity by entity, and
// the dimension styles' text styles and arrows.
const char* const kFacts = "import sys, ezdxf\n"
                           "d = ezdxf.readfile(sys.argv[1])\n"
                           "a = d.audit()\n"
                           "print('errors %d fixes %d' % (len(a.errors), len(a.fixes)))\n"
                           "for l in d.layers:\n"
                           "    print('layer', l.dxf.name)\n"
                           "for e in d.modelspace():\n"
                           "    t = e.dxftype()\n"
                           "    if t == 'DIMENSION':\n"
                           "        t += ' %d %s %s %s' % (e.dimtype, e.dxf.dimstyle, tuple(e.dxf.get('defpoint2', (9, 9, 9))),"
                           " tuple(e.dxf.get('defpoint3', (9, 9, 9))))\n"
                           "    print('entity', t, e.dxf.layer)\n"
                           "for s in d.dimstyles:\n"
                           "    print('dimstyle', s.dxf.name, s.dxf.get('dimtxsty'), s.dxf.get('dimblk', ''), s.dxf.get('dimblk1', ''),"
                           " s.dxf.get('dimblk2', ''))\n";

// The facts of kFacts that start so.
QStringList linesOf(const QStringList& facts, const char* start)
{
  QStringList out;
  for (const QString& line : facts)
    if (line.startsWith(QLatin1String(start)))
      out << line;
  return out;
}

struct Fixture
{
  const char* name;
  // Python with ezdxf writing the drawing to sys.argv[1].
  const char* make;
  // Lines the saved drawing's facts hold besides the entities and layers of the original.
  QStringList expected;
  // A line the run's output has (a reference left out), or none.
  const char* said;
};

// Rewrites the file's groups: each (code, value) pair through fix(kind, code, value), kind the
// object's name (the last 0 group).
const char* const kRewrite = "def rewrite(path, fix):\n"
                             "    t = open(path).read().split('\\n')\n"
                             "    kind = ''\n"
                             "    for i in range(0, len(t) - 1, 2):\n"
                             "        if t[i].strip() == '0':\n"
                             "            kind = t[i + 1]\n"
                             "        t[i + 1] = fix(kind, t[i].strip(), t[i + 1])\n"
                             "    open(path, 'w').write('\\n'.join(t))\n";

const Fixture kFixtures[] = {
  {"r12arrows",
   "d = ezdxf.new('R12', setup=True)\n"
   "s = d.dimstyles.new('ARCH')\n"
   "s.dxf.dimblk = 'ARCHTICK'\n"
   "s.dxf.dimblk1 = 'DOT'\n"
   "s.dxf.dimblk2 = 'OPEN'\n"
   "s.dxf.dimsah = 1\n"
   "d.layers.new('WALLS')\n"
   "m = d.modelspace()\n"
   "m.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS'})\n"
   "m.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dimstyle='ARCH').render()\n"
   "d.saveas(sys.argv[1])\n",
   {QStringLiteral("dimstyle ARCH None _ARCHTICK _DOT _OPEN"), QStringLiteral("dimstyle EZDXF None _ARCHTICK  "),
    QStringLiteral("entity DIMENSION 0 ARCH (0.0, 0.0, 0.0) (10.0, 0.0, 0.0) 0")},
   nullptr},
  {"named340",
   "d = ezdxf.new('R2000')\n"
   "d.styles.new('ROMANS', dxfattribs={'font': 'romans.shx'})\n"
   "d.dimstyles.new('NAMED').dxf.dimtxsty = 'ROMANS'\n"
   "d.dimstyles.new('PLAIN').dxf.dimtxsty = 'Standard'\n"
   "d.layers.new('DIMS')\n"
   "m = d.modelspace()\n"
   "m.add_line((0, 0), (10, 0))\n"
   "m.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dimstyle='NAMED', dxfattribs={'layer': 'DIMS'}).render()\n"
   "d.saveas(sys.argv[1])\n"
   "names = {s.dxf.handle: s.dxf.name for s in d.styles}\n"
   "rewrite(sys.argv[1], lambda kind, code, value: names.get(value, value) if kind == 'DIMSTYLE' and code == "
   "'340' else value)\n",
   {QStringLiteral("dimstyle NAMED ROMANS   "), QStringLiteral("dimstyle PLAIN Standard   ")},
   nullptr},
  {"missing340",
   "d = ezdxf.new('R2000')\n"
   "d.dimstyles.new('LOST').dxf.dimtxsty = 'Standard'\n"
   "d.modelspace().add_circle((0, 0), 2)\n"
   "d.saveas(sys.argv[1])\n"
   "rewrite(sys.argv[1], lambda kind, code, value: 'NoSuchStyle' if kind == 'DIMSTYLE' and code == '340' else value)\n",
   {},
   "names the text style \"NoSuchStyle\" (group 340), which the drawing lacks; the reference is left out"},
  {"missingmleadertextstyle",
   "d = ezdxf.new('R2018')\n"
   "d.mleader_styles.get('Standard').dxf.text_style_handle = 'FFFF0'\n"
   "d.modelspace().add_line((0, 0), (1, 1))\n"
   "d.saveas(sys.argv[1])\n",
   {},
   "the MLEADERSTYLE names the text style \"FFFF0\", which the drawing lacks; it takes the standard text style"},
  {"dxflib",
   "d = ezdxf.new('R2000')\n"
   "d.layers.new('FILL')\n"
   "m = d.modelspace()\n"
   "h = m.add_hatch(color=3, dxfattribs={'layer': 'FILL'})\n"
   "h.paths.add_polyline_path([(0, 0), (4, 0), (4, 3)], is_closed=True)\n"
   "m.add_line((0, 0), (4, 3))\n"
   "d.saveas(sys.argv[1])\n"
   // dxflib's form: the common groups ahead of the AcDbEntity marker.
   "t = open(sys.argv[1]).read()\n"
   "i = t.index('HATCH\\n')\n"
   "a = t.index('100\\nAcDbEntity\\n', i)\n"
   "b = t.index('100\\nAcDbHatch\\n', a)\n"
   "t = t[:a] + t[a + len('100\\nAcDbEntity\\n'):b] + '100\\nAcDbEntity\\n' + t[b:]\n"
   "open(sys.argv[1], 'w').write(t)\n",
   {},
   nullptr},
  {"entitiesonly",
   "open(sys.argv[1], 'w').write('  0\\nSECTION\\n  2\\nENTITIES\\n'\n"
   "  '  0\\nLINE\\n  8\\nWALLS\\n 10\\n0.0\\n 20\\n0.0\\n 30\\n0.0\\n 11\\n10.0\\n 21\\n5.0\\n 31\\n0.0\\n'\n"
   "  '  0\\nCIRCLE\\n  8\\n0\\n 10\\n3.0\\n 20\\n3.0\\n 30\\n0.0\\n 40\\n1.5\\n'\n"
   "  '  0\\nTEXT\\n  8\\nNOTES\\n 10\\n1.0\\n 20\\n1.0\\n 30\\n0.0\\n 40\\n0.5\\n  1\\nhello\\n'\n"
   "  '  0\\nENDSEC\\n  0\\nEOF\\n')\n",
   {},
   nullptr},
  {"nolayouts",
   "d = ezdxf.new('R2000')\n"
   "d.layers.new('A')\n"
   "m = d.modelspace()\n"
   "m.add_line((0, 0), (1, 1), dxfattribs={'layer': 'A'})\n"
   "m.add_circle((0, 0), 2)\n"
   "d.saveas(sys.argv[1])\n"
   // No LAYOUT objects, no ACAD_LAYOUT dictionary, no block record naming a layout.
   "t = open(sys.argv[1]).read().split('\\n')\n"
   "objs, cur = [], []\n"
   "for i in range(0, len(t) - 1, 2):\n"
   "    if t[i].strip() == '0' and cur:\n"
   "        objs.append(cur)\n"
   "        cur = []\n"
   "    cur.append((t[i], t[i + 1]))\n"
   "objs.append(cur)\n"
   "gone = [o[k + 1][1] for o in objs if o[0][1] == 'DICTIONARY' for k in range(len(o) - 1)"
   " if o[k][1] == 'ACAD_LAYOUT']\n"
   "out = []\n"
   "for o in objs:\n"
   "    if o[0][1] == 'LAYOUT' or any(c.strip() == '5' and v in gone for c, v in o):\n"
   "        continue\n"
   "    if o[0][1] == 'DICTIONARY':\n"
   "        o = [p for k, p in enumerate(o) if not (p[1] == 'ACAD_LAYOUT' or (k and o[k - 1][1] == 'ACAD_LAYOUT'))]\n"
   "    if o[0][1] == 'BLOCK_RECORD':\n"
   "        o = [p for p in o if p[0].strip() != '340']\n"
   "    out.append(o)\n"
   "open(sys.argv[1], 'w').write('\\n'.join(c + '\\n' + v for o in out for c, v in o) + '\\n')\n",
   {},
   nullptr},
};

class OtherWritersTest : public ProgramRunTest
{
protected:
  // The drawing the fixture's script makes.
  QString make(const Fixture& f)
  {
    const QString path = file(QString::fromLatin1(f.name) + QStringLiteral(".dxf"));
    const QByteArray script = QByteArray("import sys, ezdxf\n") + kRewrite + f.make + "print('ok')\n";
    EXPECT_EQ(noru::test::runEzdxf(script.constData(), {path}), QStringList{QStringLiteral("ok")}) << f.name;
    return path;
  }

  RunResult batch(const QByteArray& script, const QString& drawing = QString())
  {
    write(QStringLiteral("run.scr"), script);
    QStringList arguments{QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr"))};
    if (!drawing.isEmpty())
      arguments << drawing;
    const RunResult result = run(arguments, {.timeoutMs = 60000});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    return result;
  }
};

TEST_F(OtherWritersTest, EachOpensWithoutRecoveryAndSavesEveryEntityAndLayer)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    const QString path = make(f);
    const QStringList original = noru::test::runEzdxf(kFacts, {path});
    ASSERT_FALSE(original.value(0).startsWith(QLatin1String("ezdxf failed"))) << original.join('\n').toStdString();
    const QString saved = file(QString::fromLatin1(f.name) + QStringLiteral("-2018.dxf"));
    const RunResult result = batch("_SAVEAS\nDXF\n2018\n" + saved.toUtf8() + "\n_EXIT\n", path);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString said = result.out + result.err;
    for (const char* refused : {"requires recovery", "Skipped", "opened only through recovery", "Unable to open"})
      EXPECT_FALSE(said.contains(QLatin1String(refused))) << said.toStdString();
    if (f.said)
      EXPECT_TRUE(result.out.contains(QString::fromUtf8(f.said))) << result.out.toStdString();
    else
      EXPECT_FALSE(said.contains(QLatin1String("left out"))) << said.toStdString();

    const QStringList facts = noru::test::runEzdxf(kFacts, {saved});
    ASSERT_FALSE(facts.isEmpty());
    EXPECT_EQ(facts.first(), QStringLiteral("errors 0 fixes 0")) << facts.join('\n').toStdString();
    // Every entity of the original as it was, on its layer; every layer of the original (a layer
    // that only entities named is made).
    EXPECT_EQ(linesOf(facts, "entity ").join('\n').toStdString(), linesOf(original, "entity ").join('\n').toStdString());
    for (const QString& layer : linesOf(original, "layer "))
      EXPECT_TRUE(facts.contains(layer)) << layer.toStdString() << "\n" << facts.join('\n').toStdString();
    for (const QString& line : f.expected)
      EXPECT_TRUE(facts.contains(line)) << line.toStdString() << "\n" << facts.join('\n').toStdString();
  }
}

// The round-trip fuzz target's regression inputs: a binary DXF with groups of codes outside the
// format's ranges (24158, 31070), control characters in dictionary keys and a CLASS entry in
// OBJECTS; a text style "StandaRd" that texts name as "Standard". Each opens without recovery,
// says what it left out or mended, and saves (in its own form) valid and the same bytes twice.
TEST_F(OtherWritersTest, FoundInputsSaveValidAndTheSameTwice)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  struct Found
  {
    const char* name;
    QStringList said;
  };
  const Found found[] = {
    {"regression-binary-invalid-codes-control-keys-classes",
     {QStringLiteral("group code 31070 is none of the file format's; the group is left out"),
      QStringLiteral("holds control characters; renamed \"NOR__U_MARKER\""),
      QStringLiteral("a CLASS entry outside the CLASSES section; left out"),
      QStringLiteral("Header variable \"$NORUJUNK\": not a variable as the file format has them; dropped")}},
    {"regression-standard-style-renamed-by-second-save", {}},
  };
  write(QStringLiteral("save.scr"), "_QSAVE\n_EXIT\n");
  for (const Found& f : found) {
    SCOPED_TRACE(f.name);
    const QString path = file(QString::fromLatin1(f.name) + QStringLiteral(".dxf"));
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(noru::test::sourceDir() + QStringLiteral("/tests/fuzz/corpus/dxf_roundtrip/") +
                              QString::fromLatin1(f.name),
                            path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray saves[2];
    for (QByteArray& bytes : saves) {
      const RunResult result = batch("_QSAVE\n_EXIT\n", path);
      EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
      EXPECT_FALSE(result.out.contains(QLatin1String("requires recovery"))) << result.out.toStdString();
      if (&bytes == &saves[0])
        for (const QString& line : f.said)
          EXPECT_TRUE(result.out.contains(line)) << line.toStdString() << "\n" << result.out.toStdString();
      QFile saved(path);
      ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
      bytes = saved.readAll();
    }
    EXPECT_FALSE(saves[0].isEmpty());
    EXPECT_TRUE(saves[0] == saves[1]) << "the second save differs";
    // Valid as ezdxf reads it, group by group: codes of the format, no class entry out of CLASSES.
    const QStringList checked = noru::test::runEzdxf(
      "import sys, ezdxf\n"
      "from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader\n"
      "data = open(sys.argv[1], 'rb').read()\n"
      "tags = binary_tags_loader(data) if data.startswith(b'AutoCAD Binary DXF') else"
      " ascii_tags_loader(open(sys.argv[1], errors='replace'))\n"
      "section, kind, bad = '', '', []\n"
      "for t in tags:\n"
      "    ok = 0 <= t.code <= 1071 and not (80 <= t.code <= 89 or 150 <= t.code <= 159 or 180 <= t.code <= 209 or"
      " 240 <= t.code <= 269 or 482 <= t.code <= 998 or 1006 <= t.code <= 1009)\n"
      "    if not ok: bad.append(str(t.code))\n"
      "    if t.code == 0: kind = t.value\n"
      "    if t.code == 0 and t.value == 'CLASS' and section != 'CLASSES': bad.append('CLASS in ' + section)\n"
      "    if t.code == 2 and kind == 'SECTION': section = t.value\n"
      "    if t.code == 3 and kind == 'DICTIONARY' and any(ord(c) < 32 for c in str(t.value)): bad.append(repr(t.value))\n"
      "print('bad', ' '.join(bad))\n"
      "d = ezdxf.readfile(sys.argv[1])\n"
      "a = d.audit()\n"
      "print('errors %d fixes %d' % (len(a.errors), len(a.fixes)))\n",
      {path});
    EXPECT_EQ(checked, (QStringList{QStringLiteral("bad "), QStringLiteral("errors 0 fixes 0")}));
  }
}

// The 100-line drawing with a NUL byte in a group code: the summary of its refused recovery and
// the audit report of an asked-for one quote it ("\x00"), and no NUL reaches the output.
TEST_F(OtherWritersTest, RecoverySummaryAndAuditReportQuoteANul)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("plan.dxf"));
  ASSERT_EQ(noru::test::runEzdxf("import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\n"
                                 "for i in range(100):\n"
                                 "    d.modelspace().add_line((i, 0), (i, 1 + i % 7))\n"
                                 "d.saveas(sys.argv[1])\n"
                                 "b = bytearray(open(sys.argv[1], 'rb').read())\n"
                                 "at = b.index(b'\\nENTITIES')\n"
                                 "for n in range(10):\n"
                                 "    at = b.index(b'\\nLINE', at + 1)\n"
                                 "b[b.index(b'\\n 10\\n', at) + 1] = 0\n"
                                 "open(sys.argv[1], 'wb').write(bytes(b))\n"
                                 "print('ok')\n",
                                 {path}),
            QStringList{QStringLiteral("ok")});
  const QByteArray quoted = "\"\\x0010\"";

  const RunResult refused = batch("_EXIT\n", path);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_FALSE(refused.out.contains(QChar(0)));
  EXPECT_FALSE(refused.err.contains(QChar(0)));
  for (const QString& stream : {refused.out, refused.err}) {
    const int at = stream.indexOf(QLatin1String("opened only through recovery, which left out"));
    ASSERT_GE(at, 0) << stream.toStdString();
    const QString line = stream.mid(at, stream.indexOf(QLatin1Char('\n'), at) - at);
    EXPECT_TRUE(line.contains(QString::fromLatin1(quoted))) << line.toStdString();
  }

  const RunResult asked =
    batch("_SETVAR\nAUDITCTL\n1\n_SETVAR\nDEBUGMODE\n8388608\n_OPEN\n" + path.toUtf8() + "\n_EXIT\n");
  EXPECT_EQ(asked.exitCode, 0) << asked.err.toStdString();
  EXPECT_FALSE(asked.out.contains(QChar(0)));
  EXPECT_FALSE(asked.err.contains(QChar(0)));
  QFile report(file(QStringLiteral("plan.adt")));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QByteArray lines = report.readAll();
  EXPECT_FALSE(lines.contains('\0'));
  EXPECT_TRUE(lines.contains(quoted)) << lines.toStdString();
}
} // namespace
