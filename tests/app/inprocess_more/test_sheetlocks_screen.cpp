// The sheet set's write lock as another instance holds it, on an X server (label gl), in the
// program's own hosts as its entry starts them, with xdotool's real drags. A ".dbl" naming a
// process of this host that runs (the lock another noru takes): a drag in the sheet list is
// refused with who holds it, the tree stays as it was and the ".dst" is not written. The same
// ".dbl" once its owner has ended holds nothing: the drag is made and saved.
#include "sheetlistscreen.h"

#include <QSysInfo>

namespace
{
class SheetLockScreenTest : public SheetListScreenBase
{
protected:
  // Drags the row onto the other with the mouse; Qt's drag runs its own loop, so the mouse is
  // driven from another process.
  static bool drag(QTreeView* tree, const QString& from, const QString& to)
  {
    const QPoint a = at(tree, from), b = at(tree, to);
    QProcess mouse;
    mouse.start("xdotool", {"mousemove", "--sync", n(a.x()), n(a.y()), "mousedown", "1", "sleep", "0.3",
                            "mousemove", n(a.x()), n(a.y() + 8), "sleep", "0.3", "mousemove", n(b.x()),
                            n(b.y() - 2), "sleep", "0.3", "mousemove", n(b.x()), n(b.y()), "sleep", "0.5",
                            "mouseup", "1"});
    return mouse.waitForStarted(5000) && processUntil([&] { return mouse.state() == QProcess::NotRunning; }) &&
           mouse.exitCode() == 0;
  }

  static QStringList rowsOf(QTreeView* tree)
  {
    QStringList rows;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
      for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
        const QModelIndex index = tree->model()->index(r, 0, parent);
        rows << QString(level * 2, ' ') + index.data().toString();
        walk(index, level + 1);
      }
    };
    walk(QModelIndex(), 0);
    return rows;
  }

  // The lock text another instance writes, owned by the given process of this host.
  void holdSet(qint64 pid)
  {
    QFile lock(file("Set.dbl"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QStringLiteral("[UserInfo]\n\nUserName = someone\n\nMachine = %1\n\nDate Time = 01 Jan 2027 "
                              "10:00:00\nOwner = %1 %2 1798794000\n")
                 .arg(QSysInfo::machineHostName())
                 .arg(pid)
                 .toLocal8Bit());
  }
};

TEST_F(SheetLockScreenTest, ADragWhileAnotherInstanceHoldsTheSetIsRefusedAndMadeOnceItsOwnerEnded)
{
  if (!haveX())
    GTEST_SKIP() << "needs an X display and xdotool";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  const QStringList before = rowsOf(tree);
  ASSERT_EQ(before, (QStringList{"Set", "  Plans", "    A-01 - Plan", "    A-02 - Section", "    M-01 - Missing"}));

  // Another noru holds the set: its process runs.
  QProcess other;
  other.start("sleep", {"120"});
  ASSERT_TRUE(other.waitForStarted(5000));
  holdSet(other.processId());
  const QByteArray saved = read(m_dst).toUtf8();
  program.dialogs.clear();
  ASSERT_TRUE(drag(tree, "A-02 - Section", "Set"));
  const QString refusal = "The sheet set is being changed by someone on " + QSysInfo::machineHostName() +
                          ". Try again later.";
  EXPECT_TRUE(processUntil([&] { return program.dialogs.contains(refusal); }))
    << program.dialogs.join('|').toStdString();
  QTest::qWait(500);
  EXPECT_EQ(rowsOf(tree).join('|').toStdString(), before.join('|').toStdString()) << "the tree as it was";
  EXPECT_EQ(read(m_dst).toUtf8(), saved) << "the sheet set file is not written";
  EXPECT_TRUE(QFile::exists(file("Set.dbl"))) << "another's lock is left alone";

  // Its owner ended without taking the lock away: the lock holds nothing, the drag is saved.
  other.kill();
  other.waitForFinished(5000);
  program.dialogs.clear();
  ASSERT_TRUE(drag(tree, "A-02 - Section", "Set"));
  EXPECT_TRUE(processUntil([&] {
    return componentsIn(m_dst) == QStringList{"A-02 Section=Section", "Plans", "  A-01 Plan=Plan", "  M-01 Missing=Plan"};
  })) << componentsIn(m_dst).join('|').toStdString();
  EXPECT_EQ(rowsOf(tree).join('|').toStdString(), "Set|  A-02 - Section|  Plans|    A-01 - Plan|    M-01 - Missing");
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  EXPECT_FALSE(QFile::exists(file("Set.dbl")));
}
} // namespace
