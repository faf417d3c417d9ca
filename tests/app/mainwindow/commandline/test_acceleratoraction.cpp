// Actions made from an item definition run it through the command window: the action's data is
// the definition's address, and only that runs the definition's context; anything else that
// reaches the slot does nothing.
#include <QAction>
#include <QPushButton>
#include <QVariant>

#include "commandlinefixture.h"
#include "cvyui.h"

namespace noru::test::commandline
{
namespace
{
// Keeps the definitions in call order, so one comparison shows both which definition ran and how
// often.
class RecordingContext : public CVyUIContext
{
public:
  std::vector<CVyUIItemDefinition*> commands;
  void OnCommand(CVyUIItemDefinition* definition) override { commands.push_back(definition); }
  void OnUpdateMenu() override {}
};

// The least that makes a definition concrete: names are fixed, icons are empty and the setters
// discard their values. Only the context varies between tests.
class Definition : public CVyUIItemDefinition
{
public:
  CVyUIContext* context = nullptr;
  CVyString GetUID() const override { return CVyString(L"ID_TEST"); }
  void SetUID(const CVyString&) override {}
  CVyString GetName() const override { return CVyString(L"Test"); }
  void SetName(const CVyString&) override {}
  bool IsObsolete() const override { return false; }
  void SetObsolete(bool) override {}
  bool IsRuntime() const override { return false; }
  void SetOwnerGroup(CVyUIGroup*) override {}
  void SetID(const CVyString&) override {}
  CVyString GetID() const override { return CVyString(L"ID_TEST"); }
  CVyUIContext* GetContext() const override { return context; }
  CVyString GetCommand() const override { return CVyString(L"^C^C_LINE"); }
  void SetCommand(const CVyString&) override {}
  QIcon GetIcon(int) override { return QIcon(); }
  QIcon GetDarkIcon(int) override { return QIcon(); }
  QIcon GetLightIcon(int) override { return QIcon(); }
  CVyString GetDarkIconInfo(CVyString&) const override { return CVyString(); }
  void SetDarkIconInfo(const CVyString&, const CVyString&) override {}
  CVyString GetLightIconInfo(CVyString&) const override { return CVyString(); }
  void SetLightIconInfo(const CVyString&, const CVyString&) override {}
  CVyString GetDescription() const override { return CVyString(); }
  void SetDescription(const CVyString&) override {}
};

// The form the slot accepts: the pointer as an unsigned 64-bit number. The variant's type counts
// as much as its value, as the signed and text rows in the second test show.
QVariant addressOf(CVyUIItemDefinition* definition)
{
  return QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(definition));
}

class AcceleratorActionTest : public CommandLineTest
{
protected:
  void SetUp() override
  {
    CommandLineTest::SetUp();
    definition.context = &context;
  }
  // An action connected to the docked window's slot, as the definitions make them.
  QAction* connectedAction(const QVariant& data)
  {
    // The window is the parent and deletes the action in TearDown, so tests can make as many as
    // they like.
    auto* action = new QAction(window.get());
    action->setData(data);
    // The slot receives no argument that names the action, so it has to be reached through a
    // signal; called directly it has no sender to take the data from.
    QObject::connect(action, &QAction::triggered, window.get(), &CVyCommandWindow::OnAcceleratorAction);
    return action;
  }

  RecordingContext context;
  Definition definition;
};
} // namespace

TEST_F(AcceleratorActionTest, ActionWithADefinitionRunsItsContextOnce)
{
  connectedAction(addressOf(&definition))->trigger();
  EXPECT_EQ(context.commands, (std::vector<CVyUIItemDefinition*>{&definition}));

  // A definition without a context has nowhere to run.
  definition.context = nullptr;
  // A second action with the same valid address; the count stays at the 1 left by the first
  // trigger.
  connectedAction(addressOf(&definition))->trigger();
  EXPECT_EQ(context.commands.size(), 1u);
}

TEST_F(AcceleratorActionTest, ActionsWithoutADefinitionAndOtherSendersDoNothing)
{
  const QVariant address = QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(&definition));
  // Every row misses the accepted form in type or value. The text and signed rows hold the very
  // address that would run, so they prove that the type is checked and the value is not simply
  // converted.
  const struct
  {
    const char* what;
    QVariant data;
  } cases[] = {
      {"no data", QVariant()},
      {"zero", QVariant::fromValue<qulonglong>(0)},
      {"the address as text", QVariant(address.toString())},
      {"the address as a signed number", QVariant::fromValue<qlonglong>(address.toLongLong())},
      {"a bool", QVariant(true)},
  };
  // The record is not cleared between rows, so once one row runs the context all later rows fail
  // too; the first label printed is the one to look at.
  for (const auto& row : cases) {
    connectedAction(row.data)->trigger();
    EXPECT_TRUE(context.commands.empty()) << row.what;
  }

  // Called directly, or by something that is not an action.
  window->OnAcceleratorAction();
  QPushButton button;
  // The button carries a valid address under the name "data". It would run the definition if the
  // slot read a property from any sender instead of asking for an action.
  button.setProperty("data", address);
  QObject::connect(&button, &QPushButton::clicked, window.get(), &CVyCommandWindow::OnAcceleratorAction);
  button.click();
  EXPECT_TRUE(context.commands.empty());
}
} // namespace noru::test::commandline
