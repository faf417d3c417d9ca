#pragma once

#include <QString>
#include <QSurfaceFormat>

#include <vector>

#include "corekernel_export.h"

// The OpenGL profiles the kernel reports on.
enum OPENGL_PROFILE
{
  OPENGL_PROFILE_COMPATIBILITY = 0,
  OPENGL_PROFILE_CORE = 1,
  // Only when the application asks for OpenGL ES (AA_UseOpenGLES); never probed on desktop GL.
  OPENGL_PROFILE_ES = 2,
};

// The driver's answer for one profile, handed on unread by the gates.
struct CVyGLProfileInfo
{
  bool bAvailable = false;
  bool bSelectionEffect = false;
  // Third byte: the driver takes one packed depth-and-stencil renderbuffer.
  bool bPackedDepthStencil = false;
  bool bHighlight = false;
  bool bGeometryShader = false;
  // Shading-language versions as numbers (330, 450); 0 means none.
  int nGLSLVersion = 0;
  int nGLSLESVersion = 0;
  int nMajorVersion = 0;
  int nMinorVersion = 0;
  int nMaxTextureSize = 0;
};

// What the driver of the running system offers, per profile. The facts come from one temporary
// Qt context per profile, made on the first question (a Qt GUI application must exist then, on
// its thread) and kept for the process; tests can give their own facts instead.
class COREKERNEL_EXPORT CVyGLDriverInfo
{
public:
  struct Facts
  {
    bool valid = false; // a context of the profile was made
    QString vendor;
    QString renderer;
    QString version;
    QString extensions; // separated by blanks
    int majorVersion = 0;
    int minorVersion = 0;
    int glslVersion = 0;
    int maxTextureSize = 0;
    int maxViewWidth = 0;
    int maxViewHeight = 0;
    int maxElemVertices = 0;
    int maxElemIndices = 0;
    float maxLineWidth = 0.0f;
    float maxPointSize = 0.0f;
    bool geometryShader = false;
    bool packedDepthStencil = false;
  };

  // Whether a desktop OpenGL context (either profile) can be made.
  static bool CheckOpenGL();
  // A core context of at least 3.3 can be made.
  static bool canUseCoreProfile();

  static QString glVendor(OPENGL_PROFILE profile);
  static QString glRenderer(OPENGL_PROFILE profile);
  static QString glVersion(OPENGL_PROFILE profile);
  static QString glExtensions(OPENGL_PROFILE profile);
  static int glMajorVersion(OPENGL_PROFILE profile);
  static int glMinorVersion(OPENGL_PROFILE profile);
  static int glMaxTextureSize(OPENGL_PROFILE profile);
  // Both 0 when the driver does not tell.
  static void glMaxViewSize(OPENGL_PROFILE profile, int& width, int& height);
  static int glMaxElemVertices(OPENGL_PROFILE profile);
  static int glMaxElemIndices(OPENGL_PROFILE profile);
  static float glMaxLineWidth(OPENGL_PROFILE profile);
  static float glMaxPointSize(OPENGL_PROFILE profile);
  static bool isGLSLSupported(OPENGL_PROFILE profile);
  static bool isGeometryShaderSupported(OPENGL_PROFILE profile);
  static CVyGLProfileInfo GetProfileInfo(OPENGL_PROFILE profile);

  // The facts of one profile (probed on first use).
  static Facts GetFacts(OPENGL_PROFILE profile);

  // On the GUI thread: both profiles are probed on a thread of their own, with surfaces made here
  // that any thread may use (not where a surface is a hidden window), while the GUI thread goes
  // on; the first question waits for them. A profile whose context could not be made there is
  // probed again at the first question, on the GUI thread as without this. The formats checks
  // names from the core facts are then tried for CVyGLContextCheck, which keeps those made.
  using AheadChecks = std::vector<QSurfaceFormat> (*)(const Facts& core);
  static void ProbeAhead(AheadChecks checks = nullptr);
  // On the GUI thread: waits for the probe made ahead, whose thread and surfaces then go.
  static void FinishProbeAhead();

  // Tests: these facts stand for the driver until cleared (then the next question probes).
  static void SetTestFacts(const Facts& compatibility, const Facts& core);
  static void ClearTestFacts();
};

// Whether a context of one format can be made on this system, asked once per format: the start
// checks the profile it chose with the default format, and the first document window asks again
// before it draws with OpenGL. A change of the default format (the other profile tried) is a new
// question. Contexts and surfaces belong to the GUI thread: ask there.
class COREKERNEL_EXPORT CVyGLContextCheck
{
public:
  struct Answer
  {
    bool created = false; // the context was made
    bool current = false; // and made current on an offscreen surface
    QSurfaceFormat made;  // what the driver gave, when current
  };

  // No window system to make a context in (no GUI application, or a headless platform).
  static bool IsHeadless();

  static Answer Of(const QSurfaceFormat& format);
  static Answer OfDefaultFormat() { return Of(QSurfaceFormat::defaultFormat()); }

  // Tests: this function answers instead of the driver (nullptr: the driver again); either way
  // the answers kept so far are forgotten.
  using Probe = Answer (*)(const QSurfaceFormat& format);
  static void SetTestProbe(Probe probe);
};
