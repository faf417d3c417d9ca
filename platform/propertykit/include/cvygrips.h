#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "DbGripPoints.h"
#include "cvystring.h"
#include "propertykit_export.h"

class CVyGripMenuEx;

// A grip of the application's own making: its callbacks are virtuals, and only those named in
// its mask are handed to the grip machinery.
class PROPERTYKIT_EXPORT CVyCustomGrip : public OdDbGripData
{
public:
  enum Callback
  {
    kClick = 0x01,
    kHover = 0x02,
    kDraw = 0x04,
    kStatus = 0x08,
    kToolTip = 0x10,
    kHoverDimension = 0x20, // dimensions while the grip hovers
    kDragDimension = 0x40,  // dimensions while it drags
    kContextMenu = 0x80
  };

  CVyCustomGrip(const OdGePoint3d& point, int callbackMask);
  ~CVyCustomGrip() override;

  int GetCallbackMask() const { return m_mask; }

  virtual OdResult OnClick(const OdDbObjectId& entityId, int contextFlags);
  virtual OdResult OnHover(const OdDbObjectId& entityId, int contextFlags);
  virtual CVyString GetToolTip() const;
  // The default draws a square of the grip's size, filled when hot.
  virtual bool Draw(OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId, OdDbGripOperations::DrawType type,
                    const OdGePoint3d* imageGripPoint, double gripSize);
  virtual void OnStatus(const OdDbObjectId& entityId, OdDbGripOperations::GripStatus status);
  // The dimensions the grip shows while it hovers (hover true) or drags; the caller deletes them.
  virtual void GetDimensions(const OdDbObjectId& entityId, double viewUnitSize, OdDbDimDataPtrArray& dimensions,
                             bool hover);
  // Whether a click goes on to drag the grip after its click callback ran (a grip that aligns
  // its entity to what it is dropped on), rather than being all the grip does.
  virtual bool DragsAfterClick() const { return false; }
  // The custom grip a grip data is, null for any other grip data.
  static CVyCustomGrip* Of(OdDbGripData* grip);
  // An aligned dimension from one point to another whose line passes through the third, made
  // with the drawing's dimension defaults; the caller deletes it.
  static OdDbDimData* CreateDimensionData(OdDbDatabase* database, const OdGePoint3d& from, const OdGePoint3d& to,
                                          const OdGePoint3d& linePoint, unsigned flags);
  // The grip's right-click menu (offered with kContextMenu); null when it has none now.
  virtual std::unique_ptr<CVyGripMenuEx> GetContextMenu(const OdDbObjectId& entityId);
  // The menu of grip data that is a live custom grip offering one; null otherwise.
  static std::unique_ptr<CVyGripMenuEx> ContextMenuOf(OdDbGripData* grip, const OdDbObjectId& entityId);

  // Whether the data is a live custom grip's (grips made by this class carry themselves).
  static bool IsCustomGripData(const void* appData);

  // Shapes of grips, centred on the point, size the half width, in the XY plane of the drawing.
  static void DrawSquare(OdGiWorldDraw* worldDraw, const OdGePoint3d& center, double size, bool filled);
  static void DrawCircle(OdGiWorldDraw* worldDraw, const OdGePoint3d& center, double size);
  // A triangle pointing along the direction.
  static void DrawTriangle(OdGiWorldDraw* worldDraw, const OdGePoint3d& center, double size,
                           const OdGeVector3d& direction, bool filled);

private:
  static OdResult clickThunk(OdDbGripData* grip, const OdDbObjectId& entityId, int contextFlags);
  static OdResult hoverThunk(OdDbGripData* grip, const OdDbObjectId& entityId, int contextFlags);
  static const OdChar* toolTipThunk(OdDbGripData* grip);
  static bool drawThunk(OdDbGripData* grip, OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId,
                        OdDbGripOperations::DrawType type, const OdGePoint3d* imageGripPoint, double gripSize);
  static void statusThunk(OdDbGripData* grip, const OdDbObjectId& entityId, OdDbGripOperations::GripStatus status);
  static void hoverDimensionThunk(OdDbGripData* grip, const OdDbObjectId& entityId, double dimScale,
                                  OdDbDimDataPtrArray& dimensions);
  static void dragDimensionThunk(OdDbGripData* grip, const OdDbObjectId& entityId, double dimScale,
                                 OdDbDimDataPtrArray& dimensions);

  int m_mask;
  mutable OdString m_toolTip; // what the tooltip callback's answer points into
};

// The base of the application's grip extensions: it keeps the extension it replaced on a class
// and answers through it unless a subclass answers itself.
class PROPERTYKIT_EXPORT CVyGripPointsPE : public OdDbGripPointsPE
{
public:
  CVyGripPointsPE();
  ~CVyGripPointsPE() override;

  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                            const OdGeVector3d& offset) override;
  OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& stretchPoints) const override;
  OdResult moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                               const OdGeVector3d& offset) override;
  OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode osnapMode, OdGsMarker marker,
                          const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                          OdGePoint3dArray& snapPoints) const override;
  OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize,
                         int gripSize, const OdGeVector3d& curViewDir, int bitFlags) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                            int bitFlags) override;
  void gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status) override;

  void AttachTo(OdRxClass* entityClass);
  // Its predecessor comes back; a later extension on top skips this one instead.
  void DetachFrom(OdRxClass* entityClass);
  OdDbGripPointsPE* GetPredecessor() const { return m_predecessor.get(); }

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  OdDbGripPointsPEPtr m_predecessor;
  std::atomic<long> m_refs{1};
};

// Adds custom grips to the grips its predecessor answers; moves of those grips never reach the
// predecessor.
class PROPERTYKIT_EXPORT CVyGripPointsPEProxy : public CVyGripPointsPE
{
public:
  OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize,
                         int gripSize, const OdGeVector3d& curViewDir, int bitFlags) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                            int bitFlags) override;
  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;

protected:
  // The custom grips of the entity, appended after the predecessor's; the caller deletes them.
  virtual void AddCustomGrips(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize) const;
};

// The grips of an entity as grip data. An extension that answers only the point form ("not
// implemented yet" for the data form) gives plain grips of its points, each with its index as data.
PROPERTYKIT_EXPORT OdResult VyGetGripData(const OdDbGripPointsPE* pe, const OdDbEntity* entity,
                                          OdDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                                          const OdGeVector3d& curViewDir, int bitFlags);
// Moves grips given by their data; such an extension moves them by their indices.
PROPERTYKIT_EXPORT OdResult VyMoveGripData(OdDbGripPointsPE* pe, OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                           const OdGeVector3d& offset, int bitFlags);

// One mode of a multi-mode grip.
struct PROPERTYKIT_EXPORT CVyGripMode
{
  enum ActionType
  {
    kDragOn = 0,    // the grip drags in this mode
    kImmediate = 1, // choosing the mode does all
    kCommand = 2    // choosing the mode runs the command string
  };

  unsigned Mode = 0;
  CVyString DisplayString;
  CVyString ToolTip;
  CVyString CLIPromptString;
  // The command line's status line of the mode; empty: "** LABEL **".
  CVyString CLIStatusString;
  ActionType Action = kDragOn;
  CVyString CommandString;
};

// The protocol of grips with several modes (the grip's menu).
class PROPERTYKIT_EXPORT CVyMultiModesGripPE : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(CVyMultiModesGripPE);

public:
  CVyMultiModesGripPE();
  ~CVyMultiModesGripPE() override;

  // The modes of the grip and the current one; false when the grip has none.
  virtual bool getGripModes(OdDbEntity* entity, OdDbGripData* grip, std::vector<CVyGripMode>& modes,
                            unsigned& currentMode) const = 0;
  virtual unsigned mode(OdDbEntity* entity, OdDbGripData* grip) const;
  virtual bool setMode(OdDbEntity* entity, OdDbGripData* grip, unsigned newMode) = 0;
  virtual void reset(OdDbEntity* entity);

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  std::atomic<long> m_refs{1};
};

// The menu of a multi-mode grip: its modes, and what choosing one does.
class PROPERTYKIT_EXPORT CVyGripMenu
{
public:
  // Runs a command string; the default sends it to the active document.
  using CommandRunner = std::function<bool(const CVyString& command)>;

  enum Outcome
  {
    kRefused = 0, // no such item, or the entity would not take the mode
    kDone,        // the mode is set
    kStartDrag,   // the mode is set and the grip drags now
    kCommandSent, // the mode is set and its command runs
    kCommandFailed
  };

  CVyGripMenu(OdDbEntity* entity, OdDbGripData* grip, CommandRunner runner = CommandRunner());
  virtual ~CVyGripMenu();

  // False when the entity's class has no multi-mode grips or this grip has no modes.
  bool IsEmpty() const { return m_modes.empty(); }
  int GetCount() const { return static_cast<int>(m_modes.size()); }
  const CVyGripMode* GetAt(int index) const;
  unsigned GetCurrentMode() const { return m_current; }
  virtual Outcome Choose(int index);

  static CommandRunner DefaultRunner();

protected:
  OdDbEntity* m_entity;
  OdDbGripData* m_grip;
  OdSmartPtr<CVyMultiModesGripPE> m_pe;
  std::vector<CVyGripMode> m_modes;
  unsigned m_current = 0;
  CommandRunner m_runner;
};

// A grip menu with items of the caller's own after the modes (each with a check mark).
class PROPERTYKIT_EXPORT CVyGripMenuEx : public CVyGripMenu
{
public:
  using CVyGripMenu::CVyGripMenu;

  void AddItem(const CVyString& text, std::function<void()> action, bool checked = false, bool enabled = true);
  // A line between the items before and after it (an item of its own, never chosen).
  void AddSeparator();
  bool IsSeparator(int index) const;
  bool IsEnabled(int index) const;
  int GetItemCount() const { return GetCount() + static_cast<int>(m_items.size()); }
  // The text of any item, modes first.
  CVyString GetItemText(int index) const;
  bool IsChecked(int index) const;
  Outcome Choose(int index) override;

private:
  struct Item
  {
    CVyString text;
    std::function<void()> action;
    bool checked;
    bool enabled = true;
    bool separator = false;
  };
  std::vector<Item> m_items;
};

// One grip of a set: the entity it belongs to, its place among that entity's grips, and its
// data (owned by the set, valid while the set keeps it).
class PROPERTYKIT_EXPORT CVyGripPointEx
{
public:
  CVyGripPointEx(const OdDbObjectId& entityId, int index, OdDbGripData* data)
    : m_entityId(entityId), m_index(index), m_data(data)
  {
  }
  OdGePoint3d point() const { return m_data ? m_data->gripPoint() : OdGePoint3d(); }
  const OdDbObjectId& entityId() const { return m_entityId; }
  int index() const { return m_index; }
  OdDbGripData* data() const { return m_data; }
  void* appData() const { return m_data ? m_data->appData() : nullptr; }

private:
  OdDbObjectId m_entityId;
  int m_index;
  OdDbGripData* m_data;
};

class CVyDocument;

// The grips of entities as their classes' grip extensions answer them; owns them. The grips a
// user picked are hot: those a grip edit moves.
class PROPERTYKIT_EXPORT CVyGripPointSetEx
{
public:
  CVyGripPointSetEx();
  ~CVyGripPointSetEx();
  CVyGripPointSetEx(const CVyGripPointSetEx&) = delete;
  CVyGripPointSetEx& operator=(const CVyGripPointSetEx&) = delete;

  // Replaces the set with the entity's grips; false when the class has no grip extension or it
  // fails.
  bool Collect(const OdDbEntity* entity, double viewUnitSize = 1.0, int gripSize = 5,
               const OdGeVector3d& viewDir = OdGeVector3d::kZAxis);
  // Appends the entity's grips; on failure the set stays as it was.
  bool Add(const OdDbEntity* entity, double viewUnitSize = 1.0, int gripSize = 5,
           const OdGeVector3d& viewDir = OdGeVector3d::kZAxis);
  void Clear();

  int GetCount() const { return static_cast<int>(m_grips.size()); }
  OdDbGripData* GetAt(int index) const;
  OdDbObjectId GetEntityId(int index) const;
  // The nearest grip within the distance of the point (in the XY plane), -1 when none.
  int HitTest(const OdGePoint3d& point, double distance) const;
  // Runs the grip's click callback; eNotApplicable when it has none.
  OdResult Click(int index, const OdDbObjectId& entityId, int contextFlags = 0);
  // Empty when the grip has no tooltip.
  CVyString ToolTip(int index) const;

  // The nearest grip within the distance and every other grip at its point become hot (one
  // pick takes the shared grip of touching entities); the number of hot grips.
  int SetHotAt(const OdGePoint3d& point, double distance);
  void ClearHot();
  bool IsHot(int index) const;
  std::vector<CVyGripPointEx> GetActiveGrips() const;
  // The grips asked anew of their entities (after an edit); hot grips stay hot when asked.
  void UpdateAllGrips(bool keepHot);

  // The set a document's grip edit works on, null when none runs.
  static CVyGripPointSetEx* GetInstance(CVyDocument* document);
  // Null withdraws the document's set.
  static void SetInstance(CVyDocument* document, CVyGripPointSetEx* set);

private:
  struct Meta
  {
    OdDbObjectId entityId;
    int index;
    bool hot;
  };
  std::vector<std::unique_ptr<OdDbGripData>> m_grips;
  std::vector<Meta> m_meta;
  double m_viewUnitSize = 1.0;
  int m_gripSize = 5;
  OdGeVector3d m_viewDir = OdGeVector3d::kZAxis;
};
