// The graphics information file: the quick part with both profile blocks, the monitors and the
// blacklist's verdict in their printed names; the writer thread's system and extension sections
// and its callback; once per process; the waits; and the outside programs run without a shell.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QScreen>
#include <QThread>
#include <QTextStream>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>

#include "cvygldriverinfo.h"
#include "gpudeviceinfo.h"
#include "gldriverblacklist.h"

namespace noru::test::render
{
namespace
{
using GLDriver::Blacklist;
using GLDriver::DriverInfo;

// Fixed facts for one profile, so that the printed file can be compared letter for letter. The
// profile name goes into the version: "Core" gives "4.5 (Core Profile) Mesa 22.3.6".
CVyGLDriverInfo::Facts mesaFacts(const char* profile)
{
  CVyGLDriverInfo::Facts facts;
  facts.valid = true;
  facts.vendor = QStringLiteral("Mesa/X.org");
  facts.renderer = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
  facts.version = QStringLiteral("4.5 (%1 Profile) Mesa 22.3.6").arg(QLatin1String(profile));
  // Separated by a space here; the writer thread prints them one to a line.
  facts.extensions = QStringLiteral("GL_ARB_one GL_ARB_two");
  facts.majorVersion = 4;
  facts.minorVersion = 5;
  facts.glslVersion = 450;
  facts.maxTextureSize = 16384;
  // Width and height differ, as do the vertex and index limits and the line and point sizes below,
  // so a swapped pair would show in the printed text.
  facts.maxViewWidth = 16384;
  facts.maxViewHeight = 8192;
  facts.maxElemVertices = 3000;
  facts.maxElemIndices = 3001;
  facts.maxLineWidth = 255.0f;
  facts.maxPointSize = 7.5f;
  return facts;
}

// Text that is not valid JSON gives an empty array, so a typo in a test's entry shows up as a
// blacklist without rules.
QJsonArray entriesOf(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }

// The file's state, the test facts and the default surface format all outlive a single test, so
// the fixture resets or restores each of them around every test.
class GLInfoFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Blacklist::ResetGLInfoFileForTesting();
    CVyGLDriverInfo::SetTestFacts(mesaFacts("Compatibility"), mesaFacts("Core"));
    // Saved because a test may change the default format to choose the active profile.
    m_format = QSurfaceFormat::defaultFormat();
  }
  void TearDown() override
  {
    // The wait comes first: a writer thread may still be busy with the file and the facts that the
    // next lines reset, and m_dir is removed from disk once the fixture is destroyed.
    Blacklist::WaitForGLInfoFileReady(20000, true);
    Blacklist::ResetGLInfoFileForTesting();
    CVyGLDriverInfo::ClearTestFacts();
    QSurfaceFormat::setDefaultFormat(m_format);
  }
  // Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
  // text comparison in the test.
  QString written() const
  {
    QFile file(Blacklist::GetGLInfoFilePath().toQString());
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QTemporaryDir m_dir;
  QSurfaceFormat m_format;
};

TEST_F(GLInfoFileTest, TheQuickPartHoldsBothProfilesTheMonitorsAndTheVerdict)
{
  // The core profile in the default format is what puts "(Active)" after "Profile - Core" in the
  // expected text.
  QSurfaceFormat core;
  core.setProfile(QSurfaceFormat::CoreProfile);
  QSurfaceFormat::setDefaultFormat(core);
  // The entry states no conditions, so it applies even to a default DriverInfo. It names no
  // display options, hence "no_options" below.
  const Blacklist blacklist(DriverInfo(),
                            entriesOf(R"([{"features":["disable_core_profile","disable_d3d11"]}])"));
  // Without a callback only the quick part is written, which makes it possible to compare the
  // whole file.
  blacklist.WriteGLInfoFile(CVyString(m_dir.path()), nullptr);

  EXPECT_EQ(Blacklist::GetGLInfoFilePath().toQString(),
            QDir::toNativeSeparators(m_dir.path() + QStringLiteral("/gl_info.txt")));
  // A wait of zero succeeds because the file is already complete when WriteGLInfoFile returns.
  EXPECT_TRUE(Blacklist::WaitForGLInfoFileReady(0, false));
  // The resolution is filled in from the primary screen, but the monitor count is fixed at 1, so
  // the test needs a display with a single screen.
  const QString expected = QStringLiteral("OpenGL Information:\n"
                                          "Profile - Compatibility\n"
                                          "Vendor - Mesa/X.org\n"
                                          "Renderer - llvmpipe (LLVM 15.0.6, 256 bits)\n"
                                          "Version - 4.5 (Compatibility Profile) Mesa 22.3.6\n"
                                          "Max texture size - 16384\n"
                                          "Max view size - 16384 x 8192\n"
                                          "Max vertices/indices - 3000/3001\n"
                                          "Max lineWidth/pointSize - 255/7.5\n"
                                          "\n"
                                          "Profile - Core(Active)\n"
                                          "Vendor - Mesa/X.org\n"
                                          "Renderer - llvmpipe (LLVM 15.0.6, 256 bits)\n"
                                          "Version - 4.5 (Core Profile) Mesa 22.3.6\n"
                                          "Max texture size - 16384\n"
                                          "Max view size - 16384 x 8192\n"
                                          "Max vertices/indices - 3000/3001\n"
                                          "Max lineWidth/pointSize - 255/7.5\n"
                                          "\n"
                                          "Display monitors count - 1\n"
                                          "Primary display monitor resolution - %1 x %2\n"
                                          "\n"
                                          "\n"
                                          "Driver has known issues/workarounds:\n"
                                          "  Features: disable_core_profile, disable_d3d11\n"
                                          "  DisplayOptions: no_options\n"
                                          "\n")
                             .arg(QGuiApplication::primaryScreen()->geometry().width())
                             .arg(QGuiApplication::primaryScreen()->geometry().height());
  EXPECT_EQ(written(), expected);
}

TEST_F(GLInfoFileTest, WithoutOpenGLOrCoreTheBlocksSaySo)
{
  // Default facts count as a profile that could not be had.
  CVyGLDriverInfo::Facts none;
  CVyGLDriverInfo::SetTestFacts(mesaFacts("Compatibility"), none);
  QString text;
  {
    QTextStream stream(&text);
    Blacklist::PrintProfileInfo(stream, OPENGL_PROFILE_CORE);
    Blacklist::PrintProfileInfo(stream, OPENGL_PROFILE_ES);
  }
  // The ES profile adds nothing to the text, not even a line saying that it is unsupported.
  EXPECT_EQ(text, QStringLiteral("Core profile is not supported!\n"));

  // With neither profile available, one line about the failed context replaces both blocks.
  CVyGLDriverInfo::SetTestFacts(none, none);
  const Blacklist blacklist{DriverInfo(), QJsonArray()};
  blacklist.WriteGLInfoFile(CVyString(m_dir.path()), nullptr);
  const QString file = written();
  EXPECT_TRUE(file.startsWith(QStringLiteral("OpenGL Information:\nOpenGL context creation failed.\n\n")))
    << file.toStdString();
  EXPECT_TRUE(file.contains(QStringLiteral("\nDriver doesn't have known issues/workarounds.\n")))
    << file.toStdString();
}

TEST_F(GLInfoFileTest, PrintedNamesFollowTheirTables)
{
  // 0x5 is bits 0 and 2, which give the first and third of the five names that 0x1F prints below.
  EXPECT_EQ(Blacklist::FeatureNames(0x5), QStringLiteral("disable_core_profile, disable_d3d11"));
  EXPECT_EQ(Blacklist::FeatureNames(0x1F),
            QStringLiteral("disable_core_profile, disable_comaptibility_profile, "
                           "disable_d3d11, disable_d3d9, disable_gles_native"));
  EXPECT_EQ(Blacklist::DisplayOptionNames(0x80), QStringLiteral("use_compatibility_gl_profile"));
  // 0x201002 is 0x200000 + 0x1000 + 0x2: three bits, three names.
  EXPECT_EQ(Blacklist::DisplayOptionNames(0x201002),
            QStringLiteral("use_fbo, use_gdi_painter, disable_primitive_restart"));
  // Bits outside the tables print nothing.
  EXPECT_EQ(Blacklist::DisplayOptionNames(0x40), QString());
  QString text;
  // The separator goes only between entries: the first text is appended to an empty string without
  // a comma.
  Blacklist::appendText(text, QStringLiteral("a"));
  Blacklist::appendText(text, QStringLiteral("b"));
  EXPECT_EQ(text, QStringLiteral("a, b"));
}

TEST_F(GLInfoFileTest, TheFileIsWrittenOncePerProcess)
{
  // A second folder makes it visible which call wrote: the first one wins, and the second leaves
  // its own folder empty.
  QTemporaryDir other;
  const Blacklist blacklist{DriverInfo(), QJsonArray()};
  blacklist.WriteGLInfoFile(CVyString(m_dir.path()), nullptr);
  blacklist.WriteGLInfoFile(CVyString(other.path()), nullptr);
  EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("gl_info.txt"))));
  EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("gl_info.txt"))));
}

TEST_F(GLInfoFileTest, AFileThatCannotBeCreatedChangesNothing)
{
  // Kept apart from m_dir, so that the retry at the end has a folder where the file can be
  // created.
  QTemporaryDir dir;
  // A folder named like the file: it cannot be opened for writing.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("gl_info.txt")));
  const Blacklist blacklist{DriverInfo(), QJsonArray()};
  blacklist.WriteGLInfoFile(CVyString(dir.path()), nullptr);
  // A failed open records no path and does not use up the one write per process, which is why the
  // retry below can succeed.
  EXPECT_TRUE(Blacklist::GetGLInfoFilePath().toQString().isEmpty());
  EXPECT_FALSE(Blacklist::WaitForGLInfoFileReady(1000, true));
  // A later call tries again.
  blacklist.WriteGLInfoFile(CVyString(m_dir.path()), nullptr);
  EXPECT_TRUE(Blacklist::WaitForGLInfoFileReady(0, false));
}

// Atomic because the writer thread raises it while the test polls it.
std::atomic<int> g_calls{0};
QString g_text;
QString g_path;
// Runs on the writer thread. It receives the text stored in the callback and the path of the
// finished file, and keeps them in globals for the test to compare.
void remember(const CVyString& text, const CVyString& path)
{
  ++g_calls;
  g_text = text.toQString();
  g_path = path.toQString();
}

TEST_F(GLInfoFileTest, TheWriterAppendsTheSystemAndTheExtensionsAndCallsBack)
{
  // The globals survive the test, so a repeated run in the same process would start from the old
  // count.
  g_calls = 0;
  Blacklist::FinishedCallback callback;
  callback.text = CVyString(QStringLiteral("session"));
  callback.function = &remember;
  const Blacklist blacklist{DriverInfo(), QJsonArray()};
  blacklist.WriteGLInfoFile(CVyString(m_dir.path()), &callback);
  ASSERT_TRUE(Blacklist::WaitForGLInfoFileReady(30000, false));
  // The callback runs as the thread ends, just after the file counts as complete.
  QElapsedTimer clock;
  clock.start();
  // Gives up after five seconds, so a callback that never comes fails the count below instead of
  // hanging the test.
  while (g_calls == 0 && clock.elapsed() < 5000)
    QThread::msleep(10);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_text, QStringLiteral("session"));
  EXPECT_EQ(g_path, Blacklist::GetGLInfoFilePath().toQString());

  const QString file = written();
  EXPECT_TRUE(file.contains(QStringLiteral("\nOS - "))) << file.toStdString();
  // The uname section, without the machine's name.
  const int details = file.indexOf(QStringLiteral("\nOS Details: Linux "));
  EXPECT_GE(details, 0) << file.toStdString();
  // The spaces on both sides look for the host name as a word of its own, as it would stand in a
  // full uname line; a short name inside a longer word does not count.
  EXPECT_FALSE(file.contains(QStringLiteral(" ") + QSysInfo::machineHostName() + QStringLiteral(" ")))
    << file.toStdString();
  // The space-separated list from mesaFacts has become one name per line, closed by an empty line,
  // and nothing follows it.
  EXPECT_TRUE(file.endsWith(QStringLiteral("OpenGL extensions:\nGL_ARB_one\nGL_ARB_two\n\n")))
    << file.toStdString();
  // The file still counts as ready after the thread has finished.
  EXPECT_TRUE(Blacklist::WaitForGLInfoFileReady(0, true));
}

TEST(ExternalProcessTest, FixedProgramsRunWithoutAShell)
{
  QByteArray output;
  EXPECT_TRUE(Blacklist::GetExternalProcessOutput(QStringLiteral("/bin/echo"), {QStringLiteral("a;b|c")},
                                                  output, nullptr, 5));
  // The argument reaches the program as it stands: no shell splits it.
  EXPECT_EQ(output, QByteArray("a;b|c\n"));
  // Whatever the exit code, what it wrote counts.
  EXPECT_TRUE(Blacklist::GetExternalProcessOutput(
    QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo x; exit 3")}, output, nullptr, 5));
  EXPECT_EQ(output, QByteArray("x\n"));
  // Success depends on output, not on the exit code: this program exits with 0 but writes nothing.
  // The buffer still held "x\n" from the call before, so the next line also shows that it is
  // emptied.
  EXPECT_FALSE(Blacklist::GetExternalProcessOutput(QStringLiteral("/bin/true"), {}, output, nullptr, 5));
  EXPECT_TRUE(output.isEmpty());
  EXPECT_FALSE(
    Blacklist::GetExternalProcessOutput(QStringLiteral("/no/such/program"), {}, output, nullptr, 5));

  // The flag is already set when the call starts, so the result is false although the program
  // would have printed something.
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(Blacklist::GetExternalProcessOutput(QStringLiteral("/bin/echo"), {QStringLiteral("x")}, output,
                                                   &cancel, 5));

  // A program that outlasts its waits is given up on and killed.
  QElapsedTimer clock;
  clock.start();
  // The shell prints at once and then sleeps for 30 seconds. Returning in under 10 shows that the
  // sleep was not waited for, and the empty buffer shows that the early output is dropped as well.
  EXPECT_FALSE(Blacklist::GetExternalProcessOutput(
    QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo early; sleep 30")}, output,
    nullptr, 2));
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(output.isEmpty());
}
TEST(GPUDeviceInfoTest, TheDriverVersionComesFromTheGLVersion)
{
  // The leading OpenGL version is never taken for the driver's. Digits are read up to the first
  // other character ("0-devel" gives 0, "03" gives 3), missing parts are 0, and a fifth part is
  // ignored. A string that names neither Mesa nor NVIDIA gives four zeros here.
  struct Case
  {
    const char* version;
    uint16_t parts[4];
  } cases[] = {
    {"4.5 (Compatibility Profile) Mesa 22.3.6", {22, 3, 6, 0}},
    {"4.6.0 NVIDIA 535.54.03", {535, 54, 3, 0}},
    {"3.1 Mesa 23.0.0-devel (git-abc)", {23, 0, 0, 0}},
    {"4.6 (Core Profile) Mesa 1.2.3.4.5", {1, 2, 3, 4}},
    {"4.6.14830 Compatibility Profile Context 22.20.1", {0, 0, 0, 0}},
    {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Filled with 9 so that a part the parser leaves untouched cannot pass for a zero.
    uint16_t parts[4] = {9, 9, 9, 9};
    GPUDeviceInfo::ParseDriverVersion(QString::fromLatin1(c.version), parts);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(parts[i], c.parts[i]) << c.version << " part " << i;
  }
}

TEST(GPUDeviceInfoTest, ThePciIdsAreThoseOfTheBootCard)
{
  QTemporaryDir drm;
  // Builds one card's folder in a temporary copy of the sysfs layout, <name>/device, with its id
  // files. A null boot leaves boot_vga out altogether.
  const auto card = [&](const char* name, const char* vendor, const char* device, const char* boot) {
    const QString folder = drm.filePath(QString::fromLatin1(name) + QStringLiteral("/device"));
    QDir().mkpath(folder);
    // The assertion inside returns from this lambda only, which is why it has no return value. The
    // file is closed when the lambda ends, so its text is on disk before ReadPciIds looks.
    const auto put = [&](const char* file, const char* text) {
      QFile f(folder + QLatin1Char('/') + QLatin1String(file));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text);
    };
    put("vendor", vendor);
    put("device", device);
    if (boot)
      put("boot_vga", boot);
  };
  // Starts at 1 so that the zero checked after the failed read must have been written by the call.
  uint32_t vendor = 1;
  uint32_t device = 1;
  EXPECT_FALSE(GPUDeviceInfo::ReadPciIds(drm.path(), vendor, device));
  EXPECT_EQ(vendor, 0u);
  // Not the boot card, but the only one, so its ids are used all the same.
  card("card0", "0x8086\n", "0x3e92\n", "0\n");
  // A connector entry also starts with "card0". Its different ids would show up below if it were
  // taken for a card.
  card("card0-HDMI-A-1", "0x1111\n", "0x2222\n", nullptr);
  EXPECT_TRUE(GPUDeviceInfo::ReadPciIds(drm.path(), vendor, device));
  EXPECT_EQ(vendor, 0x8086u);
  EXPECT_EQ(device, 0x3e92u);
  // Now two cards qualify, and the one whose boot_vga is 1 wins over card0, although card0 comes
  // first by name.
  card("card1", "0x10de\n", "0x1eb8\n", "1\n");
  EXPECT_TRUE(GPUDeviceInfo::ReadPciIds(drm.path(), vendor, device));
  EXPECT_EQ(vendor, 0x10deu);
  EXPECT_EQ(device, 0x1eb8u);
}
} // namespace
} // namespace noru::test::render
