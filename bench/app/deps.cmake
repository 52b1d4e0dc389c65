set(BENCH_DEPS gf_platform_app)
