#include "actionrecorder/cvyactionmacroimpl.h"

#include <QCoreApplication>

#include "DbDatabase.h"
#include "DbObject.h"
#include "OdError.h"
#include "actionrecorder/cvyactionrecorderimpl.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyproperties.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "services/cvysystemservicesimpl.h"

namespace
{
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// The command line of the active document, as a prompt line of the hub.
void writeToCommandLine(const CVyString& text)
{
  CVySystemServices* hub = GetVySystemServices();
  if (auto* own = dynamic_cast<CVySystemServicesImpl*>(hub))
    own->ExactWrite(text, ACTIVE_DOCUMENT(), false);
  else if (hub)
    hub->Write(text, ACTIVE_DOCUMENT());
}

CVyDocument* documentOf(OdEdCommandContext* context)
{
  auto* own = dynamic_cast<CVyCommandContext*>(context);
  return own ? own->GetVyDocument() : nullptr;
}

CVySelectionSetImplPrivate* mainSelectionOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
}

CVyActionRecorderImpl* recorderOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyActionRecorderImpl*>(document->GetActionRecorder()) : nullptr;
}
} // namespace

CVyActionMacroImpl::CVyActionMacroImpl() = default;
CVyActionMacroImpl::~CVyActionMacroImpl() = default;

CVyActionRecord* CVyActionMacroImpl::GetAt(unsigned int index)
{
  if (index >= m_records.size())
    throw OdError(eInvalidIndex);
  return m_records[index].get();
}

const CVyActionRecord* CVyActionMacroImpl::GetAt(unsigned int index) const
{
  if (index >= m_records.size())
    throw OdError(eInvalidIndex);
  return m_records[index].get();
}

const OdString CVyActionMacroImpl::groupName() const { return CVyActionMacro::GroupName().toOdString(); }
const OdString CVyActionMacroImpl::globalName() const { return m_name.toOdString(); }
const OdString CVyActionMacroImpl::localName() const { return m_localName.toOdString(); }

void CVyActionMacroImpl::SetName(const CVyString& globalName, const CVyString& localName)
{
  m_name = globalName;
  m_localName = localName;
}

void CVyActionMacroImpl::Initialize(const CVyActionRecordArray& records) { CopyActions(records, m_records); }

void CVyActionMacroImpl::CopyActions(const CVyActionRecordArray& source, CVyActionRecordArray& destination)
{
  // Copies of the four kinds that play, so that a macro never shares a record with the recorder.
  for (const CVyActionRecordPtr& record : source) {
    if (record.isNull() || !GetSaver(record.get()))
      continue;
    OdRxObjectPtr cloned = record->clone();
    CVyActionRecordPtr copy(dynamic_cast<CVyActionRecord*>(cloned.get()));
    if (copy.isNull())
      continue;
    if (auto* command = VyActionRecordAs<CVyUserCommand>(record.get()))
      CopyActions(command->GetNestedActions(), VyActionRecordAs<CVyUserCommand>(copy.get())->GetNestedActions());
    destination.push_back(copy);
  }
}

CVyActionSaver* CVyActionMacroImpl::GetSaver(const CVyActionRecord* record) { return VyActionSaverOf(record); }

int CVyActionMacroImpl::Execute(OdEdCommandContext* context)
{
  CVyDocument* document = documentOf(context);
  OdDbDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (database)
    database->blockUndoRecording(true);
  CVyActionRecorderImpl* recorder = recorderOf(document);
  if (recorder)
    recorder->StartPlaying();

  int status = OdResBuf::kRtNorm;
  bool played = false;
  CVySystemServices* hub = GetVySystemServices();
  for (size_t i = 0; i < m_records.size(); ++i) {
    // Held, so that a command that changes the macro while it plays does not pull the record away.
    CVyActionRecordPtr record = m_records[i];
    OdResBufPtr result;
    // A record that cannot be played as recorded ends the playback: what came after it would
    // answer the wrong prompts.
    const auto* asCommand = VyActionRecordAs<CVyUserCommandImpl>(record.get());
    const auto* asAnswer = VyActionRecordAs<CVyUserInteractionImpl>(record.get());
    const bool damaged = (asCommand && asCommand->IsDamaged()) || (asAnswer && asAnswer->IsDamaged());
    // A named command is sent with its answers up to the damaged one and cancelled there;
    // anything else damaged sends nothing.
    if (damaged && !(asCommand && asCommand->HasName())) {
      // nothing of it is sent
    } else if (record->IsExecutable()) {
      CVySelectionSetImplPrivate* saved = nullptr;
      CVySelectionSetImplPrivate* main = mainSelectionOf(document);
      bool copiedBack = false;
      try {
        OdResBufPtr data = record->GetExecutableData();
        // A record with nothing to send sends nothing: an empty line would repeat the last
        // command, which is this macro.
        if (data.isNull())
          continue;
        auto* command = VyActionRecordAs<CVyUserCommandImpl>(record.get());
        if (command && command->GetRestoreSelection() && main) {
          saved = new CVySelectionSetImplPrivate(document, false, false);
          saved->SetIdArray(main->GetIds());
        }
        CVySystemServices::CVyExpressionParserData parser;
        parser.suppressSystemOutput = false;
        parser.suppressCommandOutput = false;
        parser.suppressCommandNames = false;
        parser.hiddenCommandAllowed = true;
        CVyHostAppServices* host = hostServices();
        const QString promptText = host ? CVyString(host->getCMDLNTEXT()).toQString() : QString();
        writeToCommandLine(CVyString(QStringLiteral("\n%1: ").arg(promptText)));
        result = hub ? hub->SendStringToExecute(ACTIVE_DOCUMENT(), &parser, data) : OdResBufPtr();
        if (result.isNull())
          result = OdResBuf::newRb(OdResBuf::kRtNone);
        if (saved && main) {
          copiedBack = true;
          main->SetIdArray(saved->GetIds());
        }
        played = true;
      } catch (const OdError&) {
        result = OdResBuf::newRb(OdResBuf::kRtError);
        if (copiedBack)
          played = true;
      }
      delete saved;
    } else if (auto* property = VyActionRecordAs<CVyPropertyChanged>(record.get())) {
      result = PlaybackPropertyAction(context, property);
      played = true;
    } else {
      continue;
    }

    if (damaged) {
      writeToCommandLine(CVyString(
        QCoreApplication::translate("CVyActionMacroImpl",
                                    "\n** Play of \"%1\" macro stopped: action %2 is damaged and was not played. **")
          .arg(m_name.toQString())
          .arg(i + 1)));
      status = OdResBuf::kRtCancel;
      played = false;
      break;
    }
    const int type = result.isNull() ? OdResBuf::kRtNone : result->restype();
    if (type == OdResBuf::kRtCancel) {
      // A command that ended cancelled by itself is passed over; a cancel of the user (the input
      // engine then cleared the playing flag) ends the playback.
      if (recorder && recorder->IsPlaying())
        continue;
      status = OdResBuf::kRtCancel;
      played = false;
      break;
    }
    if (type == OdResBuf::kRtError) {
      const QString text =
        QCoreApplication::translate("CVyActionMacroImpl", "En error occured with '%1' action during playing.\n "
                                                          "Would you like to continue playing anyway?")
          .arg(m_name.toQString());
      CVyHostAppServices* host = hostServices();
      const CVyString caption = host ? CVyString(host->program()) : CVyString();
      const int answer = hub ? hub->MessageBox(CVyString(text), caption, 0x44) : 6;
      if (answer == 7) {
        // Stopping on the user's No is a cancelled playback, not a finished one.
        status = OdResBuf::kRtCancel;
        break;
      }
    }
  }

  if (played)
    writeToCommandLine(
      CVyString(QStringLiteral("\n** Play of \"%1\" macro completed. **").arg(m_name.toQString())));
  if (recorder)
    recorder->StopPlaying();
  if (database) {
    database->startUndoRecord();
    database->blockUndoRecording(false);
  }
  return status;
}

OdResBufPtr CVyActionMacroImpl::PlaybackPropertyAction(OdEdCommandContext* context, const CVyPropertyChanged* record)
{
  CVyDocument* document = documentOf(context);
  CVySelectionSetImplPrivate* main = mainSelectionOf(document);
  int status = OdResBuf::kRtNorm;
  if (main && record) {
    const CVyVariant value = record->GetValue(document);
    const std::vector<OdDbObjectId> ids = main->GetIds();
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object;
      try {
        object = id.openObject(OdDb::kForWrite);
      } catch (const OdError&) {
        continue;
      }
      if (object.isNull())
        continue;
      CVyPropertyBasePtr properties = CVyPropertyBase::GetPropertyPE(object.get());
      if (properties.isNull())
        continue;
      if (!properties->SetPropertyByName(object.get(), record->GetName(), value)) {
        status = OdResBuf::kRtError;
        break;
      }
    }
  }
  return OdResBuf::newRb(status);
}
