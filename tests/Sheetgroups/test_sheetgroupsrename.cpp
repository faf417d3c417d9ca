// The palette's "Rename && Renumber..." over real sheet set files and drawings: number and title
// with the rename boxes rename the drawing file (keeping its type) and the layout in it, and the
// saved sheet set follows; Cancel after Next undoes the renames on disk and points the sheet set
// back at them while the numbers saved on the way stay; a layout rename that fails takes the file
// rename back, and so does an OK whose sheet set cannot be saved; the name checks, cut lengths, a
// sheet alone under its parent, an unchanged save, a typed file name keeping the drawing's type
// and a drawing that cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "RxObjectImpl.h"
#include "Sheetgroups/Palette/CVyDlgSheetRenameAndRenumber.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"
#include "sheetgroupstestservices.h"

using namespace dst;

namespace
{
using noru::test::sheetgroups::HostServices;

// Both conversions go through std::wstring, so text passes between Qt and the SDK as wide
// characters and is not narrowed on the way.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// The list is a function-local static because the recorder below is a plain function and cannot
// reach the fixture. It therefore outlives each test, and SetUp has to empty it.
QStringList& shownMessages()
{
  static QStringList texts;
  return texts;
}
// Stands in for a message box while the suite runs. Tests compare the whole list, so an unexpected
// extra message fails them as surely as a missing one.
bool recordMessage(const QString&, const QString& text)
{
  shownMessages() << text;
  return true;
}

using Dialog = CVyDlgSheetRenameAndRenumber;

// gtest builds a new fixture for each test, so each one works in its own temporary folder. A test
// writes real drawings and a sheet set with makeSheetSet, opens the set in a palette, works the
// dialog through renameFrom, and then reads the result back with paperLayouts from the drawings,
// savedSheets from the saved set and sheetsOf from the set still open in the palette.
class SheetRenameTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    // The loader and the message hook are static state shared by the whole suite, so they are set
    // once here and taken out again in TearDownTestSuite.
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
    CVyMessageBox::SetUnattended(&recordMessage);
  }
  static void TearDownTestSuite()
  {
    // Teardown runs in the reverse order of setup: the hooks go first, then the open sheet sets
    // are closed while the sheet set library is still initialized, and the base suite comes last.
    CVyMessageBox::SetUnattended(nullptr);
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Tests put m_hub in force with a SystemServicesScope declared before the palette. Locals are
    // destroyed in reverse order, so the palette goes while the services are still in place.
    m_hub.hostServices = &m_host;
    shownMessages().clear();
    CVyScriptedAnswers::Clear();
  }
  void TearDown() override
  {
    // The write check is static and would otherwise carry over into the next test, where it would
    // still refuse a path. Closing the sheet sets here also comes before m_dir removes their
    // files, since the fixture's members are destroyed after TearDown.
    Dialog::setWriteCheck({});
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  // Native separators give one spelling for each path, which the write check in the name checks
  // test needs because it compares paths as strings.
  QString path(const QString& name) const
  {
    return QDir::toNativeSeparators(QDir(m_dir.path()).filePath(name));
  }

  // A DXF drawing with one paper layout of the name; its handle kept in m_handles.
  QString makeDrawing(const QString& name, const QString& layout)
  {
    OdDbDatabasePtr db = newDrawing();
    // Works whether or not the new drawing already has a Layout1: it is renamed if present,
    // otherwise the layout is created. Dropping Layout2 as well leaves one paper layout, so
    // paperLayouts can be compared with a list of one name.
    if (db->findLayoutNamed(L"Layout1").isNull())
      host().layoutManager()->createLayout(od(layout), db);
    else
      host().layoutManager()->renameLayout(L"Layout1", od(layout), db);
    if (!db->findLayoutNamed(L"Layout2").isNull())
      host().layoutManager()->deleteLayout(L"Layout2", db);
    // Read once the layout has its final name and stored under the bare file name, for example
    // "A.dxf", which is the key makeSheetSet uses for the sheet's layout reference.
    m_handles[name] = qs(db->findLayoutNamed(od(layout)).getHandle().ascii());
    QFile out(path(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // The file is opened without text mode, so the DXF bytes reach the disk unchanged. It closes
    // when the function returns, so the caller gets the path of a complete file.
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path(name);
  }

  // Set { Plans { A-01 Plan (A.dxf), A-02 Section (B.dxf) }, S-01 Site (C.dxf) }.
  QString makeSheetSet()
  {
    // The drawings have to come first, because makeDrawing fills the handles that the sheets below
    // are given.
    const QString a = makeDrawing("A.dxf", "Plan"), b = makeDrawing("B.dxf", "Section"),
                  c = makeDrawing("C.dxf", "Site");
    const QString file = path("Set.dst");
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->createDatabase(od(file));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Set");
    // The two sheets under Plans give the dialog's Back and Next something to move between, while
    // Site has no neighbour beside the subset. Plans is created before Site is added, and the
    // expected lists rely on that order.
    OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, plans, CVyString(a), CVyString(QStringLiteral("Plan")), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("A-01")), CVyString(m_handles["A.dxf"]));
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, plans, CVyString(b), CVyString(QStringLiteral("Section")), CVyString(QStringLiteral("Section")),
      CVyString(QStringLiteral("A-02")), CVyString(m_handles["B.dxf"]));
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, set, CVyString(c), CVyString(QStringLiteral("Site")), CVyString(QStringLiteral("Site")),
      CVyString(QStringLiteral("S-01")), CVyString(m_handles["C.dxf"]));
    db->save();
    return file;
  }

  static QStringList paperLayouts(const QString& drawing)
  {
    QStringList names;
    OdDbDatabasePtr db = host().readFile(od(drawing), false, false, Oda::kShareDenyNo);
    // An unreadable drawing gives a one-entry list, so the comparison fails with a telling text
    // instead of the code below using a null database.
    if (db.isNull())
      return {QStringLiteral("unreadable")};
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
      if (!layout->modelType())
        names << qs(layout->getLayoutName());
    }
    return names;
  }

  // Each sheet as "number title=file:layout", of the saved file or of the open sheet set.
  static QStringList sheetsOf(OdSmDatabase* db)
  {
    QStringList out;
    // A std::function is needed because the walk calls itself for nested subsets. Components are
    // visited in enumerator order, and a subset's sheets are listed where the subset stands, so
    // the two under Plans come before Site.
    std::function<void(OdSmSubset*)> walk = [&](OdSmSubset* subset) {
      auto it = subset->getSheetEnumerator();
      while (OdSmComponentPtr c = it.next()) {
        if (auto* sheet = dynamic_cast<OdSmSheet*>(c.get())) {
          OdSmDbLayoutReferencePtr layout = sheet->getLayout();
          // Only the bare file name is kept, since the temporary folder differs from run to run. A
          // sheet A-01 titled Plan gives "A-01 Plan=A.dxf:Plan".
          out << qs(sheet->getNumber()) + " " + qs(sheet->getTitle()) + "=" +
                   QFileInfo(qs(layout->getFileName())).fileName() + ":" + qs(layout->getName());
        }
        if (auto* inner = dynamic_cast<OdSmSubset*>(c.get()))
          walk(inner);
      }
    };
    walk(db->getSheetSet().get());
    return out;
  }
  static QStringList savedSheets(const QString& dst)
  {
    // Opens the file through a newly created manager instead of the one the helper shares, so it
    // shows what was saved. After a Cancel this still gives A-01 while the palette's open set
    // already has A-101.
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(dst));
    return sheetsOf(db.get());
  }

  CVyUISheetGroupTreeItem* item(CVySheetGroupPalettePanel& palette, const QString& text)
  {
    // Searches depth first by the displayed text, such as "A-01 - Plan", and skips items without a
    // node. The text follows number and title, so a renamed sheet must be looked up under its new
    // text; the result is null if nothing matches.
    std::function<CVyUISheetGroupTreeItem*(CVyUISheetGroupTreeItem*)> find =
      [&](CVyUISheetGroupTreeItem* at) {
        if (at->node() && at->data() == text)
          return at;
        for (int i = 0; i < at->childrenCount(); ++i)
          if (CVyUISheetGroupTreeItem* found = find(at->childAt(i)))
            return found;
        // The lambda's return type is deduced, and a bare nullptr would not agree with the pointer
        // type of the other returns.
        return static_cast<CVyUISheetGroupTreeItem*>(nullptr);
      };
    return find(palette.currentSheetListModel()->getRootNode());
  }

  // Opens the dialog on the sheet from the palette, as its menu row does, and works it.
  void renameFrom(CVySheetGroupPalettePanel& palette, const QString& sheet, std::function<int(Dialog*)> work)
  {
    CVyScriptedAnswer answer;
    answer.apply = [work](QDialog* dialog) {
      auto* d = qobject_cast<Dialog*>(dialog);
      EXPECT_NE(d, nullptr);
      return d ? work(d) : 0;
    };
    // The answer is queued under the dialog's class name before the menu command runs, because the
    // command opens the dialog and the queued work is done on it there.
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgSheetRenameAndRenumber"), answer);
    CVyUISheetGroupTreeItem* at = item(palette, sheet);
    // A failed ASSERT leaves only this helper, not the calling test. The queued answer then stays
    // behind until TearDown clears it.
    ASSERT_NE(at, nullptr) << sheet.toStdString();
    palette.setSelectedSheetListItems({at}, at);
    palette.rmbRenameAndRenumber();
    palette.releaseSLMenu();
    // An answer left over would mean that the dialog never opened, and that none of the checks
    // inside the work had run.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  }

  // Each title box is ticked before its prefix box, since the prefix box is only enabled together
  // with the title box.
  static void checkAll(Dialog* d)
  {
    d->layoutTitleBox()->setChecked(true);
    d->layoutPrefixBox()->setChecked(true);
    d->fileTitleBox()->setChecked(true);
    d->filePrefixBox()->setChecked(true);
  }

  QTemporaryDir m_dir;
  std::map<QString, QString> m_handles;
  // m_hub holds a pointer to m_host. Members are destroyed in reverse order, so declaring the host
  // first keeps it alive for as long as the hub.
  OdStaticRxObject<HostServices> m_host;
  noru::test::FakeSystemServices m_hub;
};

TEST_F(SheetRenameTest, NumberAndTitleWithPrefixesRenameTheFileAndTheLayoutAndTheSavedSetFollows)
{
  const QString set = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);

  renameFrom(palette, "A-01 - Plan", [this](Dialog* d) {
    EXPECT_EQ(d->windowTitle(), "Drawing Sheet - Rename and Renumber");
    EXPECT_EQ(d->GetHelpId(), 134383);
    EXPECT_EQ(d->sheets().size(), 2u) << "the sheets under Plans";
    EXPECT_EQ(d->currentIndex(), 0);
    EXPECT_FALSE(d->backButton()->isEnabled());
    EXPECT_TRUE(d->nextButton()->isEnabled());
    // Unchecked boxes: the names as they are, read from the drawing and the sheet set.
    EXPECT_EQ(d->numberField()->text(), "A-01");
    EXPECT_EQ(Dialog::fullValue(d->sheetNameField()), "Plan");
    EXPECT_EQ(Dialog::fullValue(d->fileNameField()), "A.dxf");
    EXPECT_EQ(Dialog::fullValue(d->folderField()), QDir::toNativeSeparators(m_dir.path()));
    EXPECT_FALSE(d->folderField()->isEnabled());
    EXPECT_FALSE(d->layoutPrefixBox()->isEnabled()) << "only with the title box";
    checkAll(d);
    // While the title boxes are ticked, both names are built from number and title, so they cannot
    // be typed. "A-101" and "Plan" joined by a space give "A-101 Plan", and the file name adds the
    // drawing's .dxf.
    EXPECT_FALSE(d->sheetNameField()->isEnabled());
    EXPECT_FALSE(d->fileNameField()->isEnabled());
    d->numberField()->setText("A-101");
    d->titleField()->setText("Plan");
    EXPECT_EQ(Dialog::fullValue(d->sheetNameField()), "A-101 Plan");
    EXPECT_EQ(Dialog::fullValue(d->fileNameField()), "A-101 Plan.dxf") << "the drawing keeps its type";
    d->clickedOk();
    return d->result();
  });
  EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
  const QString renamed = path("A-101 Plan.dxf");
  EXPECT_FALSE(QFile::exists(path("A.dxf")));
  ASSERT_TRUE(QFile::exists(renamed));
  EXPECT_EQ(paperLayouts(renamed), QStringList{"A-101 Plan"});
  EXPECT_EQ(paperLayouts(path("B.dxf")), QStringList{"Section"});
  // Number, title, file and layout must all have changed for the one sheet, with the other two
  // entries as they were.
  EXPECT_EQ(savedSheets(set), (QStringList{"A-101 Plan=A-101 Plan.dxf:A-101 Plan",
                                           "A-02 Section=B.dxf:Section", "S-01 Site=C.dxf:Site"}));
  EXPECT_NE(item(palette, "A-101 - Plan"), nullptr);

  // The same sheet again with its own name is not refused and changes nothing.
  const QDateTime written = QFileInfo(renamed).lastModified();
  renameFrom(palette, "A-101 - Plan", [](Dialog* d) {
    d->clickedOk();
    EXPECT_FALSE(d->hasStagedRenames());
    return d->result();
  });
  EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
  // An equal time stamp shows that the OK without edits did not write the drawing again.
  EXPECT_EQ(QFileInfo(renamed).lastModified(), written);
}

TEST_F(SheetRenameTest, CancelAfterNextUndoesTheStagedRenamesAndKeepsTheSheetSetOnTheFiles)
{
  const QString set = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  const QString renamed = path("A-101 Plan.dxf");

  renameFrom(palette, "A-01 - Plan", [&](Dialog* d) {
    checkAll(d);
    d->numberField()->setText("A-101");
    // Leaving a sheet saves it, so the renames are on disk while the dialog is still open. This is
    // what Cancel has to undo later.
    d->nextButton()->click();
    // Saved when left: on disk at once, and the sheet set points at the new file.
    EXPECT_EQ(d->currentIndex(), 1);
    EXPECT_TRUE(d->backButton()->isEnabled());
    EXPECT_FALSE(d->nextButton()->isEnabled());
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_FALSE(QFile::exists(path("A.dxf")));
    EXPECT_EQ(paperLayouts(renamed), QStringList{"A-101 Plan"});
    EXPECT_TRUE(d->hasStagedRenames());
    // The second sheet cannot take the first one's name: the dialog stays on it.
    d->numberField()->setText("A-101");
    d->titleField()->setText("Plan");
    d->clickedOk();
    EXPECT_EQ(d->currentIndex(), 1);
    EXPECT_TRUE(QFile::exists(path("B.dxf")));
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    return d->result();
  });
  // One message only: the refused OK reports the number and title already taken by the first
  // sheet, and the undo itself reports nothing.
  EXPECT_EQ(shownMessages(), QStringList{"The name \"A-101 - Plan\" is already in use."});
  EXPECT_TRUE(QFile::exists(path("A.dxf")));
  EXPECT_FALSE(QFile::exists(renamed));
  EXPECT_EQ(paperLayouts(path("A.dxf")), QStringList{"Plan"});
  EXPECT_EQ(paperLayouts(path("B.dxf")), QStringList{"Section"});
  // The open sheet set names the files and layouts on disk; the number saved on the way stays
  // in it, and nothing was written to the sheet set file.
  EXPECT_EQ(sheetsOf(palette.getCurrentSmDb().get()),
            (QStringList{"A-101 Plan=A.dxf:Plan", "A-02 Section=B.dxf:Section", "S-01 Site=C.dxf:Site"}));
  EXPECT_EQ(savedSheets(set),
            (QStringList{"A-01 Plan=A.dxf:Plan", "A-02 Section=B.dxf:Section", "S-01 Site=C.dxf:Site"}));
}

TEST_F(SheetRenameTest, ALayoutRenameThatFailsTakesTheFileRenameBack)
{
  const QString set = makeSheetSet();
  // The drawing cannot be read: its layout cannot be renamed.
  {
    // The drawing is spoiled only after the sheet set was made from it, so the set still holds a
    // proper reference. The inner block closes the file before the palette opens the set.
    QFile broken(path("B.dxf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a drawing\n");
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  renameFrom(palette, "A-02 - Section", [&](Dialog* d) {
    EXPECT_FALSE(d->sheetNameField()->isEnabled()) << "no layout name could be read";
    checkAll(d);
    d->numberField()->setText("A-102");
    // The file can be renamed but its layout cannot, so B.dxf must be back under its old name when
    // this returns. The dialog stays open after the failure, which is why reject is called below.
    d->clickedOk();
    EXPECT_TRUE(QFile::exists(path("B.dxf")));
    EXPECT_FALSE(QFile::exists(path("A-102 Section.dxf")));
    EXPECT_FALSE(d->hasStagedRenames());
    d->reject();
    return d->result();
  });
  EXPECT_EQ(shownMessages(), QStringList{"Cannot rename sheet as file cannot be open for write."});
  // The sheet keeps number A-02 as well: a sheet whose rename failed stores nothing, unlike one
  // that was saved before a Cancel.
  EXPECT_EQ(sheetsOf(palette.getCurrentSmDb().get()),
            (QStringList{"A-01 Plan=A.dxf:Plan", "A-02 Section=B.dxf:Section", "S-01 Site=C.dxf:Site"}));
}

TEST_F(SheetRenameTest, NameChecksCutLengthsALoneSheetAndADrawingThatCannotBeWritten)
{
  const QString set = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  const QString forbidden = "The name following characters are not supported:\n\\ < > / ? \" : ; * | , = `";
  const QString empty = "The name must be at least one character long.";

  renameFrom(palette, "S-01 - Site", [&](Dialog* d) {
    EXPECT_FALSE(d->backButton()->isEnabled()) << "alone under the sheet set";
    EXPECT_FALSE(d->nextButton()->isEnabled());
    // Each row breaks one rule in one field. Blanks alone count as an empty name, and the messages
    // are cleared for each row so that exactly one is expected.
    const struct
    {
      QString number, title, sheetName, message;
    } cases[] = {
      {"S-01", "", "Site", empty},          {"S-01", "  ", "Site", empty},
      {"S-01", "Site", " ", empty},         {"S/01", "Site", "Site", forbidden},
      {"S-01", "Si:te", "Site", forbidden}, {"S-01", "Site", "Si*te", forbidden},
    };
    for (const auto& c : cases) {
      shownMessages().clear();
      d->numberField()->setText(c.number);
      d->titleField()->setText(c.title);
      d->sheetNameField()->setText(c.sheetName);
      d->clickedOk();
      EXPECT_EQ(shownMessages(), QStringList{c.message})
        << (c.number + "|" + c.title + "|" + c.sheetName).toStdString();
      // A result of 0 shows that the refused OK did not accept the dialog, so the next row can go
      // on with the same one.
      EXPECT_EQ(d->result(), 0);
    }
    shownMessages().clear();
    // Each text is one character over its limit: 33 is cut to 32 for the number, 65 to 64 for the
    // title and the layout name.
    d->numberField()->setText(QString(33, 'N'));
    EXPECT_EQ(d->numberField()->text(), QString(32, 'N'));
    d->titleField()->setText(QString(65, 'T'));
    EXPECT_EQ(d->titleField()->text(), QString(64, 'T'));
    d->sheetNameField()->setText(QString(65, 'L'));
    EXPECT_EQ(Dialog::fullValue(d->sheetNameField()), QString(64, 'L'));
    d->layoutTitleBox()->setChecked(true);
    d->layoutPrefixBox()->setChecked(true);
    // The combined name is held to 64 characters too. The 32 of the number and one space leave 31,
    // so the title is cut from 64 to 31.
    EXPECT_EQ(Dialog::fullValue(d->sheetNameField()), QString(64, 'N').left(32) + " " + QString(31, 'T'));
    d->numberField()->setText(QString());
    d->titleField()->setText("Site plan");
    EXPECT_EQ(Dialog::fullValue(d->sheetNameField()), "Site plan") << "no number: the title alone";
    d->fileTitleBox()->setChecked(true);
    d->filePrefixBox()->setChecked(true);
    EXPECT_EQ(Dialog::fullValue(d->fileNameField()), "Site plan.dxf");
    // A typed file name keeps the drawing's own type.
    d->numberField()->setText("S-01");
    d->titleField()->setText("Site");
    // Unticking the title boxes brings back the names the drawing has, "Site" and "C.dxf", and not
    // the text typed into the field before.
    d->layoutTitleBox()->setChecked(false);
    d->fileTitleBox()->setChecked(false);
    EXPECT_EQ(Dialog::fullValue(d->sheetNameField()), "Site");
    EXPECT_EQ(Dialog::fullValue(d->fileNameField()), "C.dxf");
    // The typed .dwg is replaced by the drawing's own type, so the file becomes "Site plan.dxf".
    // The layout name is unchanged, and only the file is renamed.
    d->fileNameField()->setText("Site plan.dwg");
    d->clickedOk();
    return d->result();
  });
  EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
  EXPECT_FALSE(QFile::exists(path("C.dxf")));
  EXPECT_EQ(paperLayouts(path("Site plan.dxf")), QStringList{"Site"});

  // A drawing that cannot be written and is not open here: no file or layout rename, while the
  // number and title are saved.
  const QString b = path("B.dxf");
  // The path is captured by value because the check stays installed after this statement, until
  // TearDown removes it. It refuses B.dxf alone.
  Dialog::setWriteCheck([b](const QString& file) { return QDir::toNativeSeparators(file) != b; });
  renameFrom(palette, "A-02 - Section", [&](Dialog* d) {
    EXPECT_FALSE(d->fileTitleBox()->isEnabled());
    EXPECT_FALSE(d->filePrefixBox()->isEnabled());
    EXPECT_FALSE(d->fileNameField()->isEnabled());
    EXPECT_FALSE(d->layoutTitleBox()->isEnabled());
    EXPECT_FALSE(d->layoutPrefixBox()->isEnabled());
    EXPECT_FALSE(d->sheetNameField()->isEnabled());
    d->titleField()->setText("Elevation");
    d->clickedOk();
    return d->result();
  });
  EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
  EXPECT_TRUE(QFile::exists(b));
  EXPECT_EQ(paperLayouts(b), QStringList{"Section"});
  // Site already shows its new file from the first half of the test, while A-02 has a new title
  // over its old file and layout.
  EXPECT_EQ(savedSheets(set), (QStringList{"A-01 Plan=A.dxf:Plan", "A-02 Elevation=B.dxf:Section",
                                           "S-01 Site=Site plan.dxf:Site"}));
}

TEST_F(SheetRenameTest, AnOkThatCannotBeSavedTakesTheRenamesBack)
{
  const QString set = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  // Another instance holds the sheet set: nothing may be saved over its work.
  {
    // The lock file lies beside Set.dst and names another user and machine. It is written after
    // the palette has opened the set, so opening succeeds and it is the save that fails.
    QFile lock(path("Set.dbl"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(
      "[UserInfo]\n\nUserName = someone\n\nMachine = elsewhere\n\nDate Time = 30 Dec 2026 10:00:00\n");
  }
  renameFrom(palette, "A-01 - Plan", [](Dialog* d) {
    checkAll(d);
    d->numberField()->setText("A-101");
    d->clickedOk();
    return d->result();
  });
  EXPECT_EQ(shownMessages(), QStringList{"The drawing sheet set \"Set.dst\" could not be saved."});
  EXPECT_TRUE(QFile::exists(path("A.dxf")));
  EXPECT_FALSE(QFile::exists(path("A-101 Plan.dxf")));
  EXPECT_EQ(paperLayouts(path("A.dxf")), QStringList{"Plan"});
  // File and layout are back to the old names, but the open sheet set keeps the number A-101, just
  // as it does after a Cancel.
  EXPECT_EQ(sheetsOf(palette.getCurrentSmDb().get()),
            (QStringList{"A-101 Plan=A.dxf:Plan", "A-02 Section=B.dxf:Section", "S-01 Site=C.dxf:Site"}));
}
TEST_F(SheetRenameTest, ASheetWhoseLayoutIsMissingGetsTheNewNameAndTheMissingState)
{
  const QString set = makeSheetSet();
  // The second sheet names a layout its drawing does not have.
  {
    // The set is changed and saved before the palette opens it, so the palette loads a sheet whose
    // layout is already missing.
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
    auto it = db->getSheetSet()->getSheetEnumerator();
    // Plans is the first component because makeSheetSet creates it before adding Site. Below, the
    // first next() passes over A-01 to reach A-02.
    auto* plans = dynamic_cast<OdSmSubset*>(it.next().get());
    ASSERT_NE(plans, nullptr);
    auto sheets = plans->getSheetEnumerator();
    sheets.next();
    auto* second = dynamic_cast<OdSmSheet*>(sheets.next().get());
    ASSERT_NE(second, nullptr);
    // Name and handle are both changed, so neither one leads to the Section layout that is really
    // in the drawing.
    second->getLayout()->setName(L"Elevation");
    second->getLayout()->setAcDbHandle(L"FFFF");
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  CVyUISheetGroupTreeItem* missing = item(palette, "A-02 - Section");
  ASSERT_NE(missing, nullptr);
  // Kept so that the state after the Cancel can be compared with the one the sheet started with,
  // whatever that was.
  const SheetState before = missing->getSheetState();
  renameFrom(palette, "A-02 - Section", [&](Dialog* d) {
    EXPECT_FALSE(d->sheetNameField()->isEnabled());
    // Only the layout title box is ticked, so the new name is the title alone, without the number,
    // and the file keeps its name.
    d->layoutTitleBox()->setChecked(true);
    d->titleField()->setText("Elevation east");
    // Back saves the sheet it leaves, just as Next does. With no layout to rename in the drawing,
    // only the sheet's reference takes the new name, and the sheet is marked missing without a
    // message.
    d->backButton()->click();
    EXPECT_EQ(d->currentIndex(), 0);
    EXPECT_EQ(missing->getSheetState(), kStateMissing);
    auto* sheet = dynamic_cast<OdSmSheet*>(missing->node());
    EXPECT_EQ(qs(sheet->getLayout()->getName()), "Elevation east");
    d->reject();
    EXPECT_EQ(qs(sheet->getLayout()->getName()), "Elevation") << "Cancel points the sheet back";
    EXPECT_EQ(missing->getSheetState(), before);
    return d->result();
  });
  EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
  // The drawing's real layout is untouched, both by the new name and by its undo.
  EXPECT_EQ(paperLayouts(path("B.dxf")), QStringList{"Section"});
}
} // namespace
