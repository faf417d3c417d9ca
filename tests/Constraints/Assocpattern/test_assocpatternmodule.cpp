// The "Assocpattern" module as the SDK's loader meets it: loading publishes the array service and
// registers the sixteen grip commands in their order; a name the stack holds already stops the
// registration there with a message naming the refused command; unloading withdraws the service
// and the commands this load registered, and nothing else.
#include <gtest/gtest.h>

#include "support/sdk/commandrecorder.h"

#include <QStringList>

#include "Assocpattern/Module/VyAssocpatternModuleRegistry.h"
#include "Assocpattern/commands/VyCommandMultiGripPattern.h"
#include "DbBlockReference.h"
#include "EdCommandStack.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cassocpatternutils.h"
#include "cvydraggingpreview.h"
#include "cvymessagebox.h"
#include "cvyprintobjectinfo.h"
#include "cvygrips.h"
#include "cvyproperties.h"

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }

// Written by hand, in the order of registration.
const QStringList kCommands = {
  "_LEVELCOUNT",     "_LEVELSPACING",     "_TOTALLEVELSPACING",  "_ROWCOUNT",
  "_ROWSPACING",     "_AXISANGLE",        "_COLUMNCOUNT",        "_COLUMNSPACING",
  "_ROWCOLUMNCOUNT", "_ROWCOLUMNSPACING", "_STRETCHRADIUS",      "_ELEMENTCOUNT",
  "_FILLANGLE",      "_ANGLEBETWEEN",     "_TOTALCOLUMNSPACING", "_TOTALROWSPACING"};

// Another module's command of the same name.
class Other : public OdEdCommand
{
public:
  const OdString groupName() const override { return L"OTHER"; }
  const OdString globalName() const override { return L"_ROWCOUNT"; }
  void execute(OdEdCommandContext*) override {}
};

QStringList g_boxes;
bool noteBox(const QString& title, const QString& text)
{
  g_boxes << title + QLatin1Char('|') + text;
  return true;
}

class AssocpatternModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    odrxSetModuleSearchPath({OdString(QStringLiteral(NORU_TEST_MODULE_DIR).toStdWString())});
    odedRegCmds()->addReactor(&m_recorder);
    g_boxes.clear();
    CVyMessageBox::SetUnattended(&noteBox);
  }
  void TearDown() override
  {
    CVyMessageBox::SetUnattended(nullptr);
    odedRegCmds()->removeReactor(&m_recorder);
    odrxSetModuleSearchPath({});
    odUninitialize();
  }
  QStringList present() const
  {
    QStringList out;
    for (const QString& name : kCommands)
      if (!odedRegCmds()->lookupCmd(OdString(name.toStdWString())).isNull())
        out << name;
    return out;
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
  OdStaticRxObject<noru::test::CommandRecorder> m_recorder;
};

TEST_F(AssocpatternModuleTest, LoadingPublishesTheServiceAndRegistersTheSixteenCommandsUnloadingTakesThemBack)
{
  ASSERT_EQ(CAssocpatternUtils::Get(), nullptr);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Assocpattern", false).isNull());
  ASSERT_NE(CAssocpatternUtils::Get(), nullptr);
  EXPECT_EQ(CVyAssocPatternUtils::Get(), CAssocpatternUtils::Get());
  EXPECT_EQ(m_recorder.added, kCommands);
  EXPECT_EQ(present(), kCommands);
  // Local names are the words; every command carries the grip commands' flags.
  for (const QString& name : kCommands) {
    OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(name.toStdWString()));
    ASSERT_FALSE(command.isNull());
    EXPECT_EQ(qs(command->localName()), name.mid(1));
    EXPECT_EQ(command->flags() & 0x14800002, 0x14800002) << name.toStdString();
    EXPECT_FALSE(
      odedRegCmds()->lookupCmd(OdString(name.mid(1).toStdWString()), OdEdCommandStack::kLocal).isNull());
  }
  EXPECT_TRUE(g_boxes.isEmpty()) << g_boxes.join('\n').toStdString();

  // The drag preview's factory and the LIST report on the block reference class.
  const int factories = CVyDraggingPreview::FactoryCount();
  EXPECT_GE(factories, 1);
  ASSERT_NE(CVyPrintObjectInfoPE::desc(), nullptr);
  EXPECT_FALSE(OdDbBlockReference::desc()->getX(CVyPrintObjectInfoPE::desc()).isNull());

  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Assocpattern"));
  EXPECT_EQ(CVyDraggingPreview::FactoryCount(), factories - 1);
  EXPECT_EQ(CAssocpatternUtils::Get(), nullptr);
  EXPECT_EQ(m_recorder.removed, kCommands);
  EXPECT_TRUE(present().isEmpty());
}

TEST_F(AssocpatternModuleTest, UnloadingPutsBackThePaletteAndGripExtensionsTheModuleReplaced)
{
  vyPropertyKitInit();
  {
    OdStaticRxObject<CVyPropertyPEImpl> palette;
    OdStaticRxObject<CVyGripPointsPE> grips;
    OdRxClass* references = OdDbBlockReference::desc();
    references->addX(CVyPropertyBase::desc(), &palette);
    references->addX(OdDbGripPointsPE::desc(), &grips);
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Assocpattern", false).isNull());
    EXPECT_NE(references->getX(CVyPropertyBase::desc()).get(), &palette);
    EXPECT_NE(references->getX(OdDbGripPointsPE::desc()).get(), &grips);
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Assocpattern"));
    EXPECT_EQ(references->getX(CVyPropertyBase::desc()).get(), &palette);
    EXPECT_EQ(references->getX(OdDbGripPointsPE::desc()).get(), &grips);
    references->delX(CVyPropertyBase::desc());
    references->delX(OdDbGripPointsPE::desc());
  }
  vyPropertyKitUninit();
}

TEST_F(AssocpatternModuleTest, ANameTheStackHoldsStopsTheRegistrationWithAMessageNamingTheRefusedCommand)
{
  OdStaticRxObject<Other> other;
  odedRegCmds()->addCommand(&other);
  m_recorder.added.clear();
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Assocpattern", false).isNull());
  EXPECT_EQ(m_recorder.added, kCommands.mid(0, 3));
  EXPECT_EQ(g_boxes,
            QStringList{QStringLiteral(
              "Fatal error|Non unique command names are detected.\nLast registered command is _ROWCOUNT")});
  // The service is there all the same.
  EXPECT_NE(CAssocpatternUtils::Get(), nullptr);
  EXPECT_EQ(odedRegCmds()->lookupCmd(L"_ROWCOUNT").get(), &other);

  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Assocpattern"));
  EXPECT_EQ(m_recorder.removed, kCommands.mid(0, 3));
  EXPECT_EQ(CAssocpatternUtils::Get(), nullptr);
  // The other module's command of that name stays with it.
  EXPECT_EQ(odedRegCmds()->lookupCmd(L"_ROWCOUNT").get(), &other);
  odedRegCmds()->removeCmd(&other);
}

TEST_F(AssocpatternModuleTest, ACommandWithoutAHotArrayGripEndsAtOnce)
{
  // No service: nothing to do, a normal end.
  OdStaticRxObject<CVyCommandMultiGripPatternRowCount> command;
  OdDbObjectId arrayId;
  EXPECT_EQ(CVyCommandMultiGripPatternBase::StartGripCommand(nullptr, arrayId), 5100);
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"Assocpattern", false).isNull());
  // A service but no document and so no grip set: an error.
  EXPECT_EQ(command.Execute(nullptr), -5001);
  EXPECT_TRUE(arrayId.isNull());
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(L"Assocpattern"));
}
} // namespace
