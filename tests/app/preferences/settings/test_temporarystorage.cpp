/*
 * Checks a settings tree held in memory, whose keys are slash-separated paths that ignore case.
 * The tests fill a fresh tree through setValue, then compare what the lookup, listing and removal
 * calls report. beginGroup and endGroup move the current node that relative keys start from, so
 * the two must stay paired before a test looks at the tree from the top again. allKeys gives full
 * paths from the top, which makes it the usual final check of where a value really landed.
 */
#include <gtest/gtest.h>

#include "preferences/cvysettingstemporarystorage.h"

TEST(SettingsTemporaryStorage, NormalisesKeysToLowerCaseWithSlashes)
{
  struct Case
  {
    const char* key;
    const char* normalised;
  };
  // Separators are trimmed at the ends alone: "//A/B//" gives "a/b" and "/" gives an empty key,
  // while the inner pair in "a//b" survives normalising.
  const Case cases[] = {
    {"Options\\Display", "options/display"},
    {"//A/B//", "a/b"},
    {"\\\\X", "x"},
    {"/", ""},
    {"", ""},
    {"a//b", "a//b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVySettingsTemporaryStorage::processKey(QString::fromUtf8(c.key)),
              QString::fromUtf8(c.normalised))
      << c.key;

  CVySettingsTemporaryStorage tree;
  tree.setValue(QStringLiteral("Options\\Display"), 5);
  EXPECT_EQ(tree.value(QStringLiteral("options/display")).toInt(), 5);
  EXPECT_EQ(tree.allKeys(), QStringList{QStringLiteral("options/display")});
  // A doubled separator acts as one.
  tree.setValue(QStringLiteral("a//b"), 1);
  EXPECT_TRUE(tree.contains(QStringLiteral("A/B")));
}

TEST(SettingsTemporaryStorage, OneBeginGroupOpensOneLevelOfSeveralParts)
{
  CVySettingsTemporaryStorage tree;
  tree.beginGroup(QStringLiteral("Outer"));
  tree.beginGroup(QStringLiteral("Tool/Matrix"));
  // group() names just the innermost open level, with its parts and a trailing slash; "outer/" is
  // not in front. The single endGroup below therefore leaves both "matrix" and "tool".
  EXPECT_EQ(tree.group(), QStringLiteral("tool/matrix/"));
  tree.setValue(QStringLiteral("Count"), 3);
  tree.endGroup();
  EXPECT_EQ(tree.group(), QStringLiteral("outer/"));
  tree.endGroup();
  EXPECT_EQ(tree.group(), QString());
  EXPECT_EQ(tree.allKeys(), QStringList{QStringLiteral("outer/tool/matrix/count")});
  // Closing with nothing open does nothing.
  tree.endGroup();
  EXPECT_EQ(tree.value(QStringLiteral("outer/tool/matrix/count")).toInt(), 3);
}

TEST(SettingsTemporaryStorage, EmptyGroupKeepsBeginAndEndPaired)
{
  for (const QString& empty : {QString(), QStringLiteral("/"), QStringLiteral("\\//")}) {
    CVySettingsTemporaryStorage tree;
    tree.beginGroup(QStringLiteral("outer"));
    // An empty name still opens a level, on the same node as "outer". If it were ignored, the
    // first endGroup would close "outer" and "after" would land at the top.
    tree.beginGroup(empty);
    tree.setValue(QStringLiteral("inner"), 1);
    tree.endGroup();
    // Still inside "outer": the empty level was its own.
    EXPECT_EQ(tree.group(), QStringLiteral("outer/"));
    tree.setValue(QStringLiteral("after"), 2);
    tree.endGroup();
    EXPECT_EQ(tree.allKeys(), (QStringList{QStringLiteral("outer/after"), QStringLiteral("outer/inner")}));
  }
}

TEST(SettingsTemporaryStorage, ReadingAMissingKeyLeavesEmptyGroupsBehind)
{
  CVySettingsTemporaryStorage tree;
  // The lookup returns the default 42 and creates the nodes "one" and "two" on its way, but stores
  // no value.
  EXPECT_EQ(tree.value(QStringLiteral("one/two/key"), 42).toInt(), 42);
  EXPECT_TRUE(tree.hasGroup(QStringLiteral("one")));
  // With true as second argument, a group counts only if there is a value in it; "one" holds
  // nothing but the empty "two".
  EXPECT_FALSE(tree.hasGroup(QStringLiteral("one"), true));
  EXPECT_TRUE(tree.hasGroup(QStringLiteral("One/Two")));
  EXPECT_TRUE(tree.allKeys().isEmpty());
  EXPECT_EQ(tree.childGroups(), QStringList{QStringLiteral("one")});
  EXPECT_FALSE(tree.hasGroup(QString()));
  EXPECT_FALSE(tree.contains(QString()));
  EXPECT_FALSE(tree.removeGroup(QString()));
}

TEST(SettingsTemporaryStorage, ValueAndGroupOfOneNameAreIndependent)
{
  CVySettingsTemporaryStorage tree;
  tree.setValue(QStringLiteral("g/name"), 1);
  tree.setValue(QStringLiteral("g/name/inner"), 2);

  // remove takes the value and spares the group of the same name; removeGroup below does the
  // reverse.
  tree.remove(QStringLiteral("g/NAME"));
  EXPECT_FALSE(tree.contains(QStringLiteral("g/name")));
  EXPECT_TRUE(tree.contains(QStringLiteral("g/name/inner")));

  tree.setValue(QStringLiteral("g/name"), 3);
  EXPECT_TRUE(tree.removeGroup(QStringLiteral("G/Name")));
  EXPECT_FALSE(tree.hasGroup(QStringLiteral("g/name")));
  // The result tells whether there was a group to remove, so the second call gives false.
  EXPECT_FALSE(tree.removeGroup(QStringLiteral("g/name")));
  EXPECT_EQ(tree.value(QStringLiteral("g/name")).toInt(), 3);
  EXPECT_EQ(tree.allKeys(), QStringList{QStringLiteral("g/name")});
}

TEST(SettingsTemporaryStorage, KeysListOwnValuesFirstThenGroupsDepthFirst)
{
  CVySettingsTemporaryStorage tree;
  tree.setValue(QStringLiteral("recent/pinned/file1"), 1);
  tree.setValue(QStringLiteral("recent/file2"), 2);
  tree.setValue(QStringLiteral("recent/file1"), 3);
  tree.setValue(QStringLiteral("recent/b/x"), 4);
  tree.setValue(QStringLiteral("top"), 5);

  tree.beginGroup(QStringLiteral("recent"));
  // The keys are relative to "recent". Its own values come first in sorted order, then the
  // subgroups in theirs, so "b/x" follows "file2" although plain sorting would put it in front.
  EXPECT_EQ(tree.childKeys(), (QStringList{QStringLiteral("file1"), QStringLiteral("file2"),
                                           QStringLiteral("b/x"), QStringLiteral("pinned/file1")}));
  EXPECT_EQ(tree.childGroups(), (QStringList{QStringLiteral("b"), QStringLiteral("pinned")}));
  // allKeys always starts at the top, whatever is open.
  EXPECT_EQ(tree.allKeys().first(), QStringLiteral("top"));
  EXPECT_EQ(tree.allKeys().size(), 5);
  tree.endGroup();
}

TEST(SettingsTemporaryStorage, RemovingTheEmptyKeyClearsTheCurrentNode)
{
  CVySettingsTemporaryStorage tree;
  tree.setValue(QStringLiteral("a/b"), 1);
  tree.setValue(QStringLiteral("c"), 2);

  tree.beginGroup(QStringLiteral("a"));
  // The current node is "a" here, so "c" is untouched; with no group open, the same call further
  // down empties the whole tree.
  tree.remove(QString());
  tree.endGroup();
  EXPECT_EQ(tree.allKeys(), QStringList{QStringLiteral("c")});

  tree.remove(QString());
  EXPECT_TRUE(tree.allKeys().isEmpty());
  EXPECT_TRUE(tree.childGroups().isEmpty());
}

TEST(SettingsTemporaryStorage, ClearWhileAGroupIsOpenKeepsTheLevelUsable)
{
  CVySettingsTemporaryStorage tree;
  tree.setValue(QStringLiteral("a/b/old"), 1);
  tree.beginGroup(QStringLiteral("a/b"));
  // Clearing drops the stored values but not the open level: the next write still goes below
  // "a/b", and endGroup still has its partner.
  tree.clear();
  tree.setValue(QStringLiteral("new"), 2);
  tree.endGroup();
  EXPECT_EQ(tree.allKeys(), QStringList{QStringLiteral("a/b/new")});
}
