#pragma once
// CErrorHold: while one lives, the messages its thread gives the error centre
// are counted and dropped. Work that only wants a compiler's answer (how many
// steps a program takes) runs the compiler without filling the output pane;
// every other thread's messages go on as before.

class CErrorHold {
public:
    CErrorHold();
    ~CErrorHold();
    CErrorHold(const CErrorHold&) = delete;
    CErrorHold& operator=(const CErrorHold&) = delete;
    // The messages dropped since it was made.
    int Dropped() const { return m_nDropped; }

    // True, and the message counted, when the calling thread holds its messages back.
    static bool TakeMessage();

private:
    CErrorHold* m_pOuter;
    int m_nDropped = 0;
};
