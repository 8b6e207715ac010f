/*
 * Records the prompts of a command as a list of steps. Each AddStepKind method fills a local step
 * with the fields its kind uses and passes it to AddStep, which stores a copy unless it repeats
 * the last one. The list owns its steps. Two helpers for pointer arrays stand at the end.
 */
#include "core/CommandPromptStep.h"

#include <cassert>

CCommandPromptStep::CCommandPromptStep()
    : m_nKind(kNone), m_dNumber(0), m_nPromptNumber(0), m_nStringId(0), m_nInputFlag(0)
{
}

CCommandPromptStep::CCommandPromptStep(const CCommandPromptStep& other) : CObject()
{
    *this = other;
}

CCommandPromptStep::~CCommandPromptStep() = default;

// The copy constructor and AddStep both rely on this, so a new field must be added here or it is
// lost when a step is stored.
CCommandPromptStep& CCommandPromptStep::operator=(const CCommandPromptStep& other)
{
    m_nKind = other.m_nKind;
    m_dNumber = other.m_dNumber;
    m_strArgument = other.m_strArgument;
    m_nPromptNumber = other.m_nPromptNumber;
    m_strPrompt = other.m_strPrompt;
    m_nStringId = other.m_nStringId;
    m_nInputFlag = other.m_nInputFlag;
    m_FirstPoint = other.m_FirstPoint;
    m_SecondPoint = other.m_SecondPoint;
    return *this;
}

bool CCommandPromptStep::IsSameStep(const CCommandPromptStep& other) const
{
    // Points, texts and numbers don't count: kind 1 with prompt 5 is the same step even at another
    // point.
    return m_nKind == other.m_nKind && m_nPromptNumber == other.m_nPromptNumber;
}

CCommandPromptSteps::CCommandPromptSteps() = default;

CCommandPromptSteps::~CCommandPromptSteps() = default;

INT_PTR CCommandPromptSteps::AddStep(const CCommandPromptStep& step)
{
    // Only the last step is compared, so prompts 5, 6, 5 of one kind give three steps, while 5, 5
    // gives one and returns -1. The empty test must come first, as GetLastStep needs a step.
    if (!IsEmpty() && step.IsSameStep(*GetLastStep()))
        return -1;
    m_steps.push_back(std::make_unique<CCommandPromptStep>(step));
    return GetSize() - 1;
}

CCommandPromptStep* CCommandPromptSteps::GetLastStep() const
{
    assert(!IsEmpty());
    // The list keeps ownership; the pointer is valid until RemoveAll or the list's end.
    return m_steps.back().get();
}

void CCommandPromptSteps::RemoveAll()
{
    m_steps.clear();
    m_steps.shrink_to_fit();
}

// The second point is accepted but not stored, so the step keeps its default one.
INT_PTR CCommandPromptSteps::AddStepKind0(int promptNumber, const char* text, int inputFlag,
                                          const VERTEX& first, const VERTEX&)
{
    CCommandPromptStep step;
    step.m_nKind = CCommandPromptStep::kText;
    step.m_nPromptNumber = promptNumber;
    step.m_strPrompt = text;
    step.m_nInputFlag = inputFlag;
    step.m_FirstPoint = first;
    return AddStep(step);
}

INT_PTR CCommandPromptSteps::AddStepKind1(int promptNumber, int stringId, int inputFlag, const VERTEX& first,
                                          const VERTEX& second)
{
    CCommandPromptStep step;
    step.m_nKind = CCommandPromptStep::kStringId;
    step.m_nPromptNumber = promptNumber;
    step.m_nStringId = stringId;
    step.m_nInputFlag = inputFlag;
    step.m_FirstPoint = first;
    step.m_SecondPoint = second;
    return AddStep(step);
}

INT_PTR CCommandPromptSteps::AddStepKind3(int promptNumber, int stringId, int inputFlag, const VERTEX& first,
                                          const VERTEX& second, double number)
{
    CCommandPromptStep step;
    step.m_nKind = CCommandPromptStep::kFormatNumber;
    step.m_nPromptNumber = promptNumber;
    step.m_nStringId = stringId;
    step.m_nInputFlag = inputFlag;
    step.m_FirstPoint = first;
    step.m_SecondPoint = second;
    // The number takes no part in the repeat test, so the same prompt with a new number right
    // after is not added.
    step.m_dNumber = number;
    return AddStep(step);
}

INT_PTR CCommandPromptSteps::AddStepKind4(int promptNumber, int stringId, int inputFlag, const VERTEX& first,
                                          const VERTEX& second, const char* argument)
{
    CCommandPromptStep step;
    step.m_nKind = CCommandPromptStep::kFormatText;
    step.m_nPromptNumber = promptNumber;
    step.m_nStringId = stringId;
    step.m_nInputFlag = inputFlag;
    step.m_FirstPoint = first;
    step.m_SecondPoint = second;
    step.m_strArgument = argument;
    return AddStep(step);
}

void DeleteAllCObjectArrayItems(CPtrArray& array)
{
    // The array must own its elements, and each must have been stored as a CObject pointer,
    // because the cast from void* adjusts nothing.
    for (void* p : array)
        delete static_cast<CObject*>(p);
    array.RemoveAll();
    array.FreeExtra();
}

void* GetLastArrayItem(const CPtrArray& array)
{
    // The array must not be empty; the element stays in it.
    assert(!array.IsEmpty());
    return array.GetAt(array.GetSize() - 1);
}
