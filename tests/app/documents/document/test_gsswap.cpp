/*
 * Tests how a document's display data goes to a swap file when the document is deactivated and
 * comes back when it is activated. The fixture calls the reactor's notifications directly, mostly
 * with fake documents that show one line each, then looks at the files in a temporary folder and
 * asks the model whether that line is still drawn. Some tests damage the file between the two
 * notifications, where a failed restore has to drop the display data and delete the file. Others
 * pretend that memory is low and step by hand through the timed queue that clears the models.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvygsmodelimpl.h"
#include "documents/cvygsdataserializerimpl.h"
#include "support/documents/documenttestsupport.h"

using namespace noru::test::documents;

namespace
{
// Walks a fixed list of documents.
class ListIterator : public CVyDocumentIterator
{
public:
  // Done and Document read through the list pointer, so an iterator made without a list cannot be
  // walked.
  explicit ListIterator(const std::vector<CVyDocument*>* list = nullptr) : m_list(list) {}
  bool Done() const override { return m_at >= m_list->size(); }
  void Step() override { ++m_at; }
  CVyDocument* Document() override { return (*m_list)[m_at]; }
  bool Seek(CVyDocument*) override { return false; }
  void Start() override { m_at = 0; }

private:
  // Not owned: the iterator walks the manager's own vector, which has to outlive it.
  const std::vector<CVyDocument*>* m_list;
  size_t m_at = 0;
};

class IteratingManager : public FakeDocumentManager
{
public:
  CVyDocumentIteratorPtr NewIterator() override
  {
    return OdRxObjectImpl<ListIterator, CVyDocumentIterator>::createObject(&documents);
  }
};

class SwapHub : public DrawingTestHub
{
public:
  IteratingManager documentList;
  CVyDocumentManager* GetVyDocumentManager() override { return &documentList; }
};

class GsSwapTest : public DocumentTest
{
protected:
  void SetUp() override
  {
    // The base class goes first, because the host handed to the hub below comes from it.
    DocumentTest::SetUp();
    swapHub.host = host.get();
    SetVySystemServices(&swapHub);
    ASSERT_TRUE(folder.isValid());
    reactor.GetSerializer().init(CVyString(folder.path()));
    // The check captures the fixture and reads the flag at each call, so a test can switch to low
    // memory at any time after this.
    reactor.SetLowMemoryCheck([this](CVyCommandContext*) { return lowMemory; });
  }
  void TearDown() override
  {
    // The hub is a member of this fixture, so the services must stop pointing at it before the
    // fixture is destroyed.
    SetVySystemServices(&hub);
    DocumentTest::TearDown();
  }

  // A document with a command context, its drawing showing one entity.
  FakeDocument& document(CVyDatabaseImpl* db)
  {
    // The documents live on the heap, so the references returned here and the pointers in the
    // manager's list stay valid when the vector grows.
    m_fakes.push_back(std::make_unique<OdStaticRxObject<FakeDocument>>());
    FakeDocument& doc = *m_fakes.back();
    doc.database = db;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    const OdDbObjectId id = space->appendOdDbEntity(line.get());
    // Draws the line into the model by a direct call; without it there would be no drawn entity
    // for the tests to lose or get back.
    model(db)->RedrawEntity(id, 0, 1);
    shown[db] = id;
    swapHub.documentList.documents.push_back(&doc);
    return doc;
  }
  static CVyGsModelImpl* model(CVyDatabase* db) { return dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel()); }
  bool drawn(CVyDatabaseImpl* db) { return model(db)->IsDrawn(shown[db]); }
  QStringList swapFiles()
  {
    const QString prefix = reactor.GetSerializer().GetPrefix();
    return QDir(folder.path()).entryList(QStringList{prefix + "*"}, QDir::Files);
  }

  SwapHub swapHub;
  QTemporaryDir folder;
  // Declared after the folder and therefore destroyed before it, so the folder still exists when
  // the reactor goes.
  OdStaticRxObject<CVyGsDataSerializeReactor> reactor;
  bool lowMemory = false;
  std::map<CVyDatabase*, OdDbObjectId> shown;

private:
  std::vector<std::unique_ptr<OdStaticRxObject<FakeDocument>>> m_fakes;
};

TEST_F(GsSwapTest, StaleSwapFilesAreDeletedAtStartOthersKept)
{
  const QString prefix = QCoreApplication::applicationName().left(4) + "filedump";
  QTemporaryDir dir;
  // Only the first name fits the whole pattern of prefix, six characters and .tmp. The second has
  // three characters in the middle, the third another extension and the last no prefix, so those
  // three must survive.
  const QStringList names{prefix + "a1b2c3.tmp", prefix + "abc.tmp", prefix + "a1b2c3.txt", "other.tmp"};
  for (const QString& name : names) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  CVyGsDataSerializerImpl serializer;
  serializer.init(CVyString(dir.path()));
  EXPECT_TRUE(serializer.IsInitialized());
  EXPECT_EQ(serializer.GetPrefix(), prefix);
  EXPECT_FALSE(QFile::exists(dir.filePath(names[0])));
  for (int i = 1; i < names.size(); ++i)
    EXPECT_TRUE(QFile::exists(dir.filePath(names[i]))) << names[i].toStdString();

  // Without a folder nothing is ever swapped.
  CVyGsDataSerializerImpl none;
  none.init(CVyString());
  EXPECT_FALSE(none.IsInitialized());
}

TEST_F(GsSwapTest, SwapFileExistsOnlyWhileTheDocumentIsInactive)
{
  CVyDatabaseImplPtr db = newDrawing();
  FakeDocument& doc = document(db.get());
  // Activating a document that was never swapped changes nothing.
  reactor.DocumentToBeActivated(&doc);
  EXPECT_TRUE(swapFiles().isEmpty());
  EXPECT_TRUE(drawn(db.get()));

  reactor.DocumentToBeDeactivated(&doc);
  ASSERT_TRUE(reactor.GetSerializer().IsSerialized(&doc));
  const QString file = reactor.GetSerializer().GetSwapFileName(&doc);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(swapFiles().size(), 1);
  // Deactivating again replaces the file.
  reactor.DocumentToBeDeactivated(&doc);
  EXPECT_EQ(swapFiles().size(), 1);

  reactor.DocumentToBeActivated(&doc);
  EXPECT_FALSE(reactor.GetSerializer().IsSerialized(&doc));
  EXPECT_TRUE(swapFiles().isEmpty());
  // The restored data has gone back into the model, so deleting the file loses nothing.
  EXPECT_TRUE(model(db.get())->HasSerializedData());
  EXPECT_TRUE(drawn(db.get()));

  // Closing a swapped document deletes its file too.
  reactor.DocumentToBeDeactivated(&doc);
  reactor.DocumentToBeDestroyed(&doc);
  EXPECT_TRUE(swapFiles().isEmpty());
}

TEST_F(GsSwapTest, ClosingOrExitingWritesNoSwapFile)
{
  CVyDatabaseImplPtr db = newDrawing();
  FakeDocument& doc = document(db.get());
  for (const wchar_t* command : {L"CLOSE", L"close", L"Exit", L"EXIT"}) {
    doc.context.tokens = {CVyCommandToken(CVyString(command), nullptr)};
    reactor.DocumentToBeDeactivated(&doc);
    EXPECT_FALSE(reactor.GetSerializer().IsSerialized(&doc)) << CVyString(command).ansi_str();
  }
  // CLOSEALL begins with CLOSE and still gets a swap file, so the command is matched as a whole
  // name, though without regard to case.
  doc.context.tokens = {CVyCommandToken(CVyString(L"CLOSEALL"), nullptr)};
  reactor.DocumentToBeDeactivated(&doc);
  EXPECT_TRUE(reactor.GetSerializer().IsSerialized(&doc));
  // A null document has to be accepted; the call only needs to return.
  reactor.DocumentToBeDeactivated(nullptr);
}

TEST_F(GsSwapTest, EveryFailedRestoreDiscardsTheDisplayData)
{
  struct Row
  {
    const char* what;
    // Where four bytes are overwritten; a negative value asks for the file to be cut short.
    qint64 offset;
  };
  // The document's identity, the model's data, and a file cut short.
  const Row rows[] = {{"identity", 0}, {"model data", 24}, {"truncated", -1}};
  for (const Row& row : rows) {
    CVyDatabaseImplPtr db = newDrawing();
    FakeDocument& doc = document(db.get());
    reactor.DocumentToBeDeactivated(&doc);
    // The name is fetched while the document is swapped out, because the check after the restore
    // needs it when the file should be gone.
    const QString name = reactor.GetSerializer().GetSwapFileName(&doc);
    ASSERT_FALSE(name.isEmpty());
    {
      // The file is closed at the end of this block, so the damage is on disk before the reactor
      // reads it.
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      if (row.offset < 0) {
        // Cut to 20 bytes, the file ends 4 bytes before offset 24, where the row above damages the
        // model's data.
        ASSERT_TRUE(file.resize(20));
      } else {
        file.seek(row.offset);
        file.write("\xff\xff\xff\xff", 4);
      }
    }
    reactor.DocumentToBeActivated(&doc);
    EXPECT_FALSE(drawn(db.get())) << row.what;
    EXPECT_FALSE(model(db.get())->HasSerializedData()) << row.what;
    EXPECT_FALSE(QFile::exists(name)) << row.what;
  }
}

TEST_F(GsSwapTest, FailedRestoreRepaintsTheDocumentsView)
{
  CVyDatabaseImplPtr db = newDrawing();
  // A program document is used here because the test needs a painting device whose updates can be
  // counted.
  CVyDocumentImpl& doc = openProgramDocument(db.get());
  CVyGsDataSerializerImpl& serializer = reactor.GetSerializer();
  serializer.Serialize(&doc);
  const QString name = serializer.GetSwapFileName(&doc);
  ASSERT_FALSE(name.isEmpty());
  {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites the first four bytes, the document's identity. The length is given because a
    // string of zero bytes would otherwise count as empty.
    file.write("\0\0\0\0", 4);
  }
  const int updates = doc.GetVyPaintingDevice()->GetUpdateCount();
  serializer.Deserialize(&doc);
  EXPECT_GT(doc.GetVyPaintingDevice()->GetUpdateCount(), updates);
}

TEST_F(GsSwapTest, LowMemoryReleasesTheInactiveDocumentsLater)
{
  CVyDatabaseImplPtr a = newDrawing(), b = newDrawing(), c = newDrawing();
  FakeDocument& first = document(a.get());
  FakeDocument& second = document(b.get());
  FakeDocument& third = document(c.get());
  host->setDEBUGMODE2(0x4000);
  lowMemory = true;
  swapHub.writtenLines.clear();
  reactor.DocumentToBeDeactivated(&first);
  EXPECT_TRUE(swapHub.writtenLines.contains(QStringLiteral("Clearing GS for 3 documents...\n")))
    << swapHub.writtenLines.join('|').toStdString();
  CVyGsModelDataCleanerOnTimer& cleaner = reactor.GetSerializer().GetCleaner();
  // All three are queued, the document being deactivated among them.
  EXPECT_EQ(cleaner.GetQueueLength(), 3u);

  // The third is closed before the timers fire; the second is active by then.
  reactor.DocumentToBeDestroyed(&third);
  swapHub.documentList.active = &second;
  // The timer is called by hand. Four calls for three entries also cover a call that finds the
  // queue empty.
  for (int i = 0; i < 4; ++i)
    cleaner.onTimer();
  EXPECT_EQ(cleaner.GetQueueLength(), 0u);
  EXPECT_FALSE(drawn(a.get()));
  // This document was queued too, but is spared because it is active when the timer fires: the
  // decision falls then, not when it was queued.
  EXPECT_TRUE(drawn(b.get()));
  EXPECT_TRUE(drawn(c.get()));
}

TEST_F(GsSwapTest, WithoutLowMemoryOrWithReleaseOffNothingIsQueued)
{
  CVyDatabaseImplPtr a = newDrawing();
  FakeDocument& doc = document(a.get());
  reactor.DocumentToBeDeactivated(&doc);
  EXPECT_EQ(reactor.GetSerializer().GetCleaner().GetQueueLength(), 0u);
  lowMemory = true;
  host->setDEBUGMODE2(0x20000000);
  reactor.DocumentToBeDeactivated(&doc);
  EXPECT_EQ(reactor.GetSerializer().GetCleaner().GetQueueLength(), 0u);
  // With this setting nothing is queued even in low memory, yet the swap file is still written;
  // the two work independently.
  EXPECT_TRUE(reactor.GetSerializer().IsSerialized(&doc));
}
} // namespace

namespace
{
// Swap files are read back from a shared temporary folder: whatever another program or a full
// disk left in them, a restore either takes the data or drops it, and never crashes.
TEST_F(GsSwapTest, DamagedSwapFilesAreNeverTrusted)
{
  CVyDatabaseImplPtr db = newDrawing();
  FakeDocument& doc = document(db.get());
  // The fixed seed makes every run damage the files in the same way, so a failing round can be
  // repeated.
  std::mt19937 random(20261219);
  int restored = 0;
  for (int round = 0; round < 3000; ++round) {
    // A refused restore in the round before has dropped the line from the display, so it is drawn
    // again to give each round something to lose.
    model(db.get())->RedrawEntity(shown[db.get()], 0, 1);
    reactor.DocumentToBeDeactivated(&doc);
    const QString name = reactor.GetSerializer().GetSwapFileName(&doc);
    ASSERT_FALSE(name.isEmpty());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    switch (random() % 3) {
    case 0: // flip bytes
      // Changes one to four bytes. The same place may be hit twice or get the value it already
      // had, so a round can leave the file as it was.
      for (int i = 0, n = 1 + random() % 4; i < n && !bytes.isEmpty(); ++i)
        bytes[static_cast<int>(random() % bytes.size())] = static_cast<char>(random());
      break;
    case 1: // cut short
      // The + 1 lets the length stay whole: for 100 bytes the remainder runs from 0, an empty
      // file, to 100, an uncut one.
      bytes.truncate(static_cast<int>(random() % (bytes.size() + 1)));
      break;
    default: // trailing garbage
      bytes.append(QByteArray(1 + random() % 16, static_cast<char>(random())));
      break;
    }
    // Emptied first, or a shortened array would leave the old tail in the file.
    file.resize(0);
    file.write(bytes);
    file.close();
    reactor.DocumentToBeActivated(&doc);
    // The file has to go whether the data was taken or refused.
    EXPECT_FALSE(QFile::exists(name));
    if (model(db.get())->IsDrawn(shown[db.get()]))
      ++restored;
  }
  // Some damage hits bytes the model ignores; most is refused.
  EXPECT_LT(restored, 3000);
  EXPECT_TRUE(swapFiles().isEmpty());
}
} // namespace
