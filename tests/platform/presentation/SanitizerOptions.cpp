// Leak reports are off for this program under the asan preset: the Mesa GL driver keeps a few
// allocations for the life of the process, from code that is unloaded by the time
// LeakSanitizer reports, so no suppression can name it. Other programs keep leak checks.

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
