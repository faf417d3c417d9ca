// Resolving add-in names: renamed extensions, absolute names, the support path with folder
// parts, the candidate kinds of a name without one, case, and what never counts as a find.
#include "addintestsupport.h"

namespace noru::test::moduleservices
{
namespace
{
class ResolutionTest : public AddInTest
{
protected:
  // A name that is not found comes back as text, not as an error, so the tests compare the answer
  // with the name itself.
  QString resolve(const QString& name) { return ResolveFileName(CVyString(name)); }
};

TEST_F(ResolutionTest, RenamedExtensionsAreSearchedUnderTheirNewName)
{
  setSupportPath({folder("s1")});
  // No such file exists yet, but the answer already carries the new extension.
  EXPECT_EQ(resolve("tools.arx"), "tools.vrx");
  const QString vrx = makeFile("s1/tools.vrx");
  EXPECT_EQ(resolve("tools.arx"), vrx);
  EXPECT_EQ(resolve("tools.DBX"), vrx);
}

TEST_F(ResolutionTest, AnAbsoluteNameIsAnsweredAsGiven)
{
  setSupportPath({folder("s1")});
  makeFile("s1/loader.lsp");
  // The support path is not asked: the same file name in s1 does not replace the path, and the
  // path need not exist.
  EXPECT_EQ(resolve("/a/b/loader.lsp"), "/a/b/loader.lsp");
}

TEST_F(ResolutionTest, AFolderPartIsSearchedUnderEachSupportFolderAndTheFirstWins)
{
  setSupportPath({folder("s1"), folder("s2"), folder("s3")});
  const QString second = makeFile("s2/sub/loader.lsp");
  makeFile("s3/sub/loader.lsp");
  makeFile("s1/loader.lsp"); // not in sub
  // s1 has the file but not in "sub", so it does not count. s2 comes before s3 on the path.
  EXPECT_EQ(resolve("sub/loader.lsp"), second);
}

TEST_F(ResolutionTest, ANameWithoutKindTriesEachKindAndMatchesWithoutCase)
{
  setSupportPath({folder("s1"), folder("s2")});
  EXPECT_EQ(resolve("loader"), "loader");
  const QString so = makeFile("s2/LOADER.SO");
  // The answer has the spelling on disk, "LOADER.SO", not that of the request.
  EXPECT_EQ(resolve("loader"), so);
  const QString lsp = makeFile("s1/Loader.lsp");
  // Both files now fit. The one in s1, the earlier folder, is answered.
  EXPECT_EQ(resolve("loader"), lsp);
  EXPECT_EQ(resolve("sub/loader"), "sub/loader"); // the folder part still applies
}

TEST_F(ResolutionTest, AnExistingFileOfAnotherKindIsTheAnswer)
{
  setSupportPath({folder("s1")});
  const QString here = makeFile("here/lib.dylib");
  EXPECT_EQ(resolve(here), here);
  // ".dylib" does not count as an add-in kind, so the known kinds are added to the whole name and
  // "lib.dylib.lsp" is found.
  const QString candidate = makeFile("s1/lib.dylib.lsp");
  EXPECT_EQ(resolve("lib.dylib"), candidate);
}

TEST_F(ResolutionTest, LinksFoldersAndPatternsNeverMatch)
{
  setSupportPath({folder("s1")});
  // A folder may carry an add-in's name but is not a file to load.
  QDir().mkpath(folder("s1/dir.lsp"));
  const QString target = makeFile("elsewhere/real.lsp");
  ASSERT_TRUE(QFile::link(target, folder("s1/link.lsp")));
  makeFile("s1/abc.lsp");
  EXPECT_EQ(resolve("dir.lsp"), "dir.lsp");
  EXPECT_EQ(resolve("link.lsp"), "link.lsp");
  // Read as a pattern, this name and the next would both find abc.lsp. They are taken literally
  // and come back unchanged.
  EXPECT_EQ(resolve("a*.lsp"), "a*.lsp");
  EXPECT_EQ(resolve("[a]bc.lsp"), "[a]bc.lsp");
}

TEST_F(ResolutionTest, WithoutSupportPathRelativeNamesStayAsGiven)
{
  setSupportPath({});
  EXPECT_EQ(resolve("x.lsp"), "x.lsp");
  CVyString out = L"untouched";
  // A failed search leaves the output argument as the caller set it.
  EXPECT_FALSE(FindFile(CVyString(folder("missing")), QStringList{"x.lsp"}, out));
  EXPECT_EQ(out.toQString(), "untouched");
  EXPECT_EQ(resolve(""), "");
}
} // namespace
} // namespace noru::test::moduleservices
