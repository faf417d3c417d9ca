#pragma once

#include <QImage>
#include <QImageReader>
#include <QTransform>

#include "Ge/GeMatrix3d.h"
#include "Gi/GiRasterImage.h"
#include "renderbase_export.h"

// The picture of a raster image as Qt holds it (top row first, ARGB32); null for an empty one.
RENDERBASE_EXPORT QImage VyQImageFromRaster(const OdGiRasterImage* image);

// The size a picture file claims before it is decoded, which is what decoding it takes: the
// reader's answer, or a GIF's whole screen where that is larger than its first frame.
RENDERBASE_EXPORT QSize VyClaimedPictureSize(QImageReader& reader);

// Where the picture's pixels go in a device: from the image's origin and pixel steps u (along a
// row) and v (up a column) in the model, through toDevice (model to device, y down), as the
// transform of the picture's own pixel coordinates (top left at 0, 0).
RENDERBASE_EXPORT QTransform VyRasterImagePlacement(const OdGeMatrix3d& toDevice, const OdGePoint3d& origin,
                                                    const OdGeVector3d& u, const OdGeVector3d& v, int rows);
