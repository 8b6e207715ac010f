#pragma once
// The prompts a view has shown for the running command, oldest first, and the helpers of
// owning pointer arrays of class-library objects.
#include "core/VertexList.h"
#include "platform/afx/Array.h"
#include "platform/afx/Object.h"

#include <memory>
#include <vector>

class CCommandPromptStep : public CObject
{
public:
    enum Kind
    {
        kNone = -1,
        kText = 0,
        kStringId = 1,
        kFormatNumber = 3,
        kFormatText = 4,
    };

    CCommandPromptStep();
    CCommandPromptStep(const CCommandPromptStep& other);
    ~CCommandPromptStep() override;
    CCommandPromptStep& operator=(const CCommandPromptStep& other);

    // Same kind and prompt number.
    bool IsSameStep(const CCommandPromptStep& other) const;

    int m_nKind;
    double m_dNumber;
    CString m_strArgument;
    int m_nPromptNumber;
    CString m_strPrompt;
    int m_nStringId;
    int m_nInputFlag;
    VERTEX m_FirstPoint;
    VERTEX m_SecondPoint;
};

// Owns its steps: every removal deletes them.
class CCommandPromptSteps : public CObject
{
public:
    CCommandPromptSteps();
    ~CCommandPromptSteps() override;
    CCommandPromptSteps(const CCommandPromptSteps&) = delete;
    CCommandPromptSteps& operator=(const CCommandPromptSteps&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_steps.size()); }
    bool IsEmpty() const { return m_steps.empty(); }
    // A copy appended; -1, nothing added, when it repeats the last step.
    INT_PTR AddStep(const CCommandPromptStep& step);
    INT_PTR AddStepKind0(int promptNumber, const char* text, int inputFlag, const VERTEX& first,
                         const VERTEX& second);
    INT_PTR AddStepKind1(int promptNumber, int stringId, int inputFlag, const VERTEX& first,
                         const VERTEX& second);
    INT_PTR AddStepKind3(int promptNumber, int stringId, int inputFlag, const VERTEX& first,
                         const VERTEX& second, double number);
    INT_PTR AddStepKind4(int promptNumber, int stringId, int inputFlag, const VERTEX& first,
                         const VERTEX& second, const char* argument);
    // The index must be valid.
    CCommandPromptStep* GetStep(INT_PTR i) const { return m_steps[static_cast<size_t>(i)].get(); }
    // The last step; the list must not be empty.
    CCommandPromptStep* GetLastStep() const;
    // Deletes every step; the list stays usable.
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CCommandPromptStep>> m_steps;
};

// Deletes every non-null element (objects of the class library) and empties the array,
// which stays usable.
void DeleteAllCObjectArrayItems(CPtrArray& array);
// The last element; the array must not be empty.
void* GetLastArrayItem(const CPtrArray& array);
