// What reaches the recorder outside any prompt: the operations of the property controls and the
// changes of system variables.
#include <QStringList>
#include <algorithm>
#include <array>

#include "DbDatabase.h"
#include "DbDimension.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "DbMText.h"
#include "DbMline.h"
#include "DbSysVarDict.h"
#include "DbTable.h"
#include "DbText.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"

namespace
{
// Describes how one control's change is expressed as a command. With objects selected, COLOR plays
// as _CHPROP, the keyword _COLOR and the value; with none selected, it plays as CECOLOR and the
// value. The mode is the kind of prompt that takes the value.
struct ControlRow
{
  const char* control;
  const char* variable;
  const char* selectedCommand;
  const char* keyword;
  int mode;
};

// The controls, the variable each stands for, and how a change plays back.
const std::array<ControlRow, 9> kControls = {{
  {"LINEWEIGHT", "CELWEIGHT", "_CHPROP", "_LINEWEIGHT", CVyUserInteraction::kInteger},
  {"COLOR", "CECOLOR", "_CHPROP", "_COLOR", CVyUserInteraction::kString},
  {"DIMSTYLE", "DIMSTYLE", "_OPTCHPROP", "_DIMSTYLE", CVyUserInteraction::kString},
  {"LAYER", "CLAYER", "_CHPROP", "_LAYER", CVyUserInteraction::kString},
  {"LINETYPE", "CELTYPE", "_CHPROP", "_LTYPE", CVyUserInteraction::kString},
  {"PLOTSTYLE", "CPLOTSTYLE", "_CHPROP", "_PLOTSTYLE", CVyUserInteraction::kString},
  {"RICHLINESTYLE", "CMLSTYLE", "_OPTCHPROP", "_RICHLINESTYLE", CVyUserInteraction::kString},
  {"TABLESTYLE", "CTABLESTYLE", "_OPTCHPROP", "_TABLESTYLE", CVyUserInteraction::kString},
  {"TEXTSTYLE", "TEXTSTYLE", "_OPTCHPROP", "_TEXTSTYLE", CVyUserInteraction::kString},
}};

// Variables whose changes sysVarChanged accepts even when the notification names no database or
// another drawing's. A name missing here is recorded only for this document's own database.
const char* const kRegistryVariables[] = {
  "CHAMMODE",    "PICKDRAG",     "ATTDIA",       "ATTREQ",      "RASTERPREVIEW",     "PICKFIRST",
  "APBOX",       "IMAGEHLT",     "FILEDIA",      "PROXYNOTICE", "DELOBJ",            "RTDISPLAY",
  "TEXTFILL",    "EXPLMODE",     "CMDDIA",       "CMDECHO",     "DRAGMODE",          "EDGEMODE",
  "GRIPBLOCK",   "GRIPTIPS",     "HIGHLIGHT",    "TRACKPATH",   "TRIMMODE",          "MBUTTONPAN",
  "NOMUTT",      "PEDITACCEPT",  "SNAPTYPE",     "TOOLTIPS",    "STARTUP",           "WMFBKGND",
  "WMFFOREGND",  "INSUNITSDEFSOURCE", "AFLAGS",  "UCSAXISANG",  "XFADECTL",          "COORDS",
  "LWDEFAULT",   "GRIPHOT",      "GRIPOBJLIMIT", "GRIPS",       "GRIPCOLOR",         "PICKSTYLE",
  "OSMODE",      "APERTURE",     "HPASSOC",      "LOGFILEMODE", "LWUNITS",           "MENUECHO",
  "OFFSETGAPTYPE", "OLEQUALITY", "POLYSIDES",    "CURSORSIZE",  "PLOTROTMODE",       "PROJMODE",
  "PROXYSHOW",   "PICKBOX",      "SHORTCUTMENU", "PICKAUTO",    "EXPERT",            "OSNAPCOORD",
  "PICKADD",     "SAVETIME",     "POLARANG",     "POLARDIST",   "SHPNAME",           "FONTALT",
  "SAVEFILEPATH", "INETLOCATION", "LOGFILEPATH", "POLARADDANG", "CMDLNTEXT",         "PSPROLOG",
  "PUCSBASE",    "SHAPEALT",     "BIGFONTALT",   "ACISOUTVER",
};

// Control names are matched exactly, in upper case. The returned pointer refers to the static
// table and must not be freed.
const ControlRow* rowOfControl(const QString& control)
{
  for (const ControlRow& row : kControls)
    if (control == QLatin1String(row.control))
      return &row;
  return nullptr;
}

// The reverse lookup, by variable; unlike control names, variable names match in any case.
const ControlRow* rowOfVariable(const QString& variable)
{
  for (const ControlRow& row : kControls)
    if (variable.compare(QLatin1String(row.variable), Qt::CaseInsensitive) == 0)
      return &row;
  return nullptr;
}

// The control of an operation named "<control>_VALUE"; empty for any other name.
QString controlOf(const OdString& operation)
{
  // "COLOR_VALUE" splits into two parts and gives "COLOR". "COLOR_OLD_VALUE" has three parts and
  // gives an empty name, so control names themselves cannot contain an underscore.
  const QStringList parts = QString::fromWCharArray(operation.c_str()).split(QLatin1Char('_'));
  if (parts.size() != 2 || parts[1] != QLatin1String("VALUE"))
    return QString();
  return parts[0];
}

OdSysVarInfoPtr variableEntry(const QString& name)
{
  OdRxDictionaryPtr variables = odDbSysVarDictionary();
  if (variables.isNull())
    return OdSysVarInfoPtr();
  // The name is put in upper case for the lookup, so callers may pass it as the user typed it.
  return OdSysVarInfo::cast(variables->getAt(OdString(name.toUpper().toStdWString().c_str())));
}

OdResBufPtr idValue(const OdDbObjectId& id)
{
  // GetControlOperationResult tests for this same type when it turns an id into a record's name,
  // so the two places must agree.
  OdResBufPtr value = OdResBuf::newRb(330);
  value->setObjectId(id);
  return value;
}

CVySelectionSetImplPrivate* mainSet(CVyDocument* document)
{
  return document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
}

// Two values of a variable that play back the same.
bool sameValue(const OdResBuf* a, const OdResBuf* b)
{
  // Values of different types count as different, even a 16-bit 5 and a 32-bit 5.
  if (!a || !b || a->restype() != b->restype())
    return false;
  switch (a->restype()) {
  case OdResBuf::kRtString:
    return a->getString() == b->getString();
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient:
    return a->getDouble() == b->getDouble();
  case OdResBuf::kRtInt16:
    return a->getInt16() == b->getInt16();
  case OdResBuf::kRtInt32:
  case OdResBuf::kRtColor:
    return a->getInt32() == b->getInt32();
  case OdResBuf::kRtPoint:
  case OdResBuf::kRt3dPoint:
    return a->getPoint3d() == b->getPoint3d();
  default:
    // Types that cannot be compared here count as different: a change may then be recorded twice,
    // but none is lost.
    return false;
  }
}

bool commandActive(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && context->IsCommandActive();
}
} // namespace

bool CVyActionRecorderImpl::isRegistrySysvar(const CVyString& name)
{
  const QString text = name.toQString();
  for (const char* variable : kRegistryVariables)
    if (text.compare(QLatin1String(variable), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool CVyActionRecorderImpl::GetControlProperties(const CVyString& control, CVyString& variable, CVyString& command,
                                                 CVyString& keyword, int& mode) const
{
  // Fills the outputs only for a known control; on false they keep what they held.
  const ControlRow* row = rowOfControl(control.toQString());
  if (!row)
    return false;
  CVySelectionSetImplPrivate* selection = mainSet(m_document);
  // The selection decides the form. For LAYER it gives _CHPROP with keyword _LAYER, or CLAYER with
  // an empty keyword when nothing is selected. Callers use the empty keyword as the sign of the
  // plain variable form.
  const bool selected = selection && !selection->IsEmpty();
  variable = CVyString(QString::fromLatin1(row->variable));
  command = CVyString(QString::fromLatin1(selected ? row->selectedCommand : row->variable));
  keyword = selected ? CVyString(QString::fromLatin1(row->keyword)) : CVyString();
  mode = row->mode;
  return true;
}

// Finds the value a control now stands for: the variable's own value when nothing is selected,
// otherwise the matching property of the first selected entity. Null means there is no value to
// record, whether the variable is unknown, the entity has no such property or the drawing raised
// an error.
OdResBufPtr CVyActionRecorderImpl::GetControlOperationResult(const CVyString& variable) const
{
  OdDbDatabase* db = database();
  OdSysVarInfoPtr entry = variableEntry(variable.toQString());
  if (entry.isNull() || !db)
    return OdResBufPtr();
  OdResBufPtr value;
  CVySelectionSetImplPrivate* selection = mainSet(m_document);
  try {
    if (!selection || selection->IsEmpty()) {
      if (entry->m_getFn)
        value = entry->m_getFn(db);
    } else {
      const ControlRow* row = rowOfVariable(variable.toQString());
      // Only the first object of the selection is read. With a selection, a variable that belongs
      // to no control has no row and yields null.
      OdDbEntityPtr first = row ? OdDbEntity::cast(selection->GetAt(0).openObject()) : OdDbEntityPtr();
      if (first.isNull())
        return OdResBufPtr();
      const QString name = QString::fromLatin1(row->variable);
      if (name == QLatin1String("DIMSTYLE")) {
        if (OdDbDimensionPtr dimension = OdDbDimension::cast(first)) {
          OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getDimStyleTableId().openObject());
          // The dimension supplies its style by name, so the name is looked up in the drawing's
          // table to get an id like the other styles.
          const OdDbObjectId style = styles.isNull() ? OdDbObjectId() : styles->getAt(dimension->dimensionStyleName());
          if (!style.isNull())
            value = idValue(style);
        }
      } else if (name == QLatin1String("CLAYER")) {
        value = idValue(first->layerId());
      } else if (name == QLatin1String("CELTYPE")) {
        value = idValue(first->linetypeId());
      } else if (name == QLatin1String("TEXTSTYLE")) {
        // Both kinds of text can supply a style; any other entity leaves the value null.
        if (OdDbTextPtr text = OdDbText::cast(first))
          value = idValue(text->textStyle());
        else if (OdDbMTextPtr mtext = OdDbMText::cast(first))
          if (!mtext->textStyle().isNull())
            value = idValue(mtext->textStyle());
      } else if (name == QLatin1String("CELWEIGHT")) {
        value = OdResBuf::newRb(OdResBuf::kRtInt16);
        value->setInt16(static_cast<OdInt16>(first->lineWeight()));
      } else if (name == QLatin1String("CECOLOR")) {
        value = OdResBuf::newRb(OdResBuf::kRtColor);
        value->setInt32(first->colorIndex());
      } else if (name == QLatin1String("CPLOTSTYLE")) {
        value = OdResBuf::newRb(OdResBuf::kRtString);
        value->setString(first->plotStyleName());
      } else if (name == QLatin1String("CMLSTYLE")) {
        if (OdDbMlinePtr mline = OdDbMline::cast(first))
          value = idValue(mline->style());
      } else if (name == QLatin1String("CTABLESTYLE")) {
        if (OdDbTablePtr table = OdDbTable::cast(first))
          value = idValue(table->tableStyle());
      }
    }
    // The mapping works on the value in place and may change its type, so the type tests below
    // have to come after it.
    if (!value.isNull() && entry->m_mapTypeFn)
      entry->m_mapTypeFn(db, value.get(), 0);
    // The current record as the variable's own reader would name it: "CLAYER" plays as the
    // layer's name.
    if ((!selection || selection->IsEmpty()) && !value.isNull() &&
        (value->restype() == OdResBuf::kRtEntName || value->restype() == 330))
      if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(value->getObjectId(db).openObject())) {
        // The id is replaced by the record's name, because a name can be given as an answer at a
        // prompt.
        value = OdResBuf::newRb(OdResBuf::kRtString);
        value->setString(record->getName());
      }
  } catch (const OdError&) {
    return OdResBufPtr();
  }
  return value;
}

int CVyActionRecorderImpl::GetSysVarInteraction(const CVyString& variable) const
{
  // Chooses the prompt kind from the type of the variable's present value. A missing value and an
  // unlisted type both give kPoint, so that result does not prove the variable holds a point.
  OdResBufPtr value = GetControlOperationResult(variable);
  if (value.isNull())
    return CVyUserInteraction::kPoint;
  switch (value->restype()) {
  case OdResBuf::kRtDouble:
    return CVyUserInteraction::kReal;
  case OdResBuf::kRtInt16:
  case OdResBuf::kRtInt32:
  case 280:
  case 290:
    return CVyUserInteraction::kInteger;
  case OdResBuf::kRtAngle:
    return CVyUserInteraction::kAngle;
  case OdResBuf::kRtString:
    return CVyUserInteraction::kString;
  case OdResBuf::kRtOrient:
    return CVyUserInteraction::kOrientation;
  default:
    return CVyUserInteraction::kPoint;
  }
}

void CVyActionRecorderImpl::modelessOperationWillStart(const OdString& operation)
{
  // While a command runs, its own prompts are recorded; a control's records on top would mix with
  // them on the stacks.
  if (!m_recording || commandActive(m_document))
    return;
  const QString control = controlOf(operation);
  CVyString variable, command, keyword;
  int mode = 0;
  if (control.isEmpty() || !GetControlProperties(CVyString(control), variable, command, keyword, mode))
    return;
  // The command goes onto the stack first, so that the keyword answer filed next is nested in it.
  PushUserCommand(new OdRxObjectImpl<CVyUserCommandImpl>(command, command, false));
  if (!keyword.isEmpty()) {
    auto* answer = new OdRxObjectImpl<CVyUserInteractionImpl>(CVyUserInteraction::kKeyword);
    answer->SetReturnStatus(OdResBuf::kRtNorm);
    OdResBufPtr text = OdResBuf::newRb(OdResBuf::kRtString);
    text->setString(keyword.toOdString());
    answer->SetResult(text, OdResBuf::kRtNorm);
    AddAction(answer);
  }
  // The value is not known yet, so its record stays open until modelessOperationEnded reads the
  // result.
  PushUserInteraction(new OdRxObjectImpl<CVyUserInteractionImpl>(mode));
  // Noted last, so only an operation that has really opened its records can be closed later.
  m_controlOperations.push_back(operation);
}

// Completes the records opened by modelessOperationWillStart, reading the value only now because
// the operation has just changed it. For COLOR with a selection, the filed _CHPROP command holds
// the answer _COLOR, the value and an empty closing answer.
void CVyActionRecorderImpl::modelessOperationEnded(const OdString& operation)
{
  if (!m_recording)
    return;
  // Only the end of an operation that opened records closes them: another end leaves the
  // stacks of the commands that run alone.
  auto open = std::find(m_controlOperations.rbegin(), m_controlOperations.rend(), operation);
  if (open == m_controlOperations.rend())
    return;
  // A reverse iterator's base lies one element further on, hence the step before converting. With
  // operations A, B, A and an end for A, the last A is removed.
  m_controlOperations.erase(std::next(open).base());
  CVySelectionSetImplPrivate* selection = mainSet(m_document);
  const bool selected = selection && !selection->IsEmpty();
  const QString control = controlOf(operation);
  CVyString variable, command, keyword;
  int mode = 0;
  if (!GetControlProperties(CVyString(control), variable, command, keyword, mode))
    return;
  CVyUserCommandImpl* commandRecord = GetActiveUserCommand();
  CVyUserInteractionImpl* valueRecord = GetActiveUserInteraction();
  if (!commandRecord || !valueRecord)
    return;
  // The command records whether objects were selected, since the selected form needs them again at
  // playback.
  commandRecord->SetRestoreSelection(selected);
  OdResBufPtr value = GetControlOperationResult(variable);
  PopUserInteraction();
  if (value.isNull()) {
    // No value to play: the operation leaves nothing, its keyword answer included.
    valueRecord->release();
    // Releasing the command also drops the answers nested in it.
    PopUserCommand();
    commandRecord->release();
    return;
  }
  valueRecord->SetReturnStatus(OdResBuf::kRtNorm);
  valueRecord->SetResult(value, OdResBuf::kRtNorm);
  // The command is still open at this point, so the value is filed inside it, after the keyword.
  AddAction(valueRecord);
  // The selected form gets one more, empty answer to finish the command's prompt; the plain
  // variable form ends with its value.
  if (!keyword.isEmpty()) {
    CVyUserIO* io = m_document ? m_document->GetVyUserIO() : nullptr;
    BeginGetKeyword(io);
    EndGetKeyword(OdResBuf::kRtNorm, io, CVyString());
  }
  // Popped before filing, so that the command does not become its own nested action.
  PopUserCommand();
  AddAction(commandRecord);
}

void CVyActionRecorderImpl::recordVariable(const OdDbDatabase* db, const CVyString& name)
{
  // The prompt the program showed last is its own state, no step of the user's: recorded, an
  // ACTRECORD then ACTSTOP in the window would save a macro of nothing.
  if (name.toQString().compare(QLatin1String("LASTPROMPT"), Qt::CaseInsensitive) == 0)
    return;
  // A variable that is unknown or cannot be read leaves no record.
  OdSysVarInfoPtr entry = variableEntry(name.toQString());
  if (entry.isNull() || !entry->m_getFn)
    return;
  OdResBufPtr value;
  try {
    // Without a database from the notification, the value is read from this document's.
    value = entry->m_getFn(db ? db : database());
    if (!value.isNull() && entry->m_mapTypeFn)
      entry->m_mapTypeFn(const_cast<OdDbDatabase*>(db ? db : database()), value.get(), 0);
  } catch (const OdError&) {
    return;
  }
  // The drawing and the editor both report one change of a drawing's variable: it is kept once.
  const QString key = name.toQString().toUpper();
  // Only the latest recorded change is compared. OSMODE set to 1 and reported twice gives one
  // record; if another variable is recorded in between, OSMODE at 1 is recorded again.
  if (!m_lastVariable.isEmpty() && m_lastVariable == key && !m_lastVariableValue.isNull() && !value.isNull() &&
      sameValue(m_lastVariableValue.get(), value.get()))
    return;
  m_lastVariable = key;
  // A copy is remembered, so the comparison value stays separate from the buffer given to the
  // record.
  m_lastVariableValue = value.isNull() ? OdResBufPtr() : CVyActionSaver::CopyBuffer(value.get());
  auto* record = new OdRxObjectImpl<CVySysVarChangedImpl>(name);
  record->SetValue(value.get());
  AddAction(record);
}

// Receives changes of both program and drawing variables, and records them only in a detailed
// recording.
void CVyActionRecorderImpl::sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  if (!m_recording || !m_detailed)
    return;
  CVyString variable(name);
  // A change in another drawing is dropped unless the variable is on the registry list, whose
  // settings are not tied to one drawing.
  if ((!db || db != database()) && !isRegistrySysvar(variable))
    return;
  QString text = variable.toQString();
  static const QStringList users = {"*USERS1", "*USERS2", "*USERS3", "*USERS4", "*USERS5"};
  for (const QString& user : users)
    if (text.compare(user, Qt::CaseInsensitive) == 0) {
      // The five names are reported with a leading asterisk; "*USERS1" becomes "USERS1", the form
      // used to look it up and record it.
      text.remove(0, 1);
      break;
    }
  recordVariable(db, CVyString(text));
}

void CVyActionRecorderImpl::headerSysVarChanged(const OdDbDatabase* db, const OdString& name)
{
  // Header variables belong to a drawing, so a missing or foreign database always ends here,
  // without the registry exception that sysVarChanged makes.
  if (!m_recording || !m_detailed || !db || db != database())
    return;
  recordVariable(db, CVyString(name));
}
