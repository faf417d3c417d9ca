/*
 * Lets the user choose a drawing colour by index, by red,green,blue or, where allowed, as ByLayer
 * or ByBlock. The text field is the working value: the quick buttons only write into it, and the
 * stored colour changes on acceptance or through setColor. Parsing and formatting are a pair, so a
 * stored colour can be shown and read back in the same notation. A scripted answer can stand in
 * for the user and passes through the same parser and the same acceptance step.
 */
#include "cvyqtcolorpicker.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cvyqtdialogbuttonbox.h"
#include "cvyscriptedanswers.h"

namespace
{
// The key under which scripted answers are taken and refused ones are noted; both calls must use
// the same text.
const char kKind[] = "CVyQtColorPicker";
}

CVyQtColorPicker::CVyQtColorPicker(QWidget* parent, const QColor& initial, bool indexColorsOnly,
                                   bool allowByLayerByBlock)
  : CVyDialog(parent, true), m_indexOnly(indexColorsOnly), m_allowMeta(allowByLayerByBlock),
    m_text(new QLineEdit(this)), m_message(new QLabel(this))
{
  setWindowTitle(tr("Select Color"));
  setObjectName(QStringLiteral("CVyQtColorPicker"));
  // In index-only mode the RGB start value is converted to an index at once, because the parser
  // refuses three-part text in that mode and the initial text would otherwise not be accepted.
  if (m_indexOnly)
    m_color.setColorIndex(static_cast<OdInt16>(
      OdCmEntityColor::lookUpACI(static_cast<OdUInt8>(initial.red()), static_cast<OdUInt8>(initial.green()),
                                 static_cast<OdUInt8>(initial.blue()))));
  else
    m_color.setRGB(static_cast<OdUInt8>(initial.red()), static_cast<OdUInt8>(initial.green()),
                   static_cast<OdUInt8>(initial.blue()));

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The standard colours one click away.
  static const struct
  {
    int index;
    const char* name;
  } standard[] = {{1, "Red"},  {2, "Yellow"},  {3, "Green"}, {4, "Cyan"},
                  {5, "Blue"}, {6, "Magenta"}, {7, "White"}};
  int column = 0;
  for (const auto& entry : standard) {
    auto* button = new QPushButton(tr(entry.name), this);
    const int index = entry.index;
    // A click leaves m_color alone, so Cancel after a click still keeps the earlier colour.
    connect(button, &QPushButton::clicked, this, [this, index] { m_text->setText(QString::number(index)); });
    grid->addWidget(button, 0, column++);
  }
  if (m_allowMeta) {
    auto* byLayer = new QPushButton(tr("ByLayer"), this);
    auto* byBlock = new QPushButton(tr("ByBlock"), this);
    connect(byLayer, &QPushButton::clicked, this, [this] { m_text->setText(QStringLiteral("ByLayer")); });
    connect(byBlock, &QPushButton::clicked, this, [this] { m_text->setText(QStringLiteral("ByBlock")); });
    // Each button spans two columns of the second row: ByLayer takes columns 0 and 1, ByBlock 2
    // and 3.
    grid->addWidget(byLayer, 1, 0, 1, 2);
    grid->addWidget(byBlock, 1, 2, 1, 2);
  }
  layout->addLayout(grid);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(m_indexOnly ? tr("Color (index):") : tr("Color (index or red,green,blue):"), this);
  label->setBuddy(m_text);
  row->addWidget(label);
  row->addWidget(m_text, 1);
  layout->addLayout(row);
  m_message->setWordWrap(true);
  layout->addWidget(m_message);
  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CVyQtColorPicker::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CVyQtColorPicker::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &CVyQtColorPicker::Help);
  layout->addWidget(buttons);
  m_text->setText(textOf(m_color));
}

CVyQtColorPicker::~CVyQtColorPicker() = default;

void CVyQtColorPicker::setColor(const OdCmColor& color)
{
  m_color = color;
  m_text->setText(textOf(color));
}

QString CVyQtColorPicker::getColor() const { return textOf(m_color); }

// The colour method is tested before the index is read, since the index is meaningful only when
// none of the three other methods applies. An RGB colour of 10, 20, 30 gives "10,20,30".
QString CVyQtColorPicker::textOf(const OdCmColor& color)
{
  if (color.isByLayer())
    return QStringLiteral("ByLayer");
  if (color.isByBlock())
    return QStringLiteral("ByBlock");
  if (color.isByColor())
    return QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
  return QString::number(color.colorIndex());
}

// Writes to color only once the whole text has been checked, so a false return leaves the caller's
// value untouched. Blanks around the text and around each RGB part are ignored, and ByLayer and
// ByBlock match in any letter case.
bool CVyQtColorPicker::colorFromText(const QString& input, OdCmColor& color) const
{
  const QString text = input.trimmed();
  if (text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 ||
      text.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0) {
    if (!m_allowMeta)
      return false;
    color.setColorMethod(text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
                           ? OdCmEntityColor::kByLayer
                           : OdCmEntityColor::kByBlock);
    return true;
  }
  const QStringList parts = text.split(QLatin1Char(','));
  // Text with any other number of parts falls through to the index test: "1,2" has two parts and
  // then fails as a whole number.
  if (parts.size() == 3) {
    if (m_indexOnly)
      return false;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
      bool ok = false;
      rgb[i] = parts[i].trimmed().toInt(&ok, 10);
      // "10, 20, 300" is refused at its third part, before setRGB is reached.
      if (!ok || rgb[i] < 0 || rgb[i] > 255)
        return false;
    }
    color.setRGB(static_cast<OdUInt8>(rgb[0]), static_cast<OdUInt8>(rgb[1]), static_cast<OdUInt8>(rgb[2]));
    return true;
  }
  bool ok = false;
  const int index = text.toInt(&ok, 10);
  // Index 0 and 256 are refused, 1 and 255 are accepted.
  if (!ok || index < 1 || index > 255)
    return false;
  color.setColorIndex(static_cast<OdInt16>(index));
  return true;
}

void CVyQtColorPicker::accept()
{
  // Parsing goes into a local colour, so refused text leaves m_color as it was and the dialog open
  // with a message.
  OdCmColor chosen;
  if (!colorFromText(m_text->text(), chosen)) {
    m_message->setText(m_indexOnly ? tr("Enter a colour index from 1 to 255.")
                                   : tr("Enter a colour index from 1 to 255 or three numbers from 0 to 255 "
                                        "separated by commas."));
    m_text->setFocus();
    return;
  }
  // Stored before the base class closes the dialog, so that code reacting to acceptance reads the
  // new colour from getColor.
  m_color = chosen;
  CVyDialog::accept();
}

int CVyQtColorPicker::exec()
{
  CVyScriptedAnswer answer;
  if (!CVyScriptedAnswers::Take(QString::fromLatin1(kKind), answer))
    return CVyDialog::exec();
  // The callback works on the live dialog and its return value replaces the prepared result. The
  // field is read only afterwards, so text the callback puts there counts.
  if (answer.apply)
    answer.result = answer.apply(this);
  if (answer.result != QDialog::Accepted) {
    reject();
    return result();
  }
  QString text = m_text->text();
  // A QColor is rewritten as "r,g,b" for the parser; other valid values are used as their text,
  // and an invalid one leaves the field's own text in force.
  if (answer.value.canConvert<QColor>() && answer.value.type() == QVariant::Color) {
    const QColor color = answer.value.value<QColor>();
    text = QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
  } else if (answer.value.isValid()) {
    text = answer.value.toString();
  }
  OdCmColor chosen;
  // Checked before accept() is called, because accept() does not close the dialog on bad text and
  // result() would then not report a decision.
  if (!colorFromText(text, chosen)) {
    CVyScriptedAnswers::NoteDefaulted(QString::fromLatin1(kKind), QStringLiteral("refused \"%1\"").arg(text));
    reject();
    return result();
  }
  m_text->setText(text);
  accept();
  return result();
}
