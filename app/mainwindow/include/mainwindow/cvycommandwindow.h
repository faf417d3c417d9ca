#pragma once

#include <map>
#include <memory>
#include <utility>

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include "cvymainframe.h"
#include "mainwindow/cvycommandline.h"

class QMenu;
class QTextDocument;
class CVyDocumentManager;
class CVyDocumentManagerReactor;
class CVyDocument;
class CVyOutputWindow;
class CVyOptionToolBar;

// The line data of one document with its buffered output.
class CVyCommandWindowContext : public CVyInputLineData
{
public:
  CVyInputLineData& GetLineData() { return *this; }
  const CVyInputLineData& GetLineData() const { return *this; }
  bool IsCarriageReturn() const { return carriageReturn; }
  bool& IsCarriageReturn() { return carriageReturn; }
  bool IsPostponed() const { return postponed; }
  bool& IsPostponed() { return postponed; }
  const QStringList& GetPostponedOutput() const { return postponedOutput; }
  QStringList& GetPostponedOutput() { return postponedOutput; }
  bool IsValid() const { return valid; }
  bool& IsValid() { return valid; }

  bool carriageReturn = false;
  bool postponed = true;
  bool valid = true;
  QStringList postponedOutput;
  // The output text of a document that keeps none of its own.
  std::shared_ptr<QTextDocument> ownOutput;
};

// The command window: the output of the active document above the command line. The docked
// window is the main one; a second, top-level window shows the same texts.
class CVyCommandWindow : public QWidget
{
  Q_OBJECT

public:
  // The setting (group, key) that keeps the second window's geometry in the current profile.
  using CmdProfileNames = std::pair<QString, QString>;
  static const CmdProfileNames s_CmdProfileNames;

  explicit CVyCommandWindow(QWidget* parent = nullptr) : CVyCommandWindow(false, parent) {}
  CVyCommandWindow(bool isSecond, QWidget* parent);
  ~CVyCommandWindow() override;

  CVyCommandLine* GetCommandLine() const { return m_input; }
  CVyOutputWindow* GetCommandOutputWindow() const { return m_output; }
  CVyDocument* GetVyDocument() const { return m_document; }
  CVyCommandWindowContext* GetContext();
  CVyCommandWindowContext* GetContext(const CVyDocument* document)
  {
    if (!document)
      return nullptr;
    return document == m_foundDocument ? m_foundContext : findContext(document);
  }

  void AddPrompt(const CVyString& text, const CVyDocument* document);
  void WriteToOutput(const CVyString& text, const CVyDocument* document);
  void SwitchDocumentContext(const CVyDocument* document);
  // The document is gone: its context goes and the window switches to the active document.
  void RemoveDocumentContext(const CVyDocument* document);
  void ShowSecondWindow(bool show);
  CVyCommandWindow* GetSecondCommandWindow() const { return m_secondWindow; }
  bool IsTextWindowVisible() const;
  void ClearCommandWindow();
  // Visibility and the output's line counts of both windows; 5100.
  int GetInfo(CVyMainFrame::CVyCommandWindowInfo& info) const;
  // Colours and font from the current profile's display preferences, on both windows.
  void UpdatePreferences();
  // The entries of the context menu, enabled as the selections and the clipboard allow.
  void FillContextMenu(QMenu* menu);
  const QByteArray& GetSecondWindowGeometry() const { return m_secondWindowGeometry; }
  void ArrangeCommandWindows();
  void Invalidate();
  void FlushPostponedTexts();
  // Writes what waits for the next paint and rebuilds the line if a prompt came meanwhile, so
  // that a key typed now lands after the current prompt.
  void WritePending() { paintPending(); }
  void WriteToOutputImpl(const CVyString& text);
  void WriteArrayToOutputImpl(const QStringList& lines);
  void WriteToCommandLine(const CVyString& text, bool append);
  void ProcessUIInput(const CVyString& text);
  static bool HasLiteralInput(const CVyDocument* document);
  // The docked command window, or null.
  static CVyCommandWindow* GetDockedWindow();

  // The option bar refilled after prompts and paints; none until the main window gives one.
  void SetOptionToolBar(CVyOptionToolBar* bar) { m_optionBar = bar; }
  // The output text of a document (its own, or one the context keeps for it).
  QTextDocument* OutputContent(const CVyDocument* document);

public slots:
  void OnInputChanged();
  void DisplayContextMenu(const QPoint& pos);
  // Runs the item definition that the triggering action carries (its data: the definition's
  // address as an unsigned 64-bit integer) through the definition's context.
  void OnAcceleratorAction();
  void OnAcceleratorCommandString(const QString& strCommand);
  void OnHorizontalScroll(int iValue);
  void OnCopy();
  void OnCopyHistory();
  void OnPaste();
  void OnPasteToCmd();
  void OnOptions();
  void OnDSettings();

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  class DocumentReactor;
  void registerReactor();
  void unregisterReactor();
  void readSecondWindowGeometry();
  void writeSecondWindowGeometry() const;
  void sendToActiveDocument(const wchar_t* command);

  void updateOptionBar();
  void paintPending();
  void scheduleRepaint();
  CVyCommandWindowContext* findContext(const CVyDocument* document);
  void eraseContext(const CVyDocument* document);
  void addPromptPass(CVyCommandWindowContext& context, const QString& text, const CVyDocument* document,
                     bool& wroteLine);

  CVyCommandLine* m_input = nullptr;
  CVyOutputWindow* m_output = nullptr;
  CVyCommandWindow* m_secondWindow = nullptr;
  CVyOptionToolBar* m_optionBar = nullptr;
  bool m_isSecond = false;
  QByteArray m_secondWindowGeometry;
  std::map<const CVyDocument*, CVyCommandWindowContext> m_contexts;
  // The context found last: the line's hosts ask for it several times a request. An entry of the
  // map stays where it is until it is erased.
  const CVyDocument* m_foundDocument = nullptr;
  CVyCommandWindowContext* m_foundContext = nullptr;
  int m_lineHeight = 0;
  bool m_inPaintPending = false;
  // A repaint was asked for and no paint has come since.
  bool m_repaintAsked = false;
  CVyDocument* m_document = nullptr;
  std::unique_ptr<QTextDocument> m_emptyOutput;
  std::unique_ptr<CVyDocumentManagerReactor> m_reactor;
  CVyDocumentManager* m_reactorManager = nullptr;
};
