#pragma once

#include <mutex>

#include "DbKeptGroups.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector2d.h"
#include "Gi/GiRasterImage.h"

// The definition of a picture placed in a drawing (IMAGEDEF): its file and size in pixels. The
// picture itself is read on first use through the raster services.
class ODSDK_EXPORT OdDbRasterImageDef : public OdDbKeptGroupsObject
{
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDef);

public:
  OdDbRasterImageDef();
  OdString sourceFileName() const;
  void setSourceFileName(const OdString& fileName);
  // Pixels across and up.
  OdGeVector2d size() const;
  void setSize(const OdGeVector2d& pixels);
  // The file as found: the name as it stands, else the same name or its last part in the
  // folder of the drawing. Empty when neither is there.
  OdString foundFileName() const;
  // The picture, read once; null when the file is missing or not a picture.
  OdGiRasterImagePtr image() const;
  bool isLoaded() const;
  std::vector<const char*> impliedMarkers(int flags) const override;

private:
  mutable std::mutex m_lock;
  mutable bool m_tried = false;
  mutable OdGiRasterImagePtr m_image;
};
using OdDbRasterImageDefPtr = OdSmartPtr<OdDbRasterImageDef>;

// A picture placed in a drawing (IMAGE): the lower left corner, the steps of one pixel along a
// row (u) and up a column (v), its size in pixels and its definition; drawn with its frame.
class ODSDK_EXPORT OdDbRasterImage : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbRasterImage);

public:
  enum ImageDisplayOpt
  {
    kShow = 1,
    kShowUnAligned = 2,
    kClip = 4,
    kTransparent = 8
  };
  enum ClipBoundaryType
  {
    kInvalid = 0,
    kRect = 1,
    kPoly = 2
  };

  OdDbRasterImage();
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdGePoint3d position() const;
  OdGeVector3d uVector() const;
  OdGeVector3d vVector() const;
  void setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v);
  OdGeVector2d imageSize() const;
  void setImageSize(const OdGeVector2d& pixels);
  OdDbObjectId imageDefId() const;
  void setImageDefId(const OdDbObjectId& id);
  int displayOptions() const;
  void setDisplayOpt(ImageDisplayOpt option, bool on);
  bool isClipped() const;
  ClipBoundaryType clipBoundaryType() const;
  // In pixels from the top left corner of the picture; empty when there is none.
  OdGePoint2dArray clipBoundary() const;
  // 0..100 (brightness and contrast 50, fade 0 unless set).
  int brightness() const;
  int contrast() const;
  int fade() const;
  // The corners of the frame (the clip boundary where clipping is on), closed.
  std::vector<OdGePoint3d> frame() const;
  // The same outline in world coordinates, as a vertex list.
  virtual OdResult getVertices(OdGePoint3dArray& vertices) const;
  std::vector<const char*> impliedMarkers(int flags) const override;
};
using OdDbRasterImagePtr = OdSmartPtr<OdDbRasterImage>;
