// External references: the record, reloading with the search for a missing file, layer
// overrides and the queries of transforms and snaps.
#include "core/FileString.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>

// ---- the data record ----

CCadXRefData::CCadXRefData()
    : layerOverrides(std::make_unique<CCadLayers>()), drawing(std::make_unique<CCadDrawing>()),
      fileTime(std::time(nullptr))
{
    // The override list starts empty, so ApplyXRefLayerOverrides changes nothing until layers are
    // read or copied into it.
    layerOverrides->RemoveAll();
    drawing->curves = std::make_unique<CGVKCurves>();
}

CCadXRefData::CCadXRefData(const CCadXRefData& src) : CCadXRefData()
{
    CopyFrom(src);
}

CCadXRefData::~CCadXRefData() = default;

// Leaves drawing and layerOverrides null. GetContainer copes with that, but Write, Read and
// GetXRefTransform dereference them, so whoever calls this must fill both again, as CopyFrom does.
void CCadXRefData::Release()
{
    transform.SetIdentity();
    drawing.reset();
    layerOverrides.reset();
}

// A deep copy: the new record gets its own container and override list and shares neither with the
// source. The source must still hold its override list, which is read even when it has no
// container.
void CCadXRefData::CopyFrom(const CCadXRefData& src)
{
    // Release would otherwise destroy the very contents that are to be copied.
    if (&src == this)
        return;
    Release();
    path = src.path;
    pathType = src.pathType;
    overlay = src.overlay;
    insertionX = src.insertionX;
    insertionY = src.insertionY;
    unitScale = src.unitScale;
    drawing = std::make_unique<CCadDrawing>();
    drawing->curves = std::make_unique<CGVKCurves>();
    if (CGVKCurves* from = src.GetContainer())
    {
        // The layers come whole, so that the overrides find the same names; the entities
        // are appended with their layers and linetypes mapped by name.
        CGVKCurves* to = drawing->curves.get();
        if (from->GetLayers())
            to->GetLayers()->CopyFrom(*from->GetLayers());
        to->Append(from, FALSE, nullptr, FALSE);
        drawing->settings = src.drawing->settings;
        drawing->colorTable = src.drawing->colorTable;
        drawing->pathName = src.drawing->pathName;
    }
    loaded = src.loaded;
    fileTime = src.fileTime;
    transform = src.transform;
    foundPath = src.foundPath;
    hostPath = src.hostPath;
    layerOverrides = std::make_unique<CCadLayers>();
    layerOverrides->CopyFrom(*src.layerOverrides);
    // The copy names the file where the source found it.
    if (!src.foundPath.IsEmpty())
    {
        // For example "sub/a.tn1" with pathType 1, found as "/p/sub/a.tn1", is copied as that full
        // path with pathType 0 and no longer depends on the host's folder.
        path = src.foundPath;
        pathType = 0;
    }
}

CGVKCurves* CCadXRefData::GetContainer() const
{
    return drawing ? drawing->curves.get() : nullptr;
}

CGVKCurves* CCadXRefData::GetPlacedContent() const
{
    return GetContainer();
}

void CCadXRefData::SelectContent(BOOL select, int mode)
{
    if (CGVKCurves* c = GetContainer())
        c->SelectAll(select, mode);
}

// Stores the reference, not what it refers to: the contents, loaded, foundPath, hostPath and
// fileTime are left out, so a record that was read back needs ReloadXRef to get entities. The
// order of the fields must stay that of Read.
void CCadXRefData::Write(CFile* f) const
{
    WriteCFileString(f, path);
    WriteLE<std::int16_t>(*f, pathType);
    WriteLE<std::int16_t>(*f, overlay);
    WriteDouble(*f, insertionX);
    WriteDouble(*f, insertionY);
    WriteDouble(*f, unitScale);
    transform.Write(*f);
    layerOverrides->Write(f);
}

void CCadXRefData::Read(CFile* f)
{
    path = ReadCFileString(f);
    pathType = ReadLE<std::int16_t>(*f);
    overlay = ReadLE<std::int16_t>(*f);
    insertionX = ReadDouble(*f);
    insertionY = ReadDouble(*f);
    unitScale = ReadDouble(*f);
    transform.Read(*f);
    // The size is tested without its sign, so a mirroring -1 passes, while 0, 1e-13, infinity and
    // NaN are refused. Such a scale would collapse or spoil each point that GetXRefTransform
    // moves.
    if (!std::isfinite(unitScale) || std::fabs(unitScale) < 1e-12)
        throw CFileException(CFileException::invalidFile, 0, f->GetFilePath());
    if (!layerOverrides->Read(f))
        throw CCadRecordRefused{};
}

// With pathType 1 the stored path is joined to the folder of the host. Host "C:\jobs\main.tn1" and
// stored "..\parts\a.tn1" give "C:/jobs/../parts/a.tn1", cleaned to "C:/parts/a.tn1". With another
// pathType the host is ignored. A host without a slash adds no folder.
CString ResolveXRefPath(const CString& stored, int pathType, const CString& hostPath)
{
    QString p = QString::fromUtf8(stored.GetString()).replace('\\', '/');
    if (pathType == 1)
    {
        QString host = QString::fromUtf8(hostPath.GetString()).replace('\\', '/');
        const int slash = static_cast<int>(host.lastIndexOf('/'));
        const QString folder = slash >= 0 ? host.left(slash + 1) : QString();
        p = folder + p;
    }
    if (p.isEmpty())
        return CString();
    return CString(QDir::cleanPath(p).toUtf8().constData());
}

// ---- the entity's reference members ----

CCadXRefData* CCadObject::GetXRefData() const
{
    // Null for an entity of another kind and for one whose data is of another class. The reference
    // members below test for this null and then do nothing or return a neutral value.
    return type == CAD_OBJ_XREF ? dynamic_cast<CCadXRefData*>(data.get()) : nullptr;
}

CGVKCurves* CCadObject::GetXRefContainer() const
{
    CCadXRefData* d = GetXRefData();
    return d ? d->GetContainer() : nullptr;
}

void CCadObject::GetXRefTransform(CTransform2D* out) const
{
    out->SetIdentity();
    CCadXRefData* d = GetXRefData();
    if (!d)
        return;
    // The base point of the referenced drawing goes to the origin first, so that unitScale acts
    // about it, and the stored transform comes last. insertionX and insertionY take no part. The
    // record must hold a drawing, even an empty one, because its settings are read here.
    out->Translate(-d->drawing->settings.baseX, -d->drawing->settings.baseY);
    out->ScaleAbout(0, 0, d->unitScale, d->unitScale);
    out->Multiply(d->transform);
}

// Sends the base point through the whole placement. Since that point is first moved to the origin,
// the result is where the stored transform puts the origin. For another kind of entity the vertex
// comes back as constructed, without the flag.
VERTEX CCadObject::GetXRefInsertionPoint() const
{
    VERTEX v;
    CCadXRefData* d = GetXRefData();
    if (!d)
        return v;
    CTransform2D m;
    GetXRefTransform(&m);
    v.x = d->drawing->settings.baseX;
    v.y = d->drawing->settings.baseY;
    m.TransformPoint(v.x, v.y);
    v.flag = 1;
    return v;
}

double CCadObject::GetXRefRotation() const
{
    if (!GetXRefData())
        return 0.0;
    CTransform2D m;
    GetXRefTransform(&m);
    // The angle 0, the direction of the content's x axis, is sent through the placement, and what
    // comes out is the rotation.
    double angle = 0.0;
    m.TransformAngle(angle);
    return angle;
}

void CCadObject::TransformXRef(const CTransform2D& t)
{
    CCadXRefData* d = GetXRefData();
    if (!d)
        return;
    d->transform.Multiply(t);
    // The contents already lie where the old transform placed them. They are dropped rather than
    // moved, and the next ReloadXRef places fresh ones with the new transform.
    if (CGVKCurves* c = d->GetContainer())
        c->DeleteContents();
    flags |= CADOBJ_MODIFIED;
}

void CCadObject::UnloadXRef()
{
    CCadXRefData* d = GetXRefData();
    if (!d)
        return;
    // An empty drawing replaces the old one instead of null, because GetXRefTransform reads its
    // settings. The path, foundPath, transform and overrides stay, so that a reload can start from
    // them.
    d->drawing = std::make_unique<CCadDrawing>();
    d->drawing->curves = std::make_unique<CGVKCurves>();
    d->loaded = 0;
}

// The counterpart of ApplyXRefLayerOverrides: it takes the present layers of the contents as the
// overrides, so that their switches can be put back after a later reload.
void CCadObject::CopyXRefLayers()
{
    CCadXRefData* d = GetXRefData();
    CGVKCurves* c = d ? d->GetContainer() : nullptr;
    if (!c || !c->GetLayers())
        return;
    d->layerOverrides->CopyFrom(*c->GetLayers());
}

void CCadObject::ApplyXRefLayerOverrides()
{
    CCadXRefData* d = GetXRefData();
    CGVKCurves* c = d ? d->GetContainer() : nullptr;
    CCadLayers* layers = c ? c->GetLayers() : nullptr;
    if (!layers)
        return;
    // Layers are matched by name. An override whose layer is not in the contents is skipped but
    // kept in the list, and a layer without an override keeps the file's switches. Beyond on, snap
    // and print nothing is changed.
    for (int i = 0; i < d->layerOverrides->GetSize(); ++i)
    {
        const CCadLayer* o = d->layerOverrides->GetAt(i);
        if (!o || o->name.IsEmpty())
            continue;
        CCadLayer* l = layers->FindRecordByName(o->name);
        if (!l)
            continue;
        l->on = o->on;
        l->snap = o->snap;
        l->print = o->print;
    }
}

// The entity's own curve is the rectangle around its contents. Both curves are dropped first, so a
// reference with nothing to show ends up without one.
void CCadObject::RebuildXRefOutline()
{
    CGVKCurves* c = GetXRefContainer();
    curve.reset();
    derivedCurve.reset();
    if (!c)
        return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (CCadObject* o : *c)
    {
        if (o->IsErased() || !o->GetGeometry(0))
            continue;
        CRectD e;
        o->GetExtents(&e);
        // The first entity sets the box instead of widening it. Starting from the zeros would
        // stretch the outline of far away contents to the origin.
        x0 = any ? std::min(x0, e.left) : e.left;
        x1 = any ? std::max(x1, e.right) : e.right;
        y0 = any ? std::min(y0, e.bottom) : e.bottom;
        y1 = any ? std::max(y1, e.top) : e.top;
        any = true;
    }
    if (!any)
        return;
    GeoCurve* r = NewPolylineAt(x0, y0);
    if (!r)
        return;
    PolylineLineTo(r, x1, y0);
    PolylineLineTo(r, x1, y1);
    PolylineLineTo(r, x0, y1);
    PolylineLineTo(r, x0, y0);
    GeoCurveUpdateBox(r);
    curve.reset(r);
}

namespace
{
enum class FileState
{
    Missing,
    Denied,
    Readable,
};

// Missing also covers an empty path and a directory. Denied is left for a regular file that exists
// but cannot be read, which lets the question to the user tell the two cases apart.
FileState CheckFile(const CString& path)
{
    struct stat st
    {
    };
    // Only a regular file is read as a drawing: a device or a pipe named by a hostile file
    // could block the reader.
    if (path.IsEmpty() || ::stat(path.GetString(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileState::Missing;
    return ::access(path.GetString(), R_OK) == 0 ? FileState::Readable : FileState::Denied;
}

std::time_t FileTime(const CString& path)
{
    struct stat st
    {
    };
    return ::stat(path.GetString(), &st) == 0 ? st.st_mtime : 0;
}

// One open: the loaded contents of each file read, before placing, and what all hold.
struct XRefOpen
{
    // Counts the nested scopes of this thread; the state is cleared only when the outermost one
    // ends.
    int depth = 0;
    std::map<std::string, std::unique_ptr<CCadXRefData>> files;
    long long entities = 0;
    bool told = false;
};

XRefOpen& OpenState()
{
    // One state per thread, so opens running in different threads share neither contents nor
    // counts. The read hook and the entity limit are shared by all threads.
    thread_local XRefOpen open;
    return open;
}

std::function<void(const CString&)>& ReadHook()
{
    static std::function<void(const CString&)> hook;
    return hook;
}

long long& EntityLimit()
{
    static long long limit = kMaxXRefEntities;
    return limit;
}

// Entities with those in the references they hold.
long long DeepCount(const CGVKCurves* c)
{
    if (!c)
        return 0;
    // A container of 3 entities, one of them a reference holding 5, counts 8: the reference itself
    // and its contents both count.
    long long n = c->GetSize();
    for (CCadObject* o : *c)
        if (o->type == CAD_OBJ_XREF)
            n += DeepCount(o->GetXRefContainer());
    return n;
}

std::string FileKey(const CString& path)
{
    // Resolves links and ".." so that two spellings of one file share a key. If that fails, the
    // path serves as it is. The buffer comes from malloc, and freeing a null is harmless.
    char* real = ::realpath(path.GetString(), nullptr);
    std::string key = real ? real : path.GetString();
    std::free(real);
    return key;
}

// Whether the open may take n more entities; tells the user once when not.
bool Admit(XRefOpen& open, long long n)
{
    // Reaching the limit exactly is allowed: with 90 of 100 taken, 10 more fit and 11 do not. A
    // refusal leaves the count as it was, so a smaller reference may still be taken later.
    if (open.entities + n <= EntityLimit())
    {
        open.entities += n;
        return true;
    }
    if (!open.told)
    {
        open.told = true;
        AfxMessageBox(FormatString("The references of this drawing hold more than %lld entities: the "
                                   "references past them are not loaded.",
                                   EntityLimit()),
                      MB_ICONWARNING);
    }
    return false;
}

CString Question(FileState state, const CString& path)
{
    const char* form = state == FileState::Missing
                           ? "Referenced file\n\n%s\n\nnot found.\nBrowse it?"
                           : "Referenced file\n\n%s\n\nfound but access is denied.\nBrowse it?";
    return FormatString(form, path.GetString());
}
} // namespace

CXRefOpenScope::CXRefOpenScope()
{
    ++OpenState().depth;
}

CXRefOpenScope::~CXRefOpenScope()
{
    XRefOpen& open = OpenState();
    if (--open.depth == 0)
    {
        // Contents kept longer would be copied into the next open even if the file had changed
        // since.
        open.files.clear();
        open.entities = 0;
        open.told = false;
    }
}

// The hook runs just before a file is really read, not when contents kept by the open are copied.
void SetXRefReadHook(std::function<void(const CString& path)> hook)
{
    ReadHook() = std::move(hook);
}

long long SetXRefEntityLimit(long long limit)
{
    // Returns the former limit, so that a caller can put it back.
    return std::exchange(EntityLimit(), limit);
}

// Empties the reference, finds its file, fills it from the file or from contents this open already
// holds, and only then places the entities. Returns loaded, which stays 0 unless the filling was
// admitted.
BOOL CCadObject::ReloadXRef(const CString& contextPath)
{
    CCadXRefData* d = GetXRefData();
    if (!d)
        return FALSE;
    UnloadXRef();
    if (d->path.IsEmpty())
        return FALSE;
    // Read from a file: the host is known and the user may be asked. Reloads from memory
    // images, copies and transforms keep quiet and resolve against the host remembered.
    const bool fromFile = !contextPath.IsEmpty();
    if (fromFile)
    {
        d->hostPath = contextPath;
        // Reading a host file does not load an overlay reference. The host is remembered before
        // this test, and a later call with an empty contextPath passes it.
        if (d->overlay == 1)
            return FALSE;
    }
    // A path once resolved is used again, even if another host is given later. A pathType 1 path
    // without a host has no folder to start from.
    if (d->foundPath.IsEmpty())
    {
        if (d->pathType == 1 && d->hostPath.IsEmpty())
            return FALSE;
        d->foundPath = ResolveXRefPath(d->path, d->pathType, d->hostPath);
    }
    CString found = d->foundPath;
    bool browsed = false;
    FileState state = CheckFile(found);
    while (state != FileState::Readable)
    {
        // The loop ends when a file is readable, the user declines or the dialog is cancelled; a
        // quiet reload leaves at once. Without a readable file the contents stay empty, but the
        // outline is still rebuilt below.
        if (!fromFile || AfxMessageBox(Question(state, found), MB_ICONERROR | MB_YESNO) != IDYES)
            break;
        CString chosen = found;
        if (!AfxChooseOpenFile(&chosen, "Tarnel file (*.tn1)|*.tn1||"))
            break;
        found = chosen;
        browsed = true;
        state = CheckFile(found);
    }
    if (state == FileState::Readable)
    {
        d->foundPath = found;
        if (browsed)
        {
            // The chosen file is a full path from now on.
            d->path = found;
            d->pathType = 0;
        }
        // A reload on its own is an open of its own.
        CXRefOpenScope scope;
        XRefOpen& open = OpenState();
        const std::string key = FileKey(found);
        auto known = open.files.find(key);
        bool admitted = false;
        if (known != open.files.end())
        {
            // Read before in this open: its contents are copied.
            const CCadXRefData& first = *known->second;
            // The copy brings the nested references along without loading them, so they are
            // counted here too. Where a file is read, only its own entities are added, because the
            // inner loads have added theirs.
            if (Admit(open, DeepCount(first.GetContainer())))
            {
                d->drawing->curves = std::make_unique<CGVKCurves>();
                CGVKCurves* to = d->drawing->curves.get();
                if (const CGVKCurves* from = first.GetContainer())
                {
                    if (from->GetLayers())
                        to->GetLayers()->CopyFrom(*from->GetLayers());
                    to->Append(from, FALSE, nullptr, FALSE);
                }
                // The settings hold the base point that GetXRefTransform reads below, so they must
                // be in place before the entities are.
                d->drawing->settings = first.drawing->settings;
                d->drawing->colorTable = first.drawing->colorTable;
                d->drawing->pathName = first.drawing->pathName;
                admitted = true;
            }
        }
        else if (open.entities < EntityLimit())
        {
            if (ReadHook())
                ReadHook()(found);
            d->drawing->LoadFile(found.GetString(), FALSE, 1);
            if (!d->drawing->curves)
                d->drawing->curves = std::make_unique<CGVKCurves>();
            // The references inside were counted as they loaded.
            if (Admit(open, d->drawing->curves->GetSize()))
            {
                // Kept before the overrides and the placement touch the contents, since another
                // reference to the same file has its own switches and transform.
                auto kept = std::make_unique<CCadXRefData>();
                kept->CopyFrom(*d);
                open.files.emplace(key, std::move(kept));
                admitted = true;
            }
            else
                d->drawing->curves = std::make_unique<CGVKCurves>();
        }
        else
            Admit(open, 1);
        // When the limit is already reached, no file is opened: the request for one more entity
        // just above must fail and serves to show the message.
        if (admitted)
        {
            d->loaded = 1;
            ApplyXRefLayerOverrides();
            d->fileTime = FileTime(found);
        }
    }
    // Computed only now, because the base point comes from the drawing just loaded.
    CTransform2D m;
    GetXRefTransform(&m);
    if (CGVKCurves* c = d->GetContainer(); c && !m.IsIdentity())
    {
        // The count is fixed before the loop, so an entity appended to the container meanwhile is
        // not placed a second time.
        const int n = c->GetSize();
        for (int i = 0; i < n; ++i)
            if (CCadObject* o = c->GetAt(i); o && !o->IsErased())
                PlaceEntity(o, m, c);
    }
    // Must follow the placement, as the extents have to be those in the host drawing.
    RebuildXRefOutline();
    flags |= CADOBJ_MODIFIED;
    return d->loaded;
}

// Works down through the nested references, each taking its overrides from its own container.
// Erased references are passed over with all they hold.
void CGVKCurves::RefreshXRefLayers()
{
    for (CCadObject* o : *this)
    {
        if (o->type != CAD_OBJ_XREF || o->IsErased())
            continue;
        o->CopyXRefLayers();
        if (CGVKCurves* c = o->GetXRefContainer())
            c->RefreshXRefLayers();
    }
}
