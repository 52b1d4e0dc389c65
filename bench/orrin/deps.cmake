# The event object and the helpers need only the framework library and the platform core.
set(BENCH_DEPS gf_orrin)
