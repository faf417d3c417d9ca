/*
 * Runs registered commands without a user interface. ScriptedIO takes typed answers in order from
 * a prepared queue and logs prompts and output; RecordingManager logs open, new and close requests
 * and returns prepared results. CommandsTest loads the command module once per suite, gives each
 * test a new hub and drawing, then starts a command through the registry or by calling Execute.
 * Keywords, cancels and bad input reach the command as exceptions, so a script that is too short
 * ends it instead of blocking.
 */
#include "modulestest.h"

#include <algorithm>

#include <QFileInfo>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxIterator.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "cvycommand.h"

namespace modtest
{
namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString()); }
QString qs(const OdString& text) { return QString::fromStdWString(text.str()); }

// The local names of a keyword list ("Close Undo_Close Undo" → Close, Undo).
QStringList keywordNames(const OdString& keywords)
{
  // Keeps what stands before the first underscore, or the whole list if there is none. Positions
  // in the result are the keyword indices that callers return or throw.
  QString list = qs(keywords);
  const int global = list.indexOf(QLatin1Char('_'));
  if (global >= 0)
    list = list.left(global);
  return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

// Logs the prompt before looking at the queue, so the request that found it empty is recorded too.
QString ScriptedIO::next(const OdString& prompt)
{
  prompts << qs(prompt);
  if (answers.empty())
    throw OdEdCancel();
  QString answer = answers.front();
  answers.pop_front();
  return answer;
}

// Returns normally when nothing matches, leaving the caller to read the answer as a value. A match
// leaves by exception with the index and the name as the list spells it. Whole words match,
// ignoring case: "undo" finds Undo, "u" does not.
void ScriptedIO::checkKeyword(const QString& answer, const OdString& keywords)
{
  const QStringList names = keywordNames(keywords);
  for (int i = 0; i < names.size(); ++i)
    if (answer.compare(names[i], Qt::CaseInsensitive) == 0)
      throw OdEdKeyword(i, od(names[i]));
}

int ScriptedIO::getKeyword(const OdString& prompt, const OdString& keywords, int, int, OdEdInputTracker*)
{
  const QStringList names = keywordNames(keywords);
  // A wrong answer is used up and the question asked again, so the loop ends with a match, an
  // empty answer or the cancel thrown by next().
  for (;;) {
    const QString answer = next(prompt);
    if (answer.isEmpty())
      return -1;
    for (int i = 0; i < names.size(); ++i)
      if (answer.compare(names[i], Qt::CaseInsensitive) == 0)
        return i;
    output << QStringLiteral("Invalid option keyword.");
  }
}

int ScriptedIO::getInt(const OdString& prompt, int, int defaultValue, const OdString& keywords, OdEdInputTracker*)
{
  const QString answer = next(prompt);
  if (answer.isEmpty())
    return defaultValue;
  // Must precede the number parsing, which would refuse a keyword as invalid input.
  checkKeyword(answer, keywords);
  bool ok = false;
  const int value = answer.toInt(&ok);
  if (!ok)
    throw OdError(eInvalidInput);
  return value;
}

double ScriptedIO::getReal(const OdString& prompt, int, double defaultValue, const OdString&, OdEdInputTracker*)
{
  const QString answer = next(prompt);
  return answer.isEmpty() ? defaultValue : answer.toDouble();
}

OdString ScriptedIO::getString(const OdString& prompt, int, const OdString& defaultValue, const OdString& keywords,
                               OdEdInputTracker*)
{
  const QString answer = next(prompt);
  if (answer.isEmpty())
    return defaultValue;
  checkKeyword(answer, keywords);
  return od(answer);
}

void ScriptedIO::putString(const OdString& text) { output << qs(text); }

// Colour requests are not scripted: they log no prompt, take no answer and act as a cancel.
std::shared_ptr<OdCmColor> ScriptedIO::getCmColor(const OdString&, int, const OdCmColor*, const OdString&,
                                                  OdEdInputTracker*)
{
  throw OdEdCancel();
}

OdString ScriptedIO::getFilePath(const OdString& prompt, int, const OdString&, const OdString&,
                                 const OdString& fileName, const OdString&, const OdString&, OdEdInputTracker*)
{
  // The prompt as the program's file-name request shows it: the default in brackets, then ": ".
  QString shown = qs(prompt);
  if (!fileName.isEmpty())
    shown += QStringLiteral(" <") + qs(fileName) + QStringLiteral(">");
  // An empty answer is passed on as it is; the default appears in the logged prompt but is not
  // substituted.
  return od(next(od(shown + QStringLiteral(": "))));
}

OdGePoint3d ScriptedIO::getPoint(const OdString& prompt, int options, const OdGePoint3d*, const OdString& keywords,
                                 OdEdPointTracker*)
{
  const QString answer = next(prompt);
  if (answer.isEmpty()) {
    // With this option the command learns of an empty answer by exception; otherwise it receives
    // m_last as the point.
    if (options & OdEd::kInpThrowEmpty)
      throw OdEdEmptyInput();
    return m_last;
  }
  checkKeyword(answer, keywords);
  // Two or three coordinates are accepted, z defaulting to 0: "10,20" gives (10, 20, 0), while
  // "10" is refused.
  const QStringList parts = answer.split(QLatin1Char(','));
  double c[3] = {0, 0, 0};
  if (parts.size() < 2 || parts.size() > 3)
    throw OdError(eInvalidInput);
  for (int i = 0; i < parts.size(); ++i)
    c[i] = parts[i].toDouble();
  return OdGePoint3d(c[0], c[1], c[2]);
}

// The number is returned as typed, without unit conversion: "90" gives 90.0.
double ScriptedIO::getAngle(const OdString& prompt, int, double defaultValue, const OdString&, OdEdInputTracker*)
{
  const QString answer = next(prompt);
  return answer.isEmpty() ? defaultValue : answer.toDouble();
}

double ScriptedIO::getDist(const OdString& prompt, int, double defaultValue, const OdString&, OdEdInputTracker*)
{
  const QString answer = next(prompt);
  return answer.isEmpty() ? defaultValue : answer.toDouble();
}

OdSmartPtr<OdDbSelectionSet> ScriptedIO::pickfirst()
{
  return OdSmartPtr<OdDbSelectionSet>(); // nothing is pre-selected in these tests
}

OdCmColor ScriptedIO::getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*)
{
  throw OdEdCancel();
}

OdSmartPtr<OdDbSelectionSet> ScriptedIO::select(const OdString& prompt, int, const OdDbSelectionSet*,
                                                const OdString&, OdEdInputTracker*, OdGePoint3dArray*)
{
  prompts << qs(prompt);
  OdDbSelectionSetPtr set = OdDbSelectionSet::createObject(nullptr);
  for (const OdDbObjectId& id : selection)
    set->append(id);
  // A prepared selection serves one request; the next gets an empty set unless the test fills it
  // again.
  selection.clear();
  return set;
}

// ---------------------------------------------------------------------------------------------
CVyDocument* RecordingManager::OpenDocument(const CVyString& path, OdCodePageId* codePage,
                                            unsigned long modeOrArgs, const OdString& password)
{
  OpenCall call;
  call.path = path.toQString();
  call.haveCodePage = codePage != nullptr;
  call.codePage = codePage ? int(*codePage) : 0;
  call.modeOrArgs = modeOrArgs;
  call.password = qs(password);
  // The argument is either a small mode or the address of an argument block; values from 4 up are
  // taken as an address. A small mode gets firstPassResult, a block is carried out below.
  const bool block = modeOrArgs >= 4;
  if (block)
    call.args = *reinterpret_cast<const VyOpenDocumentArgs*>(modeOrArgs);
  // Recorded before any return, so refused and failed requests are logged as well. The block was
  // copied by value, so a test can read it after the caller's own is gone.
  opens.push_back(call);
  if (!block)
    return firstPassResult;
  if (call.args.mode != 43)
    return nullptr;
  try {
    // The drawing is read just to learn whether it can be; the result is dropped, and an SDK error
    // turns into a null document.
    OdStaticRxObject<OdDbHostAppServices> host;
    host.readFile(od(call.path));
  } catch (const OdError&) {
    return nullptr;
  }
  return call.args.document;
}

CVyDocument* RecordingManager::NewDocument(const CVyString& templateName, unsigned long modeOrArgs,
                                           const OdString& text, const CVyString& drawingName)
{
  NewCall call;
  call.templateName = templateName.toQString();
  call.modeOrArgs = modeOrArgs;
  call.text = qs(text);
  call.drawingName = drawingName.toQString();
  // Only the low 32 bits are compared, and the limit is 2: 0 and 1 are plain modes, as is
  // 0x100000001 where unsigned long has 64 bits.
  const bool block = (modeOrArgs & 0xffffffffUL) >= 2;
  if (block)
    call.args = *reinterpret_cast<const VyNewDocumentArgs*>(modeOrArgs);
  news.push_back(call);
  if (!block)
    return firstPassResult;
  return call.args.mode == 44 ? call.args.document : nullptr;
}

bool RecordingManager::CloseDocument(CVyDocument* document)
{
  // Plays a document that refuses to close: the caller gets false, and neither list changes.
  if (std::find(keepOpen.begin(), keepOpen.end(), document) != keepOpen.end())
    return false;
  closed.push_back(document);
  documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
  return true;
}

namespace
{
// Walks the manager's own vector by index, not a copy, so documents closed meanwhile shift it.
// With A, B, C and the index at A, closing A puts B at the index, and a Step then lands on C.
class VectorIterator : public CVyDocumentIterator
{
public:
  std::vector<CVyDocument*>* list = nullptr;
  size_t at = 0;
  bool Done() const override { return at >= list->size(); }
  void Step() override { ++at; }
  CVyDocument* Document() override { return Done() ? nullptr : (*list)[at]; }
  bool Seek(CVyDocument* document) override
  {
    auto it = std::find(list->begin(), list->end(), document);
    // A document not found leaves the index at the list's size, so Done() is true afterwards.
    at = size_t(it - list->begin());
    return it != list->end();
  }
  void Start() override { at = 0; }
};
} // namespace

CVyDocumentIteratorPtr RecordingManager::NewIterator()
{
  OdSmartPtr<VectorIterator> it = OdRxObjectImpl<VectorIterator>::createObject();
  // Must be set before the iterator is used, since Done() dereferences it; the manager has to
  // outlive the iterator.
  it->list = &documents;
  return CVyDocumentIteratorPtr(it.get());
}

// ---------------------------------------------------------------------------------------------
namespace
{
// A function-local static is built on first use and lives until the process exits, so the SDK's
// pointer to it stays valid through odUninitialize.
OdStaticRxObject<OdRxSystemServices>& sdkServices()
{
  static OdStaticRxObject<OdRxSystemServices> services;
  return services;
}
OdStaticRxObject<OdDbHostAppServices>& sdkHost()
{
  static OdStaticRxObject<OdDbHostAppServices> host;
  return host;
}
} // namespace

void CommandsTest::SetUpTestSuite()
{
  // The order matters: the SDK has to run and know the search path before a module can be loaded
  // by name. Teardown goes the opposite way.
  odInitialize(&sdkServices());
  odrxSetModuleSearchPath({OdString(QString::fromUtf8(NORU_TEST_MODULE_DIR).toStdWString())});
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"VYCommands", false).isNull());
}

void CommandsTest::TearDownTestSuite()
{
  odrxDynamicLinker()->unloadModule(L"VYCommands");
  odUninitialize();
}

void CommandsTest::SetUp()
{
  ASSERT_TRUE(m_dir.isValid());
  m_hub = std::make_unique<RecordingHub>();
  // The scope is given the raw hub pointer, so the hub is created first and, in TearDown,
  // destroyed last.
  m_scope = std::make_unique<noru::test::SystemServicesScope>(m_hub.get());
  newDrawing();
  m_context.document = &m_document;
  m_context.io.answers.clear();
  m_context.io.selection.clear();
  m_context.io.prompts.clear();
  m_context.io.output.clear();
}

void CommandsTest::newDrawing()
{
  m_db = sdkHost().createDatabase(true, OdDb::kMetric);
  // Has to follow each replacement of m_db, or commands would keep working on the former drawing.
  m_context.db = m_db.get();
}

void CommandsTest::TearDown()
{
  m_context.db = nullptr;
  m_db.release();
  m_scope.reset();
  m_hub.reset();
}

// Runs the command through the registry's own executeCommand. The ASSERT leaves just this helper,
// so the test body continues after an unknown name.
void CommandsTest::run(const char* name, std::initializer_list<const char*> answers)
{
  m_context.io.answer(answers);
  OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(QString::fromUtf8(name).toStdWString()));
  ASSERT_FALSE(command.isNull()) << name;
  odedRegCmds()->executeCommand(command.get(), &m_context);
}

// Calls Execute directly to obtain its return code. ASSERT macros need a void function, so an
// unsuitable command is reported with ADD_FAILURE and yields 0.
int CommandsTest::execute(const char* name, std::initializer_list<const char*> answers)
{
  m_context.io.answer(answers);
  OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(QString::fromUtf8(name).toStdWString()));
  CVyCommand* vyCommand = dynamic_cast<CVyCommand*>(command.get());
  if (!vyCommand) {
    ADD_FAILURE() << name << " is not registered";
    return 0;
  }
  return vyCommand->Execute(&m_context);
}

// Lists the model space lines in iteration order, skipping other entities and dropping z: a line
// from (0, 0) to (10, 5) reads "0,0-10,5". Qt's default formatting keeps six significant digits,
// so 0.1234567 appears as 0.123457.
QStringList CommandsTest::lines() const
{
  QStringList out;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject());
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject());
    if (line.isNull())
      continue;
    const OdGePoint3d a = line->startPoint(), b = line->endPoint();
    out << QStringLiteral("%1,%2-%3,%4").arg(a.x).arg(a.y).arg(b.x).arg(b.y);
  }
  return out;
}
} // namespace modtest
