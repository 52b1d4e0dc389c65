set(BENCH_DEPS gf_platform_net gf_support_net)
