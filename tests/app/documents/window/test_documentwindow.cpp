// The document window: its title from the file name and the preferences, and what a close
// request turns into.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>

#include "ResBuf.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "fakesystemservices.h"
#include "mainwindow/cvydocumentmanagerreactorimpl.h"
#include "mainwindow/cvydocumentwindowimpl.h"

namespace
{
// Only number, valid and window can be set by a test; the other pointer getters return null, so
// code under test that reaches for a database, view or user interface through this document gets
// nothing.
class Document : public CVyDocument
{
public:
  short number = 0;
  bool valid = true;
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* window = nullptr;
  QWidget* GetVyDocumentWindow() override { return window; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return number; }
  bool IsValid() const override { return valid; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

// The provider is a plain function without captures, so the active document has to be a global;
// TearDown clears it because it may point at a test's local document.
CVyDocument* g_active = nullptr;
CVyDocument* active() { return g_active; }

// Keeps every chain sent for execution, as its texts ("^C" for a cancel).
class Hub : public noru::test::FakeSystemServices
{
public:
  // sent and hidden grow together, one entry per chain, so the same index describes the same call.
  std::vector<QStringList> sent;
  std::vector<bool> hidden;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, const OdResBufPtr& chain) override
  {
    QStringList texts;
    // Walks the chain link by link; every link that is not RTCAN is read as a string, so the
    // document number is compared as text too.
    for (OdResBufPtr link = chain; !link.isNull(); link = link->next())
      texts << (link->restype() == RTCAN ? QStringLiteral("^C") : QString::fromStdWString(link->getString().str()));
    sent.push_back(texts);
    hidden.push_back(data && data->hiddenCommandAllowed);
    return OdResBuf::newRb(RTNORM);
  }
};

class DocumentWindowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetVySystemServices(&hub);
    SetActiveDocumentProvider(&active);
  }
  void TearDown() override
  {
    // The title preferences are static and outlive each window, so a test that asks for full paths
    // would change the titles in later tests.
    CVyDocumentWindow::SetTitlePreferences(0, false);
    g_active = nullptr;
    SetActiveDocumentProvider(nullptr);
    SetVySystemServices(nullptr);
  }
  Hub hub;
  OdStaticRxObject<Document> document;
};
} // namespace

TEST(DocumentWindowTitle, LongPathsKeepTheirLeadingFoldersWhileTheyFit)
{
  struct Case
  {
    const char* file;
    int limit;
    bool fullPath;
    const char* title;
  };
  // The first path has 34 characters against a limit of 20: "/Users/me/.../a.dwg" has 19 and fits,
  // while keeping "Documents" as well would give 29. A limit of 0 leaves the bare name, and
  // fullPath overrides the limit. "[*]" is Qt's placeholder for the modified mark.
  const Case cases[] = {
    {"/Users/me/Documents/Projects/a.dwg", 20, false, "/Users/me/.../a.dwg[*]"},
    {"/Users/me/Documents/Projects/a.dwg", 0, false, "a.dwg[*]"},
    {"/x/y/a.dwg", 0, false, "a.dwg[*]"},
    {"/x/y/a.dwg", 10, false, "/x/y/a.dwg[*]"},   // not longer than the limit
    {"folder/a.dwg", 3, false, "folder/a.dwg[*]"}, // fewer than three parts
    {"/Users/me/Documents/Projects/a.dwg", 20, true, "/Users/me/Documents/Projects/a.dwg[*]"},
    {"/averyveryverylongfolder/b/a.dwg", 10, false, "/.../a.dwg[*]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(CVyDocumentWindow::TitleText(QString::fromUtf8(c.file), c.limit, c.fullPath).toStdString(), c.title);
  }
}

TEST_F(DocumentWindowTest, TheTitleFollowsTheFileAndKeepsWhatTheSameNameGaveBefore)
{
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("a.dwg"));
  CVyDocumentWindowImpl window(&document);
  window.setCurrentFile(path, true);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("a.dwg[*]- Read Only"));
  EXPECT_EQ(window.currentFile(), QStringLiteral("a.dwg")); // no such file yet: its name

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The file exists now, but the path text is the same as before, so the name found earlier stays;
  // only the read-only suffix goes.
  window.setCurrentFile(path, false);
  EXPECT_EQ(window.currentFile(), QStringLiteral("a.dwg"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("a.dwg[*]"));

  CVyDocumentWindow::SetTitlePreferences(0, true); // the full path in the title bar
  // The "./" makes a different text for the same file, so the name is resolved again, this time to
  // the canonical path of an existing file.
  window.setCurrentFile(folder.filePath(QStringLiteral("./a.dwg")), false);
  EXPECT_EQ(window.currentFile(), QFileInfo(path).canonicalFilePath());
  EXPECT_EQ(window.windowTitle(), QFileInfo(path).canonicalFilePath() + QStringLiteral("[*]"));
}

TEST_F(DocumentWindowTest, ClosingTheWindowOfAnInactiveDocumentActivatesItAndKeepsTheWindow)
{
  document.number = 3;
  OdStaticRxObject<Document> other;
  g_active = &other;
  // The QPointer becomes null when the window is deleted, which lets the test tell a kept window
  // from a destroyed one.
  QPointer<CVyDocumentWindowImpl> window = new CVyDocumentWindowImpl(&document);
  window->show();
  EXPECT_FALSE(window->close());
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(hub.sent.size(), 1u);
  // Two cancels come first, then the command, its _NU option and the number 3 set above as text.
  EXPECT_EQ(hub.sent[0], QStringList({"^C", "^C", "_SETACTIVEDOCUMENT", "_NU", "3"}));
  EXPECT_TRUE(hub.hidden[0]);

  // With its own document active, the same close request sends _CLOSE instead, and the window
  // still stays open.
  g_active = &document;
  EXPECT_FALSE(window->close());
  ASSERT_EQ(hub.sent.size(), 2u);
  EXPECT_EQ(hub.sent[1], QStringList({"^C", "^C", "_CLOSE"}));

  document.valid = false; // a destroyed document lets its window go
  EXPECT_TRUE(window->close());
  // A deferred delete waits for an event loop, which this test does not run, so it is delivered by
  // hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(hub.sent.size(), 2u);
}

TEST_F(DocumentWindowTest, WithoutScrollBarsAndTabsTheDrawingAreaFillsTheWindow)
{
  CVyDocumentWindowImpl window(&document);
  window.resize(400, 300);
  auto* area = new QWidget;
  window.SetOverallWindow(area);
  // Copied before the bars are hidden, since its height is needed for the last check.
  const QRect bottom = window.GetBottomBar()->geometry();
  // QRect::bottom() is top + height - 1, so the last row of a 300 pixel high window is 299.
  EXPECT_EQ(bottom.bottom(), 299);
  EXPECT_LT(area->geometry().height(), 300);
  window.ShowScrollBars(false);
  window.ShowTabBar(false);
  EXPECT_EQ(area->geometry(), QRect(0, 0, 400, 300));
  // The bar keeps its height and place at the lower edge, so its rectangle now overlaps the
  // drawing area.
  EXPECT_EQ(window.GetBottomBar()->geometry(), QRect(0, 300 - bottom.height(), 400, bottom.height()));
}

TEST_F(DocumentWindowTest, TheFrameOfADocumentThatStopsBeingActiveIsDisabledUntilItIsActiveAgain)
{
  QWidget frame;
  auto* window = new CVyDocumentWindowImpl(&document);
  // The frame becomes the parent and deletes the window when it goes out of scope.
  window->setParent(&frame);
  document.window = window;
  OdStaticRxObject<CVyDocumentManagerReactorImpl> reactor;
  reactor.DocumentToBeDeactivated(&document);
  EXPECT_FALSE(frame.isEnabled());
  // Must come before DocumentActivated: the call below passes null, so the frame to enable can
  // only be found through the active document.
  g_active = &document;
  reactor.DocumentActivated(nullptr);
  EXPECT_TRUE(frame.isEnabled());
  OdStaticRxObject<Document> windowless;
  reactor.DocumentToBeDeactivated(&windowless); // nothing to do, and no crash
  // The document belongs to the fixture and outlives the window, which dies with the frame; the
  // pointer must not be left dangling.
  document.window = nullptr;
}

namespace
{
class KeyLine : public QWidget
{
public:
  std::vector<int> keys;
  CVyDocumentWindowImpl* bounce = nullptr; // sends each key back into a document window
  void keyPressEvent(QKeyEvent* event) override
  {
    // Recorded before the bounce, so a key that the window forwards a second time would show up
    // twice.
    keys.push_back(event->key());
    if (bounce)
      QCoreApplication::sendEvent(bounce, event);
  }
};

class Frame : public noru::test::FakeMainFrame
{
public:
  KeyLine line;
  bool commandWindowVisible = false;
  QWidget* GetCommandLine() override { return &line; }
  int GetCommandWindowInfo(CVyCommandWindowInfo& info) const override
  {
    info.visible = commandWindowVisible;
    return RTNORM;
  }
};
} // namespace

TEST_F(DocumentWindowTest, CursorAndPageKeysGoToTheCommandLineOnce)
{
  Frame frame;
  hub.mainFrame = &frame;
  CVyDocumentWindowImpl window(&document);
  frame.line.bounce = &window;
  for (int key : {int(Qt::Key_PageDown), int(Qt::Key_Left), int(Qt::Key_A)}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
  }
  // Page Down and Left arrive once each although the line sends them back; the letter A is not
  // forwarded.
  EXPECT_EQ(frame.line.keys, (std::vector<int>{Qt::Key_PageDown, Qt::Key_Left}));
  // Also needed at the end of the test, because the hub outlives this local frame.
  hub.mainFrame = nullptr;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &press); // no command line: the key is dropped
  EXPECT_EQ(frame.line.keys.size(), 2u);
}

TEST_F(DocumentWindowTest, APixelAlongAScrollBarGivesTheValueThere)
{
  CVyDocumentWindowImpl window(&document);
  for (QScrollBar* bar : {window.GetHorizontalScroller(), window.GetVerticalScroller()}) {
    // Both bars get a length of 400 along their own direction, so the same pixel positions serve
    // for both.
    bar->resize(bar->orientation() == Qt::Horizontal ? QSize(400, 16) : QSize(16, 400));
    const int length = 400;
    // Positions beyond either end are clamped to the range: -50 gives 0 and 450 gives 1000.
    EXPECT_EQ(CVyDocumentWindowImpl::PixelPosToRangeValue(bar, -50), 0);
    EXPECT_EQ(CVyDocumentWindowImpl::PixelPosToRangeValue(bar, length + 50), 1000);
    const int middle = CVyDocumentWindowImpl::PixelPosToRangeValue(bar, length / 2);
    // Buttons and handle take a share of the length that depends on the style, so pixel 200 of 400
    // need not give exactly 500.
    EXPECT_GT(middle, 300);
    EXPECT_LT(middle, 700);
    EXPECT_LE(CVyDocumentWindowImpl::PixelPosToRangeValue(bar, length / 4), middle);
  }
}
