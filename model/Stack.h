#pragma once
// A small stack whose top is the head of a list; an empty stack gives a
// default value on Top and Pop and changes nothing.

#include <list>

template <class T> class CStack : public std::list<T> {
public:
    void Push(const T& value) { this->push_front(value); }
    T Top() const { return this->empty() ? T() : this->front(); }
    T Pop()
    {
        if (this->empty()) return T();
        T value = this->front();
        this->pop_front();
        return value;
    }
    bool IsEmpty() const { return this->empty(); }
};
