#include <set>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DbSysVarDict.h"
#include "EdCommandStack.h"
#include "OdError.h"
#include "cvydrawingvariableaccess.h"
#include "cvyresbufvariant.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
class DrawingCommand : public OdEdCommand
{
public:
  DrawingCommand(const wchar_t* name, OdInt32 flags) : m_name(name), m_flags(flags) {}
  const OdString groupName() const override { return OdString(L"DBVARS_DRAWING_TEST"); }
  const OdString globalName() const override { return m_name; }
  OdInt32 flags() const override { return m_flags; }
  void execute(OdEdCommandContext*) override {}

private:
  OdString m_name;
  OdInt32 m_flags;
};

// Puts a taken-over variable's saved SDK accessors aside for the length of a test, as if the SDK
// had not defined the name.
template <int ID, class T>
class WithoutSdkAccessors
{
public:
  WithoutSdkAccessors(OdSysVarGetFn getter = nullptr)
    : m_get(CVyQuasiVariable<ID, T>::s_oldGetFn), m_set(CVyQuasiVariable<ID, T>::s_oldSetFn)
  {
    CVyQuasiVariable<ID, T>::s_oldGetFn = getter;
    CVyQuasiVariable<ID, T>::s_oldSetFn = nullptr;
  }
  ~WithoutSdkAccessors()
  {
    CVyQuasiVariable<ID, T>::s_oldGetFn = m_get;
    CVyQuasiVariable<ID, T>::s_oldSetFn = m_set;
  }

private:
  OdSysVarGetFn m_get;
  OdSysVarSetFn m_set;
};

OdResBufPtr failingGetter(const OdDbDatabase*) { throw OdError(eNotApplicable); }

class DrawingVariablesTest : public DrawingTest
{
protected:
  void TearDown() override
  {
    odedRegCmds()->removeGroup(OdString(L"DBVARS_DRAWING_TEST"));
    DrawingTest::TearDown();
  }

  // A token of a command registered for the test.
  CVyCommandToken token(const wchar_t* typed, const wchar_t* globalName, OdInt32 flags = 0)
  {
    OdEdCommandPtr command(new OdRxObjectImpl<DrawingCommand>(globalName, flags), kOdRxObjAttach);
    odedRegCmds()->addCommand(OdString(L"DBVARS_DRAWING_TEST"), command.get());
    return CVyCommandToken(CVyString(typed), nullptr);
  }
};
} // namespace

// Start-up registers 556 variables: MENUNAME, the application variables, the drawing variables
// and the host registry variables. Of the SDK's own entries only the names the program does not
// take over remain.
TEST_F(DrawingVariablesTest, RegistrationHolds556Variables)
{
  std::set<OdString> names{OdString(L"MENUNAME")};
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) names.insert(OdString(L"" #NAME));
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) names.insert(OdString(L"" #NAME));
#include "cvyappvariables.def"
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) names.insert(OdString(L"" #NAME));
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) names.insert(OdString(L"" #NAME));
#include "documents/cvydrawingvariables.def"
  // RE_INIT is known by the key "RE-INIT".
  ASSERT_EQ(names.erase(OdString(L"RE_INIT")), 1u);
  names.insert(OdString(L"RE-INIT"));
  EXPECT_EQ(names.size(), 556u);

  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  std::vector<OdString> others;
  for (OdRxDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    if (!names.count(it->getKey()))
      others.push_back(it->getKey());
  }
  for (const OdString& name : names)
    EXPECT_TRUE(dict->has(name)) << CVyString(name).ansi_str();
  // The SDK's own: MEASUREMENT, TILEMODE and the header values with typed accessors of their own.
  const std::set<OdString> sdkOwn = {
    L"MEASUREMENT", L"TILEMODE",   L"CLAYER",          L"CELTYPE",   L"CELTSCALE",   L"CELWEIGHT",
    L"LTSCALE",     L"TEXTSTYLE",  L"TEXTSIZE",        L"DIMSTYLE",  L"CTABLESTYLE", L"USRTIMER",
    L"TDCREATE",    L"TDUCREATE",  L"TDUPDATE",        L"TDUUPDATE", L"TDINDWG",     L"TDUSRTIMER",
    L"PLIMMIN",     L"PLIMMAX",    L"PLIMCHECK",       L"LIMMIN",    L"LIMMAX",      L"LIMCHECK",
    L"REGENMODE",   L"PSTYLEMODE", L"UPDATETHUMBNAIL", L"LWDISPLAY", L"ORTHOMODE",   L"FILLMODE",
    L"INSBASE",     L"INSUNITS",   L"AUNITS",          L"AUPREC",    L"ANGBASE",     L"ANGDIR",
    L"LUNITS",      L"LUPREC",     L"ELEVATION",       L"EXTMIN",    L"EXTMAX",      L"PEXTMIN",
    L"PEXTMAX",     L"SPLINESEGS", L"UCSORG",          L"UCSXDIR",   L"UCSYDIR",     L"UCSNAME",
    L"PUCSORG",     L"PUCSXDIR",   L"PUCSYDIR",        L"PUCSNAME",  L"USERS1",      L"USERS2",
    L"USERS3",      L"USERS4",     L"USERS5",          L"BINDTYPE",  L"HPORIGIN",    L"CANNOSCALE",
    L"DWGCODEPAGE", L"PDMODE",     L"PDSIZE",          L"DIMSCALE",  L"DIMASZ",      L"DIMTXT",
    L"DIMEXO",      L"DIMEXE",     L"DIMGAP",          L"DIMDEC",    L"DIMADEC",     L"DIMTAD",
    L"DIMTIH",      L"DIMTOH",     L"DIMZIN",          L"DIMATFIT",  L"DIMTMOVE",    L"DIMLUNIT",
    L"DIMAUNIT",    L"DIMDSEP",    L"CECOLOR",         L"CMLSTYLE",  L"ANNOALLVISIBLE"};
  // ... and the rest of the names the SDK registers itself, reached by name only (LWDEFAULT and
  // PROXYSHOW among them are the host services' here).
  std::set<OdString> expected = sdkOwn;
  const QStringList byName =
    QString("3DDWFPREC ANNOTATIVEDWG ATTMODE CAMERADISPLAY CAMERAHEIGHT CENTERCROSSGAP CENTERCROSSSIZE "
            "CENTEREXE CENTERLAYER CENTERLTSCALE CENTERLTYPE CENTERLTYPEFILE CENTERMARKEXE CEPSNID "
            "CEPSNTYPE CETRANSPARENCY CHAMFERA CHAMFERB CHAMFERC CHAMFERD CMATERIAL CMLEADERSTYLE CMLJUST "
            "CMLSCALE CSHADOW CVIEWDETAILSTYLE CVIEWSECTIONSTYLE DBCSTATE DGNFRAME DIMASO DIMASSOC DIMLAYER "
            "DIMSHO DISPSILH DRAGVS DRAWORDERCTL DWFFRAME DXEVAL DYNCONSTRAINTDISPLAY ENDCAPS "
            "EXPORTMODELSPACE EXPORTPAGESETUP EXPORTPAPERSPACE EXTNAMES FACETRES FIELDEVAL FILLETRAD "
            "FINGERPRINTGUID FRAME GEOLATLONGFORMAT GEOMARKERVISIBILITY GEOMARKPOSITIONSIZE HALOGAP "
            "HIDETEXT HPBACKGROUNDCOLOR HPCOLOR HPINHERIT HPLAYER HPTRANSPARENCY HYPERLINKBASE INDEXCTL "
            "INTERFERECOLOR INTERFEREOBJVS INTERFEREVPVS INTERSECTIONCOLOR INTERSECTIONDISPLAY ISOLINES "
            "JOINSTYLE LATITUDE LAYEREVAL LAYERNOTIFY LENSLENGTH LIGHTGLYPHDISPLAY LIGHTINGUNITS "
            "LIGHTSINBLOCKS LOFTANG1 LOFTANG2 LOFTMAG1 LOFTMAG2 LOFTNORMALS LOFTPARAM LONGITUDE "
            "MAXACTVP MESHTYPE MIRRHATCH MIRRTEXT MLEADERSCALE MSLTSCALE MSOLESCALE NORTHDIRECTION "
            "OBSCUREDCOLOR OBSCUREDLTYPE OLESTARTUP PDFFRAME PELEVATION PELLIPSE PINSBASE PLINEGEN PLINEWID "
            "POINTCLOUDCLIPFRAME POINTCLOUDPOINTSIZE PREVIEWTYPE PROJECTNAME PROXYGRAPHICS "
            "PSLTSCALE PSOLHEIGHT PSOLWIDTH PSVPSCALE PUCSBASE PUCSORGBACK PUCSORGBOTTOM PUCSORGFRONT "
            "PUCSORGLEFT PUCSORGRIGHT PUCSORGTOP PUCSORTHOVIEW QTEXTMODE REALWORLDSCALE REQUIREDVERSIONS "
            "SECTIONOFFSETINC SECTIONTHICKNESSINC SHADEDGE SHADEDIF SHADOWPLANELOCATION SHOWHIST SKETCHINC "
            "SKPOLY SKYSTATUS SOLIDHIST SORTENTS SPLFRAME SPLINETYPE STEPSIZE STEPSPERSEC STYLESHEET "
            "SURFTAB1 SURFTAB2 SURFTYPE SURFU SURFV TEXTQLTY THICKNESS TILEMODELIGHTSYNCH TIMEZONE TRACEWID "
            "TREEDEPTH TSTACKALIGN TSTACKSIZE UCSBASE UCSORGBACK UCSORGBOTTOM UCSORGFRONT UCSORGLEFT "
            "UCSORGRIGHT UCSORGTOP UCSORTHOVIEW UNITMODE USERI1 USERI2 USERI3 USERI4 USERI5 USERR1 USERR2 "
            "USERR3 USERR4 USERR5 VERSIONGUID VIEWUPDATEAUTO VISRETAIN VSACURVATUREHIGH VSACURVATURELOW "
            "VSACURVATURETYPE VSADRAFTANGLEHIGH VSADRAFTANGLELOW VSAZEBRACOLOR1 VSAZEBRACOLOR2 "
            "VSAZEBRADIRECTION VSAZEBRASIZE VSAZEBRATYPE WIPEOUTFRAME WORLDVIEW XCLIPFRAME XEDIT "
            "XREFOVERRIDE ")
      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  EXPECT_EQ(byName.size(), 185);
  for (const QString& name : byName)
    expected.insert(OdString(name.toStdWString().c_str()));
  EXPECT_EQ(std::set<OdString>(others.begin(), others.end()), expected);
}

// Each drawing variable's entry is its own family instance's; the taken-over ones kept the SDK's
// accessors; read-only ones have no setter; only CTAB maps its value.
TEST_F(DrawingVariablesTest, EveryDrawingVariableHasItsEntry)
{
  // One function per row (the lambda), so no function holds every row: under the sanitizers that
  // one took many minutes to compile. A fatal failure still ends the test.
#define CVY_CHECK_DRAWING_ENTRY(NAME, ID, TYPE, FLAGS)                               \
  [&] {                                                                              \
    using Var = CVyVariable<ID, TYPE>;                                               \
    OdSysVarInfoPtr info = entry(L"" #NAME);                                         \
    ASSERT_FALSE(info.isNull()) << #NAME;                                            \
    EXPECT_EQ(info->m_getFn, &Var::Get) << #NAME;                                    \
    EXPECT_EQ(info->m_setFn, ((FLAGS)&kVarReadOnly) ? nullptr : &Var::Set) << #NAME; \
    EXPECT_EQ(Var::s_getFn, &CVyDatabaseImpl::get##NAME) << #NAME;                   \
    EXPECT_EQ(Var::s_setFn, &CVyDatabaseImpl::set##NAME) << #NAME;                   \
    if (OdString(L"" #NAME) != OdString(L"CTAB")) {                                  \
      EXPECT_EQ(info->m_mapTypeFn, nullptr) << #NAME;                                \
    }                                                                                \
  }();                                                                               \
  if (HasFatalFailure())                                                             \
    return;
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) \
  CVY_CHECK_DRAWING_ENTRY(NAME, ID, TYPE, FLAGS)
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS)                                                \
  CVY_CHECK_DRAWING_ENTRY(NAME, ID, TYPE, FLAGS)                                                 \
  [&] {                                                                                          \
    EXPECT_NE((CVyQuasiVariable<ID, TYPE>::s_oldGetFn), nullptr) << #NAME;                       \
    EXPECT_NE((CVyQuasiVariable<ID, TYPE>::s_oldGetFn), (&CVyVariable<ID, TYPE>::Get)) << #NAME; \
  }();
#include "documents/cvydrawingvariables.def"
#undef CVY_CHECK_DRAWING_ENTRY
  EXPECT_NE(entry(L"CTAB")->m_mapTypeFn, nullptr);

  // Registering again takes nothing of the program's for the SDK's.
  const OdSysVarGetFn sdkBackz = CVyQuasiVariable<4502, double>::s_oldGetFn;
  OdSysVarInfoPtr holder;
  CVyDrawingVariableImpl::Register(odDbSysVarDictionary(), holder);
  EXPECT_EQ((CVyQuasiVariable<4502, double>::s_oldGetFn), sdkBackz);
  EXPECT_EQ(entry(L"BACKZ")->m_getFn, (&CVyVariable<4502, double>::Get));
  // As at the end of start-up's registration.
  entry(L"CTAB")->m_mapTypeFn = &CVyVariableImpl::MapTypeFn_LayoutId;
}

TEST_F(DrawingVariablesTest, TwoDrawingsHoldTheirOwnValues)
{
  CVyDatabaseImplPtr first = newDrawing();
  CVyDatabaseImplPtr second = newDrawing();
  first->setSysVar(L"CIRCLERAD", rbOf(CVyResBufVariant(2.5)));
  second->setSysVar(L"CIRCLERAD", rbOf(CVyResBufVariant(7.0)));
  first->setSysVar(L"HPNAME", rbOf(CVyResBufVariant(OdString(L"SOLID"))));
  second->setSysVar(L"LASTPOINT", rbOf(CVyResBufVariant(OdGePoint3d(1.0, 2.0, 3.0))));

  EXPECT_EQ(first->getSysVar(L"CIRCLERAD")->getDouble(), 2.5);
  EXPECT_EQ(second->getSysVar(L"CIRCLERAD")->getDouble(), 7.0);
  EXPECT_EQ(first->getCIRCLERAD(), 2.5);
  EXPECT_EQ(first->getSysVar(L"HPNAME")->getString(), OdString(L"SOLID"));
  EXPECT_EQ(second->getSysVar(L"HPNAME")->getString(), OdString(L"ANSI31"));
  EXPECT_EQ(first->getSysVar(L"LASTPOINT")->getPoint3d(), OdGePoint3d::kOrigin);
  EXPECT_EQ(second->getSysVar(L"LASTPOINT")->getPoint3d(), OdGePoint3d(1.0, 2.0, 3.0));
}

// A value the drawing refuses, set by name, is an error naming the variable, and nothing changes.
TEST_F(DrawingVariablesTest, RefusedValueByNameIsAnError)
{
  CVyDatabaseImplPtr db = newDrawing();
  db->setCIRCLERAD(1.0);
  OdResBufPtr negative = rbOf(CVyResBufVariant(-1.0));
  const long refs = negative->numRefs();
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"CIRCLERAD", negative); }), "CIRCLERAD");
  EXPECT_EQ(negative->numRefs(), refs);
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"CMDECHO", rbOf(CVyResBufVariant(short(2)))); }), "CMDECHO");
  // The variables kept in the drawing's dictionaries take any value.
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"NUDGEFACTOR", rbOf(CVyResBufVariant(short(11)))); }), "");
  EXPECT_EQ(db->getCMDECHO(), 1);

  // A value that does not convert changes nothing either.
  EXPECT_THROW(db->setSysVar(L"CIRCLERAD", rbOf(CVyResBufVariant(OdString(L"wide")))), OdError);
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);

  // Read-only variables cannot be set by name; the program itself still may.
  EXPECT_THROW(db->setSysVar(L"DBMOD", rbOf(CVyResBufVariant(short(1)))), OdError);
  EXPECT_THROW(db->setSysVar(L"DWGNAME", rbOf(CVyResBufVariant(OdString(L"x.dwg")))), OdError);
  EXPECT_TRUE(db->setDBMOD(4));
  EXPECT_EQ(db->getSysVar(L"DBMOD")->getInt16(), 4);
}

// Every drawing variable reads by name as its getter answers.
TEST_F(DrawingVariablesTest, EveryDrawingVariableReadsByName)
{
  CVyDatabaseImplPtr db = newDrawing();
  // DATE and CDATE move on between two reads.
  // One function per row, as above.
#define CVY_CHECK_READ(NAME)                                                                    \
  [&] {                                                                                         \
    OdResBufPtr value;                                                                          \
    ASSERT_NO_THROW(value = db->getSysVar(L"" #NAME)) << #NAME;                                 \
    ASSERT_FALSE(value.isNull()) << #NAME;                                                      \
    const OdString name(L"" #NAME);                                                             \
    if (name != OdString(L"DATE") && name != OdString(L"CDATE") && name != OdString(L"CTAB")) { \
      EXPECT_TRUE(*value == *CVyVariableImpl::ToVariant(db->get##NAME()).GetResBuf()) << #NAME; \
    }                                                                                           \
  }();                                                                                          \
  if (HasFatalFailure())                                                                        \
    return;
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS) CVY_CHECK_READ(NAME)
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS) CVY_CHECK_READ(NAME)
#include "documents/cvydrawingvariables.def"
#undef CVY_CHECK_READ

  // The taken-over variables answer what the SDK keeps.
  EXPECT_EQ(db->getSysVar(L"VIEWSIZE")->getDouble(), db->OdDbDatabase::getVIEWSIZE());
  EXPECT_EQ(db->getSysVar(L"BACKZ")->getDouble(), db->OdDbDatabase::getBACKZ());
  EXPECT_EQ(db->getSysVar(L"CTAB")->getString(), OdString(L"Model"));
  EXPECT_EQ(db->getDATE().year(), OdDbDate(OdTimeStamp::kInitLocalTime).year());
}

TEST_F(DrawingVariablesTest, WritesByNameOfTakenOverVariablesReachTheSdk)
{
  CVyDatabaseImplPtr db = newDrawing();
  db->setSysVar(L"SNAPANG", rbOf(CVyResBufVariant(0.25)));
  EXPECT_EQ(db->OdDbDatabase::getSNAPANG(), 0.25);
  db->setSysVar(L"GRIDMODE", rbOf(CVyResBufVariant(true)));
  EXPECT_TRUE(db->OdDbDatabase::getGRIDMODE());

  OdResBufPtr layout = OdResBuf::newRb(OdResBuf::kRtString);
  layout->setString(L"Layout1");
  db->setSysVar(L"CTAB", layout);
  EXPECT_FALSE(db->OdDbDatabase::getTILEMODE());
  EXPECT_EQ(db->getSysVar(L"CTAB")->getString(), OdString(L"Layout1"));
}

// Defaults by measurement system, straight into the members: the four lengths differ.
TEST_F(DrawingVariablesTest, DefaultsFollowTheMeasurementSystem)
{
  struct Row
  {
    const wchar_t* name;
    CVyResBufVariant metric;
    CVyResBufVariant imperial;
  };
  const CVyResBufVariant origin(OdGePoint3d::kOrigin);
  const CVyResBufVariant none{OdString()};
  const Row rows[] = {
    {L"CIRCLERAD", 0.0, 0.0},
    {L"CMDECHO", short(1), short(1)},
    {L"HPANG", 0.0, 0.0},
    {L"HPBOUND", short(1), short(1)},
    {L"HPDOUBLE", short(0), short(0)},
    {L"HPDRAWORDER", short(3), short(3)},
    {L"HPNAME", OdString(L"ANSI31"), OdString(L"ANSI31")},
    {L"HPSCALE", 1.0, 1.0},
    {L"HPSPACE", 1.0, 1.0},
    {L"INSNAME", none, none},
    {L"LSPALOAD", none, none},
    {L"LASTPOINT", origin, origin},
    {L"OFFSETDIST", 1.0, 1.0},
    {L"DONUTID", 0.5, 0.5},
    {L"DONUTOD", 1.0, 1.0},
    {L"FILLETRAD3D", 1.0, 1.0},
    {L"DIMRAILFIRSTOFFSET", 10.0, 0.4},
    {L"DIMRAILOFFSET", 6.0, 0.25},
    {L"DIMRAILANGLE", 0.2617993877991494, 0.2617993877991494},
    {L"DIMRAILSENABLED", short(1), short(1)},
    {L"CLEXTENSION", 2.5, 0.25},
    {L"NUDGEOFFSET", 2.5, 0.1},
    {L"NUDGECONSTMULTIPLIER", 1.0, 1.0},
    {L"NUDGEFACTOR", short(1), short(1)},
    {L"COMPARECOLORCLOUD", OdString(L"40"), OdString(L"40")},
    {L"COMPAREFRONT", short(1), short(1)},
    {L"COMPAREHATCH", short(0), short(0)},
    {L"COMPARERCMARGIN", short(5), short(5)},
    {L"COMPARERCSHAPE", short(0), short(0)},
    {L"COMPARESHOW1", short(1), short(1)},
    {L"COMPARESHOW2", short(1), short(1)},
    {L"COMPARESHOWCOMMON", short(1), short(1)},
    {L"COMPARETEXT", short(1), short(1)},
    {L"COMPARETOLERANCE", short(6), short(6)},
    {L"UNDOCTL", short(53), short(53)},
    {L"AREA", 0.0, 0.0},
    {L"CMDACTIVE", short(0), short(0)},
    {L"CMDNAMES", none, none},
    {L"DIASTAT", short(0), short(0)},
    {L"DISTANCE", 0.0, 0.0},
    {L"ERRNO", short(0), short(0)},
    {L"HANDLES", short(1), short(1)},
    {L"LASTANGLE", 0.0, 0.0},
    {L"OPENFORMATVERSION", short(0), short(0)},
    {L"PERIMETER", 0.0, 0.0},
    {L"PREVCMD", none, none},
    {L"VSMAX", origin, origin},
    {L"VSMIN", origin, origin},
    {L"WRITESTAT", short(1), short(1)},
    {L"DBMOD", short(0), short(0)},
  };
  for (OdDb::MeasurementValue system : {OdDb::kMetric, OdDb::kEnglish}) {
    CVyDatabaseImplPtr db = newDrawing(system);
    for (const Row& row : rows) {
      const CVyResBufVariant& expected = system == OdDb::kMetric ? row.metric : row.imperial;
      EXPECT_TRUE(*db->getSysVar(row.name) == *expected.GetResBuf())
        << CVyString(row.name).ansi_str() << (system == OdDb::kMetric ? " metric" : " imperial");
    }
  }

  // Defaults overwrite what a drawing held, without recording anything for undo.
  CVyDatabaseImplPtr db = newDrawing(OdDb::kMetric);
  ASSERT_TRUE(db->setCIRCLERAD(5.0));
  ASSERT_TRUE(db->setHPNAME(OdString(L"SOLID")));
  db->startUndoRecord();
  CVyDrawingVariableImpl::SetVariablesDefault(db.get());
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_EQ(db->getHPNAME(), OdString(L"ANSI31"));
  EXPECT_FALSE(db->hasUndo());

  // Any other measurement leaves the values alone.
  ASSERT_TRUE(db->setCIRCLERAD(5.0));
  db->OdDbDatabase::setMEASUREMENT(static_cast<OdDb::MeasurementValue>(2));
  CVyDrawingVariableImpl::SetVariablesDefault(db.get());
  EXPECT_EQ(db->getCIRCLERAD(), 5.0);
  db->OdDbDatabase::setMEASUREMENT(OdDb::kEnglish);
  CVyDrawingVariableImpl::SetVariablesDefault(db.get());
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_EQ(db->getNUDGEOFFSET(), 0.1);
}

TEST_F(DrawingVariablesTest, CommandStateOfTheDocument)
{
  CVyDatabaseImplPtr db = newDrawing();
  QDialog dialog;
  dialog.setModal(true);

  // No document: nothing runs in the drawing, dialog or not.
  dialog.show();
  EXPECT_EQ(db->getCMDACTIVE(), 0);
  dialog.hide();

  FakeDocument& document = openDocument(db.get());
  FakeCommandContext& context = document.context;
  EXPECT_EQ(db->getCMDACTIVE(), 0);
  dialog.show();
  ASSERT_NE(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(db->getCMDACTIVE(), 8);
  EXPECT_EQ(db->getSysVar(L"CMDACTIVE")->getInt16(), 8);
  dialog.hide();

  context.quiescent = false;
  const CVyCommandToken line = token(L"_LINE", L"_LINE");
  context.tokens.push_back(line);
  EXPECT_EQ(db->getCMDACTIVE(), 1);
  context.tokens.push_back(token(L"'_ZOOM", L"_ZOOM", 1));
  context.transparent = true;
  EXPECT_EQ(db->getCMDACTIVE(), 3);
  context.script = true;
  EXPECT_EQ(db->getCMDACTIVE(), 7);
  EXPECT_EQ(db->getCMDNAMES(), OdString(L"LINE'ZOOM"));

  // A command defined in LISP is no command of its own.
  context.tokens.assign(1, token(L"_C:DRAW", L"_C:DRAW", 0x800));
  context.transparent = context.script = false;
  EXPECT_EQ(db->getCMDACTIVE(), 0);
  EXPECT_EQ(db->getCMDNAMES(), OdString());

  // A quiescent context reports no command whatever its stack holds.
  context.tokens.assign(1, line);
  context.quiescent = true;
  EXPECT_EQ(db->getCMDACTIVE(), 0);
}

TEST_F(DrawingVariablesTest, FileStateOfTheDrawing)
{
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("plan.dxf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  CVyDatabaseImplPtr db = newDrawing();
  CVyFileDataPtr data = CVyFileData::Create(CVyString(path));
  data->SetFileType(CVyFileData::kDXF);
  data->SetDwgVersion(OdDb::kDHL_1027);
  db->SetFileData(*data);

  EXPECT_EQ(db->getDWGNAME(), OdString(L"plan.dxf"));
  EXPECT_TRUE(db->getDWGTITLED());
  const QString folder = QFileInfo(dir.path()).canonicalFilePath() + QDir::separator();
  EXPECT_EQ(CVyString(db->getDWGPREFIX()).toQString(), folder);
  EXPECT_EQ(CVyString(db->getSysVar(L"DWGPREFIX")->getString()).toQString(), folder);

  // A drawing without a name of its own has no folder.
  db->SetTitled(false);
  EXPECT_FALSE(db->getDWGTITLED());
  EXPECT_EQ(db->getDWGPREFIX(), OdString());

  // The file's version is known once the drawing is a document's.
  EXPECT_EQ(db->getOPENFORMATVERSION(), 0);
  openDocument(db.get());
  EXPECT_EQ(db->getOPENFORMATVERSION(), short(OdDb::kDHL_1027));
  data->SetFileType(CVyFileData::kZAZ);
  data->SetZazVersion(7);
  db->SetFileData(*data);
  EXPECT_EQ(db->getOPENFORMATVERSION(), 7);
}

TEST_F(DrawingVariablesTest, LogFileNameHasOneSeparatorBeforeTheFile)
{
  QTemporaryDir dir;
  CVyDatabaseImplPtr db = newDrawing();
  const QString expected = dir.path() + QDir::separator() + QStringLiteral("history.txt");
  for (const QString& folder : {dir.path(), dir.path() + QDir::separator()}) {
    host->setLOGFILEPATH(CVyString(folder).toOdString());
    EXPECT_EQ(CVyString(db->getLOGFILENAME()).toQString(), expected);
  }
}

TEST_F(DrawingVariablesTest, GridAndSnapModesAsTheSdkKeepsThem)
{
  CVyDatabaseImplPtr db = newDrawing();
  EXPECT_FALSE(db->getGRIDMODE());
  db->OdDbDatabase::setGRIDMODE(true);
  db->OdDbDatabase::setSNAPMODE(true);
  EXPECT_TRUE(db->getGRIDMODE());
  EXPECT_TRUE(db->getSNAPMODE());
  EXPECT_EQ(db->getSysVar(L"GRIDMODE")->getInt16(), 1);

  {
    // An SDK that fails to answer reads as off.
    WithoutSdkAccessors<4513, bool> failing(&failingGetter);
    EXPECT_FALSE(db->getGRIDMODE());
  }
  {
    // Without an SDK entry of the name the drawing holds the modes itself.
    WithoutSdkAccessors<4513, bool> grid;
    WithoutSdkAccessors<4523, bool> snap;
    EXPECT_FALSE(db->getGRIDMODE());
    EXPECT_TRUE(db->setGRIDMODE(true));
    EXPECT_TRUE(db->getGRIDMODE());
    EXPECT_FALSE(db->getSNAPMODE());
    EXPECT_EQ(db->getSysVar(L"SNAPMODE")->getInt16(), 0);
  }
  EXPECT_TRUE(db->getSNAPMODE());
}

TEST_F(DrawingVariablesTest, VariablesTheDrawingHoldsWithoutSdkEntry)
{
  CVyDatabaseImplPtr db = newDrawing();
  WithoutSdkAccessors<4589, short> cube;
  // The drawing's own check applies, and the value reads back from the drawing.
  EXPECT_FALSE(db->setNAVVCUBEDISPLAY(4));
  EXPECT_TRUE(db->setNAVVCUBEDISPLAY(2));
  EXPECT_EQ(db->getNAVVCUBEDISPLAY(), 2);
  EXPECT_EQ(db->getSysVar(L"NAVVCUBEDISPLAY")->getInt16(), 2);
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"NAVVCUBEDISPLAY", rbOf(CVyResBufVariant(short(5)))); }),
            "NAVVCUBEDISPLAY");
}

TEST_F(DrawingVariablesTest, UndoControlShowsTheDrawingsUndoState)
{
  CVyDatabaseImplPtr db = newDrawing();
  EXPECT_EQ(db->getUNDOCTL(), 53);
  db->blockUndoRecording(true);
  EXPECT_EQ(db->getUNDOCTL(), 53 | 8);
  db->blockUndoRecording(false);
  db->disableUndoRecording(true);
  EXPECT_EQ(db->getUNDOCTL(), 53 & ~1);
  db->disableUndoRecording(false);

  // Clearing bit 1 switches undo off, setting it switches it on again.
  EXPECT_TRUE(db->setUNDOCTL(52));
  EXPECT_TRUE(db->isUndoRecordingDisabled());
  EXPECT_TRUE(db->setUNDOCTL(53));
  EXPECT_FALSE(db->isUndoRecordingDisabled());

  // DBMOD and ERRNO take any value.
  EXPECT_TRUE(db->setERRNO(-7));
  EXPECT_EQ(db->getERRNO(), -7);
}
