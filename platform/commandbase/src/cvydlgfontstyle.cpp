/*
 * Builds a dialog that asks for a substitute font, with an editable combo box filled from the
 * system services; the getter and setter work directly on that box's text.
 */
#include "cvydlgfontstyle.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "cvyaccessors.h"
#include "cvysystemservices.h"

CVyDlgFontStyle::CVyDlgFontStyle(int fontType, const QString& fontName, QWidget* parent)
  : CVyDialog(parent), m_fontType(fontType), m_missing(fontName), m_fonts(new QComboBox(this))
{
  setWindowTitle(tr("Specify Font Style"));
  auto* layout = new QVBoxLayout(this);
  // Shown as plain text: the name comes from the drawing.
  auto* label =
    new QLabel(tr("The font \"%1\" cannot be found. Choose a font to use instead:").arg(fontName), this);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  layout->addWidget(label);
  // Types 1, 3 and 4 ask for list 1, type 2 for list 2, and other values for list 0, so 4 gives 1
  // and 7 gives 0.
  const int listed = (fontType == 1 || fontType == 3 || fontType == 4) ? 1 : (fontType == 2 ? 2 : 0);
  if (CVySystemServices* hub = GetVySystemServices()) {
    const OdArray<CVyString> fonts = hub->GetAvailableFonts(listed);
    for (unsigned int i = 0; i < fonts.size(); ++i)
      m_fonts->addItem(fonts[i].toQString());
  }
  // Lets a name be typed even when there are no services and the list is empty; setFontName can
  // then also show a name not listed.
  m_fonts->setEditable(true);
  layout->addWidget(m_fonts);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVyDlgFontStyle::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVyDlgFontStyle::reject);
  layout->addWidget(buttons);
}

CVyDlgFontStyle::~CVyDlgFontStyle() = default;

QString CVyDlgFontStyle::getFontName() const { return m_fonts->currentText().trimmed(); }

void CVyDlgFontStyle::setFontName(const QString& name) { m_fonts->setCurrentText(name); }
