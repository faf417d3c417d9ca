#include "userinput/cvyuserioimpl.h"

#include <QCoreApplication>

#include <cmath>
#include <cwchar>
#include <limits>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyexpressionparser.h"
#include "cvyscriptparserhelper.h"
#include "cvysystemservices.h"
#include "cvyview.h"
#include "userinput/cvyuseriohost.h"
#include "OdCharMapper.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyUserIOImpl", text); }

// The prompt is markup already; the default is a file name, shown as it is.
CVyString composed(const CVyString& prompt, const CVyString& def)
{
  CVyString text(prompt);
  if (!def.isEmpty())
    text += CVyString(L" &lt;") + CVyString(def).EncodeHTML() + CVyString(L"&gt;");
  text += L": ";
  return text;
}

CVyString stripped(CVyString text)
{
  text.trimRight(L" \t");
  text.trimRight(L"\n\r");
  return text;
}
} // namespace

int CVyUserIOImpl::askText(const CVyString& prompt, CVyString& answer, bool keyword, bool keywordsToo)
{
  BeginInput();
  GetCurrentUserIOContext()->SetDefaultTrackers(keyword ? kInputKeyword : kInputString);
  m_currentPrompt = prompt;
  int code = kError;
  for (bool done = false; !done;) {
    OdResBufPtr rb;
    GetInput(nullptr, prompt, false, false, !keyword, nullptr, rb);
    done = true;
    switch (rb->restype()) {
    case 5005: {
      echo(rb);
      const CVyString text = stripped(CVyString(rb->getString()));
      if (!keyword && keywordsToo) {
        OdResBufPtr match = matchKeyword(text);
        if (match->restype() == kKeyword) {
          answer = CVyString(match->getString());
          m_userInput = answer;
          code = kKeyword;
          break;
        }
      }
      if (!keyword) {
        answer = text;
        m_userInput = text;
        code = kNormal;
        break;
      }
      OdResBufPtr match = matchKeyword(text);
      if (match->restype() == kKeyword || text.isEmpty()) {
        answer = CVyString(match->getString());
        m_userInput = answer;
        code = kNormal;
      } else {
        Write(CVyString(L"\n") + CVyString(tr("Invalid option keyword.")));
        refused(CVyString(tr("Invalid option keyword.")));
        done = false;
      }
      break;
    }
    case kKeyword:
      answer = CVyString(rb->getString());
      m_userInput = answer;
      code = keyword ? kNormal : kKeyword;
      break;
    case kCancel:
      echo(rb);
      code = kCancel;
      break;
    case kModeless:
      code = kModeless;
      break;
    default:
      echo(rb);
      code = kError;
      break;
    }
  }
  EndInput();
  return code;
}

int CVyUserIOImpl::fileDialog(CVyUserIO::_FileNameRetVal* retVal, CVyString* single,
                              std::vector<CVyString>* several, int flags, CVyUserIO::_FileNameType type,
                              const CVyString& title, const CVyString& dialogDefault, const CVyString& filter,
                              const CVyString& folder, int* filterIndex, CVyString* extension,
                              CVyUserIO::_FileNameFlags nameFlags, OdCodePageId** codePage)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return kError;
  if (single)
    return hub->FileDialog(retVal, single, flags, type, title, dialogDefault, filter, folder, filterIndex,
                           extension, nameFlags, nullptr);
  return hub->FileDialog(retVal, several, flags, type, title, dialogDefault, filter, folder, filterIndex,
                         extension, nameFlags, codePage);
}

// A running script or macro answers a file question instead of the dialog.
int CVyUserIOImpl::fileTokenAnswer(CVyString& answer, bool& hadToken, const CVyString& prompt)
{
  m_userInput = CVyString();
  CVyExpressionParser* parser = GetParameterParser();
  CVyScriptParserHelper helper(parser);
  OdResBufPtr token;
  hadToken = helper.GetToken(token, false);
  if (!hadToken)
    return kNone;
  OdResBufPtr result;
  helper.ProcessToken(token, result);
  if (result.get()) {
    CVyUserIOHost::Get().RecordHistoryArgument(m_document, result);
    if (!parser || !parser->IsSystemOutputSuppressed()) {
      writePrompt(prompt);
      echo(result);
    }
  }
  if (!result.get())
    return kNormal;
  if (result->restype() == kCancel || result->restype() == kError)
    return kError;
  if (result->restype() == 5005 || result->restype() == 1000)
    answer = stripped(CVyString(result->getString()));
  return kNormal;
}

int CVyUserIOImpl::GetFileName(bool& useDialog, const CVyString& prompt, const CVyString& defaultName,
                               CVyUserIO::_FileNameRetVal* retVal, CVyString* result, int flags,
                               CVyUserIO::_FileNameType type, const CVyString& title,
                               const CVyString& dialogDefault, const CVyString& filter,
                               const CVyString& folder, int* filterIndex, CVyString* extension,
                               CVyUserIO::_FileNameFlags nameFlags, OdCodePageId**)
{
  if (!result)
    return kError;
  BeginInput();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->SetDefaultTrackers(kInputFileName);
  Fire_BeginGetFileName();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  context->IncrementPending();
  const bool ignoredWhiteSpace = parser && parser->IsWhiteSpaceIgnored();
  if (parser)
    parser->SetIgnoreWhiteSpace(true);

  int code = kError;
  if (!useDialog) {
    CVyString answer;
    code = askText(composed(prompt, defaultName), answer, false);
    if (code == kNormal && answer == CVyString(L"~")) {
      useDialog = true;
      code = fileDialog(retVal, result, nullptr, flags, type, title, dialogDefault, filter, folder,
                        filterIndex, extension, nameFlags, nullptr);
    } else if (code == kNormal) {
      *result = answer.isEmpty() ? defaultName : answer;
    }
  } else {
    CVyString answer;
    bool hadToken = false;
    code = fileTokenAnswer(answer, hadToken, composed(prompt, defaultName));
    if (!hadToken) {
      code = fileDialog(retVal, result, nullptr, flags, type, title, dialogDefault, filter, folder,
                        filterIndex, extension, nameFlags, nullptr);
    } else if (code == kNormal) {
      if (!answer.isEmpty())
        *result = answer;
      else if (!defaultName.isEmpty())
        *result = defaultName;
      else
        code = kKeyword;
    }
  }

  context->DecrementPending();
  if (parser && GetParameterParser() == parser)
    parser->SetIgnoreWhiteSpace(ignoredWhiteSpace);
  Fire_EndGetFileName(code, *result);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

int CVyUserIOImpl::GetFileNames(bool& useDialog, const CVyString& prompt, const CVyString& defaultName,
                                CVyUserIO::_FileNameRetVal* retVal, std::vector<CVyString>* results,
                                int flags, CVyUserIO::_FileNameType type, const CVyString& title,
                                const CVyString& dialogDefault, const CVyString& filter,
                                const CVyString& folder, int* filterIndex, CVyString* extension,
                                CVyUserIO::_FileNameFlags nameFlags, OdCodePageId** codePage)
{
  if (!results)
    return kError;
  BeginInput();
  CVyUserIOContext* context = GetCurrentUserIOContext();
  context->SetDefaultTrackers(kInputFileName);
  Fire_BeginGetFileNames();
  CVyExpressionParser* parser = GetParameterParser();
  const bool ownerBefore = m_parserPauseOwner;
  m_parserPauseOwner = true;
  context->IncrementPending();
  const bool ignoredWhiteSpace = parser && parser->IsWhiteSpaceIgnored();
  if (parser)
    parser->SetIgnoreWhiteSpace(true);

  auto append = [results](const CVyString& name) {
    for (const CVyString& known : *results)
      if (known == name)
        return;
    results->push_back(name);
  };

  int code = kError;
  if (!useDialog) {
    for (;;) {
      Initget(0, {CVyInitgetKeyword{CVyString(L"_CODEPAGE"), CVyString(QCoreApplication::translate(
                                                               "CVyUserIOImpl", "CODEPAGE",
                                                               "Command Option: Codepage conversion."))}});
      CVyString answer;
      code = askText(composed(prompt, defaultName), answer, false, true);
      if (code == kKeyword) {
        if (answer.equalNoCase(L"_CODEPAGE"))
          askCodePage(codePage);
        continue;
      }
      if (code == kNormal && answer == CVyString(L"~")) {
        useDialog = true;
        code = fileDialog(retVal, nullptr, results, flags, type, title, dialogDefault, filter, folder,
                          filterIndex, extension, nameFlags, codePage);
      } else if (code == kNormal) {
        append(answer.isEmpty() ? defaultName : answer);
      }
      break;
    }
  } else {
    CVyString answer;
    bool hadToken = false;
    code = fileTokenAnswer(answer, hadToken, composed(prompt, defaultName));
    if (!hadToken) {
      code = fileDialog(retVal, nullptr, results, flags, type, title, dialogDefault, filter, folder,
                        filterIndex, extension, nameFlags, codePage);
    } else if (code == kNormal) {
      if (answer.getLength() >= 3 && answer.getAt(0) == L'"' && answer.getAt(answer.getLength() - 1) == L'"')
        answer = answer.mid(1, answer.getLength() - 2);
      if (!answer.isEmpty())
        append(answer);
      else if (!defaultName.isEmpty())
        append(defaultName);
      else
        code = kKeyword;
    }
  }

  context->DecrementPending();
  if (parser && GetParameterParser() == parser)
    parser->SetIgnoreWhiteSpace(ignoredWhiteSpace);
  Fire_EndGetFileNames(code, *results);
  EndInput();
  restorePauseOwner(ownerBefore, parser);
  return code;
}

bool CVyUserIOImpl::askCodePage(OdCodePageId** codePage)
{
  std::vector<CVyInitgetKeyword> list;
  for (int id = 1; id <= 43; ++id) {
    OdString description;
    if (OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(id), description))
      list.push_back({CVyString(description), CVyString(description)});
  }
  CVyString def;
  if (CVySystemServices* hub = GetVySystemServices()) {
    OdString description;
    if (OdCharMapper::codepageIdToDesc(hub->GetSystemCodepage(), description))
      def = CVyString(description);
  }
  Initget(0, list);
  CVyString answer;
  if (askText(composed(CVyString(tr("Input codepage")), def), answer, false) != kNormal)
    return false;
  if (answer.isEmpty())
    answer = def;
  OdCodePageId id = CP_UNDEFINED;
  if (!OdCharMapper::codepageDescToId(answer.toOdString(), id))
    return false;
  m_chosenCodePage = id;
  if (codePage)
    *codePage = &m_chosenCodePage;
  return true;
}

int CVyUserIOImpl::MessageBox(bool useDialog, const CVyString& text, const CVyString& caption,
                              unsigned int type)
{
  if (useDialog) {
    CVySystemServices* hub = GetVySystemServices();
    const int answer = hub ? hub->MessageBox(text, caption, type) : 0;
    static const wchar_t* const keywords[] = {nullptr,   L"_OK",     nullptr, L"_ABORT",
                                              L"_RETRY", L"_IGNORE", L"_YES", L"_NO"};
    if (answer == 2)
      return kCancel;
    if (answer >= 1 && answer <= 7) {
      m_userInput = CVyString(keywords[answer]);
      return kKeyword;
    }
    return kError;
  }
  auto keyword = [](const wchar_t* global, const char* local) {
    return CVyInitgetKeyword{CVyString(global),
                             CVyString(QCoreApplication::translate("CVyUserIOImpl", local))};
  };
  std::vector<CVyInitgetKeyword> list;
  switch (type & 0x0F) {
  case 0:
    list = {keyword(L"_OK", "OK")};
    break;
  case 1:
    list = {keyword(L"_OK", "OK"), keyword(L"_Cancel", "Cancel")};
    break;
  case 2:
    list = {keyword(L"_Abort", "Abort"), keyword(L"_Retry", "Retry"), keyword(L"_Ignore", "Ignore")};
    break;
  case 3:
    list = {keyword(L"_Cancel", "Cancel"), keyword(L"_Yes", "Yes"), keyword(L"_No", "No")};
    break;
  case 4:
    list = {keyword(L"_Yes", "Yes"), keyword(L"_No", "No")};
    break;
  case 5:
    list = {keyword(L"_Cancel", "Cancel"), keyword(L"_Retry", "Retry")};
    break;
  case 9:
    list = {keyword(L"_Save", "Save"), keyword(L"_Discard", "Discard"), keyword(L"_Cancel", "Cancel")};
    break;
  default:
    break;
  }
  CVyString prompt(text);
  if (!list.empty()) {
    prompt += L" [";
    for (size_t i = 0; i < list.size(); ++i)
      prompt += (i ? CVyString(L"/") : CVyString()) + list[i].local;
    prompt += L"]";
  }
  prompt += L": ";
  // Yes and No are understood with type 9 but not offered.
  if ((type & 0x0F) == 9) {
    list.push_back(keyword(L"_Yes", "Yes"));
    list.push_back(keyword(L"_No", "No"));
  }
  Initget(0, list);
  CVyString answer;
  const int code = askText(prompt, answer, true);
  if (code != kNormal)
    return code;
  if (answer.equalNoCase(L"_Cancel"))
    return kCancel;
  m_userInput = answer;
  return kKeyword;
}

int CVyUserIOImpl::GetZoomScale(double* scale, const CVyString& text, const CVyView* view) const
{
  if (!scale || text.isEmpty())
    return kError;
  const wchar_t* begin = text.c_str();
  wchar_t* end = nullptr;
  double n = std::wcstod(begin, &end);
  if (end == begin)
    return kError;
  if (*end == L'/') {
    const wchar_t* denominatorStart = end + 1;
    wchar_t* denominatorEnd = nullptr;
    const double d = std::wcstod(denominatorStart, &denominatorEnd);
    if (denominatorEnd == denominatorStart || std::fabs(d) < std::numeric_limits<double>::epsilon())
      return kError;
    n /= d;
    end = denominatorEnd;
  }
  // A scale is a finite size above zero: "nan", "inf", 0 and -2 would break the view.
  if (!std::isfinite(n) || n <= 0.0)
    return kError;
  const CVyString suffix(end);
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (suffix.left(2).equalNoCase(L"XP")) {
    // A floating viewport would take the scale in its own view height; the view is sized here.
    *scale = n;
    return kNormal;
  }
  if (suffix.left(1).equalNoCase(L"X")) {
    *scale = n;
    return kNormal;
  }
  if (!suffix.isEmpty())
    return kError;
  if (!view || !database)
    return kError;
  const bool paper = view->IsPaperSpaceView();
  const OdGePoint2d limMin = paper ? database->getPLIMMIN() : database->getLIMMIN();
  const OdGePoint2d limMax = paper ? database->getPLIMMAX() : database->getLIMMAX();
  OdGePoint3d lo(limMin.x, limMin.y, 0.0);
  OdGePoint3d hi(limMax.x, limMax.y, 0.0);
  const OdGePoint3d extMin = paper ? database->getPEXTMIN() : database->getEXTMIN();
  const OdGePoint3d extMax = paper ? database->getPEXTMAX() : database->getEXTMAX();
  if (extMin.x <= extMax.x && extMin.y <= extMax.y) {
    lo.set(std::min(lo.x, extMin.x), std::min(lo.y, extMin.y), std::min(0.0, extMin.z));
    hi.set(std::max(hi.x, extMax.x), std::max(hi.y, extMax.y), 0.0);
  }
  // The box's size as the view sees it.
  const OdGeMatrix3d toEye = view->worldToEye();
  double eMinX = 1e300, eMinY = 1e300, eMaxX = -1e300, eMaxY = -1e300;
  for (int i = 0; i < 8; ++i) {
    OdGePoint3d corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    corner.transformBy(toEye);
    eMinX = std::min(eMinX, corner.x);
    eMaxX = std::max(eMaxX, corner.x);
    eMinY = std::min(eMinY, corner.y);
    eMaxY = std::max(eMaxY, corner.y);
  }
  const double width = eMaxX - eMinX;
  const double height = eMaxY - eMinY;
  if (width <= 0.0 || height <= 0.0)
    return kError;
  const double sx = view->fieldWidth() * n / width;
  const double sy = view->fieldHeight() * n / height;
  *scale = std::min(sx, sy);
  return kNormal;
}
