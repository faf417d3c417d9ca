// Icons and pixmaps by name and size, found beside the program's support paths.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "startup/cvyiconhandlerimpl.h"
#include "services/cvypathshost.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
class ProfileHost : public CVyPathsHost
{
public:
  CVySystemFilesImpl* current = nullptr;
  CVySystemFilesImpl* GetCurrentSystemFiles() const override { return current; }
  bool HasCurrentProfile() const override { return current != nullptr; }
};

QStringList g_registered;
bool recordRegistration(const QString& file)
{
  g_registered.append(file);
  return true;
}
} // namespace

class IconHandlerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(support.isValid());
    ASSERT_TRUE(icons.isValid());
    files.SetCustomIconPath(icons.path());
    files.SetSupportPath({L"/missing/support", support.path()});
    host.current = &files;
    SetVyPathsHost(&host);
    vyIconHandler.Clear(true);
    vyIconHandler.Clear(false);
  }

  void TearDown() override
  {
    vyIconHandler.Clear(true);
    vyIconHandler.Clear(false);
    SetVyPathsHost(nullptr);
    CVyIconHandlerImpl::SetResourceRegistrar(nullptr);
  }

  // An image of the size, so that the file loaded can be told by its size.
  QString image(const QTemporaryDir& dir, const QString& name, int size)
  {
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
  }

  QString bySize(const QString& name, int size) { return CVyIconHandlerImpl::GetIconNameBySize(name, size); }

  QTemporaryDir support;
  QTemporaryDir icons;
  CVySystemFilesImpl files;
  ProfileHost host;
};

TEST_F(IconHandlerTest, TheProgramsHandlerIsTheKernels) { EXPECT_EQ(GetVyIconHandler(), &vyIconHandler); }

TEST_F(IconHandlerTest, SizeVariants)
{
  const QString x = image(support, "x.png", 16);
  const QString x48 = image(support, "x-48.png", 48);
  const std::pair<int, QString> withoutSmallOnes[] = {{24, x48}, {48, x}, {32, x48},
                                                      {20, x},   {40, x}, {16, x}};
  for (const auto& c : withoutSmallOnes)
    EXPECT_EQ(bySize("x.png", c.first), c.second) << c.first;

  const QString x32 = image(support, "x-32.png", 32);
  const QString x20 = image(support, "x-20.png", 20);
  const std::pair<int, QString> withAll[] = {{32, x32}, {40, x20}, {20, x20}, {24, x48}, {48, x}};
  for (const auto& c : withAll)
    EXPECT_EQ(bySize("x.png", c.first), c.second) << c.first;
}

TEST_F(IconHandlerTest, SearchOrderAndQuotes)
{
  const QString inSupport = image(support, "a.png", 16);
  EXPECT_EQ(bySize("a.png", 16), inSupport);
  // The custom icon folder comes first.
  const QString custom = image(icons, "a.png", 16);
  EXPECT_EQ(bySize("a.png", 16), custom);
  EXPECT_EQ(bySize("\"a.png\"", 16), custom);
  // A name that exists as it stands is taken as it is.
  EXPECT_EQ(bySize(inSupport, 16), inSupport);
  EXPECT_TRUE(bySize("none.png", 16).isEmpty());
  EXPECT_TRUE(bySize("", 16).isEmpty());
}

TEST_F(IconHandlerTest, WithoutAProfileOnlyNamesAsTheyStand)
{
  const QString path = image(support, "a.png", 16);
  host.current = nullptr;
  EXPECT_TRUE(bySize("a.png", 16).isEmpty());
  EXPECT_EQ(bySize(path, 16), path);
}

TEST_F(IconHandlerTest, FileNamesOfVariants)
{
  EXPECT_EQ(CVyIconHandlerImpl::GenerateFilename("icons/line.png", "-20."),
            QStringLiteral("icons/line-20.png"));
  EXPECT_EQ(CVyIconHandlerImpl::GenerateFilename("/i/./a.dark.png", "-48."), QStringLiteral("/i/a-48.png"));
  const std::tuple<int, int, int, const char*> suffixes[] = {
    {1, 2, 3, "-20."}, {3, 1, 2, "-48."}, {2, 1, 3, "-48."}, {2, 2, 2, ""}, {1, 3, 2, "-20."}, {3, 2, 1, ""}};
  for (const auto& s : suffixes) {
    EXPECT_EQ(CVyIconHandlerImpl::GenerateSuffixBySize(std::get<0>(s), std::get<1>(s), std::get<2>(s)),
              QLatin1String(std::get<3>(s)));
  }
}

TEST_F(IconHandlerTest, IconsAndPixmapsAreKeptByFile)
{
  image(support, "x.png", 16);
  image(support, "x-48.png", 48);
  QIcon& first = vyIconHandler.GetIcon(L"x.png", 24, CVyString());
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.availableSizes().value(0), QSize(48, 48));
  // Another name for the same file shares the entry.
  EXPECT_EQ(&vyIconHandler.GetIcon(L"\"x.png\"", 24, CVyString()), &first);
  EXPECT_EQ(&vyIconHandler.GetIcon(support.filePath("x-48.png"), 48, CVyString()), &first);

  QPixmap& pixmap = vyIconHandler.GetPixmap(L"x.png", 24, CVyString());
  EXPECT_EQ(pixmap.size(), QSize(24, 24));
  EXPECT_EQ(&vyIconHandler.GetPixmap(L"x.png", 24, CVyString()), &pixmap);
  EXPECT_FALSE(vyIconHandler.GetIcon(L"x.png", 48, CVyString()).isNull());
  EXPECT_EQ(vyIconHandler.iconCount(), 2);
}

TEST_F(IconHandlerTest, MissingIconIsSoughtEachTimeAMissingPixmapOnce)
{
  QIcon& missing = vyIconHandler.GetIcon(L"\"late.png\"", 16, CVyString());
  EXPECT_TRUE(missing.isNull());
  // The quoted name itself is the key.
  EXPECT_EQ(&vyIconHandler.AddIcon(L"\"late.png\""), &missing);
  image(support, "late.png", 16);
  EXPECT_FALSE(vyIconHandler.GetIcon(L"late.png", 16, CVyString()).isNull());

  // A file that is no image: null results, the icon tried again, the pixmap not.
  const QString bad = support.filePath("bad.png");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not an image");
  file.close();
  EXPECT_TRUE(vyIconHandler.GetIcon(L"bad.png", 16, CVyString()).isNull());
  EXPECT_TRUE(vyIconHandler.GetPixmap(L"bad.png", 16, CVyString()).isNull());
  QFile::remove(bad);
  image(support, "bad.png", 16);
  EXPECT_FALSE(vyIconHandler.GetIcon(L"bad.png", 16, CVyString()).isNull());
  EXPECT_TRUE(vyIconHandler.GetPixmap(L"bad.png", 16, CVyString()).isNull());
}

TEST_F(IconHandlerTest, ClearedHandlerLoadsNothing)
{
  image(support, "x.png", 16);
  EXPECT_FALSE(vyIconHandler.GetIcon(L"x.png", 16, CVyString()).isNull());
  vyIconHandler.Clear(true);
  EXPECT_EQ(vyIconHandler.iconCount(), 0);
  QIcon& a = vyIconHandler.GetIcon(L"x.png", 16, CVyString());
  QIcon& b = vyIconHandler.GetIcon(L"y.png", 16, CVyString());
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(vyIconHandler.GetPixmap(L"x.png", 16, CVyString()).isNull());
  EXPECT_EQ(vyIconHandler.iconCount(), 0);
  EXPECT_EQ(vyIconHandler.pixmapCount(), 0);
  // Callers may still fill entries of their own.
  vyIconHandler.AddIcon(L"own") = QIcon(support.filePath("x.png"));
  EXPECT_EQ(vyIconHandler.iconCount(), 1);
  EXPECT_TRUE(vyIconHandler.AddIcon(CVyString()).isNull());

  vyIconHandler.Clear(false);
  EXPECT_EQ(vyIconHandler.iconCount(), 1);
  EXPECT_FALSE(vyIconHandler.GetIcon(L"x.png", 16, CVyString()).isNull());
}

TEST_F(IconHandlerTest, ResourceFileIsRegisteredBeforeLoading)
{
  g_registered.clear();
  CVyIconHandlerImpl::SetResourceRegistrar(recordRegistration);
  image(support, "x.png", 16);
  EXPECT_FALSE(vyIconHandler.GetIcon(L"x.png", 16, L"/res/icons.rcc").isNull());
  EXPECT_EQ(g_registered, QStringList{"/res/icons.rcc"});
  // Without a resource file nothing is registered.
  vyIconHandler.GetIcon(L"none.png", 16, CVyString());
  EXPECT_EQ(g_registered.size(), 1);
}
