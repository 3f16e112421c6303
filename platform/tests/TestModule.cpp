// A tiny module the library-loading tests open and close.
extern "C" int TestAnswer() { return 42; }
