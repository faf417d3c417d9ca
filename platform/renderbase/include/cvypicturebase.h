#pragma once

#include <QImage>

#include <memory>

#include "Ge/GeMatrix3d.h"
#include "renderbase_export.h"

class CVyPictureBase;
using CVyPicturePtr = std::shared_ptr<CVyPictureBase>;

// A picture of a view as a device made it, with the view's viewing matrix at the time, so that
// a pan can shift it instead of drawing again.
class RENDERBASE_EXPORT CVyPictureBase
{
public:
  virtual ~CVyPictureBase();
  // Null for a null image.
  static CVyPicturePtr CreateFromQImage(const QImage& image,
                                        const OdGeMatrix3d& viewing = OdGeMatrix3d::kIdentity);

  virtual QImage GetImage() const { return m_image; }
  int GetWidth() const { return m_image.width(); }
  int GetHeight() const { return m_image.height(); }
  const OdGeMatrix3d& GetViewingMatrix() const { return m_viewing; }

protected:
  CVyPictureBase(const QImage& image, const OdGeMatrix3d& viewing) : m_image(image), m_viewing(viewing) {}

private:
  QImage m_image;
  OdGeMatrix3d m_viewing;
};
