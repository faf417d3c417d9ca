// The API object itself: binding to a document, the error number, undo records for changes
// made outside a command, and text translation.
#include "devapi/cvyapiimpl.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cwctype>

#include "DbDatabase.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyimages.h"
#include "cvylisp.h"

std::wstring VyWideFromNarrow(const char* text)
{
  return text ? QString::fromLocal8Bit(text).toStdWString() : std::wstring();
}

// Every live object, so that a module's hooks go with the module.
void VyApiObjectMade(CVyAPIImpl* api);
void VyApiObjectGone(CVyAPIImpl* api);

CVyAPIImpl::CVyAPIImpl() : m_images(std::make_unique<CVyImages>()) { VyApiObjectMade(this); }

CVyAPIImpl::~CVyAPIImpl()
{
  m_entityCache.detach();
  VyApiObjectGone(this);
}

CVyQPXCache* CVyAPIImpl::GetEntityCache()
{
  m_entityCache.attach(GetVyDatabase());
  return &m_entityCache;
}

CVyDatabase* CVyAPIImpl::GetVyDatabase() { return m_document ? m_document->GetVyDatabase() : nullptr; }

const CVyDatabase* CVyAPIImpl::GetVyDatabase() const
{
  return m_document ? m_document->GetVyDatabase() : nullptr;
}

CVyView* CVyAPIImpl::GetActiveVyView() const { return m_document ? m_document->GetActiveVyView() : nullptr; }

// Straight into the drawing's value: a reset is no change of the drawing.
void CVyAPIImpl::ResetVCERRNO()
{
  if (CVyDatabase* database = GetVyDatabase())
    database->setERRNO(0);
}

void CVyAPIImpl::setERRNO(int value)
{
  if (CVyDatabase* database = GetVyDatabase())
    database->setERRNO(static_cast<short>(value));
}

namespace
{
// Whether one of the program's commands (not a LISP evaluation) runs in the document: its undo
// group holds what LISP does inside it.
bool insideProgramCommand(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  if (!context)
    return false;
  for (unsigned int i = 0; i < context->GetCommandStackDepth(); ++i) {
    const CVyCommandToken* token = context->GetCommandToken(i);
    if (token && !token->IsLISP())
      return true;
  }
  return false;
}

// The name undo shows for an evaluation's group.
const wchar_t kLispUndoName[] = L"LISP";
} // namespace

// One undo record for all the changes of one LISP evaluation made outside a command. The
// evaluation of a typed or scripted expression, or of a command LISP defines, is itself on the
// command stack; one of the program's commands around it keeps the record of its own.
void CVyAPIImpl::StartUndo()
{
  if (!m_document || insideProgramCommand(m_document))
    return;
  CVyDatabase* database = GetVyDatabase();
  if (!database || m_undoStarted)
    return;
  m_undoStarted = true;
  database->startUndoRecord();
}

void CVyAPIImpl::BeginLISP()
{
  m_undoStarted = false;
  if (m_lispDepth++ > 0)
    return;
  CVyDatabase* database = m_document ? GetVyDatabase() : nullptr;
  if (!database || insideProgramCommand(m_document))
    return;
  // A new group, kept open while blocked: each command the evaluation runs adds to it.
  database->startUndoRecord();
  database->blockUndoRecording(true);
  m_lispUndoDatabase = database;
}

void CVyAPIImpl::EndLISP()
{
  m_undoStarted = false;
  if (m_lispDepth > 0 && --m_lispDepth > 0)
    return;
  OdSmartPtr<CVyDatabase> database = m_lispUndoDatabase;
  m_lispUndoDatabase = nullptr;
  if (!database)
    return;
  // Named last in its group, so that undo says it first; a group that recorded nothing stays
  // empty (and is no step at all).
  if (!database->isUndoGroupEmpty()) {
    try {
      database->StartUndoRecord(CVyString(kLispUndoName));
    } catch (const OdError&) {
      // The changes stay recorded, without the name.
    }
  }
  database->blockUndoRecording(false);
}

void CVyAPIImpl::SetDatabase(CVyDocument* document)
{
  m_document = document;
  // Open sequences of the maker belong to the drawing they began in.
  if (m_makerDatabase != GetVyDatabase()) {
    m_maker.Clear();
    m_makerDatabase = GetVyDatabase();
  }
  m_tableUtils.Clear();
  m_entityCache.attach(GetVyDatabase());
  if (document) {
    m_tableUtils.SetDatabase(GetVyDatabase());
    return;
  }
  m_currentEntity = OdDbObjectId();
  m_databaseReactor.clear();
  m_selectReactor.clear();
  m_selectionSets.Clear();
  m_undoStarted = false;
}

namespace
{
int nodeText(const qpx_resbufW* list, int code, CVyString& text)
{
  for (const qpx_resbufW* node = list; node; node = node->next)
    if (node->type == code) {
      if (!node->value.string)
        return QPX_ERROR;
      text = CVyString(node->value.string);
      return QPX_OK;
    }
  return QPX_ERROR;
}
} // namespace

int CVyAPIImpl::GetDXFName(const qpx_resbufW* list, CVyString& name) const
{
  const int result = nodeText(list, 0, name);
  if (result == QPX_OK)
    name = CVyString(QString::fromStdWString(name.str()).toUpper());
  return result;
}

int CVyAPIImpl::GetBlockName(const qpx_resbufW* list, CVyString& name) const { return nodeText(list, 2, name); }

int CVyAPIImpl::qpx_translateW(const wchar_t* context, const wchar_t* text, wchar_t* buffer, int size)
{
  ResetVCERRNO();
  const std::string narrowContext = CVyString(context ? context : L"").ansi_str();
  const std::string narrowText = CVyString(text ? text : L"").ansi_str();
  const std::wstring translated =
    QCoreApplication::translate(narrowContext.c_str(), narrowText.c_str(), nullptr, -1).toStdWString();
  if (buffer && size > 0) {
    const size_t n = std::min(translated.size(), static_cast<size_t>(size - 1));
    std::copy_n(translated.c_str(), n, buffer);
    buffer[n] = 0;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_translateA(const char* context, const char* text, char* buffer, int size)
{
  ResetVCERRNO();
  const std::string translated =
    CVyString(QCoreApplication::translate(context ? context : "", text ? text : "", nullptr, -1)).ansi_str();
  if (buffer && size > 0) {
    const size_t n = std::min(translated.size(), static_cast<size_t>(size - 1));
    std::copy_n(translated.c_str(), n, buffer);
    buffer[n] = 0;
  }
  return QPX_OK;
}
