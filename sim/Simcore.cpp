/*
 * Creates and deletes engines through C linkage, turning an exception during construction into a
 * null pointer.
 */
#include "sim/Simcore.h"

extern "C" {

__attribute__((visibility("default"))) sim::CExecUCode* SimcoreCreateEngine()
{
    try {
        return new sim::CExecUCode();
    } catch (...) {
        return nullptr;
    }
}

__attribute__((visibility("default"))) void SimcoreDestroyEngine(sim::CExecUCode* engine)
{
    delete engine;
}
}
