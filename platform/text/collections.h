// Growable arrays and a positional list, with the operations the program uses.
#pragma once

#include "cstring.h"
#include "win_types.h"

#include <cstddef>
#include <vector>

template <class T>
class CArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int Add(const T& item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    void RemoveAll() { m_items.clear(); }
    const T& GetAt(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    T& ElementAt(int index) { return m_items[static_cast<std::size_t>(index)]; }
    T& operator[](int index) { return ElementAt(index); }
    const T& operator[](int index) const { return GetAt(index); }

private:
    std::vector<T> m_items;
};

class CStringArray : public CArray<CString> {};
class CPtrArray : public CArray<void*> {};
class CUIntArray : public CArray<UINT> {};

// An opaque place in a CList; null past the end.
struct CListPosition;
typedef CListPosition* POSITION;

// A list read by position and by index; kept in one block so that index
// access and reordering are cheap.
template <class T>
class CList {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    POSITION AddTail(const T& item)
    {
        m_items.push_back(item);
        return ToPosition(m_items.size() - 1);
    }
    void RemoveAll() { m_items.clear(); }
    POSITION GetHeadPosition() const { return m_items.empty() ? nullptr : ToPosition(0); }
    POSITION FindIndex(int index) const
    {
        return index >= 0 && index < GetCount() ? ToPosition(static_cast<std::size_t>(index)) : nullptr;
    }
    T& GetAt(POSITION position) { return m_items[ToIndex(position)]; }
    const T& GetAt(POSITION position) const { return m_items[ToIndex(position)]; }
    T& GetNext(POSITION& position)
    {
        std::size_t index = ToIndex(position);
        position = index + 1 < m_items.size() ? ToPosition(index + 1) : nullptr;
        return m_items[index];
    }

    // Direct access for algorithms that reorder the whole list.
    std::vector<T>& Items() { return m_items; }

private:
    static POSITION ToPosition(std::size_t index) { return reinterpret_cast<POSITION>(index + 1); }
    static std::size_t ToIndex(POSITION position) { return reinterpret_cast<std::size_t>(position) - 1; }

    std::vector<T> m_items;
};

// The root of classes that the library would give run-time type support.
class CObject {
public:
    virtual ~CObject() = default;
};
