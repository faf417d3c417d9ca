#pragma once

#include <QTextEdit>

class CVyCommandLine;

// The command window's output: shows the current document's output text and passes typing on to
// the command line.
class CVyOutputWindow : public QTextEdit
{
  Q_OBJECT

public:
  explicit CVyOutputWindow(QWidget* parent = nullptr);
  void SetCommandLine(CVyCommandLine* line) { m_commandLine = line; }
  void SetLineWidth(int width);
  int GetLinesCount() const;

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  CVyCommandLine* m_commandLine = nullptr;
};
