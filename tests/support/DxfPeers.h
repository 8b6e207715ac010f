#pragma once
// The two peer readers of the DXF files we write: dxflib (linked) and python3-ezdxf (run as
// a program), each giving the entity kinds it found in the model space; ezdxf also audits.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace dxfpeers
{
struct DxflibCounts : DL_CreationAdapter
{
    std::map<std::string, int> kinds;
    int depth = 0;
    void add(const char* kind)
    {
        if (depth == 0)
            ++kinds[kind];
    }
    void addBlock(const DL_BlockData&) override { ++depth; }
    void endBlock() override { --depth; }
    void addLine(const DL_LineData&) override { add("LINE"); }
    void addPoint(const DL_PointData&) override { add("POINT"); }
    void addCircle(const DL_CircleData&) override { add("CIRCLE"); }
    void addArc(const DL_ArcData&) override { add("ARC"); }
    void addText(const DL_TextData&) override { add("TEXT"); }
    void addMText(const DL_MTextData&) override { add("MTEXT"); }
    void addPolyline(const DL_PolylineData&) override { add("POLYLINE"); }
    void addInsert(const DL_InsertData&) override { add("INSERT"); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { add("DIMENSION"); }
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { add("DIMENSION"); }
};

// dxflib's kinds; reads is false when it refused the file.
inline std::map<std::string, int> ReadWithDxflib(const std::string& path, bool* reads)
{
    DxflibCounts counts;
    DL_Dxf dxf;
    *reads = dxf.in(path, &counts);
    return counts.kinds;
}

struct EzdxfResult
{
    bool ran = false;
    int errors = -1;
    std::map<std::string, int> kinds;
    std::string output;
};

// ezdxf's audit and kinds; ran is false when python3 with ezdxf is not there.
inline EzdxfResult ReadWithEzdxf(const std::string& path, const std::string& script)
{
    EzdxfResult r;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QString::fromStdString(script), QString::fromStdString(path)});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.output = p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
    if (p.exitCode() != 0)
        return r;
    r.ran = true;
    for (const QString& line : QString::fromStdString(r.output).split('\n', Qt::SkipEmptyParts))
    {
        const QStringList parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == QLatin1String("errors"))
            r.errors = parts[1].toInt();
        else if (parts.size() == 2 && !parts[0].startsWith('#'))
            r.kinds[parts[0].toStdString()] = parts[1].toInt();
    }
    return r;
}
} // namespace dxfpeers
