// Fields: codes, their evaluation through evaluators found by id, values and data.
#include "DbField.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

#include "DbDatabase.h"
#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "ResBuf.h"
#include "RxInit.h"
#include "SummInfo.h"

// Splits a field code into plain text and %<\...>% codes, has an evaluator compute the value of
// each code and joins everything into the text the field shows. The parser fills m_parts, while
// m_values holds values by code position, so evaluation walks the two side by side. Evaluators
// come from one process-wide registry that starts with the AcVar one and is guarded by a mutex. A
// field can draw on other fields through _FldIdx codes, which index m_children. The DWG and DXF
// methods store the code with its last values and text, so a loaded field has text before it is
// evaluated.
ODRX_DXF_DEFINE_MEMBERS(OdDbField, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "FIELD", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbField, 2);

namespace
{
// Limits for the DXF reader: once the child or data list holds this many entries, further 360 or 6
// groups add nothing to it.
constexpr int kMaxChildren = 10000;
constexpr int kMaxData = 10000;
// Codes may nest 32 deep; parse refuses the code at the 33rd open mark.
constexpr int kMaxDepth = 32;

// The text of the format switch: "Date \f "M/d/yyyy"" gives M/d/yyyy.
OdString formatOf(const OdString& arguments)
{
  // The searched mark is four characters long, hence the + 4 that lands on the first pattern
  // letter. Without the mark or its closing quote the result is empty, which formatDate turns into
  // its default pattern.
  const int at = arguments.find(L"\\f \"");
  if (at < 0)
    return OdString();
  const OdString rest = arguments.mid(at + 4);
  const int end = rest.find(L'"');
  return end < 0 ? OdString() : rest.left(end);
}

// The local date and time in the pattern's letters (d, dd, ddd, dddd, M, MM, MMM, MMMM, yy, yyyy,
// h, hh, H, HH, mm, ss, tt); other characters stay. No pattern gives M/d/yyyy.
OdString formatDate(std::time_t when, OdString pattern)
{
  if (pattern.isEmpty())
    pattern = L"M/d/yyyy";
  std::tm local{};
  // localtime_r fills the caller's struct, so another thread's time call can't overwrite the
  // result as it could with localtime.
  localtime_r(&when, &local);
  static const wchar_t* const days[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday",
                                        L"Thursday", L"Friday", L"Saturday"};
  static const wchar_t* const months[] = {L"January", L"February", L"March",     L"April",
                                          L"May",     L"June",     L"July",      L"August",
                                          L"September", L"October", L"November", L"December"};
  const std::wstring p(pattern.c_str());
  std::wstring out;
  auto number = [&out](int value, bool twoDigits) {
    wchar_t buffer[16];
    std::swprintf(buffer, 16, twoDigits ? L"%02d" : L"%d", value);
    out += buffer;
  };
  // Equal letters are taken as one run, and the run's length picks the form: "MMM d" gives the
  // short month name, a space and the day without a leading zero. There is no quoting, so a
  // pattern letter inside a literal word is replaced too.
  for (std::size_t i = 0; i < p.size();) {
    const wchar_t c = p[i];
    std::size_t run = 1;
    while (i + run < p.size() && p[i + run] == c)
      ++run;
    const bool two = run >= 2;
    switch (c) {
    case L'd':
      if (run >= 4)
        out += days[local.tm_wday];
      else if (run == 3)
        out += std::wstring(days[local.tm_wday]).substr(0, 3);
      else
        number(local.tm_mday, two);
      break;
    case L'M':
      if (run >= 4)
        out += months[local.tm_mon];
      else if (run == 3)
        out += std::wstring(months[local.tm_mon]).substr(0, 3);
      else
        number(local.tm_mon + 1, two);
      break;
    case L'y':
      // tm_year counts from 1900. For 2007 it is 107: three or more letters give 107 + 1900 =
      // 2007, while one or two give 107 % 100 = 7, padded to 07.
      number(run >= 3 ? local.tm_year + 1900 : local.tm_year % 100, run < 3);
      break;
    case L'h':
      // The 12-hour clock has no hour 0: midnight (0) and noon (12) both show as 12, and 13 shows
      // as 1.
      number(local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12, two);
      break;
    case L'H':
      number(local.tm_hour, two);
      break;
    case L'm':
      number(local.tm_min, two);
      break;
    case L's':
      number(local.tm_sec, two);
      break;
    case L't':
      out += local.tm_hour < 12 ? (run >= 2 ? L"AM" : L"A") : (run >= 2 ? L"PM" : L"P");
      break;
    default:
      out.append(run, c);
    }
    i += run;
  }
  return OdString(out.c_str());
}

// The drawing's file name and file properties: "%<\AcVar Filename>%", "%<\AcVar Author>%".
bool documentProperty(OdDbDatabase* db, const OdString& name, OdFdFieldResult& result)
{
  OdString text;
  if (name.iCompare(L"Filename") == 0) {
    text = db->getFilename();
    // Either separator may occur in the path, and the later one wins. With neither, both searches
    // give -1 and the whole name is kept.
    const int slash = std::max(text.reverseFind(L'/'), text.reverseFind(L'\\'));
    if (slash >= 0)
      text = text.mid(slash + 1);
  } else {
    using Getter = OdString (OdDbDatabaseSummaryInfo::*)() const;
    static const std::pair<const wchar_t*, Getter> properties[] = {
      {L"Title", &OdDbDatabaseSummaryInfo::getTitle},
      {L"Subject", &OdDbDatabaseSummaryInfo::getSubject},
      {L"Author", &OdDbDatabaseSummaryInfo::getAuthor},
      {L"Keywords", &OdDbDatabaseSummaryInfo::getKeywords},
      {L"Comments", &OdDbDatabaseSummaryInfo::getComments},
      {L"LastSavedBy", &OdDbDatabaseSummaryInfo::getLastSavedBy},
      {L"HyperlinkBase", &OdDbDatabaseSummaryInfo::getHyperlinkBase},
    };
    const auto* found = std::find_if(std::begin(properties), std::end(properties),
                                     [&name](const auto& p) { return name.iCompare(p.first) == 0; });
    // An unknown name leaves info null without asking for the summary info, so the test below also
    // keeps found->second from being read at the end of the table. The false return leaves result
    // untouched, and the caller then tries the name as a system variable.
    OdDbDatabaseSummaryInfoPtr info = found == std::end(properties) ? OdDbDatabaseSummaryInfoPtr() : oddbGetSummaryInfo(db);
    if (info.isNull())
      return false;
    text = (info.get()->*(found->second))();
  }
  result.setFieldValue(text);
  result.setEvaluationStatus(OdDbField::kSuccess);
  return true;
}

// The drawing's system variables as text: "%<\AcVar CLAYER>%".
class VariableEvaluator : public OdFdFieldEvaluator
{
public:
  OdString evaluatorId() const override { return L"AcVar"; }
  void evaluate(const OdString& arguments, const OdDbField*, OdDbDatabase* pDb,
                OdFdFieldResult& result) const override
  {
    // A hyperlink: "\href "<file>#,<layout>#<display text>#1"" shows its display text.
    if (arguments.left(6) == OdString(L"\\href ")) {
      OdString link = arguments.mid(6);
      if (link.getLength() >= 2 && link[0] == L'"' && link[link.getLength() - 1] == L'"')
        link = link.mid(1, link.getLength() - 2);
      // Traced on a.dwg#,Layout1#Plan#1: "#," is at 5, the next # after it at 14 (start) and the
      // last # at 19 (end), so the text is the four characters from 15, "Plan". Searching for end
      // from the back lets the display text contain a # itself. With a single # after the layout,
      // start equals end and the code is refused.
      const int place = link.find(L"#,");
      const int end = link.reverseFind(L'#');
      const int start = place < 0 ? -1 : link.find(L'#', place + 2);
      if (start < 0 || end <= start) {
        result.setEvaluationStatus(OdDbField::kInvalidCode, 0, L"not a hyperlink");
        return;
      }
      result.setFieldValue(link.mid(start + 1, end - start - 1));
      result.setEvaluationStatus(OdDbField::kSuccess);
      return;
    }
    OdString name = arguments;
    // The name ends at the first space; what follows is switches, such as the \f of a date.
    const int space = name.find(L' ');
    if (space >= 0)
      name = name.left(space);
    // Dates are handled before the drawing is checked, as they need none; a field without a
    // database can still show one.
    if (name.iCompare(L"Date") == 0) {
      result.setFieldValue(formatDate(std::time(nullptr), formatOf(arguments)));
      result.setEvaluationStatus(OdDbField::kSuccess);
      return;
    }
    if (!pDb || name.isEmpty()) {
      result.setEvaluationStatus(OdDbField::kInvalidContext, 0, L"no drawing");
      return;
    }
    // File properties come before system variables, so a name found in that table never reaches
    // getSysVar.
    if (documentProperty(pDb, name, result))
      return;
    OdResBufPtr rb;
    try {
      // A name getSysVar rejects by throwing becomes an error status on the result, so one bad
      // code doesn't abort the evaluation of the whole field.
      rb = pDb->getSysVar(name);
    } catch (const OdError& e) {
      result.setEvaluationStatus(OdDbField::kInvalidCode, e.code(), e.description());
      return;
    }
    OdString text;
    switch (rb.isNull() ? 0 : rb->restype()) {
    case OdResBuf::kRtString:
      text = rb->getString();
      break;
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
      // %g keeps six significant digits and drops trailing zeros: 2.50 shows as 2.5 and 0.1234567
      // as 0.123457.
      text.format(L"%g", rb->getDouble());
      break;
    case OdResBuf::kRtInt16:
      text.format(L"%d", static_cast<int>(rb->getInt16()));
      break;
    case OdResBuf::kRtInt32:
      text.format(L"%d", static_cast<int>(rb->getInt32()));
      break;
    case OdResBuf::kRtPoint:
    case OdResBuf::kRt3dPoint: {
      const OdGePoint3d p = rb->getPoint3d();
      text.format(L"%g,%g,%g", p.x, p.y, p.z);
      break;
    }
    default: {
      // A table's entry (CLAYER, TEXTSTYLE) shows as its name.
      OdDbSymbolTableRecordPtr rec;
      try {
        // An id that can't be opened, or opens as something other than a table record, leaves rec
        // null. Both cases end in the same kOtherError status below.
        rec = OdDbSymbolTableRecord::cast(rb->getObjectId(pDb).openObject());
      } catch (const OdError&) {
      }
      if (rec.isNull()) {
        result.setEvaluationStatus(OdDbField::kOtherError, 0, L"a value without a text form");
        return;
      }
      text = rec->getName();
      break;
    }
    }
    result.setFieldValue(text);
    result.setEvaluationStatus(OdDbField::kSuccess);
  }
};

// The evaluators by id, shared by all threads. Each engine method takes the mutex before it
// touches the map.
struct Registry
{
  std::mutex mutex;
  std::map<OdString, OdFdFieldEvaluatorPtr> evaluators;
  Registry()
  {
    // Being static, the object isn't owned by the map's smart pointers. It is finished before the
    // Registry that registers it, so it is destroyed after the Registry and the map never holds a
    // dead pointer at exit.
    static OdStaticRxObject<VariableEvaluator> variables;
    evaluators[variables.evaluatorId()] = &variables;
  }
};
Registry& registry()
{
  // Built on first use, so evaluators can be registered from static initializers in other files;
  // the language makes this initialization thread-safe, so the constructor needs no lock.
  static Registry r;
  return r;
}
} // namespace

OdFdFieldEngine& OdFdFieldEngine::instance()
{
  static OdFdFieldEngine engine;
  return engine;
}

// Adds an evaluator under its own id, replacing one already there. The replaced evaluator is
// returned, null if there was none, so a caller can put it back later. A null pointer or an empty
// id throws.
OdFdFieldEvaluatorPtr OdFdFieldEngine::registerEvaluator(OdFdFieldEvaluator* pEvaluator)
{
  if (!pEvaluator || pEvaluator->evaluatorId().isEmpty())
    throw OdError(eInvalidInput);
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  OdFdFieldEvaluatorPtr previous = r.evaluators[pEvaluator->evaluatorId()];
  r.evaluators[pEvaluator->evaluatorId()] = pEvaluator;
  return previous;
}

void OdFdFieldEngine::unregisterEvaluator(const OdString& evaluatorId)
{
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.evaluators.erase(evaluatorId);
}

// Returns a smart pointer, which keeps the evaluator alive after the lock is released even if it
// is unregistered meanwhile. Evaluation thus runs outside the lock, and this matters: evaluating a
// child field comes back here, and std::mutex can't be locked twice by one thread.
OdFdFieldEvaluatorPtr OdFdFieldEngine::findEvaluator(const OdString& evaluatorId) const
{
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.evaluators.find(evaluatorId);
  return it == r.evaluators.end() ? OdFdFieldEvaluatorPtr() : it->second;
}

// ---------------------------------------------------------------------------------------------
OdDbField::OdDbField() = default;

// Plain text and codes: "%<\" opens a code, ">%" closes it; codes may nest.
bool OdDbField::parse(const OdString& code, std::vector<Part>& parts)
{
  // Returns false for unbalanced or too deeply nested marks, in which case parts may hold a
  // partial list. "A %<\AcVar Date>% B" gives the text "A ", the code "AcVar Date" and the text "
  // B". Nested codes aren't split off: they stay as raw text inside the outer code's part.
  parts.clear();
  const int n = code.getLength();
  // A bare variable code ("\AcVar \href ...", as hyperlink fields are written) is one code.
  if (code.find(L"%<") < 0 && code.left(7) == OdString(L"\\AcVar ")) {
    // mid(1) drops the backslash, so the part has the same form as one taken from between marks.
    parts.push_back(Part{true, code.mid(1)});
    return true;
  }
  OdString text;
  int i = 0;
  while (i < n) {
    if (code[i] == L'%' && i + 1 < n && code[i + 1] == L'<') {
      int depth = 0, j = i;
      // Finds the close that matches the open at i. Both characters of a mark are skipped
      // together; otherwise the % of a nested ">%" followed by "<" would be read again as a new
      // open.
      for (; j + 1 < n; ++j) {
        if (code[j] == L'%' && code[j + 1] == L'<') {
          if (++depth > kMaxDepth)
            return false;
          ++j;
        } else if (code[j] == L'>' && code[j + 1] == L'%') {
          if (--depth == 0)
            break;
          ++j;
        }
      }
      // The text ended with a code still open.
      if (depth != 0)
        return false;
      if (!text.isEmpty())
        parts.push_back(Part{false, text});
      text = OdString();
      OdString inner = code.mid(i + 2, j - i - 2);
      if (!inner.isEmpty() && inner[0] == L'\\')
        inner = inner.mid(1);
      parts.push_back(Part{true, inner});
      // j stands on the > of the closing mark, so + 2 steps past both of its characters.
      i = j + 2;
      continue;
    }
    if (code[i] == L'>' && i + 1 < n && code[i + 1] == L'%')
      return false; // a close without an open
    text += code[i];
    ++i;
  }
  if (!text.isEmpty())
    parts.push_back(Part{false, text});
  return true;
}

// Replaces the code and resets the evaluation state. Parsing goes into a local list first, so a
// malformed code throws with the field unchanged. The children, data, format and evaluation option
// stay as they are.
void OdDbField::setFieldCode(const OdString& fieldCode)
{
  std::vector<Part> parts;
  if (!parse(fieldCode, parts))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_code = fieldCode;
  m_parts.swap(parts);
  m_values.clear();
  // Each code starts with its own source as its value, so a code that fails its first evaluation
  // shows as the code and not as a gap.
  for (const Part& p : m_parts)
    if (p.code)
      m_values.push_back(OdString(L"%<\\") + p.text + L">%");
  m_value = fieldCode;
  m_status = kNotYetEvaluated;
  m_errorCode = 0;
  m_errorMessage = OdString();
}

OdString OdDbField::getFieldCode(int flags) const
{
  assertReadEnabled();
  if (!(flags & kEvaluatedText))
    return m_code;
  return getValue();
}

// The id of the first code, up to its first space; later codes may use other evaluators. Plain
// text has no id and gives an empty string.
OdString OdDbField::evaluatorId() const
{
  assertReadEnabled();
  for (const Part& p : m_parts) {
    if (!p.code)
      continue;
    const int space = p.text.find(L' ');
    return space < 0 ? p.text : p.text.left(space);
  }
  return OdString();
}

int OdDbField::evaluationOption() const
{
  assertReadEnabled();
  return m_evalOption;
}
void OdDbField::setEvaluationOption(int option)
{
  // The option is a set of bits that evaluate tests against its context. With 0 no context
  // matches, so the field is never re-evaluated.
  if (option < 0 || option > kAutomatic)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_evalOption = option;
}
OdString OdDbField::getFormat() const
{
  assertReadEnabled();
  return m_format;
}
void OdDbField::setFormat(const OdString& format)
{
  assertWriteEnabled();
  m_format = format;
}

// Recomputes each code's value and joins values and plain text in order. eInvalidInput means the
// field's option doesn't cover the context, and values and status stay as they were. A failing
// code still gives eOk, so callers must check evaluationStatus for the outcome.
OdResult OdDbField::evaluate(int context, OdDbDatabase* pDb)
{
  assertWriteEnabled();
  if (!(m_evalOption & context))
    return eInvalidInput;
  if (!pDb)
    pDb = database();
  int status = kSuccess, errorCode = 0;
  OdString errorMessage;
  // Counts codes only: plain text parts have no entry in m_values.
  std::size_t k = 0;
  OdString value;
  for (const Part& p : m_parts) {
    if (!p.code) {
      value += p.text;
      continue;
    }
    const int space = p.text.find(L' ');
    const OdString id = space < 0 ? p.text : p.text.left(space);
    const OdString args = space < 0 ? OdString() : p.text.mid(space + 1);
    OdFdFieldResult result;
    if (id == L"_FldIdx") {
      // A child field's value.
      const long index = wcstol(args.c_str(), nullptr, 10);
      // The child is opened for write because its own evaluate requires that.
      OdDbFieldPtr child =
        index >= 0 && static_cast<std::size_t>(index) < m_children.size()
          ? OdDbField::cast(m_children[static_cast<unsigned>(index)].openObject(OdDb::kForWrite))
          : OdDbFieldPtr();
      if (child) {
        // The return value isn't needed: if the child's option excludes this context, the child
        // keeps its stored value and status, and those are used here.
        child->evaluate(context, pDb);
        result.setFieldValue(child->getValue());
        result.setEvaluationStatus(child->evaluationStatus());
      } else {
        result.setEvaluationStatus(kInvalidCode, 0, L"no such child field");
      }
    } else if (OdFdFieldEvaluatorPtr evaluator = OdFdFieldEngine::instance().findEvaluator(id)) {
      // Set beforehand so that an evaluator which returns without setting a status counts as
      // failed, not as successful.
      result.setEvaluationStatus(kNotYetEvaluated);
      evaluator->evaluate(args, this, pDb, result);
    } else {
      result.setEvaluationStatus(kEvaluatorNotFound, 0, OdString(L"no evaluator ") + id);
    }
    // A failed code keeps its previous value, and the first failure alone sets the field's status
    // and message while later codes are still evaluated. With layer 0 current, "%<\AcVar CLAYER>%,
    // %<\Foo 1>%" and no Foo evaluator gives "0, %<\Foo 1>%" and kEvaluatorNotFound.
    if (result.evaluationStatus() == kSuccess) {
      m_values[k] = result.fieldValue();
    } else if (status == kSuccess) {
      status = result.evaluationStatus();
      errorCode = result.errorCode();
      errorMessage = result.errorMessage();
    }
    value += m_values[k];
    ++k;
  }
  m_value = value;
  m_status = status;
  m_errorCode = errorCode;
  m_errorMessage = errorMessage;
  return eOk;
}

int OdDbField::evaluationStatus() const
{
  assertReadEnabled();
  return m_status;
}
int OdDbField::evaluationErrorCode() const
{
  assertReadEnabled();
  return m_errorCode;
}
OdString OdDbField::evaluationErrorMessage() const
{
  assertReadEnabled();
  return m_errorMessage;
}
OdString OdDbField::getValue() const
{
  assertReadEnabled();
  return m_value;
}

OdUInt32 OdDbField::childCount() const
{
  assertReadEnabled();
  return static_cast<OdUInt32>(m_children.size());
}
OdDbObjectId OdDbField::getChild(OdUInt32 index) const
{
  assertReadEnabled();
  if (index >= m_children.size())
    throw OdError(eInvalidIndex);
  return m_children[index];
}
// The order of the ids matters, since _FldIdx codes refer to children by position. The whole list
// is checked before anything changes: the field itself, or an id that doesn't open as a field,
// throws and leaves the old children in place.
void OdDbField::setChildren(const OdDbObjectIdArray& childIds)
{
  for (const OdDbObjectId& id : childIds)
    if (id == objectId() || OdDbField::cast(id.openObject()).isNull())
      throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_children = childIds;
}

void OdDbField::setData(const OdString& key, const OdString& value)
{
  if (key.isEmpty())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Keys match without regard to case. An existing entry keeps its place and its first spelling,
  // and only the value changes.
  for (auto& d : m_data)
    if (d.first.iCompare(key) == 0) {
      d.second = value;
      return;
    }
  m_data.emplace_back(key, value);
}
OdString OdDbField::getData(const OdString& key) const
{
  assertReadEnabled();
  for (const auto& d : m_data)
    if (d.first.iCompare(key) == 0)
      return d.second;
  // A missing key and a key stored with an empty value look the same to the caller.
  return OdString();
}
OdUInt32 OdDbField::dataCount() const
{
  assertReadEnabled();
  return static_cast<OdUInt32>(m_data.size());
}

// ---------------------------------------------------------------------------------------------
OdResult OdDbField::dwgInFields(OdDbDwgFiler* pFiler)
{
  // The reads must mirror dwgOutFields item for item, as the values carry no tags: one added or
  // moved on one side alone shifts everything after it.
  OdDbObject::dwgInFields(pFiler);
  const OdString code = pFiler->rdString();
  // A code that doesn't parse is still kept in m_code, without parts, and the remaining items are
  // read so the filer stays in step.
  if (!parse(code, m_parts))
    m_parts.clear();
  m_code = code;
  m_values.clear();
  const OdInt32 values = pFiler->rdInt32();
  for (OdInt32 i = 0; i < values; ++i)
    m_values.push_back(pFiler->rdString());
  m_value = pFiler->rdString();
  m_format = pFiler->rdString();
  m_evalOption = pFiler->rdInt32();
  m_status = pFiler->rdInt32();
  m_errorCode = pFiler->rdInt32();
  m_errorMessage = pFiler->rdString();
  m_children.clear();
  const OdInt32 children = pFiler->rdInt32();
  for (OdInt32 i = 0; i < children; ++i)
    m_children.append(pFiler->rdHardOwnershipId());
  m_data.clear();
  const OdInt32 data = pFiler->rdInt32();
  for (OdInt32 i = 0; i < data; ++i) {
    // The key is read in its own statement because C++ doesn't fix the order in which function
    // arguments are evaluated; with both reads in one call, key and value could be swapped.
    const OdString key = pFiler->rdString();
    m_data.emplace_back(key, pFiler->rdString());
  }
  return eOk;
}

void OdDbField::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_code);
  pFiler->wrInt32(static_cast<OdInt32>(m_values.size()));
  for (const OdString& v : m_values)
    pFiler->wrString(v);
  pFiler->wrString(m_value);
  pFiler->wrString(m_format);
  pFiler->wrInt32(m_evalOption);
  pFiler->wrInt32(m_status);
  pFiler->wrInt32(m_errorCode);
  pFiler->wrString(m_errorMessage);
  pFiler->wrInt32(static_cast<OdInt32>(m_children.size()));
  for (const OdDbObjectId& id : m_children)
    pFiler->wrHardOwnershipId(id);
  pFiler->wrInt32(static_cast<OdInt32>(m_data.size()));
  for (const auto& d : m_data) {
    pFiler->wrString(d.first);
    pFiler->wrString(d.second);
  }
}

// DXF: the evaluator (1), the code (3 pieces, then 2), the children (90, 360), the format (4),
// options and status (91, 94, 95, 96, 300), the data (93; 6 key, 302 value each), the value
// of each code (303) and the evaluated text (301).
OdResult OdDbField::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // Taken before the subclass data is read, as the starting point for captureSince at the end.
  const OdUInt64 start = pFiler->tell();
  pFiler->atSubclassData(L"AcDbField");
  // Code, values and text are gathered in locals, since values can be matched to codes only after
  // the code is complete and parsed.
  OdString code, pending, value;
  bool valueSeen = false;
  std::vector<OdString> values;
  m_children.clear();
  m_data.clear();
  oddbdxf::readToEnd(pFiler, [&](int c) {
    switch (c) {
    case 3:
      // Pieces under 3 pile up until a 2 ends the code: 3 "%<\AcVar " and 2 "CLAYER>%" give
      // "%<\AcVar CLAYER>%".
      pending += pFiler->rdString();
      break;
    case 2:
      code = pending + pFiler->rdString();
      pending = OdString();
      break;
    case 360: {
      const OdDbObjectId id = pFiler->rdObjectId();
      if (!id.isNull() && m_children.size() < static_cast<std::size_t>(kMaxChildren))
        m_children.append(id);
      break;
    }
    case 4:
      m_format = pFiler->rdString();
      break;
    case 91: {
      const int option = pFiler->rdInt32();
      // An option outside the range setEvaluationOption accepts is replaced by kAutomatic instead
      // of failing the read.
      m_evalOption = option >= 0 && option <= kAutomatic ? option : kAutomatic;
      break;
    }
    case 95:
      m_status = pFiler->rdInt32();
      break;
    case 96:
      m_errorCode = pFiler->rdInt32();
      break;
    case 300:
      m_errorMessage = pFiler->rdString();
      break;
    case 6:
      if (m_data.size() < static_cast<std::size_t>(kMaxData))
        m_data.emplace_back(pFiler->rdString(), OdString());
      break;
    case 302:
      if (!m_data.empty())
        m_data.back().second = pFiler->rdString();
      break;
    case 303:
      values.push_back(pFiler->rdString());
      break;
    case 301:
      value = pFiler->rdString();
      valueSeen = true;
      break;
    default:
      break;
    }
  });
  std::vector<Part> parts;
  // A malformed code ends the read before the code, parts, values and text are replaced.
  if (!parse(code, parts))
    return eInvalidInput;
  m_code = code;
  m_parts.swap(parts);
  std::size_t codes = 0;
  for (const Part& p : m_parts)
    codes += p.code ? 1 : 0;
  m_values.clear();
  for (const Part& p : m_parts)
    if (p.code)
      m_values.push_back(m_values.size() < values.size() ? values[m_values.size()]
                                                         : OdString(L"%<\\") + p.text + L">%");
  // valueSeen tells an empty 301, which is a valid empty text, from an absent one, where the code
  // stands in for the text.
  m_value = valueSeen ? value : code;
  m_fileGroups = oddbdxf::captureSince(pFiler, start);
  return eOk;
}

// Drops the groups kept from the DXF file as soon as the field is opened for write, since they
// would no longer match the members after a change. Opening for read keeps them.
void OdDbField::subOpen(OdDb::OpenMode mode)
{
  if (mode == OdDb::kForWrite)
    m_fileGroups.reset();
  OdDbObject::subOpen(mode);
}

void OdDbField::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  // A field not opened for write since it was read goes out from its kept file groups, and the
  // members below are written only when that isn't possible.
  if (oddbdxf::writeFileGroups(pFiler, m_fileGroups.get()))
    return;
  pFiler->wrSubclassMarker(L"AcDbField");
  // A field without codes has no evaluator id, so "_text" is written in its place.
  pFiler->wrString(1, evaluatorId().isEmpty() ? OdString(L"_text") : evaluatorId());
  oddbdxf::writeLongText(pFiler, 2, 3, m_code);
  pFiler->wrInt32(90, static_cast<OdInt32>(m_children.size()));
  for (const OdDbObjectId& id : m_children)
    pFiler->wrObjectId(360, id);
  pFiler->wrInt32(97, 0);
  if (!m_format.isEmpty())
    pFiler->wrString(4, m_format);
  pFiler->wrInt32(91, m_evalOption);
  pFiler->wrInt32(92, 0);
  pFiler->wrInt32(94, 0);
  pFiler->wrInt32(95, m_status);
  pFiler->wrInt32(96, m_errorCode);
  pFiler->wrString(300, m_errorMessage);
  pFiler->wrInt32(93, static_cast<OdInt32>(m_data.size()));
  // Each 302 must directly follow its 6, because dxfInFields gives a value to the last key it
  // read.
  for (const auto& d : m_data) {
    pFiler->wrString(6, d.first);
    pFiler->wrString(302, d.second);
  }
  // Written in code order, as the reader matches these values to codes by position alone.
  for (const OdString& v : m_values)
    pFiler->wrString(303, v);
  pFiler->wrString(301, m_value);
  pFiler->wrInt32(98, m_value.getLength());
}
