/*
 * Carries preference changes to the open documents, the status bar, the toolbars and the docked
 * command window. Documents are addressed by position, from 0 to one below GetDocumentCount, and
 * each call resolves its index again by walking the document manager. When the target does not
 * exist the request is dropped without an error.
 */
#include "program/cvyprogrampreferenceshost.h"

#include <QToolBar>

#include "cvydocumentmanager.h"
#include "cvyui.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "program/cvyprogramsystemserviceshost.h"

namespace
{
// The walk starts over on each call, so an index means the same document only while none is opened
// or closed. Index 2 matches after two Steps; a negative index, or one past the end, gives
// nullptr.
CVyDocument* documentAt(CVyDocumentManager* documents, int index)
{
  if (!documents || index < 0)
    return nullptr;
  int at = 0;
  for (CVyDocumentIteratorPtr it = documents->NewIterator(); !it.isNull() && !it->Done(); it->Step(), ++at)
    if (at == index)
      return it->Document();
  return nullptr;
}

CVyDocumentWindowImpl* windowAt(CVyDocumentManager* documents, int index)
{
  CVyDocument* document = documentAt(documents, index);
  return document ? dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow()) : nullptr;
}
} // namespace

int CVyProgramPreferencesHost::GetDocumentCount()
{
  CVyDocumentManager* documents = m_host.ExistingDocumentManager();
  return documents ? documents->GetDocumentCount() : 0;
}

QTextDocument* CVyProgramPreferencesHost::GetOutputContent(int index)
{
  auto* document = dynamic_cast<CVyDocumentImpl*>(documentAt(m_host.ExistingDocumentManager(), index));
  return document ? document->GetOutputContent() : nullptr;
}

void CVyProgramPreferencesHost::ShowScrollBars(int index, bool show)
{
  if (CVyDocumentWindowImpl* window = windowAt(m_host.ExistingDocumentManager(), index))
    window->ShowScrollBars(show);
}

void CVyProgramPreferencesHost::ShowTabBar(int index, bool show)
{
  if (CVyDocumentWindowImpl* window = windowAt(m_host.ExistingDocumentManager(), index))
    window->ShowTabBar(show);
}

bool CVyProgramPreferencesHost::HasMainWindow() { return m_host.GetMainFrame() != nullptr; }

// The status bar's model and sheet buttons stand in for hidden layout tabs.
void CVyProgramPreferencesHost::ShowLayoutButtons(bool show)
{
  CVyMainFrame* frame = m_host.GetMainFrame();
  // The main window is reached as the frame's widget, so a widget of another class ends the
  // request here.
  auto* window = frame ? dynamic_cast<CVyMainWindowImpl*>(frame->GetVyWidget()) : nullptr;
  if (auto* bar = window ? dynamic_cast<CVyStatusBarImpl*>(window->GetStatusBar()) : nullptr)
    bar->ShowLayoutButtons(show);
}

void CVyProgramPreferencesHost::UpdateToolbarsInternals()
{
  if (CVyUI* ui = m_host.GetUI())
    ui->Update(false);
}

void CVyProgramPreferencesHost::UpdateCommandWindowPreferences()
{
  // The command window is found by its own static lookup and not through the main frame, so one
  // that is not docked is not updated by this call.
  if (CVyCommandWindow* window = CVyCommandWindow::GetDockedWindow())
    window->UpdatePreferences();
}
