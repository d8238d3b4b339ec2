// LeakSanitizer's defaults, for sanitized builds only: CLN's start-up
// allocation lives as long as the process, and is passed over silently.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
