// The binary records of the layer table, the layer files, the merge of a loaded layer file
// and the linetype binding.
#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/MioMemFile.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"

namespace
{
constexpr const char* kLayerRecordVersion = "v1.01";
constexpr const char* kLayerTableVersion = "v1.00";
// The smallest layer record: an empty version and name, the eight fixed fields and an
// empty description.
constexpr std::uint32_t kMinLayerRecord = 4 + 4 + 24 + 4 + 2 + 2 + 4 + 4;
} // namespace

// The order of these writes is the file format, and Read must take the fields back in the same
// order and widths. A new field belongs at the end with a higher version, as linetypeName was
// added.
void CCadLayer::Write(CFile* f) const
{
    WriteCFileString(f, kLayerRecordVersion);
    WriteCFileString(f, name);
    for (std::int32_t v : {on, add, lock, select, snap, print, color})
        WriteInt32(*f, v);
    WriteShort(*f, linetype);
    WriteShort(*f, lineweight);
    WriteInt32(*f, id);
    WriteCFileString(f, description);
    WriteCFileString(f, linetypeName);
}

BOOL CCadLayer::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kLayerRecordVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    name = ReadCFileString(f);
    for (std::int32_t* v : {&on, &add, &lock, &select, &snap, &print, &color})
        *v = ReadInt32(*f);
    linetype = ReadShort(*f);
    lineweight = ReadShort(*f);
    id = ReadInt32(*f);
    description = ReadCFileString(f);
    // A v1.00 record ends after the description. Reading a name there would consume the start of
    // the next record, so linetypeName then keeps the value it had before the call.
    if (version.Compare("v1.00") > 0)
        linetypeName = ReadCFileString(f);
    return TRUE;
}

void CCadLayers::Write(CFile* f) const
{
    WriteCFileString(f, kLayerTableVersion);
    WriteInt32(*f, current);
    WriteInt32(*f, GetSize());
    for (const auto& layer : m_layers)
        layer->Write(f);
}

// Replaces the whole table, which is emptied before the version is even checked, so a refused
// table leaves no layers.
BOOL CCadLayers::Read(CFile* f)
{
    RemoveAll();
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kLayerTableVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    const std::int32_t storedCurrent = ReadInt32(*f);
    const std::int32_t count = ReadCheckedCount(*f, kMinLayerRecord);
    BOOL ok = TRUE;
    for (std::int32_t i = 0; i < count; ++i)
    {
        CCadLayer record;
        // A refused record was not read to its end: nothing after it can be read.
        if (!record.Read(f))
        {
            ok = FALSE;
            break;
        }
        if (record.name.IsEmpty())
        {
            // A blank slot bypasses Add to keep its stored id and its position, so the stored
            // current index still points at the right record. Named layers are numbered from the
            // record before them: after a blank slot with id 5, the next named layer gets 6.
            m_layers.push_back(std::make_unique<CCadLayer>(record));
            continue;
        }
        const CString stored = record.name;
        // Add refuses a duplicate name, and a dropped record would shift all later positions. The
        // suffix is always put on the stored name, so a third "Wall" becomes "Wall_2" and not
        // "Wall_1_2".
        for (int n = 1; FindByName(record.name) >= 0; ++n)
            record.name = stored + FormatString("_%i", n);
        Add(record, FALSE);
    }
    // The index can only be checked now, once the records it refers to are in the table.
    current = IsNamedLayer(storedCurrent) ? storedCurrent : 0;
    return ok;
}

BOOL CCadLayers::SaveToFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& file) { Write(&file); });
}

BOOL CCadLayers::LoadFromFile(const CString& path)
{
    return LoadStyleFile(path,
                         [this](CFile& file)
                         {
                             return GuardedStyleRead(file,
                                                     [&]
                                                     {
                                                         // The callback returns nothing, so a refusal by Read
                                                         // leaves it as an exception.
                                                         if (!Read(&file))
                                                             throw CStyleRecordRefused{};
                                                     });
                         });
}

// The merge is done in place first, because the question has to show the counts; a backup taken
// beforehand makes No possible. Layers are matched by name regardless of case, and blank slots of
// the loaded table are skipped.
void CCadLayers::MergeLoaded(const CCadLayers& loaded, CGVKCurves* container)
{
    RebuildNameMap();
    CMioMemFile backup(1024);
    Write(&backup);
    int added = 0;
    int updated = 0;
    for (int i = 0; i < loaded.GetSize(); ++i)
    {
        const CCadLayer& src = *loaded.m_layers[static_cast<size_t>(i)];
        if (src.name.IsEmpty())
            continue;
        if (CCadLayer* here = FindRecordByName(src.name))
        {
            // The spelling of the loaded name wins, for example "WALL" over "Wall"; the map key is
            // the same for both. The id, lineweight and description stay those of this table.
            here->name = src.name;
            here->on = src.on;
            here->add = src.add;
            here->lock = src.lock;
            here->select = src.select;
            here->snap = src.snap;
            here->print = src.print;
            here->color = src.color;
            here->note = src.note;
            here->linetypeName = src.linetypeName;
            ++updated;
            continue;
        }
        // A new layer takes over a blank slot only at the same position it has in the loaded
        // table; otherwise it is appended. The slot keeps its own id, since the loaded one could
        // break the ascending order FindById relies on. The map is rebuilt at once so that the
        // next name lookup sees the layer.
        if (i < GetSize() && m_layers[static_cast<size_t>(i)]->name.IsEmpty())
        {
            CCadLayer* slot = m_layers[static_cast<size_t>(i)].get();
            const std::int32_t keptId = slot->id;
            *slot = src;
            slot->id = keptId;
            RebuildNameMap();
        }
        else
            Add(src, FALSE);
        ++added;
    }
    const CString question = FormatString(
        "Layers loading:\n- %i new Layers added\n- %i existing Layers updated\n\nDo you confirm this action?",
        added, updated);
    if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) == IDYES)
        RebindLinetypes(container);
    else
    {
        // Writing left the position at the end of the backup, so it has to go back to the start
        // before reading.
        backup.SeekToBegin();
        try
        {
            Read(&backup);
        }
        catch (const CFileException&)
        {
            // The backup was written here a moment ago: it reads.
        }
    }
    RebuildNameMap();
}

// Negative linetype values are left alone. For the others the stored name decides: index 4 with a
// name now found at 2 becomes 2, and a name not found becomes solid. Without a name the index
// stays if it is inside the table.
void CCadLayers::RebindLinetypes(CGVKCurves* container)
{
    CLineTypeTable* table = container ? container->GetLinetypes() : nullptr;
    for (auto& layer : m_layers)
    {
        if (layer->linetype >= 0)
        {
            if (!layer->linetypeName.IsEmpty())
            {
                const int index = table ? table->FindIndex(layer->linetypeName) : -1;
                layer->linetype = static_cast<std::int16_t>(index >= 0 ? index : kLineTypeSolid);
            }
            else if (!table || layer->linetype >= table->GetSize())
                layer->linetype = kLineTypeSolid;
        }
        // The name is refreshed from the final index, so that the pair written to a file agrees.
        if (table)
            table->GetLineTypeName(layer->linetypeName, layer->linetype);
        else
            layer->linetypeName.Empty();
    }
}
