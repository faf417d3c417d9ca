#include "VyCustBlockDialogSupport.h"

#include "VyCustBlockContext.h"
#include "VyCustBlockUtilsImpl.h"

#include "OdError.h"

#include <QPainter>
#include <QPixmap>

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
