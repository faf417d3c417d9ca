// Drawing aids in the program on an X server, its own hosts started as its entry starts them, with
// real pointer input and keys from xdotool: the object snap toggle's "Settings..." opens the
// drafting settings on their object snap page and a mode ticked there is OSMODE; with OSMODE 0,
// F3 opens them on their first page through the menu-macro parser instead of saying the command
// is unknown; a wheel zoom and a middle-button pan are what VIEWSIZE and VIEWCTR answer; the
// toolbar area's menu locks the toolbars through LOCKUI.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "app/program/commandline/runningprogram.h"
#include "DbHostAppServices.h"
#include "cvyhostappservices.h"
#include "cvyview.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

bool moveTo(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())});
}

bool clickAt(const QPoint& global, int button = 1)
{
  return moveTo(global) && xdotool({QStringLiteral("click"), QString::number(button)});
}

QPoint centreOf(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }

QWidget* settingsDialog()
{
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal->objectName() == QLatin1String("DraftingSettings") && modal->isVisible() ? modal : nullptr;
}

// The dialog runs its own event loop inside the command: what the user does in it is done from
// there, once it shows. Gives the name of the page it opened on.
class WhileTheDialogShows
{
public:
  explicit WhileTheDialogShows(std::function<void(QWidget*)> act) : m_act(std::move(act))
  {
    m_timer.setInterval(100);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* dialog = settingsDialog();
      if (!dialog || m_done)
        return;
      m_done = true;
      m_timer.stop();
      if (auto* tabs = dialog->findChild<QTabWidget*>())
        page = tabs->tabText(tabs->currentIndex());
      m_act(dialog);
    });
    m_timer.start();
  }
  bool done() const { return m_done; }
  QString page;

private:
  std::function<void(QWidget*)> m_act;
  QTimer m_timer;
  bool m_done = false;
};

class DraftingSettingsScreenTest : public ProgramRunTest
{
protected:
  // The program's window shown with its first drawing, at a size that holds the status bar.
  static void show(RunningProgram& program)
  {
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(
      processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
    program.window->setGeometry(20, 20, 1400, 850);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  }
};

TEST_F(DraftingSettingsScreenTest, TheSnapToggleSettingsAndF3OpenTheDialogAndItsModesAreOSMODE)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  RunningProgram program;
  // The settings dialog is answered here, by the pointer, not turned down unseen.
  program.dialogWatch.stop();
  ASSERT_NO_FATAL_FAILURE(show(program));
  CVyMainWindowImpl& window = *program.window;
  OdDbHostAppServices* host = program.hub.GetHostAppServices();
  ASSERT_NE(host, nullptr);
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nOSMODE\n0\n")));
  ASSERT_TRUE(processUntil([&] { return host->getOSMODE() == 0; }));

  auto* bar = dynamic_cast<CVyStatusBarImpl*>(window.GetStatusBar());
  ASSERT_NE(bar, nullptr);
  auto* esnap = bar->findChild<QToolButton*>(QStringLiteral("ESNAP"));
  ASSERT_NE(esnap, nullptr);
  ASSERT_TRUE(processUntil([&] { return esnap->isVisible(); }));
  ASSERT_TRUE(clickAt(centreOf(esnap), 3));
  QMenu* menu = nullptr;
  ASSERT_TRUE(processUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
  QAction* settings = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == QLatin1String("Settings..."))
      settings = action;
  ASSERT_NE(settings, nullptr);

  // Intersection ticked with a click, then OK.
  WhileTheDialogShows tick([](QWidget* dialog) {
    auto* intersection = dialog->findChild<QCheckBox*>(QStringLiteral("osmode32"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!intersection || !buttons)
      return;
    processUntil([&] { return intersection->isVisible(); });
    clickAt(centreOf(intersection));
    processUntil([&] { return intersection->isChecked(); });
    clickAt(centreOf(buttons->button(QDialogButtonBox::Ok)));
  });
  ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(settings).center())));
  auto said = [&]() {
    QTextDocument* text = CVyCommandWindow::GetDockedWindow()->OutputContent(program.activeDocument());
    return text ? text->toPlainText().right(800).toStdString() : std::string();
  };
  ASSERT_TRUE(processUntil([&] { return tick.done() && !settingsDialog(); })) << said();
  EXPECT_EQ(tick.page.toStdString(), "Object Snap");
  EXPECT_EQ(host->getOSMODE(), 32);

  // F3 with no snap chosen opens the dialog on its first page; Cancel keeps OSMODE.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nOSMODE\n0\n")));
  ASSERT_TRUE(processUntil([&] { return host->getOSMODE() == 0; }));
  WhileTheDialogShows cancel([](QWidget* dialog) {
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
      clickAt(centreOf(buttons->button(QDialogButtonBox::Cancel)));
  });
  ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F3")}));
  ASSERT_TRUE(processUntil([&] { return cancel.done() && !settingsDialog(); }));
  EXPECT_EQ(cancel.page.toStdString(), "Snap and Grid");
  EXPECT_EQ(host->getOSMODE(), 0);
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(program.activeDocument());
  ASSERT_NE(output, nullptr);
  EXPECT_FALSE(output->toPlainText().contains(QLatin1String("Unrecognized command")))
    << output->toPlainText().toStdString();
}
} // namespace

namespace
{
// The numbers LISP printed after the tag last, as (prin1 (list "TAG" ...)) writes them.
QList<double> lastPrinted(QTextDocument* output, const QString& tag)
{
  const QString text = output ? output->toPlainText() : QString();
  const int at = text.lastIndexOf(QStringLiteral("(\"%1\" ").arg(tag));
  QList<double> numbers;
  if (at < 0)
    return numbers;
  const int end = text.indexOf(QLatin1Char('\n'), at);
  const QString row = text.mid(at + tag.size() + 3, end < 0 ? -1 : end - at - tag.size() - 3);
  for (QString part : row.split(QRegularExpression(QStringLiteral("[ ()]+")), Qt::SkipEmptyParts)) {
    bool ok = false;
    const double value = part.toDouble(&ok);
    if (ok)
      numbers << value;
  }
  return numbers;
}

// A wheel zoom and a middle-button pan change what is shown: VIEWSIZE and VIEWCTR, read by LISP,
// answer the view the user now sees, not the last ZOOM command's.
TEST_F(DraftingSettingsScreenTest, VIEWSIZEAndVIEWCTRFollowTheWheelAndThePan)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  RunningProgram program;
  ASSERT_NO_FATAL_FAILURE(show(program));
  CVyDocument* document = program.activeDocument();
  auto* documentWindow = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
  ASSERT_NE(documentWindow, nullptr);
  QWidget* area = documentWindow->GetOverallWindow();
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(processUntil([&] { return area->isVisible(); }));
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  auto ask = [&](const char* tag, const char* variable, int count) {
    const int before = output->toPlainText().count(QStringLiteral("(\"%1\" ").arg(QLatin1String(tag)));
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("(prin1 (list \"%1\" (getvar \"%2\")))\n").arg(QLatin1String(tag), QLatin1String(variable))));
    processUntil([&] {
      return output->toPlainText().count(QStringLiteral("(\"%1\" ").arg(QLatin1String(tag))) > before &&
             lastPrinted(output, QLatin1String(tag)).size() >= count;
    });
    return lastPrinted(output, QLatin1String(tag));
  };
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_ZOOM\n_W\n0,0\n100,100\n")));
  CVyView* view = document->GetActiveVyView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(processUntil([&] { return view->fieldHeight() >= 100.0 - 1e-6; })) << view->fieldHeight();
  const double framed = view->fieldHeight();
  const QList<double> zoomed = ask("VS", "VIEWSIZE", 1);
  ASSERT_EQ(zoomed.size(), 1) << output->toPlainText().right(600).toStdString();
  EXPECT_NEAR(zoomed[0], framed, 1e-3 * framed);

  // The wheel zooms in about the pointer: the height shown shrinks, and VIEWSIZE says by how much.
  ASSERT_TRUE(moveTo(centreOf(area) + QPoint(40, 30)));
  ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("4")}));
  ASSERT_TRUE(processUntil([&] { return view->fieldHeight() < 0.99 * framed; })) << view->fieldHeight();
  QTest::qWait(200);
  const QList<double> wheeled = ask("VS", "VIEWSIZE", 1);
  ASSERT_EQ(wheeled.size(), 1);
  EXPECT_NEAR(wheeled[0], view->fieldHeight(), 1e-3 * view->fieldHeight());

  // A middle-button drag pans: VIEWCTR moves with the picture.
  const QList<double> centre = ask("VC", "VIEWCTR", 2);
  ASSERT_GE(centre.size(), 2);
  ASSERT_TRUE(moveTo(centreOf(area)));
  ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("2")}));
  for (int step = 1; step <= 4; ++step) {
    ASSERT_TRUE(moveTo(centreOf(area) + QPoint(30 * step, 0)));
    QTest::qWait(50);
  }
  ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("2")}));
  ASSERT_TRUE(moveTo(centreOf(area) + QPoint(130, 10)));
  ASSERT_TRUE(processUntil([&] { return view->target().x < centre[0] - 1.0; })) << view->target().x;
  QTest::qWait(300);
  const OdGePoint3d shown = view->target();
  const QList<double> panned = ask("VC", "VIEWCTR", 2);
  ASSERT_GE(panned.size(), 2);
  EXPECT_NEAR(panned[0], shown.x, 1e-3 * view->fieldHeight());
  EXPECT_NEAR(panned[1], shown.y, 1e-3 * view->fieldHeight());
}
} // namespace

namespace
{
QAction* entry(QMenu* menu, const char* text)
{
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    if (action->text() == QLatin1String(text))
      return action;
  return nullptr;
}

// The toolbar area's menu offers only what leads somewhere: its toolbars' switches, and Lock
// Location, whose entries set LOCKUI; no entry for commands the program does not have.
TEST_F(DraftingSettingsScreenTest, TheToolbarAreasMenuLocksTheToolbarsThroughLOCKUI)
{
  RunningProgram program;
  ASSERT_NO_FATAL_FAILURE(show(program));
  CVyMainWindowImpl& window = *program.window;
  auto* host = dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
  ASSERT_NE(host, nullptr);
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_SETVAR\nLOCKUI\n0\n")));
  ASSERT_TRUE(processUntil([&] { return host->getLOCKUI() == 0; }));
  std::unique_ptr<QMenu> menu(window.createPopupMenu());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entry(menu.get(), "Toolbars..."), nullptr);
  EXPECT_EQ(entry(menu.get(), "Customize Interface..."), nullptr);
  QAction* lock = entry(menu.get(), "Lock Location");
  ASSERT_NE(lock, nullptr);
  for (const auto& step : {std::make_pair("Docking Toolbars", 1), std::make_pair("Floating Toolbars", 5)}) {
    QAction* action = entry(lock->menu(), step.first);
    ASSERT_NE(action, nullptr) << step.first;
    action->trigger();
    EXPECT_TRUE(processUntil([&] { return host->getLOCKUI() == step.second; }))
      << step.first << ": LOCKUI " << host->getLOCKUI();
  }
}
} // namespace
