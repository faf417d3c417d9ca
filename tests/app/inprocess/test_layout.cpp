// The main window layout through the program: a batch run of noru makes the profile; its settings
// file is then given a layout, and the program's own hosts, started on it as the entry starts
// them, put the stored window geometry and the Properties palette's record on the window. A
// settings file holding only the older form (a Qt state blob made here by a real QMainWindow, and
// the list of per-dock blobs) is rewritten by a run of noru itself with "version" 2 and without
// the older keys, and the window then opens with the palette where the blob had it. Without a
// stored geometry the main window is maximised.
#include <QBuffer>
#include <QDataStream>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include "app/program/commandline/runningprogram.h"
#include "cvyutils.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "program/cvyprogramstart.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

class LayoutRunTest : public ProgramRunTest
{
protected:
  // A batch run of noru on this process's user-data folder, where the hosts started here read.
  RunResult runHere(const QByteArray& script)
  {
    write(QStringLiteral("layout.scr"), script);
    RunOptions options;
    options.timeoutMs = 60000;
    options.platform = QStringLiteral("offscreen");
    options.extra.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), appData());
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("layout.scr")}, options);
  }
  static QString appData() { return QString::fromLocal8Bit(qgetenv("VY_VELKRANE_APPDATA_DIR")); }
  static QString profileFile()
  {
    QDirIterator files(appData(), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (path.contains(QLatin1String("/Profiles/")))
        return path;
    }
    return QString();
  }
  static QSettings::SettingsMap readProfile()
  {
    QSettings::SettingsMap map;
    QFile file(profileFile());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << profileFile().toStdString();
    EXPECT_TRUE(CVySettingsImpl::ReadXmlFile(file, map));
    return map;
  }
  // The profile's settings with the window group replaced by the given keys.
  static void writeWindowKeys(const QSettings::SettingsMap& keys)
  {
    QSettings::SettingsMap map = readProfile();
    for (auto it = map.begin(); it != map.end();)
      it = it.key().startsWith(QLatin1String("window/"), Qt::CaseInsensitive) ? map.erase(it) : std::next(it);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
      map.insert(it.key(), it.value());
    QFile file(profileFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(CVySettingsImpl::WriteXmlFile(file, map));
  }
  static bool hasKey(const QSettings::SettingsMap& map, const QString& key)
  {
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      if (it.key().compare(key, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  }
  static QVariant value(const QSettings::SettingsMap& map, const QString& key)
  {
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      if (it.key().compare(key, Qt::CaseInsensitive) == 0)
        return it.value();
    return QVariant();
  }

  static CVyDockWidgetImpl* frameNamed(CVyMainWindowImpl& window, const wchar_t* name)
  {
    for (CVyDockWidgetImpl* frame : window.GetDockWidgetList())
      if (frame->GetObjectName().equalNoCase(CVyString(name)))
        return frame;
    return nullptr;
  }
  // The palette as a command asks for it.
  static QDockWidget* showProperties(RunningProgram& program)
  {
    program.hub.ShowPropertiesWindow(true);
    QCoreApplication::processEvents();
    CVyDockWidgetImpl* frame = frameNamed(*program.window, L"PropertyWindow");
    return frame ? qobject_cast<QDockWidget*>(frame->GetVyWidget()) : nullptr;
  }
};

TEST_F(LayoutRunTest, StoredRecordsPlaceTheWindowAndThePalette)
{
  const RunResult made = runHere("SETVAR\nDEBUGMODE2\n0\n");
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  ASSERT_FALSE(profileFile().isEmpty());

  QByteArray geometry;
  {
    QWidget stored;
    stored.setGeometry(30, 40, 700, 520);
    geometry = stored.saveGeometry();
  }
  QSettings::SettingsMap keys;
  keys.insert(QStringLiteral("window/version"), 2);
  keys.insert(QStringLiteral("window/geometry"), geometry);
  const QString record = QStringLiteral("window/dockwidgets/propertywindow/");
  const QList<QPair<const char*, QVariant>> fields = {{"x", 0},
                                                      {"y", 0},
                                                      {"w", 420},
                                                      {"h", 400},
                                                      {"widW", 0},
                                                      {"widH", 0},
                                                      {"visible", true},
                                                      {"ontop", true},
                                                      {"docktabindex", -1},
                                                      {"floating", false},
                                                      {"dockpos", 1},
                                                      {"isautohideenabled", false}};
  for (const auto& field : fields)
    keys.insert(record + QString::fromLatin1(field.first), field.second);
  writeWindowKeys(keys);

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  CVyMainWindowLayout* layout = program.servicesHost.GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
  ASSERT_NE(layout, nullptr);
  ASSERT_FALSE(layout->isGeometryEmpty());
  // The entry shows its window only here, once the layout is read.
  window.hide();
  VyProgramStart::ShowMainWindow(window, layout);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }))
    << program.dialogs.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(window.isMaximized());
  EXPECT_EQ(window.size(), QSize(700, 520));

  QDockWidget* properties = showProperties(program);
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(processUntil([&] { return properties->isVisible(); }));
  EXPECT_EQ(window.dockWidgetArea(properties), Qt::LeftDockWidgetArea) << "where the record has it";
  // Stored without SAVEDPI: scaled by the screen's density.
  const int width = static_cast<int>(420 * CVyUtils::dpiFactor());
  EXPECT_TRUE(processUntil([&] { return properties->width() == width; }))
    << properties->width() << " " << width;
}

TEST_F(LayoutRunTest, TheOlderFormIsRewrittenByTheProgramAndItsDocksAreUsed)
{
  const RunResult made = runHere("SETVAR\nDEBUGMODE2\n0\n");
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  ASSERT_FALSE(profileFile().isEmpty());

  // The state as the older program's Qt saved it: the palette docked left.
  QByteArray blob;
  {
    QMainWindow old;
    old.setCentralWidget(new QLabel(QStringLiteral("drawing")));
    auto* dock = new QDockWidget(QStringLiteral("Properties"), &old);
    dock->setObjectName(QStringLiteral("PropertyWindow"));
    dock->setWidget(new QLabel(QStringLiteral("properties")));
    old.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto* command = new QDockWidget(QStringLiteral("Command"), &old);
    command->setObjectName(QStringLiteral("CommandWindow"));
    command->setWidget(new QLabel(QStringLiteral("command")));
    old.addDockWidget(Qt::BottomDockWidgetArea, command);
    blob = old.saveState();
  }
  QByteArray dockBlob;
  {
    QDataStream stream(&dockBlob, QIODevice::WriteOnly);
    stream << true << false << 0 << 0 << 310 << 450 << true;
  }
  QSettings::SettingsMap keys;
  keys.insert(QStringLiteral("window/layout"), blob);
  keys.insert(QStringLiteral("window/dockwidgets"), QStringLiteral("PropertyWindow|CommandWindow"));
  keys.insert(QStringLiteral("window/PropertyWindow"), dockBlob);
  writeWindowKeys(keys);

  // noru itself converts the store and writes it back as it ends.
  const RunResult converted = runHere("SETVAR\nDEBUGMODE2\n0\n");
  ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
  const QSettings::SettingsMap map = readProfile();
  EXPECT_EQ(value(map, QStringLiteral("window/version")).toInt(), 2);
  for (const char* key : {"window/layout", "window/dockwidgets", "window/PropertyWindow"})
    EXPECT_FALSE(hasKey(map, QString::fromLatin1(key))) << key;
  EXPECT_EQ(value(map, QStringLiteral("window/dockwidgets/propertywindow/dockpos")).toInt(),
            int(Qt::LeftDockWidgetArea));
  EXPECT_EQ(value(map, QStringLiteral("window/dockwidgets/propertywindow/w")).toInt(), 310);
  EXPECT_EQ(value(map, QStringLiteral("window/dockwidgets/commandwindow/dockpos")).toInt(),
            int(Qt::BottomDockWidgetArea));

  // The window opens with its docks where the blob had them; nothing stored its geometry, so it
  // is maximised.
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  CVyMainWindowLayout* layout = program.servicesHost.GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
  ASSERT_NE(layout, nullptr);
  EXPECT_TRUE(layout->isGeometryEmpty());
  window.hide();
  VyProgramStart::ShowMainWindow(window, layout);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  EXPECT_TRUE(window.isMaximized());
  if (const QScreen* screen = window.screen())
    EXPECT_EQ(window.frameGeometry().size(), screen->availableGeometry().size());
  CVyDockWidgetImpl* command = frameNamed(window, L"CommandWindow");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(window.dockWidgetArea(qobject_cast<QDockWidget*>(command->GetVyWidget())),
            Qt::BottomDockWidgetArea);
  QDockWidget* properties = showProperties(program);
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(processUntil([&] { return properties->isVisible(); }));
  EXPECT_EQ(window.dockWidgetArea(properties), Qt::LeftDockWidgetArea);
}
} // namespace

namespace
{
// A damaged stored geometry counts as none (the window is maximised), and a floating palette
// stored off every screen comes onto the window's screen.
TEST_F(LayoutRunTest, ADamagedGeometryMaximisesAndAPaletteOffEveryScreenComesBack)
{
  const RunResult made = runHere("SETVAR\nDEBUGMODE2\n0\n");
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  QSettings::SettingsMap keys;
  keys.insert(QStringLiteral("window/version"), 2);
  keys.insert(QStringLiteral("window/geometry"), QByteArray("not a geometry at all"));
  const QString record = QStringLiteral("window/dockwidgets/propertywindow/");
  const QList<QPair<const char*, QVariant>> fields = {
    {"x", -60000}, {"y", -50000},        {"w", 300},         {"h", 400},      {"widW", 0},     {"widH", 0},
    {"visible", true}, {"ontop", true}, {"docktabindex", -1}, {"floating", true}, {"dockpos", 2},
    {"isautohideenabled", false}};
  for (const auto& field : fields)
    keys.insert(record + QString::fromLatin1(field.first), field.second);
  writeWindowKeys(keys);

  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  CVyMainWindowLayout* layout = program.servicesHost.GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
  ASSERT_NE(layout, nullptr);
  window.hide();
  VyProgramStart::ShowMainWindow(window, layout);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  EXPECT_TRUE(window.isMaximized()) << "a geometry that does not restore counts as none";

  QDockWidget* properties = showProperties(program);
  ASSERT_NE(properties, nullptr);
  ASSERT_TRUE(processUntil([&] { return properties->isVisible() && properties->isFloating(); }));
  bool onScreen = false;
  for (const QScreen* screen : QGuiApplication::screens())
    onScreen = onScreen || screen->availableGeometry().intersects(properties->frameGeometry());
  EXPECT_TRUE(onScreen) << properties->x() << "," << properties->y();
}
} // namespace

namespace
{
// The toolbar icon size the profile chooses (large buttons: the large size) is the size the
// program's toolbars and panels draw their buttons with.
TEST_F(LayoutRunTest, TheProfilesToolbarIconSizeIsTheProgramsOwn)
{
  const RunResult made = runHere("SETVAR\nDEBUGMODE2\n0\n");
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  QSettings::SettingsMap map = readProfile();
  map.insert(QStringLiteral("preferences_display/uselargetoolbarsbuttons"), 1);
  map.insert(QStringLiteral("preferences_display/largetoolbarsiconsize"), 28);
  {
    QFile out(profileFile());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(CVySettingsImpl::WriteXmlFile(out, map));
  }
  RunningProgram program;
  ASSERT_TRUE(program.window);
  EXPECT_EQ(CVyUtils::GetToolbarsIconSize(), 28);
}
} // namespace
