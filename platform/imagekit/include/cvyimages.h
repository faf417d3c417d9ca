#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "imagekit_export.h"

// Image libraries: named sets of pictures, shared by the whole process. A library is known by
// its name (usually a file name); each picture by its name inside it, with a 16-bit type the
// caller chooses. Names compare exactly.
class IMAGEKIT_EXPORT CVyImages
{
public:
  // Reads the picture from the file and files it under the name, replacing a picture of that
  // name. False for an empty library or picture name, or a file that is not a readable picture.
  static bool VCLB_AddImageLib(const QString& library, const QString& name, const QString& file,
                               unsigned short type);
  // Removes the picture; the library goes when its last picture goes. False when absent.
  static bool VCLB_DelImageLib(const QString& library, const QString& name);
  // The type given when the picture was added; 0 when there is no such picture.
  static unsigned short VCLB_GetImageType(const QString& library, const QString& name);

  // The picture, or a null image.
  QImage GetImage(const QString& library, const QString& name) const;
  // Picture names of a library in name order; empty for an unknown library.
  QStringList GetImageNames(const QString& library) const;
  QStringList GetLibraries() const;
};
