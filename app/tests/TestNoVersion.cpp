// A shared object that is no language library: it has no version record.
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 7; }
