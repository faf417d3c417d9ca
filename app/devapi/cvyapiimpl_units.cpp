// Character classification, conversions between named units by the unit file, and distances,
// angles and reals formatted and read in the drawing's units.
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "devapi/cvyapiimpl.h"
#include "cvyapitexts.h"

namespace
{
// A unit file beyond this is no unit file; refused unread.
constexpr qint64 kLargestUnitFile = 16 * 1024 * 1024;
// Characters that may form the number at the start of a relation; the first other one ends it.
// Blanks belong to the run and an exponent letter does not: in " 25.4 MM" the run is " 25.4 ", 6
// characters, and the name starts right behind it.
const wchar_t kNumberChars[] = L" +-.0123456789";


// A name as the records hold it: upper case with a blank on each side.
std::wstring unitName(const std::wstring& name) { return L" " + VyUpper(name) + L" "; }

// A plain substring search finds whole names because both texts carry blanks around their names: "
// IN " is not found in " INCH FOOT ". A name passed without its blanks would match parts of longer
// ones.
bool holds(const std::wstring& names, const std::wstring& name) { return names.find(name) != std::wstring::npos; }

// The character classes of the standard library on the codes it defines (0 to 255); any other
// code is in no class.
template <typename Test>
int classify(int character, Test test)
{
  // The library tests are undefined for values other than these and EOF, so the range check has to
  // come before the call.
  if (character < 0 || character > 255)
    return 0;
  return test(character) ? 1 : 0;
}

// Codes outside 0 to 255 pass unconverted, and either way the result is narrowed to a signed
// 16-bit value: 40000 comes back as -25536.
int mapped(int character, int (*map)(int))
{
  if (character < 0 || character > 255)
    return static_cast<short>(character);
  return static_cast<short>(map(character));
}

QString tr(const char* text) { return QCoreApplication::translate("CVyAPIImpl", text); }

// Strips blanks but not tabs. Text of nothing but blanks has to leave early, since substr from
// npos would throw.
std::wstring trimmed(const std::wstring& text)
{
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos)
    return std::wstring();
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}
} // namespace

// Like the tests that follow, this answers exactly 1 or 0, not the arbitrary non-zero value of the
// library. For codes above 127 the answer can depend on the C locale in force.
int CVyAPIImpl::qpx_isalpha(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isalpha(v) != 0; });
}

int CVyAPIImpl::qpx_isupper(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isupper(v) != 0; });
}

int CVyAPIImpl::qpx_islower(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::islower(v) != 0; });
}

int CVyAPIImpl::qpx_isdigit(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isdigit(v) != 0; });
}

int CVyAPIImpl::qpx_isxdigit(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isxdigit(v) != 0; });
}

int CVyAPIImpl::qpx_isspace(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isspace(v) != 0; });
}

int CVyAPIImpl::qpx_ispunct(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::ispunct(v) != 0; });
}

int CVyAPIImpl::qpx_isalnum(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isalnum(v) != 0; });
}

int CVyAPIImpl::qpx_isprint(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isprint(v) != 0; });
}

int CVyAPIImpl::qpx_isgraph(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::isgraph(v) != 0; });
}

int CVyAPIImpl::qpx_iscntrl(int c)
{
  ResetVCERRNO();
  return classify(c, [](int v) { return std::iscntrl(v) != 0; });
}

int CVyAPIImpl::qpx_toupper(int c)
{
  ResetVCERRNO();
  return mapped(c, [](int v) { return std::toupper(v); });
}

int CVyAPIImpl::qpx_tolower(int c)
{
  ResetVCERRNO();
  return mapped(c, [](int v) { return std::tolower(v); });
}

// Failures up to the reading of the file return QPX_ERROR without an alert; messages to the user
// start with the parsing.
int CVyAPIImpl::LoadUnits(const wchar_t* fileName)
{
  CVySystemServices* services = GetVySystemServices();
  if (!services || !fileName || !*fileName)
    return QPX_ERROR;
  const CVyString found = services->FindFile(CVyString(fileName), false, nullptr, 0);
  if (found.isEmpty())
    return QPX_ERROR;
  QFile file(found.toQString());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > kLargestUnitFile)
    return QPX_ERROR;
  const QByteArray content = file.readAll();
  return LoadUnitsFromText(fileName, content.toStdString());
}

// Appends to m_units without clearing it, so relations loaded earlier stay and are met first in a
// search. A '$' line names a unit and opens its relation, '=' gives factor and target, '>' the
// offset; a '%' line lists names for the same unit. Lines with another first character are passed
// over.
int CVyAPIImpl::LoadUnitsFromText(const std::wstring& fileName, const std::string& content)
{
  CVyUnitsFormatter* drawingUnits = nullptr;
  // The return code can be ignored: without a drawing the pointer is null, and a default formatter
  // reads the numbers instead.
  unitsFormatter(drawingUnits);
  const CVyUnitsFormatter plain;
  const CVyUnitsFormatter& units = drawingUnits ? *drawingUnits : plain;
  int lineNumber = 0;
  auto fail = [&](const QString& message) {
    qpx_alertW(message.toStdWString().c_str());
    return QPX_ERROR;
  };
  auto fileError = [&]() {
    return fail(tr("Error in file %1 (line: %2).").arg(QString::fromStdWString(fileName)).arg(lineNumber));
  };
  bool open = false;
  UnitRecord record;
  // Stores the relation collected since the last '$'; with none open there is nothing to do. The
  // factor must be finite and not zero because qpx_cvunitW divides by it when it converts
  // backwards.
  auto close = [&]() {
    if (!open)
      return true;
    open = false;
    if (record.target.empty() || record.factor == 0.0 || !std::isfinite(record.factor))
      return false;
    m_units.push_back(record);
    return true;
  };
  // A number at the start of the text: the run's length, or 0 when it is too short to be one.
  auto number = [&](const std::wstring& text, size_t& length, double& value) {
    length = text.find_first_not_of(kNumberChars);
    if (length == std::wstring::npos)
      length = text.size();
    // The run includes the blank that replaced the line's marker, so a length of 1 means no
    // number: "=MM" arrives here as " MM". The caller's default value then stays.
    if (length < 2)
      return QPX_OK;
    double read = 0.0;
    const int code = units.StringToReal(read, CVyString(trimmed(text.substr(0, length))));
    if (code != QPX_OK)
      return code;
    value = read;
    return QPX_OK;
  };
  // Whole lines, whatever their length: a line cut into pieces would lose names without a word.
  const QStringList lines = QString::fromLocal8Bit(content.data(), static_cast<int>(content.size()))
                              .split(QLatin1Char('\n'));
  for (int index = 0; index < lines.size(); ++index) {
    // Text that ends in a line break splits into one empty piece more; counting it would put the
    // line number of the closing message one too high.
    if (index == lines.size() - 1 && lines[index].isEmpty())
      break;
    ++lineNumber;
    std::wstring line = lines[index].toStdWString();
    if (!line.empty() && line[0] == L';')
      continue;
    while (!line.empty() && (line.back() == L' ' || line.back() == L'\r' || line.back() == L'\n'))
      line.pop_back();
    if (line.empty())
      continue;
    // Commas become blanks so that names separated either way end up stored alike. The marker in
    // the first column is left out of this.
    std::replace(line.begin() + 1, line.end(), L',', L' ');
    const wchar_t first = line[0];
    // Overwriting the marker supplies the leading blank that holds() relies on: "$INCH,IN" is
    // stored as " INCH IN ".
    line[0] = L' ';
    if (first == L'$' || first == L'%') {
      if (!close())
        return fail(tr("Invalid relation in line %1.").arg(lineNumber));
      record = UnitRecord();
      record.names = VyUpper(line) + L" ";
      record.kind = first == L'$' ? L'F' : L'V';
      // A relation waits for its '=' and '>' lines before close() stores it; a list of names is
      // complete with its one line and is stored at once.
      if (first == L'$')
        open = true;
      else
        m_units.push_back(record);
    } else if (first == L'=') {
      // A '=' line needs a '$' before it. A '%' line in between closes the relation, so a '='
      // behind that is an error too.
      if (!open)
        return fileError();
      size_t length = 0;
      double factor = 1.0;
      const int code = number(line, length, factor);
      if (code != QPX_OK)
        return code;
      const std::wstring target = trimmed(line.substr(length));
      if (target.empty())
        return fileError();
      record.factor = length < 2 ? 1.0 : factor;
      record.target = unitName(target);
    } else if (first == L'>') {
      if (!open)
        return fileError();
      size_t length = 0;
      double offset = 0.0;
      const int code = number(line, length, offset);
      if (code != QPX_OK)
        return code;
      // The offset is added after the multiplication: with factor 1.8 and offset 32, 100 becomes
      // 212.
      record.offset = length < 2 ? 0.0 : offset;
    }
  }
  // The last relation has no '$' or '%' line behind it that would close it.
  if (!close())
    return fail(tr("Invalid relation in line %1.").arg(lineNumber));
  return QPX_OK;
}

// The unit file is loaded on the first call that finds m_units empty. After that the records are
// searched in file order for a relation between the two units, and failing that, relations are
// chained.
int CVyAPIImpl::qpx_cvunitW(double value, const wchar_t* fromName, const wchar_t* toName, double* result)
{
  ResetVCERRNO();
  if (!result)
    return QPX_ERROR;
  *result = 0.0;
  if (m_units.empty()) {
    const int loaded = LoadUnits(L"vycad.unt");
    if (loaded != QPX_OK)
      return loaded;
  }
  if (!fromName || !toName || !*fromName || !*toName)
    return QPX_ERROR;
  std::wstring from = unitName(fromName);
  std::wstring to = unitName(toName);
  *result = value;
  // Equal names give the value back unchanged, even when the file does not know the unit.
  if (from == to)
    return QPX_OK;
  for (const UnitRecord& record : m_units) {
    if (record.kind == L'F') {
      if (holds(record.names, from) && holds(record.target, to)) {
        *result = value * record.factor + record.offset;
        return QPX_OK;
      }
      // The relation used backwards takes the offset off before dividing: (212 - 32) / 1.8 gives
      // 100.
      if (holds(record.names, to) && holds(record.target, from)) {
        *result = (value - record.offset) / record.factor;
        return QPX_OK;
      }
    } else if (record.kind == L'V') {
      // The search starts at 1 to skip the leading blank: " INCH IN " has its next blank at 5, so
      // the first six characters, " INCH ", stand for the group. Records further down, and the
      // chains, then see this name in place of the one asked for.
      const std::wstring firstName = record.names.substr(0, record.names.find(L' ', 1) + 1);
      if (holds(record.names, from))
        from = firstName;
      else if (holds(record.names, to))
        to = firstName;
    }
  }
  // Up the chain of the source unit, then down that of the target unit until they meet. A
  // relation met twice in one chain closes a cycle of the file: the chain ends there.
  auto chain = [&](bool up) {
    std::vector<bool> used(m_units.size(), false);
    // The walker is a reference, so from keeps the last unit reached upwards, and the second walk
    // tests against it. With FOOT = 12 INCH, INCH = 2.54 CM and METER = 100 CM, 1 FOOT climbs to
    // 12, then 30.48 in CM, where the first walk ends; the second divides by 100 and meets CM at
    // 0.3048.
    std::wstring& walker = up ? from : to;
    for (;;) {
      size_t at = 0;
      while (at < m_units.size() && !(m_units[at].kind == L'F' && holds(m_units[at].names, walker)))
        ++at;
      if (at == m_units.size() || used[at])
        return false;
      used[at] = true;
      const UnitRecord& record = m_units[at];
      *result = up ? *result * record.factor + record.offset : (*result - record.offset) / record.factor;
      if (holds(record.target, up ? to : from))
        return true;
      walker = record.target;
    }
  };
  if (chain(true))
    return QPX_OK;
  return chain(false) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_cvunitA(double value, const char* from, const char* to, double* result)
{
  // The temporary wide texts live until the end of the full expression, so their pointers hold for
  // the whole call. A null name stays null and is refused there.
  return qpx_cvunitW(value, from ? VyWideFromNarrow(from).c_str() : nullptr,
                     to ? VyWideFromNarrow(to).c_str() : nullptr, result);
}

int CVyAPIImpl::unitsFormatter(CVyUnitsFormatter*& formatter)
{
  CVyDatabase* db = GetVyDatabase();
  formatter = db ? db->GetUnitsFormatter() : nullptr;
  if (db && !formatter) {
    // A drawing that keeps no formatter of its own is read in its units as the input engine
    // reads it: by one made for it (main thread only, as all of this).
    static CVyUnitsFormatter forDrawing;
    // Bound anew on each call because the current drawing may have changed. The one static object
    // serves all callers, so its pointer should not be kept beyond the request at hand.
    forDrawing.SetVyDatabase(db);
    formatter = &forDrawing;
  }
  return formatter ? QPX_OK : QPX_ERROR;
}

namespace
{
// The ranges differ at zero: 0 is refused for a linear unit and accepted for an angular one. Both
// accept -1.
bool validLinear(int unit) { return unit == -1 || (unit >= 1 && unit <= 5); }
bool validAngular(int unit) { return unit == -1 || (unit >= 0 && unit <= 4); }
} // namespace

int CVyAPIImpl::qpx_rtosW(double value, int unit, int precision, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  CVyUnitsFormatter* units = nullptr;
  if (unitsFormatter(units) != QPX_OK || !validLinear(unit))
    return QPX_ERROR;
  // The size counts the terminator: "12.50" in a buffer of 4 gives "12.". A shortened text still
  // returns QPX_OK.
  VyCopyOut(units->RealToString(value, unit, precision).str(), buffer, size);
  return QPX_OK;
}

int CVyAPIImpl::qpx_rtosA(double value, int unit, int precision, char* buffer, int size)
{
  ResetVCERRNO();
  CVyUnitsFormatter* units = nullptr;
  if (unitsFormatter(units) != QPX_OK || !validLinear(unit))
    return QPX_ERROR;
  VyCopyOut(std::string(units->RealToString(value, unit, precision).ansi_str()), buffer, size);
  return QPX_OK;
}

int CVyAPIImpl::qpx_angtosW(double value, int unit, int precision, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  CVyUnitsFormatter* units = nullptr;
  if (unitsFormatter(units) != QPX_OK || !validAngular(unit))
    return QPX_ERROR;
  VyCopyOut(units->AngleToString(value, unit, precision).str(), buffer, size);
  return QPX_OK;
}

int CVyAPIImpl::qpx_angtosA(double value, int unit, int precision, char* buffer, int size)
{
  ResetVCERRNO();
  CVyUnitsFormatter* units = nullptr;
  if (unitsFormatter(units) != QPX_OK || !validAngular(unit))
    return QPX_ERROR;
  VyCopyOut(std::string(units->AngleToString(value, unit, precision).ansi_str()), buffer, size);
  return QPX_OK;
}

// The unit argument has no effect; the formatter reads the text without being told of it. Its
// return code goes straight to the caller.
int CVyAPIImpl::qpx_distofW(const wchar_t* text, int, double* result)
{
  ResetVCERRNO();
  CVyUnitsFormatter* units = nullptr;
  if (unitsFormatter(units) != QPX_OK || !text || !result)
    return QPX_ERROR;
  return units->StringToReal(*result, CVyString(text));
}

int CVyAPIImpl::qpx_distofA(const char* text, int unit, double* result)
{
  return qpx_distofW(text ? VyWideFromNarrow(text).c_str() : nullptr, unit, result);
}

// Unlike qpx_distofW, this hands the unit to the formatter and refuses one out of range.
int CVyAPIImpl::qpx_angtofW(const wchar_t* text, int unit, double* result)
{
  ResetVCERRNO();
  CVyUnitsFormatter* units = nullptr;
  if (unitsFormatter(units) != QPX_OK || !text || !result || !validAngular(unit))
    return QPX_ERROR;
  return units->StringToAngle(*result, CVyString(text), unit);
}

int CVyAPIImpl::qpx_angtofA(const char* text, int unit, double* result)
{
  return qpx_angtofW(text ? VyWideFromNarrow(text).c_str() : nullptr, unit, result);
}

// Needs an open drawing, though the number is read by a static function that is given none.
int CVyAPIImpl::qpx_atofW(const wchar_t* text, double* result)
{
  ResetVCERRNO();
  if (!GetVyDatabase() || !text || !result)
    return QPX_ERROR;
  // A text that holds no number is a failure the caller hears of, not a zero.
  const std::wstring all(text);
  size_t pos = all.find_first_not_of(L" \t");
  if (pos == std::wstring::npos)
    return QPX_ERROR;
  double value = 0.0;
  // Read into a local so that the caller's result keeps its old value on failure. What follows the
  // number in the text is not checked here.
  if (!CVyUnitsFormatter::ReadDouble(all, pos, value))
    return QPX_ERROR;
  *result = value;
  return QPX_OK;
}

// Takes wide text in spite of its suffix, so nothing is converted.
int CVyAPIImpl::qpx_atofA(const wchar_t* text, double* result) { return qpx_atofW(text, result); }
