/*
 * Implements a multi-line text view on QTextEdit, with its content and signals held by
 * CVyUITextViewImpl. Content changes meet in OnContentChanged(), which re-reads the plain text,
 * emits textChanged and can fit the height to the document. The user's edits get there through the
 * frontend's slot, while the kit's setters go through Push(), which mutes that slot and then
 * reports once. Key and focus events pass from the frontend to the impl before Qt handles them.
 * The impl clears the frontend's back pointer when it is destroyed.
 */
#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/qt/frontend/cvyuitextviewfrontend.h"
#include "sharedui/cvyuitextedit.h"

namespace VyUIKit
{
// Keeps the state behind CVyUITextView and tells changes made by the kit from those made by the
// user, by means of m_pushing.
class CVyUITextViewImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUITextViewImpl(CVyUIBaseView* pub)
    : CVyUIBaseViewImpl(pub), m_textChanged(pub), m_focusIn(pub), m_focusOut(pub), m_keyPressed(pub)
  {}
  ~CVyUITextViewImpl() override
  {
    // The control may live on after the impl. Its handlers test GetImpl(), so they must find null
    // from here on.
    if (CVyUITextViewFrontend* view = View())
      view->SetImpl(nullptr);
  }
  QString GetFrontendClassName() const override { return QStringLiteral("CVyUITextViewFrontend"); }
  void CreateFrontendControl() override
  {
    auto* view = new CVyUITextViewFrontend;
    view->setStyleSheet(QStringLiteral("QTextEdit { }"));
    GetPublic()->setHandle(view);
    view->SetImpl(this);
    QObject::connect(view, &CVyUITextViewFrontend::keyPressed, view, [view](int key, int modifiers) {
      if (CVyUITextViewImpl* impl = view->GetImpl())
        impl->m_keyPressed.Emit(key, modifiers);
    });
  }
  CVyUITextViewFrontend* View() const { return qobject_cast<CVyUITextViewFrontend*>(Handle()); }

  // A programmatic change: the document's own notifications are held back so that the change
  // is reported once, after it is complete.
  template <class Change>
  void Push(Change change)
  {
    CVyUITextViewFrontend* view = View();
    // Without a view nothing is reported: textChanged stays silent and m_content keeps what the
    // setter wrote.
    if (!view)
      return;
    // One change can raise several document notifications, for example insertBlock() followed by
    // insertText() in addText(). OnContentChanged() ignores them while this flag is set.
    m_pushing = true;
    change(view);
    // Must be dropped before the call below, which would otherwise return at once. Listeners then
    // run with the flag clear, so a setter they call is reported as well. There is no comparison
    // with the old text, so setting the same text again also emits.
    m_pushing = false;
    OnContentChanged();
  }

  void OnContentChanged()
  {
    CVyUITextViewFrontend* view = View();
    if (!view || m_pushing)
      return;
    // Read back before the signal, so a listener calling getContent() gets the new text.
    m_content = view->toPlainText();
    m_textChanged.Emit();
    if (!m_adjustHeight)
      return;
    // The view is made as tall as its document, so it needs no scroll bar.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int height = int(view->document()->documentLayout()->documentSize().height());
    const int spacing = view->fontMetrics().lineSpacing();
    // Half a line is added and 2 taken off: a document 40 high with a line spacing of 15 gives 40
    // + 7 - 2 = 45. A document without height gets 25.
    view->setFixedHeight(height == 0 ? 25 : height + spacing / 2 - 2);
  }

  void OnFocus(bool in)
  {
    // Recorded first, so both the view's handler and the signal's listeners, called in that order,
    // see the new focus state.
    m_hasFocus = in;
    CVyUIFocusEvent event(in ? CVyUIFocusEvent::kFocusIn : CVyUIFocusEvent::kFocusOut, 7);
    if (in) {
      GetPublicView()->focusInEvent(&event);
      m_focusIn.Emit();
    } else {
      GetPublicView()->focusOutEvent(&event);
      m_focusOut.Emit();
    }
  }

  // Once a change has reached the view this is its plain text. The string a setter writes here
  // first remains only when there is no view.
  QString m_content;
  QString m_placeholder;
  bool m_adjustHeight = false;
  bool m_pushing = false;
  CVyUISignal<void()> m_textChanged;
  CVyUISignal<void()> m_focusIn;
  CVyUISignal<void()> m_focusOut;
  CVyUISignal<void(int, int)> m_keyPressed;
};

namespace
{
CVyUITextViewImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUITextViewImpl*>(impl); }
} // namespace

CVyUITextView::CVyUITextView()
{
  auto* impl = new CVyUITextViewImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUITextView::CVyUITextView(UIWidthSizePolicy policy) : CVyUITextView()
{
  setPreferableSize(PreferableWidth(policy), -1);
}

CVyUITextView::~CVyUITextView() = default;

void CVyUITextView::setText(const QString& text)
{
  CVyUITextViewImpl* impl = Impl(ViewImpl());
  impl->m_content = text;
  impl->Push([&text](CVyUITextViewFrontend* view) { view->setText(text); });
}

void CVyUITextView::setHtmlText(const QString& html)
{
  CVyUITextViewImpl* impl = Impl(ViewImpl());
  // With a view, "<b>hi</b>" becomes "hi" here as soon as Push() reports the change.
  impl->m_content = html;
  impl->Push([&html](CVyUITextViewFrontend* view) { view->setHtml(html); });
}

void CVyUITextView::addText(const QString& text)
{
  CVyUITextViewImpl* impl = Impl(ViewImpl());
  impl->m_content += text.toHtmlEscaped();
  impl->Push([&text](CVyUITextViewFrontend* view) {
    // A cursor of its own, so the text goes to the end of the document and not over the user's
    // selection.
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // Each addition starts a new paragraph, except in an empty document: adding "a" and then "b"
    // gives two lines with no blank one before them.
    if (!view->document()->isEmpty())
      cursor.insertBlock();
    cursor.insertText(text, view->currentCharFormat());
  });
}

void CVyUITextView::addHtmlText(const QString& html)
{
  CVyUITextViewImpl* impl = Impl(ViewImpl());
  impl->m_content += html;
  impl->Push([&html](CVyUITextViewFrontend* view) {
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // No block is inserted first, so the fragment carries on in the last paragraph unless its own
    // markup starts a new one.
    cursor.insertHtml(html);
  });
}

void CVyUITextView::clear()
{
  CVyUITextViewImpl* impl = Impl(ViewImpl());
  impl->m_content.clear();
  impl->Push([](CVyUITextViewFrontend* view) { view->setText(QString()); });
}

QString CVyUITextView::getContent() const { return Impl(ViewImpl())->m_content; }

void CVyUITextView::setPlaceholderText(const QString& text)
{
  CVyUITextViewImpl* impl = Impl(ViewImpl());
  if (text == impl->m_placeholder)
    return;
  impl->m_placeholder = text;
  if (CVyUITextViewFrontend* view = impl->View())
    view->setPlaceholderText(text);
}

QString CVyUITextView::placeholderText() const { return Impl(ViewImpl())->m_placeholder; }

void CVyUITextView::setReadOnly(bool readOnly)
{
  if (CVyUITextViewFrontend* view = Impl(ViewImpl())->View())
    view->setReadOnly(readOnly);
}

// Stored only. The height is adjusted at the next content change.
void CVyUITextView::setAdjustHeightToContent(const bool& adjust) { Impl(ViewImpl())->m_adjustHeight = adjust; }
bool CVyUITextView::getAdjustHeightToContent() const { return Impl(ViewImpl())->m_adjustHeight; }
void CVyUITextView::setMultiline(bool) {}

CVyUISignal<void()>& CVyUITextView::textChanged() { return Impl(ViewImpl())->m_textChanged; }
CVyUISignal<void()>& CVyUITextView::focusInEventSignal() { return Impl(ViewImpl())->m_focusIn; }
CVyUISignal<void()>& CVyUITextView::focusOutEventSignal() { return Impl(ViewImpl())->m_focusOut; }
CVyUISignal<void(int, int)>& CVyUITextView::keyPressed() { return Impl(ViewImpl())->m_keyPressed; }
} // namespace VyUIKit

CVyUITextViewFrontend::CVyUITextViewFrontend() : QTextEdit(nullptr)
{
  // Tab moves on to the next widget instead of inserting a tab character.
  setTabChangesFocus(true);
  // Affects what the user pastes or types. setHtmlText() can still insert formatted content.
  setAcceptRichText(false);
  connect(this, &QTextEdit::textChanged, this, &CVyUITextViewFrontend::OnEditContentChanged);
}

CVyUITextViewFrontend::~CVyUITextViewFrontend() = default;

// Hides QTextEdit::setText(), which guesses whether a string is rich text. Here the string is
// inserted as plain text, so "<b>" appears literally.
void CVyUITextViewFrontend::setText(const QString& text)
{
  if (text.isEmpty()) {
    QTextEdit::setPlainText(QString());
    return;
  }
  QTextCursor cursor(document());
  // The edit block joins removing the old text and inserting the new one into a single change, and
  // so into a single undo step.
  cursor.beginEditBlock();
  // With the whole document selected, insertText() replaces it. The text takes the current
  // character format, and setTextCursor() leaves the view's cursor behind it.
  cursor.select(QTextCursor::Document);
  cursor.insertText(text, currentCharFormat());
  setTextCursor(cursor);
  cursor.endEditBlock();
}

void CVyUITextViewFrontend::OnEditContentChanged()
{
  if (VyUIKit::CVyUITextViewImpl* impl = GetImpl())
    impl->OnContentChanged();
}

void CVyUITextViewFrontend::keyPressEvent(QKeyEvent* event)
{
  emit keyPressed(event->key(), int(event->modifiers()));
  // Listeners of keyPressed have already run inside the emit. If the key was accepted there,
  // QTextEdit does not get it and the document stays unchanged.
  if (VyUIKit::CVyUITextViewImpl* impl = GetImpl(); impl && impl->TakeEventAccepted()) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void CVyUITextViewFrontend::focusInEvent(QFocusEvent* event)
{
  // The kit is told first; QTextEdit handles the event afterwards in either case.
  if (VyUIKit::CVyUITextViewImpl* impl = GetImpl())
    impl->OnFocus(true);
  QTextEdit::focusInEvent(event);
}

void CVyUITextViewFrontend::focusOutEvent(QFocusEvent* event)
{
  if (VyUIKit::CVyUITextViewImpl* impl = GetImpl())
    impl->OnFocus(false);
  QTextEdit::focusOutEvent(event);
}
