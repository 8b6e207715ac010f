#pragma once
// The drawing of a symbol: an entity container with its own tables, read and written as
// a container block.
#include "drawing/GVKCurves.h"
#include "styles/Symbol.h"

class CContainerSymbolObjects : public CSymbolObjects
{
public:
    std::unique_ptr<CSymbolObjects> Clone() const override;
    // Empties the container and reads the block; FALSE after the reason was shown. A
    // short or damaged block throws the file exception for the symbol's reader.
    BOOL Load(CFile& file) override;
    void Save(CFile& file) const override;

    CGVKCurves* GetContainer() const { return m_objects.get(); }

private:
    std::unique_ptr<CGVKCurves> m_objects = std::make_unique<CGVKCurves>();
};

// What the symbols of the style tables are made with.
std::unique_ptr<CSymbolObjects> MakeContainerSymbolObjects();
