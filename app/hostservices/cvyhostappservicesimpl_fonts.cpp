// Fonts: the file of a font name over the support paths, the substitute of a missing font (the
// alternate-font variables, else the user's choice, asked once per name and run), and TrueType
// files by description.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvyeventprocessor.h"
#include "cvysystemservices.h"
#include "cvyttfdatabase.h"
#include "cvyutils.h"
#include "hostservices/cvyfontquestion.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "startup/cvyapplication.h"
#include "vythreadutils.h"

namespace
{
// The key for m_fontMap folds case for storing and for lookup alike, so "txt.shx" and "TXT.SHX"
// share one remembered answer.
CVyString upperKey(const OdString& name) { return CVyString(CVyString(name).toQString().toUpper()); }

// Gives the path the hub finds for a font file name; empty means not found, and also that there is
// no hub yet.
CVyString findFont(const CVyString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->FindFile(name, false, nullptr, kFontFile) : CVyString();
}

// Asking would wait on the main thread; these runs have nobody to answer.
bool silentRun()
{
  if (CVyApplication* app = GetApp()) {
    if (app->IsAutomation() || app->GetStartupSwitches().IsHidden())
      return true;
  }
  if (CVyEventHelperInfo* info = CVyEventHelperInfo::Get()) {
    if (info->IsInsideCOM())
      return true;
  }
  // The active modal widget is asked for on the main thread only, since Qt widgets belong to that
  // thread.
  if (VyThreadUtils::IsMainThread()) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal->objectName() == QLatin1String("CVyDlgBatchPlot"))
        return true;
    }
  }
  return false;
}
} // namespace

// True means an answer is known, and that answer may be empty: mapFontFile stores an empty text
// for "no substitute". Callers must therefore go by the return value and not by the text.
bool CVyHostAppServicesImpl::getMappedFont(const OdString& fontName, OdString& result, bool tryPreferable)
{
  if (fontName.isEmpty())
    return false;
  {
    // The lock covers just the lookup, so the library calls below run without it.
    std::lock_guard<std::mutex> lock(m_fontMutex);
    auto it = m_fontMap.find(upperKey(fontName));
    if (it != m_fontMap.end()) {
      result = it->second.toOdString();
      return true;
    }
  }
  if (!tryPreferable)
    return false;
  // The base class is named explicitly: the override in this class calls getMappedFont itself. The
  // first type that yields a name wins, and that name is not put into the map.
  for (OdFontType type : {kFontTypeTrueType, kFontTypeShx, kFontTypeBig}) {
    const OdString found = OdDbHostAppServices::getPreferableFont(fontName, type);
    if (!found.isEmpty()) {
      result = found;
      return true;
    }
  }
  return false;
}

// Remembers the answer for a name, replacing an earlier one, and returns it so that callers can
// end with it. An empty substitute is stored too and stops later questions about the same name.
OdString CVyHostAppServicesImpl::mapFontFile(const OdString& fontName, const OdString& substitute)
{
  {
    std::lock_guard<std::mutex> lock(m_fontMutex);
    m_fontMap[upperKey(fontName)] = CVyString(substitute);
  }
  CVySystemServices* hub = GetVySystemServices();
  // Reported from the main thread only; a substitution made on a drawing thread is remembered
  // without a message. The mutex is already released here, so code behind the hub may look up
  // fonts.
  if (hub && VyThreadUtils::IsMainThread() && !substitute.isEmpty()) {
    hub->WriteLine(CVyString(QCoreApplication::translate("CVyHostAppServices", "Substituting [%1] for [%2]")
                               .arg(CVyString(substitute).toQString(), CVyString(fontName).toQString())),
                   nullptr, false);
  }
  return substitute;
}

// Gives the code of CVyUtils::ValidateFontType for a type and path, reading the file only when the
// pair has no entry yet. Callers accept the font on 0 and reject it on any other code.
int CVyHostAppServicesImpl::ValidateFontTypeCached(int fontType, const CVyString& path)
{
  const std::pair<int, CVyString> key(fontType, path);
  {
    std::lock_guard<std::mutex> lock(m_fontMutex);
    auto it = m_fontTypeCache.find(key);
    if (it != m_fontTypeCache.end())
      return it->second;
  }
  // Checked outside the lock: reading the file may take a while, and two threads asking for the
  // same pair get the same answer.
  const int code = CVyUtils::ValidateFontType(fontType, path);
  std::lock_guard<std::mutex> lock(m_fontMutex);
  // If another thread stored the pair in the meantime, emplace leaves that entry as it is.
  m_fontTypeCache.emplace(key, code);
  return code;
}

// Answers with a bare file name, or with an empty text when nothing fits. A remembered substitute
// comes first; TrueType names without one are left to the caller, and an empty name goes straight
// to getSubstituteFont.
OdString CVyHostAppServicesImpl::getPreferableFont(const OdString& fontName, OdFontType fontType)
{
  if (fontName.isEmpty())
    return getSubstituteFont(fontName, fontType);
  OdString mapped;
  if (getMappedFont(fontName, mapped, false))
    return mapped;
  if (fontType == kFontTypeTrueType)
    return OdString();

  // Directories are dropped and a missing suffix is filled in: "fonts/txt" asked for as SHX
  // becomes "txt.shx", while "my.font.shx" keeps its whole name, as only the last dot starts the
  // suffix.
  const QFileInfo asPath(CVyString(fontName).toQString());
  QString name = asPath.completeBaseName();
  QString suffix = asPath.suffix();
  if (!suffix.isEmpty())
    name += QLatin1Char('.') + suffix;
  else if (fontType == kFontTypeShx || fontType == kFontTypeShape || fontType == kFontTypeBig) {
    name += QStringLiteral(".shx");
    suffix = QStringLiteral("shx");
  }

  CVyString candidate;
  const CVyString found = findFont(CVyString(name));
  if (found.isEmpty()) {
    // The library's suggestion for SHX and big fonts counts only if its file is found and
    // validates with 0; for other types it is taken as given.
    candidate = CVyString(OdDbHostAppServices::getPreferableFont(CVyString(name).toOdString(), fontType));
    if (!candidate.isEmpty() && (fontType == kFontTypeShx || fontType == kFontTypeBig)) {
      const CVyString candidatePath = findFont(candidate);
      if (candidatePath.isEmpty() || ValidateFontTypeCached(fontType, candidatePath) != 0)
        candidate = CVyString();
    }
  } else if (fontType == kFontTypeShx && (suffix.compare(QLatin1String("ttf"), Qt::CaseInsensitive) == 0 ||
                                          suffix.compare(QLatin1String("ttc"), Qt::CaseInsensitive) == 0)) {
    candidate = CVyString(); // a TrueType file is no SHX font
  } else {
    candidate = found;
  }
  if (candidate.isEmpty())
    return OdString();
  return CVyString(QFileInfo(candidate.toQString()).fileName()).toOdString();
}

// Tries the remembered or preferred name, then the alternate-font variable of the type, then the
// user. Returns through mapFontFile are remembered; a plain empty return leaves the name open, so
// a later call goes through the steps again.
OdString CVyHostAppServicesImpl::getSubstituteFont(const OdString& fontName, OdFontType fontType)
{
  OdString mapped;
  if (getMappedFont(fontName, mapped, true))
    return mapped;
  CVyTTFDatabase* fonts = CVyTTFDatabase::instance();
  if (fonts && !fontName.isEmpty() && fonts->getFamily(CVyString(fontName)))
    return OdString();
  const QString name = CVyString(fontName).toQString();
  if (fontType == kFontTypeShx && (name.compare(QLatin1String("gdt"), Qt::CaseInsensitive) == 0 ||
                                   name.compare(QLatin1String("gdt.shx"), Qt::CaseInsensitive) == 0))
    return OdString();

  OdString alternate;
  if (fontType == kFontTypeShx || fontType == kFontTypeTrueType)
    alternate = getFONTALT();
  else if (fontType == kFontTypeShape)
    alternate = getSHAPEALT();
  else if (fontType == kFontTypeBig)
    alternate = getBIGFONTALT();
  if (!alternate.isEmpty()) {
    CVyString path = findFont(CVyString(alternate));
    // The alternate may be a typeface name and not a file. It is then replaced by the resolved
    // name, and the path comes from the style found or, without one, from that name.
    if (path.isEmpty() && (fontType == kFontTypeShx || fontType == kFontTypeTrueType)) {
      const CVyTTFStyle* style = nullptr;
      CVyString resolved;
      if (CVyUtils::ResolveFontName(CVyString(alternate), &style, resolved)) {
        alternate = resolved.toOdString();
        path = style ? style->fontFile : resolved;
      }
    }
    // An alternate that is missing or of the wrong type is passed over, and the search goes on to
    // the question.
    if (!path.isEmpty() && ValidateFontTypeCached(fontType, path) == 0)
      return mapFontFile(fontName, alternate);
  }

  if (fontType == kFontTypeUnknown)
    return OdString();
  // The empty answer is remembered here, so the rest of the run does not come back to this point
  // for the same name.
  if (silentRun())
    return mapFontFile(fontName, OdString());
  const bool mainThread = VyThreadUtils::IsMainThread();
  CVyEventHelperInfo* info = CVyEventHelperInfo::Get();
  // No question is opened from within a paint event. Nothing is remembered, so a call outside
  // painting can still ask.
  if (mainThread && info && info->IsPaintEvent())
    return OdString();
  // A drawing thread outside a kernel task may be one the main thread waits for: asking from it
  // could never be answered. It gets no substitute this time, and nothing is remembered.
  if (!mainThread && !VyThreadUtils::Task::GetCurrentTask())
    return OdString();

  bool accepted = false;
  CVyString chosen;
  // The lambda writes to locals of this function by reference, so the call must not return before
  // it has run.
  VyThreadUtils::Task::StaticExecuteInMainThread(
    [&] {
      if (CVyFontQuestion* question = CVyFontQuestion::Get())
        accepted = question->AskSubstitute(static_cast<int>(fontType), CVyString(fontName), chosen);
    },
    true, true);
  if (accepted && !chosen.isEmpty())
    return mapFontFile(fontName, chosen.toOdString());
  return mapFontFile(fontName, OdString());
}

// On false, without a font database or a matching style, fileName keeps the value it had.
bool CVyHostAppServicesImpl::ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, OdString& fileName)
{
  CVyTTFDatabase* fonts = CVyTTFDatabase::instance();
  if (!fonts)
    return false;
  const CVyTTFStyle* style = fonts->findByDescriptor(descriptor, false);
  if (!style)
    return false;
  fileName = style->fontFile.toOdString();
  return true;
}

OdString CVyHostAppServicesImpl::getAlternateFontName() const { return getFONTALT(); }

OdString CVyHostAppServicesImpl::getFontMapFileName() const
{
  const OdString fontMap = getFONTMAP();
  if (fontMap.isEmpty())
    return OdString();
  return const_cast<CVyHostAppServicesImpl*>(this)->findFile(fontMap, nullptr, kFontMapFile);
}
