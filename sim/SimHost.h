#pragma once
// What the engine calls on its host. The calls that stand for the blocking
// window messages run on the scan thread and return once the host is done;
// a host that serves them on another thread must answer promptly.

#include <cstdint>

namespace sim {

struct structSysBlockReport;

// Messages the protocol server posts to the host (run, stop, solidify).
enum EnumHostPost : uint32_t { POST_SOLIDIFY = 1324, POST_RUN = 1325, POST_STOP = 1326 };

class ISimHost {
public:
    virtual ~ISimHost() = default;
    // Start of every pass: the input record must hold the inputs and command (1224).
    virtual void BeforeInputs() = 0;
    // End of every pass: the output record has been filled (1225).
    virtual void AfterOutputs() = 0;
    // Once in every STOP->RUN pass: two values whose low halves become SD10 and SD11 (1327).
    virtual void StopToRun(uint32_t& first, uint32_t& second) = 0;
    // A posted notification; must not block.
    virtual void Post(uint32_t message) = 0;
    // The system block was walked (at the start, at every STOP->RUN and
    // after its download): what it applied and what it did not.
    virtual void SysBlockRead(const structSysBlockReport& /*report*/) {}
};

} // namespace sim
