#pragma once
// The drawing of the kept-view runs: twenty units square (two lines and a circle, extents
// (0, 0) to (20, 20), which its header says), kept in a view 1000 high around (500, 500) in
// which it is a speck, with the preview of another program (a 32 by 16 blue-green picture).
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace noru::test
{
inline bool makeStoredViewDrawing(const QString& path)
{
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_line((0, 0), (20, 0))\n"
                                    "m.add_line((20, 0), (20, 20))\n"
                                    "m.add_circle((10, 10), 5)\n"
                                    "v = d.viewports.get('*Active')[0]\n"
                                    "v.dxf.center = (500, 500)\n"
                                    "v.dxf.height = 1000\n"
                                    "v.dxf.aspect_ratio = 1.5\n"
                                    "d.saveas(sys.argv[1])\n"
                                    // ezdxf leaves the extents unknown; the other program knew them.
                                    "t = open(sys.argv[1]).read()\n"
                                    "t = t.replace('$EXTMIN\\n 10\\n1e+20\\n 20\\n1e+20\\n 30\\n1e+20', '$EXTMIN\\n 10\\n0\\n 20\\n0\\n 30\\n0')\n"
                                    "t = t.replace('$EXTMAX\\n 10\\n-1e+20\\n 20\\n-1e+20\\n 30\\n-1e+20', '$EXTMAX\\n 10\\n20\\n 20\\n20\\n 30\\n0')\n"
                                    "open(sys.argv[1], 'w').write(t)\n"
                                    "print('made')\n",
                                    {path});
  return made == QStringList{QStringLiteral("made")} &&
         addDxfPreview(path, solidPreviewBitmap(32, 16, qRgb(0, 150, 200)));
}

// What the checker (NORU_EXACTEXTENTS_CHECKER) reads of a saved drawing: the header's extents,
// the *Active view, the preview's digest, size and strokes; all of its lines for messages.
struct Kept
{
  double extmin[2] = {0, 0}, extmax[2] = {0, 0};
  double cx = 0, cy = 0, height = 0, width = 0;
  QString preview;
  QString bitmap;
  double bitmapWidth = 0, bitmapHeight = 0;
  int strokes = -1;
  QString all;
};

inline Kept readKeptView(const QString& path)
{
  Kept k;
  QFile checker(QStringLiteral(NORU_EXACTEXTENTS_CHECKER));
  if (!checker.open(QIODevice::ReadOnly))
    return k;
  const QStringList lines = runEzdxf(checker.readAll().constData(), {path, QStringLiteral("view")});
  k.all = lines.join('\n');
  for (const QString& line : lines) {
    std::vector<double> n;
    for (const QString& part : line.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts))
      if (bool ok = false; part.toDouble(&ok), ok)
        n.push_back(part.toDouble());
    if (line.startsWith(QLatin1String("extmin ")) && n.size() == 3)
      k.extmin[0] = n[0], k.extmin[1] = n[1];
    else if (line.startsWith(QLatin1String("extmax ")) && n.size() == 3)
      k.extmax[0] = n[0], k.extmax[1] = n[1];
    else if (line.startsWith(QLatin1String("active ")) && n.size() == 4)
      k.cx = n[0], k.cy = n[1], k.height = n[2], k.width = n[3];
    else if (line.startsWith(QLatin1String("preview ")))
      k.preview = line.mid(8);
    else if (line.startsWith(QLatin1String("bmp ")) && n.size() == 3)
      k.bitmap = line, k.bitmapWidth = n[0], k.bitmapHeight = n[1];
    else if (line.startsWith(QLatin1String("strokes ")) && n.size() == 1)
      k.strokes = static_cast<int>(n[0]);
  }
  return k;
}

// The kept view is centred on the point and shows the box, fitting it on one side.
inline void expectKeptViewShows(const Kept& k, double cx, double cy, double w, double h)
{
  EXPECT_NEAR(k.cx, cx, 1e-6) << k.all.toStdString();
  EXPECT_NEAR(k.cy, cy, 1e-6) << k.all.toStdString();
  EXPECT_GE(k.width, w - 1e-6) << k.all.toStdString();
  EXPECT_GE(k.height, h - 1e-6) << k.all.toStdString();
  EXPECT_LT(std::min(std::fabs(k.width - w), std::fabs(k.height - h)), 1e-6) << k.all.toStdString();
}
} // namespace noru::test
