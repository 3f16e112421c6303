// The enabling rules of the information, link-settings and tool commands.
#include "app/CommandTable.h"

#include <gtest/gtest.h>

namespace {

// Checks g_fIsCommandAllowed on its own, with hand-filled frame states instead of a running frame.
// The helper gives a state with a project and data center for a model; the test copies the QX320
// state and changes a field or two per variant, so a verdict that differs from the plain QX320 row
// comes from that change. A table then pairs command ids with states and expected verdicts.
structFrameState project(const char* model)
{
    structFrameState s;
    s.bProjectOpen = true;
    s.bHasDataCenter = true;
    s.strPLCModel = model;
    return s;
}

TEST(InfoCommandRulesTest, EachCommandFollowsItsState)
{
    // Keeps the defaults, so it stands for a frame with no project open.
    const structFrameState none;
    structFrameState qx320 = project("QX320");
    structFrameState qx310 = project("QX310");
    structFrameState qx380 = project("QX380");
    structFrameState module310 = project("QX310KE"); // projects name their module
    structFrameState module320 = project("QX320KA");
    structFrameState display = project("QXNR-4410KG"); // the display model, which the simulator runs too
    // The copies are taken from qx320 as it is here; a field set on qx320 further down would not
    // reach them.
    structFrameState server = qx320;
    server.nInterface = 2;
    structFrameState modbus = qx320;
    modbus.nProtocal = 1;
    structFrameState monitoring = qx320;
    monitoring.bMonitoring = true;
    structFrameState pending = qx320;
    pending.nPendingAction = 6;
    structFrameState inverter = qx320;
    inverter.bInverterMenu = true;
    structFrameState etc = qx320;
    etc.bSupportETC = true;
    // Differs from server in the interface number, 1 against 2: 33112 stays allowed here, since
    // the same command also ends the simulation, but is refused for server.
    structFrameState simulating = qx320;
    simulating.nInterface = 1;
    simulating.bSerialInterface = false;

    // Holds a pointer, so the states must outlive the table.
    struct Case {
        int id;
        const structFrameState* state;
        bool allowed;
    };
    // Rows for one id work as contrasts: 33118 is allowed without a project, refused for plain
    // qx320, and allowed again once bInverterMenu is set, while 33103 is refused by that same
    // flag.
    const Case cases[] = {
        {32889, &none, true},        {32889, &pending, true},     {33136, &qx320, true},
        {33136, &qx310, false},      {33136, &none, false},       {33112, &qx310, true},
        {33112, &qx320, true},       {33112, &qx380, false},      {33112, &server, false},
        {33112, &simulating, true},  {33112, &none, false},       {33108, &qx320, true},
        {33108, &modbus, false},     {33108, &monitoring, false}, {33108, &none, false},
        {33103, &none, true},        {33103, &qx320, true},       {33103, &inverter, false},
        {33119, &etc, true},         {33119, &qx320, false},      {33119, &none, false},
        {32892, &qx320, true},       {32892, &monitoring, false}, {32892, &simulating, false},
        {33092, &monitoring, true},  {33092, &pending, false},    {33092, &simulating, false},
        {33118, &none, true},        {33118, &qx320, false},      {33118, &inverter, true},
        {33112, &module310, true},   {33136, &module310, false},  {33136, &module320, true},
        {33112, &display, true},     {33136, &display, false},
    };
    // EXPECT lets the loop run on after a mismatch, so one run reports each failing row.
    for (const Case& c : cases)
        EXPECT_EQ(g_fIsCommandAllowed(c.id, *c.state), c.allowed) << c.id << " " << c.state->strPLCModel;
}

} // namespace
