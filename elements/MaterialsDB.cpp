/*
 * Holds the materials as an ordered list and moves them to and from numbered INI sections. Load
 * and Save handle the program INI and leave the records to ReadFrom and WriteTo, which pass each
 * one to CMaterial. New records and copies without an Id of their own are numbered from the
 * largest Id present, and look-ups by Id take the first match. The list owns the materials, so a
 * pointer it hands out is valid until that material is removed.
 */
#include "elements/MaterialsDB.h"

#include "core/IniFile.h"

#include <QFileInfo>

#include <algorithm>

namespace
{
struct BuiltIn
{
    const char* name;
    int type;
    double weight;
};

// The array size is fixed by NumDefault: an extra row does not compile, and a missing one would
// leave an entry with a null name.
constexpr BuiltIn kBuiltIns[CMaterialsDB::NumDefault] = {
    {"Ultra Light Balsa", 1, 70},
    {"Light Balsa", 1, 90},
    {"Light Medium Balsa", 1, 100},
    {"Medium Balsa", 1, 125},
    {"Medium Hard Balsa", 1, 175},
    {"Hard Balsa", 1, 225},
    {"Very Light Plywood (Balsa)", 1, 200},
    {"Light Plywood", 1, 450},
    {"Medium Plywood", 1, 650},
    {"Hard Plywood", 1, 850},
    {"Obeche", 1, 390},
    {"Spruce", 1, 450},
    {"Pine", 1, 500},
    {"Birch", 1, 650},
    {"Beech", 1, 800},
    {"Light Foam", 1, 25},
    {"Medium Foam", 1, 35},
    {"Hard Foam", 1, 50},
    {"Carbon fiber", 1, 1500},
    {"Fiberglass", 1, 2500},
    {"Very light covering", 2, 0.3},
    {"Light covering", 2, 0.6},
    {"Oracover", 2, 0.8},
    {"Solartex", 2, 0.9},
};

// A stored count is never trusted: the materials come one by one from their sections, and
// the reading stops at the first missing one.
constexpr int kMaxStoredMaterials = 100000;
} // namespace

void CMaterialsDB::Load()
{
    CIniFile file(nullptr, 1);
    file.Load();
    ReadFrom(file);
}

bool CMaterialsDB::Save() const
{
    // The whole program INI is read, changed and written back through a temporary file; an
    // INI that exists but cannot be read is left alone.
    CIniFile file(nullptr, 1);
    // A failed load is accepted when there is no INI yet, so the first save can create it.
    if (!file.Load() && QFileInfo::exists(QString::fromUtf8(file.GetFileName().GetString())))
        return false;
    WriteTo(file);
    return file.Save() != 0;
}

void CMaterialsDB::ReadFrom(CIniFile& file)
{
    RemoveAll();
    const int n = std::clamp(file.GetInt("MAT", "Num", 0), 0, kMaxStoredMaterials);
    for (int i = 0; i < n; ++i)
    {
        const CString section = CMaterial::GetIniSection(i, "");
        // Either key is enough for the section to count as present.
        if (file.GetString(section, "Id", "").IsEmpty() && file.GetString(section, "Nome", "").IsEmpty())
            break;
        // AddNew numbers the record before LoadIni reads it, so a section with a name but no Id
        // keeps that number: after Ids 1 and 2 it gets 3.
        AddNew()->LoadIni(file, i, "");
    }
    if (m_items.empty())
        CreateDefaults();
}

void CMaterialsDB::WriteTo(CIniFile& file) const
{
    // Sections left from a longer list stay in the file, but this count keeps ReadFrom from
    // reaching them.
    file.WriteInt("MAT", "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->SaveIni(file, i, "");
}

void CMaterialsDB::CreateDefaults()
{
    // The rows are appended, so in an empty database they get the Ids 1 to 24.
    for (const BuiltIn& b : kBuiltIns)
    {
        CMaterial* m = AddNew();
        m->Nome = b.name;
        m->TipoPeso = b.type;
        m->Peso = b.weight;
    }
}

CMaterial* CMaterialsDB::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int CMaterialsDB::GetMaxId() const
{
    int best = 0;
    for (const auto& m : m_items)
        best = std::max(best, m->Id);
    return best;
}

int CMaterialsDB::FindIndexById(int id) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<size_t>(i)]->Id == id)
            return i;
    return -1;
}

CMaterial* CMaterialsDB::GetById(int id) const
{
    // An Id that is not found gives index -1, which GetAt turns into null.
    return GetAt(FindIndexById(id));
}

CMaterial* CMaterialsDB::AddNew()
{
    auto m = std::make_unique<CMaterial>();
    // Gaps are not filled: Ids 1, 2 and 5 give 6. Once the material with the largest Id is
    // removed, its number is given out again.
    m->Id = GetMaxId() + 1;
    m_items.push_back(std::move(m));
    return m_items.back().get();
}

CMaterial* CMaterialsDB::AddCopy(const CMaterial& material)
{
    auto m = std::make_unique<CMaterial>(material);
    m->Id = GetMaxId() + 1;
    m_items.push_back(std::move(m));
    return m_items.back().get();
}

CMaterial* CMaterialsDB::InsertCopyKeepId(const CMaterial& material)
{
    if (material.Id <= 0)
        return AddCopy(material);
    // With Ids 1, 2 and 5, a copy with Id 3 goes before 5, and a second 2 goes behind the first,
    // which look-ups still find. Without a larger Id the copy goes to the end.
    auto at = std::find_if(m_items.begin(), m_items.end(),
                           [&](const std::unique_ptr<CMaterial>& m) { return m->Id > material.Id; });
    return m_items.insert(at, std::make_unique<CMaterial>(material))->get();
}

void CMaterialsDB::RemoveById(int id)
{
    const int i = FindIndexById(id);
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

void CMaterialsDB::CopyById(CMaterial& out, int id) const
{
    // CopyFrom copies the Id too, so after the fallback out carries the Id of the first material,
    // not the one asked for.
    const CMaterial* m = GetById(id);
    if (!m)
        m = GetAt(0);
    if (m)
        out.CopyFrom(*m);
}
