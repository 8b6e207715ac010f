#pragma once
// The prompts a view has shown for the running command, oldest first, and the helpers of
// owning pointer arrays of class-library objects.
#include "core/VertexList.h"
#include "platform/afx/Array.h"

class CCommandPromptStep : public CPtrArray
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

class CCommandPromptSteps : public CPtrArray
{
public:
    CCommandPromptSteps();
    ~CCommandPromptSteps() override;
    CCommandPromptSteps(const CCommandPromptSteps&) = delete;
    CCommandPromptSteps& operator=(const CCommandPromptSteps&) = delete;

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
    CCommandPromptStep* GetStep(INT_PTR i) const { return static_cast<CCommandPromptStep*>(GetAt(i)); }
};

// Deletes every non-null element (objects of the class library) and empties the array,
// which stays usable.
void DeleteAllCObjectArrayItems(CPtrArray& array);
// The last element; the array must not be empty.
void* GetLastArrayItem(const CPtrArray& array);
