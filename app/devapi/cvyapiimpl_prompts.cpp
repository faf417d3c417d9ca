// Corners, angles and orientations asked on the document's input engine, narrow printf, alerts
// and failures on the command line, the user's break, menu commands, the file search and the
// file dialog.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DbHostAppServices.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyunitsformatter.h"
#include "cvyuserio.h"
#include "devapi/cvyapiimpl.h"
#include "cvyapipoints.h"
#include "cvyapitexts.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// One turn in radians, added by angleRequest to a negative answer.
constexpr double kFullTurn = 6.283185307179586;
// The longest path handed out by findfile, its terminator included, and by getfiled.
constexpr int kFindFileBuffer = 260;
// Counted in characters without the terminator, unlike kFindFileBuffer.
constexpr size_t kLongestChosenPath = 515;
constexpr size_t kLongestExtension = 255;

QString tr(const char* text) { return QCoreApplication::translate("CVyAPIImpl", text); }

// Null for a missing document and also when its input object is of another class. The prompts then
// fail with QPX_ERROR, while qpx_getfiledW falls back to the services' own dialog.
CVyUserIOImpl* engineOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

// The prompt as the engine shows it: encoded for the command line, on a line of its own.
CVyString requestPrompt(const wchar_t* prompt)
{
  // A null or empty prompt is replaced by a line break before encoding, so there is a text to
  // encode in either case.
  CVyString text = CVyString(prompt && *prompt ? prompt : L"\n").EncodeHTML();
  // A prompt that brings its own line break gets no second one: "Angle" becomes "\nAngle", and
  // "\nAngle" stays as it is.
  if (text.str().front() != L'\n')
    text = CVyString(L"\n") + text;
  return text;
}

} // namespace

int CVyAPIImpl::qpx_printfA(const char* format, ...)
{
  va_list values;
  va_start(values, format);
  const int result = qpx_printfA(format, values);
  va_end(values);
  return result;
}

// Formats in two passes, the first to measure and the second to write, so the text has no fixed
// limit. A null format or a failed measurement prints nothing and returns QPX_ERROR.
int CVyAPIImpl::qpx_printfA(const char* format, va_list values)
{
  if (!format)
    return QPX_ERROR;
  // Measuring uses up the argument list it is given, so it works on a copy and leaves values
  // intact for the second pass.
  va_list copy;
  va_copy(copy, values);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0)
    return QPX_ERROR;
  // vsnprintf does not count the terminator: "%d" with 125 gives length 3 and needs a buffer of 4.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  // The finished text goes on as the argument of "%ls" and not as a format, so a percent sign in
  // it is printed and not interpreted a second time.
  std::vsnprintf(buffer.data(), buffer.size(), format, values);
  // Through the wide form, so that both are encoded for the command line the same way.
  return qpx_printfW(L"%ls", VyWideFromNarrow(buffer.data()).c_str());
}

// The caller's points are in the user coordinate system and the engine works in world coordinates,
// so base is converted on the way in and the answer on the way out. Without a units formatter both
// pass unchanged.
int CVyAPIImpl::qpx_getcornerW(const qpx_point base, const wchar_t* prompt, qpx_point point)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* engine = engineOf(m_document);
  if (!db || !engine)
    return QPX_ERROR;
  // A corner is the opposite one of a rectangle: without the first there is nothing to ask.
  if (!base)
    return QPX_ERROR;
  takeKeywords();
  CVyUnitsFormatter* units = db->GetUnitsFormatter();
  const OdGePoint3d given(base[0], base[1], base[2]);
  const OdGePoint3d first = units ? units->PointFromUCS(given) : given;
  // The answer starts at the first corner because point is filled below whatever the status is. If
  // the engine leaves the answer alone, the caller gets its own base back.
  OdGePoint3d answer = first;
  engine->SetPromptExplanation(CVyString());
  const int result = engine->GetCorner(requestPrompt(prompt), nullptr, &first, &answer);
  // A caller that wants just the status may pass a null point.
  if (point) {
    const OdGePoint3d ucs = units ? units->PointToUCS(answer) : answer;
    point[0] = ucs.x;
    point[1] = ucs.y;
    point[2] = ucs.z;
  }
  return result;
}

int CVyAPIImpl::qpx_getcornerA(const qpx_point base, const char* prompt, qpx_point point)
{
  // The widened prompt is a temporary that lives until the end of this full expression, so its
  // pointer stays valid for the whole call.
  return qpx_getcornerW(base, VyWideFromNarrow(prompt).c_str(), point);
}

// Shared body of the angle and orientation requests: orient selects GetOrient, otherwise GetAngle
// is asked. The base point is optional here, whereas qpx_getcornerW refuses to run without one.
int CVyAPIImpl::angleRequest(bool orient, const qpx_point base, const wchar_t* prompt, double* angle)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* engine = engineOf(m_document);
  if (!db || !engine)
    return QPX_ERROR;
  takeKeywords();
  CVyUnitsFormatter* units = db->GetUnitsFormatter();
  // Declared out here because the pointer returned by VyWorldBasePoint may refer to it and is used
  // until the engine has answered.
  OdGePoint3d from;
  const OdGePoint3d* basePoint = VyWorldBasePoint(base, units, from);
  double value = 0.0;
  engine->SetPromptExplanation(CVyString());
  const CVyString text = requestPrompt(prompt);
  int result = orient ? engine->GetOrient(text, nullptr, basePoint, &value)
                      : engine->GetAngle(text, nullptr, basePoint, &value);
  // The status is mapped before it is tested, so the angle below is decided by the same code the
  // caller receives.
  result = lastInputEmptyMapped(result);
  // An angle is handed out for QPX_OK alone; with another status, such as a keyword, the caller's
  // variable is set to 0.0. A negative value is raised by one turn: -1.5708 becomes 4.7124.
  if (angle)
    *angle = result == QPX_OK ? (value < 0.0 ? value + kFullTurn : value) : 0.0;
  return result;
}

int CVyAPIImpl::qpx_getangleW(const qpx_point base, const wchar_t* prompt, double* angle)
{
  return angleRequest(false, base, prompt, angle);
}

int CVyAPIImpl::qpx_getangleA(const qpx_point base, const char* prompt, double* angle)
{
  return qpx_getangleW(base, VyWideFromNarrow(prompt).c_str(), angle);
}

int CVyAPIImpl::qpx_getorientW(const qpx_point base, const wchar_t* prompt, double* angle)
{
  return angleRequest(true, base, prompt, angle);
}

int CVyAPIImpl::qpx_getorientA(const qpx_point base, const char* prompt, double* angle)
{
  return qpx_getorientW(base, VyWideFromNarrow(prompt).c_str(), angle);
}

// Without the program's services there is neither a beep nor a box, just QPX_ERROR. A null text
// shows an empty message.
int CVyAPIImpl::qpx_alertW(const wchar_t* text)
{
  ResetVCERRNO();
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return QPX_ERROR;
  QApplication::beep();
  // A run nobody answers takes the box's only button (the box itself says where it went).
  services->MessageBox(CVyString(text ? text : L""), CVyString(tr("WARNING")), 8208);
  return QPX_OK;
}

int CVyAPIImpl::qpx_alertA(const char* text) { return qpx_alertW(VyWideFromNarrow(text).c_str()); }

// Reports on the command line and returns what the printing returned, so QPX_OK here means that
// the message was printed, not that nothing failed.
int CVyAPIImpl::qpx_failW(const wchar_t* text)
{
  ResetVCERRNO();
  QApplication::beep();
  // Kept in a local because the calls below use a pointer into it.
  const std::wstring error = tr("ERROR").toStdWString();
  if (!text)
    return qpx_printfW(L"***** %ls *****\n", error.c_str());
  // The caller's text is an argument and not part of the format, so percent signs in it are
  // harmless to the formatting.
  return qpx_printfW(L"***** %ls: %ls *****\n", error.c_str(), text);
}

int CVyAPIImpl::qpx_failA(const char* text)
{
  // Null has to be passed on as null: the c_str() of a converted string is never null, and the
  // short message without a colon would be lost.
  if (!text)
    return qpx_failW(nullptr);
  return qpx_failW(VyWideFromNarrow(text).c_str());
}

// Returns 1 for a pending break and 0 otherwise. Missing services count as no break, so a loop
// polling this goes on.
int CVyAPIImpl::qpx_usrbrk()
{
  ResetVCERRNO();
  CVySystemServices* services = GetVySystemServices();
  return services && services->userBreak() ? 1 : 0;
}

// The object snap is the input engine's own: nothing here switches it off.
int CVyAPIImpl::qpx_setosnapinactive()
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_menucmdW(const wchar_t* command)
{
  ResetVCERRNO();
  if (!command || !*command)
    return QPX_ERROR;
  CVySystemServices* services = GetVySystemServices();
  CVyUI* ui = services ? services->GetVyUI() : nullptr;
  if (!ui)
    return QPX_ERROR;
  // Menucmd needs somewhere to put its text; it is dropped here, and the caller learns just
  // whether the command ended normally.
  CVyString output;
  return ui->Menucmd(CVyString(command), output) == CVyUI::kMenuCmdNormal ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_menucmdA(const char* command)
{
  // Keeps null distinct from a converted text, although qpx_menucmdW refuses null and empty alike.
  if (!command)
    return qpx_menucmdW(nullptr);
  return qpx_menucmdW(VyWideFromNarrow(command).c_str());
}

int CVyAPIImpl::qpx_findfileW(const wchar_t* name, wchar_t* path)
{
  ResetVCERRNO();
  CVySystemServices* services = GetVySystemServices();
  CVyDatabase* db = GetVyDatabase();
  const CVyString found =
    services && name && *name ? services->FindFile(CVyString(name), false, db, 0) : CVyString();
  // Missing services, a null or empty name and a search without a result all arrive here as an
  // empty string and share one error number. The caller's path is left untouched.
  if (found.isEmpty()) {
    setERRNO(106);
    return QPX_ERROR;
  }
  // No size is passed in, so the caller's buffer must have room for kFindFileBuffer characters.
  VyCopyOut(found.str(), path, kFindFileBuffer);
  return QPX_OK;
}

int CVyAPIImpl::qpx_findfileA(const char* name, char* path)
{
  // The wide search writes into this buffer, and path is touched only after success.
  wchar_t wide[kFindFileBuffer] = {0};
  const int result = qpx_findfileW(name ? VyWideFromNarrow(name).c_str() : nullptr, wide);
  if (result == QPX_OK)
    VyCopyOut(std::string(CVyString(wide).ansi_str()), path, kFindFileBuffer);
  return result;
}

// Turns an extension list into the dialog's filter: a label and a pattern for each kind, both
// closed by "&", and one more "&" at the end. "dwg;dxf" becomes "*.dwg&*.dwg&*.dxf&*.dxf&&".
std::wstring CVyAPIImpl::ParseFilter(const wchar_t* extensions)
{
  if (!extensions || !*extensions)
    return L"*.*&*.*&&";
  std::wstring rest = extensions;
  std::wstring filter;
  for (;;) {
    // The separators have a rank: a line break anywhere in the rest is taken before a semicolon,
    // and a semicolon before a comma, even if the other one stands nearer.
    size_t cut = rest.find(L'\n');
    if (cut == std::wstring::npos)
      cut = rest.find(L';');
    if (cut == std::wstring::npos)
      cut = rest.find(L',');
    std::wstring part = rest.substr(0, cut).substr(0, kLongestExtension);
    // "dwg;" names one kind of file, not a second one without a name.
    if (!part.empty())
      filter += L"*." + part + L"&*." + part + L"&";
    // Tested after the part is added, so the last kind, or the single one of a list without
    // separators, is not lost.
    if (cut == std::wstring::npos)
      break;
    rest.erase(0, cut + 1);
  }
  // A list of nothing but separators, such as ";", ends up with the same filter as no list at all.
  if (filter.empty())
    filter = L"*.*&*.*&";
  return filter + L"&";
}

// Asks for a file, then completes or checks its extension by the list, and hands the path out in
// result. The string is allocated with qpx_malloc and belongs to the caller. On a status other
// than QPX_OK result is not written.
int CVyAPIImpl::qpx_getfiledW(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions, int flags,
                              qpx_resbufW* result)
{
  ResetVCERRNO();
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return QPX_ERROR;
  // Nobody is asked for a file that cannot be handed back.
  if (!result) {
    setERRNO(81);
    return QPX_ERROR;
  }
  const std::wstring list = extensions ? extensions : L"";
  const std::wstring filter = ParseFilter(extensions);
  QString initialPath, defaultBase, defaultExtension;
  if (defaultName && *defaultName) {
    initialPath = QString::fromWCharArray(defaultName);
    // "/plans/" must become "/plans", or QFileInfo would find an empty base name. The size test
    // keeps a lone "/" as the root.
    while (initialPath.size() > 1 && (initialPath.endsWith(QLatin1Char('/')) || initialPath.endsWith(QLatin1Char('\\'))))
      initialPath.chop(1);
    const QFileInfo info(initialPath);
    // For "a.b.dwg" the base is "a.b" and the extension "dwg": the split is at the last dot.
    defaultBase = info.completeBaseName();
    defaultExtension = info.suffix();
  } else {
    CVyString folder;
    // Without a default name the question starts in the folder kept under kLispFile, which a later
    // successful choice updates below.
    services->GetInitialDirPath(CVySystemServices::kLispFile, folder, nullptr);
    initialPath = folder.toQString();
  }
  // The list's first kind stands for a default that names none, so that a name typed without
  // an extension gets a real one.
  if (defaultExtension.isEmpty() && !list.empty()) {
    const QString first = QString::fromStdWString(list).split(QRegularExpression(QStringLiteral("[\n;,]")), Qt::SkipEmptyParts).value(0);
    // A wildcard can select files but cannot be appended to a name, so it does not become the
    // default extension.
    if (!first.contains(QLatin1Char('*')) && !first.contains(QLatin1Char('?')))
      defaultExtension = first;
  }
  // Bit 1 is tested first: with flags 17 bit 16 has no influence on the kind.
  const int kind = (flags & 1) ? 4 : ((flags & 16) ? 2 : 0x102);
  CVyString chosen;
  int status = QPX_ERROR;
  OdDbHostAppServices* host = services->GetHostAppServices();
  CVyUserIOImpl* engine = engineOf(m_document);
  if (engine) {
    // As every file question of the document: a script's next line answers it, FILEDIA 0 asks
    // at the command line ("~" still opens the dialog), else the dialog asks.
    bool useDialog = !host || host->getFILEDIA();
    status = engine->GetFileName(useDialog, requestPrompt(title), CVyString(), nullptr, &chosen, 0,
                                 static_cast<CVyUserIO::_FileNameType>(kind), CVyString(title ? title : L""),
                                 CVyString(defaultExtension), CVyString(filter.c_str()), CVyString(initialPath));
    // A keyword or an empty name from the engine is turned into QPX_NONE, so it leaves below
    // before the empty path could be used.
    if (status == QPX_KEYWORD || (status == QPX_OK && chosen.isEmpty()))
      status = QPX_NONE;
  } else {
    CVyUserIOFileNameTypes::_FileNameRetVal kindOfName = CVyUserIOFileNameTypes::kFileNameNone;
    status = services->FileDialog(&kindOfName, &chosen, 0, static_cast<CVyUserIOFileNameTypes::_FileNameType>(kind),
                                  CVyString(title ? title : L""), CVyString(defaultExtension),
                                  CVyString(filter.c_str()), CVyString(initialPath), nullptr, nullptr,
                                  CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  }
  if (status != QPX_OK)
    return status;
  QString path = chosen.toQString();
  // Stored before the type check, so choosing a file that is then refused still moves the
  // remembered folder.
  services->SetInitialDirPath(CVySystemServices::kLispFile, CVyString(QFileInfo(path).absolutePath()));
  const QFileInfo picked(path);
  // Bit 4 switches the check off. A name that already ends in the default extension, in upper or
  // lower case, needs none.
  if (!(flags & 4) && !list.empty() && picked.completeSuffix().compare(defaultExtension, Qt::CaseInsensitive) != 0) {
    // A name typed without an extension is completed, not refused: "plan" with default "dwg"
    // becomes "plan.dwg".
    if (picked.suffix().isEmpty() && !defaultExtension.isEmpty()) {
      path += QLatin1Char('.') + defaultExtension;
    } else {
      // The list as a pattern of alternatives.
      std::wstring pattern = VyUpper(list);
      // Commas separate the alternatives of a wildcard pattern, so the other separators are turned
      // into them: "dwg;dxf" is matched as "DWG,DXF". Both sides are in upper case, which makes
      // the test blind to case.
      std::replace(pattern.begin(), pattern.end(), L';', L',');
      std::replace(pattern.begin(), pattern.end(), L'\n', L',');
      if (qpx_wcmatchW(VyUpper(picked.suffix().toStdWString()).c_str(), pattern.c_str()) != QPX_OK) {
        services->MessageBox(CVyString(tr("%1 : Invalid file type.").arg(defaultBase.isEmpty() ? picked.fileName() : defaultBase)),
                             CVyString(tr("WARNING")), 8192);
        return QPX_ERROR;
      }
    }
  }
  // With bit 8 the path goes through the file search once more; if that finds nothing, the chosen
  // path is kept.
  if (flags & 8) {
    const CVyString found = services->FindFile(CVyString(QFileInfo(path).absoluteFilePath()), false, GetVyDatabase(), 0);
    if (!found.isEmpty())
      path = found.toQString();
  }
  const std::wstring handed = path.toStdWString().substr(0, kLongestChosenPath);
  // The copy is made before result is touched, so running out of memory leaves the caller's buffer
  // as it was.
  wchar_t* text = string_duplicateW(handed.c_str());
  if (!text)
    return QPX_NOMEM;
  result->type = QPX_T_STRING;
  result->value.string = text;
  return QPX_OK;
}

int CVyAPIImpl::qpx_getfiledA(const char* title, const char* defaultName, const char* extensions, int flags,
                              qpx_resbufA* result)
{
  // Passes the null on, so the wide form refuses the request with its own error number before a
  // question is asked.
  if (!result)
    return qpx_getfiledW(VyWideFromNarrow(title).c_str(), nullptr, nullptr, flags, nullptr);
  qpx_resbufW wide;
  std::memset(&wide, 0, sizeof(wide));
  // Held in a local so that its pointer can be chosen against null below, which stands for no
  // default name.
  const std::wstring wideDefault = VyWideFromNarrow(defaultName);
  const int status = qpx_getfiledW(VyWideFromNarrow(title).c_str(), defaultName ? wideDefault.c_str() : nullptr,
                                   VyWideFromNarrow(extensions).c_str(), flags, &wide);
  if (status != QPX_OK)
    return status;
  char* text = string_duplicateA(CVyString(wide.value.string).ansi_str().c_str());
  // Freed before the narrow copy is tested, so the wide text does not leak when that copy failed.
  qpx_free(wide.value.string);
  if (!text)
    return QPX_NOMEM;
  result->type = QPX_T_STRING;
  result->value.string = text;
  return QPX_OK;
}
