// The ".dst" file: one JSON document, the sheet set's tree with every object's class name and
// handle. A file is outside input: anything that does not read as such a tree is refused whole
// with a reason, and nothing of it is kept.
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "RxObjectImpl.h"
#include "SmFault.h"
#include "SmSheetSet.h"
#include "vysafefile.h"

namespace dst
{
namespace
{
// Written at the root of the document and compared exactly on reading. If this text changes, files
// saved before are refused as an unknown format.
const char kFormat[] = "noru-dst";
// Reading accepts this number alone, neither lower nor higher, so raising it shuts out files saved
// earlier unless fromBytes learns to take them too.
const int kFormatVersion = 1;
// A sheet set is a few megabytes at most; beyond this the file is no sheet set of ours.
const qint64 kMaxFileSize = 64 * 1024 * 1024;
// Counted from the sheet set at depth 0. Sheets, subsets, views, selections and categories each
// lie one deeper than the component that holds them.
const int kMaxDepth = 64;

QString qs(const OdString& s)
{
  return QString::fromStdWString(s.str());
}
OdString od(const QString& s)
{
  return OdString(s.toStdWString());
}

// Marked as not returning, which is what lets readValue end on a call to it without a return
// value, and lets callers go on as if the check had passed.
[[noreturn]] void refuse(const QString& why)
{
  throw OdError(od(QStringLiteral("Not a sheet set file: ") + why), eBadDwgFile);
}
} // namespace

// Turns the tree of objects into JSON and back. Both directions live here because they must agree
// on each key and class name: a field added to writeComponent needs its counterpart in
// readComponent. Writing follows the objects' dynamic types and changes nothing; reading creates
// each object through begin, which registers it with the database, and then fills it.
class SmFiler
{
public:
  explicit SmFiler(OdSmDatabase* db) : m_db(db) {}

  // ---- writing ---------------------------------------------------------------------------------
  QJsonObject head(const OdSmPersist* o) const
  {
    QJsonObject j;
    // This must be the same text the reading side passes to begin for the class, or the saved file
    // is refused when it is opened.
    j[QStringLiteral("type")] = QString::fromLatin1(o->typeName());
    j[QStringLiteral("handle")] = qs(o->getObjectId());
    return j;
  }

  QJsonValue write(const OdSmPersist* o) const
  {
    // A missing object becomes a JSON null, which begin reads back as no object.
    if (!o)
      return QJsonValue();
    QJsonObject j = head(o);
    // References carry none of the component fields, so they are finished here. A plain file
    // reference gets only the file; one into a drawing's database also gets the handle and name
    // there.
    if (auto* r = dynamic_cast<const OdSmFileReference*>(o)) {
      j[QStringLiteral("file")] = qs(r->getFileName());
      if (auto* d = dynamic_cast<const OdSmDbObjectReference*>(o)) {
        j[QStringLiteral("dbHandle")] = qs(d->getAcDbHandle());
        j[QStringLiteral("name")] = qs(d->getName());
      }
      return j;
    }
    if (auto* c = dynamic_cast<const OdSmComponent*>(o))
      writeComponent(c, j);
    // The block references go through write again, so each carries its own type and handle like
    // any other object.
    if (auto* v = dynamic_cast<const OdSmCalloutBlocks*>(o)) {
      QJsonArray items;
      auto e = v->getEnumerator();
      while (auto b = e.next())
        items.append(write(b.get()));
      j[QStringLiteral("blocks")] = items;
    }
    if (auto* r = dynamic_cast<const OdSmResources*>(o)) {
      QJsonArray items;
      auto e = r->getEnumerator();
      while (auto f = e.next())
        items.append(write(f.get()));
      j[QStringLiteral("locations")] = items;
    }
    return j;
  }

  void writeComponent(const OdSmComponent* c, QJsonObject& j) const
  {
    j[QStringLiteral("name")] = qs(c->getName());
    j[QStringLiteral("desc")] = qs(c->getDesc());
    // Without a bag the key is left out altogether. The reader treats a key that is absent and a
    // null alike, so both give a component without a bag.
    if (!c->m_bag.isNull()) {
      QJsonObject bag = head(c->m_bag.get());
      QJsonArray props;
      for (const auto& entry : c->m_bag->properties()) {
        QJsonObject p = head(entry.value.get());
        p[QStringLiteral("name")] = qs(entry.name);
        p[QStringLiteral("flags")] = entry.value->getFlags();
        // The value is an object with a type tag, not a bare JSON value, so that its variant type
        // survives the round trip.
        p[QStringLiteral("value")] = writeValue(entry.value->getValue());
        props.append(p);
      }
      bag[QStringLiteral("properties")] = props;
      j[QStringLiteral("bag")] = bag;
    }
    // The casts from here on are separate tests, not an else chain: an object that passes several
    // of them gets the fields of each. readComponent tests in the same way.
    if (auto* s = dynamic_cast<const OdSmSheet*>(c)) {
      j[QStringLiteral("number")] = qs(s->getNumber());
      j[QStringLiteral("title")] = qs(s->getTitle());
      j[QStringLiteral("layout")] = write(s->getLayout().get());
      j[QStringLiteral("doNotPlot")] = s->getDoNotPlot();
      j[QStringLiteral("revisionNumber")] = qs(s->getRevisionNumber());
      j[QStringLiteral("revisionDate")] = qs(s->getRevisionDate());
      j[QStringLiteral("issuePurpose")] = qs(s->getIssuePurpose());
      j[QStringLiteral("category")] = qs(s->getCategory());
      // The views container is an object with a handle of its own, so it is written with a head
      // around its list rather than as a bare array.
      if (!s->m_views.isNull()) {
        QJsonObject views = head(s->m_views.get());
        QJsonArray items;
        auto e = s->m_views->getEnumerator();
        while (auto v = e.next())
          items.append(write(v.get()));
        views[QStringLiteral("items")] = items;
        j[QStringLiteral("views")] = views;
      }
    }
    if (auto* v = dynamic_cast<const OdSmSheetView*>(c)) {
      j[QStringLiteral("number")] = qs(v->getNumber());
      j[QStringLiteral("title")] = qs(v->getTitle());
      j[QStringLiteral("category")] = qs(v->m_category);
      j[QStringLiteral("namedView")] = write(v->getNamedView().get());
    }
    if (auto* v = dynamic_cast<const OdSmViewCategory*>(c))
      j[QStringLiteral("callouts")] = write(v->m_callouts.get());
    // Members are plain texts without type or handle, so reading them back claims no handle.
    if (auto* s = dynamic_cast<const OdSmSheetSelSet*>(c)) {
      QJsonArray members;
      for (const OdString& m : s->m_members)
        members.append(qs(m));
      j[QStringLiteral("members")] = members;
    }
    if (auto* s = dynamic_cast<const OdSmSubset*>(c)) {
      j[QStringLiteral("newSheetLocation")] = write(s->getNewSheetLocation().get());
      j[QStringLiteral("template")] = write(s->getDefDwtLayout().get());
      j[QStringLiteral("promptForTemplate")] = s->getPromptForDwt();
      j[QStringLiteral("excludeFromPublishing")] = s->getOverrideSheetPublish();
      QJsonArray items;
      // Children go back through write, which calls writeComponent for them; this is the recursion
      // that carries the whole tree of subsets and sheets. Their order in the list is kept.
      for (const OdSmComponentPtr& child : s->m_components)
        items.append(write(child.get()));
      j[QStringLiteral("components")] = items;
    }
    if (auto* s = dynamic_cast<const OdSmSheetSet*>(c)) {
      j[QStringLiteral("pageSetups")] = write(s->getAltPageSetups().get());
      j[QStringLiteral("resources")] = write(s->m_resources.get());
      j[QStringLiteral("callouts")] = write(s->m_callouts.get());
      j[QStringLiteral("labelBlock")] = write(s->getDefLabelBlk().get());
      j[QStringLiteral("projectNumber")] = qs(s->getProjectNumber());
      j[QStringLiteral("projectName")] = qs(s->getProjectName());
      j[QStringLiteral("projectPhase")] = qs(s->getProjectPhase());
      j[QStringLiteral("projectMilestone")] = qs(s->getProjectMilestone());
      if (!s->m_selSets.isNull()) {
        QJsonObject sets = head(s->m_selSets.get());
        QJsonArray items;
        for (const auto& set : s->m_selSets->m_items)
          items.append(write(set.get()));
        sets[QStringLiteral("items")] = items;
        j[QStringLiteral("selections")] = sets;
      }
      if (!s->m_categories.isNull()) {
        QJsonObject cats = head(s->m_categories.get());
        QJsonArray items;
        for (const auto& cat : s->m_categories->m_items)
          items.append(write(cat.get()));
        cats[QStringLiteral("items")] = items;
        j[QStringLiteral("categories")] = cats;
      }
    }
  }

  // JSON has a single number type, so the tag in "t" is what tells an integer 5 from a double 5.0
  // on reading. A variant of a type not listed here is written as "void" and comes back empty.
  static QJsonObject writeValue(const OdVariant& v)
  {
    QJsonObject j;
    switch (v.varType()) {
    case OdVariant::kString:
      j[QStringLiteral("t")] = QStringLiteral("string");
      j[QStringLiteral("v")] = qs(v.getString());
      break;
    case OdVariant::kAnsiString:
      j[QStringLiteral("t")] = QStringLiteral("ansi");
      // Latin-1 maps each byte to the character of the same number, and readValue reverses it with
      // toLatin1, so the bytes need no code page.
      j[QStringLiteral("v")] = QString::fromLatin1(v.getAnsiString().c_str());
      break;
    case OdVariant::kBool:
      j[QStringLiteral("t")] = QStringLiteral("bool");
      j[QStringLiteral("v")] = v.getBool();
      break;
    case OdVariant::kInt32:
      j[QStringLiteral("t")] = QStringLiteral("int");
      j[QStringLiteral("v")] = v.getInt32();
      break;
    case OdVariant::kDouble:
      j[QStringLiteral("t")] = QStringLiteral("double");
      j[QStringLiteral("v")] = v.getDouble();
      break;
    default:
      j[QStringLiteral("t")] = QStringLiteral("void");
      break;
    }
    return j;
  }

  // ---- reading ---------------------------------------------------------------------------------
  static QString text(const QJsonObject& j, const char* key)
  {
    // An absent key reads as an empty text, but a key that is present must hold a string: even an
    // explicit null is refused. flag and array follow the same rule, with false and the empty list
    // as their defaults.
    const QJsonValue v = j.value(QLatin1String(key));
    if (v.isUndefined())
      return QString();
    if (!v.isString())
      refuse(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return v.toString();
  }
  static bool flag(const QJsonObject& j, const char* key)
  {
    const QJsonValue v = j.value(QLatin1String(key));
    if (v.isUndefined())
      return false;
    if (!v.isBool())
      refuse(QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key)));
    return v.toBool();
  }
  static QJsonArray array(const QJsonObject& j, const char* key)
  {
    const QJsonValue v = j.value(QLatin1String(key));
    if (v.isUndefined())
      return QJsonArray();
    if (!v.isArray())
      refuse(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    return v.toArray();
  }

  // Places a new object of class T read from j under owner, or null when j is null.
  template <class T>
  OdSmartPtr<T> begin(const QJsonValue& value, OdSmPersist* owner, const char* type, bool optional = true)
  {
    // Null and absent count as the same. List items and the sheet set itself are passed with
    // optional false, since a gap there would leave the caller with a null object to fill.
    if (value.isNull() || value.isUndefined()) {
      if (!optional)
        refuse(QStringLiteral("%1 is missing").arg(QLatin1String(type)));
      return OdSmartPtr<T>();
    }
    if (!value.isObject())
      refuse(QStringLiteral("%1 is not an object").arg(QLatin1String(type)));
    const QJsonObject j = value.toObject();
    // The match is exact. The caller has already fixed T, so a different class name here would
    // mean filling an object of the wrong class.
    if (text(j, "type") != QLatin1String(type))
      refuse(QStringLiteral("%1 expected, %2 found").arg(QLatin1String(type), text(j, "type")));
    const QString handle = text(j, "handle");
    // The letter g and up to 16 upper-case hex digits, which is as much as 64 bits hold: "g1F"
    // passes, "g1f" and "1F" do not. The expression is static so that it is built once for each T
    // and not for every object.
    static const QRegularExpression form(QStringLiteral("^g[0-9A-F]{1,16}$"));
    if (!form.match(handle).hasMatch())
      refuse(QStringLiteral("bad handle \"%1\"").arg(handle.left(40)));
    // The handle is claimed before the object is created, so a second object with the same handle
    // stops the reading instead of displacing the first.
    if (!m_db->claimHandle(od(handle)))
      refuse(QStringLiteral("handle %1 twice").arg(handle));
    OdSmartPtr<T> o = OdRxObjectImpl<T>::createObject();
    // The object must know its database, handle and owner before the caller fills it or hangs
    // further objects under it.
    o->attachTo(m_db, od(handle));
    o->m_owner = owner;
    bool ok = false;
    // Keeps m_next one above the highest handle read so far. For "g1F" the digits after the g give
    // 31, so m_next becomes 32 unless it is higher already.
    const unsigned long long n = handle.mid(1).toULongLong(&ok, 16);
    if (ok && n >= m_next)
      m_next = n + 1;
    return o;
  }

  // A null or absent value gives a null reference and no refusal. Callers that read lists of
  // references have to check for null themselves.
  template <class T>
  OdSmartPtr<T> readReference(const QJsonValue& value, OdSmPersist* owner, const char* type)
  {
    OdSmartPtr<T> r = begin<T>(value, owner, type);
    if (r.isNull())
      return r;
    const QJsonObject j = value.toObject();
    r->setFileName(od(text(j, "file")));
    // Decided at compile time, so that a T without these setters still compiles.
    if constexpr (std::is_base_of<OdSmDbObjectReference, T>::value) {
      r->setAcDbHandle(od(text(j, "dbHandle")));
      r->setName(od(text(j, "name")));
    }
    return r;
  }

  // A value that is missing or not an object gives an empty tag and so an empty variant. With any
  // other tag the JSON type must fit it, or the checks fall through to the refusal at the end.
  OdVariant readValue(const QJsonValue& value)
  {
    const QJsonObject j = value.toObject();
    const QString t = text(j, "t");
    const QJsonValue v = j.value(QStringLiteral("v"));
    if (t == QLatin1String("string") && v.isString())
      return OdVariant(od(v.toString()));
    if (t == QLatin1String("ansi") && v.isString())
      return OdVariant::ansiString(v.toString().toLatin1().toStdString());
    if (t == QLatin1String("bool") && v.isBool())
      return OdVariant(v.toBool());
    // toInt gives 0 for a number that is no whole int. Comparing it with the double catches that:
    // 2.5 gives 0, which differs from 2.5, so the value is refused rather than rounded.
    if (t == QLatin1String("int") && v.isDouble() && v.toDouble() == double(v.toInt()))
      return OdVariant(std::int32_t(v.toInt()));
    if (t == QLatin1String("double") && v.isDouble())
      return OdVariant(v.toDouble());
    if (t == QLatin1String("void") || t.isEmpty())
      return OdVariant();
    refuse(QStringLiteral("bad custom property value"));
  }

  // Fills a component that begin has already created; j must be the same JSON object begin was
  // given. Containers are stored in their parent only once they are complete.
  void readComponent(OdSmComponent* c, const QJsonObject& j, int depth)
  {
    // Bounds the recursion, and with it the stack a file can use up. A subset nested 64 deep is
    // still read; anything inside it would be at depth 65 and is refused.
    if (depth > kMaxDepth)
      refuse(QStringLiteral("subsets nested too deep"));
    c->setName(od(text(j, "name")));
    c->setDesc(od(text(j, "desc")));
    if (auto bag = begin<OdSmCustomPropertyBag>(j.value(QStringLiteral("bag")), c, "AcSmCustomPropertyBag");
        !bag.isNull()) {
      for (const QJsonValue p : array(j.value(QStringLiteral("bag")).toObject(), "properties")) {
        auto value = begin<OdSmCustomPropertyValue>(p, bag.get(), "AcSmCustomPropertyValue", false);
        const QJsonValue flags = p.toObject().value(QStringLiteral("flags"));
        if (!flags.isUndefined() && !flags.isDouble())
          refuse(QStringLiteral("bad property flags"));
        // Absent flags read as 0.
        value->setFlags(flags.toInt());
        value->setValue(readValue(p.toObject().value(QStringLiteral("value"))));
        const OdString name = od(text(p.toObject(), "name"));
        // Looked up before this entry is added, otherwise the property would find itself and every
        // name would count as a duplicate.
        if (!bag->getProperty(name).isNull())
          refuse(QStringLiteral("a custom property twice"));
        bag->m_entries.push_back({name, value});
      }
      c->m_bag = bag;
    }
    if (auto* s = dynamic_cast<OdSmSheet*>(c)) {
      s->setNumber(od(text(j, "number")));
      s->setTitle(od(text(j, "title")));
      s->m_layout = readReference<OdSmDbLayoutReference>(j.value(QStringLiteral("layout")), s, "AcSmAcDbLayoutReference");
      s->setDoNotPlot(flag(j, "doNotPlot"));
      s->setRevisionNumber(od(text(j, "revisionNumber")));
      s->setRevisionDate(od(text(j, "revisionDate")));
      s->setIssuePurpose(od(text(j, "issuePurpose")));
      s->setCategory(od(text(j, "category")));
      if (auto views = begin<OdSmSheetViews>(j.value(QStringLiteral("views")), s, "AcSmSheetViews"); !views.isNull()) {
        for (const QJsonValue v : array(j.value(QStringLiteral("views")).toObject(), "items")) {
          auto view = begin<OdSmSheetView>(v, views.get(), "AcSmSheetView", false);
          // Views are components too, so name, description and custom properties are read by the
          // same code as for sheets.
          readComponent(view.get(), v.toObject(), depth + 1);
          views->m_items.push_back(view);
        }
        s->m_views = views;
      }
    }
    if (auto* v = dynamic_cast<OdSmSheetView*>(c)) {
      v->setNumber(od(text(j, "number")));
      v->setTitle(od(text(j, "title")));
      v->m_category = od(text(j, "category"));
      v->m_view = readReference<OdSmDbViewReference>(j.value(QStringLiteral("namedView")), v, "AcSmAcDbViewReference");
    }
    if (auto* v = dynamic_cast<OdSmViewCategory*>(c))
      v->m_callouts = readCallouts(j.value(QStringLiteral("callouts")), v);
    if (auto* s = dynamic_cast<OdSmSheetSelSet*>(c)) {
      // The list is read as it stands: order is kept, and an entry that is not a string refuses
      // the file.
      for (const QJsonValue m : array(j, "members")) {
        if (!m.isString())
          refuse(QStringLiteral("bad selection member"));
        s->m_members.push_back(od(m.toString()));
      }
    }
    if (auto* s = dynamic_cast<OdSmSubset*>(c)) {
      s->m_location = readReference<OdSmFileReference>(j.value(QStringLiteral("newSheetLocation")), s, "AcSmFileReference");
      s->m_template = readReference<OdSmDbLayoutReference>(j.value(QStringLiteral("template")), s, "AcSmAcDbLayoutReference");
      s->setPromptForDwt(flag(j, "promptForTemplate"));
      s->setOverrideSheetPublish(flag(j, "excludeFromPublishing"));
      for (const QJsonValue child : array(j, "components")) {
        // The class has to be known before begin is called, so the type is looked at here first.
        // An entry that is not an object yields an empty type and ends in the refusal below.
        const QString type = child.toObject().value(QStringLiteral("type")).toString();
        OdSmComponentPtr component;
        if (type == QLatin1String("AcSmSheet"))
          component = begin<OdSmSheet>(child, s, "AcSmSheet", false);
        else if (type == QLatin1String("AcSmSubset"))
          component = begin<OdSmSubset>(child, s, "AcSmSubset", false);
        else
          refuse(QStringLiteral("a sheet or subset expected"));
        // component cannot be null at this point: either begin created it with optional false, or
        // refuse has thrown.
        readComponent(component.get(), child.toObject(), depth + 1);
        s->m_components.push_back(component);
      }
    }
    if (auto* s = dynamic_cast<OdSmSheetSet*>(c)) {
      s->m_pageSetups = readReference<OdSmFileReference>(j.value(QStringLiteral("pageSetups")), s, "AcSmFileReference");
      if (auto res = begin<OdSmResources>(j.value(QStringLiteral("resources")), s, "AcSmResources"); !res.isNull()) {
        for (const QJsonValue f : array(j.value(QStringLiteral("resources")).toObject(), "locations")) {
          // readReference lets a null through, which is right for a single optional field but not
          // for an entry in a list; hence the check after it.
          auto r = readReference<OdSmFileReference>(f, res.get(), "AcSmFileReference");
          if (r.isNull())
            refuse(QStringLiteral("empty model view location"));
          res->m_items.push_back(r);
        }
        s->m_resources = res;
      }
      s->m_callouts = readCallouts(j.value(QStringLiteral("callouts")), s);
      s->m_labelBlock =
        readReference<OdSmDbBlockRecordReference>(j.value(QStringLiteral("labelBlock")), s, "AcSmAcDbBlockRecordReference");
      s->setProjectNumber(od(text(j, "projectNumber")));
      s->setProjectName(od(text(j, "projectName")));
      s->setProjectPhase(od(text(j, "projectPhase")));
      s->setProjectMilestone(od(text(j, "projectMilestone")));
      // The selections, and the categories after them, follow the pattern of the views: begin the
      // container, begin and fill each item with the container as its owner, then store the
      // container.
      if (auto sets = begin<OdSmSheetSelSets>(j.value(QStringLiteral("selections")), s, "AcSmSheetSelSets");
          !sets.isNull()) {
        for (const QJsonValue v : array(j.value(QStringLiteral("selections")).toObject(), "items")) {
          auto set = begin<OdSmSheetSelSet>(v, sets.get(), "AcSmSheetSelSet", false);
          readComponent(set.get(), v.toObject(), depth + 1);
          sets->m_items.push_back(set);
        }
        s->m_selSets = sets;
      }
      if (auto cats = begin<OdSmViewCategories>(j.value(QStringLiteral("categories")), s, "AcSmViewCategories");
          !cats.isNull()) {
        for (const QJsonValue v : array(j.value(QStringLiteral("categories")).toObject(), "items")) {
          auto cat = begin<OdSmViewCategory>(v, cats.get(), "AcSmViewCategory", false);
          readComponent(cat.get(), v.toObject(), depth + 1);
          cats->m_items.push_back(cat);
        }
        s->m_categories = cats;
      }
    }
  }

  // Shared by the sheet set and the view categories, which both hold a list of callout blocks. No
  // list at all gives null, while a list without entries gives an empty object.
  OdSmCalloutBlocksPtr readCallouts(const QJsonValue& value, OdSmPersist* owner)
  {
    auto callouts = begin<OdSmCalloutBlocks>(value, owner, "AcSmCalloutBlocks");
    if (callouts.isNull())
      return callouts;
    for (const QJsonValue b : array(value.toObject(), "blocks")) {
      auto block = readReference<OdSmDbBlockRecordReference>(b, callouts.get(), "AcSmAcDbBlockRecordReference");
      if (block.isNull())
        refuse(QStringLiteral("empty callout block"));
      callouts->m_items.push_back(block);
    }
    return callouts;
  }

  // Not owned: the database must outlive the filer. Only reading uses it.
  OdSmDatabase* m_db;
  // Reading raises this as handles come in, and fromBytes hands the result to the database as its
  // next handle. Writing leaves it alone.
  unsigned long long m_next = 1;
};

std::string OdSmDatabase::toBytes() const
{
  // The filer takes a database it may change because reading needs one. Writing does not touch it,
  // so the cast leaves this const method true to its word.
  SmFiler filer(const_cast<OdSmDatabase*>(this));
  QJsonObject root;
  root[QStringLiteral("format")] = QLatin1String(kFormat);
  root[QStringLiteral("version")] = kFormatVersion;
  root[QStringLiteral("sheetSet")] = filer.write(m_sheetSet.get());
  // Indented output spreads the document over many lines, which gives the line number in the
  // damage message of fromBytes its use.
  return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

// Replaces the whole content of this database with the tree in bytes. Everything that can refuse
// the file happens before the first member of this object is changed.
void OdSmDatabase::fromBytes(const std::string& bytes)
{
  QJsonParseError error;
  // fromRawData does not copy, so bytes has to stay alive and unchanged while it is parsed, which
  // it does within this call.
  const QJsonDocument doc =
    QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size())), &error);
  if (doc.isNull()) {
    // What is not even begun as a sheet set is not one; a sheet set that breaks off is damaged,
    // said with the line where it does.
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || bytes[first] != '{')
      refuse(QStringLiteral("it holds no sheet set"));
    // The offset is brought into the range from 0 to the size, since it becomes an iterator into
    // bytes just below.
    const std::size_t at =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0, error.offset)), bytes.size());
    const long line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    throw OdError(
      od(QStringLiteral("The sheet set file is damaged at line %1: %2").arg(line).arg(error.errorString())),
      eBadDwgFile);
  }
  // A top-level list is valid JSON and gets past the parser, but it is no sheet set.
  if (!doc.isObject())
    refuse(QStringLiteral("it holds no sheet set"));
  const QJsonObject root = doc.object();
  if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat))
    refuse(QStringLiteral("unknown format"));
  // A missing version reads as 0 and so ends here too. The error code differs from that of a
  // damaged file, so callers can tell the two apart.
  if (root.value(QStringLiteral("version")).toInt() != kFormatVersion)
    throw OdError(OdString(L"The sheet set file is of a version this program does not read"), eInvalidDwgVersion);
  // Read into a database of its own first: a refused file leaves this one as it was.
  OdSmDatabasePtr fresh = OdSmDatabase::createObject();
  // A new database comes with a sheet set of its own. It is dropped from the objects and detached
  // here, so that it does not end up among those read from the file.
  fresh->m_objects.clear();
  fresh->m_sheetSet->m_db = nullptr;
  SmFiler filer(fresh.get());
  const QJsonValue setValue = root.value(QStringLiteral("sheetSet"));
  // The fresh database is the owner for now; this is the one object begun with it, and the owner
  // is changed below when the objects move.
  OdSmSheetSetPtr set = filer.begin<OdSmSheetSet>(setValue, fresh.get(), "AcSmSheetSet", false);
  filer.readComponent(set.get(), setValue.toObject(), 0);
  fresh->m_sheetSet = set;
  fresh->m_nextHandle = filer.m_next;
  // Take the objects over.
  for (auto& entry : m_objects)
    entry.second->m_db = nullptr;
  // The old objects were cut loose just above, because someone may still hold one of them and it
  // no longer belongs to this database.
  m_objects = std::move(fresh->m_objects);
  // A moved-from container is valid but its content is unspecified. Clearing it makes sure fresh
  // holds none of the objects any more when it goes away at the end.
  fresh->m_objects.clear();
  for (auto& entry : m_objects) {
    // Each object still points at fresh, which does not outlive this call, so all of them have to
    // be turned to this database.
    entry.second->m_db = this;
    if (entry.second->m_owner == fresh.get())
      entry.second->m_owner = this;
  }
  m_sheetSet = set;
  // Continues above the highest handle in the file, so that numbering does not start again among
  // handles already taken.
  m_nextHandle = filer.m_next;
}

void OdSmDatabase::save(const OdChar* path)
{
  // A null path saves under the current name; an empty name either way is an error.
  const OdString target = path ? OdString(path) : m_fileName;
  if (target.isEmpty())
    throw OdError(OdString(L"The sheet set has no file name"), eInvalidInput);
  checkFault("save", target);
  std::string why;
  // toBytes builds the whole document in memory before writeFile is called. encodeName turns the
  // path into the platform's encoding for file names.
  if (!VySafeFile::writeFile(QFile::encodeName(qs(target)).toStdString(), toBytes(), &why))
    throw OdError(OdString(L"The sheet set was not saved: ") + OdString(why), eFileWriteError);
  // Set only after the write succeeded, so a failed save under a new name leaves the database with
  // its old one.
  m_fileName = target;
}

std::string readSheetSetFile(const OdString& path)
{
  checkFault("open", path);
  QFile file(qs(path));
  // The isFile test comes first so that a directory is turned away as well as a missing file.
  if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
    throw OdError(OdString(L"Cannot open the sheet set file ") + path, eCantOpenFile);
  // Checked before readAll, so that an oversized file is not loaded into memory first. A file of
  // exactly 67108864 bytes is still read.
  if (file.size() > kMaxFileSize)
    throw OdError(od(QStringLiteral("The sheet set file is too large: %1 bytes, at most %2 are read")
                       .arg(file.size())
                       .arg(kMaxFileSize)),
                  eBadDwgFile);
  const QByteArray bytes = file.readAll();
  // readAll returns what it got even when reading breaks off, so the error state is the only sign
  // that bytes are incomplete.
  if (file.error() != QFileDevice::NoError)
    throw OdError(OdString(L"Cannot read the sheet set file ") + path, eFileInternalErr);
  return bytes.toStdString();
}

// Lists the objects by writing the tree to JSON and looking up each handle found there, so it
// reaches just what the writer reaches. An object added to the tree but not to the writer would be
// missing here.
OdSmEnum<OdSmPersist> OdSmDatabase::enumerate() const
{
  std::vector<OdSmPersistPtr> items;
  // The tree as the writer files it: an object's handle comes before its members'.
  const std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
    if (v.isObject()) {
      const QJsonObject j = v.toObject();
      // Only the key "handle" counts. The "dbHandle" of a reference belongs to a drawing and is
      // not looked up.
      if (j.contains(QStringLiteral("handle")))
        if (OdSmPersistPtr o = findObject(od(j.value(QStringLiteral("handle")).toString())); !o.isNull())
          items.push_back(o);
      // QJsonObject iterates its keys in sorted order, so within one object "bag" is visited
      // before "components", whatever order the writer set them in. Plain texts and numbers end
      // the walk.
      for (auto it = j.begin(); it != j.end(); ++it)
        walk(it.value());
    } else if (v.isArray()) {
      for (const QJsonValue item : v.toArray())
        walk(item);
    }
  };
  SmFiler filer(const_cast<OdSmDatabase*>(this));
  walk(filer.write(m_sheetSet.get()));
  // The list is a snapshot that holds its own pointers; changes to the tree made while a caller
  // steps through it do not alter what it yields.
  return OdSmEnum<OdSmPersist>(std::move(items));
}
} // namespace dst
