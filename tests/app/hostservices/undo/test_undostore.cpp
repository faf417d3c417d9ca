// The in-memory undo store: record layout, newest-first return, the memory budget with its
// truncation reports, sizes that would wrap, and the choice of controller for a new drawing.
#include <gtest/gtest.h>

#include <vector>

#include "DbExtension.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyundocontrollerimpl.h"
#include "hostservices/cvyundocontrollers.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::hostservices
{
namespace
{
// The stream is rewound because pushData reads from the current position.
OdMemoryStreamPtr streamOf(OdUInt32 size, OdUInt8 fill)
{
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  std::vector<OdUInt8> bytes(size, fill);
  if (size)
    stream->putBytes(bytes.data(), size);
  stream->rewind();
  return stream;
}

OdSmartPtr<CVyUndoControllerImpl> newStore() { return OdRxObjectImpl<CVyUndoControllerImpl>::createObject(); }

// The fill byte is the low byte of the options, so a record's content can be matched to its
// number.
void push(CVyUndoControllerImpl& store, OdUInt32 size, OdUInt32 options)
{
  store.pushData(streamOf(size, static_cast<OdUInt8>(options)), size, options);
}

std::vector<OdUInt32> walk(const OdRxIteratorPtr& iterator)
{
  std::vector<OdUInt32> options;
  // The object returned by the iterator is a temporary smart pointer that lives until the end of
  // the statement, so the options are read while it still holds the record.
  for (; !iterator->done(); iterator->next())
    options.push_back(dynamic_cast<OdDbUndoControllerRecord*>(iterator->object().get())->options());
  return options;
}

// The library's extension as the program installs it, for the permanent-undo switch.
class TestExtension : public CVyDbExtension
{
public:
  // Runs the function at once on the calling thread, so the tests need no event loop.
  void ExecuteInMainThread(std::function<void()> fn) override { fn(); }
};

// Counts only lines that equal this text exactly, not lines that merely contain it.
int undoTruncatedLines(const QStringList& lines) { return static_cast<int>(lines.count(QStringLiteral("Undo truncated"))); }
} // namespace

using UndoStoreTest = HostVarsTest;

TEST_F(UndoStoreTest, AnEmptyStoreHasNothingToShow)
{
  auto store = newStore();
  EXPECT_FALSE(store->hasData());
  EXPECT_EQ(store->GetRecordCount(), 0u);
  EXPECT_TRUE(store->newRecordStackIterator()->done());
  EXPECT_TRUE(store->GetRecordData(0).isEmpty());
  // The store accounts for 160 bytes even when empty; the other memory figures in these tests
  // build on this base.
  EXPECT_EQ(store->memoryInUse(), 160u);
  try {
    store->popData(streamOf(0, 0));
    ADD_FAILURE() << "popData of an empty store";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eEndOfFile);
  }
}

TEST_F(UndoStoreTest, RecordsKeepTheirOptionsAndComeBackNewestFirst)
{
  auto store = newStore();
  // The stream's position counts: the record starts where the stream stands.
  OdMemoryStreamPtr stream = streamOf(15, 7);
  // Five of the 15 bytes are skipped, which leaves exactly the 10 that are pushed.
  stream->seek(5, OdDb::kSeekFromStart);
  store->pushData(stream, 10, 1);
  push(*store, 20, 2);
  push(*store, 30, 3);

  // Each record is charged its data, 4 bytes of options and 40 more, so the three cost 54, 64 and
  // 74, and 160 + 192 = 352.
  EXPECT_EQ(store->memoryInUse(), 160u + (14 + 40) + (24 + 40) + (34 + 40));
  EXPECT_EQ(store->memoryInUse(), 352u);
  const QByteArray newest = store->GetRecordData(0);
  ASSERT_EQ(newest.size(), 34);
  // The options are stored in front of the data, lowest byte first.
  EXPECT_EQ(newest.left(4), QByteArray("\x03\x00\x00\x00", 4));
  EXPECT_EQ(store->GetRecordData(2).size(), 14);
  // Three records have indexes 0 to 2, and an index past the last gives empty data, not an error.
  EXPECT_TRUE(store->GetRecordData(3).isEmpty());
  EXPECT_EQ(walk(store->newRecordStackIterator()), (std::vector<OdUInt32>{3, 2, 1}));

  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  EXPECT_EQ(store->popData(out), 3u);
  EXPECT_EQ(out->length(), 30u);
  EXPECT_EQ(store->GetRecordCount(), 2u);
  // Taking back the newest record returns its full charge of 30 + 4 + 40 = 74.
  EXPECT_EQ(store->memoryInUse(), 352u - 74u);

  store->clearData();
  EXPECT_FALSE(store->hasData());
  EXPECT_EQ(store->memoryInUse(), 160u);
}

TEST_F(UndoStoreTest, AFullBudgetGivesUpOldRecordsReportingAllButTheOneReused)
{
  auto store = newStore();
  // Five records of 100 bytes (140 accounted each) fill the budget exactly.
  store->setLimits(0xFFFFFFFFu, 160 + 5 * 140);
  // 96 bytes of data plus 4 of options make the 100 of each record, and 40 more make the 140
  // accounted.
  for (OdUInt32 i = 1; i <= 5; ++i)
    push(*store, 96, i);
  ASSERT_EQ(store->GetRecordCount(), 5u);

  // One old record makes room: it is reused without a report.
  push(*store, 96, 6);
  // Record 1 has gone but no line was written, and the count stays at 5.
  EXPECT_EQ(undoTruncatedLines(hub.writtenLines), 0);
  EXPECT_EQ(store->GetRecordCount(), 5u);
  EXPECT_EQ(walk(store->newRecordStackIterator()), (std::vector<OdUInt32>{6, 5, 4, 3, 2}));

  // Three old records make room: two reports, the third is reused.
  push(*store, 396, 7);
  EXPECT_EQ(undoTruncatedLines(hub.writtenLines), 2);
  // Records 2, 3 and 4 have gone, which leaves 5 and 6 below the new one.
  EXPECT_EQ(store->GetRecordCount(), 3u);
  EXPECT_EQ(walk(store->newRecordStackIterator()), (std::vector<OdUInt32>{7, 6, 5}));
  EXPECT_EQ(store->GetRecordData(0).size(), 400);
}

TEST_F(UndoStoreTest, RecordsTooLargeForTheBudgetAreDroppedWithoutAChange)
{
  auto store = newStore();
  // This small record must survive the refused pushes below, which shows that no old record is
  // given up for one that cannot be stored.
  push(*store, 8, 1);
  const OdUInt32 before = store->memoryInUse();
  // Their size plus the prefix reaches the budget, or wraps past 32 bits.
  for (OdUInt32 size : {100663291u, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
    store->pushData(streamOf(4, 0), size, 9);
    EXPECT_EQ(store->GetRecordCount(), 1u) << size;
    EXPECT_EQ(store->memoryInUse(), before) << size;
  }
  // A stream shorter than the size promised stores nothing either.
  store->pushData(streamOf(4, 0), 10, 9);
  EXPECT_EQ(store->GetRecordCount(), 1u);
  EXPECT_EQ(walk(store->newRecordStackIterator()), (std::vector<OdUInt32>{1}));
  EXPECT_EQ(undoTruncatedLines(hub.writtenLines), 0);
}

TEST_F(UndoStoreTest, AFinishedWalkHasNoObject)
{
  auto store = newStore();
  push(*store, 1, 5);
  OdRxIteratorPtr iterator = store->newRecordStackIterator();
  // next() reports whether the walk still stands on a record, so stepping off the only one gives
  // false, and a further call stays at the end.
  EXPECT_FALSE(iterator->next());
  EXPECT_TRUE(iterator->done());
  EXPECT_FALSE(iterator->next());
  try {
    iterator->object();
    ADD_FAILURE() << "object of a finished walk";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eIteratorDone);
  }
}

TEST_F(UndoStoreTest, NewDrawingsGetTheControllerThatDebugModeChooses)
{
  TestExtension extension;
  SetVyDbExtension(&extension);

  OdDbUndoControllerPtr normal = host->newUndoController();
  ASSERT_NE(dynamic_cast<CVyUndoControllerImpl*>(normal.get()), nullptr);
  // The switch on the extension is checked after a controller has been made, here and again once
  // the mode is back to 0.
  EXPECT_FALSE(extension.IsPermanentUndoEnabled());

  // With this mode newUndoController gives the persistent controller, and with 0 the in-memory
  // one. The mode matters when a controller is made and does not alter existing ones.
  host->setDEBUGMODE(524288);
  OdDbUndoControllerPtr persistent = host->newUndoController();
  ASSERT_NE(dynamic_cast<CKqUndoControllerImpl*>(persistent.get()), nullptr);
  EXPECT_TRUE(dynamic_cast<CVyUndoController*>(persistent.get())->IsPermanentUndoEnabled());
  // The earlier drawing's controller stays what it was.
  EXPECT_NE(dynamic_cast<CVyUndoControllerImpl*>(normal.get()), nullptr);

  host->setDEBUGMODE(0);
  EXPECT_NE(dynamic_cast<CVyUndoControllerImpl*>(host->newUndoController().get()), nullptr);
  EXPECT_FALSE(extension.IsPermanentUndoEnabled());
  // The extension is a local object, so it is uninstalled before it goes out of scope.
  SetVyDbExtension(nullptr);
}
} // namespace noru::test::hostservices

namespace noru::test::hostservices
{
TEST_F(UndoStoreTest, TheControllerClassesRegisterUnderTheirNamesAndCreateControllers)
{
  // Registration has to come first, because desc() gives null again once the classes are
  // unregistered, as the last checks show.
  VyRegisterUndoControllerClasses();
  ASSERT_NE(CVyUndoControllerImpl::desc(), nullptr);
  EXPECT_EQ(CVyUndoControllerImpl::desc()->name(), OdString(L"CVyUndoControllerImpl"));
  EXPECT_EQ(CKqUndoControllerImpl::desc()->name(), OdString(L"CKqUndoControllerImpl"));
  // Both controllers share the parent CVyUndoController, which itself derives from the library's
  // undo controller class.
  EXPECT_EQ(CVyUndoControllerImpl::desc()->myParent(), CVyUndoController::desc());
  EXPECT_EQ(CKqUndoControllerImpl::desc()->myParent(), CVyUndoController::desc());
  EXPECT_EQ(CVyUndoController::desc()->myParent(), OdDbUndoController::desc());
  OdRxObjectPtr made = CVyUndoControllerImpl::desc()->create();
  ASSERT_NE(dynamic_cast<CVyUndoControllerImpl*>(made.get()), nullptr);
  // The factory makes a store; it leaves the permanent-undo switch alone.
  EXPECT_EQ(dynamic_cast<CVyUndoControllerImpl*>(made.get())->memoryInUse(), 160u);
  // The object is let go before its class is unregistered, so that it does not outlive its class
  // description.
  made.release();
  // The shared parent is registered but cannot be created by itself, so its create() gives null.
  EXPECT_TRUE(CVyUndoController::desc()->create().isNull());
  VyUnregisterUndoControllerClasses();
  EXPECT_EQ(CVyUndoControllerImpl::desc(), nullptr);
  EXPECT_EQ(CVyUndoController::desc(), nullptr);
}
} // namespace noru::test::hostservices
