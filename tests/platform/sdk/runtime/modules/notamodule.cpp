// "NotAModule": a shared object without the module entry points.
extern "C" __attribute__((visibility("default"))) int notAModule() { return 1; }
