#pragma once

#include "cvypreviewhandler.h"

// Prints and previews of a drawing whose window draws with OpenGL go through the OpenGL print
// context; the others (and every headless run) keep the painter.
class CVyProgramPrintDrawer final : public CVyPrintViewDrawer
{
public:
  bool DrawView(QPainter& painter, const QRect& target, CVyViewDrawInfo& info,
                const OdDbObjectId& spaceId) override;
  // Whether the drawing's window has an OpenGL context.
  static bool DrawsWithOpenGL(OdDbDatabase* db);
};

// Installs the drawer for its lifetime.
class CVyProgramPrintDrawerScope
{
public:
  CVyProgramPrintDrawerScope() { CVyPrintViewDrawer::Install(&m_drawer); }
  ~CVyProgramPrintDrawerScope() { CVyPrintViewDrawer::Install(nullptr); }
  CVyProgramPrintDrawerScope(const CVyProgramPrintDrawerScope&) = delete;
  CVyProgramPrintDrawerScope& operator=(const CVyProgramPrintDrawerScope&) = delete;

private:
  CVyProgramPrintDrawer m_drawer;
};
