/*
 * Keeps interrupt requests in two eight-entry rings and resets interpreter state. A source passes
 * from add_intr, which picks the ring by entry priority, to PopQueue, which drops the oldest.
 * Changes to a ring are made under queue_lock, and each is copied to an atomic count that can be
 * read without the lock. Requests set an attention bit after they are stored.
 */
#include "sim/ExecEnv.h"

namespace sim {

CExecEnv::CExecEnv()
{
    ResetQueue1();
    ResetQueue2();
}

uint8_t CExecEnv::add_intr(uint8_t source)
{
    // Sources outside the entry table are not interrupts of this PLC.
    if (source >= k_nIntrSources || !intr_enabled.load(std::memory_order_relaxed))
        return 0;
    const bool first = intr_entry[source].prio == 1;
    UIQEUE& queue = first ? uiq1 : uiq2;
    std::atomic<int8_t>& mirror = first ? uiq1_count : uiq2_count;
    // The test and the insertion are one step: two adders cannot both pass
    // the full test.
    std::lock_guard lock(queue_lock);
    if (queue.overflow)
        return 0;
    // The ninth waiting request stores nothing, sets overflow and returns 67; while overflow stays
    // set, later requests return 0 unstored.
    if (queue.count >= 8) {
        queue.overflow = 1;
        return 67;
    }
    queue.count = static_cast<int8_t>(queue.count + 1);
    // tail starts at 7, so the first request lands in items[0], where head points.
    queue.tail = static_cast<int8_t>((queue.tail + 1) % 8);
    queue.items[queue.tail] = source;
    mirror.store(queue.count, std::memory_order_relaxed);
    Attend(ATTN_INTR);
    return 0;
}

void CExecEnv::ClearStepLadder()
{
    stl_active = 0;
    stl_steps.fill(0);
    stl_count = 0;
    step_was_on.fill(0);
}

void CExecEnv::init_struct_int()
{
    for (auto& entry : intr_entry)
        entry.entry = 0;
    sbr_known.fill(0);
    for (auto& meter : hour_meter)
        meter.flag = 0;
}

void CExecEnv::ResetQueue1()
{
    std::lock_guard lock(queue_lock);
    uiq1 = UIQEUE{};
    uiq1.drain_all = 1;
    uiq1_count.store(0, std::memory_order_relaxed);
    intr_busy1 = 0;
}

void CExecEnv::ResetQueue2()
{
    std::lock_guard lock(queue_lock);
    uiq2 = UIQEUE{};
    uiq2.drain_all = 0;
    uiq2_count.store(0, std::memory_order_relaxed);
    intr_busy2 = 0;
}

void CExecEnv::PopQueue(UIQEUE& queue)
{
    std::lock_guard lock(queue_lock);
    if (queue.count > 0) {
        queue.count = static_cast<int8_t>(queue.count - 1);
        queue.head = static_cast<int8_t>((queue.head + 1) % 8);
    }
    (&queue == &uiq1 ? uiq1_count : uiq2_count).store(queue.count, std::memory_order_relaxed);
}

} // namespace sim
