// Kit object model: kit parenting, the order in which a parent deletes its children, properties
// and names kept by the kit, findChildren, and a handle that Qt destroyed first.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <string>
#include <vector>

#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuiverticallayout.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIAction;
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIObject;
using VyUIKit::CVyUIVerticalLayout;

namespace
{
std::vector<std::string>* g_deaths = nullptr;

class NamedObject : public CVyUIObject
{
public:
  explicit NamedObject(std::string name) : m_name(std::move(name)) {}
  ~NamedObject() override { g_deaths->push_back(m_name); }

private:
  std::string m_name;
};

class NamedView : public CVyUIBaseView
{
public:
  explicit NamedView(std::string name) : m_name(std::move(name)) {}
  ~NamedView() override { g_deaths->push_back(m_name); }

private:
  std::string m_name;
};

// An adopted view: binds a widget of its own and releases it itself.
class AdoptedView : public CVyUIBaseView
{
public:
  AdoptedView() : m_widget(new QWidget) { setHandle(m_widget); }
  ~AdoptedView() override
  {
    delete m_widget;
    setHandle(nullptr);
  }
  QWidget* m_widget;
};

class ObjectModel : public ::testing::Test
{
protected:
  void SetUp() override { g_deaths = &deaths; }
  void TearDown() override { g_deaths = nullptr; }
  std::vector<std::string> deaths;
};
} // namespace

TEST_F(ObjectModel, SetParentKeepsEachChildOnceAndMovesBetweenParents)
{
  CVyUIObject first;
  CVyUIObject second;
  auto* child = new CVyUIObject;
  child->setParent(&first);
  child->setParent(&first);
  EXPECT_EQ(first.children().size(), 1);
  child->setParent(&second);
  EXPECT_TRUE(first.children().isEmpty());
  EXPECT_EQ(second.children(), QList<CVyUIObject*>{child});
  EXPECT_EQ(child->parent(), &second);
  child->setParent(nullptr);
  EXPECT_TRUE(second.children().isEmpty());
  delete child;
}

TEST_F(ObjectModel, ParentOfItsOwnAncestorIsRefused)
{
  CVyUIObject root;
  auto* child = new CVyUIObject;
  child->setParent(&root);
  root.setParent(child);
  EXPECT_EQ(root.parent(), nullptr);
  root.setParent(&root);
  EXPECT_EQ(root.parent(), nullptr);
}

TEST_F(ObjectModel, ParentDeletesChildrenInAttachOrderEachOnce)
{
  auto* parent = new NamedObject("parent");
  for (const char* name : {"a", "b", "c"})
    (new NamedObject(name))->setParent(parent);
  auto* nested = new NamedObject("b1");
  nested->setParent(parent->children().at(1));
  delete parent;
  EXPECT_EQ(deaths, (std::vector<std::string>{"parent", "a", "b", "b1", "c"}));
}

TEST_F(ObjectModel, ViewDeletesChildViewsBeforeItsOtherChildren)
{
  auto* view = new NamedView("view");
  (new NamedObject("action"))->setParent(view);
  view->addView(new NamedView("child1"));
  (new NamedObject("timer"))->setParent(view);
  view->addView(new NamedView("child2"));
  delete view;
  EXPECT_EQ(deaths, (std::vector<std::string>{"view", "child1", "child2", "action", "timer"}));
}

TEST_F(ObjectModel, ChildDeletedFirstLeavesItsParent)
{
  CVyUIObject parent;
  auto* child = new NamedObject("child");
  child->setParent(&parent);
  delete child;
  EXPECT_TRUE(parent.children().isEmpty());
}

TEST_F(ObjectModel, PropertiesAreKeptOnlyWhenTheHandleDefinesThem)
{
  CVyUIVerticalLayout view; // a QGroupBox frontend
  QObject* handle = view.getHandle();
  ASSERT_NE(handle, nullptr);

  EXPECT_FALSE(view.setProperty("noSuchProperty", 5));
  EXPECT_FALSE(view.property("noSuchProperty").isValid());
  EXPECT_EQ(handle->property("noSuchProperty").toInt(), 5) << "Qt keeps it as a dynamic property";

  EXPECT_TRUE(view.setProperty("title", QStringLiteral("Kit")));
  handle->setProperty("title", QStringLiteral("Qt"));
  EXPECT_EQ(view.property("title").toString(), QStringLiteral("Kit"));

  CVyUIObject bare;
  EXPECT_FALSE(bare.setProperty("title", 1)) << "no implementation, no handle";
}

TEST_F(ObjectModel, ObjectNameIsTheKitsOwn)
{
  CVyUIVerticalLayout view;
  view.setObjectName(QStringLiteral("panel"));
  EXPECT_EQ(view.getHandle()->objectName(), QStringLiteral("panel"));
  view.getHandle()->setObjectName(QStringLiteral("renamed"));
  EXPECT_EQ(view.objectName(), QStringLiteral("panel"));
}

TEST_F(ObjectModel, FindChildrenLooksAtDirectChildrenOnly)
{
  CVyUIBaseView root;
  auto* action = new CVyUIAction;
  action->setObjectName(QStringLiteral("Open"));
  action->setParent(&root);
  auto* other = new CVyUIAction;
  other->setObjectName(QStringLiteral("open"));
  other->setParent(&root);
  auto* view = new CVyUIBaseView;
  root.addView(view);
  auto* grandchild = new CVyUIAction;
  grandchild->setObjectName(QStringLiteral("Open"));
  grandchild->setParent(view);

  EXPECT_EQ(root.findChildren<CVyUIAction>(), (QList<CVyUIAction*>{action, other}));
  EXPECT_EQ(root.findChildren<CVyUIAction>(QStringLiteral("Open")), QList<CVyUIAction*>{action});
  EXPECT_EQ(root.findChildren<CVyUIBaseView>(), QList<CVyUIBaseView*>{view});
}

TEST_F(ObjectModel, HandleDestroyedByQtIsForgotten)
{
  CVyUIVerticalLayout column;
  {
    QWidget window;
    static_cast<QWidget*>(column.getHandle())->setParent(&window);
  } // Qt deletes the frontend with its parent
  EXPECT_EQ(column.getHandle(), nullptr);
  column.setVisible(true); // nothing to act on, no crash
  column.setBorderWidth(1);
  EXPECT_TRUE(column.isVisible());
}

TEST_F(ObjectModel, AdoptedViewGetsOneGenericImplementationAndReleasesItsOwnWidget)
{
  auto* adopted = new AdoptedView;
  EXPECT_EQ(adopted->width(), -1) << "no implementation yet";
  auto* first = new CVyUIBaseView;
  auto* second = new CVyUIBaseView;
  adopted->addView(first);
  adopted->setPreferableSize(10, 20);
  adopted->addView(second);
  EXPECT_EQ(adopted->width(), 10) << "the implementation made by the first addView is kept";
  EXPECT_EQ(adopted->children(), (QList<CVyUIObject*>{first, second}));
  delete adopted; // its destructor deleted the widget; the base releases nothing
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace noru::test::sharedui
