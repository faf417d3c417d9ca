// The palette's property operations over a real sheet set file: the sheet set properties run
// under the write lock and are saved after OK (nothing after Cancel); a changed list of sheet
// properties reaches every sheet, which keeps its own values of those it had and loses its other
// ones; the subset properties are saved the same way.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "RxObjectImpl.h"
#include "Sheetgroups/Dialogs/CVyDlgEditCustomProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSubGroupProperty.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyhostappservices.h"
#include "cvyscriptedanswers.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "sheetgroupstestservices.h"

using namespace dst;

namespace
{
// Host services whose application variables are plain members with their defaults.
using noru::test::sheetgroups::HostServices;

// Both converters go through std::wstring, so names that are not plain ASCII survive the trip
// between Qt and the SDK.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// In these tests a flags value of 1 marks a property of the sheet set itself and 2 marks a sheet
// property. The value object is tied to the owner's bag before it is filled and stored.
void setProperty(OdSmComponent* owner, const wchar_t* name, const OdVariant& value, int flags)
{
  OdSmCustomPropertyValuePtr v = OdSmCustomPropertyValue::createObject();
  v->initNew(owner->getCustomPropertyBag().get());
  v->setValue(value);
  v->setFlags(flags);
  owner->getCustomPropertyBag()->setProperty(name, v);
}

// "name=value" of each property of the component.
QStringList propertiesOf(OdSmComponent* component)
{
  // The list keeps the bag's own order, and callers compare it whole, so a changed order fails a
  // test just as a changed value does.
  QStringList out;
  for (const auto& entry : component->getCustomPropertyBag()->properties()) {
    const OdVariant& value = entry.value->getValue();
    // A value the helper does not accept as a custom property is shown as "#": the integer stored
    // under "Count" becomes "Count=#".
    out << qs(entry.name) + "=" +
             (CSheetgroupsHelper::isValidCustomProperty(value)
                ? CSheetgroupsHelper::getCustomProperty(value).toQString()
                : QStringLiteral("#"));
  }
  return out;
}

class PalettePropertiesTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // Databases still held by the shared manager must be closed before the library is
    // uninitialized.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // This only fills the hub; it takes effect when a test creates its SystemServicesScope.
    m_hub.hostServices = &m_host;
    CVyScriptedAnswers::Clear();
  }
  void TearDown() override
  {
    // A leftover answer means that a dialog the test expected never opened. EXPECT rather than
    // ASSERT lets the cleanup below run even then.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }

  // Plans: sheet set property "Client"; sheet property "Checked by"; Level 1 { A-01 (its own
  // "Checked by" and "Old note", and a number), Inner { A-02 } }.
  QString makeSheetSet()
  {
    // googletest builds a new fixture for each test, so the temporary folder is new too and the
    // fixed file name cannot clash.
    const QString path = m_dir.filePath(QStringLiteral("Plans.dst"));
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(path));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Plans");
    setProperty(set.get(), L"Client", OdVariant(OdString(L"ACME")), 1);
    setProperty(set.get(), L"Checked by", OdVariant(OdString(L"nobody")), 2);
    OdSmSubsetPtr level = set->createSubset(L"Level 1", L"");
    OdSmSheetPtr first = OdSmSheet::createObject();
    level->insertComponent(first);
    first->setName(L"A-01");
    // "Old note" is not in the sheet set's list, so it should disappear from the sheet, while
    // "Checked by" is listed there as "nobody" and tests that the sheet's own "JS" wins.
    setProperty(first.get(), L"Old note", OdVariant(OdString(L"old")), 2);
    setProperty(first.get(), L"Checked by", OdVariant(OdString(L"JS")), 2);
    setProperty(first.get(), L"Count", OdVariant(OdInt32(4)), 2);
    OdSmSubsetPtr inner = level->createSubset(L"Inner", L"");
    OdSmSheetPtr second = OdSmSheet::createObject();
    inner->insertComponent(second);
    second->setName(L"A-02");
    db->save();
    return path;
  }

  // The file as a reader of its own finds it.
  OdSmDatabasePtr reread(const QString& path)
  {
    // A manager separate from the palette's shows what reached the disk, not what is in the
    // palette's memory. The member keeps it alive while the test uses the returned database.
    m_reader = OdSmSheetSetMgr::createObject();
    return m_reader->openDatabase(od(path));
  }

  OdStaticRxObject<HostServices> m_host;
  noru::test::FakeSystemServices m_hub;
  OdSmSheetSetMgrPtr m_reader;
  QTemporaryDir m_dir;
};

// Depth-first search below the subset, which is not itself compared. The first match wins, a
// parent before its children, and the result is null if nothing has the name.
OdSmComponentPtr componentNamed(OdSmSubset* subset, const QString& name)
{
  OdSmEnum<OdSmComponent> items = subset->getSheetEnumerator();
  for (OdSmComponentPtr c = items.next(); !c.isNull(); c = items.next()) {
    if (qs(c->getName()) == name)
      return c;
    if (auto* child = dynamic_cast<OdSmSubset*>(c.get()))
      if (OdSmComponentPtr found = componentNamed(child, name); !found.isNull())
        return found;
  }
  return OdSmComponentPtr();
}

TEST_F(PalettePropertiesTest, SheetSetPropertiesAreSavedAndNewSheetPropertiesReachEverySheet)
{
  const QString path = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);

  // Cancelled: nothing saved.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgSheetGroupProperty"), 0);
  // The whole content is compared, so any rewrite that alters a byte is noticed. The lambda closes
  // the file before the palette works on it.
  const QByteArray before = [&] {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  palette.rmbSheetSetProperty();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), before);
  // Closed here so that no handle of the test is open when the next run saves the file.
  saved.close();

  // A sheet property added through "Custom Properties" and the description changed, then OK.
  CVyScriptedAnswer add;
  add.apply = [](QDialog* dialog) {
    auto* adding = static_cast<CVyDlgAddCustomProperty*>(dialog);
    adding->nameField()->setText(QStringLiteral("Sheet note"));
    // The value field is left alone, so the dialog's own "Value" is what the lists below expect
    // for "Sheet note".
    adding->sheetOwner()->setChecked(true);
    adding->OnOk();
    return dialog->result();
  };
  CVyScriptedAnswer edit;
  // The answers nest as the dialogs do: each one queues the answer for the next dialog just before
  // the click that opens it. The captured answers are locals of the test and outlive the palette
  // call.
  edit.apply = [&add](QDialog* dialog) {
    auto* editor = static_cast<CVyDlgEditCustomProperty*>(dialog);
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgAddCustomProperty"), add);
    editor->OnAddBtnClick();
    editor->OnOk();
    return dialog->result();
  };
  CVyScriptedAnswer properties;
  bool locked = false;
  properties.apply = [&](QDialog* dialog) {
    // The lock file has to be looked for while the dialog is open, because it is gone again once
    // the palette call returns.
    locked = QFile::exists(m_dir.filePath(QStringLiteral("Plans.dbl")));
    auto* sheetSet = static_cast<CVyDlgSheetGroupProperty*>(dialog);
    EXPECT_EQ(sheetSet->parentWidget(), nullptr) << "no main window here";
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgEditCustomProperty"), edit);
    sheetSet->OnEditCustomPropertyBtnClick();
    sheetSet->sheetSetTable()->item(2, 1)->setText(QStringLiteral("All levels"));
    sheetSet->OnOk();
    return dialog->result();
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgSheetGroupProperty"), properties);
  palette.rmbSheetSetProperty();
  EXPECT_TRUE(locked) << "the dialog runs under the write lock";
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Plans.dbl"))));

  OdSmDatabasePtr db = reread(path);
  OdSmSheetSetPtr set = db->getSheetSet();
  EXPECT_EQ(qs(set->getDesc()), QStringLiteral("All levels"));
  EXPECT_EQ(propertiesOf(set.get()), (QStringList{"Client=ACME", "Checked by=nobody", "Sheet note=Value"}));
  // Each sheet: the sheet properties in the list's order, its own values kept, its other valid
  // ones gone, one that is not text kept.
  EXPECT_EQ(propertiesOf(componentNamed(set.get(), "A-01").get()),
            (QStringList{"Count=#", "Checked by=JS", "Sheet note=Value"}));
  // A-02 had no properties, so it takes the set's values, "nobody" included. "Client" does not
  // reach it, being a property of the set only.
  EXPECT_EQ(propertiesOf(componentNamed(set.get(), "A-02").get()),
            (QStringList{"Checked by=nobody", "Sheet note=Value"}));
}

TEST_F(PalettePropertiesTest, SubsetPropertiesAreSavedAfterOk)
{
  const QString path = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);
  // The subset has to come from the palette's own open database, since that is the one the palette
  // changes and saves.
  OdSmSheetSetPtr set = palette.getCurrentSmDb()->getSheetSet();
  auto* level = dynamic_cast<OdSmSubset*>(componentNamed(set.get(), "Level 1").get());
  ASSERT_NE(level, nullptr);

  CVyScriptedAnswer rename;
  rename.apply = [](QDialog* dialog) {
    auto* subset = static_cast<CVyDlgSubGroupProperty*>(dialog);
    subset->table()->item(0, 1)->setText(QStringLiteral("Ground floor"));
    subset->OnOk();
    return dialog->result();
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgSubGroupProperty"), rename);
  palette.rmbSubsetProperty(level, set.get());
  // Looking for both names proves a rename: the new one is found in the file and the old one is
  // gone.
  OdSmDatabasePtr db = reread(path);
  EXPECT_FALSE(componentNamed(db->getSheetSet().get(), "Ground floor").isNull());
  EXPECT_TRUE(componentNamed(db->getSheetSet().get(), "Level 1").isNull());
}
} // namespace
