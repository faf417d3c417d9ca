// Every system variable by name in the running program. In a new drawing each name of the
// program and of its drawing SDK answers (getvar). Each name the SDK registers itself that can be
// set keeps the value SETVAR gave it through a save as DXF 2018 and as 2000 and an open of the
// saved file, where that version's header carries it, and reads as the default where it does
// not; ezdxf reads the same header values and its audit finds nothing to fix.
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The names the program and the SDK know: the SDK's own, those of the SDK's host services, the
// program's application variables and its per-drawing ones. RE_INIT answers as "RE-INIT".
// clang-format off
const char* const kEveryName[] = {
  "3DDWFPREC", "ANGBASE", "ANGDIR", "ANNOALLVISIBLE", "ANNOTATIVEDWG", "ATTMODE",
  "AUNITS", "AUPREC", "CAMERADISPLAY", "CAMERAHEIGHT", "CANNOSCALE", "CECOLOR",
  "CELTSCALE", "CELTYPE", "CELWEIGHT", "CENTERCROSSGAP", "CENTERCROSSSIZE", "CENTEREXE",
  "CENTERLAYER", "CENTERLTSCALE", "CENTERLTYPE", "CENTERLTYPEFILE", "CENTERMARKEXE", "CEPSNID",
  "CEPSNTYPE", "CETRANSPARENCY", "CHAMFERA", "CHAMFERB", "CHAMFERC", "CHAMFERD",
  "CLAYER", "CMATERIAL", "CMLEADERSTYLE", "CMLJUST", "CMLSCALE", "CMLSTYLE",
  "CSHADOW", "CTABLESTYLE", "CVIEWDETAILSTYLE", "CVIEWSECTIONSTYLE", "DBCSTATE", "DGNFRAME",
  "DIMASO", "DIMASSOC", "DIMLAYER", "DIMSHO", "DIMSTYLE", "DISPSILH",
  "DRAGVS", "DRAWORDERCTL", "DWFFRAME", "DWGCODEPAGE", "DXEVAL", "DYNCONSTRAINTDISPLAY",
  "ELEVATION", "ENDCAPS", "EXPORTMODELSPACE", "EXPORTPAGESETUP", "EXPORTPAPERSPACE", "EXTMAX",
  "EXTMIN", "EXTNAMES", "FACETRES", "FIELDEVAL", "FILLETRAD", "FILLMODE",
  "FINGERPRINTGUID", "FRAME", "GEOLATLONGFORMAT", "GEOMARKERVISIBILITY", "GEOMARKPOSITIONSIZE", "HALOGAP",
  "HIDETEXT", "HPBACKGROUNDCOLOR", "HPCOLOR", "HPINHERIT", "HPLAYER", "HPORIGIN",
  "HPTRANSPARENCY", "HYPERLINKBASE", "INDEXCTL", "INSBASE", "INSUNITS", "INTERFERECOLOR",
  "INTERFEREOBJVS", "INTERFEREVPVS", "INTERSECTIONCOLOR", "INTERSECTIONDISPLAY", "ISOLINES", "JOINSTYLE",
  "LATITUDE", "LAYEREVAL", "LAYERNOTIFY", "LENSLENGTH", "LIGHTGLYPHDISPLAY", "LIGHTINGUNITS",
  "LIGHTSINBLOCKS", "LIMCHECK", "LIMMAX", "LIMMIN", "LOFTANG1", "LOFTANG2",
  "LOFTMAG1", "LOFTMAG2", "LOFTNORMALS", "LOFTPARAM", "LONGITUDE", "LTSCALE",
  "LUNITS", "LUPREC", "LWDEFAULT", "LWDISPLAY", "MAXACTVP", "MEASUREMENT",
  "MENUNAME", "MESHTYPE", "MIRRHATCH", "MIRRTEXT", "MLEADERSCALE", "MSLTSCALE",
  "MSOLESCALE", "NORTHDIRECTION", "OBSCUREDCOLOR", "OBSCUREDLTYPE", "OLESTARTUP", "ORTHOMODE",
  "PDFFRAME", "PDMODE", "PDSIZE", "PELEVATION", "PELLIPSE", "PEXTMAX",
  "PEXTMIN", "PINSBASE", "PLIMCHECK", "PLIMMAX", "PLIMMIN", "PLINEGEN",
  "PLINEWID", "POINTCLOUDCLIPFRAME", "POINTCLOUDPOINTSIZE", "PREVIEWTYPE", "PROJECTNAME", "PROXYGRAPHICS",
  "PROXYSHOW", "PSLTSCALE", "PSOLHEIGHT", "PSOLWIDTH", "PSTYLEMODE", "PSVPSCALE",
  "PUCSBASE", "PUCSNAME", "PUCSORG", "PUCSORGBACK", "PUCSORGBOTTOM", "PUCSORGFRONT",
  "PUCSORGLEFT", "PUCSORGRIGHT", "PUCSORGTOP", "PUCSORTHOVIEW", "PUCSXDIR", "PUCSYDIR",
  "QTEXTMODE", "REALWORLDSCALE", "REGENMODE", "REQUIREDVERSIONS", "SECTIONOFFSETINC", "SECTIONTHICKNESSINC",
  "SHADEDGE", "SHADEDIF", "SHADOWPLANELOCATION", "SHOWHIST", "SKETCHINC", "SKPOLY",
  "SKYSTATUS", "SOLIDHIST", "SORTENTS", "SPLFRAME", "SPLINESEGS", "SPLINETYPE",
  "STEPSIZE", "STEPSPERSEC", "STYLESHEET", "SURFTAB1", "SURFTAB2", "SURFTYPE",
  "SURFU", "SURFV", "TDINDWG", "TDUCREATE", "TDUSRTIMER", "TDUUPDATE",
  "TEXTQLTY", "TEXTSIZE", "TEXTSTYLE", "THICKNESS", "TILEMODE", "TILEMODELIGHTSYNCH",
  "TIMEZONE", "TRACEWID", "TREEDEPTH", "TSTACKALIGN", "TSTACKSIZE", "UCSBASE",
  "UCSNAME", "UCSORG", "UCSORGBACK", "UCSORGBOTTOM", "UCSORGFRONT", "UCSORGLEFT",
  "UCSORGRIGHT", "UCSORGTOP", "UCSORTHOVIEW", "UCSXDIR", "UCSYDIR", "UNITMODE",
  "UPDATETHUMBNAIL", "USERI1", "USERI2", "USERI3", "USERI4", "USERI5",
  "USERR1", "USERR2", "USERR3", "USERR4", "USERR5", "USRTIMER",
  "VERSIONGUID", "VIEWUPDATEAUTO", "VISRETAIN", "VSACURVATUREHIGH", "VSACURVATURELOW", "VSACURVATURETYPE",
  "VSADRAFTANGLEHIGH", "VSADRAFTANGLELOW", "VSAZEBRACOLOR1", "VSAZEBRACOLOR2", "VSAZEBRADIRECTION", "VSAZEBRASIZE",
  "VSAZEBRATYPE", "WIPEOUTFRAME", "WORLDVIEW", "XCLIPFRAME", "XEDIT", "XREFOVERRIDE",
  "AcisProxyMode", "AcisSaveAsMode", "AllowSavingEmptyAcisObjects", "APERTURE", "ARRAYASSOCIATIVITY", "ARRAYTYPE",
  "ATTDIA", "ATTREQ", "BLIPMODE", "COORDS", "DELOBJ", "DEMANDLOAD",
  "DGNIMPORTMAX", "DGNOSNAP", "DRAGMODE", "DWFOSNAP", "DxfTextAdjustAlignment", "FIELDDISPLAY",
  "FILEDIA", "FONTALT", "GRIPBLOCK", "GRIPCOLOR", "GRIPDYNCOLOR", "GRIPHOT",
  "GRIPHOVER", "GRIPOBJLIMIT", "GRIPS", "GRIPSIZE", "GRIPTIPS", "HPASSOC",
  "HPCUTPOINTSLIMIT", "HPLINETYPE", "HPMAXCONTOURPOINTS", "ISAVEPERCENT", "LAYLOCKFADECTL", "LINESMOOTHING",
  "LOCALROOTPREFIX", "LOGFILEMODE", "LTGAPSELECTION", "LWDISPSCALE", "MAXHATCHDENSITY", "MtMode",
  "OBJECTISOLATIONMODE", "OLEHIDE", "OLEQUALITY", "OPENPARTIAL", "OSMODE", "PARAMETERCOPYMODE",
  "PDFIMPORTIMAGEPATH", "PDFOSNAP", "PersistentUndoMode", "PICKADD", "PICKBOX", "PICKFIRST",
  "PICKSTYLE", "PLINECACHE", "PLINECONVERTMODE", "PLINETYPE", "PLOTTRANSPARENCYOVERRIDE", "POINTCLOUDAUTOUPDATE",
  "POINTCLOUDBOUNDARY", "POINTCLOUDDENSITY", "POINTCLOUDLOCK", "POINTCLOUDLOD", "POINTCLOUDPOINTMAX", "POINTCLOUDPOINTMAXLEGACY",
  "POINTCLOUDRTDENSITY", "PUBLISHHATCH", "R12SaveAccuracy", "R12SaveDeviation", "RecomputeDimBlocksRequired", "RestoreHatchFromBlkRef",
  "REVCLOUDCREATEMODE", "REVCLOUDGRIPS", "SAVEFIDELITY", "SAVEROUNDTRIP", "TEXTALIGNMODEMODE", "TEXTFILL",
  "THUMBSIZE", "UCSVIEW", "VerticalApplicationsMode", "XDWGFADECTL", "XFADECTL", "3DMOPTIONS",
  "3DMSENSITIVITY", "3DMVELOCITY", "3DOSMODE", "ABORTINTERVALMAX", "ABORTINTERVALMIN", "ACADLSPASDOC",
  "ACISOUTVER", "ACTPATH", "AFLAGS", "ANNOAUTOSCALE", "APBOX", "APILANGUAGE",
  "APILEVEL", "APIPATH", "ARLINEDISP", "ATTIPE", "ATTMULTI", "AUDITCTL",
  "AUTONEW", "AUTONEWNAME", "AUTOSNAP", "BACKGROUNDPLOT", "BACTIONCOLOR", "BDEPENDENCYHIGHLIGHT",
  "BGRIPOBJCOLOR", "BGRIPOBJSIZE", "BIGFONTALT", "BLOCKEDITLOCK", "BPARAMETERCOLOR", "BPARAMETERFONT",
  "BPARAMETERSIZE", "BPTEXTHORIZONTAL", "BTMARKDISPLAY", "BVMODE", "CALCINPUT", "CCONSTRAINTFORM",
  "CDEFAULTCOLOR", "CENTERMT", "CHAMMODE", "CMDDIA", "CMDINPUTHISTORYMAX", "CMDLNTEXT",
  "COLORTHEME", "COMPARECOLOR1", "COMPARECOLOR2", "COMPARECOLORCOMMON", "COMPAREPROPS", "COMPARESHOWRC",
  "COMPASS", "CONSTRAINTBARDISPLAY", "CONSTRAINTBARMODE", "CONSTRAINTNAMEFORMAT", "CONSTRAINTSOLVEMODE", "COPTIONSCOLOR",
  "COPYMODE", "CROSSINGAREACOLOR", "CURSORMODE", "CURSORSIZE", "DBLCLKEDIT", "DCTCUST",
  "DCTMAIN", "DEBUGMODE", "DEBUGMODE2", "DEFLPLSTYLE", "DEFPLSTYLE", "DEFPLSTYLETABLE",
  "DEVOPTIONS", "DIMCONSTRAINTICON", "DIMENSIONPREVIEW", "DIMFIT", "DISPLAYOPTIONS", "DRAGP1",
  "DRAGP2", "DTEXTED", "DTTOOLAREA", "DTTOOLAREASTYLE", "DXFPREC", "DYNASNAP",
  "DYNASNAPPOLARMODE", "DYNASNAPSIZE", "DYNCONSTRAINTMODE", "DYNDIGRIP", "DYNDIVIS", "DYNMODE",
  "DYNPICOORDS", "DYNPIFORMAT", "DYNPIVIS", "DYNPROMPT", "DYNTOOLTIPS", "EDGEMODE",
  "EXPERT", "EXPLMODE", "FACETRATIO", "FCMULTISEL", "FCTEMPLATE", "FILEPREVIEW",
  "FILETABPREVIEW", "FILETABSTATE", "FONTMAP", "FULLPLOTPATH", "GFANG", "GFCLR1",
  "GFCLR2", "GFCLRLUM", "GFCLRSTATE", "GFNAME", "GFSHIFT", "GRIPMULTIFUNCTIONAL",
  "GROUPDISPLAYMODE", "GTAUTO", "GTDEFAULT", "GTLOCATION", "HEADUPTIME", "HIDEPRECISION",
  "HIGHLIGHT", "HIGHLIGHTCOLOR", "HPANNOTATIVE", "HPGAPTOL", "HPOBJWARNING", "HPORIGINMODE",
  "HPQUICKPREVIEW", "HPSEPARATE", "IMAGEHLT", "IMPLIEDFACE", "INETLOCATION", "INIFILENAME",
  "INITGETFLAG", "INPUTHISTORYMODE", "INPUTSEARCHDELAY", "INSUNITSDEFSOURCE", "INSUNITSDEFTARGET", "INTELLIGENTUPDATE",
  "ISAVEBAK", "LANGUAGE", "LAYERDLGMODE", "LAYERFILTERALERT", "LAYOUTREGENCTL", "LEGACYCODESEARCH",
  "LISPINIT", "LOCKUI", "LOGFILEPATH", "LWUNITS", "MAXSORT", "MBUTTONPAN",
  "MEASUREINIT", "MENUCTL", "MENUECHO", "MODEMACRO", "MSTOPONERR", "MTEXTED",
  "MTEXTFIXED", "MTJIGSTRING", "NOMUTT", "OFFSETGAPTYPE", "OPENFILTERINDEX", "OPENGLTEXTURESIZEMAX",
  "ORBITAUTOTARGET", "OSNAPCOORD", "OSNAPHATCH", "OSNAPNODELEGACY", "OSNAPOVERRIDE", "OSNAPZ",
  "OSOPTIONS", "PAGESETUPMANAGER", "PALETTEOPAQUE", "PANSCALE", "PAPERUPDATE", "PEDITACCEPT",
  "PICKAUTO", "PICKDRAG", "PLOTOFFSET", "PLOTROTMODE", "PLOTTER", "PLQUIET",
  "POLARADDANG", "POLARANG", "POLARDIST", "POLARMODE", "POLYSIDES", "PRESELECTIONEFFECT",
  "PREVIEWCREATIONTRANSPARENCY", "PREVIEWEFFECT", "PREVIEWFILTER", "PROJMODE", "PROXYNOTICE", "PROXYWEBSEARCH",
  "PSPROLOG", "PSQUALITY", "PSTYLEPOLICY", "PUBLISHALLSHEETS", "QAFLAGS", "RASTERDPI",
  "RASTERPREVIEW", "RASTERTHRESHOLD", "RCLICKCONTEXTMENUTIME", "RECOVERYMODE", "REMEMBERFOLDERS", "RENDERENGINE",
  "REPORTERROR", "RE-INIT", "RTDISPLAY", "SAVEFILEPATH", "SAVEFILTERINDEX", "SAVETIME",
  "SDI", "SECURELOAD", "SECUREREMOTEACCESS", "SELECTBOX", "SELECTIONANNODISPLAY", "SELECTIONAREA",
  "SELECTIONAREAOPACITY", "SELECTIONCYCLING", "SELECTIONEFFECT", "SELECTIONPREVIEW", "SELECTSIMILARMODE", "SETBYLAYERMODE",
  "SHAPEALT", "SHORTCUTMENU", "SHOWHYPERLINKCURSOR", "SHOWLAYERUSAGE", "SHPNAME", "SIGWARN",
  "SNAPTYPE", "SOLIDCHECK", "SPACESWITCH", "SPLKNOTS", "SPLMETHOD", "SPLPERIODIC",
  "SSLOCATE", "SSMAUTOOPEN", "SSMPOLLTIME", "SSMSHEETSTATUS", "STANDARDSVIOLATION", "STARTUP",
  "SUNSTATUS", "TABDEVICEMODE", "TABLEINDICATOR", "TABLETOOLBAR", "TABMODE", "TASKBAR",
  "TBCUSTOMIZE", "TEMPOVERRIDES", "TEXTED", "TEXTEVAL", "TOOLTIPMERGE", "TOOLTIPS",
  "TOUCHSCREENMODE", "TRACKPATH", "TRANSPARENCYDISPLAY", "TRAYICONS", "TRAYNOTIFY", "TRAYTIMEOUT",
  "TREEMAX", "TRIMMODE", "TRUSTEDPATHS", "TSPACEFAC", "TSPACETYPE", "UCSAXISANG",
  "UCSDETECT", "UCSORTHO", "UNDOZOOMPANGROUPING", "UOSNAP", "VELKRANESTORAGESERVER", "VSHIDEPRECISION",
  "VSTALANGUAGE", "VTDURATION", "VTENABLE", "VTFPS", "WHIPARC", "WHIPTHREAD",
  "WINDOWAREACOLOR", "WMFBKGND", "WMFFOREGND", "WSCURRENT", "XLOADCTL", "XLOADPATH",
  "XREFCTL", "XREFNOTIFY", "XREFTYPE", "ZINSCALE", "ZOOMFACTOR", "ZOOMWHEEL",
  "ZOUTSCALE", "CIRCLERAD", "CLEXTENSION", "CMDECHO", "COMPARECOLORCLOUD", "COMPAREFRONT",
  "COMPAREHATCH", "COMPARERCMARGIN", "COMPARERCSHAPE", "COMPARESHOW1", "COMPARESHOW2", "COMPARESHOWCOMMON",
  "COMPARETEXT", "COMPARETOLERANCE", "DIMRAILANGLE", "DIMRAILFIRSTOFFSET", "DIMRAILOFFSET", "DIMRAILSENABLED",
  "DONUTID", "DONUTOD", "FILLETRAD3D", "HPANG", "HPBOUND", "HPDOUBLE",
  "HPDRAWORDER", "HPNAME", "HPSCALE", "HPSPACE", "INSNAME", "LASTPOINT",
  "LSPALOAD", "NUDGECONSTMULTIPLIER", "NUDGEFACTOR", "NUDGEOFFSET", "OFFSETDIST",
};
// clang-format on

// A valid value other than the default for each SDK name that can be set, as typed to SETVAR and
// as (getvar) prints it. Angles are typed in the drawing's angle units and kept in radians:
// ANGBASE comes before AUNITS, in degrees; the later ones in radians, once AUNITS is 3. The entries named (layers, styles, materials) are those of the base
// drawing.
struct Setting
{
  // Goes into the SETVAR script as it stands, is the key of the maps that printed() and
  // carriedSince() return, and becomes the DXF header name once ezdxf's script puts "$" before it.
  // The spelling therefore has to be the same in all three places.
  const char* name;
  // One line of the SETVAR script, and through stored() also what ezdxf's reading of the header is
  // compared with. Points are written with commas and no spaces, since the Python check splits
  // them at the comma: "1.5,2.5" becomes 1.5 and 2.5.
  const char* typed;
  // Compared by sameValue() with what prin1 wrote, so texts carry their quotes and points are
  // lists: LIMMIN, typed "1.5,2.5", is expected as "(1.5 2.5)", and CLAYER, typed "Walls", as
  // "\"Walls\"". Reals need no more than the six digits prin1 gives.
  const char* printed;
};
// clang-format off
const Setting kSettings[] = {
  {"3DDWFPREC", "2.25", "2.25"},
  {"ANGBASE", "30", "0.523599"},
  {"ANGDIR", "1", "1"},
  {"ANNOALLVISIBLE", "0", "0"},
  {"ANNOTATIVEDWG", "1", "1"},
  {"ATTMODE", "2", "2"},
  {"AUNITS", "3", "3"},
  {"AUPREC", "2", "2"},
  {"CAMERADISPLAY", "1", "1"},
  {"CAMERAHEIGHT", "1.25", "1.25"},
  {"CANNOSCALE", "1:2", "\"1:2\""},
  {"CECOLOR", "3", "\"3\""},
  {"CELTSCALE", "2.5", "2.5"},
  {"CELTYPE", "DASHED", "\"DASHED\""},
  {"CELWEIGHT", "30", "30"},
  {"CENTERCROSSGAP", "Word15", "\"Word15\""},
  {"CENTERCROSSSIZE", "Word16", "\"Word16\""},
  {"CENTEREXE", "0.37", "0.37"},
  {"CENTERLAYER", "Word18", "\"Word18\""},
  {"CENTERLTSCALE", "1.25", "1.25"},
  {"CENTERLTYPE", "Word20", "\"Word20\""},
  {"CENTERLTYPEFILE", "Word21", "\"Word21\""},
  {"CENTERMARKEXE", "0", "0"},
  {"CEPSNTYPE", "1", "1"},
  {"CETRANSPARENCY", "Word24", "\"Word24\""},
  {"CHAMFERA", "0.75", "0.75"},
  {"CHAMFERB", "0.75", "0.75"},
  {"CHAMFERC", "1.25", "1.25"},
  {"CHAMFERD", "1.25", "1.25"},
  {"CLAYER", "Walls", "\"Walls\""},
  {"CMATERIAL", "Steel", "\"Steel\""},
  {"CMLEADERSTYLE", "Notes", "\"Notes\""},
  {"CMLJUST", "1", "1"},
  {"CMLSCALE", "2.25", "2.25"},
  {"CMLSTYLE", "Double", "\"Double\""},
  {"CSHADOW", "1", "1"},
  {"DGNFRAME", "1", "1"},
  {"DIMASO", "0", "0"},
  {"DIMASSOC", "1", "1"},
  {"DIMLAYER", "Word39", "\"Word39\""},
  {"DIMSHO", "0", "0"},
  {"DIMSTYLE", "Narrow", "\"Narrow\""},
  {"DISPSILH", "1", "1"},
  {"DRAGVS", "Word43", "\"Word43\""},
  {"DRAWORDERCTL", "2", "2"},
  {"DWFFRAME", "1", "1"},
  {"DXEVAL", "13", "13"},
  {"DYNCONSTRAINTDISPLAY", "0", "0"},
  {"ELEVATION", "1.5", "1.5"},
  {"ENDCAPS", "1", "1"},
  {"EXPORTMODELSPACE", "1", "1"},
  {"EXPORTPAGESETUP", "1", "1"},
  {"EXPORTPAPERSPACE", "1", "1"},
  {"EXTNAMES", "0", "0"},
  {"FACETRES", "0.75", "0.75"},
  {"FIELDEVAL", "30", "30"},
  {"FILLETRAD", "0.75", "0.75"},
  {"FILLMODE", "0", "0"},
  {"FRAME", "2", "2"},
  {"GEOLATLONGFORMAT", "1", "1"},
  {"GEOMARKERVISIBILITY", "0", "0"},
  {"GEOMARKPOSITIONSIZE", "1.25", "1.25"},
  {"HALOGAP", "1", "1"},
  {"HIDETEXT", "0", "0"},
  {"HPBACKGROUNDCOLOR", "Word64", "\"Word64\""},
  {"HPCOLOR", "Word65", "\"Word65\""},
  {"HPINHERIT", "1", "1"},
  {"HPLAYER", "Word67", "\"Word67\""},
  {"HPORIGIN", "1.5,2.5", "(1.5 2.5)"},
  {"HPTRANSPARENCY", "Word69", "\"Word69\""},
  {"HYPERLINKBASE", "Word70", "\"Word70\""},
  {"INDEXCTL", "1", "1"},
  {"INSBASE", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"INSUNITS", "4", "4"},
  {"INTERFERECOLOR", "3", "\"3\""},
  {"INTERSECTIONCOLOR", "256", "256"},
  {"INTERSECTIONDISPLAY", "1", "1"},
  {"ISOLINES", "5", "5"},
  {"JOINSTYLE", "1", "1"},
  {"LATITUDE", "38.045", "38.045"},
  {"LAYEREVAL", "1", "1"},
  {"LAYERNOTIFY", "1", "1"},
  {"LENSLENGTH", "50.25", "50.25"},
  {"LIGHTGLYPHDISPLAY", "0", "0"},
  {"LIGHTINGUNITS", "1", "1"},
  {"LIGHTSINBLOCKS", "0", "0"},
  {"LIMCHECK", "1", "1"},
  {"LIMMAX", "100.5,50.5", "(100.5 50.5)"},
  {"LIMMIN", "1.5,2.5", "(1.5 2.5)"},
  {"LOFTANG1", "1.25", "1.25"},
  {"LOFTANG2", "2.5", "2.5"},
  {"LOFTMAG1", "0.25", "0.25"},
  {"LOFTMAG2", "0.25", "0.25"},
  {"LOFTNORMALS", "2", "2"},
  {"LOFTPARAM", "8", "8"},
  {"LONGITUDE", "-122.144", "-122.144"},
  {"LTSCALE", "2.5", "2.5"},
  {"LUNITS", "3", "3"},
  {"LUPREC", "2", "2"},
  {"LWDEFAULT", "30", "30"},
  {"LWDISPLAY", "1", "1"},
  {"MAXACTVP", "63", "63"},
  {"MEASUREMENT", "0", "0"},
  {"MESHTYPE", "0", "0"},
  {"MIRRHATCH", "1", "1"},
  {"MIRRTEXT", "1", "1"},
  {"MLEADERSCALE", "1.25", "1.25"},
  {"MSLTSCALE", "0", "0"},
  {"MSOLESCALE", "1.25", "1.25"},
  {"NORTHDIRECTION", "1.25", "1.25"},
  {"OBSCUREDCOLOR", "256", "256"},
  {"OBSCUREDLTYPE", "1", "1"},
  {"OLESTARTUP", "1", "1"},
  {"ORTHOMODE", "1", "1"},
  {"PDFFRAME", "2", "2"},
  {"PDMODE", "3", "3"},
  {"PDSIZE", "0.5", "0.5"},
  {"PELEVATION", "1.25", "1.25"},
  {"PELLIPSE", "1", "1"},
  {"PINSBASE", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PLIMCHECK", "1", "1"},
  {"PLIMMAX", "200.5,100.5", "(200.5 100.5)"},
  {"PLIMMIN", "1.5,2.5", "(1.5 2.5)"},
  {"PLINEGEN", "1", "1"},
  {"PLINEWID", "0.25", "0.25"},
  {"POINTCLOUDCLIPFRAME", "2", "2"},
  {"POINTCLOUDPOINTSIZE", "3", "3"},
  {"PREVIEWTYPE", "1", "1"},
  {"PROJECTNAME", "Word128", "\"Word128\""},
  {"PROXYGRAPHICS", "0", "0"},
  {"PROXYSHOW", "2", "2"},
  {"PSLTSCALE", "0", "0"},
  {"PSOLHEIGHT", "4.25", "4.25"},
  {"PSOLWIDTH", "0.5", "0.5"},
  {"PSVPSCALE", "0.25", "0.25"},
  {"PUCSBASE", "Word135", "\"Word135\""},
  {"PUCSORGBACK", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PUCSORGBOTTOM", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PUCSORGFRONT", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PUCSORGLEFT", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PUCSORGRIGHT", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PUCSORGTOP", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"PUCSORTHOVIEW", "1", "1"},
  {"QTEXTMODE", "1", "1"},
  {"REALWORLDSCALE", "0", "0"},
  {"REGENMODE", "0", "0"},
  {"SECTIONOFFSETINC", "6.25", "6.25"},
  {"SECTIONTHICKNESSINC", "1.25", "1.25"},
  {"SHADEDGE", "2", "2"},
  {"SHADEDIF", "71", "71"},
  {"SHADOWPLANELOCATION", "1.25", "1.25"},
  {"SHOWHIST", "2", "2"},
  {"SKETCHINC", "0.35", "0.35"},
  {"SKPOLY", "1", "1"},
  {"SKYSTATUS", "1", "1"},
  {"SOLIDHIST", "1", "1"},
  {"SORTENTS", "126", "126"},
  {"SPLFRAME", "1", "1"},
  {"SPLINESEGS", "12", "12"},
  {"SPLINETYPE", "5", "5"},
  {"STEPSIZE", "6.25", "6.25"},
  {"STEPSPERSEC", "2.25", "2.25"},
  {"STYLESHEET", "Word162", "\"Word162\""},
  {"SURFTAB1", "7", "7"},
  {"SURFTAB2", "7", "7"},
  {"SURFTYPE", "7", "7"},
  {"SURFU", "7", "7"},
  {"SURFV", "7", "7"},
  {"TEXTQLTY", "51", "51"},
  {"TEXTSIZE", "0.5", "0.5"},
  {"TEXTSTYLE", "Notes", "\"Notes\""},
  {"THICKNESS", "1.25", "1.25"},
  {"TILEMODE", "0", "0"},
  {"TILEMODELIGHTSYNCH", "0", "0"},
  {"TIMEZONE", "-7999", "-7999"},
  {"TRACEWID", "0.3", "0.3"},
  {"TREEDEPTH", "3021", "3021"},
  {"TSTACKALIGN", "2", "2"},
  {"TSTACKSIZE", "71", "71"},
  {"UCSBASE", "Word179", "\"Word179\""},
  {"UCSORGBACK", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"UCSORGBOTTOM", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"UCSORGFRONT", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"UCSORGLEFT", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"UCSORGRIGHT", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"UCSORGTOP", "1.5,2.5,3.5", "(1.5 2.5 3.5)"},
  {"UCSORTHOVIEW", "1", "1"},
  {"UNITMODE", "1", "1"},
  {"UPDATETHUMBNAIL", "7", "7"},
  {"USERI1", "7", "7"},
  {"USERI2", "7", "7"},
  {"USERI3", "7", "7"},
  {"USERI4", "7", "7"},
  {"USERI5", "7", "7"},
  {"USERR1", "1.25", "1.25"},
  {"USERR2", "1.25", "1.25"},
  {"USERR3", "1.25", "1.25"},
  {"USERR4", "1.25", "1.25"},
  {"USERR5", "1.25", "1.25"},
  {"USRTIMER", "0", "0"},
  {"VIEWUPDATEAUTO", "0", "0"},
  {"VISRETAIN", "2", "2"},
  {"VSACURVATUREHIGH", "2.25", "2.25"},
  {"VSACURVATURELOW", "0.25", "0.25"},
  {"VSACURVATURETYPE", "1", "1"},
  {"VSADRAFTANGLEHIGH", "3.25", "3.25"},
  {"VSADRAFTANGLELOW", "-2.75", "-2.75"},
  {"VSAZEBRACOLOR1", "Word207", "\"Word207\""},
  {"VSAZEBRACOLOR2", "Word208", "\"Word208\""},
  {"VSAZEBRADIRECTION", "89", "89"},
  {"VSAZEBRASIZE", "46", "46"},
  {"VSAZEBRATYPE", "0", "0"},
  {"WIPEOUTFRAME", "2", "2"},
  {"WORLDVIEW", "0", "0"},
  {"XCLIPFRAME", "1", "1"},
  {"XEDIT", "0", "0"},
  {"XREFOVERRIDE", "1", "1"},
};
// clang-format on

// The value the drawing keeps for a setting: ANGBASE, typed in degrees, in radians to full
// precision.
QString stored(const Setting& s)
{
  // Compares the characters, as both sides are C strings and == would compare their addresses. All
  // other settings are kept as typed, also the angles that come after AUNITS in the table, since
  // those are typed in radians already.
  if (qstrcmp(s.name, "ANGBASE") != 0)
    return QString::fromLatin1(s.typed);
  // 30 degrees become 0.52359877559829..., written with 17 digits so that the double survives the
  // way through text. The six-digit form 0.523599 is off by about 2e-7 and would fail the Python
  // check, which allows 1e-9.
  return QString::number(QString::fromLatin1(s.typed).toDouble() * 3.14159265358979323846 / 180.0, 'g', 17);
}

// The options both helpers of the fixture pass to run(): a limit of 60000 ms for one start of the
// program, so that a script left waiting for an answer ends as a failed test. The outcome is read
// from the result's timedOut.
RunOptions bounded()
{
  RunOptions options;
  options.timeoutMs = 60000;
  return options;
}

// A script that prints "{NAME=value}" on a line of its own for each name, as prin1 shows the value.
QByteArray printing(const QStringList& names)
{
  QByteArray script;
  // Thirty names to one progn form keep each script line to a moderate length. The 647 names of
  // the first test make 22 forms, 21 full ones and a last one of 17, where mid() stops at the end
  // of the list by itself.
  for (int i = 0; i < names.size(); i += 30) {
    QStringList quoted;
    // The names are passed as LISP strings, which both strcat and getvar take. As bare symbols
    // those that begin with a digit, such as 3DDWFPREC, would be at the mercy of the reader.
    for (const QString& name : names.mid(i, 30))
      quoted << QLatin1Char('"') + name + QLatin1Char('"');
    // The doubled backslash leaves a \n for LISP to print, which puts the brace at the start of a
    // line, where the pattern in printed() looks for it; the plain \n at the end closes the script
    // line and so enters the form. Values are shown by prin1 rather than princ to keep the quotes
    // of texts: {LTSCALE=2.5} but {CLAYER="Walls"}. The last (princ) keeps the form's own result
    // from being echoed.
    script += QStringLiteral("(progn (foreach n '(%1) (princ (strcat \"\\n{\" n \"=\")) (prin1 (getvar n)) "
                             "(princ \"}\")) (princ))\n")
                .arg(quoted.join(QLatin1Char(' ')))
                .toUtf8();
  }
  return script;
}

// Reads back what a printing() script wrote, by name. Other output of the program is passed over
// unless a whole line has the same form. A name that did not answer with such a line is missing
// from the map, which is not the same as one whose value is the text nil.
QMap<QString, QString> printed(const QString& out)
{
  QMap<QString, QString> values;
  // The multiline option lets ^ and $ match at each line instead of only at the ends of the
  // output. The hyphen in the name's class is needed for RE-INIT. The value runs to the last brace
  // of its line, so it may hold braces itself, but not a line break.
  static const QRegularExpression line(QStringLiteral("^\\{([A-Za-z0-9_-]+)=(.*)\\}$"),
                                       QRegularExpression::MultilineOption);
  for (auto it = line.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // A name printed twice keeps its last value, as insert() replaces the earlier one.
    values.insert(m.captured(1), m.captured(2));
  }
  return values;
}

// Numbers and lists of numbers compare as numbers (prin1 prints reals to six digits), texts as
// they stand.
bool sameValue(const QString& a, const QString& b)
{
  // Fills out with the numbers of the text and tells whether it held nothing else. On failure out
  // may be partly filled, which does no harm because the caller then compares the texts. A quoted
  // number such as "3" for CECOLOR is not a number here, so the text "3" and the integer 3 stay
  // different.
  auto numbers = [](QString text, QList<double>& out) {
    text = text.trimmed();
    // The parentheses of a list are dropped, so that "(1.5 2.5)" is split at the space into 1.5
    // and 2.5.
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
      text = text.mid(1, text.size() - 2);
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      bool ok = false;
      out << part.toDouble(&ok);
      if (!ok)
        return false;
    }
    // A text without any part, such as an empty one or "()", is not numeric and is left to the
    // comparison as text.
    return !out.isEmpty();
  };
  QList<double> x, y;
  if (numbers(a, x) && numbers(b, y)) {
    // A point with two coordinates does not equal one with three, even where the first two agree.
    if (x.size() != y.size())
      return false;
    // The margin is 1e-5 for values up to 1 and grows in proportion to b above that, as six
    // printed digits say less about a large number. For -7999 it is about 0.08, wide enough for
    // the rounding and still far too narrow to take one whole number for its neighbour.
    for (int i = 0; i < x.size(); ++i)
      if (std::abs(x[i] - y[i]) > 1e-5 * std::max(1.0, std::abs(y[i])))
        return false;
    return true;
  }
  // Reached when at least one side is not numeric: quoted texts, nil, or a number against a text.
  // Case and quotes count.
  return a == b;
}

// The names of kSettings in the order of the table. The round-trip test uses this one list to
// print the values, to ask ezdxf for the versions and to know how many answers have to come back.
QStringList settableNames()
{
  QStringList names;
  for (const Setting& s : kSettings)
    names << QString::fromLatin1(s.name);
  return names;
}

// The DXF version from which the format's header carries each name, as ezdxf knows it; names
// it does not know are not in the map.
QMap<QString, int> carriedSince(const QStringList& names)
{
  // The names go to Python as arguments and are looked up with the "$" the DXF header puts before
  // them. A version reads "AC1015" there; cutting its first two characters leaves 1015, a number
  // that can be compared with those in the test's versions table.
  const QStringList rows = runEzdxf("import sys\n"
                                    "from ezdxf.sections.headervars import HEADER_VAR_MAP as m\n"
                                    "for n in sys.argv[1:]:\n"
                                    "    d = m.get('$' + n)\n"
                                    "    if d: print(n, d.mindxf[2:])\n",
                                    names);
  QMap<QString, int> since;
  for (const QString& row : rows) {
    const QStringList parts = row.split(QLatin1Char(' '));
    // Only rows of exactly a name and a number count, so any other line of output is skipped
    // rather than taken for a variable.
    if (parts.size() == 2)
      since.insert(parts[0], parts[1].toInt());
  }
  return since;
}

// Starts the program in batch mode on a script, in two ways. values() is for scripts that only
// read: it adds the exit, expects the run to succeed and returns the parsed answers. batch() is
// for scripts that change or save: it adds nothing and judges nothing, so the caller's script has
// to end the program itself and the caller checks the result, which may be a failure it wants to
// see.
class SdkVariablesTest : public ProgramRunTest
{
protected:
  // A batch run of the script on the drawing (none: a new one); what it printed by name.
  QMap<QString, QString> values(const QByteArray& script, const QString& drawing = QString())
  {
    // A new drawing keeps the dimension rails' value from its first read on: its changes go unsaved.
    write(QStringLiteral("read.scr"), script + (drawing.isEmpty() ? "_EXIT\nN\n" : "_EXIT\n"));
    QStringList arguments = {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("read.scr")};
    // The drawing follows the script as the last argument. Without it the program works in a new
    // drawing, and that is why the script above then answers N to the question about saving.
    if (!drawing.isEmpty())
      arguments << drawing;
    const RunResult result = run(arguments, bounded());
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a map. After a failure the caller still gets whatever was printed,
    // which may be incomplete.
    EXPECT_FALSE(result.timedOut);
    // Only the last 2000 characters of the output are shown: a script may print hundreds of
    // values, and what stopped the run is to be found near the end.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.right(2000).toStdString();
    return printed(result.out);
  }

  // Writes the script as set.scr, apart from the read.scr of values(), and hands back the raw
  // result with exit code, output and error text. The script has to bring its own _EXIT, with an N
  // after it where unsaved changes are left in the drawing.
  RunResult batch(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("set.scr"), script);
    QStringList arguments = {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("set.scr")};
    if (!drawing.isEmpty())
      arguments << drawing;
    return run(arguments, bounded());
  }
};

TEST_F(SdkVariablesTest, EveryNameAnswersInANewDrawing)
{
  QStringList names;
  for (const char* name : kEveryName)
    names << QString::fromLatin1(name);
  // Guards the table itself. Two names with a lost comma between them still compile, as adjacent
  // literals are joined into one, but the count then falls to 646. Whoever adds or removes a name
  // changes this number with it.
  ASSERT_EQ(names.size(), 647);
  const QMap<QString, QString> answers = values(printing(names));
  QStringList silent;
  // The default "nil" treats a name that printed no line at all like one that getvar does not
  // know. The names are collected first, so that one failure lists them all instead of stopping at
  // the first.
  for (const QString& name : names)
    if (answers.value(name, QStringLiteral("nil")) == QStringLiteral("nil"))
      silent << name;
  EXPECT_TRUE(silent.isEmpty()) << silent.size() << " names answer nil: " << silent.join(' ').toStdString();
}

TEST_F(SdkVariablesTest, SetValuesGoThroughDxf2018And2000)
{
  // Without ezdxf there is neither a base drawing nor a second reader of the header, so the test
  // is skipped before the program is started at all.
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The entries the settings name, made by ezdxf.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.layers.new('Walls')\n"
                                    "d.linetypes.new('DASHED', dxfattribs={'description': 'Dashed',"
                                    " 'pattern': [0.75, 0.5, -0.25]})\n"
                                    "d.styles.new('Notes', dxfattribs={'font': 'arial.ttf'})\n"
                                    "d.dimstyles.new('Narrow')\n"
                                    "double = d.mline_styles.new('Double')\n"
                                    "double.elements.append(0.5)\n"
                                    "double.elements.append(-0.5)\n"
                                    "d.materials.new('Steel')\n"
                                    "d.mleader_styles.new('Notes')\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('made')\n",
                                    {file(QStringLiteral("base.dxf"))});
  // Fatal, since the settings that name an entry, such as CLAYER with Walls or CELTYPE with
  // DASHED, rely on this drawing to hold it. Any further line in Python's output fails the
  // comparison too.
  ASSERT_EQ(made, QStringList{QStringLiteral("made")});

  const QStringList names = settableNames();
  const QMap<QString, int> since = carriedSince(names);
  // With an empty map every name but CANNOSCALE would count as not carried: the defaults would be
  // expected where set values come back, and the header check would have nothing to compare. It is
  // better to stop here than to report all those differences.
  ASSERT_FALSE(since.isEmpty());

  // What a drawing saved with only MEASUREMENT changed reads as: the defaults of the names a
  // version does not carry.
  QByteArray defaults = "SETVAR\nMEASUREMENT\n0\n";
  // MEASUREMENT gets the same 0 that kSettings gives it, so the files with defaults and the files
  // with settings agree in it. One run saves both versions, and as the saves come last, _EXIT
  // needs no N after it.
  defaults += "_SAVEAS\nDXF\n2018\nm2018.dxf\n_SAVEAS\nDXF\n2000\nm2000.dxf\n_EXIT\n";
  RunResult result = batch(defaults, QString());
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();

  // Every setting, then both saves. TILEMODE goes last: it changes the space the rest is set in.
  QByteArray script;
  // Each setting takes three script lines: the command, the name and the value, as in SETVAR,
  // LTSCALE, 2.5. The order of the table is the order of the run and matters: ANGBASE has to be
  // read as 30 degrees before AUNITS turns to radians.
  for (const Setting& s : kSettings)
    if (qstrcmp(s.name, "TILEMODE") != 0)
      script += QByteArray("SETVAR\n") + s.name + "\n" + s.typed + "\n";
  // The 0 is written out here and has to stay equal to the one in TILEMODE's row of kSettings,
  // against which the value read back is compared.
  script += "SETVAR\nTILEMODE\n0\n";
  script += "_SAVEAS\nDXF\n2018\ns2018.dxf\n_SAVEAS\nDXF\n2000\ns2000.dxf\n_EXIT\n";
  // Runs on the drawing made above and not on a new one, so that the layers, styles and the
  // material named in the table can be made current.
  result = batch(script, file(QStringLiteral("base.dxf")));
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  // The two messages of a refused setting are looked for by themselves, with the whole output
  // shown on failure, as the exit code alone does not tell which row of the table was not
  // accepted.
  EXPECT_FALSE(result.out.contains(QStringLiteral("Invalid value"))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unknown variable"))) << result.out.toStdString();

  // Each version pairs the file saved with every setting and the file saved with the defaults; the
  // names have to be those in the scripts above. The version is the number of the DXF format
  // without its letters, 1032 for 2018 and 1015 for 2000, on the same scale as the values in
  // since.
  const struct
  {
    const char* saved;
    const char* defaults;
    int version;
  } versions[] = {{"s2018.dxf", "m2018.dxf", 1032}, {"s2000.dxf", "m2000.dxf", 1015}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.saved);
    // The saved file is opened by a fresh start of the program, so a value can only come from the
    // file or from the defaults, not from the session that set it. The defaults are read from a
    // file of the same version, since what a name falls back to may depend on it.
    const QMap<QString, QString> back = values(printing(names), file(QString::fromLatin1(v.saved)));
    const QMap<QString, QString> fresh = values(printing(names), file(QString::fromLatin1(v.defaults)));
    // Needed before the loop: a name missing from both maps would read as an empty text on each
    // side, and the two would count as equal. A name that answers nil still has its entry.
    ASSERT_EQ(back.size(), names.size());
    ASSERT_EQ(fresh.size(), names.size());
    for (const Setting& s : kSettings) {
      const QString name = QString::fromLatin1(s.name);
      // The paper limits read from the paper space's outline once the drawing has a paper space.
      if (name == QStringLiteral("PLIMMIN") || name == QStringLiteral("PLIMMAX"))
        continue;
      // The current annotation scale goes with the drawing's variable dictionary, in every version.
      const bool carried =
        (since.contains(name) && since.value(name) <= v.version) || name == QStringLiteral("CANNOSCALE");
      // A name that the header has from 1021 on is expected as set in s2018.dxf, since 1021 <=
      // 1032, but as in m2000.dxf when s2000.dxf is read, since 1021 > 1015. A name ezdxf does not
      // know is expected to read as the default in both.
      const QString expected = carried ? QString::fromLatin1(s.printed) : fresh.value(name);
      // The expected value goes second because sameValue() scales its margin by that one.
      EXPECT_TRUE(sameValue(back.value(name), expected))
        << s.name << (carried ? " (carried)" : " (not carried)") << ": " << back.value(name).toStdString()
        << " instead of " << expected.toStdString();
    }

    // ezdxf's reading of the header: the values set where it knows the variable, and an audit
    // without fixes or errors.
    QStringList arguments = {file(QString::fromLatin1(v.saved))};
    // Adds a name and its value in turn, which the script takes apart again with args[0::2] and
    // args[1::2]. Only names the version's header carries are sent. The paper limits are not left
    // out here: what is in the header itself is compared, not what the program answers for it.
    for (const Setting& s : kSettings)
      if (since.contains(QString::fromLatin1(s.name)) &&
          since.value(QString::fromLatin1(s.name)) <= v.version)
        arguments << QString::fromLatin1(s.name) << stored(s);
    // A header value that is a text may be the handle of an entry; if it leads to an entity with a
    // name, that name is compared with the typed one, otherwise the text itself. A single number
    // needs exactly one typed part. A point is cut to as many coordinates as were typed, so a
    // third one that the header adds to "1.5,2.5" is ignored. A value that agrees prints nothing,
    // and the audit line is always printed last before its messages.
    const QStringList checked =
      runEzdxf("import sys, math, ezdxf\n"
               "d = ezdxf.readfile(sys.argv[1])\n"
               "args = sys.argv[2:]\n"
               "def same(value, typed):\n"
               "    if isinstance(value, str):\n"
               "        e = d.entitydb.get(value)\n"
               "        if e is not None and e.dxf.hasattr('name'):\n"
               "            return e.dxf.name == typed\n"
               "        return value == typed\n"
               "    parts = [float(p) for p in typed.split(',')]\n"
               "    if isinstance(value, (int, float)):\n"
               "        return len(parts) == 1 and math.isclose(value, parts[0], abs_tol=1e-9)\n"
               "    value = list(value)[:len(parts)]\n"
               "    return all(math.isclose(a, b, abs_tol=1e-9) for a, b in zip(value, parts))\n"
               "for name, typed in zip(args[0::2], args[1::2]):\n"
               "    value = d.header.get('$' + name)\n"
               "    if value is None or not same(value, typed):\n"
               "        print('differs', name, repr(value), typed)\n"
               "a = d.audit()\n"
               "print('audit', len(a.fixes), len(a.errors))\n"
               "for e in a.errors + a.fixes: print(e.message)\n",
               arguments);
    // The whole output has to be this one line. A value that differs puts a line before it, and a
    // fix or an error changes its counts and adds the message after it, so the failure text names
    // the cause.
    EXPECT_EQ(checked, QStringList{QStringLiteral("audit 0 0")}) << checked.join('\n').toStdString();
  }
}
// A name's setting is one step that U takes back; a value out of the name's range or of the
// wrong kind is refused with the name, by setvar as by SETVAR, and changes nothing.
TEST_F(SdkVariablesTest, SettingsAreUndoneAndBadValuesRefused)
{
  // The single U follows two settings, so it has to take back USERI2 alone and leave FILLETRAD at
  // 3.5. For the two bad setvar calls *error* is replaced by a function that prints the message,
  // and then set to nil again. The values are printed before the last SETVAR, because its refusal
  // ends the run; the exit lines after it are reached only if the 1 were accepted.
  const QByteArray script = "SETVAR\nFILLETRAD\n3.5\nSETVAR\nUSERI2\n5\nU\n"
                            "(defun *error* (msg) (princ (strcat \"\\n{error=\" msg \"}\")) (princ))\n"
                            "(setvar \"MIRRTEXT\" 5)\n"
                            "(setvar \"PROJECTNAME\" 3)\n"
                            "(setq *error* nil)\n" +
                            printing({QStringLiteral("FILLETRAD"), QStringLiteral("USERI2"),
                                      QStringLiteral("MIRRTEXT"), QStringLiteral("PROJECTNAME")}) +
                            "SETVAR\nSURFTAB1\n1\n_EXIT\nN\n";
  // batch() and not values(), which would count the expected exit code 1 as a failure.
  const RunResult result = batch(script, QString());
  ASSERT_FALSE(result.timedOut);
  // The refusal of SETVAR ends the batch run, with the message.
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  // The refusal by the SETVAR command is looked for in the error output, while those by setvar
  // come through *error* into the normal output and are counted there below.
  EXPECT_TRUE(result.err.contains(QStringLiteral("Invalid value for SURFTAB1: 1")))
    << result.err.toStdString();
  // From here on the local map hides the fixture's method of the same name.
  const QMap<QString, QString> values = printed(result.out);
  // Still the value of the first setting. Were the two settings one step, U would have taken this
  // one back as well.
  EXPECT_TRUE(sameValue(values.value(QStringLiteral("FILLETRAD")), QStringLiteral("3.5")));
  // The 5 is gone and the value from before the second setting is back.
  EXPECT_EQ(values.value(QStringLiteral("USERI2")), QStringLiteral("0"));
  // The refused 5 left no trace: the value is the one the new drawing started with. The same holds
  // for PROJECTNAME below, which was offered a number in place of a text.
  EXPECT_EQ(values.value(QStringLiteral("MIRRTEXT")), QStringLiteral("0"));
  EXPECT_EQ(values.value(QStringLiteral("PROJECTNAME")), QStringLiteral("\"\""));
  static const QRegularExpression refused(
    QStringLiteral("^\\{error=variable setting rejected: \"(MIRRTEXT|PROJECTNAME)\""),
    QRegularExpression::MultilineOption);
  // One message for each of the two bad calls. They are counted in the raw output because
  // printed() would file both under the one name "error" and keep only the last.
  EXPECT_EQ(result.out.count(refused), 2) << result.out.toStdString();
}
} // namespace
