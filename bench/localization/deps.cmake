set(BENCH_DEPS gf_project)
