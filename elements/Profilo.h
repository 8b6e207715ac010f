#pragma once
// CProfilo: one airfoil of the profile database of the wing program, with both surfaces in
// percent of the chord from the leading edge (0) to the trailing edge (100); read from a
// project's settings section or a ".pro" file, written as a ".dat" airfoil file.
#include "core/VertexList.h"
#include "platform/afx/String.h"

#include <cstddef>

class CIniFile;

class CProfilo
{
public:
    explicit CProfilo(int tag = 0);
    virtual ~CProfilo() = default;
    CProfilo(const CProfilo&) = default;
    CProfilo& operator=(const CProfilo&) = default;

    static constexpr const char* kProHeader = "Quellix v.2.0";
    static constexpr int kProHeaderLength = 13;
    static constexpr int kMaxNameLength = 50;

    // The keys of one section; absent keys keep the current values. A point count beyond the
    // keys present reads only those.
    void LoadIni(CIniFile& ini, const char* section);
    // A ".pro" file. A file that cannot be opened is reported and gives FALSE (normalised
    // still, when asked); a wrong header gives FALSE silently; a damaged or cut file is
    // reported and gives FALSE. Only a whole file changes the record.
    BOOL ReadProFile(const char* path, BOOL headerOnly, BOOL normalize);
    // Outcome of reading the bytes of a ".pro" file.
    enum ProResult
    {
        kProRead,
        kProWrongHeader,
        kProDamaged,
    };
    // The bytes of a ".pro" file; the name becomes title (cut to 50 characters) on success.
    ProResult ReadProBytes(const void* data, size_t size, const CString& title, BOOL headerOnly);
    // The ".dat" text (upper surface backwards, then the lower one, in fractions of the chord;
    // the shared leading-edge point once), "\n" line ends and the C locale.
    CString FormatDat() const;
    // Written through a temporary file renamed over the path; a failure is reported, FALSE,
    // and the old file stays whole.
    BOOL WriteDatFile(const char* path) const;

    // 1 when either surface has two points or fewer, or both run from (0, 0) to (100, 0)
    // within 0.01; else 0.
    int IsNormalized() const;
    // To the chord (0, 0)-(100, 0) by a shear: 3 with fewer than three points on a surface,
    // the IsNormalized value when it is not 0, 4 when the chord has no length (nothing
    // changes), else 0.
    int Normalize();
    static void NormalizePoint(double xLe, double yLe, double xTe, double yTe, VERTEX* p);

    // "<folder><panel>_ProfiloInizio.pro"; false when the panel name is no plain file name
    // (empty, a folder separator, "." or "..").
    static bool MakeRootProFilePath(const CString& folder, const CString& panel, CString* out);

    int Index = -1;
    CString Nome;
    CString Note;
    double MaxSpessore = 0.0;
    double MaxSpessoreSuCorda = 0.0;
    double MaxCamber = 0.0;
    double MaxCamberSuCorda = 0.0;
    CVertexList XYSup;
    CVertexList XYInf;
    int Tag = 0;
    CString Header;
};
