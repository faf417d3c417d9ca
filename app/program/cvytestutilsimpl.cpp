#include "program/cvytestutilsimpl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTextStream>

#include <algorithm>
#include <new>

#include "EdCommandStack.h"
#include "Ge/GePoint3d.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyapplications.h"
#include "cvycommand.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvyperceptivecomparisondata.h"
#include "cvysecurity.h"
#include "cvysystemservices.h"
#include "cvytimers.h"
#include "cvyutils.h"
#include "cvyview.h"
#include "documents/cvydocumentimpl.h"
#include "moduleservices/cvyperceptivecomparison.h"
#include "qpxresbuf.h"
#include "vysafefileqt.h"

namespace
{
OdStaticRxObject<CVyTestUtilsImpl>* g_testUtils = nullptr;

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kGreen = 0xFF00C800u;
constexpr unsigned int kBlue = 0xFF0000C8u;
constexpr unsigned int kRed = 0xFFC80000u;

// Four channels, alpha included, within 5 of each other.
bool matches(QRgb a, QRgb b)
{
  return std::abs(qAlpha(a) - qAlpha(b)) <= 5 && std::abs(qRed(a) - qRed(b)) <= 5 &&
         std::abs(qGreen(a) - qGreen(b)) <= 5 && std::abs(qBlue(a) - qBlue(b)) <= 5;
}

bool someMatchAround(const QImage& picture, int x, int y, int r, QRgb wanted)
{
  for (int i = std::max(0, x - r); i <= std::min(picture.width() - 1, x + r); ++i)
    for (int j = std::max(0, y - r); j <= std::min(picture.height() - 1, y + r); ++j)
      if (matches(picture.pixel(i, j), wanted))
        return true;
  return false;
}

// A shift is tolerated only when it is explained in both directions.
bool neighbourhoodMatch(const QImage& first, const QImage& second, int x, int y, int r)
{
  return someMatchAround(first, x, y, r, second.pixel(x, y)) && someMatchAround(second, x, y, r, first.pixel(x, y));
}

CVyDocumentImpl* testDocument()
{
  if (!g_testUtils)
    return nullptr;
  if (IVyTestContext* context = g_testUtils->Context())
    return VyDocumentImplOf(context->GetVyDocument());
  return VyDocumentImplOf(ACTIVE_DOCUMENT());
}

// A picture saved the safe way (a temporary file renamed over the target), in the format its
// name asks for (PNG when it names none); false when nothing was written.
bool savePictureFile(const QImage& picture, const QString& path)
{
  if (picture.isNull() || path.isEmpty())
    return false;
  QByteArray format = QFileInfo(path).suffix().toLatin1();
  if (format.isEmpty())
    format = "PNG";
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, format.constData()))
    return false;
  return VySafeFile::writeFile(path, bytes);
}

CVyDisplayDevice* displayOf(CVyDocumentImpl* document)
{
  return document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr;
}
} // namespace

// ---- the LISP functions -------------------------------------------------------------------------

namespace VyTestQPX
{
IVyTestContext* GetCurrentTestContext() { return g_testUtils ? g_testUtils->Context() : nullptr; }

CVyAPI* GetCurrentTestQPX()
{
  IVyTestContext* context = GetCurrentTestContext();
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  return document ? document->GetVyAPI() : nullptr;
}

int GetCommandOutput() { return GetCurrentTestContext() ? QPX_OK : QPX_ERROR; }

namespace
{
// An argument error: the text as it stands (never as a format), a nil result. The call itself
// ends normally, so that the script goes on with nil as its value.
int errorWithMsg(CVyAPI* api, const QString& message)
{
  api->qpx_printfW(L"%ls", message.toStdWString().c_str());
  api->qpx_retnil();
  return QPX_OK;
}

bool isString(const qpx_resbufW* node) { return node && node->type == QPX_T_STRING && node->value.string; }
QString text(const qpx_resbufW* node) { return QString::fromWCharArray(node->value.string); }

// The developer API of the test document, null when there is none.
CVyAPI* testApi() { return GetCurrentTestQPX(); }

// No service, context or test document: nothing is printed and the caller gets nil. The LISP
// engine turns a failed call into an error that would end the script, so the call ends normally.
int quietNil()
{
  if (CVyAPI* caller = VYAPI())
    caller->qpx_retnil();
  return QPX_OK;
}

int savePicture(CVyAPI* api, bool ok, const QImage& picture, const qpx_resbufW* file, const char* failure)
{
  if (!ok)
    return errorWithMsg(api, QString::fromLatin1(failure));
  if (!savePictureFile(picture, text(file)))
    return errorWithMsg(api, QStringLiteral("*Error*: Can't save image: %1\n").arg(text(file)));
  api->qpx_retnil();
  return QPX_OK;
}

int getTimerByBuf(CVyAPI* api, const qpx_resbufW* key, CVyIncrementalTimer*& timer)
{
  timer = nullptr;
  if (!key)
    return errorWithMsg(api, QStringLiteral("*Error*: Timer key should be passed!\n"));
  if (!isString(key))
    return errorWithMsg(api, QStringLiteral("*Error*: String should be passed as Timer key!\n"));
  timer = CVyIncrementalTimerManager::getTimer(text(key), false, false);
  if (!timer)
    return errorWithMsg(api, QStringLiteral("\n*Error*: No such Timer: ") + text(key));
  return QPX_OK;
}

int CountersStatistics(CVyAPI* api, const qpx_resbufW* args)
{
  if (!args)
    return errorWithMsg(api, QStringLiteral("*Error*: No string parameter passed!\n"));
  if (!isString(args))
    return errorWithMsg(api, QStringLiteral("*Error*: String parameter should be passed!\n"));
  const QString command = text(args);
  auto is = [&command](const char* name) { return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  if (is("getTimer") || is("resetTimer")) {
    CVyIncrementalTimer* timer = nullptr;
    getTimerByBuf(api, args->next, timer);
    if (!timer)
      return QPX_OK;
    if (is("resetTimer")) {
      timer->reset();
      api->qpx_retnil();
      return QPX_OK;
    }
    CVyIncrementalTimerInfo info;
    timer->getInfo(info);
    qpx_resbufW* list = api->qpx_buildlistW(
      QPX_T_LONG, static_cast<std::int32_t>(info.calls), QPX_T_REAL, info.totalMs, QPX_T_REAL, info.averageMs,
      QPX_T_REAL, info.maximumMs, QPX_T_LONG, static_cast<std::int32_t>(info.totalNs), QPX_T_LONG,
      static_cast<std::int32_t>(info.minimumNs), QPX_T_LONG, static_cast<std::int32_t>(info.maximumNs), 0);
    if (!list)
      return errorWithMsg(api, QStringLiteral("*Error*: Unable to create the result list\n"));
    api->qpx_retlistW(list);
    api->qpx_relrbW(list);
    return QPX_OK;
  }
  if (is("resetAll"))
    CVyIncrementalTimerManager::resetAll();
  else if (is("enableAll"))
    CVyIncrementalTimerManager::enableAll(true);
  else if (is("disableAll"))
    CVyIncrementalTimerManager::enableAll(false);
  else
    return errorWithMsg(api, QStringLiteral("*Error*: No such command: ") + command + QLatin1Char('\n'));
  api->qpx_retnil();
  return QPX_OK;
}
} // namespace

int Statistics()
{
  CVyAPI* api = testApi();
  if (!api)
    return quietNil();
  const qpx_resbufW* args = api->qpx_getargsW();
  if (!args)
    return errorWithMsg(api, QStringLiteral("*Error*: No string parameter passed!\n"));
  if (!isString(args))
    return errorWithMsg(api, QStringLiteral("*Error*: String parameter should be passed!\n"));
  const QString kind = text(args).toLower();
  if (kind == QLatin1String("counters"))
    return CountersStatistics(api, args->next);
  if (kind != QLatin1String("gs"))
    return errorWithMsg(api, QStringLiteral("*Error*: No such type of command: ") + kind + QLatin1Char('\n'));
  const qpx_resbufW* option = args->next;
  if (!isString(option))
    return errorWithMsg(api, QStringLiteral("*Error*: option string parameter should be passed!\n"));
  const QString name = text(option).toLower();
  CVyDocumentImpl* document = testDocument();
  if (name == QLatin1String("capture")) {
    const qpx_resbufW* file = option->next;
    if (!isString(file))
      return errorWithMsg(api, QStringLiteral("*Error*: filename string should be passed!\n"));
    QImage picture;
    const bool ok = g_testUtils->TestGSCapture(picture);
    return savePicture(api, ok, picture, file, "*Error*: TestGSCapture failed\n");
  }
  if (name == QLatin1String("trackers")) {
    const qpx_resbufW* point = option->next;
    if (!point || point->type != QPX_T_POINT3D)
      return errorWithMsg(api, QStringLiteral("*Error*: cursor point should be passed!\n"));
    const qpx_resbufW* file = point->next;
    if (!isString(file))
      return errorWithMsg(api, QStringLiteral("*Error*: filename string should be passed!\n"));
    QImage picture;
    const OdGePoint3d at(point->value.point[0], point->value.point[1], point->value.point[2]);
    const bool ok = g_testUtils->TestGSTrackers(picture, at, 0);
    return savePicture(api, ok, picture, file, "*Error*: TestGSTrackers failed\n");
  }
  if (name == QLatin1String("redraw") || name == QLatin1String("regen")) {
    if (CVyDisplayDevice* device = displayOf(document))
      name == QLatin1String("redraw") ? device->Redraw() : device->Regen();
    api->qpx_retnil();
    return QPX_OK;
  }
  return errorWithMsg(api, QStringLiteral("*Error*: unknown option: ") + name + QLatin1Char('\n'));
}

int ReportTestStatus()
{
  CVyAPI* api = testApi();
  IVyTestContext* context = GetCurrentTestContext();
  if (!api || !context)
    return quietNil();
  const qpx_resbufW* args = api->qpx_getargsW();
  if (!args)
    return errorWithMsg(api, QStringLiteral("*Error*: No string parameter passed!\n"));
  if (!isString(args))
    return errorWithMsg(api, QStringLiteral("*Error*: String parameter should be passed!\n"));
  if (text(args) != QLatin1String("report"))
    return errorWithMsg(api, QStringLiteral("*Error*: No such type of command: ") + text(args) + QLatin1Char('\n'));
  const qpx_resbufW* status = args->next;
  if (!status)
    return errorWithMsg(api, QStringLiteral("*Error*: No status string parameter passed!\n"));
  if (!isString(status))
    return errorWithMsg(api, QStringLiteral("*Error*: String status parameter should be passed!\n"));
  const qpx_resbufW* comment = status->next;
  if (!comment)
    return errorWithMsg(api, QStringLiteral("*Error*: No comment parameter passed!\n"));
  if (!isString(comment))
    return errorWithMsg(api, QStringLiteral("*Error*: String comment parameter should be passed!\n"));
  const bool success = text(status).compare(QLatin1String("success"), Qt::CaseInsensitive) == 0;
  context->ReportStatus(success, CVyString(text(comment)), CVyString(), 0);
  api->qpx_retnil();
  return QPX_OK;
}

int ComparePictures()
{
  CVyAPI* api = testApi();
  if (!api)
    return quietNil();
  const qpx_resbufW* source = api->qpx_getargsW();
  if (!isString(source))
    return errorWithMsg(api, QStringLiteral("*Error*: First parameter should be string!\n"));
  const qpx_resbufW* reference = source->next;
  if (!isString(reference))
    return errorWithMsg(api, QStringLiteral("*Error*: Second parameter should be string!\n"));
  const qpx_resbufW* difference = reference->next;
  if (!isString(difference))
    return errorWithMsg(api, QStringLiteral("*Error*: Third parameter should be string!\n"));
  const qpx_resbufW* threshold = difference->next;
  // An integer too large for 16 bits comes as a 32-bit one.
  if (!threshold || (threshold->type != QPX_T_SHORT && threshold->type != QPX_T_LONG))
    return errorWithMsg(api, QStringLiteral("*Error*: Fourth parameter should be int!\n"));
  const long limit = threshold->type == QPX_T_SHORT ? threshold->value.shortValue : threshold->value.longValue;
  const QImage sourcePicture(text(source));
  if (sourcePicture.isNull())
    return errorWithMsg(api, QStringLiteral("*Error*: Can't read source image!\n"));
  const QImage referencePicture(text(reference));
  if (referencePicture.isNull())
    return errorWithMsg(api, QStringLiteral("*Error*: Can't read reference image!\n"));
  QImage differencePicture;
  int different = 0;
  int near = 0;
  g_testUtils->CompareImages(referencePicture, sourcePicture, differencePicture, 0, different, near);
  if (!text(difference).isEmpty() && !savePictureFile(differencePicture, text(difference)))
    return errorWithMsg(api, QStringLiteral("*Error*: Can't save image: %1\n").arg(text(difference)));
  if (different < limit)
    api->qpx_rett();
  else
    api->qpx_retnil();
  return QPX_OK;
}

namespace
{
int folderOf(CVyString (IVyTestContext::*folder)() const)
{
  CVyAPI* api = testApi();
  IVyTestContext* context = GetCurrentTestContext();
  if (!api || !context)
    return quietNil();
  api->qpx_retstrW((context->*folder)().toQString().toStdWString().c_str());
  return QPX_OK;
}
} // namespace

int GetSourceFolder() { return folderOf(&IVyTestContext::GetSourceFolder); }
int GetReferenceFolder() { return folderOf(&IVyTestContext::GetReferenceFolder); }
int GetDestinationFolder() { return folderOf(&IVyTestContext::GetDestinationFolder); }
} // namespace VyTestQPX

namespace
{
struct Function
{
  const wchar_t* name;
  int (*function)();
};
const Function kFunctions[] = {
  {L"vyatf_statistics", &VyTestQPX::Statistics},
  {L"vyatf_reportteststatus", &VyTestQPX::ReportTestStatus},
  {L"vyatf_comparepictures", &VyTestQPX::ComparePictures},
  {L"vyatf_getsourcefolder", &VyTestQPX::GetSourceFolder},
  {L"vyatf_getreferencefolder", &VyTestQPX::GetReferenceFolder},
  {L"vyatf_getdestinationfolder", &VyTestQPX::GetDestinationFolder},
};
} // namespace

// ---- the command --------------------------------------------------------------------------------

namespace VyTestCmds
{
class CVyCommandVYATF : public CVyCommand
{
public:
  CVyCommandVYATF() { AddFlags(0x5840003); }
  const OdString globalName() const override { return OdString(L"_VYATF_TR"); }
  int Execute(OdEdCommandContext*) override
  {
    if (!g_testUtils)
      return QPX_ERROR;
    QImage picture;
    if (!g_testUtils->TestGSTrackers(picture, OdGePoint3d(0, 0, 0), 0))
      return QPX_ERROR;
    return savePictureFile(picture, QStringLiteral("vyatf_tr.png")) ? QPX_OK : QPX_ERROR;
  }
};
OdStaticRxObject<CVyCommandVYATF> g_commandVYATF;
} // namespace VyTestCmds

// ---- the default context ------------------------------------------------------------------------

CVyDefaultTestContext::CVyDefaultTestContext()
  : m_sourceFolder(QStringLiteral(".")), m_destinationFolder(QDir::tempPath())
{
}

CVyDocument* CVyDefaultTestContext::GetVyDocument() const { return ACTIVE_DOCUMENT(); }

void CVyDefaultTestContext::ReportStatus(bool success, const CVyString& message, const CVyString&, unsigned long)
{
  const QString line =
    (success ? QStringLiteral("<p style=\"color:#009900\">SUCCESS: %1</p>")
             : QStringLiteral("<p style=\"color:#990000;font-weight:bold\">FAILURE: %1</p>"))
      .arg(message.toQString());
  if (CVySystemServices* services = GetVySystemServices())
    services->WriteLine(CVyString(line), GetVyDocument(), false);
}

CVyString CVyDefaultTestContext::GetSourceFolder() const
{
  if (CVyDocument* document = ACTIVE_DOCUMENT())
    if (CVyDatabase* db = document->GetVyDatabase()) {
      const QString file = QString::fromStdWString(std::wstring(db->getFilename().c_str()));
      if (!file.isEmpty())
        m_sourceFolder = CVyString(QFileInfo(file).absolutePath() + QLatin1Char('/'));
    }
  return m_sourceFolder;
}

CVyString CVyDefaultTestContext::GetReferenceFolder() const { return GetSourceFolder(); }
CVyString CVyDefaultTestContext::GetDestinationFolder() const { return m_destinationFolder; }

// ---- the service --------------------------------------------------------------------------------

CVyTestUtilsImpl::CVyTestUtilsImpl() : CVyQPXFuncRegistrator(true) {}

CVyTestUtilsImpl::~CVyTestUtilsImpl()
{
  // What a framework left installed is only taken off; the default context is ours.
  QMutexLocker lock(&m_mutex);
  if (m_commandRegistered)
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeCmd(&VyTestCmds::g_commandVYATF);
  m_commandRegistered = false;
  if (!m_contexts.empty())
    UnInitializeRegistrator();
  m_contexts.clear();
  delete m_defaultContext;
  m_defaultContext = nullptr;
}

IVyTestContext* CVyTestUtilsImpl::Context() const
{
  QMutexLocker lock(&m_mutex);
  return m_contexts.empty() ? nullptr : m_contexts.back();
}

void CVyTestUtilsImpl::InstallTestContext(IVyTestContext* context)
{
  if (!context)
    return;
  QMutexLocker lock(&m_mutex);
  const bool wasEmpty = m_contexts.empty();
  m_contexts.erase(std::remove(m_contexts.begin(), m_contexts.end(), context), m_contexts.end());
  m_contexts.push_back(context);
  InitializeRegistrator();
  if (wasEmpty && !m_commandRegistered)
    if (OdEdCommandStackPtr stack = odedRegCmds()) {
      try {
        stack->addCommand(&VyTestCmds::g_commandVYATF);
        m_commandRegistered = true;
      } catch (const OdError&) {
        // Another service of this process holds the name.
      }
    }
}

void CVyTestUtilsImpl::RemoveTestContext(IVyTestContext* context)
{
  QMutexLocker lock(&m_mutex);
  auto found = std::find(m_contexts.begin(), m_contexts.end(), context);
  if (found == m_contexts.end())
    return;
  m_contexts.erase(found);
  if (!m_contexts.empty())
    return;
  UnInitializeRegistrator();
  if (m_commandRegistered) {
    m_commandRegistered = false;
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeCmd(&VyTestCmds::g_commandVYATF);
  }
}

bool CVyTestUtilsImpl::IsCommandRegistered() const
{
  QMutexLocker lock(&m_mutex);
  return m_commandRegistered;
}

void CVyTestUtilsImpl::InstallDefaultContext()
{
  QMutexLocker lock(&m_mutex);
  if (!m_defaultContext)
    m_defaultContext = new CVyDefaultTestContext();
  InstallTestContext(m_defaultContext);
}

void CVyTestUtilsImpl::RemoveDefaultContext()
{
  QMutexLocker lock(&m_mutex);
  if (!m_defaultContext)
    return;
  RemoveTestContext(m_defaultContext);
  delete m_defaultContext;
  m_defaultContext = nullptr;
}

QString CVyTestUtilsImpl::TrustedFunctionsFile()
{
  const QString candidate = QDir(CVyUtils::applicationDirPath()).absoluteFilePath(QStringLiteral("ATF_funcs.lsp"));
  if (!QFileInfo::exists(candidate))
    return QString();
  QString file;
  if (!VyCodeFileRefusal(candidate, &file).isEmpty() || file.isEmpty())
    return QString();
  return file;
}

void CVyTestUtilsImpl::RegisterQPXFunctions(CVyDocument* document)
{
  CVyAPI* api = document ? document->GetVyAPI() : nullptr;
  if (!api)
    return;
  // The framework's LISP file, from the program's own folder only, by the path judged.
  const QString lisp = TrustedFunctionsFile();
  CVySystemServices* services = GetVySystemServices();
  if (!lisp.isEmpty() && services && services->GetVyApplications())
    services->GetVyApplications()->LoadApplication(document, CVyString(lisp));
  for (const Function& f : kFunctions)
    api->qpx_register_funcW(f.name, f.function);
}

void CVyTestUtilsImpl::UnregisterQPXFunctions(CVyDocument* document)
{
  CVyAPI* api = document ? document->GetVyAPI() : nullptr;
  if (!api)
    return;
  for (const Function& f : kFunctions)
    api->qpx_unregisterW(f.name);
}

// ---- pictures -----------------------------------------------------------------------------------

bool CVyTestUtilsImpl::IsEqual(unsigned int a, unsigned int b, unsigned int tolerance)
{
  const unsigned int sum = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
  return sum <= tolerance;
}

void CVyTestUtilsImpl::CompareImages(const QImage& first, const QImage& second, QImage& difference, int tolerance,
                                     int& different, int& near)
{
  difference = QImage(first.size(), QImage::Format_RGB32);
  near = 0;
  if (first.size() != second.size()) {
    difference.fill(kRed);
    different = first.width() * first.height();
    return;
  }
  different = 0;
  for (int x = 0; x < first.width(); ++x)
    for (int y = 0; y < first.height(); ++y) {
      const QRgb a = first.pixel(x, y);
      const QRgb b = second.pixel(x, y);
      if (a == b) {
        difference.setPixel(x, y, kWhite);
        continue;
      }
      const bool tolerated = IsEqual(a, b, 6) || (tolerance > 0 && neighbourhoodMatch(first, second, x, y, tolerance));
      if (tolerated) {
        ++near;
        difference.setPixel(x, y, kGreen);
      } else {
        ++different;
        difference.setPixel(x, y, kRed);
      }
    }
}

void CVyTestUtilsImpl::CompareImagesWithTolerance(const QImage& first, const QImage& second, QImage& difference,
                                                  int tolerance, int background, int& different, int& tolerated,
                                                  int& backgroundTolerated)
{
  const int radius = std::max(1, tolerance);
  tolerated = 0;
  backgroundTolerated = 0;
  difference = QImage(first.size(), QImage::Format_RGB32);
  if (first.size() != second.size()) {
    difference.fill(kRed);
    different = first.width() * first.height();
    return;
  }
  bool backgroundRule = background > 0 && !first.isNull();
  QRgb backgroundColour = 0;
  if (backgroundRule) {
    const QRgb corners[4] = {first.pixel(0, 0), first.pixel(first.width() - 1, 0), first.pixel(0, first.height() - 1),
                             first.pixel(first.width() - 1, first.height() - 1)};
    int best = 0;
    for (QRgb c : corners) {
      const int count = static_cast<int>(std::count(std::begin(corners), std::end(corners), c));
      if (count > best) {
        best = count;
        backgroundColour = c;
      }
    }
  }
  different = 0;
  for (int x = 0; x < first.width(); ++x)
    for (int y = 0; y < first.height(); ++y) {
      const QRgb a = first.pixel(x, y);
      const QRgb b = second.pixel(x, y);
      if (a == b) {
        difference.setPixel(x, y, kWhite);
      } else if (IsEqual(a, b, 6) || neighbourhoodMatch(first, second, x, y, radius)) {
        ++tolerated;
        difference.setPixel(x, y, kGreen);
      } else if (backgroundRule && a != backgroundColour && b != backgroundColour) {
        ++tolerated;
        ++backgroundTolerated;
        difference.setPixel(x, y, kBlue);
      } else {
        ++different;
        difference.setPixel(x, y, kRed);
      }
    }
}

bool CVyTestUtilsImpl::CompareImagesPerceptively(const CVyPerceptiveComparisonInput& input,
                                                 CVyPerceptiveComparisonMethodOutput& output)
{
  CVyPerceptiveComparison comparison(input);
  return comparison.Run(&output);
}

bool CVyTestUtilsImpl::TestGSCapture(QImage& picture)
{
  picture = QImage();
  if (Context() && !Context()->GetVyDocument())
    return false;
  CVyDisplayDevice* device = displayOf(testDocument());
  if (!device)
    return false;
  // A device that has no picture to give (no display) has not captured anything.
  picture = device->GetScreenPicture(0, 0);
  return !picture.isNull();
}

bool CVyTestUtilsImpl::TestGSTrackers(QImage& picture, const OdGePoint3d& point, unsigned int flags)
{
  picture = QImage();
  CVyDocumentImpl* document = testDocument();
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  if (!view)
    return false;
  const QPointF at = view->WorldToScreen(point);
  QMouseEvent move(QEvent::MouseMove, QPointF(int(at.x()), int(at.y())), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QEvent* events[2] = {&move, nullptr};
  return TestGSTrackers(picture, events, flags);
}

bool CVyTestUtilsImpl::TestGSTrackers(QImage& picture, QEvent**, unsigned int)
{
  // The render framework of this build keeps no tracker overlay apart from the screen picture,
  // so there is no tracker picture to hand out.
  picture = QImage();
  return false;
}

// ---- files --------------------------------------------------------------------------------------

bool VyTestLoadLines(const CVyString& path, QStringList& lines)
{
  lines.clear();
  QFile file(path.toQString());
  if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  QTextStream stream(&file);
  while (!stream.atEnd())
    lines.append(stream.readLine().trimmed());
  return true;
}

bool CVyTestUtilsImpl::CompareXML(const CVyString& reference, const CVyString& output, const CVyString&)
{
  IVyTestContext* context = Context();
  const CVyString source(QStringLiteral("CVyTestUtils::CompareXML"));
  QStringList expected;
  if (!VyTestLoadLines(reference, expected)) {
    if (context)
      context->ReportStatus(false, CVyString(QStringLiteral("Can't load reference: %1").arg(reference.toQString())),
                            source, 0);
    return false;
  }
  QStringList produced;
  if (!VyTestLoadLines(output, produced)) {
    if (context)
      context->ReportStatus(false, CVyString(QStringLiteral("Can't load output: %1").arg(output.toQString())), source,
                            0);
    return false;
  }
  if (expected != produced) {
    if (context)
      context->ReportStatus(false, CVyString(QStringLiteral("The files are different.")), source, 0);
    return false;
  }
  return true;
}

// ---- life ---------------------------------------------------------------------------------------

void VyTestUtilsInitialize()
{
  if (g_testUtils)
    return;
  void* memory = odrxAlloc(sizeof(OdStaticRxObject<CVyTestUtilsImpl>));
  if (!memory)
    throw std::bad_alloc();
  g_testUtils = new (memory) OdStaticRxObject<CVyTestUtilsImpl>();
  SetVyTestUtils(g_testUtils);
}

void VyTestUtilsUninitialize()
{
  if (!g_testUtils)
    return;
  SetVyTestUtils(nullptr);
  g_testUtils->~OdStaticRxObject<CVyTestUtilsImpl>();
  odrxFree(g_testUtils);
  g_testUtils = nullptr;
}
