#pragma once
// Root of the class library's data classes: a virtual destructor and a run-time class test.

class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    template <class T> bool IsKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }
};
