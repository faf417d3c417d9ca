#include "VyCustBlockDialogSupport.h"

#include "Custblocks/Database/VyCustBlockContext.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"

#include "OdError.h"
#include "cvyqtdialogbuttonbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPixmap>
#include <QSpacerItem>

namespace
{
const int kIconSize = 32;
}

QIcon VyCustBlockMarkIcon(const QString& resource)
{
  QPixmap picture(resource);
  if (!picture.isNull())
    return QIcon(picture);
  picture = QPixmap(kIconSize, kIconSize);
  picture.fill(QColor(255, 255, 255, 0));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 150, 0), 4));
  painter.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 24), QPointF(25, 9)}));
  return QIcon(picture);
}

QIcon VyCustBlockBlankIcon()
{
  QPixmap picture(kIconSize, kIconSize);
  picture.fill(QColor(255, 255, 255, 0));
  return QIcon(picture);
}

CVyDbCustBlockGraphPtr VyCustBlockEditedGraph(CVyDocument* document, OdDb::OpenMode mode)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!service)
    return CVyDbCustBlockGraphPtr();
  try {
    if (CVyCustBlockContext* context = document ? service->GetContext(document) : nullptr)
      return CVyDbCustBlockGraph::cast(context->GetGraphId(false).openObject(mode).get());
    return service->GetActiveGraph(mode);
  } catch (const OdError&) {
    return CVyDbCustBlockGraphPtr();
  }
}

QPushButton* VyCustBlockIconButton(QWidget* parent, const char* name, const char* icon)
{
  QPushButton* pb = new QPushButton(parent);
  pb->setObjectName(QString::fromLatin1(name));
  pb->setIcon(QIcon(QString::fromLatin1(icon)));
  return pb;
}

void VyCustBlockRestorePlace(QWidget* dialog, const QSize& size, const QPoint& position)
{
  if (size.width() > 0 && size.height() > 0) {
    dialog->resize(size);
    dialog->move(position);
  }
}

void VyCustBlockListFormHead(QWidget* dialog, const char* name, QVBoxLayout*& layout, QLabel*& label)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QString::fromLatin1(name));
  dialog->resize(400, 300);
  dialog->setMinimumSize(QSize(400, 300));
  layout = new QVBoxLayout(dialog);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  layout->addWidget(label);
}

CVyQtDialogButtonBox* VyCustBlockButtonBox(QWidget* dialog)
{
  auto* buttons = new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                           Qt::Horizontal, dialog);
  buttons->setObjectName(QStringLiteral("buttonBox"));
  return buttons;
}

void VyCustBlockListFormFoot(QWidget* dialog, QVBoxLayout* layout, QHBoxLayout* row, QVBoxLayout* column,
                             QSpacerItem*& spacer, CVyQtDialogButtonBox*& buttons)
{
  spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  column->addItem(spacer);
  row->addLayout(column);
  layout->addLayout(row);
  buttons = VyCustBlockButtonBox(dialog);
  layout->addWidget(buttons);
}
