#pragma once
// COrdinate: the formers of a project in order along the fuselage. It owns them, stores
// them, gives new ones fresh identifiers and runs the construction steps over them.
#include "core/VertexList.h"
#include "platform/afx/String.h"
#include "project/Ordinata.h"

#include <functional>
#include <memory>
#include <vector>

class CIniFile;
class CProgetto;

class COrdinate
{
public:
    COrdinate() = default;
    virtual ~COrdinate() = default;
    COrdinate(const COrdinate&) = delete;
    COrdinate& operator=(const COrdinate&) = delete;

    static constexpr const char* kSection = "Ordinate";

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    COrdinata* GetAt(int index) const;
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(int index);

    int CopyFrom(const COrdinate& other);
    void LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;

    int GetMaxId() const;
    int FindIndexById(int id) const;
    COrdinata* GetById(int id) const;
    COrdinata* AddNew();
    int AppendCopy(const COrdinata& src);
    void InsertCopyAt(int index, const COrdinata& src);
    int AddAtPosition(double xMM);

    using FormerWorker = std::function<BOOL(COrdinata& former, int index)>;
    // Calls the worker on every former in order, under a progress with the text when asked;
    // true only when every call succeeded.
    BOOL RunStep(const char* text, BOOL showProgress, const FormerWorker& worker);
    BOOL LoftSheetingBetween(int a, int e, int side);
    // "Creating Former shapes....": every former's outline and its parts.
    BOOL CreateShapes(BOOL showProgress);

    CProgetto* Owner = nullptr;
    CVertexList Grips;

private:
    // A fresh former with a new Id and the parameters of src, inserted at index.
    COrdinata* InsertNewCopy(int index, const COrdinata& src);

    std::vector<std::unique_ptr<COrdinata>> m_items;
};
