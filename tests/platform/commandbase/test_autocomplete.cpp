/*
 * Runs the one shared autocomplete handler with a line edit in the role of the command line. A
 * test creates the container for an owner, pushes a line so that the list's signals reach its
 * slots, passes a text to displayList and reads the names back from the list's model. Popping a
 * line cuts the connections again, while the container stays for the next line. The handler is
 * created and destroyed around each test, so no container is carried over.
 */
#include <QItemSelection>
#include <QLineEdit>
#include <QListView>
#include <QModelIndex>
#include <QTest>

#include <gtest/gtest.h>

#include "cvyautocompletehandler.h"

namespace
{
// A command line as the list sees it: the three slots it connects.
class Line : public QLineEdit
{
  Q_OBJECT

public:
  // Grows with each notification and is never cleared, so its size also tells whether a line was
  // notified again.
  QStringList selected;
  int entered = 0;
  int processed = 0;

public slots:
  void slot_handleSelectionChanged(const QItemSelection& selection)
  {
    for (const QModelIndex& index : selection.indexes())
      selected << index.data().toString();
  }
  void slot_itemEntered(const QModelIndex&) { ++entered; }
  void slot_processSearchItem(const QModelIndex&) { ++processed; }
};

// The line is a member, so it outlives the handler, which TearDown destroys first.
class AutocompleteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    handler = CVyAutocompleteHandler::create();
    // Not in alphabetical order: LIST stands before LINETYPE, which lets the tests see that the
    // list sorts its names.
    handler->setCandidates({QStringLiteral("LINE"), QStringLiteral("LAYER"), QStringLiteral("LIST"),
                            QStringLiteral("CIRCLE"), QStringLiteral("LINETYPE")});
    line.show();
  }
  void TearDown() override { CVyAutocompleteHandler::destroy(); }

  // Reads the model and not the screen, so it also works while the list is hidden.
  QStringList shown() const
  {
    QStringList names;
    QAbstractItemModel* model = handler->getAutocompleteContainer()->listView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      names << model->index(row, 0).data().toString();
    return names;
  }

  CVyAutocompleteHandler* handler = nullptr;
  Line line;
};
} // namespace

TEST_F(AutocompleteTest, OneHandlerAndOneContainer)
{
  EXPECT_EQ(CVyAutocompleteHandler::getInstance(), handler);
  EXPECT_EQ(CVyAutocompleteHandler::create(), handler);
  // Creating the handler does not yet create a container.
  EXPECT_EQ(handler->getAutocompleteContainer(), nullptr);
  CVyAutocompleteContainer* container = handler->createAutocompleteContainer(&line);
  // A second call returns the existing container and ignores its argument: the owner is still the
  // line given first.
  EXPECT_EQ(handler->createAutocompleteContainer(nullptr), container);
  EXPECT_EQ(container->owner(), &line);
  // Creating the container connects nothing; that is left to pushWidgetInAutocomplete.
  EXPECT_TRUE(container->isConnectionRemoved());
  handler->removeAutocompleteContainer(true);
  EXPECT_EQ(handler->getAutocompleteContainer(), nullptr);
  handler->displayList(QStringLiteral("L"), true); // without a container: nothing
}

TEST_F(AutocompleteTest, ListShowsNamesBeginningWithTheTextUnderTheOwner)
{
  handler->createAutocompleteContainer(&line);
  handler->pushWidgetInAutocomplete(&line);
  CVyAutocompleteContainer* container = handler->getAutocompleteContainer();
  EXPECT_FALSE(container->isConnectionRemoved());

  // Small letters find the names in capitals, and the matches come sorted.
  handler->displayList(QStringLiteral("li"), true);
  EXPECT_EQ(shown(),
            (QStringList{QStringLiteral("LINE"), QStringLiteral("LINETYPE"), QStringLiteral("LIST")}));
  EXPECT_EQ(container->filterText(), QStringLiteral("li"));
  EXPECT_TRUE(container->listView()->isVisible());
  // The list's top left corner meets the line's bottom left one, in screen coordinates.
  EXPECT_EQ(container->listView()->pos(), line.mapToGlobal(QPoint(0, line.height())));

  // A text without matches empties the list and hides it, though showing was asked for.
  handler->displayList(QStringLiteral("zz"), true);
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_FALSE(container->listView()->isVisible());

  // With false the names are filtered but the list stays hidden.
  handler->displayList(QStringLiteral("C"), false);
  EXPECT_EQ(shown(), QStringList{QStringLiteral("CIRCLE")});
  EXPECT_FALSE(container->listView()->isVisible());
}

TEST_F(AutocompleteTest, ListTalksToTheLineItWasPushedIntoOnly)
{
  Line other;
  other.show();
  handler->createAutocompleteContainer(&line);
  handler->pushWidgetInAutocomplete(&line);
  handler->displayList(QStringLiteral("LA"), true);
  QListView* list = handler->getAutocompleteContainer()->listView();
  // Making an index current also selects it, and that is what reaches the line's slot.
  list->setCurrentIndex(list->model()->index(0, 0));
  EXPECT_EQ(line.selected, QStringList{QStringLiteral("LAYER")});

  // Another line takes the container: the first hears nothing more.
  handler->popWidgetFromAutocomplete(&line);
  EXPECT_TRUE(handler->getAutocompleteContainer()->isConnectionRemoved());
  handler->pushWidgetInAutocomplete(&other);
  handler->displayList(QStringLiteral("LIS"), true);
  // The list pointer from before is still good, because popping a line leaves the container in
  // place.
  list->setCurrentIndex(list->model()->index(0, 0));
  // Still the one entry from before, so the first line was not told of the second selection.
  EXPECT_EQ(line.selected.size(), 1);
  EXPECT_EQ(other.selected, QStringList{QStringLiteral("LIST")});
  EXPECT_EQ(handler->getAutocompleteContainer()->owner(), &other);
}

TEST_F(AutocompleteTest, KeyboardAndPointerSetTheContainersFlags)
{
  handler->createAutocompleteContainer(&line);
  handler->pushWidgetInAutocomplete(&line);
  handler->displayList(QStringLiteral("L"), true);
  CVyAutocompleteContainer* container = handler->getAutocompleteContainer();
  QListView* list = container->listView();

  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(container->isNavigating());
  const QRect first = list->visualRect(list->model()->index(0, 0));
  // The event goes to the viewport, since visualRect gives its rectangle in viewport coordinates.
  QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
  // Checked between press and release: the press alone sets the flag and calls the line's slot
  // once.
  EXPECT_TRUE(container->isListInteraction());
  EXPECT_EQ(line.processed, 1);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());

  // Clears both flags and hides the list in one call.
  handler->removedAutoCompleteListNotification();
  EXPECT_FALSE(container->isNavigating());
  EXPECT_FALSE(container->isListInteraction());
  EXPECT_FALSE(list->isVisible());
}

TEST_F(AutocompleteTest, DestroyedOwnerLeavesTheContainerSafe)
{
  // On the heap, so that it can be deleted while the container still has it as owner.
  auto* gone = new Line;
  gone->show();
  handler->createAutocompleteContainer(gone);
  handler->pushWidgetInAutocomplete(gone);
  delete gone;
  EXPECT_EQ(handler->getAutocompleteContainer()->owner(), nullptr);
  // The text has matches, so it is the missing owner that keeps the list hidden.
  handler->displayList(QStringLiteral("L"), true);
  EXPECT_FALSE(handler->getAutocompleteContainer()->listView()->isVisible());
}

#include "test_autocomplete.moc"
