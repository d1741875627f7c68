// Sanitizer builds only. The video and sound drivers SDL loads keep some of
// their allocations until the process ends; once a driver library is
// unloaded, the leak checker can neither name those allocations nor tell
// them from ours. Keeping every loaded library in memory until exit leaves
// them reachable, so the leak checker stays on for our own code.
extern "C" int dlclose(void*) { return 0; }
