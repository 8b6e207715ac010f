#pragma once
// The user's material database: the 24 built-in materials and the user's own, kept in the
// program INI. Each user loads its own copy.
#include "elements/Material.h"

#include <memory>
#include <vector>

class CIniFile;

class CMaterialsDB
{
public:
    // The built-in materials, rows 0 to 23, which the materials dialog keeps.
    static constexpr int NumDefault = 24;

    // The program INI: section "MAT", key "Num", then "MAT_#<i>".
    void Load();
    bool Save() const;
    // Without any stored material the database holds the built-in ones.
    void ReadFrom(CIniFile& file);
    void WriteTo(CIniFile& file) const;

    void CreateDefaults();
    void RemoveAll() { m_items.clear(); }

    int GetSize() const { return static_cast<int>(m_items.size()); }
    CMaterial* GetAt(int index) const;

    // Largest Id, 0 for an empty database; negative Ids never count.
    int GetMaxId() const;
    int FindIndexById(int id) const;
    CMaterial* GetById(int id) const;

    // A placeholder-valued record with the next Id.
    CMaterial* AddNew();
    // A copy with the next Id.
    CMaterial* AddCopy(const CMaterial& material);
    // With an Id above 0 the copy keeps it and goes before the first larger Id.
    CMaterial* InsertCopyKeepId(const CMaterial& material);
    void RemoveById(int id);
    // The stored fields of the material with that Id, or of the first one when none has it;
    // with an empty database out stays as it was.
    void CopyById(CMaterial& out, int id) const;

private:
    std::vector<std::unique_ptr<CMaterial>> m_items;
};
