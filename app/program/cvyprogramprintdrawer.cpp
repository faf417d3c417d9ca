/*
 * Draws one view of a drawing onto a print painter through the OpenGL print context, provided that
 * the document's own display device uses OpenGL. DrawView sets up a temporary view and device of
 * the target's size, then draws the entities of the given space between BeginUpdate and EndUpdate.
 * A false result comes before BeginUpdate, so the caller can still draw the page another way.
 */
#include "program/cvyprogramprintdrawer.h"

#include <QPainter>

#include <cstdio>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydisplaydevice.h"
#include "cvydocumentmanager.h"
#include "cvygdidisplay.h"
#include "cvygldisplaycontext.h"
#include "cvyglprintcontext.h"
#include "cvygsmetafilecontext.h"
#include "cvysystemservices.h"
#include "cvyviewdrawinfo.h"
#include "cvyviewimpl.h"
#include "documents/cvydocumentimpl.h"
#include "cvyrendertrace.h"

// Follows the chain from database to document, device and display context; one missing link, a
// null database included, gives false.
bool CVyProgramPrintDrawer::DrawsWithOpenGL(OdDbDatabase* db)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  auto* document = documents && db ? dynamic_cast<CVyDocumentImpl*>(documents->GetVyDocument(db)) : nullptr;
  auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr;
  auto* context = device ? dynamic_cast<CVyGLDisplayContext*>(device->GetDisplayContext()) : nullptr;
  return context && context->GetGLPlatformContext();
}

bool CVyProgramPrintDrawer::DrawView(QPainter& painter, const QRect& target, CVyViewDrawInfo& info,
                                     const OdDbObjectId& spaceId)
{
  if (!DrawsWithOpenGL(info.m_database) || target.isEmpty())
    return false;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
  if (space.isNull())
    return false;

  // Printed on white paper: the foreground colour prints black.
  info.InitializePalette(info.m_background);
  CVyViewImpl view;
  view.SetDeviceOrigin(target.topLeft());
  view.SetDeviceSize(target.width(), target.height());
  CVyBitmapDevice device;
  CVyGLPrintContext print(&painter);
  print.AdjustBeforeUpdate(device, info, view);
  CVyGsMetafileContext* renderer = print.GetMetafileContext();
  // No GL context for this thread (refused or failed): the painter draws the page.
  if (!renderer)
    return false;
  print.BeginUpdate(info);
  // Alpha is forced to opaque and the low 24 bits keep the colour: 0x00FFFFFF becomes 0xFFFFFFFF.
  print.ClearBackground(0xFF000000u | (info.m_background & 0x00FFFFFFu));
  int entities = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull())
      continue;
    // The traits have to be this entity's before DrawObject runs; without this step it would be
    // drawn with those left by the entity before it.
    renderer->GetVyGsTraitsCalculator().SetFromEntity(entity.get());
    renderer->OnTraitsModified();
    print.DrawObject(entity.get());
    ++entities;
  }
  print.EndUpdate();
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: print view %dx%d drawn through CVyGLPrintContext, %d entities, scale %g\n",
                 target.width(), target.height(), entities, print.GetScale());
  return true;
}
