#pragma once
// Reference-counted handle of the diagram elements. A handle points to one
// shared count record {count, object, deleter}; copying a handle adds a
// reference, destroying or resetting it releases one, and the last release
// deletes the object. The deleter is fixed when the first handle is made, so a
// handle may be released where the object's type is only declared. Counts are
// plain integers: handles belong to one thread at a time. Make builds the
// object and its record in one allocation, for objects made by the thousand.

#include <cstddef>
#include <utility>

namespace Smart_ptr {

template <class T> class SmartPtr {
public:
    SmartPtr() = default;
    SmartPtr(std::nullptr_t) {}
    // Takes over a newly made object (null gives an empty handle).
    explicit SmartPtr(T* object)
    {
        if (object) m_pRecord = new Record{1, object, &DeleteSeparate};
    }
    // A new object of the arguments, held with its record in one block.
    template <class... Args> static SmartPtr Make(Args&&... args)
    {
        SmartPtr handle;
        handle.m_pRecord = new Block(std::forward<Args>(args)...);
        return handle;
    }
    SmartPtr(const SmartPtr& other) : m_pRecord(other.m_pRecord) { AddRef(); }
    SmartPtr(SmartPtr&& other) noexcept : m_pRecord(std::exchange(other.m_pRecord, nullptr)) {}
    ~SmartPtr() { Release(); }

    SmartPtr& operator=(const SmartPtr& other)
    {
        if (m_pRecord != other.m_pRecord) {
            Release();
            m_pRecord = other.m_pRecord;
            AddRef();
        }
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_pRecord = std::exchange(other.m_pRecord, nullptr);
        }
        return *this;
    }

    // Count + 1 when the handle holds a record.
    void AddRef()
    {
        if (m_pRecord) ++m_pRecord->nCount;
    }
    // Count - 1; at 0 the object is deleted and the record freed. The handle is empty afterwards.
    void Release()
    {
        if (!m_pRecord) return;
        Record* record = std::exchange(m_pRecord, nullptr);
        if (--record->nCount == 0) Destroy(record);
    }

    T* Get() const { return m_pRecord ? m_pRecord->pObject : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    int RefCount() const { return m_pRecord ? m_pRecord->nCount : 0; }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) { return a.Get() == b.Get(); }
    friend bool operator<(const SmartPtr& a, const SmartPtr& b) { return a.Get() < b.Get(); }

private:
    struct Record {
        int nCount;
        T* pObject;
        void (*pfnDestroy)(Record*); // deletes the object and frees the record
    };
    struct Block : Record {
        template <class... Args> explicit Block(Args&&... args) : Record{1, nullptr, &DeleteBlock}, object(std::forward<Args>(args)...)
        {
            this->pObject = &object;
        }
        T object;
    };
    static void DeleteSeparate(Record* record)
    {
        delete record->pObject;
        delete record;
    }
    static void DeleteBlock(Record* record) { delete static_cast<Block*>(record); }
    // Kept out of line: the last release is rare, and inlining it lets the
    // compiler see a deletion on paths where the count stays above zero.
    [[gnu::noinline]] static void Destroy(Record* record)
    {
        record->pfnDestroy(record);
    }

    Record* m_pRecord = nullptr;
};

} // namespace Smart_ptr
