#pragma once
// The frames of one frame-protocol exchange: the long data being sent, and
// the data frames received and accepted, in arrival order.

#include <deque>

#include "Frame.h"

class CProCPPBuffer {
public:
    void AddSendFrame(structFrame frame) { m_send.push_back(std::move(frame)); }
    const std::deque<structFrame>& SendFrames() const { return m_send; }
    void ClearSend() { m_send.clear(); }

    void AddReceivedFrame(structFrame frame) { m_received.push_back(std::move(frame)); }
    size_t ReceivedCount() const { return m_received.size(); }
    const std::deque<structFrame>& ReceivedFrames() const { return m_received; }
    void ClearReceived() { m_received.clear(); }

private:
    std::deque<structFrame> m_send;
    std::deque<structFrame> m_received;
};
