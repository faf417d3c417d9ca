// The working bases of OdRxSystemServices.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "sdkruntimefixture.h"

namespace sdkrt
{
namespace
{
OdString od(const QString& text) { return OdString(text.toUtf8().constData()); }

TEST(SystemServicesBase, FilesOverTheFileSystem)
{
  OdStaticRxObject<OdRxSystemServices> services;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QString::fromUtf8("zeichnung-ä.dxf"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
  }
  EXPECT_TRUE(services.accessFile(od(path), 0));
  EXPECT_TRUE(services.accessFile(od(path), Oda::kFileRead | Oda::kFileWrite));
  EXPECT_EQ(services.getFileSize(od(path)), 10);
  EXPECT_GT(services.getFileMTime(od(path)), 0);
  EXPECT_GT(services.getFileCTime(od(path)), 0);

  QFile::setPermissions(path, QFileDevice::ReadOwner);
  if (::geteuid() != 0) { // root may write anyway
    EXPECT_FALSE(services.accessFile(od(path), Oda::kFileWrite));
  }
  EXPECT_TRUE(services.accessFile(od(path), Oda::kFileRead));

  const OdString missing = od(QDir(dir.path()).filePath("missing.dxf"));
  EXPECT_FALSE(services.accessFile(missing, 0));
  EXPECT_EQ(services.getFileSize(missing), -1);
  EXPECT_EQ(services.getFileMTime(missing), -1);
  EXPECT_EQ(services.getFileCTime(missing), -1);
  EXPECT_FALSE(services.accessFile(OdString(), 0));

  try {
    services.createFile(OdString(), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    ADD_FAILURE() << "createFile without a name";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eFileOpenFailed);
  }
}

TEST(SystemServicesBase, MessagesAndGuids)
{
  OdStaticRxObject<OdRxSystemServices> services;
  EXPECT_EQ(services.formatMsg(5), OdString("Error 5"));
  EXPECT_EQ(services.systemCodePage(), CP_ANSI_1252);
  EXPECT_EQ(services.initModelerLibrary(), eNotImplementedYet);

  const QRegularExpression form(
    "^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$");
  const OdString first = services.createGuid();
  const OdString second = services.createGuid();
  EXPECT_TRUE(form.match(QString::fromStdString(first.toUtf8())).hasMatch()) << first.toUtf8();
  EXPECT_NE(first, second);
  EXPECT_FALSE(services.createOdGUID().isNull());
}

TEST(ModuleNames, SdkExtensionsDropAndPathsStay)
{
  struct Case
  {
    const char* name;
    const char* key;
  };
  const Case cases[] = {{"Fake", "Fake"},
                        {"Fake.tx", "Fake"},
                        {"Fake.TXV", "Fake"},
                        {"Fake.drx", "Fake"},
                        {"Fake.dylib", "Fake"},
                        {"Fake.so", "Fake.so"},
                        {"/opt/m/Fake.tx", "/opt/m/Fake.tx"},
                        {".tx", ".tx"}};
  for (const Case& c : cases)
    EXPECT_EQ(odrxModuleKey(OdString(c.name)), OdString(c.key)) << c.name;
}

TEST(ModuleNames, SearchFindsTheFileANameStandsFor)
{
  odrxSetModuleSearchPath({OdString(SDKRT_TEST_MODULE_DIR)});
  const OdString expected = OdString(SDKRT_TEST_MODULE_DIR) + OdString("/Fake.so");
  OdStaticRxObject<OdRxSystemServices> services;
  EXPECT_EQ(services.findModule(OdString("Fake")), expected);
  EXPECT_EQ(services.findModule(OdString("Fake.tx")), expected);
  EXPECT_EQ(odrxFindModuleFile(expected), expected);
  EXPECT_EQ(odrxFindModuleFile(OdString(SDKRT_TEST_MODULE_DIR) + OdString("/Fake.drx")), expected);
  EXPECT_TRUE(odrxFindModuleFile(OdString("NoSuchModule")).isEmpty());
  EXPECT_TRUE(odrxFindModuleFile(OdString()).isEmpty());

  // The program's own module folder, beside bin/.
  odrxSetModuleSearchPath({});
  EXPECT_TRUE(odrxFindModuleFile(OdString("Fake")).isEmpty());
  EXPECT_FALSE(odrxFindModuleFile(OdString("ThreadPool")).isEmpty());

  // And the environment's folders.
  qputenv("NORU_MODULE_PATH", QByteArray("/nonexistent:") + QByteArray(SDKRT_TEST_MODULE_DIR));
  EXPECT_EQ(odrxFindModuleFile(OdString("Fake")), expected);
  qunsetenv("NORU_MODULE_PATH");
}
} // namespace
} // namespace sdkrt
