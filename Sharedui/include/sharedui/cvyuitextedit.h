#pragma once

#include <QString>
#include <QTextCursor>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A single-line text field over QLineEdit. setText emits textChanged once; a user's edit emits
// textChanged then textEdited, once per change. The echo mode hides secrets as QLineEdit does.
class SHAREDUI_EXPORT CVyUITextEdit : public CVyUIBaseView
{
public:
  // QLineEdit's echo mode values.
  enum EchoMode : int
  {
    Normal,
    NoEcho,
    Password,
    PasswordEchoOnEdit
  };

  CVyUITextEdit();
  // Prefers the width of the policy's class.
  explicit CVyUITextEdit(UIWidthSizePolicy policy);
  ~CVyUITextEdit() override;
  void setText(const QString& text);
  QString text() const;
  void setPlainText(const QString& text);
  QString toPlainText() const;
  void clear();
  void setPlaceholderText(const QString& text);
  QString placeholderText() const;
  void setInputMask(const QString& mask);
  QString inputMask() const;
  void setClearButtonEnabled(bool enabled);
  bool isClearButtonEnabled() const;
  void setReadOnly(bool readOnly);
  // Right and centre as asked; any other value aligns left.
  void setTextAlignment(TextAlignment alignment);
  void setEchoMode(EchoMode mode);
  EchoMode echoMode() const;
  void selectAll();
  void moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode); // no effect
  void setInputType(int type);                                                      // no effect

  CVyUISignal<void(QString)>& textChanged();
  CVyUISignal<void()>& editingFinished();
  CVyUISignal<void(QString)>& textEdited();
  // Modifiers are always 0; handlers may call setEventAccepted(true) to keep the key.
  CVyUISignal<void(int, int)>& keyPressed();
};

// A multi-line text area over QTextEdit, for plain text or HTML notes. getContent answers the
// document's plain text; every change of the document emits textChanged once.
class SHAREDUI_EXPORT CVyUITextView : public CVyUIBaseView
{
public:
  CVyUITextView();
  explicit CVyUITextView(UIWidthSizePolicy policy);
  ~CVyUITextView() override;
  void setText(const QString& text);
  void setHtmlText(const QString& html);
  // Appends a paragraph shown literally.
  void addText(const QString& text);
  // Inserts the markup at the end, without a new paragraph.
  void addHtmlText(const QString& html);
  void clear();
  QString getContent() const;
  void setPlaceholderText(const QString& text);
  QString placeholderText() const;
  void setReadOnly(bool readOnly);
  // Takes effect at the next change of the content.
  void setAdjustHeightToContent(const bool& adjust);
  bool getAdjustHeightToContent() const;
  void setMultiline(bool multiline); // no effect

  CVyUISignal<void()>& textChanged();
  CVyUISignal<void()>& focusInEventSignal();
  CVyUISignal<void()>& focusOutEventSignal();
  // Handlers may call setEventAccepted(true) to keep the key from the text.
  CVyUISignal<void(int, int)>& keyPressed();
};
} // namespace VyUIKit
