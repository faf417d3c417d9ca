// The palette's pack-and-go record over a real sheet set file: the tree of the sheet list's
// selection (containers for the selected items' ancestors, first sheets of drawings and further
// layouts, empty containers pruned), the template and block files, the refusal while a member
// drawing has unsaved changes, the active drawing's chain, and the sheet set's write lock held
// exactly as long as the record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvymessagebox.h"
#include "cvypackandgossminfo.h"
#include "cvyscriptedanswers.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"

using namespace dst;

namespace
{
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// An open drawing as far as the check for unsaved drawings reads it: its file and DBMOD.
class Drawing : public CVyDatabase
{
public:
  bool SaveFile(const CVyFileData*, bool) override { return false; }
  bool LockFile(bool) override { return false; }
  CVyUnitsFormatter* GetUnitsFormatter() override { return nullptr; }
  // The check reads the name through this pointer, so what Documents::add sets on the file is what
  // it compares and prints.
  CVyFileData* GetFileData() override { return file.get(); }
  // Const, yet it changes the data: the const covers the pointer member, not the object it points
  // to.
  void SetFileData(const CVyFileData& data) const override { file->Assign(data); }
  OdGsModel* GetVyGsModel() override { return nullptr; }
  const OdGsModel* GetVyGsModel() const override { return nullptr; }
  void StartUndoRecord(const CVyString&) override {}
  CVyDatabaseHistory* GetDatabaseHistory() override { return nullptr; }
  OdDbObjectId GetActiveBlockId() override { return OdDbObjectId(); }
  bool IsModelLayoutActive() override { return true; }
  OdDbObjectId GetActiveViewportId() override { return OdDbObjectId(); }

  // Made together with the drawing, so GetFileData gives an object even for a drawing that was
  // never saved. Such a drawing is told apart by the file name that nobody set.
  CVyFileDataPtr file = CVyFileData::Create();
};

// A document that answers for its drawing and for nothing else. The null answers are enough as
// long as the tested code asks an open document just for its database.
class Document : public CVyDocument
{
public:
  CVyDatabase* GetVyDatabase() override { return db; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}

  // Not owned. Documents::add sets it and Documents::drawings keeps the drawing alive, so a
  // document must not be used once that list has been cleared.
  Drawing* db = nullptr;
};

// Walks a copy of the document list taken when the iterator was made, so documents opened later do
// not appear in a walk already begun.
class Iterator : public CVyDocumentIterator
{
public:
  std::vector<CVyDocument*> documents;
  size_t at = 0;
  bool Done() const override { return at >= documents.size(); }
  void Step() override { ++at; }
  // Does no range check: ask Done() first, because with at equal to the size this reads past the
  // end of the vector.
  CVyDocument* Document() override { return documents[at]; }
  bool Seek(CVyDocument*) override { return false; }
  void Start() override { at = 0; }
};

// Owns the open documents and, in a second list, their drawings. The two lists grow together in
// add and have to be cleared together. The active document is a separate choice: adding a document
// does not make it active.
class Documents : public CVyDocumentManager
{
public:
  // Held by pointer so that a document keeps its address while the vector grows; active, add's
  // result and the iterators all keep such plain addresses.
  std::vector<std::unique_ptr<OdStaticRxObject<Document>>> open;
  std::vector<OdSmartPtr<Drawing>> drawings;
  // Points into open and is not owned. Set it to null or to another document before that list is
  // cleared.
  CVyDocument* active = nullptr;

  // An open document of the file; new: never saved.
  Document* add(const QString& file, short dbmod, bool isNew = false)
  {
    OdSmartPtr<Drawing> db = OdRxObjectImpl<Drawing>::createObject();
    // For a new drawing the file argument is ignored: name and type stay unset, which is how the
    // refusal test can pass the path of A.dxf and still get a drawing that matches no member file.
    if (!isNew) {
      db->file->SetFileName(CVyString(file));
      db->file->SetFileType(CVyFileData::kDXF);
    }
    // Zero means no unsaved changes. The tests use 1 and 4 for a modified drawing and expect the
    // same refusal for both.
    db->setDBMOD(dbmod);
    // OdStaticRxObject does not delete itself when references to it go, so the unique_ptr alone
    // decides how long the document lives.
    auto document = std::make_unique<OdStaticRxObject<Document>>();
    document->db = db.get();
    // Without this entry the drawing would go at the end of the function with the local smart
    // pointer, and document->db would be left pointing to nothing.
    drawings.push_back(db);
    open.push_back(std::move(document));
    return open.back().get();
  }
  CVyDocument* NewDocument(const CVyString&) override { return nullptr; }
  CVyDocument* OpenDocument(const CVyString&, OdCodePageId*, int, const CVyString&) override { return nullptr; }
  void SetActiveDocument(CVyDocument* document) override { active = document; }
  CVyDocument* GetActiveDocument() override { return active; }
  bool CloseDocument(CVyDocument*) override { return false; }
  CVyDocument* GetVyDocument(const OdDbDatabase*) override { return nullptr; }
  int GetDocumentCount() const override { return static_cast<int>(open.size()); }
  void AddReactor(CVyDocumentManagerReactor*) override {}
  void RemoveReactor(CVyDocumentManagerReactor*) override {}
  CVyDocumentIteratorPtr NewIterator() override
  {
    // A new iterator for each call, starting at the first document. The returned pointer has to
    // hold a reference of its own, since the local one is dropped on return.
    OdSmartPtr<Iterator> it = OdRxObjectImpl<Iterator>::createObject();
    for (const auto& document : open)
      it->documents.push_back(document.get());
    return CVyDocumentIteratorPtr(it.get());
  }
};

class Hub : public noru::test::FakeSystemServices
{
public:
  Documents documents;
  CVyDocumentManager* GetVyDocumentManager() override { return &documents; }
};

// The provider and the warning hook are plain function pointers and cannot capture the fixture, so
// what they need is static. SetUp points this at the test's hub and TearDown clears it before the
// hub is destroyed.
Hub* s_hub = nullptr;
CVyDocument* activeDocument() { return s_hub ? s_hub->documents.active : nullptr; }

QStringList s_warnings;
bool recordWarning(const QString& title, const QString& text)
{
  // Title and text are joined by a bar. The warnings expected below begin with the bar because
  // their title is empty.
  s_warnings << title + "|" + text;
  return true;
}

// Writes the item and what lies below it, parents first, one line each: two spaces per level, then
// kind, name, file and layout. A drawing at depth 3 gives "      16|A-01 - Plan|~A.dxf|Layout1".
// The folder is passed with its closing separator, so no slash follows the tilde.
void dump(const CVyPnGSheetItem* item, int depth, QStringList& lines, const QString& dir)
{
  QString file = item->file();
  file.replace(dir, QStringLiteral("~"));
  // The three strings go in with one arg call, so a percent sign with a digit in a name or path is
  // not taken for a place marker.
  lines << QString(depth * 2, ' ') + QStringLiteral("%1|%2|%3|%4")
                                       .arg(static_cast<int>(item->itemType()))
                                       .arg(item->name(), file, item->layoutName());
  for (const CVyPnGSheetItem* child : item->getChildren())
    dump(child, depth + 1, lines, dir);
}

class PackAndGoTest : public noru::test::DbTest
{
protected:
  // The sheet set module starts after the database support of the base class and is shut down
  // before it.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // The shared manager lives across the tests. Its databases are closed before the module that
    // provides their classes is shut down.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Two attempts with a pause that does nothing: a file that cannot be opened or locked fails at
    // once instead of holding up the run. The policy is global, so TearDown puts the default back.
    CSheetgroupsHelper::RetryPolicy quick;
    quick.attempts = 2;
    quick.pauseMs = 1;
    quick.pause = [](int) {};
    CSheetgroupsHelper::setRetryPolicy(quick);
    s_hub = &m_hub;
    s_warnings.clear();
    SetActiveDocumentProvider(&activeDocument);
    CVyMessageBox::SetUnattended(&recordWarning);
    // Empty files are enough, as the tests need them to exist and not to be read. Gone.dxf and
    // Gone-template.dxf are left out on purpose: they are the drawing and the template that cannot
    // be found. Creating them would turn the kinds 32 and 8 expected below into 16 and 4.
    for (const char* name :
         {"A.dxf", "B.dxf", "Template.dxf", "Overrides.dxf", "Label.dxf", "Callout1.dxf", "Callout2.dxf"})
      touch(path(name));
  }
  void TearDown() override
  {
    // The hooks are global and lead to this fixture, so they are taken off first. The sheet sets
    // are closed here too, before the temporary folder with their files is removed.
    CVyMessageBox::SetUnattended(nullptr);
    SetActiveDocumentProvider(nullptr);
    s_hub = nullptr;
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  static void touch(const QString& file)
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  }

  // Number and title together make the text the tests look items up by: "A-01" and "Plan" become
  // "A-01 - Plan". With an empty drawing the sheet gets no layout reference at all, which is not
  // the same as a reference to a missing file: X-01 vanishes from the tree, while M-01 stays with
  // kind 32.
  static void addSheet(OdSmSubset* subset, const QString& number, const QString& title,
                       const QString& drawing, const QString& layoutName)
  {
    OdSmSheetPtr sheet = OdSmSheet::createObject();
    subset->insertComponent(sheet);
    sheet->setNumber(od(number));
    sheet->setTitle(od(title));
    sheet->setName(od(title));
    if (drawing.isEmpty())
      return; // no layout reference
    OdSmDbLayoutReferencePtr layout = OdSmDbLayoutReference::createObject();
    layout->initNew(sheet);
    layout->setFileName(od(drawing));
    layout->setName(od(layoutName));
    sheet->setLayout(layout);
  }
  // The owner differs by use: the sheet set for the label block, the callout collection for a
  // callout block. The name is the same for all three, so the expected lists can tell them apart
  // by file alone.
  static OdSmDbBlockRecordReferencePtr block(OdSmPersist* owner, const QString& drawing)
  {
    OdSmDbBlockRecordReferencePtr block = OdSmDbBlockRecordReference::createObject();
    block->initNew(owner);
    block->setFileName(od(drawing));
    block->setName(L"Tag");
    return block;
  }

  // Set (template Template.dxf, overrides, a label block and two callout blocks) {
  //   Plans (template Gone-template.dxf) { A-01 Plan: A.dxf Layout1, A-02 Section: A.dxf Layout2 },
  //   Details { D-01 Detail: A.dxf Layout3, Inner { Deeper {} }, X-01 Loose (no layout) },
  //   Missing { M-01 Gone: Gone.dxf Plan, M-02 Gone Too: Gone.dxf Other },
  //   Empty {}, B-01 Bee: B.dxf Layout1 }
  QString makeSheetSet(const QString& name = QStringLiteral("Set"))
  {
    const QString file = path(name + ".dst");
    // The file is written through a manager made just for this, not the shared one the palette
    // works with. The palette therefore has to read what was saved.
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->createDatabase(od(file));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(od(name));
    CSheetgroupsHelper::createSmDbLayoutReference(set, CVyString(QStringLiteral("Sheet")),
                                                  CVyString(path("Template.dxf")));
    OdSmFileReferencePtr overrides = OdSmFileReference::createObject();
    overrides->initNew(set);
    overrides->setFileName(od(path("Overrides.dxf")));
    set->setAltPageSetups(overrides);
    set->setDefLabelBlk(block(set, path("Label.dxf")));
    // Callout2 goes in before Callout1, so the sorted order expected of blockFiles cannot come
    // from the order of adding.
    set->getCalloutBlocks()->add(block(set->getCalloutBlocks(), path("Callout2.dxf")));
    set->getCalloutBlocks()->add(block(set->getCalloutBlocks(), path("Callout1.dxf")));
    OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
    CSheetgroupsHelper::createSmDbLayoutReference(plans, CVyString(QStringLiteral("Sheet")),
                                                  CVyString(path("Gone-template.dxf")));
    addSheet(plans, "A-01", "Plan", path("A.dxf"), "Layout1");
    addSheet(plans, "A-02", "Section", path("A.dxf"), "Layout2");
    OdSmSubsetPtr details = set->createSubset(L"Details", L"");
    // The third layout of A.dxf sits in another subset than the first two. When A-01 is selected
    // or met first, D-01 moves under it and Details is left with nothing to pack.
    addSheet(details, "D-01", "Detail", path("A.dxf"), "Layout3");
    OdSmSubsetPtr inner = details->createSubset(L"Inner", L"");
    // Neither Inner nor Deeper has a sheet at any depth, so pruning has to work upwards: Inner can
    // go only once Deeper is seen to be empty.
    inner->createSubset(L"Deeper", L"");
    addSheet(details, "X-01", "Loose", QString(), QString());
    OdSmSubsetPtr missing = set->createSubset(L"Missing", L"");
    // Both sheets name the same missing file. The one met first becomes the drawing with kind 32,
    // the other a layout below it with kind 8.
    addSheet(missing, "M-01", "Gone", path("Gone.dxf"), "Plan");
    addSheet(missing, "M-02", "Gone Too", path("Gone.dxf"), "Other");
    set->createSubset(L"Empty", L"");
    // Added to the sheet set itself and after the subsets, so it appears last and one level higher
    // than the other drawings.
    addSheet(set, "B-01", "Bee", path("B.dxf"), "Layout1");
    db->save();
    return file;
  }

  CVyUISheetGroupTreeItem* item(CVySheetGroupPalettePanel& palette, const QString& text)
  {
    // Searches depth first and gives the first match in tree order, or null. It is a std::function
    // because a lambda cannot call itself by name.
    std::function<CVyUISheetGroupTreeItem*(CVyUISheetGroupTreeItem*)> find =
      [&](CVyUISheetGroupTreeItem* at) {
        // Items without a node are not compared, but their children are still searched.
        if (at->node() && at->data() == text)
          return at;
        for (int i = 0; i < at->childrenCount(); ++i)
          if (CVyUISheetGroupTreeItem* found = find(at->childAt(i)))
            return found;
        // The cast gives this return the same type as the others; a bare nullptr would make the
        // deduced return types differ.
        return static_cast<CVyUISheetGroupTreeItem*>(nullptr);
      };
    return find(palette.currentSheetListModel()->getRootNode());
  }

  // The record for the sheet list items held as the menu holds them.
  std::unique_ptr<CVyPackAndGoSSMInfo> fromSheetList(CVySheetGroupPalettePanel& palette,
                                                     const QStringList& texts)
  {
    std::vector<CVyUISheetGroupTreeItem*> items;
    for (const QString& text : texts) {
      items.push_back(item(palette, text));
      EXPECT_NE(items.back(), nullptr) << text.toStdString();
    }
    // The order of the texts counts: the first becomes the current item, and the cases below
    // expect another tree for the sheet set named first than for the sheet set named second.
    palette.setSelectedSheetListItems(items, items.front());
    // Mode 1 asks for the sheet list selection, mode 0 for the active drawing. The caller owns the
    // record, and deleting it is what gives the write lock back.
    return std::unique_ptr<CVyPackAndGoSSMInfo>(palette.getSSMInfoForPnG(1));
  }

  // The stored paths are compared in native form, so the folder is converted as well before dump
  // shortens it. A record without a root gives an empty list.
  QStringList tree(const CVyPackAndGoSSMInfo& info) const
  {
    QStringList lines;
    if (info.root)
      dump(info.root.get(), 0, lines, QDir::toNativeSeparators(m_dir.path()) + QDir::separator());
    return lines;
  }
  // A std::set runs in sorted order and the files share one folder, so the names come out sorted
  // without further work.
  QStringList names(const std::set<QString>& files) const
  {
    QStringList out;
    for (const QString& file : files)
      out << QFileInfo(file).fileName();
    return out;
  }

  QTemporaryDir m_dir;
  Hub m_hub;
};
} // namespace

TEST_F(PackAndGoTest, TheSheetListSelectionBecomesTheTreeOfItsAncestorsDrawingsAndLayouts)
{
  const QString set = makeSheetSet();
  // Set up before the palette and so destroyed after it: the palette finds the hub's services
  // during its whole life, its destructor included.
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  // 2 stands for a sheet set newly opened; one that was open already gives 1.
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);

  // Kinds in the expected lines: 0 the root, 1 the sheet set, 2 a subset, 16 a drawing with its
  // first sheet, 4 a further layout of it, 32 and 8 the same two for a file that is not there. In
  // the first case A-01 brings in A.dxf as 16; A-02 and D-01 find it there and go below it as 4
  // without a file, and Details, now empty, is dropped.
  const struct
  {
    const char* what;
    QStringList selected;
    QStringList tree;
    // In name order, not tree order: where B-01 is selected first, the tree starts with B.dxf, yet
    // A.dxf comes first here.
    QStringList drawings;
  } cases[] = {
    {"the sheet set first: all of it, whatever else is selected",
     {"Set", "A-01 - Plan"},
     {"0|||", "  1|Set||", "    2|Plans||", "      16|A-01 - Plan|~A.dxf|Layout1",
      "        4|A-02 - Section||Layout2", "        4|D-01 - Detail||Layout3", "    2|Missing||",
      "      32|M-01 - Gone|~Gone.dxf|Plan", "        8|M-02 - Gone Too||Other",
      "    16|B-01 - Bee|~B.dxf|Layout1"},
     {"A.dxf", "B.dxf", "Gone.dxf"}},
    {"two layouts of one drawing in two subsets: the second under the first, its subset pruned",
     {"A-01 - Plan", "D-01 - Detail"},
     {"0|||", "  1|Set||", "    2|Plans||", "      16|A-01 - Plan|~A.dxf|Layout1",
      "        4|D-01 - Detail||Layout3"},
     {"A.dxf"}},
    {"a subset and a sheet inside it: the sheet twice, the empty second subset item pruned",
     {"Plans", "A-01 - Plan"},
     {"0|||", "  1|Set||", "    2|Plans||", "      16|A-01 - Plan|~A.dxf|Layout1",
      "        4|A-02 - Section||Layout2", "        4|A-01 - Plan||Layout1"},
     {"A.dxf"}},
    {"drawings that cannot be found: their stored names, kinds 32 and 8",
     {"M-02 - Gone Too", "M-01 - Gone"},
     {"0|||", "  1|Set||", "    2|Missing||", "      32|M-02 - Gone Too|~Gone.dxf|Other",
      "        8|M-01 - Gone||Plan"},
     {"Gone.dxf"}},
    {"a subset without a sheet below it and a sheet without a layout: nothing but the root",
     {"Inner", "X-01 - Loose"},
     {"0|||"},
     {}},
    {"a sheet at the top and the sheet set further down: the whole set follows",
     {"B-01 - Bee", "Set"},
     {"0|||", "  1|Set||", "    16|B-01 - Bee|~B.dxf|Layout1", "      4|B-01 - Bee||Layout1", "    2|Plans||",
      "      16|A-01 - Plan|~A.dxf|Layout1", "        4|A-02 - Section||Layout2",
      "        4|D-01 - Detail||Layout3", "    2|Missing||", "      32|M-01 - Gone|~Gone.dxf|Plan",
      "        8|M-02 - Gone Too||Other"},
     {"A.dxf", "B.dxf", "Gone.dxf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that the record, and the write lock with it, is gone before the
    // next case asks for another.
    std::unique_ptr<CVyPackAndGoSSMInfo> info = fromSheetList(palette, c.selected);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->status, 1);
    EXPECT_EQ(tree(*info), c.tree) << tree(*info).join('\n').toStdString();
    QStringList drawings;
    // The map leads from a file to the item that stands for the drawing, never to one of its
    // further layouts. In the first case A.dxf has three sheets but one entry, the item of A-01.
    for (const auto& entry : info->drawingFiles) {
      drawings << QFileInfo(entry.first).fileName();
      ASSERT_NE(entry.second, nullptr);
      EXPECT_TRUE(entry.second->itemType() == kPnGDrawing || entry.second->itemType() == kPnGDrawingNotFound);
      EXPECT_EQ(entry.second->file(), entry.first);
    }
    EXPECT_EQ(drawings, c.drawings);
    EXPECT_EQ(info->sheetSetFile, set);
    // Templates of the set and its subsets (a missing one by its stored name) and the page layout
    // overrides; the label and callout block drawings; each once, sorted.
    EXPECT_EQ(names(info->templateFiles),
              (QStringList{"Gone-template.dxf", "Overrides.dxf", "Template.dxf"}));
    EXPECT_EQ(names(info->blockFiles), (QStringList{"Callout1.dxf", "Callout2.dxf", "Label.dxf"}));
    EXPECT_TRUE(palette.selectedSheetListItems().empty()) << "the held selection is read once";
    EXPECT_TRUE(s_warnings.isEmpty());
  }

  // Nothing held, or a mode the palette does not know: no record.
  EXPECT_EQ(palette.getSSMInfoForPnG(1), nullptr);
  // Held without a current item. That does not matter here, as both calls below are turned down
  // because of their mode.
  palette.setSelectedSheetListItems({item(palette, "Plans")}, nullptr);
  EXPECT_EQ(palette.getSSMInfoForPnG(2), nullptr);
  EXPECT_EQ(palette.getSSMInfoForPnG(-1), nullptr);
  EXPECT_FALSE(palette.selectedSheetListItems().empty()) << "an unknown mode leaves the selection";
}

TEST_F(PackAndGoTest, AModifiedMemberDrawingRefusesTheSheetListRequest)
{
  const QString set = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  // Starts with the bar because recordWarning puts the empty title before it. The paths follow,
  // one on each line.
  const QString head =
    QStringLiteral("|Pack and Go can not continue because the following drawings require saving:\n\n");

  const struct
  {
    const char* what;
    // The selection below needs A.dxf, the templates and the blocks. B.dxf may therefore be
    // modified without harm, while Callout2.dxf may not, although no selected sheet names it.
    // Label.dxf is open twice to show that it is listed once.
    std::vector<std::pair<const char*, short>> open; // file, DBMOD; "new" a drawing never saved
    int status;
    QStringList warnings;
  } cases[] = {
    {"saved drawings open", {{"A.dxf", 0}, {"Template.dxf", 0}}, 1, {}},
    {"a modified sheet drawing", {{"A.dxf", 1}}, 4, {head + path("A.dxf") + "\n"}},
    {"a modified template and label block, listed once each and sorted",
     {{"Template.dxf", 4}, {"Label.dxf", 1}, {"Label.dxf", 1}, {"Overrides.dxf", 0}},
     4,
     {head + path("Label.dxf") + "\n" + path("Template.dxf") + "\n"}},
    {"a modified callout block drawing", {{"Callout2.dxf", 1}}, 4, {head + path("Callout2.dxf") + "\n"}},
    {"a modified new drawing and a modified drawing outside the request", {{"new", 1}, {"B.dxf", 1}}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The documents go before the drawings they point to. No document is active in this test, so
    // nothing else refers to them.
    m_hub.documents.open.clear();
    m_hub.documents.drawings.clear();
    s_warnings.clear();
    for (const auto& open : c.open)
      m_hub.documents.add(qstrcmp(open.first, "new") == 0 ? path("A.dxf") : path(open.first), open.second,
                          qstrcmp(open.first, "new") == 0);
    // Both sheets are layouts of A.dxf. D-01 goes below A-01, which empties Details: that is the
    // item the tree check looks for.
    std::unique_ptr<CVyPackAndGoSSMInfo> info = fromSheetList(palette, {"A-01 - Plan", "D-01 - Detail"});
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->status, c.status);
    EXPECT_EQ(s_warnings, c.warnings);
    // A refused record keeps its tree unpruned: the emptied Details item stays.
    EXPECT_EQ(tree(*info).contains("    2|Details||"), c.status == 4) << tree(*info).join('\n').toStdString();
    // The drawings are gathered before the refusal is known, so the entry for A.dxf is there with
    // status 4 as well as with 1.
    EXPECT_EQ(info->drawingFiles.size(), 1u);
  }
}

TEST_F(PackAndGoTest, TheActiveDrawingFindsItsChainInTheFirstSheetSetListingIt)
{
  const QString first = makeSheetSet(QStringLiteral("First"));
  const QString second = makeSheetSet(QStringLiteral("Second"));
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(first), 2);
  ASSERT_EQ(palette.openSheetGroupFromFile(second), 2);
  ASSERT_EQ(palette.getCurrentSheetSetPath(), second);

  // The drawing's name as its document has it, in other letter case: it still matches.
  const QString active = path("a.DXF");
  // Modified on purpose: the same drawing would be refused in the sheet list mode, and here no
  // warning may come.
  m_hub.documents.active = m_hub.documents.add(active, 1);
  std::unique_ptr<CVyPackAndGoSSMInfo> info(palette.getSSMInfoForPnG(0));
  ASSERT_NE(info, nullptr);
  // The status for the active drawing's chain, as against 1 for a selection taken and 4 for one
  // refused.
  EXPECT_EQ(info->status, 3);
  EXPECT_EQ(info->sheetSetFile, first) << "the first open sheet set in the palette's order";
  // Just the sheets of the active drawing and what leads to them: B-01 and Missing are absent.
  // Unlike in the sheet list mode the further layouts carry the file too, spelled as the document
  // has it and not as the sheet set stores it.
  EXPECT_EQ(
    tree(*info),
    (QStringList{"0|||", "  1|First||", "    2|Plans||", "      16|A-01 - Plan|~a.DXF|Layout1",
                 "        4|A-02 - Section|~a.DXF|Layout2", "        4|D-01 - Detail|~a.DXF|Layout3"}))
    << tree(*info).join('\n').toStdString();
  ASSERT_EQ(info->drawingFiles.size(), 1u);
  EXPECT_EQ(info->drawingFiles.begin()->first, active);
  EXPECT_EQ(info->drawingFiles.begin()->second->name(), "A-01 - Plan");
  EXPECT_EQ(names(info->templateFiles), (QStringList{"Gone-template.dxf", "Overrides.dxf", "Template.dxf"}));
  EXPECT_EQ(names(info->blockFiles), (QStringList{"Callout1.dxf", "Callout2.dxf", "Label.dxf"}));
  EXPECT_TRUE(s_warnings.isEmpty()) << "this mode does not check for unsaved drawings";
  // The lock is on First, the sheet set where the drawing was found, although Second is the
  // current one in the palette.
  EXPECT_TRUE(QFileInfo::exists(CVySheetGroupFileWatcher::getWriteLockerName(first)));
  info.reset();
  EXPECT_FALSE(QFileInfo::exists(CVySheetGroupFileWatcher::getWriteLockerName(first)));

  // A sheet drawing that cannot be found never matches; a new drawing, or one no sheet set lists,
  // gives nothing.
  const struct
  {
    QString file;
    bool isNew;
  } none[] = {{path("Gone.dxf"), false}, {path("A.dxf"), true}, {path("Other.dxf"), false}};
  for (const auto& c : none) {
    m_hub.documents.active = m_hub.documents.add(c.file, 0, c.isNew);
    EXPECT_EQ(palette.getSSMInfoForPnG(0), nullptr) << c.file.toStdString();
  }
  m_hub.documents.active = nullptr;
  EXPECT_EQ(palette.getSSMInfoForPnG(0), nullptr);
}

TEST_F(PackAndGoTest, TheRecordHoldsTheSheetSetsWriteLockNestedWithThePalettesOwn)
{
  const QString set = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  const QString lockFile = CVySheetGroupFileWatcher::getWriteLockerName(set);
  // Kept for the lock checks and the outer locker. It is also a reference of the test's own, which
  // has to be dropped before the last part.
  OdSmDatabasePtr db = palette.getCurrentSmDb();

  // Twice in a row: each record takes the lock and gives it back when it goes.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<CVyPackAndGoSSMInfo> info = fromSheetList(palette, {"A-01 - Plan"});
    ASSERT_NE(info, nullptr);
    // Looked at from two sides, the lock file on disk and the state kept in the program; both must
    // change together.
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    EXPECT_TRUE(CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db));
    info.reset();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    EXPECT_FALSE(CVyDWLFileWriteLocker::checkIfCurrentlyLocked(db));
  }

  // Under an operation's own lock the record's nests: the lock goes with the last of them, in
  // either order.
  for (bool recordFirst : {true, false}) {
    SCOPED_TRACE(recordFirst);
    // Taken before the record, so the record meets a lock that is already held and must neither
    // fail nor write it off as its own.
    auto outer = std::make_unique<CVyDWLFileWriteLocker>(db.get());
    std::unique_ptr<CVyPackAndGoSSMInfo> info = fromSheetList(palette, {"A-01 - Plan"});
    ASSERT_NE(info, nullptr);
    if (recordFirst)
      info.reset();
    else
      outer.reset();
    EXPECT_TRUE(QFileInfo::exists(lockFile));
    // One of the two is empty already and resetting it does nothing, so this serves both orders.
    info.reset();
    outer.reset();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
  }

  // The record keeps the sheet set it locks alive: closing the set first still releases the lock
  // cleanly when the record goes.
  std::unique_ptr<CVyPackAndGoSSMInfo> info = fromSheetList(palette, {"A-01 - Plan"});
  ASSERT_NE(info, nullptr);
  // OdSmartPtr's release drops the reference and clears the pointer. Without it the test itself
  // would keep the database alive and the check below would prove nothing about the record.
  db.release();
  palette.closeSheetGroup(palette.getCurrentSmDb().get());
  info.reset();
  EXPECT_FALSE(QFileInfo::exists(lockFile));
}
