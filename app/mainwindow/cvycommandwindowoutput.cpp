#include "mainwindow/cvycommandwindowoutput.h"

#include "mainwindow/cvycommandwindow.h"

#include "cvytestutils.h"

CVyCommandWindowOutput::CVyCommandWindowOutput(CVyCommandWindow* window) : m_window(window), m_scope(*this) {}

CVyCommandWindowOutput::~CVyCommandWindowOutput() = default;

CVyDocument* CVyCommandWindowOutput::GetDocument() { return m_window ? m_window->GetVyDocument() : nullptr; }

void CVyCommandWindowOutput::AddPrompt(const CVyString& text, CVyDocument* document)
{
  if (m_window)
    m_window->AddPrompt(text, document);
}

// The window shows nothing without the interface (a batch run without a display).
bool CVyCommandWindowOutput::ShowsPrompts() const { return m_window && CVyTestUtils::IsGUIEnabled(); }
