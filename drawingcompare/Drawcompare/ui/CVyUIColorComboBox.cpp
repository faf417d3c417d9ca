/*
 * Fills a combo box with the seven standard colours, the custom colours shared by the process and
 * a last row for the colour dialog. Row n shows m_colors[n], so the two are always filled together
 * and the dialog row is the one at m_colors.size(). A user's choice goes through OnItemChanged to
 * setColor, which normalises it, selects its row and emits the signal. A colour not yet listed
 * joins the shared list and InvalidateAll rebuilds each registered box, which in turn calls
 * setColor to restore its own selection.
 */
#include "CVyUIColorComboBox.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "cvymainframe.h"
#include "cvyqtcolorpicker.h"
#include "cvyqtpropertycomboboxes.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

namespace
{
// The live boxes: the constructor adds a box and the destructor removes it, so InvalidateAll meets
// no deleted one.
std::set<CVyUIColorComboBox*>& AllBoxes()
{
  static std::set<CVyUIColorComboBox*> boxes;
  return boxes;
}

std::vector<OdCmColor>& Customs()
{
  static std::vector<OdCmColor> colors;
  return colors;
}

QString tr(const char* text) { return QCoreApplication::translate("CVyUIColorComboBox", text); }

OdCmColor IndexColor(OdInt16 index)
{
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}

// Paints from the red, green and blue components, which index colours supply as well as true
// colours.
QIcon ColorIcon(const OdCmColor& color)
{
  return CVyQtColorComboBoxBase::ColorIcon(QColor(color.red(), color.green(), color.blue()));
}

// The dialog row's picture: a colour wheel in small.
QIcon CustomColorIcon()
{
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 6; ++i) {
    painter.setBrush(QColor::fromHsv(i * 60, 255, 255));
    painter.setPen(Qt::NoPen);
    // drawPie counts in sixteenths of a degree: wedge 2 starts at 2 * 60 * 16 = 1920, which is 120
    // degrees, and has hue 120.
    painter.drawPie(QRectF(1, 1, 14, 14), i * 60 * 16, 60 * 16);
  }
  return QIcon(picture);
}

bool SameColor(const OdCmColor& a, const OdCmColor& b) { return a.color() == b.color(); }

// Index colours first by index, then true colours by red, green and blue.
bool Before(const OdCmColor& a, const OdCmColor& b)
{
  // With mixed kinds the index colour wins, so index 30 sorts before RGB 0, 0, 0.
  if (a.isByACI() != b.isByACI())
    return a.isByACI();
  if (a.isByACI())
    return a.colorIndex() < b.colorIndex();
  return std::make_tuple(a.red(), a.green(), a.blue()) < std::make_tuple(b.red(), b.green(), b.blue());
}
} // namespace

CVyUIColorComboBox::CVyUIColorComboBox() : m_colorChanged(this)
{
  Invalidate();
  currentIndexChanged().connect(this, &CVyUIColorComboBox::OnItemChanged);
  AllBoxes().insert(this);
}

CVyUIColorComboBox::~CVyUIColorComboBox() { AllBoxes().erase(this); }

const std::vector<OdCmColor>& CVyUIColorComboBox::CustomColors() { return Customs(); }

void CVyUIColorComboBox::CreateUI() { Invalidate(); }

void CVyUIColorComboBox::InvalidateAll()
{
  const std::set<CVyUIColorComboBox*> boxes = AllBoxes();
  for (CVyUIColorComboBox* box : boxes)
    box->Invalidate();
}

// With the customs index 30 and RGB 10, 20, 30, rows 0 to 6 are the standard colours, row 7 is
// "Color 30", row 8 the RGB colour and row 9 "Specify...", while m_colors holds 9 entries.
void CVyUIColorComboBox::Invalidate()
{
  // Read before clear(): a box filled for the first time has no current colour yet and takes the
  // first row, index 1.
  const bool hadRows = count() > 0;
  const bool blocked = signalsBlocked();
  // Clearing and refilling moves the current index; unblocked, that would reach OnItemChanged as
  // if the user had chosen.
  blockSignals(true);
  clear();
  m_colors.clear();

  static const char* const kNames[] = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};
  std::vector<std::pair<OdCmColor, QString>> rows;
  for (int i = 0; i < 7; ++i)
    rows.emplace_back(IndexColor(static_cast<OdInt16>(i + 1)), tr(kNames[i]));
  for (const OdCmColor& color : Customs()) {
    const QString text = color.isByACI()
                           ? tr("Color %1").arg(color.colorIndex())
                           : tr("RGB: %1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue());
    rows.emplace_back(color, text);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return Before(a.first, b.first); });
  // unique drops only neighbours, so it relies on the sort above.
  rows.erase(std::unique(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) {
                           return SameColor(a.first, b.first) && a.second == b.second;
                         }),
             rows.end());
  for (const auto& row : rows) {
    addItem(ColorIcon(row.first), row.second, QVariant());
    m_colors.push_back(row.first);
  }
  // Gets no entry in m_colors; that is how OnItemChanged tells it from a colour.
  addItem(CustomColorIcon(), tr("Specify..."), QVariant());

  // Still blocked here, so restoring the selection is not announced as a change.
  setColor(hadRows ? m_color : m_colors.front());
  blockSignals(blocked);
}

void CVyUIColorComboBox::selectRow(int row)
{
  // Selecting is not choosing: the kit's own signal would set the colour a second time.
  const bool blocked = signalsBlocked();
  blockSignals(true);
  setCurrentIndex(row);
  blockSignals(blocked);
}

void CVyUIColorComboBox::setColor(const OdCmColor& color)
{
  OdCmColor chosen = color;
  // A true colour becomes an index only if all three components match those of the index it
  // reports; a near match stays a true colour.
  if (chosen.isByColor()) {
    const OdCmColor index = IndexColor(chosen.colorIndex());
    if (index.red() == chosen.red() && index.green() == chosen.green() && index.blue() == chosen.blue())
      chosen = index;
  } else if (!chosen.isByACI()) {
    return;
  }
  // Set before InvalidateAll, because this box's own rebuild reads m_color to restore its
  // selection.
  m_color = chosen;
  auto listed =
    std::find_if(m_colors.begin(), m_colors.end(), [&](const OdCmColor& c) { return SameColor(c, chosen); });
  if (listed != m_colors.end()) {
    selectRow(static_cast<int>(listed - m_colors.begin()));
  } else {
    Customs().push_back(chosen);
    // The nested setColor calls end there: this colour is now in the shared list, so each rebuilt
    // box finds its current colour listed.
    InvalidateAll();
    // The rebuild refilled m_colors, so the earlier iterator is no longer valid and the row may be
    // a different one.
    listed = std::find_if(m_colors.begin(), m_colors.end(),
                          [&](const OdCmColor& c) { return SameColor(c, chosen); });
    if (listed != m_colors.end())
      selectRow(static_cast<int>(listed - m_colors.begin()));
  }
  m_colorChanged.Emit(m_color);
}

void CVyUIColorComboBox::OnItemChanged()
{
  // Stays the result when the dialog is cancelled, its answer is not understood or no row is
  // current; setColor then moves the selection back from the dialog row.
  OdCmColor chosen = m_color;
  blockSignals(true);
  const int row = currentIndex();
  if (row >= static_cast<int>(m_colors.size())) {
    CVySystemServices* services = GetVySystemServices();
    CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    CVyQtColorPicker dialog(frame ? dynamic_cast<QWidget*>(frame) : nullptr, Qt::black, false, true);
    dialog.setColor(m_color);
    if (dialog.exec() == 1) {
      const QString answer = dialog.getColor();
      const QStringList parts = answer.split(QLatin1Char(','));
      bool ok = true;
      // Two forms of answer are read: "10,20,30" gives a true colour, and up to three characters,
      // such as "30", an index. Index 0 or 256 leaves the colour as it was.
      if (answer.size() > 3 && parts.size() == 3) {
        unsigned values[3];
        for (int i = 0; i < 3 && ok; ++i)
          values[i] = parts[i].trimmed().toUInt(&ok);
        if (ok)
          chosen.setRGB(static_cast<OdUInt8>(values[0]), static_cast<OdUInt8>(values[1]),
                        static_cast<OdUInt8>(values[2]));
      } else if (answer.size() <= 3) {
        const int index = answer.toInt(&ok);
        if (ok && index >= 1 && index <= 255)
          chosen = IndexColor(static_cast<OdInt16>(index));
      }
    }
  } else if (row >= 0) {
    chosen = m_colors[static_cast<std::size_t>(row)];
  }
  // Unblocked before setColor, otherwise the choice would not be announced.
  blockSignals(false);
  setColor(chosen);
}
