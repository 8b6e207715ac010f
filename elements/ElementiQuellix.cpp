/*
 * Keeps wing parts in an owning list that can be filled from the owner's INI section, from another
 * list or from a wing project's exchange file. Each of these ways empties the list first and then
 * appends, so pointers handed out earlier do not survive a reload. A refresh from the exchange
 * file can carry the user's apply flags over by matching kind and name.
 */
#include "elements/ElementiQuellix.h"

#include "core/IniFile.h"
#include "project/IniLists.h"

#include <QFileInfo>

namespace
{
constexpr const char* kExchangeSection = "HollamExchange";
} // namespace

CElementiQuellix::CElementiQuellix()
{
    CElementoQuellix* e = AddNew();
    e->TipoElemento = CElementoQuellix::kExternalSurface;
    e->Nome = "External surface";
}

CElementoQuellix* CElementiQuellix::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CElementiQuellix::RemoveLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void CElementiQuellix::CopyFrom(const CElementiQuellix& other)
{
    // Copying onto itself would clear the source before it is read.
    if (&other == this)
        return;
    RemoveAll();
    for (const auto& e : other.m_items)
        AddCopy(*e);
}

void CElementiQuellix::LoadIni(CIniFile& ini, const char* section)
{
    // Without this the external surface put in by the constructor would stay in front of the
    // loaded elements.
    RemoveAll();
    // Each element has sixteen keys: a count beyond the keys present is never trusted.
    const int n = inilists::BoundedCount(ini, section, kCountKey);
    // A new element supplies the defaults for absent keys.
    for (int i = 0; i < n; ++i)
        AddNew()->LoadIni(ini, section, i);
}

void CElementiQuellix::SaveIni(CIniFile& ini, const char* section) const
{
    ini.WriteInt(section, kCountKey, GetSize());
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->SaveIni(ini, section, i);
}

CElementoQuellix* CElementiQuellix::AddNew()
{
    m_items.push_back(std::make_unique<CElementoQuellix>());
    return m_items.back().get();
}

CElementoQuellix* CElementiQuellix::AddCopy(const CElementoQuellix& element)
{
    m_items.push_back(std::make_unique<CElementoQuellix>(element));
    return m_items.back().get();
}

CElementoQuellix* CElementiQuellix::Find(int kind, const CString& name) const
{
    for (const auto& e : m_items)
        if (e->TipoElemento == kind && e->Nome == name)
            return e.get();
    return nullptr;
}

BOOL CElementiQuellix::ReadExchangeList(const CString& folder, BOOL keepFlags)
{
    // Must be saved before the list is cleared below.
    CElementiQuellix old;
    if (keepFlags)
        old.CopyFrom(*this);
    // Clearing before the file checks is what leaves the list empty on failure.
    RemoveAll();
    const CString path = folder + "Settings.ini";
    if (!QFileInfo(QString::fromUtf8(path.GetString())).isFile())
        return FALSE;
    CIniFile ini(path, 1);
    if (!ini.Load())
        return FALSE;
    // One section per element: a count beyond the sections present is never trusted.
    const int n = inilists::BoundedSectionCount(ini, kExchangeSection, "NumElementi");
    for (int i = 0; i < n; ++i)
    {
        // The section number follows i, not the list size, so a dropped element leaves no shift in
        // the sections read after it.
        const CString section = FormatString("HollamExchange_Elemento%i", i);
        const CString name = ini.GetString(section, "NomeElemento", "");
        const int kind = ini.GetInt(section, "TipoElemento", -1);
        if (kind < 0)
            continue;
        // Points into old, which lives until the return. The copy brings the apply flags along,
        // and the fields read from the file then replace the rest.
        const CElementoQuellix* kept = keepFlags ? old.Find(kind, name) : nullptr;
        CElementoQuellix* e = kept ? AddCopy(*kept) : AddNew();
        e->Nome = name;
        e->TipoElemento = kind;
        e->IndStlSolid = ini.GetInt(section, "IndStlSolid", -1);
        e->IndStlSolidClip = ini.GetInt(section, "IndStlSolidClip", -1);
        e->IndElemento = ini.GetInt(section, "IndElemento", -1);
        e->EXTENDED = ini.GetInt(section, "EXTENDED", 0);
    }
    return TRUE;
}
