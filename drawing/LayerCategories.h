#pragma once
// The layer categories of a drawing: named sets of layer filters, read with the drawing
// and written back unchanged (no command evaluates them).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFile;

class CLayerFilter
{
public:
    virtual ~CLayerFilter() = default;
    int Write(CFile* file) const;
    int Read(CFile* file);

    std::int32_t firstId = -1;
    std::int32_t lastId = -1;
    CString name = "*";
    std::int32_t on = -1, add = -1, lock = -1, select = -1, snap = -1, print = -1;
    std::int32_t color = -1;
    CString linetype = "*";
    std::int32_t lineweight = -1;
    CString fileName = "*";
    std::int32_t fileKind = -1;

    bool operator==(const CLayerFilter&) const = default;
};

class CLayerFilters
{
public:
    virtual ~CLayerFilters() = default;
    CLayerFilter* AddNew();
    int Write(CFile* file) const;
    int Read(CFile* file);
    int GetSize() const { return static_cast<int>(m_filters.size()); }
    CLayerFilter* GetAt(int i) const { return m_filters[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<CLayerFilter>> m_filters;
};

class CLayerCategory
{
public:
    virtual ~CLayerCategory() = default;
    int Write(CFile* file) const;
    int Read(CFile* file);

    CString name;
    std::int32_t autoSelect = 0;
    CLayerFilters filters;
};

class CLayerCategories
{
public:
    CLayerCategories() = default;
    virtual ~CLayerCategories() = default;
    CLayerCategories(const CLayerCategories&) = delete;
    CLayerCategories& operator=(const CLayerCategories&) = delete;

    CLayerCategory* AddNew();
    void RemoveAll() { m_categories.clear(); }
    // 1 on success, 0 for no file or a refused version. Reading appends.
    int Write(CFile* file) const;
    int Read(CFile* file);
    int GetSize() const { return static_cast<int>(m_categories.size()); }
    CLayerCategory* GetAt(int i) const { return m_categories[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<CLayerCategory>> m_categories;
};
