// Prompts on the command line and the requests for points, distances, numbers, keywords and
// texts, each asked on the quiet input of the API object's document.
#include <algorithm>
#include <cmath>

#include "DbText.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyquiescentuserio.h"
#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyuserio.h"
#include "devapi/cvyapiimpl.h"
#include "cvyapipoints.h"
#include "cvyapitexts.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
std::vector<CVyString> words(const std::wstring& text)
{
  std::vector<CVyString> list;
  std::wstring word;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == L' ') {
      if (!word.empty())
        list.emplace_back(word.c_str());
      word.clear();
    } else {
      word += text[i];
    }
  }
  return list;
}

std::string narrowOf(const std::wstring& text) { return CVyString(text.c_str()).ansi_str(); }

// The document's own input engine, which takes initget's flags and keywords as they were set;
// null where the document's input is another one (the quiet input asks there).
CVyUserIOImpl* engineOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

// A prompt as the engine shows it: encoded for the command line, on a line of its own.
CVyString enginePrompt(const std::wstring& prompt)
{
  CVyString text = CVyString(prompt).EncodeHTML();
  if (!text.isEmpty() && text.str().front() != L'\n')
    text = CVyString(L"\n") + text;
  return text;
}
} // namespace

std::wstring CVyAPIImpl::PreprocessPrompt(const wchar_t* prompt)
{
  // The document's input encodes its prompts for the command line itself: encoding them here
  // too would show the entities.
  return prompt && *prompt ? std::wstring(prompt) : std::wstring(L"\n");
}

void CVyAPIImpl::SplitKeywords(const std::wstring& text, std::wstring& local, std::wstring& global)
{
  std::wstring blanks = text;
  std::replace(blanks.begin(), blanks.end(), L',', L' ');
  const size_t split = blanks.find(L" _");
  if (split == std::wstring::npos) {
    local = global = blanks;
    return;
  }
  local = blanks.substr(0, split);
  global = blanks.substr(split + 1);
  if (global.size() >= 2 && global[0] == L'_' && global[1] == L' ')
    global.erase(0, 1);
}

std::wstring CVyAPIImpl::takeKeywords()
{
  std::wstring keywords;
  keywords.swap(m_initgetLocal);
  m_initgetSet = false;
  return keywords;
}

int CVyAPIImpl::lastInputEmptyMapped(int result) const
{
  if (result != QPX_KEYWORD)
    return result;
  CVyUserIO* io = m_document ? m_document->GetVyUserIO() : nullptr;
  return !io || io->GetUserInput().str().empty() ? QPX_NONE : result;
}

int CVyAPIImpl::qpx_promptW(const wchar_t* text)
{
  ResetVCERRNO();
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return QPX_ERROR;
  // The command line shows HTML: the text is encoded as every other output is.
  services->Write(CVyString(text ? text : L"").EncodeHTML(), m_document);
  return QPX_OK;
}

int CVyAPIImpl::qpx_promptA(const char* text) { return qpx_promptW(VyWideFromNarrow(text).c_str()); }

int CVyAPIImpl::qpx_initgetW(int flags, const wchar_t* keywords)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  std::wstring local, global;
  SplitKeywords(keywords ? keywords : L"", local, global);
  if (auto* io = dynamic_cast<CVyUserIOImpl*>(m_document->GetVyUserIO()))
    io->Initget(flags, words(global), words(local));
  m_initgetLocal = local;
  m_initgetSet = true;
  return QPX_OK;
}

int CVyAPIImpl::qpx_initgetA(int flags, const char* keywords)
{
  return qpx_initgetW(flags, VyWideFromNarrow(keywords).c_str());
}

int CVyAPIImpl::qpx_getpointW(const qpx_point base, const wchar_t* prompt, qpx_point point)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !m_document)
    return QPX_ERROR;
  takeKeywords();
  CVyUnitsFormatter* units = db->GetUnitsFormatter();
  OdGePoint3d from;
  const OdGePoint3d* basePoint = VyWorldBasePoint(base, units, from);
  OdGePoint3d answer;
  int result = QPX_ERROR;
  if (CVyUserIOImpl* engine = engineOf(m_document)) {
    result = engine->GetPoint(enginePrompt(PreprocessPrompt(prompt)), nullptr, basePoint, answer);
  } else {
    CVyQuiescentUserIO input(m_document);
    result = input.GetPoint(OdString(PreprocessPrompt(prompt).c_str()), basePoint, answer);
  }
  result = lastInputEmptyMapped(result);
  if (result != QPX_NONE && point) {
    const OdGePoint3d ucs = units ? units->PointToUCS(answer) : answer;
    point[0] = ucs.x;
    point[1] = ucs.y;
    point[2] = ucs.z;
  }
  return result;
}

int CVyAPIImpl::qpx_getpointA(const qpx_point base, const char* prompt, qpx_point point)
{
  return qpx_getpointW(base, VyWideFromNarrow(prompt).c_str(), point);
}

int CVyAPIImpl::qpx_getdistW(const qpx_point base, const wchar_t* prompt, double* distance)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !m_document)
    return QPX_ERROR;
  takeKeywords();
  CVyUnitsFormatter* units = db->GetUnitsFormatter();
  OdGePoint3d from;
  const OdGePoint3d* basePoint = VyWorldBasePoint(base, units, from);
  double value = 0.0;
  int asked = QPX_ERROR;
  if (CVyUserIOImpl* engine = engineOf(m_document)) {
    asked = engine->GetDist(enginePrompt(PreprocessPrompt(prompt)), nullptr, basePoint, &value);
  } else {
    CVyQuiescentUserIO input(m_document);
    asked = input.GetDist(OdString(PreprocessPrompt(prompt).c_str()), basePoint, value);
  }
  const int result = lastInputEmptyMapped(asked);
  if (distance)
    *distance = result == QPX_OK ? value : 0.0;
  return result;
}

int CVyAPIImpl::qpx_getdistA(const qpx_point base, const char* prompt, double* distance)
{
  return qpx_getdistW(base, VyWideFromNarrow(prompt).c_str(), distance);
}

int CVyAPIImpl::qpx_getintW(const wchar_t* prompt, int* value)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  takeKeywords();
  int answer = value ? *value : 0;
  int asked = QPX_ERROR;
  if (CVyUserIOImpl* engine = engineOf(m_document)) {
    asked = engine->GetInt(enginePrompt(PreprocessPrompt(prompt)), nullptr, &answer);
  } else {
    CVyQuiescentUserIO input(m_document);
    asked = input.GetInt(OdString(PreprocessPrompt(prompt).c_str()), answer);
  }
  const int result = lastInputEmptyMapped(asked);
  if (value && result == QPX_OK)
    *value = answer;
  return result;
}

int CVyAPIImpl::qpx_getintA(const char* prompt, int* value)
{
  return qpx_getintW(VyWideFromNarrow(prompt).c_str(), value);
}

int CVyAPIImpl::qpx_getrealW(const wchar_t* prompt, double* value)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  takeKeywords();
  double answer = 0.0;
  int asked = QPX_ERROR;
  if (CVyUserIOImpl* engine = engineOf(m_document)) {
    asked = engine->GetDouble(enginePrompt(PreprocessPrompt(prompt)), nullptr, &answer);
  } else {
    CVyQuiescentUserIO input(m_document);
    asked = input.GetDouble(OdString(PreprocessPrompt(prompt).c_str()), answer);
  }
  const int result = lastInputEmptyMapped(asked);
  if (value && result != QPX_NONE)
    *value = answer;
  return result;
}

int CVyAPIImpl::qpx_getrealA(const char* prompt, double* value)
{
  return qpx_getrealW(VyWideFromNarrow(prompt).c_str(), value);
}

int CVyAPIImpl::qpx_getkwordW(const wchar_t* prompt, wchar_t* text, int size)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  const std::wstring keywords = takeKeywords();
  OdString answer;
  CVyQuiescentUserIO input(m_document);
  int result = input.GetKeyword(OdString(PreprocessPrompt(prompt).c_str()), OdString(keywords.c_str()), answer);
  const std::wstring chosen = answer.c_str();
  VyCopyOut(chosen, text, size);
  if (result == QPX_OK || result == QPX_KEYWORD)
    result = chosen.empty() ? QPX_NONE : QPX_OK;
  return result;
}

int CVyAPIImpl::qpx_getkwordA(const char* prompt, char* text, int size)
{
  std::vector<wchar_t> wide(size > 0 ? static_cast<size_t>(size) * 4 + 1 : 1, 0);
  const int result = qpx_getkwordW(VyWideFromNarrow(prompt).c_str(), wide.data(), static_cast<int>(wide.size()));
  VyCopyOut(narrowOf(wide.data()), text, size);
  return result;
}

int CVyAPIImpl::qpx_getstringW(int blanks, const wchar_t* prompt, wchar_t* text, int size)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  // A text request offers no keywords.
  qpx_initgetW(0, L"");
  takeKeywords();
  OdString answer;
  CVyQuiescentUserIO input(m_document);
  int result = input.GetString(OdString(PreprocessPrompt(prompt).c_str()), blanks != 0, answer);
  const std::wstring value = answer.c_str();
  VyCopyOut(value, text, size);
  if (result == QPX_KEYWORD)
    result = value.empty() ? QPX_OK : QPX_KEYWORD;
  return result;
}

int CVyAPIImpl::qpx_getstringA(int blanks, const char* prompt, char* text, int size)
{
  std::vector<wchar_t> wide(size > 0 ? static_cast<size_t>(size) * 4 + 1 : 1, 0);
  const int result =
    qpx_getstringW(blanks, VyWideFromNarrow(prompt).c_str(), wide.data(), static_cast<int>(wide.size()));
  VyCopyOut(narrowOf(wide.data()), text, size);
  return result;
}

int CVyAPIImpl::qpx_textboxW(const qpx_resbufW* list, qpx_point lowerLeft, qpx_point upperRight)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  qpx_resbufW* copy = nullptr;
  if (list && qpx_copyresbufW(list, &copy) != QPX_OK)
    return QPX_ERROR;
  // The text's own name, handle and owner say nothing of its size.
  for (qpx_resbufW** link = &copy; *link;) {
    if ((*link)->type == -1 || (*link)->type == 5 || (*link)->type == 330) {
      qpx_resbufW* gone = *link;
      *link = gone->next;
      gone->next = nullptr;
      qpx_relrbW(gone);
    } else {
      link = &(*link)->next;
    }
  }
  bool typed = false;
  for (const qpx_resbufW* rb = copy; rb; rb = rb->next)
    typed = typed || rb->type == 0;
  if (!typed) {
    qpx_resbufW* head = qpx_buildlistW(QPX_T_GROUP0, L"TEXT", 0);
    if (!head) {
      qpx_relrbW(copy);
      return QPX_ERROR;
    }
    head->next = copy;
    copy = head;
  }
  int result = QPX_ERROR;
  try {
    OdDbTextPtr text = OdDbText::createObject();
    text->setDatabaseDefaults(db);
    if (ModifyEntityW(text.get(), copy, true) == QPX_OK) {
      text->setRotation(0.0);
      text->setPosition(OdGePoint3d::kOrigin);
      text->setAlignmentPoint(OdGePoint3d::kOrigin);
      text->setHorizontalMode(OdDb::kTextLeft);
      text->setVerticalMode(OdDb::kTextBase);
      text->adjustAlignment(db);
      OdGeExtents3d extents;
      if (text->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
        if (lowerLeft) {
          lowerLeft[0] = extents.minPoint().x;
          lowerLeft[1] = extents.minPoint().y;
          lowerLeft[2] = extents.minPoint().z;
        }
        if (upperRight) {
          upperRight[0] = extents.maxPoint().x;
          upperRight[1] = extents.maxPoint().y;
          upperRight[2] = extents.maxPoint().z;
        }
        result = QPX_OK;
      }
    }
  } catch (const OdError&) {
    result = QPX_ERROR;
  }
  qpx_relrbW(copy);
  return result;
}

int CVyAPIImpl::qpx_textboxA(const qpx_resbufA* list, qpx_point lowerLeft, qpx_point upperRight)
{
  return VyApiOnWide(*this, list, [&](qpx_resbufW* wide) { return qpx_textboxW(wide, lowerLeft, upperRight); });
}
