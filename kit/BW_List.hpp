// The kit's sequence container: an owning array of elements of one type in
// a block of the host's memory manager, grown and shrunk by exactly one
// element at a time. Elements are moved as raw bytes, so every element type
// must stay valid when its bytes are moved to another address.
//
// Copies are deep (copy construction and assignment alike), and
// `for (const T& item : list)` walks the elements in order. Left out on
// purpose: moving (a moved list would be left without the block every other
// member relies on, so an rvalue is copied), iterators that survive a change
// (begin() and end() are plain pointers into the block, which AddData,
// DeleteData, SetSize and Reset may move), checked access (operator[] takes
// 0 <= i < count on trust, as count and storage are read directly), and
// comparison.
#pragma once

#include "GSRoot.hpp"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

// The index at which BW_List::AddData appends.
enum { BW_List_Append = -1 };

template <typename T> class BW_List {
public:
    // Read directly by users of the class: element i, 0 <= i < count, is the
    // i-th T of the block *storage. Any change of the list may move the block.
    long count;
    GSHandle storage;

    BW_List() : count(0), storage(BMAllocateHandle(0, kHandleFlags, kHandleAction)) {}

    BW_List(const BW_List& other) : count(0), storage(nullptr) {
        if (other.storage == nullptr)
            return;
        storage = BMAllocateHandle(BMGetHandleSize(other.storage), kHandleFlags, kHandleAction);
        if (storage == nullptr)
            return;
        for (long i = 0; i < other.count; ++i) {
            new (Slot(i)) T(other[i]);
            count = i + 1;
        }
    }

    // The same deep copy as the copy constructor. When the copy cannot be
    // made (the memory manager has no block for it) the list stays as it was.
    BW_List& operator=(const BW_List& other) {
        if (this == &other)
            return *this;
        BW_List copy(other);
        if (copy.storage == nullptr && other.storage != nullptr)
            return *this;
        std::swap(count, copy.count);
        std::swap(storage, copy.storage);
        return *this;
    }

    virtual ~BW_List() {
        DestroyRange(0, count);
        if (storage != nullptr)
            BMKillHandle(&storage);
        count = 0;
    }

    T& operator[](long i) { return reinterpret_cast<T*>(*storage)[i]; }
    const T& operator[](long i) const { return reinterpret_cast<const T*>(*storage)[i]; }

    // The elements in order, for range-for and the standard algorithms; valid
    // until the list next changes.
    T* begin() { return storage != nullptr ? reinterpret_cast<T*>(*storage) : nullptr; }
    T* end() { return begin() + count; }
    const T* begin() const { return storage != nullptr ? reinterpret_cast<const T*>(*storage) : nullptr; }
    const T* end() const { return begin() + count; }

    // Inserts a copy of item before index; BW_List_Append and count append. Any other
    // index, a list without storage or a block that cannot grow changes nothing.
    void AddData(T item, long index) {
        if (storage == nullptr)
            return;
        if (index == BW_List_Append)
            index = count;
        if (index < 0 || index > count)
            return;
        if (!Resize(count + 1))
            return;
        char* slot = Slot(index);
        if (index < count)
            std::memmove(Slot(index + 1), slot, static_cast<std::size_t>(count - index) * sizeof(T));
        std::memset(slot, 0, sizeof(T));
        new (slot) T(item);
        ++count;
    }

    void DeleteData(const long& index) {
        if (index < 0 || index >= count)
            return;
        // The caller's index may live inside the list; it is not read again.
        const long at = index;
        reinterpret_cast<T*>(Slot(at))->~T();
        if (at + 1 < count)
            std::memmove(Slot(at), Slot(at + 1), static_cast<std::size_t>(count - at - 1) * sizeof(T));
        --count;
        // A block that cannot shrink just keeps a spare slot at its end.
        Resize(count);
    }

    void Reset() {
        DestroyRange(0, count);
        count = 0;
        if (storage != nullptr)
            Resize(0);
    }

    // Sets the number of elements to n (a negative n counts as 0). Without
    // keep every slot is new; with keep the first n elements stay.
    void SetSize(long n, bool keep) {
        if (n < 0)
            n = 0;
        if (!keep) {
            DestroyRange(0, count);
            count = 0;
        } else if (n < count) {
            DestroyRange(n, count);
            count = n;
        }
        if (storage == nullptr) {
            if (n <= kMaxCount)
                storage = BMAllocateHandle(static_cast<GSSize>(n) * static_cast<GSSize>(sizeof(T)),
                                           kHandleFlags, kHandleAction);
            if (storage == nullptr)
                return;
        } else if (!Resize(n)) {
            // The block keeps its old size, and with it the elements still held.
            return;
        }
        for (long i = count; i < n; ++i)
            new (Slot(i)) T();
        count = n;
    }

private:
    // How the host's memory manager is asked for the list's blocks.
    static constexpr GSFlags kHandleFlags = 2;
    static constexpr short kHandleAction = 0;
    static constexpr long kMaxCount = static_cast<long>(std::numeric_limits<GSSize>::max() / sizeof(T));

    char* Slot(long i) const { return *storage + static_cast<std::size_t>(i) * sizeof(T); }

    void DestroyRange(long from, long to) {
        for (long i = from; i < to; ++i)
            reinterpret_cast<T*>(Slot(i))->~T();
    }

    // Resizes the block to n elements; false leaves it as it was.
    bool Resize(long n) {
        if (n > kMaxCount)
            return false;
        return BMReallocHandle(storage, static_cast<GSSize>(n) * static_cast<GSSize>(sizeof(T)), kHandleFlags,
                               kHandleAction) != nullptr;
    }
};
