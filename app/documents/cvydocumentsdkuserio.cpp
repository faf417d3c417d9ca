#include "cvydocumentsdkuserio.h"

#include <QStringList>

#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "OdError.h"
#include "ResBuf.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
struct Keywords
{
  std::vector<CVyString> local;
  std::vector<CVyString> global;
};

// "Close Undo" or "Schliessen Zurueck _Close Undo": local names, then the global ones after "_".
Keywords splitKeywords(const OdString& keywords)
{
  Keywords result;
  const QString text = QString::fromStdWString(keywords.str());
  const int global = text.indexOf(QLatin1Char('_'));
  const QStringList local = text.left(global < 0 ? text.size() : global).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QStringList globals =
    global < 0 ? local : text.mid(global + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& name : local)
    result.local.emplace_back(name);
  for (const QString& name : globals)
    result.global.emplace_back(name);
  return result;
}

int keywordIndex(const OdString& keywords, const CVyString& answer)
{
  const Keywords names = splitKeywords(keywords);
  const QString text = answer.toQString().trimmed();
  for (size_t i = 0; i < names.global.size(); ++i)
    if (names.global[i].toQString().compare(text, Qt::CaseInsensitive) == 0)
      return int(i);
  for (size_t i = 0; i < names.local.size(); ++i)
    if (names.local[i].toQString().compare(text, Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

OdString od(const CVyString& text) { return text.toOdString(); }
} // namespace

void CVyDocumentSdkUserIO::keywordsForNext(const OdString& keywords, int flags)
{
  const Keywords names = splitKeywords(keywords);
  m_engine.Initget(flags, names.global, names.local);
}

bool CVyDocumentSdkUserIO::check(int code, const OdString& keywords, int options)
{
  switch (code) {
  case RTNORM:
    return true;
  case RTNONE:
    if (options & OdEd::kInpThrowEmpty)
      throw OdEdEmptyInput();
    return false;
  case RTCAN:
    throw OdEdCancel();
  case RTKWORD: {
    const CVyString answer = m_engine.GetUserInput();
    // The engine answers Enter without a default as an empty keyword.
    if (answer.toQString().trimmed().isEmpty())
      return check(RTNONE, keywords, options);
    const int index = keywordIndex(keywords, answer);
    if (index >= 0)
      throw OdEdKeyword(index, splitKeywords(keywords).global[size_t(index)].toOdString());
    throw OdEdKeyword(-1, od(answer));
  }
  default:
    throw OdError(eInvalidInput);
  }
}

int CVyDocumentSdkUserIO::getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex, int options,
                                     OdEdInputTracker*)
{
  keywordsForNext(keywords, 0);
  CVyString result;
  const int code = m_engine.GetKeyword(CVyString(prompt), CVyString(), result);
  if (code == RTNONE || (code == RTNORM && result.isEmpty())) {
    check(RTNONE, keywords, options);
    return defaultIndex;
  }
  check(code, keywords, options);
  const int index = keywordIndex(keywords, result);
  if (index < 0)
    throw OdError(eInvalidInput);
  return index;
}

int CVyDocumentSdkUserIO::getInt(const OdString& prompt, int options, int defaultValue, const OdString& keywords,
                                 OdEdInputTracker*)
{
  keywordsForNext(keywords, 0);
  int result = defaultValue;
  const int code = m_engine.GetInt(CVyString(prompt), &defaultValue, &result);
  return check(code, keywords, options) ? result : defaultValue;
}

double CVyDocumentSdkUserIO::getReal(const OdString& prompt, int options, double defaultValue,
                                     const OdString& keywords, OdEdInputTracker*)
{
  keywordsForNext(keywords, 0);
  double result = defaultValue;
  const int code = m_engine.GetDouble(CVyString(prompt), &defaultValue, &result);
  return check(code, keywords, options) ? result : defaultValue;
}

OdString CVyDocumentSdkUserIO::getString(const OdString& prompt, int options, const OdString& defaultValue,
                                         const OdString& keywords, OdEdInputTracker*)
{
  keywordsForNext(keywords, 0);
  CVyString result;
  int code = m_engine.GetString((options & 1) != 0, CVyString(prompt), CVyString(defaultValue), result);
  // The engine answers an empty text without a default as a keyword answer; a text request
  // without keywords takes any text as its value.
  if (code == RTKWORD && (result.isEmpty() || keywordIndex(keywords, result) < 0)) {
    if (result.isEmpty()) {
      check(RTNONE, keywords, options);
      return defaultValue;
    }
    code = RTNORM;
  }
  if (code == RTNORM && result.isEmpty() && (options & OdEd::kInpThrowEmpty))
    throw OdEdEmptyInput();
  return check(code, keywords, options) ? od(result) : defaultValue;
}

void CVyDocumentSdkUserIO::putString(const OdString& text) { m_engine.Write(CVyString(text) + CVyString(L"\n")); }

std::shared_ptr<OdCmColor> CVyDocumentSdkUserIO::getCmColor(const OdString&, int, const OdCmColor*, const OdString&,
                                                           OdEdInputTracker*)
{
  throw OdEdCancel();
}

OdString CVyDocumentSdkUserIO::getFilePath(const OdString& prompt, int options, const OdString&, const OdString&,
                                           const OdString& fileName, const OdString&, const OdString& keywords,
                                           OdEdInputTracker* tracker)
{
  return getString(prompt, 1 | (options & OdEd::kInpThrowEmpty), fileName, keywords, tracker);
}

OdGePoint3d CVyDocumentSdkUserIO::getPoint(const OdString& prompt, int options, const OdGePoint3d* basePoint,
                                           const OdString& keywords, OdEdPointTracker*)
{
  keywordsForNext(keywords, 0);
  OdGePoint3d result;
  const int code = m_engine.GetPoint(CVyString(prompt), nullptr, basePoint, result);
  if (!check(code, keywords, options))
    return m_last;
  m_last = result;
  return result;
}

double CVyDocumentSdkUserIO::getAngle(const OdString& prompt, int options, double defaultValue,
                                      const OdString& keywords, OdEdInputTracker* tracker)
{
  return getReal(prompt, options, defaultValue, keywords, tracker);
}

double CVyDocumentSdkUserIO::getDist(const OdString& prompt, int options, double defaultValue,
                                     const OdString& keywords, OdEdInputTracker*)
{
  keywordsForNext(keywords, 0);
  double result = defaultValue;
  const int code = m_engine.GetDist(CVyString(prompt), &defaultValue, nullptr, &result);
  return check(code, keywords, options) ? result : defaultValue;
}

OdSmartPtr<OdDbSelectionSet> CVyDocumentSdkUserIO::pickfirst() { return OdSmartPtr<OdDbSelectionSet>(); }

OdCmColor CVyDocumentSdkUserIO::getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*)
{
  throw OdEdCancel();
}

// Object picking needs the drawing window's selection, which the engine does not offer yet: the
// request is cancelled rather than answered with a wrong selection.
OdSmartPtr<OdDbSelectionSet> CVyDocumentSdkUserIO::select(const OdString&, int, const OdDbSelectionSet*,
                                                          const OdString&, OdEdInputTracker*, OdGePoint3dArray*)
{
  throw OdEdCancel();
}
