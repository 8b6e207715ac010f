#pragma once
// The list of sheeting pieces of a project, rebuilt from its sheeting settings; not stored.
#include "elements/SheetingPiece.h"

#include <memory>
#include <vector>

class CProgetto;

class CSheetingPieces
{
public:
    CSheetingPieces() = default;
    virtual ~CSheetingPieces() = default;
    CSheetingPieces(const CSheetingPieces&) = delete;
    CSheetingPieces& operator=(const CSheetingPieces&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CSheetingPiece* GetAt(int index) const;
    void RemoveAll() { m_items.clear(); }
    CSheetingPiece* AddNew();

    // Uniform sheeting (1) gives "Upper" and "Lower", sheeting per former (2) one piece per
    // run of joined formers of a side, and always "Upper thin" and "Lower thin"; pieces
    // without two distinct end formers go. The tolerance is the caller's.
    void Build(const COrdinate& formers, int tipoCopertura, double uniformThickness, double tolerance);
    // The project's formers and sheeting settings.
    void Build(const CProgetto& project, double tolerance);
    void ComputeAll(const COrdinate& formers);

private:
    std::vector<std::unique_ptr<CSheetingPiece>> m_items;
};
