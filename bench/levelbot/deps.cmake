set(BENCH_DEPS gf_tool_levels)
