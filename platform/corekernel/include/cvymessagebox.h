#pragma once

#include <QMessageBox>

#include "corekernel_export.h"

// The program's message box. exec asks the scripted-answer seam (kind "MessageBox") first: the
// answer's result names a standard button, or its value the text of a button. With no answer and
// the interface off, the default button is taken and a line is logged.
class COREKERNEL_EXPORT CVyMessageBox : public QMessageBox
{
  Q_OBJECT
public:
  explicit CVyMessageBox(QWidget* parent = nullptr);
  CVyMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons = NoButton,
                QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  ~CVyMessageBox() override;

  // The clicked button's standard value, or for other buttons their index as QMessageBox gives it.
  int exec() override;

  static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                 StandardButtons buttons = StandardButtons(Yes | No),
                                 StandardButton defaultButton = NoButton);
  static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                 StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
  static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                    StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);

  // Where a box goes instead of the screen while nobody is there to answer it (a batch run):
  // the handler gets the title and text and the box takes its default choice. Null: boxes show.
  // A handler that passes only some boxes on says by unanswered whether it takes them now.
  using Unattended = bool (*)(const QString& title, const QString& text);
  using Unanswered = bool (*)();
  static void SetUnattended(Unattended handler, Unanswered unanswered = nullptr);
  // Whether a box shown now goes to such a handler: a question asked now is answered by nobody.
  static bool IsUnattended();

protected:
  // A button's letter (N for No) chooses it at once: Qt's answer to the letter clicks after a
  // moment, in which an Enter typed right after it takes the default button instead.
  void keyPressEvent(QKeyEvent* event) override;

private:
  static StandardButton ask(Icon icon, QWidget* parent, const QString& title, const QString& text,
                            StandardButtons buttons, StandardButton defaultButton);
  QAbstractButton* defaultChoice() const;
  int choose(QAbstractButton* button);
};
