/*
 * Gives the drawing tests a fixture that points the program's global folders at a temporary one
 * and records message boxes in place of showing them. SetUp saves the old folders and installs a
 * handler that answers OK. TearDown removes that handler, which refers to the fixture, and
 * restores the folders, so a derived TearDown must call it.
 */
#pragma once
// Set-up shared by the drawing model tests: kernel tolerances, recorded message boxes, a
// temporary folder as the program's temporary and documents folder, line builders.
#include "CadTestSupport.h"
#include "RecordBytes.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

#include <string>
#include <vector>

class DrawingTest : public CadTest
{
protected:
    void SetUp() override
    {
        m_savedTemp = g_strTempFolder;
        m_savedDocs = g_strDocumentsFolder;
        g_strTempFolder = dir.path().c_str();
        g_strDocumentsFolder = dir.path().c_str();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.str());
                return IDOK;
            });
        // Throwaway models are enough to clear the loading stack, which therefore outlives a
        // single model. Each drawing kind is reset.
        CCadDrawing().ResetLoadingStack();
        CCamDrawing().ResetLoadingStack();
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_strTempFolder = m_savedTemp;
        g_strDocumentsFolder = m_savedDocs;
    }
    bool Saw(const std::string& part) const
    {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    static CCadObject* AddLine(CGVKCurves& c, double x0, double y0, double x1, double y1)
    {
        CCadObject* o = c.AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(x0, y0, x1, y1);
        return o;
    }
    // Files in the folder whose names contain the text.
    std::vector<std::string> FilesWith(const std::string& part) const;

    TempDir dir;
    std::vector<std::string> messages;

private:
    CString m_savedTemp, m_savedDocs;
};

#include <dirent.h>
// Returns bare names in the order readdir gives them, unsorted; a folder that cannot be opened
// gives an empty list.
inline std::vector<std::string> DrawingTest::FilesWith(const std::string& part) const
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.path().c_str()))
    {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).find(part) != std::string::npos)
                out.push_back(e->d_name);
        closedir(d);
    }
    return out;
}
